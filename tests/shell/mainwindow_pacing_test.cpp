// Drills on the metronome in the running window: the lesson commands that
// start drills and special exercises, a pacing drill on the real timer and
// an exercise that runs to its end, with no note left sounding after them.
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "drill/exercisewalk.h"
#include "shell/controlbar.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>
#include <utility>

using quillon::test::CaptureOutput;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

// The notes still sounding after everything `port` received: a note-on
// starts one, a note-off (or a note-on of velocity 0) and the channel's
// "all notes off" end them.
std::set<std::pair<int, int>> soundingNotes(const CaptureOutput& port)
{
    std::set<std::pair<int, int>> sounding; // (channel, note)
    for (const auto& bytes : port.sent) {
        // The upper four bits of the first byte are the message kind and the lower four the
        // channel: 0x93, for example, is a note-on on channel 3.
        const int status = bytes[0] & 0xF0;
        const int channel = bytes[0] & 0x0F;
        if (status == 0x90 && bytes[2] > 0) {
            // Kept as (channel, note) pairs, so one note on two channels counts twice, while a
            // repeated note-on on one pair is a single entry that one note-off ends.
            sounding.insert({channel, bytes[1]});
        } else if (status == 0x80 || status == 0x90) {
            sounding.erase({channel, bytes[1]});
        } else if (status == 0xB0 && (bytes[1] == 123 || bytes[1] == 120)) {
            // Controller 123 (all notes off) and 120 (all sound off) each end every note of that
            // channel alone, leaving other channels as they were.
            std::erase_if(sounding, [channel](const auto& n) { return n.first == channel; });
        }
    }
    return sounding;
}

// Counts note-ons of nonzero velocity on one channel; the status byte must match exactly, so
// channel 9 means 0x99.
int noteOns(const CaptureOutput& port, int channel)
{
    int count = 0;
    for (const auto& bytes : port.sent)
        if (bytes[0] == (0x90 | channel) && bytes[2] > 0)
            ++count;
    return count;
}

// Each test opens its own window into `window`, which the fixture then owns.
class DrillCommands : public MainWindowTest {
protected:
    void run(const std::string& command)
    {
        // The command is run as a page link would run it, with no sender control.
        window->Commands().ExecuteCommand(command, nullptr);
        settle();
    }

    std::unique_ptr<TfmVtrMain> window;
};

TEST_F(DrillCommands, LessonLinksStartDrillsAndExercisesWithTheirSettings)
{
    window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVtrDrill& drill = window->Drill();
    // One row per lesson command with what the window must show after it; a nullptr key or caption
    // skips that group of checks.
    struct Case {
        const char* command;
        TDrillType type;
        int mm;           // the "MM" slider afterwards
        const char* key;  // the key list's item afterwards, or nullptr: unchanged
        int steps;        // of the exercise's walk
        const char* caption;
    };
    const Case cases[] = {
        {"^sample.3", dtPosToNote, 77, "SHARP (chromatic)", 0, nullptr},
        {"^sample.1N", dtPosToNotePacing, 60, "Natural (C maj)", 0, nullptr},
        // Note-to-position drills put "ALL" above the natural notes.
        {"^sample.4N", dtNoteToPos, 77, "Natural (C maj)", 0, nullptr},
        {"^SE.1.40", dtSpecial, 40, nullptr, 156, "Special Exercise - Shuttle"},
        {"^SE.2", dtSpecial, 77, nullptr, 144, "Special Exercise - Comb"},
        {"^SES.16.60", dtSpecial, 60, nullptr, 26, "Special Exercise - "},
    };
    for (const Case& c : cases) {
        // The slider goes back to 77 before each command, so a case expecting 77 shows the command
        // kept the speed, and any other value shows the command set it: "^SE.1.40" gives 40.
        bar->slMM->SetByIndex(TSlider::ixPosition, 77);
        run(c.command);
        ASSERT_TRUE(window->DrillRunning()) << c.command;
        EXPECT_EQ(drill.DrillType, c.type) << c.command;
        EXPECT_EQ(bar->slMM->Position(), c.mm) << c.command;
        EXPECT_EQ(drill.PacerMM, c.mm) << c.command;
        // Drills that set a key also set the lesson's area, frets 0 to 3 on strings 1 to 6.
        if (c.key) {
            EXPECT_EQ(bar->cbAcc->currentText().toStdString(), c.key) << c.command;
            EXPECT_EQ(drill.FromFret, 0);
            EXPECT_EQ(drill.ToFret, 3);
            EXPECT_EQ(drill.FromString, 1);
            EXPECT_EQ(drill.ToString, 6);
        }
        // A special exercise swaps the drill list for its caption and locks the key list, and its
        // walk must have the expected number of steps.
        if (c.caption) {
            EXPECT_EQ(window->Runner().Walk().Count(), c.steps) << c.command;
            EXPECT_TRUE(bar->cbDrill->isHidden()) << c.command;
            EXPECT_FALSE(bar->eSpecialEx->isHidden()) << c.command;
            EXPECT_EQ(bar->eSpecialEx->text().toStdString(), c.caption) << c.command;
            EXPECT_FALSE(bar->cbAcc->isEnabled()) << c.command;
        }
        // The stop must undo that swap in every case, so no case's screen carries into the next.
        window->DoStop();
        EXPECT_FALSE(window->DrillRunning());
        EXPECT_FALSE(bar->cbDrill->isHidden()) << "the bar comes back after " << c.command;
        EXPECT_TRUE(bar->eSpecialEx->isHidden());
        EXPECT_TRUE(bar->cbAcc->isEnabled());
    }
    // None of the well-formed commands may put up a message.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DrillCommands, MalformedDrillLinksAreReportedAndStartNothing)
{
    window = openSecondRun();
    // Each command is run alone and must start nothing and give exactly one message.
    for (const char* command : {"^sample.9", "^sample.", "^SE.x", "^SE.1.4", "^SES.3", "^SES.99", "^SES.16-40", "^SE.1.1200"}) {
        prompter.messages.clear();
        run(command);
        EXPECT_FALSE(window->DrillRunning()) << command;
        ASSERT_EQ(prompter.messages.size(), 1u) << command;
        // The message is the Unhandled text followed by the command without its leading '^':
        // "^SE.x" is reported as "SE.x".
        EXPECT_EQ(prompter.messages[0], std::string(TPageCommands::Unhandled) + (command + 1));
    }
}

TEST_F(DrillCommands, PacingDrillRunsOnTheRealMetronomeAndStopsSilently)
{
    window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    bar->cbDrill->setCurrentIndex(0); // pacing, position to note
    // MM 120 is two beats a second, which keeps the waits below short.
    bar->slMM->SetByIndex(TSlider::ixPosition, 120);
    bar->BtnStart->click();
    ASSERT_TRUE(window->DrillRunning());
    TVtrDrill& drill = window->Drill();
    EXPECT_TRUE(drill.Pacing);
    EXPECT_EQ(window->Pages().CurrentPage(), "_mode1.htm");

    // Questions and answers follow each other on the metronome alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stRight; }, 60000))
        << "the answer step shows the question's own note";
    // Two note-ons on channel 0 show the metronome itself moved the drill through at least one
    // question and its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteOns(*port, 0) >= 2; }, 60000));

    bar->BtnStop->click();
    EXPECT_FALSE(window->DrillRunning());
    // Right after the stop, every note that was begun has been ended.
    EXPECT_TRUE(soundingNotes(*port).empty());
    // Counted on both channels before a 1.2 s wait; at MM 120 a beat falls every 0.5 s, so a timer
    // left running would add notes during it.
    const int soundedBeforeStop = noteOns(*port, 0) + noteOns(*port, 9);
    QTest::qWait(1200);
    EXPECT_EQ(noteOns(*port, 0) + noteOns(*port, 9), soundedBeforeStop) << "nothing sounds after the stop";
}

TEST_F(DrillCommands, OneStringShuttleRunsToItsEndAndStopsByItself)
{
    window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    run("^SES.11.120"); // string 1 alone: 26 steps at MM 120
    ASSERT_TRUE(window->DrillRunning());
    ASSERT_EQ(window->Runner().Walk().Count(), 26);
    EXPECT_EQ(window->Pages().CurrentPage(), "_special.htm");

    // The test never presses Stop: the exercise must end by itself, and up to three minutes are
    // allowed for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->DrillRunning(); }, 180000));
    // The runner's index reaches the walk's count only when all 26 steps were played.
    EXPECT_EQ(window->Runner().ExerciseIndex(), 26) << "every step was played";
    // At least one note per step; other notes may also sound on channel 0.
    EXPECT_GE(noteOns(*port, 0), 26);
    EXPECT_TRUE(soundingNotes(*port).empty());
    // Ending by itself must put the bar back just as Stop does.
    EXPECT_FALSE(bar->cbDrill->isHidden());
    EXPECT_TRUE(bar->eSpecialEx->isHidden());
    EXPECT_FALSE(bar->BtnStart->isHidden());
}

} // namespace
