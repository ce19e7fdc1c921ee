#pragma once

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;

// "Print this page?": Yes prints, Cancel does not, and "Print setup" opens
// the printer setup on `printer` and leaves the question open. A new one is
// made for each question.
class TfmPrintCfm : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Quillon";
    static constexpr const char* Question = "Print this page?";
    static constexpr const char* SetupCaption = "&Print setup";

    explicit TfmPrintCfm(QPrinter& printer, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSetup = nullptr;

    // The platform's printer setup, shown over the question; what it sets
    // stays with the printer for the next page printed.
    void btnSetupClick();

private:
    QPrinter& m_printer;
};
