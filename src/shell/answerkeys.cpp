/*
 * Translates between notes and the keys that answer them. The two lookups pass straight to the
 * user, while a key press is first reduced to a single digit or letter character and then looked
 * up. The case of a letter comes from Shift and from a Caps Lock state inferred from the typed
 * text.
 */
#include "shell/answerkeys.h"

#include "users/user.h"

#include <QKeyEvent>

char AnswerKeyChar(const TUser& user, int note)
{
    return user.KeyForPitch(note);
}

int AnswerKeyIndex(const TUser& user, char ch)
{
    return user.PitchForKey(ch);
}

int AnswerPitchForKey(const TUser& user, int key, Qt::KeyboardModifiers modifiers, bool capsLock)
{
    // Keypad digits are other keys than the digits of the main block.
    if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier)
        return -1;
    char ch = 0;
    // Qt's codes for 0..9 and for A..Z run in order, so the offset gives the character: Qt::Key_7
    // gives '7'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        ch = static_cast<char>('0' + (key - Qt::Key_0));
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const bool upper = modifiers.testFlag(Qt::ShiftModifier) || capsLock;
        // Qt::Key_C gives 'C' with Shift or Caps Lock, else 'c'.
        ch = static_cast<char>((upper ? 'A' : 'a') + (key - Qt::Key_A));
    } else {
        return -1;
    }
    return AnswerKeyIndex(user, ch);
}

bool CapsLockFromKeyEvent(const QKeyEvent& event)
{
    const QString text = event.text();
    if (event.key() < Qt::Key_A || event.key() > Qt::Key_Z || text.size() != 1 || !text[0].isLetter())
        return false;
    // Shift types the other case while Caps Lock is on.
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    // Caps Lock on without Shift types 'A': upper (true) differs from shift (false), giving true.
    // With Shift it types 'a': false differs from true, again giving true.
    return text[0].isUpper() != shift;
}

int AnswerPitchForKeyEvent(const TUser& user, const QKeyEvent& event)
{
    return AnswerPitchForKey(user, event.key(), event.modifiers(), CapsLockFromKeyEvent(event));
}
