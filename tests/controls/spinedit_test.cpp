/*
 * Checks the number and note edit boxes and their spin arrows. FormatFixedPoint, ParseNumEditText,
 * ClampNumEditValue and NoteEditText turn values into text and back. TNumEdit steps its value from
 * keys and from its embedded TSpinBtn, and clamps typed text when focus leaves. TSpinBtn repeats a
 * held arrow on a clock that the tests inject. TNoteEdit shows note names whose spelling follows
 * the step direction. The helpers send raw key and focus events so that the widgets' own handlers
 * run.
 */
#include "controls/noteedit.h"
#include "controls/numedit.h"
#include "controls/numedittext.h"
#include "controls/spinbtn.h"

#include "controls/mouse.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

void sendKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

void typeText(QWidget* w, const QString& text)
{
    // Key code 0 with text mimics typing a character rather than pressing a command key.
    for (QChar c : text)
        sendKey(w, 0, QString(c));
}

void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

TEST(NumEditText, FixedPointAndReading)
{
    // The value is an integer shown with the given number of decimals, so 123 with 2 decimals
    // reads 1.23.
    EXPECT_EQ(FormatFixedPoint(5, 2), QStringLiteral("0.05"));
    EXPECT_EQ(FormatFixedPoint(123, 2), QStringLiteral("1.23"));
    EXPECT_EQ(FormatFixedPoint(-5, 1), QStringLiteral("-0.5"));
    EXPECT_EQ(FormatFixedPoint(42, 0), QStringLiteral("42"));

    struct Case {
        const char* text;
        int value;
    } cases[] = {{"fret 12 up", 12}, {"0.05", 5},         {"", 0},     {"fret  up", 0}, {"-7", -7},
                 {"1-2", 99},        {"99999999999", 99}, {"a1b2", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(
            ParseNumEditText(QString::fromLatin1(c.text), QStringLiteral("fret "), QStringLiteral(" up"), 99),
            c.value)
            << c.text;

    EXPECT_EQ(ClampNumEditValue(25, 0, 19), 19);
    EXPECT_EQ(ClampNumEditValue(-3, 0, 19), 0);
    // Equal limits turn clamping off, so 250 passes through.
    EXPECT_EQ(ClampNumEditValue(250, 5, 5), 250); // equal limits: none
}

TEST(NumEditText, NoteNamesWithOctave)
{
    // The default octave is the note divided by 12, minus 2: 60 gives 5 − 2 = 3, 40 gives E1 and
    // 24 gives C0. The scientific form subtracts 1 instead, so 45 gives 3 − 1 = 2.
    EXPECT_EQ(NoteEditText(60, false, true), QStringLiteral("C3"));
    EXPECT_EQ(NoteEditText(40, false, true), QStringLiteral("E1"));
    EXPECT_EQ(NoteEditText(24, false, true), QStringLiteral("C0"));
    EXPECT_EQ(NoteEditText(61, true, true), QStringLiteral("C#3"));
    EXPECT_EQ(NoteEditText(61, false, false), QStringLiteral("Db"));
    EXPECT_EQ(NoteEditText(60, false, true, true), QStringLiteral("C4")); // scientific numbers
    EXPECT_EQ(NoteEditText(45, false, true, true), QStringLiteral("A2"));
}

TEST(NumEdit, TypedValueIsClampedWhenTheBoxIsLeft)
{
    TNumEdit edit;
    edit.SetEditorEnabled(true);
    edit.SetValueMin(0);
    edit.SetValueMax(19);
    edit.selectAll();
    typeText(&edit, QStringLiteral("25"));
    EXPECT_EQ(edit.text(), QStringLiteral("25"));
    // Clamping to 0..19 happens only on leaving, so 25 stays in the box until then.
    leave(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("19"));
    EXPECT_EQ(edit.Value(), 19);
}

TEST(NumEdit, WithoutEditorTypingIsSwallowed)
{
    TNumEdit edit;
    edit.SetValue(7);
    edit.selectAll();
    // Without the editor, typed characters are dropped. With it, digits are accepted and the
    // letter is refused.
    typeText(&edit, QStringLiteral("3x"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));

    edit.SetEditorEnabled(true);
    edit.selectAll();
    typeText(&edit, QStringLiteral("3x4")); // the letter is refused
    EXPECT_EQ(edit.text(), QStringLiteral("34"));
}

TEST(NumEdit, KeysStepByIncrementAndPage)
{
    TNumEdit edit;
    edit.SetValueMin(0);
    edit.SetValueMax(24);
    edit.SetValue(5);
    sendKey(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.Value(), 6);
    sendKey(&edit, Qt::Key_PageUp);
    // Page keys step by ten and stop at the maximum. 6 + 10 = 16, and 26 is then held at 24. Ten
    // down and one down then give 13.
    EXPECT_EQ(edit.Value(), 16);
    sendKey(&edit, Qt::Key_PageUp);
    EXPECT_EQ(edit.Value(), 24);
    sendKey(&edit, Qt::Key_PageDown);
    sendKey(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.Value(), 13);

    edit.setReadOnly(true);
    sendKey(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.Value(), 13);
}

TEST(NumEdit, CommentsDecimalsAndCustomText)
{
    TNumEdit edit;
    edit.SetCommentLeft(QStringLiteral("fret "));
    edit.SetValue(3);
    edit.SetCommentRight(QStringLiteral(" s"));
    EXPECT_EQ(edit.text(), QStringLiteral("fret 3 s"));
    edit.SetComma(2);
    // Comma changes only how the value is shown: 3 with two decimals reads 0.03 while Value stays
    // 3.
    EXPECT_EQ(edit.text(), QStringLiteral("fret 0.03 s"));
    EXPECT_EQ(edit.Value(), 3);

    edit.SetOnCustomWrite(
        [](int value, QString& text) { text = value == 3 ? QStringLiteral("three") : QString(); });
    EXPECT_EQ(edit.text(), QStringLiteral("fret three s"));
    EXPECT_EQ(edit.Value(), 3); // the stored value, not the text
}

TEST(NumEdit, ArrowsSitInsideTheBoxAndStep)
{
    TNumEdit edit;
    edit.show();
    EXPECT_EQ(edit.width(), 75);
    TSpinBtn* arrows = edit.Button();
    EXPECT_EQ(arrows->width(), 15);
    EXPECT_LE(arrows->geometry().right(), edit.width() - 1);
    // The right text margin of 15 or 16 pixels keeps typed text from running under the 15-pixel
    // arrows.
    EXPECT_LE(edit.textMargins().right(), 16);
    EXPECT_GE(edit.textMargins().right(), 15);

    std::int64_t now = 0;
    arrows->SetClock([&now] { return now; });
    const QPoint up = arrows->ArrowRect(TSpinBtn::arUp).center();
    pressLeft(arrows, up);
    // A press on the up arrow steps at once, before any repeat.
    EXPECT_EQ(edit.Value(), 1);
    releaseLeft(arrows, up);
    const QPoint down = arrows->ArrowRect(TSpinBtn::arDown).center();
    pressLeft(arrows, down);
    releaseLeft(arrows, down);
    EXPECT_EQ(edit.Value(), 0);
}

TEST(SpinBtn, HeldArrowRepeatsAfter400ThenEvery100)
{
    TSpinBtn spin;
    std::int64_t now = 5000;
    int ups = 0;
    int downs = 0;
    spin.SetClock([&now] { return now; });
    spin.OnUpClick = [&ups] { ++ups; };
    spin.OnDownClick = [&downs] { ++downs; };
    const QPoint up = spin.ArrowRect(TSpinBtn::arUp).center();
    pressLeft(&spin, up);
    EXPECT_EQ(ups, 1);
    struct Tick {
        int advance;
        int ups;
    } ticks[] = {{399, 1}, {1, 2}, {99, 2}, {1, 3}, {100, 4}, {350, 5}, {100, 6}};
    for (const Tick& t : ticks) {
        now += t.advance;
        spin.RepeatTick();
        EXPECT_EQ(ups, t.ups) << "at " << now - 5000;
    }
    releaseLeft(&spin, up);
    now += 1000;
    spin.RepeatTick();
    EXPECT_EQ(ups, 6);
    EXPECT_EQ(downs, 0);
}

TEST(SpinBtn, RealTimerRepeatsWhileHeld)
{
    TSpinBtn spin;
    int ups = 0;
    spin.OnUpClick = [&ups] { ++ups; };
    // Started before the press, so that a slow machine can only make the wait longer.
    QElapsedTimer waited;
    waited.start();
    pressLeft(&spin, spin.ArrowRect(TSpinBtn::arUp).center());
    while (ups < 3 && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ups, 3);
    // 400 ms to the first repeat, 100 to the next; 1 ms for the two clocks'
    // rounding to whole milliseconds.
    EXPECT_GE(waited.elapsed(), 500 - 1);
    releaseLeft(&spin, spin.ArrowRect(TSpinBtn::arUp).center());
}

TEST(SpinBtn, HorizontalArrowsAndKeys)
{
    TSpinBtn spin;
    spin.resize(30, 15);
    spin.SetHorizontal(true);
    int ups = 0;
    int downs = 0;
    spin.OnUpClick = [&ups] { ++ups; };
    spin.OnDownClick = [&downs] { ++downs; };
    // Laid out horizontally, the left half is the down arrow and the right half is the up arrow.
    EXPECT_EQ(spin.ArrowAt({3, 7}), TSpinBtn::arDown);
    EXPECT_EQ(spin.ArrowAt({27, 7}), TSpinBtn::arUp);
    sendKey(&spin, Qt::Key_Up);
    sendKey(&spin, Qt::Key_Down);
    sendKey(&spin, Qt::Key_Space); // the focused arrow starts as the up arrow
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 1);
}

TEST(SpinBtn, DrawsPicturesOrItsOwnArrows)
{
    TSpinBtn spin;
    const QImage own = spin.grab().toImage();
    SpinArrowPictures pictures;
    pictures.Up = QImage(7, 4, QImage::Format_RGB32);
    pictures.Up.fill(Qt::red);
    pictures.Down = pictures.Up;
    spin.SetPictures(pictures);
    const QImage drawn = spin.grab().toImage();
    EXPECT_NE(own, drawn);
    // The up picture covers the centre of its arrow, so that pixel is the picture's red.
    EXPECT_EQ(drawn.pixel(spin.ArrowRect(TSpinBtn::arUp).center()), QColor(Qt::red).rgb());
}

TEST(SpinBtn, UsesTheProgramsArrowPicturesWhenPresent)
{
    const QString folder = QStringLiteral(QUILLON_SOURCE_DIR "/src/content/data/pictures/res");
    const SpinArrowPictures pictures = LoadSpinArrowPictures(folder);
    // The test is skipped, not failed, when the source tree has no pictures.
    if (pictures.Up.isNull())
        GTEST_SKIP() << "no arrow pictures in " << folder.toStdString();
    EXPECT_FALSE(pictures.Down.isNull());
    EXPECT_FALSE(pictures.Left.isNull());
    EXPECT_FALSE(pictures.Right.isNull());
    EXPECT_LE(pictures.Up.width(), 13);
    EXPECT_LE(pictures.Up.height(), 8);
    TSpinBtn spin;
    const QImage own = spin.grab().toImage();
    spin.SetPictures(pictures);
    EXPECT_NE(spin.grab().toImage(), own);
    // A folder that does not exist yields a null up picture.
    EXPECT_TRUE(LoadSpinArrowPictures(QStringLiteral("/nonexistent")).Up.isNull());
}

TEST(NoteEdit, SpellingFollowsTheStepDirection)
{
    TNoteEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("C3"));
    EXPECT_EQ(edit.ValueMin(), 24);
    EXPECT_EQ(edit.ValueMax(), 84);
    edit.StepUp();
    // Stepping up onto a black key spells it sharp; stepping down onto one spells it flat.
    EXPECT_EQ(edit.text(), QStringLiteral("C#3"));
    EXPECT_TRUE(edit.Sharp());
    edit.SetValue(62);
    edit.StepDown();
    EXPECT_EQ(edit.text(), QStringLiteral("Db3"));
    EXPECT_TRUE(edit.Flat());
    edit.SetSharp(true);
    EXPECT_EQ(edit.text(), QStringLiteral("C#3"));
    EXPECT_FALSE(edit.Flat());
    edit.StepDown();
    EXPECT_EQ(edit.text(), QStringLiteral("C3"));
    // On a white key the sharp flag is cleared, since there is nothing to spell.
    edit.SetSharp(true); // a white key has no spelling
    EXPECT_FALSE(edit.Sharp());
    EXPECT_EQ(edit.text(), QStringLiteral("C3"));
    sendKey(&edit, Qt::Key_PageUp);
    // PageUp moves an octave here, from 60 to 72, and values are held to 24..84.
    EXPECT_EQ(edit.Value(), 72);
    edit.SetValue(200);
    EXPECT_EQ(edit.Value(), 84);
}

TEST(NoteEdit, LoopStaysInTheOctave)
{
    TNoteEdit edit;
    edit.SetLoop(true);
    // With loop on, stepping wraps within the octave: 60 down gives 71, and 71 up gives 60.
    edit.StepDown(); // from C3 to the B of the same octave
    EXPECT_EQ(edit.Value(), 71);
    EXPECT_EQ(edit.text(), QStringLiteral("B3"));
    edit.StepUp();
    EXPECT_EQ(edit.Value(), 60);
    edit.SetLoop(false);
    edit.StepDown();
    EXPECT_EQ(edit.Value(), 59);
}

TEST(NoteEdit, TextIsNeverRead)
{
    TNoteEdit edit;
    edit.SetEditorEnabled(true);
    edit.selectAll();
    typeText(&edit, QStringLiteral("40"));
    leave(&edit);
    // Typed text is thrown away on leaving, and the value and its note name come back.
    EXPECT_EQ(edit.Value(), 60);
    EXPECT_EQ(edit.text(), QStringLiteral("C3"));
}

} // namespace
