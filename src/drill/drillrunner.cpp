/*
 * Runs the drills for the window through DrillHost and keeps the run's state in the shared
 * TVtrDrill. StartDrill or StartExercise set up a run; question-and-answer drills then go
 * NextQuestion, ShowQuestion, Answer, and a pause continuation asks again. Pacing drills and
 * exercises are driven by the metronome: MetronomeStep and ScheduleBeat run on the timer's thread
 * and only count, post messages or hand out sound, and HandleMessage does the showing and sounding
 * on the window's thread. The counter m_run, raised by every start and stop, makes delayed
 * continuations of an older run do nothing.
 */
#include "drill/drillrunner.h"

#include "base/textutil.h"
#include "base/useroptions.h"
#include "drill/drill.h"
#include "drill/drillhost.h"
#include "instrument/guitarmodel.h"
#include "instrument/markcodes.h"
#include "instrument/notenames.h"
#include "sound/midichannels.h"
#include "users/user.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace {

// The note-to-position page: the spacer beside the name is the area's centre
// minus this, and leaves this much of the page free on the right.
constexpr int SpacerLead = 35;
// For example, with a page 600 wide the spacer is at most 525.
constexpr int SpacerRoom = 75;

// The prefix of the page links that PageCommand takes as a pitch-class answer.
constexpr const char* KeyCommand = "^Key.";

// "C", "D<sup>b</sup>", "C<sup>#</sup>", with the octave as a subscript
// (middle C, 60, is C<sub>3</sub>, or C<sub>4</sub> in scientific numbers).
// In a major key the key's notes take its letters: G-flat major's B is
// C<sup>b</sup>, in the octave of its C.
std::string noteLabel(int note, bool flats, int keyTonic, bool scientific)
{
    // Indexed by the spelling's letter, so that letter must lie in 0 to 6.
    static const char* const letters[7] = {"C", "D", "E", "F", "G", "A", "B"};
    const NoteSpelling spelling = SpellingInKey(note, !flats, keyTonic);
    std::string label = letters[spelling.letter];
    if (spelling.accidental < 0)
        label += "<sup>b</sup>";
    else if (spelling.accidental > 0)
        label += "<sup>#</sup>";
    return label + "<sub>" + std::to_string(SpelledOctave(note, spelling, scientific)) + "</sub>";
}

// Searches uppercase copies of both strings, so "<SUB>" also finds "<sub>". The position returned
// is used as an index into the unchanged `text`.
size_t findNoCase(const std::string& text, const std::string& what, size_t from = 0)
{
    return UpperCase(text).find(UpperCase(what), from);
}

// Replaces the element from `open` to its `close` (both included).
void replaceElement(std::string& text, const std::string& open, const std::string& close,
                    const std::string& with)
{
    // Only the first `open` is replaced, and `close` is searched from there on. With neither
    // found, or only `open`, the text stays as it is.
    const size_t start = findNoCase(text, open);
    if (start == std::string::npos)
        return;
    const size_t end = findNoCase(text, close, start);
    if (end == std::string::npos)
        return;
    // The length runs to the end of `close`. In "a<oe>x</oe>b" start is 1 and end is 6, so 6 + 5 -
    // 1 = 10 characters, "<oe>x</oe>", are replaced.
    text.replace(start, end + close.size() - start, with);
}

} // namespace

// m_self holds a pointer to this runner and dies with it. Continuations keep only weak copies, so
// they can tell whether the runner still exists.
TDrillRunner::TDrillRunner(TVtrDrill& drill, DrillHost& host, const GuitarModel& instrument, TUser& user)
    : m_drill(drill), m_host(host), m_instrument(instrument), m_user(user),
      m_self(std::make_shared<TDrillRunner*>(this))
{
    // By default the seed is the low 32 bits of the tick clock; tests can set SeedSource to a
    // fixed seed.
    SeedSource = [this] { return static_cast<uint32_t>(m_host.Now()); };
    // The drill reaches the runner only through these two callbacks, so the destructor clears
    // them.
    m_drill.OnAskNewQuestion = [this] { NextQuestion(true); };
    m_drill.OnSpecialStep = [this] { playExerciseStep(); };
}

TDrillRunner::~TDrillRunner()
{
    // Without this the drill could call into a runner that no longer exists.
    m_drill.OnAskNewQuestion = nullptr;
    m_drill.OnSpecialStep = nullptr;
}

// A step is dropped if the runner is gone, or if a start or stop raised m_run since it was
// scheduled.
void TDrillRunner::afterInRun(int ms, std::function<void()> step)
{
    std::weak_ptr<TDrillRunner*> self = m_self;
    // Copied by value, so the continuation compares the run it was made in with the run current
    // when it fires.
    const uint32_t run = m_run;
    m_host.After(ms, [self, run, step = std::move(step)] {
        const auto alive = self.lock();
        if (alive && (*alive)->m_run == run)
            step();
    });
}

bool TDrillRunner::StartDrill()
{
    // A start that arrives while one is under way (a second F2) is ignored.
    if (m_starting)
        return false;
    // Clears m_starting on every return and on an exception, so a start that fails never blocks
    // later starts.
    struct StartingGuard {
        bool& flag;
        explicit StartingGuard(bool& f) : flag(f) { flag = true; }
        ~StartingGuard() { flag = false; }
    } guard(m_starting);
    TVtrDrill& d = m_drill;
    // An exercise needs a built walk with at least one step.
    if (d.DrillType == dtSpecial && m_walk.Count() == 0)
        return false;
    // The area is inclusive at both ends. Frets 0 to 3 on strings 1 to 3 give 4 x 3 = 12 places
    // and pass; frets 0 to 2 give 9 and are refused while RestrictToKey is set.
    const int places = (d.ToFret - d.FromFret + 1) * (d.ToString - d.FromString + 1);
    // A major key holds only seven of the twelve notes.
    if (d.DrillType != dtSpecial && d.RestrictToKey && places < 12) {
        m_host.ShowMessage(AreaTooSmallText);
        return false;
    }
    // The drill is re-seeded at every start, even one that finds it already running.
    d.Seed(SeedSource ? SeedSource() : 0);
    // startRun is skipped when the drill is already running: the start is then only a re-seed.
    if (!d.Running) {
        m_host.ShowPage(std::string());
        m_host.Silence();
        startRun();
        // Only now does the drill count as running: the window's running look
        // (no hover names, no floating staff) asks it.
        m_host.ShowRunning(true);
    }
    return true;
}

void TDrillRunner::startRun()
{
    TVtrDrill& d = m_drill;
    // Continuations from the previous run, such as a pending answer pause or a delayed second
    // course, now do nothing.
    ++m_run;
    m_host.ClearMarks();
    // The beats handed out ahead and the beats stepped both count from zero, so the exercise index
    // in ScheduleBeat matches playExerciseStep.
    m_beatsAhead = 0;
    m_beatsStepped = 0;
    d.BeatCount = 0;
    d.StepCount = 0;
    d.QNote = -1;
    d.CourseDelayMs = m_user.DoubleCourseDelay();
    // The area is shown and the page text cleared only on the move from idle.
    if (d.State == TVtrDrill::stIdle) {
        d.State = TVtrDrill::stStarted;
        m_host.ShowArea(d.FromString, d.ToString, d.FromFret, d.ToFret, d.ShowArea);
        d.Running = true;
        d.PageText.clear();
    }
    if (d.DrillType == dtSpecial)
        m_host.ShowPage("_special.htm");
    else if (d.DrillType == dtPosToNotePacing)
        m_host.ShowPage("_mode1.htm");
    else
        m_host.ShowPage("_ready.htm");
    // Only these two types get a ready pause before their first question. The other types wait for
    // the metronome, which is enabled below only when Pacing is set.
    if (d.DrillType == dtPosToNote || d.DrillType == dtNoteToPos) {
        // afterInRun drops this step if a stop or a new start comes first. Running is checked
        // again as well.
        afterInRun(ReadyPauseMs, [this] {
            if (!m_drill.Running)
                return;
            NextQuestion(true);
            if (m_drill.DrillType == dtPosToNote)
                m_host.ShowKeyboardPanel();
        });
    }
    // Pacing drills ask their first question at a metronome step;
    // question-and-answer drills use the metronome for nothing.
    m_host.SetMetronome(d.Pacing, MetronomeInterval(d.PacerMM, d.StepBeats(), m_halfTime));
}

bool TDrillRunner::StartExercise(int kind)
{
    TVtrDrill& d = m_drill;
    if (d.Running || m_starting)
        return false;
    // On failure nothing in the drill has been changed yet.
    if (!m_walk.Build(kind, m_instrument)) {
        m_host.ShowMessage(m_walk.Error());
        return false;
    }
    m_exerciseCount = m_walk.Count();
    // playExerciseStep raises the index before use: -2 and -1 are the two count-in clicks and 0 is
    // the first step.
    m_exerciseIndex = ExerciseCountInStart;
    d.FromString = m_instrument.FirstString();
    d.ToString = m_instrument.LastString();
    d.FromFret = 0;
    // A ToFret above the instrument's last fret is lowered to it, and a negative one is raised to
    // 0.
    d.ToFret = std::clamp(d.ToFret, 0, m_instrument.GetValue(GuitarModel::viFretMax));
    d.ShowArea = false;
    d.Pacing = true;
    d.TickOn = false;
    d.PacerQ = 1;
    d.PacerA = 1;
    d.BeatsPerStep = 1;
    d.TickNote = ExerciseTickNote;
    d.FbdPlayNote = false;
    d.FbdPlayChord = false;
    d.DrillType = dtSpecial;
    // StartDrill refuses an exercise whose walk has no steps.
    return StartDrill();
}

unsigned TDrillRunner::MetronomeInterval(int mm, int stepBeats, bool halfTime)
{
    // Both factors are at least 1, so there is no division by zero. MM 60 with 2 beats per step in
    // half time gives 2 x 2 x 60 = 240 per minute, so 250 ms.
    const int perMinute = (halfTime ? 2 : 1) * std::max(stepBeats, 1) * std::max(mm, 1);
    return static_cast<unsigned>(60000 / perMinute);
}

void TDrillRunner::SetTempo(int mm, bool halfTime)
{
    m_halfTime = halfTime;
    m_drill.PacerMM = mm;
    // The new interval takes effect at once only while a pacing run is going. Otherwise startRun
    // uses PacerMM and m_halfTime at the next start.
    if (m_drill.Running && m_drill.Pacing)
        m_host.SetMetronome(true, MetronomeInterval(mm, m_drill.StepBeats(), halfTime));
}

void TDrillRunner::MetronomeStep()
{
    // DropScheduledBeats resets the ahead count to this count.
    ++m_beatsStepped;
    try {
        // Exercises are checked first: StartExercise also sets Pacing, so the order decides which
        // step runs.
        if (m_drill.DrillType == dtSpecial)
            exerciseStep();
        else if (m_drill.Pacing)
            pacingStep();
    } catch (const std::exception&) {
        // Shown once by the window's thread, which the stop reaches.
        m_timerFailed = true;
        // No message box is shown from the timer's thread. StopDrill shows the error when the stop
        // reaches it.
        m_host.Post(StopMessage, 0, 0);
    }
}

void TDrillRunner::ScheduleBeat(std::chrono::nanoseconds at)
{
    const TVtrDrill& d = m_drill;
    // Beat 1 is index -2 and beat 2 is index -1, the two count-in clicks. Beat 3 is index 0, the
    // first note, the same order playExerciseStep follows.
    const int beat = ++m_beatsAhead;
    if (d.DrillType == dtSpecial) {
        const int index = ExerciseCountInStart + beat;
        if (index < 0) {
            // Beat is at least 1, so this branch is taken only for the two count-in indices.
            m_host.ScheduleNote(d.TickNote, MidiChannel::Metronome, CountInLengthMs, at);
        } else if (index < m_exerciseCount.load()) {
            // Each step's note lasts until the next step.
            const int lengthMs =
                std::min<int>(NoteLengthMs, int(MetronomeInterval(d.PacerMM, d.StepBeats(), m_halfTime)));
            // At MM 120 with one beat per step the interval is 500 ms, so each note lasts 500 ms
            // instead of NoteLengthMs.
            const int note = m_walk.Step(index).note;
            m_host.ScheduleNote(note, MidiChannel::Note, lengthMs, at);
            // The second string of a double course is stamped CourseDelayMs after the first, the
            // same gap soundNote leaves.
            if (m_instrument.DoubleCourses())
                m_host.ScheduleNote(note, MidiChannel::DoubleCourse, lengthMs,
                                    at + std::chrono::milliseconds(d.CourseDelayMs));
        }
    } else if (d.Pacing && d.TickOn && beat % d.StepBeats() == 0) {
        // A tick is handed out only on every StepBeats-th beat, the beat on which pacingStep's
        // BeatCount returns to 0.
        m_host.ScheduleNote(d.TickNote, MidiChannel::Metronome, TickLengthMs, at);
    }
}

void TDrillRunner::DropScheduledBeats()
{
    // The next beat handed out follows the last one stepped, so dropped beats are handed out
    // again.
    m_beatsAhead = m_beatsStepped.load();
    m_host.DropScheduledSound();
}

void TDrillRunner::pacingStep()
{
    TVtrDrill& d = m_drill;
    const std::int64_t now = m_host.Now();
    // BeatCount cycles from 0 to StepBeats - 1, and StepCount cycles from 0 to PacerQ + PacerA -
    // 1. With one beat per step and PacerQ = PacerA = 1, the first step brings StepCount to 1 (a
    // question) and the next brings it to 0 (the answer).
    if (++d.BeatCount >= d.StepBeats()) {
        d.BeatCount = 0;
        if (++d.StepCount >= d.PacerQ + d.PacerA)
            d.StepCount = 0;
    }
    // Each message carries the time it was posted, so HandleMessage can drop it if it arrives too
    // late.
    m_host.Post(TickMessage, d.BeatCount, now);
    // A step of several beats asks and answers on its first beat only.
    if (d.BeatCount != 0)
        return;
    // Counts from 2 to PacerQ + PacerA - 1 post nothing: the question stays up for those steps.
    if (d.StepCount == 0)
        m_host.Post(ShowAnswerMessage, 0, now);
    else if (d.StepCount == 1)
        m_host.Post(NextQuestionMessage, 0, now);
}

void TDrillRunner::exerciseStep()
{
    // The index is moved on by playExerciseStep on the window's thread. Once it reaches the walk's
    // count, after the silent beat past the last step, the next step stops the run.
    const int index = m_exerciseIndex.load();
    if (index >= 1 && index >= m_exerciseCount.load())
        m_host.Post(StopMessage, 0, 0);
    else
        m_host.Post(NextQuestionMessage, 0, m_host.Now());
}

bool TDrillRunner::fresh(std::int64_t posted, int limitMs) const
{
    // A message posted at tick 1000 with a 250 ms limit is still fresh while Now is below 1250.
    return m_host.Now() < posted + limitMs;
}

bool TDrillRunner::HandleMessage(int message, std::intptr_t wParam, std::int64_t lParam)
{
    TVtrDrill& d = m_drill;
    switch (message) {
    case NextQuestionMessage: {
        // Stale or late messages are consumed without acting, and still return true.
        if (!fresh(lParam, StepAgeLimitMs) || !d.Running)
            return true;
        // The number in the error message tells whether the error came from the question step.
        int step = 0;
        try {
            step = 1;
            NextQuestion(true);
        } catch (const std::exception&) {
            m_host.Post(StopMessage, 0, 0);
            m_host.ShowMessage("Error DoAutoQ #" + std::to_string(step));
        }
        return true;
    }
    case ShowAnswerMessage:
        // The pacing drill's answer: shown and sounded, never judged.
        if (fresh(lParam, StepAgeLimitMs) && d.Running && d.Pacing && d.DrillType != dtSpecial &&
            d.QNote >= 0)
            Answer(d.QFret, d.QStringNumber, 0, d.QNote);
        return true;
    case TickMessage:
        // Ticks have a much tighter age limit than steps, because a late tick is audibly out of
        // time.
        if (fresh(lParam, TickAgeLimitMs) && d.Running)
            tick(wParam);
        return true;
    default:
        return false;
    }
}

void TDrillRunner::tick(std::intptr_t beatCount)
{
    // Only the first beat of a step ticks. When sound is given ahead, ScheduleBeat has already
    // handed out the tick.
    if (!m_drill.TickOn || beatCount != 0 || m_host.SoundAhead())
        return;
    // TickLengthMs is longer than most intervals, so the previous tick is stopped first; otherwise
    // the same key would not strike again.
    m_host.StopNote(m_drill.TickNote, MidiChannel::Metronome);
    m_host.PlayNote(m_drill.TickNote, MidiChannel::Metronome, TickLengthMs);
}

void TDrillRunner::playExerciseStep()
{
    // This is playExerciseStep, which the constructor wires to the drill's OnSpecialStep. The
    // index is raised before use: from -3 the first two calls give -2 and -1.
    const int index = ++m_exerciseIndex;
    if (index < 0) {
        // The count-in: two clicks before the first step.
        if (!m_host.SoundAhead())
            m_host.PlayNote(m_drill.TickNote, MidiChannel::Metronome, CountInLengthMs);
        return;
    }
    // This is the index equal to Count(). exerciseStep posts the stop on the following metronome
    // step.
    if (index >= m_walk.Count())
        return; // the silent beat before the stop
    const ExerciseStep& step = m_walk.Step(index);
    // The step is copied into the question fields, so the Q fields describe what is currently
    // marked.
    m_drill.QStringNumber = step.string;
    m_drill.QFret = step.fret;
    m_drill.QNote = step.note;
    m_drill.QFlat = step.flat;
    // When sound is given ahead, ScheduleBeat has already handed out this note, so it is only
    // marked here.
    if (!m_host.SoundAhead())
        soundNote(step.note);
    m_host.SetMark(step.string, step.fret, step.colour);
    if (m_host.StaffShown())
        m_host.AddStaffNote(step.note + m_user.StaffOctaveOffset(), step.flat);
}

void TDrillRunner::StopDrill()
{
    // Raised before anything else, so pending continuations of this run are dropped even if the
    // steps below throw.
    ++m_run; // a pending pause finds nothing to do
    try {
        m_host.SetMetronome(false, MetronomeInterval(m_drill.PacerMM, m_drill.StepBeats(), m_halfTime));
        m_host.Silence();
        m_drill.State = TVtrDrill::stIdle;
        m_drill.Running = false;
        m_drill.PageText.clear();
        m_host.ShowPage(std::string());
        m_host.ClearStaff();
        m_host.HideArea();
        m_host.ClearMarks();
    } catch (const std::exception&) {
        m_host.ShowMessage("Error on stop");
    }
    // Done outside the try block, so the window leaves its running look even when the stop fails
    // part way.
    m_host.ShowRunning(false);
    // The flag is read and cleared in one step. The message is shown at most once in this runner's
    // lifetime, since m_timerFailureShown is never reset.
    if (m_timerFailed.exchange(false) && !m_timerFailureShown) {
        m_timerFailureShown = true;
        m_host.ShowMessage("Error SD Timer #1  MSG=" + std::to_string(NextQuestionMessage));
    }
}

void TDrillRunner::NextQuestion(bool newQuestion)
{
    int step = 0;
    try {
        step = 1;
        m_host.Silence();
        // Set before the choice. The question is shown only if the state is still stAwaitingAnswer
        // after ChooseQuestion.
        m_drill.State = TVtrDrill::stAwaitingAnswer;
        if (newQuestion) {
            step = 2;
            m_host.ClearMarks();
            m_host.ClearStaff();
            step = 3;
            m_drill.ChooseQuestion();
        }
        if (m_drill.State == TVtrDrill::stAwaitingAnswer) {
            step = 4;
            ShowQuestion(newQuestion);
            // Answer subtracts this stamp from the clock in unsigned 32-bit arithmetic, so the
            // elapsed time comes out right even when the low bits wrap.
            m_drill.QuestionTick = static_cast<uint32_t>(m_host.Now());
        }
    } catch (const std::exception&) {
        m_host.ShowMessage("Drill.Test ERROR #" + std::to_string(step));
    }
}

void TDrillRunner::ShowQuestion(bool mark)
{
    TVtrDrill& d = m_drill;
    if (d.DrillType == dtSpecial)
        return; // the exercise's step marked and sounded its place
    if (!d.IsNoteToPos()) {
        // Only a non-pacing position-to-note question clears the result label and shows the piano
        // page.
        if (d.DrillType == dtPosToNote && !d.Pacing) {
            m_host.SetResult(std::string(), ResultPanelColour);
            m_host.ShowKeyboardPanel();
            showDrillPage(keyboardPage());
        }
        // A hidden question has no mark and is always sounded, whatever "Play Q note" says.
        const bool hidden = d.IsHiddenQuestion();
        if (mark && !hidden)
            m_host.SetMark(d.QStringNumber, d.QFret, mkQuestion);
        if (m_host.PlayQuestionNote() || hidden)
            soundNote(d.QNote);
        return;
    }
    // A repeated question keeps the staff note already there, so the note is added only for a new
    // question.
    if (mark)
        m_host.AddStaffNote(d.QNote + m_user.StaffOctaveOffset(), d.QFlat);
    showDrillPage(noteToPosPage());
    if (m_host.PlayQuestionNote())
        soundNote(d.QNote);
}

std::string TDrillRunner::keyboardPage() const
{
    // Shown only when custom keys and case-sensitive keys are both set.
    const bool caseSensitive =
        m_user.GetBoolSetting(UserOptions::bCustomKeys) && m_user.GetBoolSetting(UserOptions::bCaseSensitiveKeys);
    return std::string("<center><img src=blank.bmp transp width=2 height=150><br>") +
           "<img src=kbdshortcuts.bmp<!--#calc inc --> transp>" +
           (caseSensitive ? "<br><font size=1 color=gray>(CASE SENSITIVE)</FONT>" : "") +
           (m_host.ClickableKeyboard()
                ? std::string("<P><font color=silver size=-1>To answer, click on a note name, on the piano keys, <br>") +
                      "<img src=kbd.bmp<!--#calc inc --> border=0><br>" +
                      "or use the keyboard shortcuts shown above."
                : std::string("<P><font color=silver size=-1>To answer, click on the piano ") +
                      "or use the above keyboard shortcuts.") +
           "<p>To change the keyboard shortcuts, <a href=\"^CustomizeKeys\"><font color=silver><b>click "
           "here</b></font></a>";
}

std::string TDrillRunner::noteToPosPage() const
{
    const TVtrDrill& d = m_drill;
    // Room is never negative, so the clamp below always has a valid range.
    const int room = std::max(0, m_host.PageWidth() - SpacerRoom);
    // The name sits roughly under the drill area. With the centre at 300 on a 600-wide page the
    // spacer is 265; a centre left of 35 gives 0.
    const int spacer = std::clamp(m_host.AreaCentreX() - SpacerLead, 0, room);
    std::string name = noteLabel(d.QNote, d.QFlat, d.RestrictToKey ? d.KeyTonic : NoKeyTonic,
                                 m_user.GetBoolSetting(UserOptions::bScientificOctaves));
    // The octave digit is written large enough to read at a glance.
    const size_t sub = findNoCase(name, "<SUB>");
    const size_t subEnd = findNoCase(name, "</SUB>");
    // The closing tag is handled first, so the opening position stays valid. The value 5 is the
    // length of "<SUB>", so the font opens just inside the subscript.
    if (sub != std::string::npos && subEnd != std::string::npos && subEnd > sub) {
        name.insert(subEnd, "</b></font>");
        name.insert(sub + 5, "<font size=5><b>");
    }
    // A white name is invisible on the white page: only the staff shows the note.
    const std::string colour = m_host.StaffAndNote() ? "" : "color=white";
    // The <oe>, <err> and <ok> marks around the name are what Answer later finds and rewrites for
    // SLOW, WRONG OCTAVE, a red name or a blue name.
    std::string page = "<table><tr><td><img src=blank.bmp width=" + std::to_string(spacer) +
                       " height=92></td><td>" + "<font " + colour + " size=7><oe><err><ok>" + name +
                       "</ok></err></oe></font>" + "<br><slow></td></tr></table>" + "<center>" + "<p>";
    if (d.Pacing)
        page += std::string("<font color=silver>") + "pacing drill in progress" + "<br>" +
                "<br>follow the notes called out" + "<br>locate them on the fretboard" +
                "<br>play your instrument in sync with the program" + "</center>" + "</font>";
    else
        page += std::string("Click the answer on the fretboard") + "</font>";
    return page;
}

void TDrillRunner::showDrillPage(const std::string& text)
{
    m_drill.PageText = text;
    // Each page gets a new name, so the viewer asks for its text again: serial 7 becomes "%8".
    ++m_drill.PageSerial;
    m_host.ShowDrillPage("%" + std::to_string(m_drill.PageSerial), m_drill.PageText);
}

void TDrillRunner::soundNote(int note)
{
    // Every note is given NoteLengthMs, whatever the drill's pace.
    m_host.PlayNote(note, MidiChannel::Note, NoteLengthMs);
    // A double course sounds its second string a moment later.
    if (m_instrument.DoubleCourses())
        afterInRun(m_drill.CourseDelayMs,
                   [this, note] { m_host.PlayNote(note, MidiChannel::DoubleCourse, NoteLengthMs); });
}

void TDrillRunner::markAnswerNote(int string, int fret)
{
    if (m_drill.FbdPlayChord) {
        // The chord text is kept in the drill as well as played.
        m_drill.ChordSpec = m_drill.AnswerChord();
        m_host.PlayChord(m_drill.ChordSpec, MidiChannel::Chord, NoteLengthMs);
    }
    if (m_drill.FbdPlayNote)
        soundNote(m_drill.QNote);
    // The dot is coded by pitch class, spelled with sharps unless the question asked for flats.
    m_host.SetMark(string, fret, NoteDotMark(PitchClassOf(m_drill.QNote), !m_drill.QFlat));
}

bool TDrillRunner::Answer(int fret, int string, int flags, int note)
{
    TVtrDrill& d = m_drill;
    // Clicks between questions, during the answer pause or after a stop are refused.
    if (!d.Running || d.State != TVtrDrill::stAwaitingAnswer)
        return false;
    d.ResponseMs = static_cast<uint32_t>(m_host.Now()) - d.QuestionTick;
    // Slow only applies to a timed drill whose answer took longer than AnswerTime. A slow answer
    // can still be right.
    const bool slow = d.Timed && static_cast<uint32_t>(d.AnswerTime()) < d.ResponseMs;
    bool right = false;
    if (!d.IsNoteToPos()) {
        // Position to note compares only pitch classes: any octave of the note is right.
        right = PitchClassOf(note) == PitchClassOf(d.QNote);
        // A pacing drill marks and sounds the answer whether or not it is right, but never shows a
        // verdict.
        if (right || d.Pacing) {
            markAnswerNote(d.QStringNumber, d.QFret);
            if (!d.Pacing) {
                m_host.AddStaffNote(d.QNote + m_user.StaffOctaveOffset(), d.QFlat);
                if (slow)
                    m_host.SetResult("SLOW", ResultSlowColour);
                else
                    m_host.SetResult("YES", ResultRightColour);
            }
        } else {
            m_host.SetResult("NO", ResultWrongColour);
            m_host.Beep();
        }
    } else {
        if (d.DrillType == dtNoteToPos)
            m_host.SetClickedPlace(string, fret);
        // Only a note-to-position drill tells the right pitch class in another octave apart from a
        // plain wrong answer.
        const bool wrongOctave =
            d.DrillType == dtNoteToPos && note != d.QNote && PitchClassOf(note) == PitchClassOf(d.QNote);
        // Right needs the exact note, a place inside the drill area, and an answer not flagged
        // afNotCounted.
        right = (flags & afNotCounted) == 0 && note == d.QNote && d.InArea(string, fret);
        if (right || d.Pacing) {
            markAnswerNote(string, fret);
            if (!d.Pacing) {
                std::string& page = d.PageText;
                if (slow) {
                    replaceElement(page, "<oe>", "</oe>", "<font color=blue size=4>SLOW</font>");
                } else {
                    // The closing position is found before the opening insert and used first, so
                    // both positions stay valid.
                    const size_t ok = findNoCase(page, "<ok>");
                    const size_t okEnd = findNoCase(page, "</ok>");
                    if (ok != std::string::npos && okEnd != std::string::npos) {
                        page.insert(okEnd, "</font>");
                        page.insert(ok, "<font color=blue>");
                    }
                }
                showDrillPage(page);
            }
        } else {
            // The wrong place is marked, but the question stays up for another try.
            m_host.SetMark(string, fret, mkWrongAnswer);
            std::string& page = d.PageText;
            if (wrongOctave) {
                replaceElement(page, "<oe>", "</oe>",
                               " <p> <font size=4 color=red><b>WRONG OCTAVE</b></font>");
            } else {
                // Only the first wrong answer turns the name red: the tag is
                // spoilt so that it is not found again.
                const size_t err = findNoCase(page, "<err>");
                if (err != std::string::npos) {
                    // "<err>" becomes "<exr>", so a later wrong answer no longer finds it.
                    page[err + 2] = 'x';
                    const size_t errEnd = findNoCase(page, "</err>", err);
                    if (errEnd != std::string::npos)
                        page.insert(errEnd, "</font>");
                    // Inserted after the closing tag, so `err` still points at the element's
                    // start.
                    page.insert(err, "<font color=red>");
                }
            }
            showDrillPage(page);
            m_host.Beep();
        }
    }

    // Answers that took 15 s or more are not recorded: the user was away.
    if (!d.Pacing && d.ResponseMs < RecordLimitMs)
        m_user.RecordAnswer(right, slow, TUser::FamilyOf(m_instrument), d.QFlat, d.QStringNumber, d.QFret);
    // Every judged answer of a question-and-answer drill is passed on, including ones too slow to
    // record.
    if (!d.Pacing && AnswerJudged)
        AnswerJudged(judged(right, slow, note, string, fret));
    // This state lasts only in a pacing drill. A judged answer goes on to stNextPending at once.
    if (right)
        d.State = TVtrDrill::stRight;
    if (!d.Pacing) {
        // Answers coming during the pause find a state other than stAwaitingAnswer and are
        // refused.
        d.State = TVtrDrill::stNextPending;
        // A wrong answer asks the same question again; a right one moves on.
        afterInRun(AnswerPauseMs, [this, right] {
            // Anything that changed the state during the pause, such as a stop or a new question,
            // cancels this one.
            if (m_drill.State == TVtrDrill::stNextPending)
                NextQuestion(right);
        });
    }
    return true;
}

JudgedAnswer TDrillRunner::judged(bool right, bool slow, int note, int string, int fret) const
{
    const TVtrDrill& d = m_drill;
    using Verdict = JudgedAnswer::Verdict;
    Verdict verdict = right ? (slow ? Verdict::Slow : Verdict::Right) : Verdict::Wrong;
    // The right note on a place outside the area, or a flagged click on the right note, is
    // reported as OtherPlace rather than Wrong.
    if (!right && d.IsNoteToPos() && note == d.QNote && !d.InArea(string, fret))
        verdict = Verdict::OtherPlace;
    else if (!right && d.DrillType == dtNoteToPos && note != d.QNote && PitchClassOf(note) == PitchClassOf(d.QNote))
        verdict = Verdict::WrongOctave;
    // The run number lets a listener group the answers by run.
    return {d.QStringNumber, d.QFret, d.QNote, note, verdict, d.ResponseMs, static_cast<int>(d.DrillType), m_run};
}

void TDrillRunner::FretboardClick(int string, int fret, int note)
{
    TVtrDrill& d = m_drill;
    // While no drill runs, a click only sounds the clicked note.
    if (!d.Running) {
        soundNote(note);
        return;
    }
    // Clicks outside the drill area and clicks in other drill types are ignored.
    if (d.DrillType == dtNoteToPos && d.State == TVtrDrill::stAwaitingAnswer && d.InArea(string, fret))
        Answer(fret, string, 0, note);
}

bool TDrillRunner::PageCommand(const std::string& text)
{
    const TVtrDrill& d = m_drill;
    if (!StartsWith(text, KeyCommand) || !d.Running || d.State != TVtrDrill::stAwaitingAnswer ||
        d.DrillType != dtPosToNote || d.Pacing)
        return false;
    // Takes at most two characters after the prefix: "^Key.11" gives 11 and "^Key.3" gives 3.
    const std::string digits = text.substr(std::char_traits<char>::length(KeyCommand), 2);
    const std::optional<int> pc = ParseInt(digits);
    // A command that does not parse to 0-11 is still taken (true) but answers nothing. Only the
    // pitch class is passed; the place is left as 0, 0.
    if (pc && *pc >= 0 && *pc < 12)
        Answer(0, 0, 0, *pc);
    return true;
}
