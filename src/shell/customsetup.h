#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TMidi;
class TNoteEdit;
class TNumEdit;
class TStringTypeList;
class TUser;
class TVGuitar;

// "Custom Instrument Setup": the number of strings of the custom instrument,
// the look and open note of each string, the staff it is written on and,
// for the mandolin, the delay and detuning of each course's second string.
// Every change goes to the fretboard at once; there is nothing to cancel,
// so Esc closes as OK does.
class TfmCustomSetup : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Custom Instrument Setup";
    static constexpr int FormWidth = 475;
    static constexpr int FormHeight = 312;
    static constexpr int Rows = 8;
    static constexpr int TestNote = 72;
    static constexpr int TestNoteMs = 3000;

    TfmCustomSetup(TVGuitar& guitar, TUser& user, TMidi& midi, QWidget* parent = nullptr);

    // The dialog's width: the form's, or wider when the double-string edits'
    // longest text is `delayTextWidth` pixels and would be cut.
    static int WidthFor(int delayTextWidth);

    TNumEdit* SC = nullptr;
    // Row i (string i + 1): its string type list and its open note.
    std::array<TStringTypeList*, Rows> cb{};
    std::array<TNoteEdit*, Rows> ne{};
    QComboBox* cbCustomStaff = nullptr;
    QGroupBox* gbMandolin = nullptr;
    TNumEdit* neMDeTime = nullptr;
    TNumEdit* neMDetune = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnOK = nullptr;
    QPlainTextEdit* memoHelp = nullptr;
    QLabel* lblStringType = nullptr;
    QLabel* lblStringTuning = nullptr;

    void SCChange();
    // A list of a string above the string count changes nothing.
    void cbClick(int string);
    void neChange(int string);
    void cbCustomStaffChange();
    void neMDeTimeChange();
    void neMDetuneChange();
    // Note 72 on the instrument channel, then after the course delay on the second-string channel.
    void btnTestClick();

public slots:
    void reject() override;

private:
    void build();
    void bindToGuitar();
    void showRows();

    TVGuitar& m_guitar;
    TUser& m_user;
    TMidi& m_midi;
    bool m_binding = false;
    int m_width = FormWidth;
};

// Shows the custom instrument dialog for `guitar` modally.
void EditCustomInstrument(TVGuitar& guitar, TUser& user, TMidi& midi, QWidget* parent);
