// Typed answer keys: which note a key press answers, under the default keys,
// custom keys, and custom keys whose case counts.
#include "shell/answerkeys.h"

#include "base/useroptions.h"
#include "platform/keyboardlayout.h"
#include "users/user.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace UserOptions;

namespace {

// Forces the built-in US layout so the default keys do not depend on this machine. Each test gets
// a fresh user, and TearDown switches the layout back for later tests.
class AnswerKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default keys as a US keyboard places them, whatever this machine's layout.
        KeyboardLayout::UseBuiltInLayout(true);
        user = std::make_unique<TUser>();
    }
    void TearDown() override { KeyboardLayout::UseBuiltInLayout(false); }

    // Custom keys apply only while bCustomKeys is on; case counts only with both settings on.
    void useCustomKeys(const char* keys, bool caseSensitive)
    {
        user->SetStringSetting(sCustomKeys, keys);
        user->SetBoolSetting(bCustomKeys, true);
        user->SetBoolSetting(bCaseSensitiveKeys, caseSensitive);
    }

    std::unique_ptr<TUser> user;
};

// A note of -1 means the key press answers no note.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool capsLock;
    int note;
};

void expectNotes(const TUser& user, std::initializer_list<KeyCase> cases)
{
    for (const KeyCase& c : cases)
        EXPECT_EQ(AnswerPitchForKey(user, c.key, c.modifiers, c.capsLock), c.note)
            << "key " << c.key << " modifiers " << c.modifiers.toInt() << " caps " << c.capsLock;
}

// With the default keys the Nth character answers note N (Z is 0, S is 1, M is 11) whatever the
// case. Shift and Caps Lock are allowed; any other modifier, alone or with Shift, gives -1.
TEST_F(AnswerKeys, DefaultKeysAnswerWithAnyCase)
{
    EXPECT_EQ(AnswerKeyChar(*user, 0), 'Z');
    EXPECT_EQ(AnswerKeyChar(*user, 11), 'M');
    expectNotes(*user, {
                           {Qt::Key_Z, Qt::NoModifier, false, 0},
                           {Qt::Key_S, Qt::NoModifier, false, 1},
                           {Qt::Key_Z, Qt::NoModifier, true, 0}, // Caps Lock
                           {Qt::Key_S, Qt::NoModifier, true, 1},
                           {Qt::Key_M, Qt::ShiftModifier, false, 11},
                           {Qt::Key_Q, Qt::NoModifier, false, -1},
                           {Qt::Key_1, Qt::NoModifier, false, -1},
                           // Only Shift may be held.
                           {Qt::Key_Z, Qt::ControlModifier, false, -1},
                           {Qt::Key_S, Qt::AltModifier, false, -1},
                           {Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier, false, -1},
                           {Qt::Key_Space, Qt::NoModifier, false, -1},
                       });
}

// The position in the string is the note: '0' at index 9 answers 9 and 'a' at index 10 answers 10.
// Without case, Shift or Caps Lock still answer, but a keypad digit does not.
TEST_F(AnswerKeys, CustomKeysWithoutCase)
{
    useCustomKeys("1234567890ab", false);
    EXPECT_EQ(AnswerKeyChar(*user, 10), 'A') << "shown upper case";
    expectNotes(*user, {
                           {Qt::Key_1, Qt::NoModifier, false, 0},
                           {Qt::Key_0, Qt::NoModifier, false, 9},
                           {Qt::Key_A, Qt::NoModifier, false, 10},
                           {Qt::Key_B, Qt::ShiftModifier, false, 11},
                           {Qt::Key_B, Qt::NoModifier, true, 11},
                           {Qt::Key_Z, Qt::NoModifier, false, -1}, // the default keys no longer answer
                           {Qt::Key_1, Qt::KeypadModifier, false, -1},
                       });
}

// With case on, Shift or Caps Lock makes the letter upper case, so 'a' answers only with neither
// and 'B' only with one of them. Once bCustomKeys is off, the default keys answer again in any
// case: Shift+Z gives 0.
TEST_F(AnswerKeys, CaseSensitiveCustomKeys)
{
    useCustomKeys("aBcDeFgHiJkL", true);
    EXPECT_EQ(AnswerKeyChar(*user, 0), 'a') << "shown as typed";
    EXPECT_EQ(AnswerKeyChar(*user, 1), 'B');
    expectNotes(*user, {
                           {Qt::Key_A, Qt::NoModifier, false, 0},
                           {Qt::Key_A, Qt::ShiftModifier, false, -1},
                           {Qt::Key_A, Qt::NoModifier, true, -1},
                           {Qt::Key_B, Qt::ShiftModifier, false, 1},
                           {Qt::Key_B, Qt::NoModifier, true, 1},
                           {Qt::Key_B, Qt::NoModifier, false, -1},
                       });
    // Case only counts with custom keys in use.
    user->SetBoolSetting(bCustomKeys, false);
    expectNotes(*user, {{Qt::Key_Z, Qt::ShiftModifier, false, 0}, {Qt::Key_A, Qt::NoModifier, false, -1}});
}

// Caps Lock is judged from the event's text against Shift: an upper-case letter without Shift, or
// a lower-case one with Shift, means Caps Lock is on. With Shift and Caps Lock both on the letter
// is lower case, so it does not match lower-case 'a' (note 0). A digit gives false.
TEST_F(AnswerKeys, CapsLockIsReadFromTheTypedText)
{
    useCustomKeys("aBcDeFgHiJkL", true);
    struct EventCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool capsLock;
        int note;
    };
    const EventCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", false, 0},
        {Qt::Key_A, Qt::NoModifier, "A", true, -1},    // Caps Lock on: an upper-case A
        {Qt::Key_A, Qt::ShiftModifier, "a", true, -1}, // Shift and Caps Lock both: still upper case
        {Qt::Key_A, Qt::ShiftModifier, "A", false, -1},
        {Qt::Key_1, Qt::NoModifier, "1", false, -1},
    };
    for (const EventCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QLatin1String(c.text));
        EXPECT_EQ(CapsLockFromKeyEvent(event), c.capsLock) << c.text;
        EXPECT_EQ(AnswerPitchForKeyEvent(*user, event), c.note) << c.text;
    }
}

} // namespace
