/*
 * A dialog that lets the user pick twelve answer keys, one per note, laid out like a piano octave.
 * The constructor builds the widgets, then loads the stored keys (or the defaults when the stored
 * string is not twelve long) and both switches. UseCustomKeysClick makes the editors match the
 * check box. OK gathers the edits and rejects missing or repeated keys with a message. Only when
 * the keys pass does it write all three settings and accept; Cancel writes nothing.
 */
#include "shell/customkeys.h"

#include "base/useroptions.h"
#include "instrument/notenames.h"
#include "platform/prompter.h"
#include "users/user.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace UserOptions;

namespace {

// The edits lie like the keys of a piano: sharps above, naturals below.
constexpr int KeySlot[TfmCustomKeys::NoteCount] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
constexpr int SlotWidth = 17;
constexpr QRgb EditOn = 0xFFFFFF;
constexpr QRgb EditOff = 0xC0C0C0; // silver
constexpr QRgb DisabledKeyText = 0x505050;

// The sharps of the octave with C = 0: C#, D#, F#, G# and A#.
bool isBlackKey(int note)
{
    return note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
}

char upper(char c)
{
    // Only ASCII a..z is changed; every other byte passes through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

TfmCustomKeys::TfmCustomKeys(TUser& user, QWidget* parent) : QDialog(parent), m_user(user)
{
    build();
    // Custom keys of the wrong length are not offered: the default keys are.
    std::string keys = m_user.GetStringSetting(sCustomKeys);
    if (keys.size() != NoteCount)
        keys = m_user.DefaultNoteKeys();
    fillEdits(keys);
    UseCustomKeys->setChecked(m_user.GetBoolSetting(bCustomKeys));
    CaseSensitive->setChecked(m_user.GetBoolSetting(bCaseSensitiveKeys));
    // Called once here so the greying matches the stored switch before the dialog is shown.
    UseCustomKeysClick();
}

void TfmCustomKeys::build()
{
    setObjectName(QStringLiteral("fmCustomKeys"));
    setWindowTitle(QLatin1String(Caption));
    setFixedSize(420, 206);

    UseCustomKeys = new QCheckBox(QStringLiteral("Use these keys to answer : "), this);
    UseCustomKeys->setObjectName(QStringLiteral("UseCustomKeys"));
    UseCustomKeys->setGeometry(12, 8, 300, 22);
    connect(UseCustomKeys, &QCheckBox::clicked, this, [this] { UseCustomKeysClick(); });

    GB = new QGroupBox(this);
    GB->setObjectName(QStringLiteral("GB"));
    GB->setGeometry(12, 34, 396, 124);
    // One validator, owned by the dialog, is shared by all twelve edits. Together with the maximum
    // length of 1, it lets each edit hold at most one digit or ASCII letter.
    const auto* keyChars =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]")), this);
    for (int note = 0; note < NoteCount; ++note) {
        const bool black = isBlackKey(note);
        // For example, F (note 5) is in slot 6, so x = 12 + 6 * 17 = 114. Slot 5 stays empty
        // because no black key lies between E and F.
        const int x = 12 + KeySlot[note] * SlotWidth;
        // The notes are named in the user's notation, with sharps.
        auto* label = new QLabel(QString::fromStdString(NoteName(note, true)), GB);
        label->setAlignment(Qt::AlignCenter);
        // Black keys have their labels above their edits; white keys have theirs below.
        label->setGeometry(x - 4, black ? 10 : 94, 34, 18);
        auto* edit = new QLineEdit(GB);
        edit->setObjectName(QStringLiteral("E%1").arg(note));
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(keyChars);
        edit->setGeometry(x, black ? 30 : 66, 26, 26);
        E[static_cast<size_t>(note)] = edit;
        // Typing a key moves on to the next note.
        connect(edit, &QLineEdit::textEdited, this, [this, note](const QString& text) {
            // textEdited fires only on user edits, not on setText from fillEdits. B, the last
            // note, keeps the focus.
            if (text.size() == 1 && note + 1 < NoteCount)
                E[static_cast<size_t>(note + 1)]->setFocus();
        });
    }
    lblHint = new QLabel(QStringLiteral("use only numbers and letters"), GB);
    lblHint->setGeometry(250, 30, 140, 36);
    lblHint->setWordWrap(true);
    CaseSensitive = new QCheckBox(QStringLiteral("Case sensitive"), GB);
    CaseSensitive->setObjectName(QStringLiteral("CaseSensitive"));
    CaseSensitive->setGeometry(250, 72, 140, 22);

    btnDef = new QPushButton(QStringLiteral("default"), this);
    btnDef->setObjectName(QStringLiteral("btnDef"));
    btnDef->setGeometry(12, 168, 90, 28);
    connect(btnDef, &QPushButton::clicked, this, [this] { btnDefClick(); });
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(222, 168, 90, 28);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(318, 168, 90, 28);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmCustomKeys::fillEdits(const std::string& keys)
{
    for (int note = 0; note < NoteCount; ++note) {
        const auto i = static_cast<size_t>(note);
        // A key string shorter than twelve leaves the remaining edits empty.
        E[i]->setText(i < keys.size() ? QString(QChar::fromLatin1(keys[i])) : QString());
    }
}

void TfmCustomKeys::UseCustomKeysClick()
{
    const bool on = UseCustomKeys->isChecked();
    for (QLineEdit* edit : E) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::All, QPalette::Base, QColor::fromRgb(on ? EditOn : EditOff));
        // The keys stay readable on silver.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(DisabledKeyText));
        edit->setPalette(palette);
    }
    // Disabling the group also disables the twelve edits inside it.
    GB->setEnabled(on);
    CaseSensitive->setEnabled(on);
    btnDef->setEnabled(on);
}

void TfmCustomKeys::btnDefClick()
{
    fillEdits(m_user.DefaultNoteKeys());
}

std::string TfmCustomKeys::EditedKeys() const
{
    std::string keys;
    for (const QLineEdit* edit : E)
        keys += edit->text().toLatin1().toStdString();
    return keys;
}

std::string TfmCustomKeys::KeysError(const std::string& keys, bool caseSensitive)
{
    // Edits hold one character each, so a string from EditedKeys is never longer than NoteCount.
    if (keys.size() < NoteCount)
        return MissingError;
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i] == keys[j] || (!caseSensitive && upper(keys[i]) == upper(keys[j])))
                return RepeatedError;
    // An empty string means the keys are acceptable.
    return {};
}

void TfmCustomKeys::btnOKClick()
{
    const std::string keys = EditedKeys();
    const std::string error = KeysError(keys, CaseSensitive->isChecked());
    if (!error.empty()) {
        // On error the dialog stays open and no setting is written.
        CurrentPrompter().message("ERROR: " + error);
        return;
    }
    // The keys are stored even when "Use these keys" is unchecked, so they come back the next time
    // the dialog opens.
    m_user.SetStringSetting(sCustomKeys, keys);
    m_user.SetBoolSetting(bCustomKeys, UseCustomKeys->isChecked());
    m_user.SetBoolSetting(bCaseSensitiveKeys, CaseSensitive->isChecked());
    accept();
}
