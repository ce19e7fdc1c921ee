/*
 * Tests for the drill runner, run against a fake host that records every call it gets and keeps
 * delayed steps until the test moves its clock. Each test sets up a drill (its type, area,
 * options), starts it through the runner, then advances the fake clock, sends answers, page
 * commands or metronome steps, and checks the recorded marks, staff notes, pages, sounds and the
 * user's progress words. Pauses are driven by the host's After queue, so the ready pause, the
 * answer pause and late metronome messages are all timed by FakeHost::step. Table tests build a
 * fresh CaseRun per case so no state leaks between cases, while single-flow tests use the
 * fixture's members.
 */
#include "drill/drillrunner.h"

#include "base/useroptions.h"
#include "drill/drill.h"
#include "drill/drillhost.h"
#include "instrument/guitarmodel.h"
#include "instrument/markcodes.h"
#include "users/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A host that writes down every call and keeps the delayed steps until the
// test moves its clock.
class FakeHost : public DrillHost {
public:
    // A fretboard mark as the runner set it: string, fret and mark code; wrongPlace reuses the
    // third field for the note at that place.
    struct Mark {
        int string;
        int fret;
        int code;
        bool operator==(const Mark&) const = default;
    };
    // A sounded note with its channel; the staff list reuses the second field for the spelling
    // flag.
    struct Note {
        int note;
        int channel;
        bool operator==(const Note&) const = default;
    };

    void SetMark(int string, int fret, int code) override { marks.push_back({string, fret, code}); }
    // The counter lets a test tell whether marks were wiped between questions, since the list
    // alone cannot show a clear followed by new marks.
    void ClearMarks() override
    {
        marks.clear();
        ++markClears;
    }
    // Only the place is kept; the code is always 0, so tests compare the clicked place against
    // {string, fret, 0}.
    void SetClickedPlace(int string, int fret) override { clicked = {string, fret, 0}; }
    // Only the visibility is kept; the area's bounds are ignored.
    void ShowArea(int, int, int, int, bool visible) override { areaShown = visible; }
    void HideArea() override { areaShown = false; }
    int AreaCentreX() const override { return areaCentreX; }

    void ClearStaff() override { staff.clear(); }
    void AddStaffNote(int note, bool flat) override { staff.push_back({note, flat ? 1 : 0}); }

    void ShowPage(const std::string& name) override { pages.push_back(name); }
    // Every page name is appended, but only the latest text is kept, so tests compare it with the
    // drill's current PageText.
    void ShowDrillPage(const std::string& name, const std::string& text) override
    {
        pages.push_back(name);
        pageText = text;
    }
    int PageWidth() const override { return pageWidth; }
    void ShowKeyboardPanel() override { ++keyboardShown; }
    // The result starts as "-", so a test that finds "-" knows no verdict was set.
    void SetResult(const std::string& text, uint32_t colour) override
    {
        result = text;
        resultColour = colour;
    }
    void ShowRunning(bool running) override { stopShown = running; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool PlayQuestionNote() const override { return playQuestionNote; }
    bool StaffAndNote() const override { return staffAndNote; }
    bool ClickableKeyboard() const override { return clickableKeyboard; }

    // Lengths are kept in a parallel list so the short count-in clicks can be told from ordinary
    // ticks.
    void PlayNote(int note, int channel, int length) override
    {
        notes.push_back({note, channel});
        lengths.push_back(length);
    }
    void StopNote(int note, int channel) override { stopped.push_back({note, channel}); }
    bool StaffShown() const override { return staffShown; }
    void SetMetronome(bool enabled, unsigned intervalMs) override
    {
        metronomeOn = enabled;
        interval = intervalMs;
    }
    // Posted messages are only stored here; the fixture's beat() later hands them to the runner,
    // optionally late.
    void Post(int message, std::intptr_t wParam, std::int64_t lParam) override
    {
        posted.push_back({message, wParam, lParam});
    }
    // Sound handed out ahead with its beat time, used when SoundAhead() is true instead of
    // PlayNote.
    void ScheduleNote(int note, int channel, int durationMs, std::chrono::nanoseconds at) override
    {
        scheduled.push_back({note, channel, durationMs, at});
    }
    void DropScheduledSound() override { ++drops; }
    bool SoundAhead() const override { return soundAhead; }
    void PlayChord(const std::string& chordText, int, int) override { chords.push_back(chordText); }
    void Silence() override { ++silences; }
    void Beep() override { ++beeps; }

    std::int64_t Now() const override { return now; }
    // Nothing runs now: the step is queued with its due time and only runs when step() moves the
    // clock past it.
    void After(int ms, std::function<void()> step) override
    {
        waiting.push_back({now + ms, std::move(step)});
    }

    // Moves the clock by `ms`, running every step that falls due on the way.
    void step(std::int64_t ms)
    {
        // Every step whose due time is at or before this point runs, earliest first.
        const std::int64_t until = now + ms;
        for (;;) {
            // Of equal due times min_element returns the first, so steps due together run in the
            // order they were queued.
            auto next = std::min_element(waiting.begin(), waiting.end(),
                                         [](const auto& a, const auto& b) { return a.due < b.due; });
            // A step due after the window stays queued for a later step() call.
            if (next == waiting.end() || next->due > until)
                break;
            // The clock is set to the step's due time before it runs, so a Now() read inside the
            // step sees exactly that time.
            now = next->due;
            // The step is moved out and erased before it runs because it may queue new steps,
            // which would invalidate the iterator; the loop rescans, so a new step due inside the
            // window also runs.
            auto run = std::move(next->run);
            waiting.erase(next);
            run();
        }
        // The clock always ends on the requested time, even when nothing was due.
        now = until;
    }

    std::vector<Mark> marks;
    int markClears = 0;
    Mark clicked{0, 0, 0};
    bool areaShown = false;
    int areaCentreX = 300;
    std::vector<Note> staff; // note and spelling (1 flat)
    std::vector<std::string> pages;
    std::string pageText;
    int pageWidth = 600;
    int keyboardShown = 0;
    std::string result = "-";
    uint32_t resultColour = 0;
    bool stopShown = false;
    std::vector<std::string> messages;
    bool playQuestionNote = false;
    bool staffAndNote = true;
    bool clickableKeyboard = false;
    std::vector<Note> notes;
    std::vector<int> lengths;
    std::vector<Note> stopped;
    bool staffShown = true;
    bool metronomeOn = false;
    unsigned interval = 0;
    struct Message {
        int message;
        std::intptr_t wParam;
        std::int64_t lParam;
    };
    std::vector<Message> posted;
    struct Scheduled {
        int note;
        int channel;
        int length;
        std::chrono::nanoseconds at;
        bool operator==(const Scheduled&) const = default;
    };
    std::vector<Scheduled> scheduled;
    int drops = 0;
    bool soundAhead = false;
    std::vector<std::string> chords;
    int silences = 0;
    int beeps = 0;
    std::int64_t now = 100000;
    // A queued step with the absolute time it falls due.
    struct Pending {
        std::int64_t due;
        std::function<void()> run;
    };
    std::vector<Pending> waiting;
};

// A drill of its own for one case of a table: its host, user, drill and runner.
struct CaseRun {
    // Members are built in declaration order, so host and user exist before drill and runner,
    // which take references to them.
    explicit CaseRun(const GuitarModel& instrument) : drill(instrument), runner(drill, host, instrument, user) {}

    FakeHost host;
    TUser user;
    TVtrDrill drill;
    TDrillRunner runner;
};

// Counts the places where `what` occurs; the search restarts one character on, so overlapping
// matches count too.
int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class DrillRunnerTest : public testing::Test {
protected:
    // Guitar string 6, fret 3: G2, note 43, inside the progress map.
    static constexpr int QString = 6;
    static constexpr int QFret = 3;

    // A fixed seed makes the runner pick the same questions every run, so tests that walk from one
    // question to the next are repeatable.
    void SetUp() override
    {
        runner.SeedSource = [] { return 7u; };
    }

    // Starts a drill on one place and waits out the ready page.
    void startOnOnePlace(TDrillType type, int string = QString, int fret = QFret)
    {
        // With a one-place area the question is always that place; an ASSERT failure here leaves
        // only this helper, not the calling test.
        drill.DrillType = type;
        drill.FromString = drill.ToString = string;
        drill.FromFret = drill.ToFret = fret;
        ASSERT_TRUE(runner.StartDrill());
        host.step(TDrillRunner::ReadyPauseMs);
        ASSERT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    }

    // Starts a drill on strings 5 and 6, frets 0..3, and waits out the ready page.
    void startOnTwoStrings(TDrillType type)
    {
        // Eight places on two strings give the runner a choice of places and a wrong place of
        // another pitch class.
        drill.DrillType = type;
        drill.FromString = 5;
        drill.ToString = 6;
        drill.FromFret = 0;
        drill.ToFret = 3;
        ASSERT_TRUE(runner.StartDrill());
        host.step(TDrillRunner::ReadyPauseMs);
        ASSERT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    }

    // A place of the area whose note has another pitch class than the question's.
    FakeHost::Mark wrongPlace() const
    {
        // Scans the area string by string, fret by fret, and returns the first place whose pitch
        // class differs; the mark's code holds the note there, ready to pass to FretboardClick.
        for (int string = drill.FromString; string <= drill.ToString; ++string)
            for (int fret = drill.FromFret; fret <= drill.ToFret; ++fret)
                if (guitar.NoteAt(string, fret) % 12 != drill.QNote % 12)
                    return {string, fret, guitar.NoteAt(string, fret)};
        ADD_FAILURE() << "no wrong place";
        return {};
    }

    // One metronome step; its messages reach the drill `lateMs` after they
    // were posted, then the clock moves on to the next step. True when the
    // step asked for the stop (the window then stops the drill).
    bool beat(int lateMs = 0)
    {
        // Takes the posted messages out first, so anything posted while they are handled is not
        // mixed in with this step's own.
        runner.MetronomeStep();
        std::vector<FakeHost::Message> messages;
        messages.swap(host.posted);
        // Moving the clock by lateMs before delivery makes the messages arrive that late relative
        // to when they were posted.
        host.step(lateMs);
        bool stop = false;
        for (const FakeHost::Message& m : messages) {
            // The stop message is answered the way a window would, by stopping the drill, instead
            // of going to HandleMessage.
            if (m.message == TDrillRunner::StopMessage) {
                stop = true;
                runner.StopDrill();
            } else {
                EXPECT_TRUE(runner.HandleMessage(m.message, m.wParam, m.lParam));
            }
        }
        // The rest of the interval passes, so each beat moves the clock by one whole metronome
        // interval, e.g. 1000 ms at 60 MM.
        host.step(static_cast<int>(host.interval) - lateMs);
        return stop;
    }

    // The user's progress word for the question's place in the question's spelling; the tests read
    // a nonzero word as recorded and bit 0 as set by a wrong or slow answer.
    uint32_t mapWord() const
    {
        return user.MapWord(MapFamily::Guitar, drill.QStringNumber, drill.QFret, drill.QFlat ? 1 : 0);
    }

    GuitarModel guitar;
    TUser user;
    TVtrDrill drill{guitar};
    FakeHost host;
    TDrillRunner runner{drill, host, guitar, user};
};

// The question must not come one millisecond early: at ReadyPauseMs - 1 the drill is still on the
// ready page.
TEST_F(DrillRunnerTest, StartShowsTheReadyPageThenAsksAfterThePause)
{
    drill.DrillType = dtNoteToPos;
    drill.FromString = drill.ToString = QString;
    drill.FromFret = drill.ToFret = QFret;
    ASSERT_TRUE(runner.StartDrill());
    EXPECT_TRUE(drill.Running);
    EXPECT_EQ(drill.State, TVtrDrill::stStarted);
    EXPECT_TRUE(host.stopShown);
    EXPECT_EQ(host.pages.back(), "_ready.htm");

    host.step(TDrillRunner::ReadyPauseMs - 1);
    EXPECT_EQ(drill.State, TVtrDrill::stStarted);
    host.step(1);
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(drill.QNote, guitar.NoteAt(QString, QFret));
    // The question's time stamp is the fake clock at the moment the delayed step ran.
    EXPECT_EQ(drill.QuestionTick, static_cast<uint32_t>(host.now));
    // The staff writes the note an octave up.
    ASSERT_EQ(host.staff.size(), 1u);
    EXPECT_EQ(host.staff[0].note, drill.QNote + user.StaffOctaveOffset());
    // Question pages are named "%" plus the drill's page serial, with the text sent alongside.
    EXPECT_EQ(host.pages.back(), "%" + std::to_string(drill.PageSerial));
    EXPECT_EQ(host.pageText, drill.PageText);
}

// The blank image width in the expected pages agrees with the area's centre minus 35, kept between
// 0 and the page width minus 75: 300 gives 265, 20 gives 0 and 900 gives 525.
TEST_F(DrillRunnerTest, NoteToPositionPageNamesTheNoteWithItsOctave)
{
    struct Case {
        bool staffAndNote;
        int centreX;
        std::string colour;
        std::string width;
    };
    const Case cases[] = {
        {true, 300, "<font  size=7>", "width=265 "},
        {false, 300, "<font color=white size=7>", "width=265 "},
        {true, 20, "<font  size=7>", "width=0 "},    // never below 0
        {true, 900, "<font  size=7>", "width=525 "}, // page width 600 - 75
    };
    for (const Case& c : cases) {
        CaseRun run(guitar);
        // With staffAndNote off the note name is still written, but in a white font.
        run.host.staffAndNote = c.staffAndNote;
        run.host.areaCentreX = c.centreX;
        run.drill.DrillType = dtNoteToPos;
        run.drill.FromString = run.drill.ToString = QString;
        run.drill.FromFret = run.drill.ToFret = QFret;
        run.runner.StartDrill();
        run.host.step(TDrillRunner::ReadyPauseMs);
        EXPECT_EQ(run.drill.PageText,
                  "<table><tr><td><img src=blank.bmp " + c.width + "height=92></td><td>" + c.colour +
                      "<oe><err><ok>G<sub><font size=5><b>1</b></font></sub></ok></err></oe></font>"
                      "<br><slow></td></tr></table><center><p>Click the answer on the fretboard</font>");
    }
}

// With default octave numbering G2 (note 43) is named G1; scientific numbering names it G2.
TEST_F(DrillRunnerTest, NoteToPositionNameFollowsTheKeyAndTheOctaveNumbering)
{
    struct Case {
        int string;
        int fret;
        int keyItem; // of the key list without "ALL"
        bool scientific;
        std::string name;
    };
    const Case cases[] = {
        {6, 3, 0, false, "G<sub><font size=5><b>1</b></font></sub>"},
        {6, 3, 0, true, "G<sub><font size=5><b>2</b></font></sub>"},
        {5, 0, 0, true, "A<sub><font size=5><b>2</b></font></sub>"}, // the open A string
        // G-flat major writes its B (59, B2) as C-flat, in the octave of its C.
        {2, 0, 8, false, "C<sup>b</sup><sub><font size=5><b>3</b></font></sub>"},
        {2, 0, 1, false, "B<sub><font size=5><b>2</b></font></sub>"},
        {1, 2, 4, false, "F<sup>#</sup><sub><font size=5><b>3</b></font></sub>"}, // D major
    };
    for (const Case& c : cases) {
        CaseRun run(guitar);
        // Each case has its own user, so the octave setting of one case does not reach the next.
        run.user.SetBoolSetting(UserOptions::bScientificOctaves, c.scientific);
        run.drill.DrillType = dtNoteToPos;
        run.drill.FromString = run.drill.ToString = c.string;
        run.drill.FromFret = run.drill.ToFret = c.fret;
        run.runner.StartDrill();
        // The key is set once the one-place area has passed the start's size check.
        run.drill.SetKeyMode(c.keyItem, false);
        run.host.step(TDrillRunner::ReadyPauseMs);
        EXPECT_NE(run.drill.PageText.find("<ok>" + c.name + "</ok>"), std::string::npos)
            << run.drill.PageText;
    }
}

// One answer to the note-to-position question G2 on string 6, fret 3.
TEST_F(DrillRunnerTest, NoteToPositionVerdicts)
{
    struct Case {
        const char* what;
        int string, fret, flags;
        bool right;
        int mark; // at the answered place
        const char* pageHas;
        int beeps;
    };
    // G2 on string 6 fret 3, G3 on string 3 open and A2 on string 5 open give a right place, a
    // wrong octave and a wrong note.
    const int g2 = 43;
    ASSERT_EQ(guitar.NoteAt(QString, QFret), g2);
    ASSERT_EQ(guitar.NoteAt(3, 0), g2 + 12);
    ASSERT_EQ(guitar.NoteAt(5, 0), 45);
    const Case cases[] = {
        {"right", QString, QFret, 0, true, NoteDotMark(7, true),
         "<font color=blue><ok>G<sub><font size=5><b>1</b></font></sub></font></ok>", 0},
        {"wrong", 5, 0, 0, false, mkWrongAnswer,
         "<font color=red><exr><ok>G<sub><font size=5><b>1</b></font></sub></ok></font></err>", 1},
        {"wrong octave", 3, 0, 0, false, mkWrongAnswer,
         "<font  size=7> <p> <font size=4 color=red><b>WRONG OCTAVE</b></font></font>", 1},
        {"click that does not count", QString, QFret, TDrillRunner::afNotCounted, false, mkWrongAnswer,
         "<font color=red><exr>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseRun run(guitar);
        run.drill.DrillType = dtNoteToPos;
        run.drill.FromString = run.drill.ToString = QString;
        run.drill.FromFret = run.drill.ToFret = QFret;
        run.runner.StartDrill();
        // The extra second gives a response time well under the untimed limits, so none of these
        // answers is slow or dropped.
        run.host.step(TDrillRunner::ReadyPauseMs + 1000);

        // Answer takes the fret before the string, the reverse of FretboardClick.
        ASSERT_TRUE(run.runner.Answer(c.fret, c.string, c.flags, guitar.NoteAt(c.string, c.fret)));
        EXPECT_EQ(run.host.clicked, (FakeHost::Mark{c.string, c.fret, 0}));
        EXPECT_EQ(run.host.marks.back(), (FakeHost::Mark{c.string, c.fret, c.mark}));
        EXPECT_NE(run.drill.PageText.find(c.pageHas), std::string::npos) << run.drill.PageText;
        EXPECT_EQ(run.host.pageText, run.drill.PageText);
        EXPECT_EQ(run.host.beeps, c.beeps);
        EXPECT_EQ(run.drill.State, TVtrDrill::stNextPending);
        const uint32_t word = run.user.MapWord(MapFamily::Guitar, QString, QFret, 0);
        // Every case, the not-counted click included, leaves a nonzero word for the question's
        // place; only bit 0 tells right from wrong.
        EXPECT_NE(word, 0u) << "recorded";
        EXPECT_EQ(word & 1u, c.right ? 0u : 1u);
    }
}

// notes is cleared after the start so only the sound of the answer is checked, the chord and then
// the answered note on channel 0.
TEST_F(DrillRunnerTest, RightAnswerSoundsTheChordAndTheNote)
{
    drill.FbdPlayChord = true;
    drill.FbdPlayNote = true;
    startOnOnePlace(dtNoteToPos);
    host.notes.clear();
    runner.FretboardClick(QString, QFret, drill.QNote);
    ASSERT_EQ(host.chords.size(), 1u);
    EXPECT_EQ(host.chords[0], drill.AnswerChord());
    EXPECT_EQ(host.notes, (std::vector<FakeHost::Note>{{drill.QNote, 0}}));
}

// Timed drills are slow only when the delay is over the answer time: 2000 ms on a 2000 ms limit is
// not slow, 2001 is; an answer time of 100 behaves like 3000, so 3001 is slow and 3000 is not.
TEST_F(DrillRunnerTest, SlowOnlyWhenTimedAndOverTheAnswerTime)
{
    struct Case {
        bool timed;
        int answerTimeMs;
        int delayMs;
        bool slow;
    };
    const Case cases[] = {
        {false, 1000, 14999, false}, {false, 3000, 3001, false}, {true, 2000, 2000, false},
        {true, 2000, 2001, true},    {true, 100, 3001, true}, // read as 3000
        {true, 100, 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timed << " " << c.answerTimeMs << " " << c.delayMs);
        // Both drill types are checked with each case; note to position marks slowness on the
        // page, position to note in the result text and colour.
        for (TDrillType type : {dtNoteToPos, dtPosToNote}) {
            CaseRun run(guitar);
            run.drill.DrillType = type;
            run.drill.Timed = c.timed;
            run.drill.AnswerTimeMs = c.answerTimeMs;
            run.drill.FromString = run.drill.ToString = QString;
            run.drill.FromFret = run.drill.ToFret = QFret;
            run.runner.StartDrill();
            run.host.step(TDrillRunner::ReadyPauseMs);
            run.host.step(c.delayMs);
            if (type == dtNoteToPos) {
                run.runner.FretboardClick(QString, QFret, run.drill.QNote);
                EXPECT_EQ(run.drill.PageText.find("<font color=blue size=4>SLOW</font>") != std::string::npos,
                          c.slow);
                // A slow page has no "<oe>" placeholder left, while an answer in time keeps it.
                EXPECT_EQ(run.drill.PageText.find("<oe>") == std::string::npos, c.slow);
            } else {
                ASSERT_TRUE(run.runner.PageCommand("^Key." + std::to_string(run.drill.QNote % 12)));
                EXPECT_EQ(run.host.result, c.slow ? "SLOW" : "YES");
                EXPECT_EQ(run.host.resultColour,
                          c.slow ? TDrillRunner::ResultSlowColour : TDrillRunner::ResultRightColour);
            }
            // A slow answer counts against the place.
            EXPECT_EQ(run.user.MapWord(MapFamily::Guitar, QString, QFret, 0) & 1u, c.slow ? 1u : 0u);
        }
    }
}

// 14999 ms still changes the progress words and 15000 ms does not, while the response time itself
// is kept either way.
TEST_F(DrillRunnerTest, AnswersOfFifteenSecondsOrMoreAreNotRecorded)
{
    struct Case {
        int delayMs;
        bool recorded;
    };
    for (const Case c : {Case{14999, true}, Case{15000, false}, Case{60000, false}}) {
        SCOPED_TRACE(c.delayMs);
        CaseRun run(guitar);
        run.drill.DrillType = dtNoteToPos;
        run.drill.FromString = run.drill.ToString = QString;
        run.drill.FromFret = run.drill.ToFret = QFret;
        run.runner.StartDrill();
        run.host.step(TDrillRunner::ReadyPauseMs);
        const std::vector<uint32_t> before = run.user.MapWords(MapFamily::Guitar);
        run.host.step(c.delayMs);
        ASSERT_TRUE(run.runner.Answer(QFret, QString, 0, run.drill.QNote));
        EXPECT_EQ(run.drill.ResponseMs, static_cast<uint32_t>(c.delayMs));
        EXPECT_EQ(run.user.MapWords(MapFamily::Guitar) != before, c.recorded);
    }
}

// A full six-string area with the fixed seed gives a question whose place, note and page can be
// compared across the re-ask.
TEST_F(DrillRunnerTest, WrongAnswerAsksTheSameQuestionAgainAfterThePause)
{
    drill.DrillType = dtNoteToPos;
    drill.FromString = 1;
    drill.ToString = 6;
    drill.FromFret = 0;
    drill.ToFret = 3;
    ASSERT_TRUE(runner.StartDrill());
    host.step(TDrillRunner::ReadyPauseMs);
    const int string = drill.QStringNumber, fret = drill.QFret, note = drill.QNote;
    const int clears = host.markClears;
    const int serial = drill.PageSerial;

    const FakeHost::Mark wrong = wrongPlace();
    runner.FretboardClick(wrong.string, wrong.fret, wrong.code);
    EXPECT_EQ(drill.State, TVtrDrill::stNextPending);
    // The same question must not come back one millisecond before AnswerPauseMs.
    host.step(TDrillRunner::AnswerPauseMs - 1);
    EXPECT_EQ(drill.State, TVtrDrill::stNextPending);
    host.step(1);
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(drill.QStringNumber, string);
    EXPECT_EQ(drill.QFret, fret);
    EXPECT_EQ(drill.QNote, note);
    // The wrong cross stays; the page is written afresh.
    EXPECT_EQ(host.markClears, clears);
    EXPECT_EQ(host.marks.back().code, mkWrongAnswer);
    // The serial rises by two: once for the page showing the wrong answer and once for the
    // question written afresh, which brings the "<err>" placeholder back.
    EXPECT_EQ(drill.PageSerial, serial + 2);
    EXPECT_NE(drill.PageText.find("<err>"), std::string::npos);
    EXPECT_EQ(drill.QuestionTick, static_cast<uint32_t>(host.now));

    // A right answer moves on to a new note.
    runner.FretboardClick(string, fret, note);
    host.step(TDrillRunner::AnswerPauseMs);
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(host.markClears, clears + 1);
    EXPECT_NE(drill.QNote % 12, note % 12);
}

// A click during the answer pause changes nothing: no record, no new page text, no beep and no
// second red colouring.
TEST_F(DrillRunnerTest, ClicksDuringThePauseAreNotAnswers)
{
    startOnTwoStrings(dtNoteToPos);
    const FakeHost::Mark wrong = wrongPlace();
    runner.FretboardClick(wrong.string, wrong.fret, wrong.code);
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    const uint32_t once = mapWord();
    EXPECT_EQ(once & 1u, 1u);
    const std::string page = drill.PageText;
    const int beeps = host.beeps;

    runner.FretboardClick(wrong.string, wrong.fret, wrong.code);
    // Answer reports false when no answer is awaited.
    EXPECT_FALSE(runner.Answer(wrong.fret, wrong.string, 0, wrong.code));
    EXPECT_EQ(mapWord(), once);
    EXPECT_EQ(drill.PageText, page);
    EXPECT_EQ(host.beeps, beeps);
    EXPECT_EQ(count(drill.PageText, "<font color=red>"), 1);
}

// The state is forced back to awaiting so a second wrong answer lands on the same page without a
// re-ask.
TEST_F(DrillRunnerTest, OnlyTheFirstWrongAnswerTurnsTheNameRed)
{
    startOnOnePlace(dtNoteToPos);
    std::string page = drill.PageText;
    // Two wrong answers on the same page: the second finds no tag to colour.
    ASSERT_TRUE(runner.Answer(0, 5, 0, guitar.NoteAt(5, 0)));
    drill.State = TVtrDrill::stAwaitingAnswer;
    ASSERT_TRUE(runner.Answer(0, 4, 0, guitar.NoteAt(4, 0)));
    EXPECT_EQ(count(drill.PageText, "<font color=red>"), 1);
    EXPECT_EQ(count(drill.PageText, "</font></err>"), 1);
    EXPECT_EQ(drill.PageText.find("<err>"), std::string::npos);
}

// StopDrill clears marks, staff and area, shows an empty page and leaves the pause step queued in
// the host; running it later must change nothing.
TEST_F(DrillRunnerTest, StopDuringThePauseLeavesNothingToRun)
{
    startOnTwoStrings(dtNoteToPos);
    const FakeHost::Mark wrong = wrongPlace();
    runner.FretboardClick(wrong.string, wrong.fret, wrong.code);
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    runner.StopDrill();
    EXPECT_EQ(drill.State, TVtrDrill::stIdle);
    EXPECT_FALSE(drill.Running);
    EXPECT_FALSE(host.stopShown);
    EXPECT_TRUE(host.marks.empty());
    EXPECT_TRUE(host.staff.empty());
    EXPECT_FALSE(host.areaShown);
    EXPECT_EQ(host.pages.back(), "");
    const int serial = drill.PageSerial;
    const int silences = host.silences;
    // Ten pauses are enough to run every queued step, so any late effect would show.
    host.step(10 * TDrillRunner::AnswerPauseMs);
    EXPECT_EQ(drill.State, TVtrDrill::stIdle);
    EXPECT_EQ(drill.PageSerial, serial);
    EXPECT_EQ(host.silences, silences);
    EXPECT_TRUE(host.marks.empty());
}

// The pause queued before the stop must not ask a question in the new drill; only the new ready
// pause does, raising the serial once.
TEST_F(DrillRunnerTest, StopAndStartAgainDuringThePauseAsksOnlyOnce)
{
    startOnTwoStrings(dtNoteToPos);
    const FakeHost::Mark wrong = wrongPlace();
    runner.FretboardClick(wrong.string, wrong.fret, wrong.code);
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    runner.StopDrill();
    ASSERT_TRUE(runner.StartDrill());
    const int serial = drill.PageSerial;
    host.step(TDrillRunner::AnswerPauseMs); // the old pause falls due: nothing
    EXPECT_EQ(drill.State, TVtrDrill::stStarted);
    EXPECT_EQ(drill.PageSerial, serial);
    host.step(TDrillRunner::ReadyPauseMs);
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(drill.PageSerial, serial + 1);
}

// The ready pause step runs after the stop and must neither show the keyboard nor mark a place.
TEST_F(DrillRunnerTest, StopDuringTheReadyPageAsksNothing)
{
    drill.DrillType = dtPosToNote;
    ASSERT_TRUE(runner.StartDrill());
    runner.StopDrill();
    host.step(TDrillRunner::ReadyPauseMs * 2);
    EXPECT_EQ(drill.State, TVtrDrill::stIdle);
    EXPECT_EQ(host.keyboardShown, 0);
    EXPECT_TRUE(host.marks.empty());
}

// With UseFlat the answer is spelled flat: the mark takes NoteDotMark(7, false) and the staff note
// carries the flat flag 1.
TEST_F(DrillRunnerTest, PositionToNoteMarksThePlaceAndJudgesThePitchClass)
{
    drill.UseFlat = true;
    startOnOnePlace(dtPosToNote);
    EXPECT_EQ(host.marks, (std::vector<FakeHost::Mark>{{QString, QFret, mkQuestion}}));
    EXPECT_GE(host.keyboardShown, 1);
    EXPECT_EQ(host.result, "");
    // rfind with position 0 checks that the page starts with this text.
    EXPECT_EQ(drill.PageText.rfind("<center><img src=blank.bmp transp width=2 height=150><br>", 0), 0u);
    EXPECT_NE(drill.PageText.find("To answer, click on the piano or use the above keyboard shortcuts."),
              std::string::npos);
    EXPECT_EQ(drill.PageText.find("CASE SENSITIVE"), std::string::npos);
    EXPECT_TRUE(host.notes.empty()) << "no question note without \"Play Q note\"";

    // G is 7: a wrong name, then the right one after the pause.
    EXPECT_TRUE(runner.PageCommand("^Key.8"));
    EXPECT_EQ(host.result, "NO");
    EXPECT_EQ(host.resultColour, TDrillRunner::ResultWrongColour);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(runner.PageCommand("^Key.7")) << "no answer is awaited during the pause";
    host.step(TDrillRunner::AnswerPauseMs);
    EXPECT_TRUE(runner.PageCommand("^Key.7"));
    EXPECT_EQ(host.result, "YES");
    EXPECT_EQ(host.marks.back(), (FakeHost::Mark{QString, QFret, NoteDotMark(7, false)}));
    EXPECT_EQ(host.staff.back(), (FakeHost::Note{drill.QNote + user.StaffOctaveOffset(), 1}));
    // The right answer leaves the beep count at one: only wrong answers beep.
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(runner.PageCommand("^Other"));
}

// Outside a drill a click only plays its note on channel 0; inside, a click on string 4 lies
// outside the strings 5 and 6 area and is ignored.
TEST_F(DrillRunnerTest, FretboardClicksAnswerOnlyInsideTheAreaOfANoteToPositionQuestion)
{
    // With no drill running a click only sounds its note.
    runner.FretboardClick(5, 2, 47);
    EXPECT_EQ(host.notes, (std::vector<FakeHost::Note>{{47, 0}}));

    startOnTwoStrings(dtNoteToPos);
    const uint32_t before = mapWord();
    runner.FretboardClick(4, 2, guitar.NoteAt(4, 2)); // outside the area
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(mapWord(), before);
    EXPECT_EQ(host.beeps, 0);
    runner.FretboardClick(drill.QStringNumber, drill.QFret, drill.QNote);
    EXPECT_EQ(drill.State, TVtrDrill::stNextPending);
    EXPECT_NE(mapWord(), before);
}

// "^Key.19" and "^Key.x" are taken but set no verdict, "^Keys" is not taken at all, and a
// note-to-position drill takes no key command.
TEST_F(DrillRunnerTest, KeyCommandsReachOnlyAWaitingPositionToNoteQuestion)
{
    struct Case {
        TDrillType type;
        const char* command;
        bool taken;
        const char* result;
    };
    // Pitch class of the question: G, 7.
    const Case cases[] = {
        {dtPosToNote, "^Key.7", true, "YES"}, {dtPosToNote, "^Key.19", true, "-"},
        {dtPosToNote, "^Key.11", true, "NO"}, {dtPosToNote, "^Key.x", true, "-"},
        {dtPosToNote, "^Keys", false, "-"},   {dtNoteToPos, "^Key.7", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CaseRun run(guitar);
        run.drill.DrillType = c.type;
        run.drill.FromString = run.drill.ToString = QString;
        run.drill.FromFret = run.drill.ToFret = QFret;
        run.runner.StartDrill();
        run.host.step(TDrillRunner::ReadyPauseMs);
        // The result is reset so a test can see whether this command set a verdict.
        run.host.result = "-";
        EXPECT_EQ(run.runner.PageCommand(c.command), c.taken);
        EXPECT_EQ(run.host.result, c.result);
    }
}

// With HideQuestion the place is not marked; the question note is played on channel 0 instead.
TEST_F(DrillRunnerTest, HiddenQuestionIsHeardNotMarked)
{
    drill.HideQuestion = true;
    startOnOnePlace(dtPosToNote);
    EXPECT_TRUE(host.marks.empty());
    EXPECT_EQ(host.notes, (std::vector<FakeHost::Note>{{drill.QNote, 0}}));
}

// On a mandolin the question note plays on channel 0 at once and again on channel 6 after
// CourseDelayMs.
TEST_F(DrillRunnerTest, DoubleCoursesSoundTheSecondStringLater)
{
    guitar.SetMandolin(true);
    ASSERT_TRUE(guitar.DoubleCourses());
    host.playQuestionNote = true;
    startOnOnePlace(dtNoteToPos, 1, 3);
    ASSERT_EQ(host.notes, (std::vector<FakeHost::Note>{{drill.QNote, 0}}));
    host.step(drill.CourseDelayMs);
    EXPECT_EQ(host.notes, (std::vector<FakeHost::Note>{{drill.QNote, 0}, {drill.QNote, 6}}));
}

// Only the pacing position-to-note drill starts on "_mode1.htm"; the metronome is on only for
// pacing drills, yet the interval is set from PacerMM in every case, and StopDrill turns it off.
TEST_F(DrillRunnerTest, StartPageAndMetronomeFollowTheDrillType)
{
    struct Case {
        TDrillType type;
        bool pacing;
        const char* page;
    };
    for (const Case c : {Case{dtPosToNotePacing, true, "_mode1.htm"}, Case{dtNoteToPosPacing, true, "_ready.htm"},
                         Case{dtPosToNote, false, "_ready.htm"}, Case{dtNoteToPos, false, "_ready.htm"}}) {
        CaseRun run(guitar);
        run.drill.DrillType = c.type;
        run.drill.Pacing = c.pacing;
        run.drill.PacerMM = 60;
        ASSERT_TRUE(run.runner.StartDrill()) << c.type;
        EXPECT_EQ(run.host.pages.back(), c.page) << c.type;
        EXPECT_EQ(run.host.metronomeOn, c.pacing) << c.type;
        EXPECT_EQ(run.host.interval, 1000u) << c.type;
        run.runner.StopDrill();
        EXPECT_FALSE(run.host.metronomeOn);
    }
    // A special exercise starts only with its walk built.
    drill.DrillType = dtSpecial;
    EXPECT_FALSE(runner.StartDrill());
    EXPECT_FALSE(drill.Running);
}

// The expected intervals are 60000 / MM / beats, halved for half time and cut to whole
// milliseconds: 70 MM gives 857 and 10 MM gives 6000.
TEST_F(DrillRunnerTest, MetronomeIntervalFollowsTheSpeedAndHalfTime)
{
    struct Case {
        int mm;
        int beats;
        bool half;
        unsigned ms;
    };
    for (const Case c : {Case{60, 1, false, 1000}, Case{60, 1, true, 500}, Case{120, 1, false, 500},
                         Case{70, 1, false, 857}, Case{10, 1, false, 6000}, Case{60, 2, false, 500}})
        EXPECT_EQ(TDrillRunner::MetronomeInterval(c.mm, c.beats, c.half), c.ms) << c.mm << " " << c.beats;

    // A new pace reaches a running pacing drill at once.
    drill.DrillType = dtPosToNotePacing;
    drill.Pacing = true;
    ASSERT_TRUE(runner.StartDrill());
    // 90 MM in half time gives 60000 / 90 / 2, cut to 333 ms, and the new speed is also stored in
    // PacerMM.
    runner.SetTempo(90, true);
    EXPECT_TRUE(host.metronomeOn);
    EXPECT_EQ(host.interval, 333u);
    EXPECT_EQ(drill.PacerMM, 90);
}

// With one place and beat() delivering each step, the drill alternates between asking on one beat
// and showing the answer on the next.
TEST_F(DrillRunnerTest, PacingDrillAsksOnOneStepAndShowsTheAnswerOnTheNext)
{
    drill.DrillType = dtPosToNotePacing;
    drill.Pacing = true;
    drill.FbdPlayNote = true;
    drill.FromString = drill.ToString = QString;
    drill.FromFret = drill.ToFret = QFret;
    const uint32_t before = user.MapWord(MapFamily::Guitar, QString, QFret, 0);
    ASSERT_TRUE(runner.StartDrill());
    EXPECT_EQ(drill.State, TVtrDrill::stStarted); // no question before the first step

    beat();
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_EQ(host.marks, (std::vector<FakeHost::Mark>{{QString, QFret, mkQuestion}}));
    // Every beat ticks: the tick is stopped, then sounded on the percussion channel.
    EXPECT_EQ(host.stopped, (std::vector<FakeHost::Note>{{76, 9}}));
    EXPECT_EQ(host.notes, (std::vector<FakeHost::Note>{{76, 9}}));

    beat();
    const int note = guitar.NoteAt(QString, QFret);
    // The answer is shown as a sharp-spelled dot with the note sounded on channel 0, since UseFlat
    // is off and FbdPlayNote on.
    EXPECT_EQ(host.marks.back(), (FakeHost::Mark{QString, QFret, NoteDotMark(note % 12, true)}));
    EXPECT_EQ(host.notes.back(), (FakeHost::Note{note, 0}));
    // Shown, not judged: nothing recorded, no verdict.
    EXPECT_EQ(user.MapWord(MapFamily::Guitar, QString, QFret, 0), before);
    EXPECT_EQ(host.result, "-");

    // The third beat asks again: the marks are cleared down to the question mark, and each of the
    // three beats has stopped one tick.
    beat();
    EXPECT_EQ(host.marks, (std::vector<FakeHost::Mark>{{QString, QFret, mkQuestion}}));
    EXPECT_EQ(host.stopped.size(), 3u);
}

// The drill is restarted per case, and the first StopDrill runs on an idle drill; delivery 10 ms
// late or more drops the tick, 250 ms or more also drops the question.
TEST_F(DrillRunnerTest, LateStepsAndTicksAreDropped)
{
    drill.DrillType = dtPosToNotePacing;
    drill.Pacing = true;
    struct Case {
        int lateMs;
        bool asked;
        bool ticked;
    };
    for (const Case c : {Case{0, true, true}, Case{9, true, true}, Case{10, true, false},
                         Case{249, true, false}, Case{250, false, false}}) {
        runner.StopDrill();
        host.notes.clear();
        ASSERT_TRUE(runner.StartDrill());
        beat(c.lateMs);
        EXPECT_EQ(drill.State == TVtrDrill::stAwaitingAnswer, c.asked) << c.lateMs;
        EXPECT_EQ(host.notes.size(), c.ticked ? 1u : 0u) << c.lateMs;
    }
}

// A shuttle to fret 19 walks 156 steps; beats are counted up to a limit of 200 so a missing stop
// ends the loop instead of hanging it.
TEST_F(DrillRunnerTest, ShuttleCountsInPlaysEveryStepAndStopsOneBeatAfterTheLast)
{
    drill.PacerMM = 60;
    drill.ToFret = 19;
    ASSERT_TRUE(runner.StartExercise(ekShuttle));
    EXPECT_EQ(drill.DrillType, dtSpecial);
    EXPECT_EQ(host.pages.back(), "_special.htm");
    EXPECT_TRUE(host.metronomeOn);
    EXPECT_EQ(host.interval, 1000u);
    ASSERT_EQ(runner.Walk().Count(), 156);

    std::vector<FakeHost::Mark> stepMarks;
    int beats = 0;
    bool stopped = false;
    while (!stopped && beats < 200) {
        ++beats;
        stopped = beat();
        // The mark of a beat is kept only when the beat did not stop the exercise.
        if (!host.marks.empty() && !stopped)
            stepMarks.push_back(host.marks.back());
        if (beats <= 2) {
            // Count-in clicks, short, with nothing marked.
            EXPECT_EQ(host.notes.back(), (FakeHost::Note{76, 9}));
            EXPECT_EQ(host.lengths.back(), TDrillRunner::CountInLengthMs);
            EXPECT_TRUE(host.marks.empty());
        }
        // The first step, beat 3, writes note 40 on the staff unspelled, the open sixth string.
        if (beats == 3) {
            EXPECT_EQ(host.staff, (std::vector<FakeHost::Note>{{40 + user.StaffOctaveOffset(), 0}}));
        }
    }
    // 2 count-in beats, 156 steps, a silent beat, and the stop on the next beat.
    EXPECT_EQ(beats, 2 + 156 + 1 + 1);
    EXPECT_FALSE(drill.Running);
    EXPECT_FALSE(host.metronomeOn);
    // Channel 0 carries only step notes, channel 9 the clicks, so counting channel 0 counts the
    // steps played.
    const auto stepNotes = std::count_if(host.notes.begin(), host.notes.end(),
                                         [](const FakeHost::Note& n) { return n.channel == 0; });
    EXPECT_EQ(stepNotes, 156);
    // The marks of beats 3 and 16: string 6 open in sharps (E), then fret 12 in flats.
    ASSERT_GE(stepMarks.size(), 14u);
    EXPECT_EQ(stepMarks[0], (FakeHost::Mark{6, 0, NoteDotMark(4, true)}));
    EXPECT_EQ(stepMarks[13], (FakeHost::Mark{6, 12, NoteDotMark(4, false)}));
}

// The metronome hands out each beat's time ahead; the sound goes to the host
// stamped with it, and the beat's messages only show.
TEST_F(DrillRunnerTest, PacingTicksGoAheadStampedWithTheirBeatAndTheWindowOnlyShows)
{
    using std::chrono::milliseconds;
    host.soundAhead = true;
    drill.DrillType = dtPosToNotePacing;
    drill.Pacing = true;
    drill.TickOn = true;
    drill.BeatsPerStep = 2;
    drill.FromString = drill.ToString = QString;
    drill.FromFret = drill.ToFret = QFret;
    ASSERT_TRUE(runner.StartDrill());
    for (int k = 1; k <= 5; ++k)
        runner.ScheduleBeat(milliseconds(250 * k));
    // A tick on the first beat of every step of two beats.
    EXPECT_EQ(host.scheduled, (std::vector<FakeHost::Scheduled>{{76, 9, TDrillRunner::TickLengthMs, milliseconds(500)},
                                                                {76, 9, TDrillRunner::TickLengthMs, milliseconds(1000)}}));
    // The question shows on the window's own beat, but its tick was already handed out ahead, so
    // nothing is played or stopped here.
    beat();
    beat();
    EXPECT_EQ(drill.State, TVtrDrill::stAwaitingAnswer); // the question shows
    EXPECT_TRUE(host.notes.empty());                     // its tick was given ahead
    EXPECT_TRUE(host.stopped.empty());

    // A new tempo or a stop: what was handed out and has not come is dropped,
    // and the beats handed out next count on from the last beat stepped.
    host.scheduled.clear();
    runner.DropScheduledBeats();
    EXPECT_EQ(host.drops, 1);
    // With two beats stepped before the drop, 3000 ms gets no tick and 3250 ms does.
    runner.ScheduleBeat(milliseconds(3000));
    runner.ScheduleBeat(milliseconds(3250));
    EXPECT_EQ(host.scheduled, (std::vector<FakeHost::Scheduled>{{76, 9, TDrillRunner::TickLengthMs, milliseconds(3250)}}));
}

// At 120 MM each beat is 500 ms: two short count-in clicks, then one note per walk step lasting
// one beat at 500 * (3 + i) ms.
TEST_F(DrillRunnerTest, ExerciseBeatsGoAheadAsCountInClicksThenStepNotesOfOneBeat)
{
    using std::chrono::milliseconds;
    host.soundAhead = true;
    drill.PacerMM = 120;
    drill.ToFret = 19;
    ASSERT_TRUE(runner.StartExercise(ekShuttle));
    const int count = runner.Walk().Count();
    // Four beats more than needed are handed out; the check on the size shows those extra beats
    // schedule nothing.
    for (int k = 1; k <= count + 4; ++k)
        runner.ScheduleBeat(milliseconds(500 * k));
    ASSERT_EQ(int(host.scheduled.size()), 2 + count);
    EXPECT_EQ(host.scheduled[0], (FakeHost::Scheduled{76, 9, TDrillRunner::CountInLengthMs, milliseconds(500)}));
    EXPECT_EQ(host.scheduled[1], (FakeHost::Scheduled{76, 9, TDrillRunner::CountInLengthMs, milliseconds(1000)}));
    for (int i = 0; i < count; ++i) {
        const FakeHost::Scheduled& step = host.scheduled[size_t(2 + i)];
        EXPECT_EQ(step, (FakeHost::Scheduled{runner.Walk().Step(i).note, 0, 500, milliseconds(500 * (3 + i))}))
            << i;
    }
    // The window marks the steps and sounds nothing itself.
    beat();
    beat();
    beat();
    EXPECT_EQ(host.marks.size(), 1u);
    EXPECT_TRUE(host.notes.empty());
}

// A refused exercise shows exactly one message, leaves the drill stopped and never turns the
// metronome on.
TEST_F(DrillRunnerTest, ExerciseThatCannotBeBuiltSaysWhyAndDoesNotStart)
{
    // A guitar has no string 0: the one-string walk of kind 4 cannot be placed.
    EXPECT_FALSE(runner.StartExercise(ekFirstOneString));
    EXPECT_FALSE(drill.Running);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error AN 0");
    EXPECT_FALSE(host.metronomeOn);
}

TEST_F(DrillRunnerTest, MajorKeyNeedsAnAreaOfTwelvePlaces)
{
    struct Case {
        bool key;
        int toFret;
        bool starts;
    };
    for (const Case c : {Case{true, 4, false}, Case{true, 5, true}, Case{false, 0, true}}) {
        CaseRun run(guitar);
        run.drill.DrillType = dtNoteToPos;
        run.drill.RestrictToKey = c.key;
        run.drill.FromString = 5;
        run.drill.ToString = 6;
        run.drill.FromFret = 0;
        run.drill.ToFret = c.toFret;
        EXPECT_EQ(run.runner.StartDrill(), c.starts);
        EXPECT_EQ(run.drill.Running, c.starts);
        EXPECT_EQ(run.host.messages.empty(), c.starts);
        if (!c.starts) {
            EXPECT_EQ(run.host.messages[0], TDrillRunner::AreaTooSmallText);
        }
    }
}

} // namespace

namespace {

// The fixture drill is reused for both cases, so it is stopped at the end of each one before the
// next start.
TEST_F(DrillRunnerTest, TheKeyboardPageCanOfferThePianoPictureToClick)
{
    for (bool clickable : {false, true}) {
        host.clickableKeyboard = clickable;
        startOnOnePlace(dtPosToNote);
        // A clickable keyboard adds the clickable piano image and its own wording; the shortcut
        // picture appears either way.
        EXPECT_EQ(host.pageText.find("<img src=kbd.bmp<!--#calc inc --> border=0>") != std::string::npos, clickable);
        EXPECT_EQ(host.pageText.find("or use the keyboard shortcuts shown above.") != std::string::npos, clickable);
        EXPECT_EQ(host.pageText.find("To answer, click on the piano or use the above keyboard shortcuts.") !=
                      std::string::npos,
                  !clickable);
        EXPECT_NE(host.pageText.find("<img src=kbdshortcuts.bmp"), std::string::npos);
        runner.StopDrill();
    }
}

} // namespace

namespace {

// A key command is taken only while a plain position-to-note question waits: not after the answer,
// and never in a pacing drill, which shows its answers itself.
TEST_F(DrillRunnerTest, KeyCommandsGoOnWhileTheDrillWaitsOrPaces)
{
    // Between questions: the answer is given, the next question not yet asked.
    startOnOnePlace(dtPosToNote);
    ASSERT_TRUE(runner.PageCommand("^Key.7"));
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
    EXPECT_FALSE(runner.PageCommand("^Key.7"));
    runner.StopDrill();

    // A pacing drill asks and shows its answers itself.
    drill.DrillType = dtPosToNotePacing;
    drill.Pacing = true;
    ASSERT_TRUE(runner.StartDrill());
    beat();
    ASSERT_EQ(drill.State, TVtrDrill::stAwaitingAnswer);
    EXPECT_FALSE(runner.PageCommand("^Key.7"));
}

} // namespace

namespace {

// Each answer reaches AnswerJudged once with its verdict, the asked place and note, the answered
// pitch class, the response time and the drill type as an int.
TEST_F(DrillRunnerTest, EveryJudgedAnswerIsToldWithItsVerdictAndTime)
{
    using Verdict = JudgedAnswer::Verdict;
    struct Case {
        const char* name;
        TDrillType type;
        int delayMs;
        int string;  // the place clicked (note to position)
        int fret;
        int noteOffset;  // added to the question's note
        Verdict verdict;
    };
    // The question: string 5, fret 5 (D3); string 6, fret 10 is the same note outside the area.
    constexpr int AskedString = 5;
    constexpr int AskedFret = 5;
    const Case cases[] = {
        {"right", dtNoteToPos, 900, AskedString, AskedFret, 0, Verdict::Right},
        {"slow", dtNoteToPos, 3500, AskedString, AskedFret, 0, Verdict::Slow},
        {"wrong", dtNoteToPos, 900, AskedString, AskedFret + 1, 1, Verdict::Wrong},
        {"wrong octave", dtNoteToPos, 900, 3, 7, 12, Verdict::WrongOctave},
        {"other place", dtNoteToPos, 900, 6, 10, 0, Verdict::OtherPlace},
        {"away a minute", dtNoteToPos, 60000, AskedString, AskedFret, 0, Verdict::Slow},
        {"wrong name", dtPosToNote, 1200, AskedString, AskedFret, 2, Verdict::Wrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun run(guitar);
        std::vector<JudgedAnswer> told;
        run.runner.AnswerJudged = [&](const JudgedAnswer& answer) { told.push_back(answer); };
        run.drill.DrillType = c.type;
        run.drill.Timed = true;
        // With a 3000 ms answer time, 900 ms is in time and 3500 ms is slow.
        run.drill.AnswerTimeMs = 3000;
        run.drill.FromString = run.drill.ToString = AskedString;
        run.drill.FromFret = run.drill.ToFret = AskedFret;
        ASSERT_TRUE(run.runner.StartDrill());
        run.host.step(TDrillRunner::ReadyPauseMs);
        run.host.step(c.delayMs);
        // The offset picks the answered note: +1 a wrong note, +12 the octave above (string 3 fret
        // 7), +2 a wrong name in the key command.
        const int note = run.drill.QNote + c.noteOffset;
        if (c.type == dtNoteToPos)
            ASSERT_TRUE(run.runner.Answer(c.fret, c.string, 0, note));
        else
            ASSERT_TRUE(run.runner.PageCommand("^Key." + std::to_string(note % 12)));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].verdict, c.verdict);
        // The reported place is always the asked place, even when another place was clicked.
        EXPECT_EQ(told[0].string, AskedString);
        EXPECT_EQ(told[0].fret, AskedFret);
        EXPECT_EQ(told[0].askedNote, guitar.NoteAt(AskedString, AskedFret));
        EXPECT_EQ(told[0].answeredNote % 12, note % 12);
        EXPECT_EQ(told[0].responseMs, static_cast<uint32_t>(c.delayMs));
        EXPECT_EQ(told[0].drillType, static_cast<int>(c.type));
    }
}

} // namespace
