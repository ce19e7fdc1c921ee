// A question-and-answer drill in the running window: started from the bar,
// asked in the client frame, answered on the fretboard, recorded, stopped.
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "shell/controlbar.h"
#include "shell/drillsession.h"
#include "shell/pageadapter.h"
#include "shell/windowfixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

TEST_F(MainWindowTest, ANoteToPositionDrillRunsFromTheBarAndRecordsARightAnswer)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    const std::string lessonPage = window->Pages().CurrentPage();
    bar->cbDrill->setCurrentIndex(3); // Q&A note to position
    const auto before = window->Profile().MapWords(MapFamily::Guitar);

    // WHEN Start is pressed THEN the ready page comes, then a question
    bar->BtnStart->click();
    ASSERT_TRUE(window->DrillRunning());
    EXPECT_TRUE(bar->BtnStart->isHidden());
    EXPECT_FALSE(bar->BtnStop->isHidden());
    TVtrDrill& drill = window->Drill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
    EXPECT_EQ(window->Pages().CurrentPage().front(), '%') << "the question is a drill page";
    std::string page;
    {
        const auto stream = window->Pages().StreamRequest(QStringLiteral("_default.htm"));
        ASSERT_TRUE(stream.has_value());
        page = stream->toStdString();
    }
    EXPECT_EQ(page, drill.PageText);

    // WHEN the asked place is clicked THEN the answer is right and recorded
    window->Runner().FretboardClick(drill.QStringNumber, drill.QFret, drill.QNote);
    EXPECT_EQ(drill.State, TVtrDrill::stNextPending) << "a right answer: the next question follows the pause";
    EXPECT_NE(window->Profile().MapWords(MapFamily::Guitar), before);

    // WHEN Stop is pressed THEN the lesson page comes back
    bar->BtnStop->click();
    EXPECT_FALSE(window->DrillRunning());
    EXPECT_FALSE(bar->BtnStart->isHidden());
    EXPECT_EQ(window->Pages().CurrentPage(), lessonPage);
}

TEST_F(MainWindowTest, F2StartsAndEscStopsTheDrillButNotWithCtrlAltShift)
{
    auto window = openSecondRun();
    part<TControlBar>(*window, "pnlControls")->cbDrill->setCurrentIndex(3);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool runningAfter;
    };
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, true},
        {Qt::Key_Escape, Qt::NoModifier, false},
        {Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, false},
        {Qt::Key_F2, Qt::ShiftModifier, true},
    };
    for (const Case& c : cases) {
        QTest::keyClick(window.get(), c.key, c.modifiers);
        EXPECT_EQ(window->DrillRunning(), c.runningAfter) << c.key << " " << c.modifiers;
    }
    int key = Qt::Key_Escape;
    window->Pages().KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0) << "the pages hand their keys to the window";
    EXPECT_FALSE(window->DrillRunning());
}

} // namespace

namespace {

TEST_F(MainWindowTest, ThePianoPanelShowsOnlyForPositionToNoteQuestionsUnderTheArea)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    QWidget* panel = part<QWidget>(*window, "pnlKeyboard");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    // Frets 12 to 15: well right of the window's middle.
    bar->NEToFret->SetValue(15);
    bar->ne_FromFret->SetValue(12);
    for (int drill : {2, 3}) {
        bar->cbDrill->setCurrentIndex(drill);
        bar->BtnStart->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
        const bool positionToNote = drill == 2;
        EXPECT_EQ(panel->isVisible(), positionToNote) << drill;
        if (positionToNote) {
            const TRect area = board->AreaFrame();
            const int areaCentre = board->mapTo(window.get(), QPoint((area.Left + area.Right) / 2, 0)).x();
            const int panelCentre = panel->mapTo(window.get(), QPoint(panel->width() / 2, 0)).x();
            EXPECT_NEAR(panelCentre, areaCentre, 1);
        }
        bar->BtnStop->click();
        EXPECT_FALSE(panel->isVisible());
    }
    // An area at the nut: the panel stays clear of the staff, which shows each right answer.
    bar->ne_FromFret->SetValue(0);
    bar->NEToFret->SetValue(3);
    bar->cbDrill->setCurrentIndex(2);
    bar->BtnStart->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    EXPECT_FALSE(panel->geometry().intersects(part<QWidget>(*window, "pnlStaff")->geometry()));
    bar->BtnStop->click();
}

} // namespace

namespace {

TEST_F(MainWindowTest, ADrillsPagesAreNeverRememberedAsTheLastPage)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    const std::string lesson = window->Pages().CurrentPage();
    ASSERT_FALSE(TDrillSession::IsDrillPage(lesson));
    bar->cbDrill->setCurrentIndex(3);
    bar->BtnStart->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    // Closed in the middle of a drill: the lesson is what the next start shows.
    closeAndFree(window);
    EXPECT_EQ(ReadLastPage(), lesson);

    // A question page remembered by an older version is not reopened.
    WriteLastPage("%7");
    window = open();
    EXPECT_FALSE(TDrillSession::IsDrillPage(window->Pages().CurrentPage())) << window->Pages().CurrentPage();
}

} // namespace
