/*
 * Tests the main window end to end through the fixture, where open() gives a first run and
 * openSecondRun() a run in which the bar and the frameset already show. Each test drives the
 * window through its Pages() adapter, its Commands(), its control bar's widgets and its drill
 * state, then reads back what the viewer, the capture port or the prompter recorded.
 * closeAndFree() writes the profile and the .init settings file, and ResetProgramSettings() makes
 * the next open() read that file afresh. Some tests change shared state, such as the tick clock,
 * the splash, the command queue or the drill flags, and put it back before they end so later tests
 * start clean.
 */
#include "shell/mainwindow.h"
#include "shell/windowfixture.h"

#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "controls/pianokeyboard.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "platform/tickclock.h"
#include "shell/controlbar.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/splash.h"
#include "sound/capturemidi.h"
#include "sound/mididevice.h"
#include "support/testenv.h"
#include "timing/commandqueue.h"
#include "users/user.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using quillon::test::CaptureOutput;
using quillon::test::readFile;
using quillon::test::part;
using quillon::test::MainWindowTest;


TEST_F(MainWindowTest, FirstRunShowsTheWelcomePageAloneWithTheBarHidden)
{
    // With no saved settings, open() is a first run, so the bar stays hidden and the welcome page
    // fills the viewer as a single page.
    auto window = open();
    EXPECT_TRUE(part<TControlBar>(*window, "pnlControls")->isHidden());
    ASSERT_NE(part<TFrameViewer>(*window, "FV")->MainPage(), nullptr) << "the welcome page fills the viewer, no frameset";
    EXPECT_EQ(part<TFrameViewer>(*window, "FV")->CurrentFile(), QStringLiteral("_welcome.htm"));
    EXPECT_FALSE(part<TFrameViewer>(*window, "FV")->MainPage()->toPlainText().isEmpty());
    EXPECT_EQ(window->Pages().CurrentPage(), "_welcome.htm");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon 2.50 SOLO"));
    EXPECT_TRUE(window->Shown);
    // The version file beside the program holds only the bare version number, with no product
    // name.
    EXPECT_EQ(readFile(ProgramPath() + ".ver"), "2.50");

    // The welcome page shown alone is not a page of the client frame: it is not remembered.
    closeAndFree(window);
    // Closing creates both the default profile file and the .init settings file, and the checks
    // below read that file.
    EXPECT_TRUE(std::filesystem::exists(TUser::DefaultProfilePath()));
    const std::string settings = readFile(ProgramPath() + ".init");
    EXPECT_NE(settings.find("FSL_SAVED~fmVtrMain=1"), std::string::npos);
    // Alignment= is the key that holds the last page, as the settings test below shows, so its
    // absence means no page was stored.
    EXPECT_EQ(settings.find("Alignment="), std::string::npos);
}

TEST_F(MainWindowTest, SecondRunShowsTheFramesetWithTheStartPageAndTheBar)
{
    // A second run opens the frameset with its bar frame and the client frame, and the first start
    // page is the current page.
    auto window = openSecondRun();
    EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->isHidden());
    EXPECT_NE(part<TFrameViewer>(*window, "FV")->FrameByName(QStringLiteral("bar")), nullptr);
    // clientSource reports _default.htm, the frameset's name for whatever page is current, while
    // CurrentPage holds the real page.
    EXPECT_EQ(clientSource(*window), "_default.htm");
    EXPECT_EQ(window->Pages().CurrentPage(), "_start1.htm");
    TFramePage* client = part<TFrameViewer>(*window, "FV")->FrameByName(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->toPlainText().isEmpty());
    // The bar stands above the fret numbers and the fretboard.
    EXPECT_LT(part<TControlBar>(*window, "pnlControls")->y(), part<TGPanel>(*window, "pnlNumbers")->y());
    EXPECT_LT(part<TGPanel>(*window, "pnlNumbers")->y(), part<TGPanel>(*window, "pnlGuitar")->y());
}

TEST_F(MainWindowTest, LinkToThePageShownKeepsBackDisabled)
{
    auto window = openSecondRun();
    QPushButton* back = part<TControlBar>(*window, "pnlControls")->BtnBack;
    // Following a link to the page already shown records it as PreviousPage, but back stays off
    // because there is no other page to return to.
    follow(*window, "client", "_start1.htm");
    EXPECT_EQ(window->Pages().Navigation().PreviousPage, "_start1.htm");
    EXPECT_FALSE(back->isEnabled());

    // A link to a different page is what turns back on.
    follow(*window, "client", "_about.htm");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_EQ(clientSource(*window), "_about.htm");

    // DoBack starts a load, and settle lets it finish before the current page and the button are
    // read.
    window->Pages().DoBack();
    settle();
    EXPECT_EQ(window->Pages().CurrentPage(), "_start1.htm");
    EXPECT_FALSE(back->isEnabled());
    // One step only: a second back does nothing.
    window->Pages().DoBack();
    EXPECT_EQ(window->Pages().CurrentPage(), "_start1.htm");
}

TEST_F(MainWindowTest, NoteLinkToTheClientFramePlaysAndLeavesTheHistory)
{
    auto window = openSecondRun();
    follow(*window, "client", "_about.htm");
    // The capture port is cleared so that only the messages sent by the link are examined.
    port->sent.clear();

    follow(*window, "client", "midi:40");
    bool noteOn40 = false;
    // A note-on is status 0x90 (channel 1) with the note number in byte 1, and velocity 0 would
    // count as a note-off, so byte 2 must be above zero.
    for (const auto& message : port->sent)
        noteOn40 = noteOn40 || (message[0] == 0x90 && message[1] == 40 && message[2] > 0);
    EXPECT_TRUE(noteOn40);
    // The midi: link sounds the note but leaves the current page, the one-step history and the
    // client frame as they were.
    EXPECT_EQ(window->Pages().CurrentPage(), "_about.htm");
    EXPECT_EQ(window->Pages().Navigation().PreviousPage, "_start1.htm");
    EXPECT_EQ(clientSource(*window), "_about.htm");
}

TEST_F(MainWindowTest, DefaultPageNameInAnyCaseStandsForTheCurrentPage)
{
    auto window = openSecondRun();
    window->Pages().SetCurrentPage("_about.htm");
    const auto about = window->Pages().StreamRequest(QStringLiteral("_about.htm"));
    ASSERT_TRUE(about.has_value());
    ASSERT_FALSE(about->isEmpty());
    // The frameset's default page name is matched in any letter case and always returns the text
    // of the current page.
    for (const char* name : {"_default.htm", "_DEFAULT.HTM", "_Default.Htm"}) {
        const auto text = window->Pages().StreamRequest(QLatin1String(name));
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_EQ(*text, *about) << name;
    }
    // An empty name gets no answer at all, while "-12" gets a single space. value_or("x") makes a
    // missing answer show up as a failed comparison.
    EXPECT_FALSE(window->Pages().StreamRequest(QString()).has_value());
    EXPECT_EQ(window->Pages().StreamRequest(QStringLiteral("-12")).value_or("x"), QByteArray(" "));
}

TEST_F(MainWindowTest, ReloadAndBlankPage)
{
    auto window = openSecondRun();
    // ReloadFrameset adds one to the page counter and loads the frameset under "!" followed by the
    // new count, so a counter of 3 loads "!4". The viewer therefore sees a new file name on every
    // reload.
    const int counter = window->Pages().PageCounter();
    window->Pages().SetCurrentPage("_tips.htm");
    window->Pages().ReloadFrameset();
    EXPECT_EQ(window->Pages().PageCounter(), counter + 1);
    EXPECT_EQ(part<TFrameViewer>(*window, "FV")->CurrentFile(), QStringLiteral("!") + QString::number(counter + 1));
    TFramePage* client = part<TFrameViewer>(*window, "FV")->FrameByName(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    const auto tips = window->Pages().StreamRequest(QStringLiteral("_tips.htm"));
    EXPECT_FALSE(client->toPlainText().isEmpty());

    // The blank page is loaded under the name "-" as a single page with no frames and no visible
    // text.
    window->Pages().ShowBlankPage();
    EXPECT_EQ(part<TFrameViewer>(*window, "FV")->CurrentFile(), QStringLiteral("-"));
    ASSERT_NE(part<TFrameViewer>(*window, "FV")->MainPage(), nullptr);
    EXPECT_TRUE(part<TFrameViewer>(*window, "FV")->MainPage()->toPlainText().trimmed().isEmpty());
}

TEST_F(MainWindowTest, SettingsLastPageAndPlaceSurviveCloseAndANewWindow)
{
    auto window = openSecondRun();
    follow(*window, "client", "_about.htm");
    // The geometry and five bar controls are each changed from their defaults, so that each one
    // can be checked after a fresh read of the file.
    window->setGeometry(100, 120, 900, 560);
    part<TControlBar>(*window, "pnlControls")->cbShowNotes->setChecked(true);
    part<TControlBar>(*window, "pnlControls")->cb_Tick->setChecked(false);
    part<TControlBar>(*window, "pnlControls")->slVol->SetByIndex(TSlider::ixPosition, 90);
    part<TControlBar>(*window, "pnlControls")->ne_FromFret->SetValue(2);
    part<TControlBar>(*window, "pnlControls")->cbDrill->setCurrentIndex(2);
    closeAndFree(window);

    // Everything reached the files.
    const std::string settings = readFile(ProgramPath() + ".init");
    // The last page is scrambled and then escaped before it is written, so the test builds the
    // expected value in the same two steps.
    EXPECT_NE(settings.find("Alignment=" + SettingsFile::Escape(ScrambleLastPage("_about.htm"))),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("FSL_SAVED~fmVtrMain=1"), std::string::npos);
    // FSW holds the saved outer width, 900 here.
    EXPECT_NE(settings.find("FSW~fmVtrMain=900"), std::string::npos);

    ResetProgramSettings(); // a new run reads the file afresh
    // The reopened window starts straight in the frameset, because a saved last page means this is
    // not a first run, and _about.htm is its current page.
    window = open();
    EXPECT_EQ(window->Pages().CurrentPage(), "_about.htm");
    EXPECT_EQ(clientSource(*window), "_default.htm");
    EXPECT_EQ(window->geometry(), QRect(100, 120, 900, 560));
    EXPECT_TRUE(part<TControlBar>(*window, "pnlControls")->cbShowNotes->isChecked());
    EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->cb_Tick->isChecked());
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->slVol->Position(), 90);
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->ne_FromFret->Value(), 2);
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->cbDrill->currentIndex(), 2);
}

TEST_F(MainWindowTest, SavedPlaceIsKeptOnTheScreen)
{
    // Sticking out on the right: moved left until it fits.
    WriteIniBool("FSL_SAVED~fmVtrMain", true);
    // The saved left edge, 900, plus the width, 800, reaches 1700 on a 1280-wide screen. The
    // window is moved left to 1280 - 800 = 480, and its top and size fit already, so they are
    // kept.
    WriteIniInt("FSL~fmVtrMain", 900);
    WriteIniInt("FST~fmVtrMain", 100);
    WriteIniInt("FSW~fmVtrMain", 800);
    WriteIniInt("FSH~fmVtrMain", 500);
    auto window = open({1280, 800});
    // The saved place is the outer frame's: the title bar stays on the screen.
    EXPECT_EQ(window->pos(), QPoint(480, 100));
    EXPECT_EQ(window->size(), QSize(800, 500));
}

TEST_F(MainWindowTest, ScreenExactly800WideGetsTheSmallLayout)
{
    // An 800-wide screen is the small case: the window is placed at (10, 5) with a size of
    // 780x570.
    auto small = open({800, 600});
    EXPECT_EQ(small->pos(), QPoint(10, 5));
    EXPECT_EQ(small->size(), QSize(780, 570));
    // The bar takes its compact arrangement and every option caption still fits.
    small->Commands().ExecuteCommand("Start", nullptr);
    settle();
    EXPECT_TRUE(part<TControlBar>(*small, "pnlControls")->Compact());
    // Each option box must be at least as wide as its size hint, otherwise its caption would be
    // cut.
    for (QCheckBox* box : part<TControlBar>(*small, "pnlControls")->pnlOptions->findChildren<QCheckBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_GE(part<TControlBar>(*small, "pnlControls")->cbFretless->width(), part<TControlBar>(*small, "pnlControls")->cbFretless->sizeHint().width());
    // The small window is freed and its saved settings removed, so the 1024x768 window is placed
    // as on a first run and not from the saved place.
    small.reset();
    ResetProgramSettings();
    std::filesystem::remove(ProgramDir() + "quillon.init");
    auto large = open({1024, 768});
    // On 1024x768 the window is 960x614, centred: (1024 - 960) / 2 = 32 and (768 - 614) / 2 = 77.
    EXPECT_EQ(large->pos(), QPoint(32, 77));
    EXPECT_EQ(large->size(), QSize(960, 614));
}

TEST_F(MainWindowTest, TheFirstWindowOnALargeScreenTakesAShareOfItInTheMiddle)
{
    auto window = open({1920, 1080});
    // 1536x864 is 80% of 1920x1080 in each direction, and (1920 - 1536) / 2 = 192 and (1080 - 864)
    // / 2 = 108 put it in the middle.
    EXPECT_EQ(window->size(), QSize(1536, 864));
    EXPECT_EQ(window->pos(), QPoint(192, 108));
    // Centred: as much room on the right as on the left, below as above.
    EXPECT_EQ(window->x(), 1920 - window->x() - window->width());
    EXPECT_EQ(window->y(), 1080 - window->y() - window->height());
}

TEST_F(MainWindowTest, ANewUserDrillsOverAllStringsWithKeyboardNamesOn)
{
    auto window = open();
    // A new profile spans strings 1 to 6 and turns on the keyboard's note names and its high
    // range, but not its double range.
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->ne_FromString->Value(), 1);
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->ne_ToString->Value(), 6);
    EXPECT_TRUE(part<QCheckBox>(*window, "KbdNotes")->isChecked());
    EXPECT_TRUE(part<QCheckBox>(*window, "KbdHigh")->isChecked());
    EXPECT_FALSE(part<QCheckBox>(*window, "KbdDouble")->isChecked());
    // A new profile is not chromatic: the key list stands on the natural notes.
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->cbAcc->currentText(), QStringLiteral("Natural (C maj)"));
}

TEST_F(MainWindowTest, ClearArgumentStartsWithAResetUser)
{
    auto window = openSecondRun();
    part<TControlBar>(*window, "pnlControls")->cbShowNotes->setChecked(true);
    closeAndFree(window);
    ResetProgramSettings();
    // The "clear" argument starts with a reset user. So show-notes, which was saved as checked,
    // comes back unchecked, and setting 17 comes back as 0xFFFFFF.
    window = open({1280, 800}, {"clear"});
    EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->cbShowNotes->isChecked());
    EXPECT_EQ(window->Profile().GetIntSetting(17), 0xFFFFFF);
}

TEST_F(MainWindowTest, ControlBarShowsOnceAndHomeThenOpensTheIndex)
{
    auto window = open();
    ASSERT_TRUE(part<TControlBar>(*window, "pnlControls")->isHidden());
    const int pageHeight = part<QWidget>(*window, "pnlH")->height();
    // A leading "^" on Start shows the bar, opens the first start page and takes BarHeight off the
    // height of the page area.
    window->Commands().ExecuteCommand("^Start", nullptr);
    settle();
    EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->isHidden());
    EXPECT_EQ(window->Pages().CurrentPage(), "_start1.htm");
    EXPECT_EQ(part<QWidget>(*window, "pnlH")->height(), pageHeight - TControlBar::BarHeight);
    // Home opens the index while the bar is already shown, so the page area does not shrink a
    // second time.
    window->Commands().ExecuteCommand("Home", nullptr);
    EXPECT_EQ(window->Pages().CurrentPage(), "_index.htm");
    EXPECT_EQ(part<QWidget>(*window, "pnlH")->height(), pageHeight - TControlBar::BarHeight);

    // A doubled caret is not accepted. One caret is taken off, and the rest is reported through
    // the prompter as an unhandled command.
    window->Commands().ExecuteCommand("^^Start", nullptr);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back(), "ERROR: command unhandled: ^Start");
}

TEST_F(MainWindowTest, ControlBarTakesTheColourPanelsColour)
{
    auto window = openSecondRun();
    const QColor colour = part<TControlBar>(*window, "pnlControls")->pnlColor->Color();
    // The colour panel's colour, FF FF D0, is handed on to the mode panel, and slMM's background
    // is a darker shade.
    EXPECT_EQ(colour, QColor(0xFF, 0xFF, 0xD0));
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->pnlMode->Color(), colour);
    EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->slMM->palette().color(QPalette::Window), QColor(213, 213, 173));
    // The grab checks painted pixels and not just the stored colour: a point 3 px inside the mode
    // panel's bottom-right corner must show the same colour.
    const QImage bar = part<TControlBar>(*window, "pnlControls")->grab().toImage();
    const QPoint inMode = part<TControlBar>(*window, "pnlControls")->pnlMode->geometry().bottomRight() - QPoint(3, 3);
    EXPECT_EQ(QColor(bar.pixel(inMode)), colour);
}

TEST_F(MainWindowTest, PianoPictureAnswersOnlyWhileAQuestionWaits)
{
    auto window = openSecondRun();
    CommandQueue& queue = TheCommandQueue();
    // The global command queue is emptied so that only the commands from these clicks are counted.
    // It is cleared again at the end.
    queue.Queue.clear();
    // With no drill waiting for an answer, a click on the keyboard picture queues nothing.
    window->Pages().ImageClick({QStringLiteral("kbd.bmp"), Qt::LeftButton, {}, 50, 30});
    EXPECT_TRUE(queue.Queue.empty());

    // The drill state is set by hand to a running position-to-note drill that is waiting for an
    // answer. Only then does the keyboard picture answer, and the staff picture still does not.
    window->Drill().Running = true;
    window->Drill().DrillType = dtPosToNote;
    window->Drill().State = TVtrDrill::stAwaitingAnswer;
    window->Pages().ImageClick({QStringLiteral("staff.bmp"), Qt::LeftButton, {}, 50, 30});
    EXPECT_TRUE(queue.Queue.empty());
    window->Pages().ImageClick({QStringLiteral("kbd.bmp"), Qt::LeftButton, {}, 50, 30});
    ASSERT_EQ(queue.Queue.size(), 1u);
    // The click at (50, 30) on the keyboard picture is turned into the key command "^Key.1".
    EXPECT_EQ(queue.Queue[0].text, "^Key.1");
    // While the drill runs, back is not offered.
    EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->BtnBack->isEnabled());
    queue.Queue.clear();
    // Running is set back to false so the window closes without a drill.
    window->Drill().Running = false;
}

TEST_F(MainWindowTest, HoverStaffFollowsItsBoxTheDrillAndTheFretboard)
{
    auto window = openSecondRun();
    // The hover staff is made on the stack, handed to the window, and taken back with nullptr
    // before it is destroyed.
    TfmHoverStaff hover(window.get());
    window->SetHoverStaff(&hover);
    EXPECT_FALSE(hover.isVisible());

    part<TControlBar>(*window, "pnlControls")->cbHoverStaff->setChecked(true);
    EXPECT_TRUE(hover.isVisible());
    // Hovering note 61 puts exactly one note on the hover staff, and -1 clears it.
    part<TVGuitar>(*window, "VGuitar")->OnHover(part<TVGuitar>(*window, "VGuitar"), 61);
    ASSERT_EQ(hover.SingleStaff1->Notes().size(), 1u);
    part<TVGuitar>(*window, "VGuitar")->OnHover(part<TVGuitar>(*window, "VGuitar"), -1);
    EXPECT_TRUE(hover.SingleStaff1->Notes().empty());

    // A drill keeps it hidden even when the box is checked again.
    window->Drill().Running = true;
    // Unchecking and then checking the box again runs its handler, which keeps the staff hidden
    // while a drill runs.
    part<TControlBar>(*window, "pnlControls")->cbHoverStaff->setChecked(false);
    part<TControlBar>(*window, "pnlControls")->cbHoverStaff->setChecked(true);
    EXPECT_FALSE(hover.isVisible());
    window->Drill().Running = false;
    window->SetHoverStaff(nullptr);
}

TEST_F(MainWindowTest, SplashClosesAbout700MsAfterTheWindowAppears)
{
    // A manual clock lets the test set the time, and a splash pause of 0 keeps the ticks from
    // waiting.
    ManualTickClock clock;
    SetTickClock(&clock);
    SetSplashTickPause(0);
    ShowSplash("SOLO", QImage());
    ASSERT_NE(Splash(), nullptr);

    MainWindowSetup setup;
    setup.splashTick = [] { SplashTick(); };
    // windowShown starts the 700 ms close timer when the window first appears, and splashTick lets
    // start-up steps tick the progress strip.
    setup.windowShown = [] { SplashCloseIn(700); };
    auto window = open({1280, 800}, {}, setup);
    SetSplashMessageTarget(window.get());
    ASSERT_NE(Splash(), nullptr);
    // The clock has not moved since open(), so the deadline is exactly now plus 700.
    EXPECT_EQ(Splash()->Deadline(), clock.nowMs() + 700);
    EXPECT_NE(Splash()->ProgressText().find('*'), std::string::npos) << "start-up ticked the strip";

    // At 699 ms the splash stays open. At 701 ms the next tick closes it and Splash() becomes
    // null.
    clock.advance(699);
    Splash()->TimerTick();
    ASSERT_NE(Splash(), nullptr);
    clock.advance(2);
    Splash()->TimerTick();
    EXPECT_EQ(Splash(), nullptr);
    settle(); // the follow-up message the splash posted on closing
    SetSplashMessageTarget(nullptr);
    // The global clock is put back so that later tests use the real one.
    SetTickClock(nullptr);
}

TEST_F(MainWindowTest, DrillTimeLabelsCountWhileADrillRuns)
{
    ManualTickClock clock;
    SetTickClock(&clock);
    auto window = openSecondRun();
    QLabel* current = part<TControlBar>(*window, "pnlControls")->lblDrillTime;
    QLabel* total = part<TControlBar>(*window, "pnlControls")->lblTotDrillTime;
    window->Drill().Running = true;
    // The first timer call marks the start. After 65,000 ms both labels read 01:05, in minutes and
    // seconds.
    window->Timer1Timer();
    clock.advance(65000);
    window->Timer1Timer();
    EXPECT_EQ(current->text(), QStringLiteral("01:05"));
    EXPECT_EQ(total->text(), QStringLiteral("01:05"));

    // When the drill stops, the current time goes back to 00:00 while the total keeps 01:05.
    window->Drill().Running = false;
    window->Timer1Timer();
    EXPECT_EQ(current->text(), QStringLiteral("00:00"));
    EXPECT_EQ(total->text(), QStringLiteral("01:05"));

    window->Drill().Running = true;
    window->Timer1Timer();
    // One more hour of drill makes the total 1 h 1 min 5 s. Hours are written before a dot, so it
    // reads "1.01:05".
    clock.advance(3600 * 1000);
    window->Timer1Timer();
    EXPECT_EQ(total->text(), QStringLiteral("1.01:05"));
    window->Drill().Running = false;
    window.reset();
    SetTickClock(nullptr);
}

TEST_F(MainWindowTest, KeyboardPanelShowsOnlyForQAndAPosToNote)
{
    auto window = openSecondRun();
    // PlaceKeyboardPanel decides visibility from the drill state, so with no drill running the
    // panel stays hidden.
    window->PlaceKeyboardPanel();
    EXPECT_TRUE(part<TGPanel>(*window, "pnlKeyboard")->isHidden());

    window->Drill().Running = true;
    // The pacing variant of the position-to-note drill also keeps the panel hidden. Only plain
    // dtPosToNote shows it.
    window->Drill().DrillType = dtPosToNotePacing;
    window->PlaceKeyboardPanel();
    EXPECT_TRUE(part<TGPanel>(*window, "pnlKeyboard")->isHidden());

    window->Drill().DrillType = dtPosToNote;
    window->PlaceKeyboardPanel();
    EXPECT_FALSE(part<TGPanel>(*window, "pnlKeyboard")->isHidden());
    // At the top of the pages, within the board's width (its place under the
    // drill area is the drill test's).
    const QRect panel = part<TGPanel>(*window, "pnlKeyboard")->geometry();
    // The panel sits 5 px from the top with a size of 355x164, and ends at least 10 px inside the
    // board's right edge.
    EXPECT_EQ(panel.top(), 5);
    EXPECT_EQ(panel.size(), QSize(355, 164));
    EXPECT_GE(panel.left(), 0);
    EXPECT_LE(panel.right(), part<TVGuitar>(*window, "VGuitar")->width() - 10);
    // The keyboard's boxes stay clear of its keys.
    EXPECT_GE(part<QCheckBox>(*window, "KbdDouble")->y(), part<TVKeyboard>(*window, "K")->geometry().bottom());

    window->Drill().Running = false;
    window->PlaceKeyboardPanel();
    EXPECT_TRUE(part<TGPanel>(*window, "pnlKeyboard")->isHidden());
}

} // namespace
