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

#include "timing/idlehook.h"
#include "viewer/framepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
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

TEST_F(MainWindowTest, TheNamesToClickShowAsAPianoPictureWhoseKeysAnswer)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    part<QCheckBox>(*window, "KbdClickNames")->setChecked(true);
    bar->cbDrill->setCurrentIndex(2); // Q&A position to note
    bar->BtnStart->click();
    TVtrDrill& drill = window->Drill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
    settle();

    // THEN the client frame shows the one-octave piano picture itself
    const auto stored = window->Pages().ImageRequest(QStringLiteral("kbd.bmp"));
    ASSERT_TRUE(stored.has_value());
    const QImage piano = QImage::fromData(*stored).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(piano.isNull());
    TFramePage* client = part<TFrameViewer>(*window, "FV")->FrameByName(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    QRect pictureRect;
    for (int i = 0; i < client->PictureCount(); ++i)
        if (client->PictureRect(i).size() == piano.size())
            pictureRect = client->PictureRect(i);
    ASSERT_FALSE(pictureRect.isEmpty()) << "no picture of the piano's size in the page";
    const QImage onScreen =
        client->viewport()->grab(pictureRect).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(onScreen == piano) << "the page shows the piano picture, not a broken one";

    // WHEN the key of the asked note is clicked on the picture (upper part:
    // white keys C, D, E from x = 0 and F, G, A, B from 180, 60 wide; black keys between)
    static const int keyX[12] = {20, 60, 90, 120, 150, 200, 240, 260, 300, 320, 360, 400};
    QTest::mouseClick(client->viewport(), Qt::LeftButton, {},
                      pictureRect.topLeft() + QPoint(keyX[drill.QNote % 12], 30));
    // THEN it answers the question, right
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RunApplicationIdle(); // the queued answer runs at an idle moment
            return drill.State == TVtrDrill::stNextPending;
        },
        60000));
    const QString verdict = part<QLabel>(*window, "LResult")->text();
    EXPECT_TRUE(verdict == QStringLiteral("YES") || verdict == QStringLiteral("SLOW"))
        << verdict.toStdString();
    bar->BtnStop->click();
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
