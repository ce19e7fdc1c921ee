// The window's keys, sent as real key events to the offscreen window: the
// drill keys, the name-size keys, and the twelve keys that answer a
// position-to-note question.
#include "base/useroptions.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "shell/answerkeys.h"
#include "shell/controlbar.h"
#include "shell/windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

class WindowKeys : public MainWindowTest {
protected:
    // A position-to-note question and answer drill, waiting for its first
    // answer. The answer keys are the piano-like letters of a US keyboard,
    // whatever the machine's layout.
    void startPositionToNote()
    {
        window->Profile().SetStringSetting(UserOptions::sCustomKeys, "zsxdcvgbhnjm");
        window->Profile().SetBoolSetting(UserOptions::bCustomKeys, true);
        bar()->cbDrill->setCurrentIndex(2);
        QTest::keyClick(window.get(), Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    }

    // Types `text` on `key` as a keyboard would: Caps Lock shows as an
    // upper-case letter typed without Shift.
    void type(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(window.get(), &release);
    }

    TControlBar* bar() { return part<TControlBar>(*window, "pnlControls"); }

    std::unique_ptr<TfmVtrMain> window;
};

TEST_F(WindowKeys, DrillAndNameSizeKeys)
{
    window = openSecondRun();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    startPositionToNote();
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

    // F3: the next item of the key list, every item in turn.
    const int keys = bar()->cbAcc->count();
    const int first = bar()->cbAcc->currentIndex();
    for (int i = 1; i <= keys; ++i) {
        QTest::keyClick(window.get(), Qt::Key_F3);
        EXPECT_EQ(bar()->cbAcc->currentIndex(), (first + i) % keys);
    }

    // Ctrl+Alt+Shift: 1..4 the size of the names on the board; any other key
    // stops there, Esc too.
    QTest::keyClick(window.get(), Qt::Key_3, all);
    EXPECT_EQ(board->LabelSizeStep, 2);
    QTest::keyClick(window.get(), Qt::Key_1, all);
    EXPECT_EQ(board->LabelSizeStep, 0);
    QTest::keyClick(window.get(), Qt::Key_Escape, all);
    EXPECT_TRUE(window->DrillRunning());

    // F4: the next drill, which replaces the running one a moment later.
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_EQ(bar()->cbDrill->currentIndex(), 3);
    EXPECT_EQ(window->Drill().DrillType, dtPosToNote) << "not at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().DrillType == dtNoteToPos; }, 60000));
    EXPECT_TRUE(window->DrillRunning());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->DrillRunning());
}

TEST_F(WindowKeys, TwelveKeysAnswerAPositionToNoteQuestion)
{
    window = openSecondRun();
    startPositionToNote();
    TVtrDrill& drill = window->Drill();
    QLabel* result = part<QLabel>(*window, "LResult");
    const auto keyOf = [&](int pitchClass) {
        const char ch = AnswerKeyChar(window->Profile(), pitchClass);
        return static_cast<Qt::Key>(Qt::Key_A + (ch - 'A'));
    };
    const auto waitForQuestion = [&] {
        return QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000);
    };
    ASSERT_EQ(AnswerKeyChar(window->Profile(), 0), 'Z');

    // A wrong key: NO, and the same question again.
    const int asked = drill.QNote % 12;
    const int wrong = (asked + 1) % 12;
    type(keyOf(wrong), QString(QChar(AnswerKeyChar(window->Profile(), wrong))).toLower());
    EXPECT_EQ(result->text(), QStringLiteral("NO"));
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(drill.QNote % 12, asked);

    // The right key with Caps Lock on still answers: keys match without case.
    type(keyOf(asked), QString(QChar(AnswerKeyChar(window->Profile(), asked))));
    EXPECT_TRUE(result->text() == QStringLiteral("YES") || result->text() == QStringLiteral("SLOW"))
        << result->text().toStdString();
    ASSERT_TRUE(waitForQuestion());

    // With Ctrl held a letter is no answer.
    result->clear();
    type(keyOf(drill.QNote % 12), QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_TRUE(result->text().isEmpty());
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
}

TEST_F(WindowKeys, TheWindowSeesTheKeysWhicheverControlHasTheFocus)
{
    window = openSecondRun();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    startPositionToNote();
    // A list of the bar has the focus: it would take a letter for itself.
    QComboBox* list = bar()->cbDrill;
    list->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list);
    const int drillItem = list->currentIndex();
    TVtrDrill& drill = window->Drill();
    const char answer = AnswerKeyChar(window->Profile(), drill.QNote % 12);
    QTest::keyClick(list, static_cast<char>(answer - 'A' + 'a'));
    EXPECT_EQ(drill.State, TVtrDrill::stNextPending) << "the letter answered the question";
    EXPECT_EQ(list->currentIndex(), drillItem);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(window->DrillRunning());
}

TEST_F(WindowKeys, SpaceWithoutAFramesetDoesNothing)
{
    window = open(); // the first run shows the welcome page alone
    int key = Qt::Key_Space;
    window->DoKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, Qt::Key_Space) << "the key goes on";
}

} // namespace
