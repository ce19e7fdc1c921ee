#pragma once

#include <Qt>

class QKeyEvent;
class TUser;

// The twelve computer keys that answer a position-to-note drill, note i
// (C = 0 .. B = 11) on key i of the user's effective key string: the custom
// keys when the user chose them, else the default keys (a valid "Keys.dat",
// else the keys at Z S X D C V G B H N J M of the keyboard's layout).

// The key shown for note i: upper case unless answers are case-sensitive; a
// blank when the key string is not 12 characters long.
char AnswerKeyChar(const TUser& user, int note);
// The note a typed character answers, -1 when none. Keys are matched without
// case unless the user asked for case-sensitive custom keys.
int AnswerKeyIndex(const TUser& user, char ch);

// A key pressed during a position-to-note question as the note it answers,
// 0..11, or -1. Only the digit and letter keys count, alone or with Shift; a
// letter is typed upper case with Shift or Caps Lock, else lower case.
int AnswerPitchForKey(const TUser& user, int key, Qt::KeyboardModifiers modifiers, bool capsLock);
// The same for a key event; Caps Lock is read from the text the key typed.
int AnswerPitchForKeyEvent(const TUser& user, const QKeyEvent& event);
// Whether Caps Lock was on when a letter key typed `event`'s text.
bool CapsLockFromKeyEvent(const QKeyEvent& event);
