// What a user sees of the running window: whole texts in the bar's lists,
// sliders that can be worked, panels that leave the links free, marks whole
// at the board's edges, and pages that say what is true.
#include "controls/numedit.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "instrument/fretgeometry.h"
#include "instrument/guitarmodel.h"
#include "instrument/markcodes.h"
#include "platform/programdir.h"
#include "shell/controlbar.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/settingspage.h"
#include "shell/windowfixture.h"
#include "timing/idlehook.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include "controls/mouse.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

using quillon::test::MainWindowTest;
using quillon::test::part;
using quillon::test::SettingsPageTest;

namespace {

TFramePage* frame(TfmVtrMain& window, const char* name)
{
    return part<TFrameViewer>(window, "FV")->FrameByName(QLatin1String(name));
}

// The control bar up, as after the welcome page's start link.
TControlBar* showBar(TfmVtrMain& window)
{
    window.Commands().ExecuteCommand("Start", nullptr);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return part<TControlBar>(window, "pnlControls");
}

// The command queue outlives the window: what a test's window queued (the
// speed of a sample drill, say) runs before the window goes.
void runQueued()
{
    RunApplicationIdle();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool listCut(const QComboBox* list)
{
    return list->width() < list->sizeHint().width();
}

// GIVEN a roomy window the lists show every item whole; GIVEN the smallest
// window they cannot, and the whole text of the shown item is its tool tip.
TEST_F(MainWindowTest, TheBarsListsShowTheirItemsWholeOrInATip)
{
    for (QSize screen : {QSize(1920, 1080), QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(testing::Message() << "screen " << screen.width() << " x " << screen.height());
        auto window = open(screen);
        TControlBar* bar = showBar(*window);
        settle();
        const bool roomy = screen.width() > 800;
        for (QComboBox* list : {bar->cbDrill, bar->cbAcc}) {
            for (int item = 0; item < list->count(); ++item) {
                list->setCurrentIndex(item);
                const std::string text = list->currentText().toStdString();
                if (roomy) {
                    EXPECT_FALSE(listCut(list)) << text << " in a list " << list->width() << " wide";
                    EXPECT_TRUE(list->toolTip().isEmpty()) << text;
                } else if (listCut(list)) {
                    EXPECT_EQ(list->toolTip(), list->currentText());
                }
            }
        }
        // The widened lists still leave every option caption whole.
        for (QWidget* box : bar->pnlOptions->findChildren<QWidget*>())
            EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
        EXPECT_LE(bar->pnlMode->geometry().right(), bar->pnlArea->geometry().left());
    }
}

TEST_F(SettingsPageTest, TheWoodListShowsEveryWoodWhole)
{
    auto window = openSettings();
    settle();
    QComboBox* woods = picker(*window, QStringLiteral("SetFbd"));
    ASSERT_NE(woods, nullptr);
    ASSERT_GT(woods->count(), 10);
    for (int item = 0; item < woods->count(); ++item) {
        const int text = woods->fontMetrics().horizontalAdvance(woods->itemText(item));
        EXPECT_LT(text, woods->width() - 20) << woods->itemText(item).toStdString();
    }
}

// The three sliders as the bar holds them: the knob stops above the caption,
// a pixel of dragging is one step, and the keys and the wheel step by one.
TEST_F(MainWindowTest, TheBarsSlidersKeepTheirCaptionsAndStepByOne)
{
    auto window = open();
    TControlBar* bar = showBar(*window);
    const int startPositions[] = {bar->slVol->Position(), bar->slMM->Position(), bar->slTime->Position()};
    for (TSlider* slider : {bar->slVol, bar->slMM, bar->slTime}) {
        SCOPED_TRACE(testing::Message() << slider->Caption().toStdString() << " " << slider->width() << " x "
                                        << slider->height());
        const int bottomValue = slider->PosBottom();
        slider->SetByIndex(TSlider::ixPosition, bottomValue);
        const QRect caption = slider->CaptionRect();
        EXPECT_LT(slider->KnobRect().bottom(), caption.top());
        // The caption is painted where it is said to be, and the knob's face is not over it.
        const QImage picture = slider->grab().toImage();
        const QRgb face = picture.pixel(3, caption.center().y());
        int ink = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = 4; x < slider->width() - 4; ++x)
                ink += picture.pixel(x, y) != face;
        EXPECT_GT(ink, 5) << "caption not painted";

        const int start = (slider->PosTop() + slider->PosBottom()) / 2;
        slider->SetByIndex(TSlider::ixPosition, start);
        const QPoint grab = slider->KnobRect().center();
        pressLeft(slider, grab);
        dragTo(slider, grab + QPoint(0, -1));
        releaseLeft(slider, grab + QPoint(0, -1));
        EXPECT_EQ(slider->Position(), start + 1) << "one pixel up";
        const QPoint again = slider->KnobRect().center();
        pressLeft(slider, again);
        dragTo(slider, again + QPoint(0, 3));
        releaseLeft(slider, again + QPoint(0, 3));
        EXPECT_EQ(slider->Position(), start - 2) << "three pixels down";

        QTest::keyClick(slider, Qt::Key_Up);
        EXPECT_EQ(slider->Position(), start - 1);
        QWheelEvent notch(QPointF(5, 5), QPointF(slider->mapToGlobal(QPoint(5, 5))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(slider, &notch);
        EXPECT_EQ(slider->Position(), start - 2);
    }
    // The answer time follows its slider a tenth of a second at a time.
    EXPECT_EQ(window->Drill().AnswerTimeMs, bar->slTime->Position() * 100);
    // The profile and the command queue outlive the window: the speed
    // commands the MM slider queued run, and the profile is left as found.
    bar->slVol->SetByIndex(TSlider::ixPosition, startPositions[0]);
    bar->slMM->SetByIndex(TSlider::ixPosition, startPositions[1]);
    bar->slTime->SetByIndex(TSlider::ixPosition, startPositions[2]);
    runQueued();
}

// While a drill runs the staff and the piano sit beside the navigation links,
// inside the page area.
TEST_F(MainWindowTest, DrillPanelsLeaveTheNavigationLinksFree)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    bar->cbDrill->setCurrentIndex(2); // Q&A position to note: the piano shows
    ASSERT_TRUE(window->DoStartDrill());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    settle();
    QWidget* links = frame(*window, "bar");
    ASSERT_NE(links, nullptr);
    QWidget* pageArea = part<QWidget>(*window, "pnlH");
    const QRect linkRect(links->mapTo(pageArea, QPoint()), links->size());
    ASSERT_GT(linkRect.width(), 100);
    auto* keyboard = part<QWidget>(*window, "pnlKeyboard");
    auto* staff = part<QWidget>(*window, "pnlStaff");
    EXPECT_FALSE(keyboard->isHidden());
    for (int frets : {0, 12}) {
        SCOPED_TRACE(testing::Message() << "area from fret " << frets);
        bar->NEToFret->SetValue(frets + 3);
        bar->ne_FromFret->SetValue(frets);
        settle();
        window->PlaceKeyboardPanel();
        for (QWidget* panel : {keyboard, staff}) {
            EXPECT_FALSE(panel->geometry().intersects(linkRect)) << panel->objectName().toStdString();
            EXPECT_TRUE(pageArea->rect().contains(panel->geometry())) << panel->objectName().toStdString();
        }
        EXPECT_FALSE(keyboard->geometry().intersects(staff->geometry()));
    }
    window->DoStop();
    runQueued();
}

// F2 on the lone welcome page of a first run brings the bar, with its Stop.
TEST_F(MainWindowTest, F2OnTheWelcomePageBringsTheBarFirst)
{
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    ASSERT_TRUE(bar->isHidden());
    QTest::keyClick(window.get(), Qt::Key_F2);
    settle();
    ASSERT_TRUE(window->DrillRunning());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(bar->BtnStop->isHidden());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window->DrillRunning());
    EXPECT_NE(frame(*window, "bar"), nullptr) << "the frameset with the links stays";
    runQueued();
}

// A drill started from a lesson's practice box ends on that box, not at the
// top of the lesson.
TEST_F(MainWindowTest, StopReturnsToThePracticeBoxTheDrillCameFrom)
{
    auto window = openSecondRun();
    follow(*window, "client", "_lesson04.htm");
    TFramePage* lesson = frame(*window, "client");
    ASSERT_NE(lesson, nullptr);
    QScrollBar* scroll = lesson->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0) << "the lesson is longer than the page area";
    scroll->setValue(scroll->maximum()); // the practice box ends the lesson
    const int place = scroll->value();

    window->Commands().ExecuteCommand("^sample.1N", nullptr);
    settle();
    ASSERT_TRUE(window->DrillRunning());
    window->DoStop();
    settle();
    EXPECT_EQ(window->Pages().CurrentPage(), "_lesson04.htm");
    TFramePage* back = frame(*window, "client");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->verticalScrollBar()->value(), place);
    runQueued();
}

// On a five-string bass the middle string runs along the board's middle:
// the inlays sit between strings, not on one.
TEST_F(MainWindowTest, InlaysOfAFiveStringBassSitBetweenStrings)
{
    auto window = openSecondRun();
    QComboBox kinds;
    for (int i = 0; i <= GuitarModel::kBass5; ++i)
        kinds.addItem(QString::number(i));
    kinds.setCurrentIndex(GuitarModel::kBass5);
    window->Commands().ExecuteCommand("^SetGB", &kinds);
    settle();
    auto* board = part<TVGuitar>(*window, "VGuitar");
    ASSERT_EQ(board->StringCount(), 5);
    const QImage picture = board->Render();
    const FretGeometry& g = board->Geometry();
    const QRgb inlay = board->InlayDotColour().rgb();
    const int x = g.FretX[4] + (g.FretX[5] - g.FretX[4]) / 2; // the fifth fret's dot
    const int middle = g.StringY[3];
    const int gap = g.StringY[2] - g.StringY[1];
    EXPECT_NE(picture.pixel(x, middle + 3), inlay) << "a dot on the middle string";
    EXPECT_NE(picture.pixel(x, middle - 3), inlay) << "a dot on the middle string";
    EXPECT_EQ(picture.pixel(x, middle - gap / 2), inlay) << "no dot between the middle strings";
    runQueued();
}

// Open-string marks lie whole on the board, with the headstock on either side.
TEST_F(MainWindowTest, OpenStringMarksAreNotCutAtTheBoardsEdge)
{
    auto window = openSecondRun();
    auto* board = part<TVGuitar>(*window, "VGuitar");
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "headstock right" : "headstock left");
        board->SetFlag(GuitarModel::flHeadstockRight, right);
        board->Render();
        for (int mark : {int(mkQuestion), NoteDotMark(4, true), NoteNameMark(4, true)}) {
            for (int string = 1; string <= 6; ++string) {
                board->SetMarkAt(string, 0, mark);
                const TRect drawn = board->Position(board->PositionIndex(string, 0)).drawn;
                EXPECT_GE(drawn.Left, 0) << "mark " << mark << " string " << string;
                EXPECT_LE(drawn.Right, board->width()) << "mark " << mark << " string " << string;
                board->SetMarkAt(string, 0, 0);
            }
        }
    }
    runQueued();
}

TEST_F(MainWindowTest, TheUserPageCountsTheUsersListedAndItsColourLinkReads)
{
    auto window = openSecondRun();
    follow(*window, "client", "_user.htm");
    TFramePage* page = frame(*window, "client");
    ASSERT_NE(page, nullptr);
    const QString text = page->document()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("1 user."))) << text.left(400).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0 users")));

    // The colour link is written at the size of the page's other small texts,
    // in a colour far from the page's own.
    QTextCursor link = page->document()->find(QStringLiteral("background color"));
    ASSERT_FALSE(link.isNull());
    QTextCursor label = page->document()->find(QStringLiteral("Page colour"));
    ASSERT_FALSE(label.isNull());
    const QTextCharFormat linkFormat = link.charFormat();
    EXPECT_GE(linkFormat.font().pointSizeF(), label.charFormat().font().pointSizeF());
    const QColor ink = linkFormat.foreground().color();
    const QColor paper = part<TFrameViewer>(*window, "FV")->DefBackground();
    EXPECT_GT(std::abs(ink.lightness() - paper.lightness()), 100)
        << ink.name().toStdString() << " on " << paper.name().toStdString();
}

TEST_F(MainWindowTest, TheAboutPageSaysWhereTheFilesAre)
{
    auto window = openSecondRun();
    follow(*window, "client", "_about.htm");
    TFramePage* page = frame(*window, "client");
    ASSERT_NE(page, nullptr);
    const QString text = page->document()->toPlainText();
    EXPECT_TRUE(text.contains(QString::fromStdString(ProgramDir()))) << ProgramDir();
    EXPECT_TRUE(text.contains(QStringLiteral("QUILLON_HOME")));
    EXPECT_FALSE(text.contains(QStringLiteral("in the program's own folder.")));
}

} // namespace
