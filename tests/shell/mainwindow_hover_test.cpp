// Hovering during drills, in the running window: the pointer moves over the
// question's place and over other places, and nothing it brings up may name
// a note. Only a note-to-position question follows the pointer, with a bare
// red dot; the floating staff hides for the drill and comes back after it.
#include "controls/numedit.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "platform/tickclock.h"
#include "shell/controlbar.h"
#include "shell/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Black = 0xFF000000;

class DrillHover : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window = openSecondRun();
        bar = part<TControlBar>(*window, "pnlControls");
        board = part<TVGuitar>(*window, "VGuitar");
        floating = std::make_unique<TfmHoverStaff>(window.get());
        window->SetHoverStaff(floating.get());
        bar->cbHoverStaff->setChecked(true);
        // Where the user left the floating staff.
        floating->move(floatingPlace);
        // A move to where the pointer already is would not count: start away from the board.
        QTest::mouseMove(window.get(), QPoint(2, 2));
        settle();
    }

    void TearDown() override
    {
        window->SetHoverStaff(nullptr);
        floating.reset();
        closeAndFree(window);
        MainWindowTest::TearDown();
    }

    const PositionRecord& place(int index) const { return board->Position(index); }
    QPoint centreOf(int index) const
    {
        const TRect& dot = place(index).dot;
        return {(dot.Left + dot.Right) / 2, (dot.Top + dot.Bottom) / 2};
    }
    // Wide enough for any label drawn at the place.
    QRect around(int index) const
    {
        const TRect& cell = place(index).cell;
        return QRect(cell.Left, cell.Top, cell.width(), cell.height()).adjusted(-12, -12, 12, 12);
    }
    QImage shown(int index) const { return board->Screen().copy(around(index)); }
    // The place's dot: where a name would stand, and no neighbour's label reaches.
    QImage dotArea(int index) const
    {
        const TRect& dot = place(index).dot;
        return board->Screen().copy(
            QRect(dot.Left, dot.Top, dot.width(), dot.height()).adjusted(-2, -2, 2, 2));
    }

    int questionPlace() const
    {
        const TVtrDrill& drill = window->Drill();
        return board->PositionIndex(drill.QStringNumber, drill.QFret);
    }
    // A place two frets along the question's string, of another note.
    int otherPlace() const
    {
        const TVtrDrill& drill = window->Drill();
        return board->PositionIndex(drill.QStringNumber,
                                    drill.QFret >= 2 ? drill.QFret - 2 : drill.QFret + 2);
    }

    void pointAt(QPoint point)
    {
        QTest::mouseMove(board, point);
        QCoreApplication::processEvents();
    }

    // A drill of the bar's list (0..3) with its first question on the board.
    // The metronome of a pacing drill is slowed to a crawl and its question
    // asked by hand, so that nothing moves while the pointer does.
    void startDrill(int item)
    {
        bar->cbDrill->setCurrentIndex(item);
        bar->BtnStart->click();
        ASSERT_TRUE(window->DrillRunning());
        TVtrDrill& drill = window->Drill();
        if (drill.Pacing) {
            window->Runner().SetTempo(1, false);
            settle();
            window->Runner().HandleMessage(TDrillRunner::NextQuestionMessage, 0, TickCount());
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return drill.State == TVtrDrill::stAwaitingAnswer && drill.QNote >= 0; }, 60000));
    }

    void startShuttle()
    {
        ASSERT_TRUE(window->StartExercise(0, 0));
        window->Runner().SetTempo(1, false);
        settle();
        TVtrDrill& drill = window->Drill();
        // Two clicks of count-in, then the first place of the walk.
        for (int step = 0; step < 5 && drill.QNote < 0; ++step)
            window->Runner().HandleMessage(TDrillRunner::NextQuestionMessage, 0, TickCount());
        ASSERT_GE(drill.QNote, 0);
    }

    // The pointer over the question's place, another place and the question
    // again: no name comes up, and the red dot only where the drill wants it.
    void expectNothingNamed(bool followsPointer)
    {
        EXPECT_FALSE(floating->isVisible()) << "the floating staff hides while the drill runs";
        const int question = questionPlace();
        for (int index : {question, otherPlace(), question}) {
            const QImage before = followsPointer ? dotArea(index) : shown(index);
            pointAt(centreOf(index));
            const QImage after = followsPointer ? dotArea(index) : shown(index);
            EXPECT_TRUE(floating->SingleStaff1->Notes().empty()) << "the floating staff writes no note";
            if (!followsPointer) {
                EXPECT_EQ(board->HoverIndex(), -1) << "place " << index;
                EXPECT_TRUE(after == before) << "nothing is drawn under the pointer at place " << index;
                continue;
            }
            EXPECT_EQ(board->HoverIndex(), index);
            int red = 0;
            int other = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x) {
                    const QRgb colour = after.pixel(x, y) | 0xFF000000;
                    if (after.pixel(x, y) == before.pixel(x, y) || colour == Black)
                        continue;
                    ++(colour == Red ? red : other);
                }
            EXPECT_GT(red, 0) << "the red dot follows the pointer at place " << index;
            EXPECT_EQ(other, 0) << "a bare red dot, no name, at place " << index;
        }
    }

    // After the stop the floating staff is back where it was, and hovering names places again.
    void expectHoverBackAfterStop()
    {
        // Stop answers only a moment after it took Start's place.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->BtnStop->isEnabled(); }, 60000));
        bar->BtnStop->click();
        settle();
        EXPECT_FALSE(window->DrillRunning());
        EXPECT_TRUE(floating->isVisible());
        EXPECT_EQ(floating->pos(), floatingPlace);
        EXPECT_TRUE(board->Hover);
        // Away from the string of the last answer, whose place may stay locked under the pointer.
        const int string = window->Drill().QStringNumber == board->FirstString() ? board->LastString()
                                                                                 : board->FirstString();
        const int index = board->PositionIndex(string, 5);
        pointAt(centreOf(index));
        EXPECT_EQ(board->HoverIndex(), index);
        EXPECT_EQ(floating->SingleStaff1->Notes().size(), 1u)
            << "the floating staff writes the hovered note again";
    }

    const QPoint floatingPlace{123, 77};
    std::unique_ptr<TfmVtrMain> window;
    std::unique_ptr<TfmHoverStaff> floating;
    TControlBar* bar = nullptr;
    TVGuitar* board = nullptr;
};

TEST_F(DrillHover, PacingPositionToNoteShowsNoNameUnderThePointer)
{
    // GIVEN a hover label up before the start
    pointAt(centreOf(board->PositionIndex(2, 3)));
    ASSERT_GE(board->HoverIndex(), 0);
    startDrill(0);
    expectNothingNamed(false);
    expectHoverBackAfterStop();
}

TEST_F(DrillHover, PacingNoteToPositionShowsNoNameUnderThePointer)
{
    startDrill(1);
    expectNothingNamed(false);
    expectHoverBackAfterStop();
}

TEST_F(DrillHover, PositionToNoteQuestionDotIsNotNamedUnderThePointer)
{
    startDrill(2);
    const QImage question = shown(questionPlace());
    expectNothingNamed(false);
    EXPECT_TRUE(shown(questionPlace()) == question) << "the question's dot stays as it was";
    expectHoverBackAfterStop();
}

TEST_F(DrillHover, NoteToPositionFollowsThePointerWithARedDotAndKeepsTheVerdictInView)
{
    startDrill(3);
    expectNothingNamed(true);

    // WHEN the question's place is clicked, right, and the pointer rests on it
    TVtrDrill& drill = window->Drill();
    const int question = questionPlace();
    QTest::mouseClick(board, Qt::LeftButton, {}, centreOf(question));
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    const QImage verdict = shown(question);
    pointAt(centreOf(question) + QPoint(1, 1));
    // THEN the right answer's mark stays in view, not under a hover dot
    EXPECT_NE(board->HoverIndex(), question);
    EXPECT_TRUE(shown(question) == verdict);

    // WHEN a place of another note is clicked for the next question
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
    int wrong = -1;
    for (int fret = drill.FromFret; fret <= drill.ToFret && wrong < 0; ++fret)
        if (board->NoteAt(drill.QStringNumber, fret) % 12 != drill.QNote % 12)
            wrong = board->PositionIndex(drill.QStringNumber, fret);
    ASSERT_GE(wrong, 0);
    QTest::mouseClick(board, Qt::LeftButton, {}, centreOf(wrong));
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    const QImage cross = shown(wrong);
    pointAt(centreOf(wrong) + QPoint(1, 0));
    // THEN the wrong answer's cross stays in view
    EXPECT_NE(board->HoverIndex(), wrong);
    EXPECT_TRUE(shown(wrong) == cross);
    expectHoverBackAfterStop();
}

TEST_F(DrillHover, SpecialExerciseShowsNoNameUnderThePointer)
{
    startShuttle();
    expectNothingNamed(false);
    expectHoverBackAfterStop();
}

TEST_F(DrillHover, TickingHoverStaffDuringADrillShowsItOnlyAfterTheStop)
{
    bar->cbHoverStaff->setChecked(false);
    startDrill(3);
    bar->cbHoverStaff->setChecked(true);
    EXPECT_FALSE(floating->isVisible());
    expectHoverBackAfterStop();
}

} // namespace
