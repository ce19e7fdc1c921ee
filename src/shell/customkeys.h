#pragma once

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TUser;

// "Customize answer keys": the twelve keys that answer a position-to-note
// drill, one edit per note, whether they replace the default keys and
// whether their case counts. OK checks the keys and stores them in the
// user's profile; a wrong entry is reported and the dialog stays open.
class TfmCustomKeys : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Customize answer keys";
    static constexpr const char* MissingError = "some notes are missing";
    static constexpr const char* RepeatedError = "some notes are repeated";
    static constexpr int NoteCount = 12;

    explicit TfmCustomKeys(TUser& user, QWidget* parent = nullptr);

    QCheckBox* UseCustomKeys = nullptr;
    QGroupBox* GB = nullptr;
    std::array<QLineEdit*, NoteCount> E{};
    QLabel* lblHint = nullptr;
    QCheckBox* CaseSensitive = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDef = nullptr;

    // The edits' keys joined, C to B.
    std::string EditedKeys() const;
    // The error the keys give ("" when they are fine): fewer than twelve keys
    // are missing notes; two equal keys (equal but for case unless the case
    // counts) repeat a note.
    static std::string KeysError(const std::string& keys, bool caseSensitive);

    void UseCustomKeysClick();
    void btnDefClick();
    void btnOKClick();

private:
    void build();
    void fillEdits(const std::string& keys);

    TUser& m_user;
};
