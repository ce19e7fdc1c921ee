// The queued page commands through the real dispatcher of an offscreen
// window: control settings ("&"), drill-area presets ("%"), the questions
// that clear progress, the page colour and links out of the program.
#include "shell/pagecommands.h"

#include "base/useroptions.h"
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "instrument/keychoice.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/pageadapter.h"
#include "shell/startupsteps.h"
#include "shell/settingspage.h"
#include "shell/windowfixture.h"
#include "timing/commandqueue.h"
#include "timing/idlehook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <functional>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

// As the idle hook hands over a queued command.
void queued(TfmVtrMain& window, const std::string& text)
{
    // handled starts false, so the expectation proves Idler1Message itself claimed the text, and a
    // failure names that text.
    bool handled = false;
    window.Commands().Idler1Message(nullptr, text, handled);
    EXPECT_TRUE(handled) << text;
}

TEST_F(MainWindowTest, ControlSettingsSetTheNamedControlsAndReportWhatFailed)
{
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    // A radio button and a combo box of the window, as a page's set-up may name them.
    auto* radio = new QRadioButton(window.get());
    // Controls are found by object name, ignoring case, so these two become reachable as RB_LESSON
    // and CO_LESSON.
    radio->setObjectName(QStringLiteral("rb_Lesson"));
    auto* list = new QComboBox(window.get());
    list->setObjectName(QStringLiteral("co_Lesson"));
    list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});

    // report is the exact list of prompter messages expected. Each is "Error: " or "Exception: "
    // followed by the offending part and CRLF. check then inspects the controls.
    struct Case {
        const char* text;
        std::vector<std::string> report;
        std::function<void()> check;
    };
    // The cases run in order on one window, so each starts from the state the previous one left.
    // Parts are split at "?" and each part is trimmed only as a whole. For a checkbox, TRUE, 1, +,
    // T or Y (in any case) checks it, a missing value checks it, and any other value unchecks it.
    // An unknown name reports Error; a value the control cannot take reports Exception and leaves
    // it unchanged. Combo indices below 0 become 0.
    const Case cases[] = {
        {"&CB_AREA=Y?NE_FROMFRET=5", {}, [&] {
             EXPECT_TRUE(bar->cb_Area->isChecked());
             EXPECT_EQ(bar->ne_FromFret->Value(), 5);
         }},
        {"& cb_area=0 ?", {}, [&] { EXPECT_FALSE(bar->cb_Area->isChecked()) << "names ignore case, the part is trimmed"; }},
        {"&CB_AREA = 1", {"Error: &CB_AREA = 1\r\n"}, [&] {
             EXPECT_FALSE(bar->cb_Area->isChecked()) << "only the whole part is trimmed: no control \"CB_AREA \"";
         }},
        {"&CB_AREA", {}, [&] { EXPECT_TRUE(bar->cb_Area->isChecked()) << "no value: TRUE"; }},
        {"&CB_AREA=YES", {}, [&] { EXPECT_FALSE(bar->cb_Area->isChecked()) << "only TRUE 1 + T Y check"; }},
        {"&CB_AREA=t", {}, [&] { EXPECT_TRUE(bar->cb_Area->isChecked()); }},
        {"&CB_AREA=N?&CB_TICK=+", {}, [&] {
             EXPECT_FALSE(bar->cb_Area->isChecked());
             EXPECT_TRUE(bar->cb_Tick->isChecked());
         }},
        {"&&CB_AREA=1", {}, [&] { EXPECT_FALSE(bar->cb_Area->isChecked()) << "\"&&\" does nothing"; }},
        {"&XX_A=1", {"Error: &XX_A=1\r\n"}, [] {}},
        {"&NEToFret=7", {"Error: &NEToFret=7\r\n"}, [&] {
             EXPECT_NE(bar->NEToFret->Value(), 7) << "its name lacks the NE_ prefix";
         }},
        {"&NE_FROMFRET=abc", {"Exception: &NE_FROMFRET=abc\r\n"}, [&] { EXPECT_EQ(bar->ne_FromFret->Value(), 5); }},
        {"&CB_NOSUCH=1?NE_FROMFRET=4?XX=1", {"Error: &CB_NOSUCH=1?\r\nError: XX=1\r\n"}, [&] {
             // The Error text for the first part keeps its "?" separator, and the parts after a
             // failed one still run, which moves from-fret from 5 to 4.
             EXPECT_EQ(bar->ne_FromFret->Value(), 4) << "the other parts still run";
         }},
        {"&RB_LESSON", {}, [&] { EXPECT_TRUE(radio->isChecked()); }},
        {"&CO_LESSON=2", {}, [&] { EXPECT_EQ(list->currentIndex(), 2); }},
        {"&CO_LESSON=-3", {}, [&] { EXPECT_EQ(list->currentIndex(), 0) << "at least 0"; }},
        {"&CO_LESSON=9", {"Exception: &CO_LESSON=9\r\n"}, [&] { EXPECT_EQ(list->currentIndex(), 0); }},
        {"&NE_FROMFRET", {"Exception: &NE_FROMFRET\r\n"}, [&] { EXPECT_EQ(bar->ne_FromFret->Value(), 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each round so every case's report is compared on its own.
        prompter.messages.clear();
        queued(*window, c.text);
        EXPECT_EQ(prompter.messages, c.report);
        c.check();
    }
}

// OfferToDrill is asked before any command runs; returning true consumes the text, so nothing else
// happens to it.
TEST_F(MainWindowTest, TheDrillSeesEveryQueuedCommandFirst)
{
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    bar->cb_Area->setChecked(false);
    bar->ne_FromFret->SetValue(0);
    int starts = 0;
    // Counts requests to start a drill instead of starting one.
    window->Commands().StartDrill = [&starts] { ++starts; };
    std::vector<std::string> offered;
    bool drillTakes = true;
    window->Commands().OfferToDrill = [&](QObject*, const std::string& text) {
        offered.push_back(text);
        return drillTakes;
    };
    // One text of each kind: a control setting, an area preset, a known command and an unknown
    // one.
    const std::vector<std::string> texts = {"&CB_AREA=1", "%F#7", "^Start", "^NoSuchCommand"};

    // Taken by the drill: none of them runs here, and each leaves the queue.
    for (const std::string& text : texts)
        queued(*window, text);
    EXPECT_EQ(offered, texts);
    EXPECT_FALSE(bar->cb_Area->isChecked());
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(bar->isHidden()) << "\"Start\" did not run";
    EXPECT_TRUE(prompter.messages.empty());

    // Declined: through the real queue and idle hook, each runs here.
    drillTakes = false;
    // PostCommand and RunApplicationIdle take each text through the real queue and idle hook, and
    // settle lets the events it caused finish before the next text.
    for (const std::string& text : texts) {
        PostCommand(text);
        RunApplicationIdle();
        settle();
    }
    // Four texts offered on the first pass plus four on the second make eight, so a declined text
    // is not offered again.
    EXPECT_EQ(offered.size(), 2 * texts.size()) << "each offered once more, and only once";
    EXPECT_TRUE(bar->cb_Area->isChecked());
    // "%F#7" sets the from-fret to 7, just as "%f#5" sets both ends to 5 in the preset test.
    EXPECT_EQ(bar->ne_FromFret->Value(), 7);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(bar->isHidden());
    // Only the unknown command reports, as Unhandled followed by its name without the "^".
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{std::string(TPageCommands::Unhandled) + "NoSuchCommand"}));
}

TEST_F(MainWindowTest, AreaPresetsSetTheAreaTheSpellingAndTheFirstDrillThenAskForAStart)
{
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    const TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    int starts = 0;
    window->Commands().StartDrill = [&starts] { ++starts; };

    // A preset gives F or S (any case) for frets or strings, "#" or "b" for the sharp or flat
    // chromatic key, a start number, and an optional ".n" count. For example, "%Fb12.4" covers
    // frets 12 to 12+4-1=15 on every string, and "%sb2.3" covers strings 2 to 4 with frets 0 to
    // 12.
    struct Case {
        const char* text;
        int fromFret, toFret, fromString, toString;
        int key;
    };
    const Case cases[] = {
        {"%Fb12.4", 12, 15, board->FirstString(), board->LastString(), FlatChromaticIndex},
        {"%S#3", 0, 12, 3, 3, SharpChromaticIndex},
        {"%f#5", 5, 5, board->FirstString(), board->LastString(), SharpChromaticIndex},
        {"%sb2.3", 0, 12, 2, 4, FlatChromaticIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drill type 3 is set before every case so the preset's reset to type 0 is visible each
        // time.
        bar->cbDrill->setCurrentIndex(3);
        const int before = starts;
        queued(*window, c.text);
        EXPECT_EQ(bar->ne_FromFret->Value(), c.fromFret);
        EXPECT_EQ(bar->NEToFret->Value(), c.toFret);
        EXPECT_EQ(bar->ne_FromString->Value(), c.fromString);
        EXPECT_EQ(bar->ne_ToString->Value(), c.toString);
        EXPECT_EQ(bar->cbAcc->currentIndex(), c.key);
        EXPECT_EQ(bar->cbDrill->currentIndex(), 0) << "the first drill type";
        EXPECT_FALSE(window->Display().KeyListHasAll()) << "the key list follows the drill type";
        EXPECT_EQ(starts, before + 1);
    }

    // A preset without its numbers changes nothing and starts nothing.
    bar->ne_FromFret->SetValue(2);
    // With no numbers, the preset is claimed but changes nothing and starts nothing, so starts
    // stays at one per case above.
    queued(*window, "%F#");
    EXPECT_EQ(bar->ne_FromFret->Value(), 2);
    EXPECT_EQ(starts, static_cast<int>(std::size(cases)));
}

TEST_F(MainWindowTest, ClearingProgressAsksFirstAndClearsOnlyOnYes)
{
    auto window = open();
    TUser& user = window->Profile();
    // Records one answer in both the guitar and the bass map. A map's word is non-zero after this
    // and zero once that map is cleared.
    const auto record = [&user] {
        user.RecordAnswer(false, false, MapFamily::Guitar, false, 1, 1);
        user.RecordAnswer(false, false, MapFamily::Bass, false, 1, 1);
    };
    const auto guitarWord = [&user] { return user.MapWord(MapFamily::Guitar, 1, 1, 0); };
    const auto bassWord = [&user] { return user.MapWord(MapFamily::Bass, 1, 1, 0); };
    record();
    ASSERT_NE(guitarWord(), 0u);
    ASSERT_NE(bassWord(), 0u);

    struct Case {
        const char* command;
        bool yes;
        bool guitarCleared, bassCleared;
        bool reloads;
    };
    // Answering No clears nothing. ClearProgMap clears only the guitar map, the instrument in use,
    // and reloads the page once. clear_user clears both maps without a reload.
    const Case cases[] = {
        {"^ClearProgMap", false, false, false, false},
        {"^ClearProgMap", true, true, false, true}, // the guitar is the instrument in use
        {"^clear_user", false, false, false, false},
        {"^clear_user", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.yes ? " Yes" : " No"));
        // Recording again first means each case starts with both maps filled, whatever the case
        // before cleared.
        record();
        prompter.questions.clear();
        // The queued answer is used by the single question the command asks, checked by the
        // assertion below.
        prompter.queueAnswer(c.yes);
        const int pages = window->Pages().PageCounter();
        queued(*window, c.command);
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(guitarWord() == 0, c.guitarCleared);
        EXPECT_EQ(bassWord() == 0, c.bassCleared);
        EXPECT_EQ(window->Pages().PageCounter(), pages + (c.reloads ? 1 : 0));
    }
    // questions is cleared each round, so its front is the last case's question, from clear_user.
    EXPECT_EQ(prompter.questions.front(), TPageCommands::ClearUserQuestion);
    // focusNoQuestions lists each question opened with No focused: two entries, one from each
    // clear_user case.
    EXPECT_EQ(prompter.focusNoQuestions, (std::vector<std::string>(2, TPageCommands::ClearUserQuestion)))
        << "clearing the user starts on No, clearing one map does not";
    // Both texts are pinned word for word, CRLF line breaks included.
    EXPECT_EQ(std::string(TPageCommands::ClearMapQuestion),
              "This progress map will be cleared and the action cannot be undone.\r\nContinue?");
    EXPECT_EQ(std::string(TPageCommands::ClearUserQuestion),
              "Please confirm clearing all data of current user.\r\nAll progress maps will be cleared, and the "
              "action cannot be undone.\r\nContinue?");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MainWindowTest, ThePageColourComesFromTheColourDialogAndCancelKeepsIt)
{
    auto window = open();
    TUser& user = window->Profile();
    TFrameViewer* viewer = part<TFrameViewer>(*window, "FV");

    const int pages = window->Pages().PageCounter();
    // The colour dialog answers Cancel: the stored 0xFFFFFF and the viewer background stay, and no
    // page is rebuilt.
    prompter.queueColour(std::nullopt);
    queued(*window, "^bgcolor");
    EXPECT_EQ(user.GetIntSetting(iPageColour), 0xFFFFFF);
    EXPECT_EQ(viewer->DefBackground(), ColourFromBgr(0xFFFFFF));
    EXPECT_EQ(window->Pages().PageCounter(), pages) << "Cancel: the page stays";

    prompter.queueColour(0x80C0E0);
    queued(*window, "^bgcolor");
    EXPECT_EQ(user.GetIntSetting(iPageColour), 0x80C0E0);
    // Stored as 0x00BBGGRR: in 0x80C0E0 the low byte E0 is red, C0 is green and 80 is blue.
    EXPECT_EQ(viewer->DefBackground(), QColor(0xE0, 0xC0, 0x80)) << "the colour is 0x00BBGGRR";
    EXPECT_EQ(window->Pages().PageCounter(), pages + 1) << "the pages take their colours again";

    prompter.queueColour(0x123456);
    queued(*window, "^bgcolor");
    // Each dialog opens preset to the colour then stored: white twice, then 0x80C0E0 after the
    // accepted change.
    EXPECT_EQ(prompter.colourPresets, (std::vector<int>{0xFFFFFF, 0xFFFFFF, 0x80C0E0})) << "preset to ~i17";
    EXPECT_EQ(user.GetIntSetting(iPageColour), 0x123456);
}

TEST_F(MainWindowTest, LinksOutOfTheProgramOtherThanWebAndMailAreRefused)
{
    auto window = open();
    // Only the scheme at the start of the link counts: "javascript:" and "file:" links are refused
    // even when "http:" appears later in them.
    const std::string refused[] = {
        "ftp://example.org/notes.txt", "file:///etc/passwd", "javascript:alert('http:')",
        "file:///tmp/x?go=http://example.org", "smb://host/share",
    };
    for (const std::string& link : refused) {
        SCOPED_TRACE(link);
        prompter.messages.clear();
        window->Commands().ExecuteCommand(link, nullptr);
        // The message is LinkRefused followed by the full link text.
        EXPECT_EQ(prompter.messages, (std::vector<std::string>{TPageCommands::LinkRefused + link}));
    }
    // Not links: still unknown commands.
    for (const std::string& text : {std::string("x:1"), std::string("go to: page")}) {
        // Texts like these, whose ":" does not follow a scheme, are not treated as links and get
        // the Unhandled message.
        prompter.messages.clear();
        window->Commands().ExecuteCommand(text, nullptr);
        EXPECT_EQ(prompter.messages, (std::vector<std::string>{TPageCommands::Unhandled + text}));
    }
}

} // namespace

namespace {

using quillon::test::SettingsPageTest;

// picker, choose, runQueued and shown come from SettingsPageTest. runQueued lets the commands a
// page click queued run before the next step.
TEST_F(SettingsPageTest, APageClickWaitsForNoOtherAndOneMadeWhileAnotherWaitsIsDropped)
{
    auto window = openSettings();
    TUser& user = window->Profile();
    const TVGuitar* board = part<TVGuitar>(*window, "VGuitar");

    // One click after another, each at its own idle moment: none is lost.
    for (int round = 0; round < 12; ++round) {
        QComboBox* dots = picker(*window, QStringLiteral("FRETBOARD"));
        ASSERT_NE(dots, nullptr);
        // round % 3 cycles the dot setting through 0, 1 and 2 four times, each checked right after
        // its own run.
        choose(*dots, round % 3);
        runQueued();
        ASSERT_EQ(user.GetIntSetting(iPositionDots), round % 3) << "round " << round;
    }

    // A second click before the first has run is dropped, without a word;
    // then the page is made again, so that its picker does not show the
    // choice that was dropped.
    const int pages = window->Pages().PageCounter();
    // Both picks are made before runQueued. Only the first (dots 1) is applied, and the STEEL pick
    // is dropped: nylon stays off, no message appears, and the page is rebuilt once, so STEEL
    // shows 0 again.
    choose(*picker(*window, QStringLiteral("FRETBOARD")), 1);
    choose(*picker(*window, QStringLiteral("STEEL")), 1);
    runQueued();
    EXPECT_EQ(user.GetIntSetting(iPositionDots), 1);
    EXPECT_FALSE(board->GetFlag(GuitarModel::flNylon));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(window->Pages().PageCounter(), pages + 1);
    EXPECT_EQ(shown(*window, QStringLiteral("STEEL")), 0);
    EXPECT_EQ(shown(*window, QStringLiteral("FRETBOARD")), 1);

    // The queue is free again at once.
    choose(*picker(*window, QStringLiteral("STEEL")), 1);
    // After the rebuild the same STEEL pick is taken at once and sets the nylon flag.
    runQueued();
    EXPECT_TRUE(board->GetFlag(GuitarModel::flNylon));
}

} // namespace
