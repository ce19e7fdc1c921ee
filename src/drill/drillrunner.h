#pragma once

#include "drill/exercisewalk.h"
#include "drill/judgedanswer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DrillHost;
class GuitarModel;
class TUser;
class TVtrDrill;

// Every drill from start to stop. Question-and-answer drills ask a question,
// take the answer from the fretboard or the piano keyboard, judge it, record
// it in the user's progress map and ask again after a pause. Pacing drills and
// special exercises follow the metronome: its steps, on the timer's thread,
// only count and post window messages; the window hands them back here, where
// every question, answer and tick is shown or sounded. Owns no widget:
// everything it shows or sounds goes through the host.
class TDrillRunner {
public:
    // Window messages of the run.
    static constexpr int NextQuestionMessage = 0x40A; // lParam: tick count when posted
    static constexpr int ShowAnswerMessage = 0x414;   // lParam: tick count when posted
    static constexpr int TickMessage = 0x428;         // wParam: beat count; lParam: tick count
    static constexpr int StopMessage = 0x432;
    // A step message older than this is dropped: late steps never pile up.
    static constexpr int StepAgeLimitMs = 250;
    // A tick sounded later than this would be out of time: dropped.
    static constexpr int TickAgeLimitMs = 10;
    static constexpr int TickLengthMs = 5000;
    static constexpr int CountInLengthMs = 20;
    static constexpr int ExerciseTickNote = 76;
    // The special exercise's step index before its first count-in click.
    static constexpr int ExerciseCountInStart = -3;

    // Pauses of the run, in ms.
    static constexpr int ReadyPauseMs = 750;  // the ready page before the first question
    static constexpr int AnswerPauseMs = 400; // the verdict before the next question
    // Answers that took this long or longer are not recorded.
    static constexpr uint32_t RecordLimitMs = 15000;
    static constexpr int NoteLengthMs = 5000;

    // Colours of the result label, 0x00BBGGRR.
    static constexpr uint32_t ResultPanelColour = 0xFFFFFF;
    static constexpr uint32_t ResultRightColour = 0x00FF00;
    static constexpr uint32_t ResultSlowColour = 0x00FFFF;
    static constexpr uint32_t ResultWrongColour = 0x0000FF;

    // Answer flag: a click that does not count.
    static constexpr int afNotCounted = 2;

    static constexpr const char* AreaTooSmallText =
        "The selected area is too small for this drill.\r\n"
        "Either increase the area (use more frets and/or more strings)\r\n"
        "or select a chromatic mode (F3) instead of a major scale.";

    TDrillRunner(TVtrDrill& drill, DrillHost& host, const GuitarModel& instrument, TUser& user);
    ~TDrillRunner();
    TDrillRunner(const TDrillRunner&) = delete;
    TDrillRunner& operator=(const TDrillRunner&) = delete;

    // Starts the drill set up in the drill object; false when it did not start.
    bool StartDrill();
    // Builds the walk of special exercise `kind` on the instrument and starts
    // it at the drill's PacerMM, over frets 0 to the drill's ToFret (at most
    // the instrument's last fret); false, with a message, when it cannot.
    bool StartExercise(int kind);
    void StopDrill();

    // The metronome's period for a pace: 60000 / (h x beats per step x MM)
    // ms, h being 2 in half time.
    static unsigned MetronomeInterval(int mm, int stepBeats, bool halfTime);
    // A new pace from the "MM" slider and "Half time", also while running.
    void SetTempo(int mm, bool halfTime);
    bool HalfTime() const { return m_halfTime; }

    // One metronome step, on the timer's thread: counts and posts, nothing else.
    void MetronomeStep();
    // How long before its time a beat's sound is given to the output.
    static constexpr std::chrono::milliseconds SoundLookAhead{100};
    // A beat handed out ahead, on the timer's thread: its tick or exercise
    // note goes to the host stamped with `at`, the beat's time.
    void ScheduleBeat(std::chrono::nanoseconds at);
    // The beats handed out ahead will not come (a new tempo, a stop).
    void DropScheduledBeats();
    // A window message posted by the run; false when it is not one of the
    // run's (the stop message is the window's: it restores more than the drill).
    bool HandleMessage(int message, std::intptr_t wParam, std::int64_t lParam);

    const ExerciseWalk& Walk() const { return m_walk; }
    int ExerciseIndex() const { return m_exerciseIndex.load(); }
    // Asks a new question, or the current one again.
    void NextQuestion(bool newQuestion);
    void ShowQuestion(bool mark);
    // Judges one answer: a place and its note, or (position to note) a pitch
    // class. False when no answer was awaited.
    bool Answer(int fret, int string, int flags, int note);
    // A click on the fretboard: an answer while a note-to-position question waits.
    void FretboardClick(int string, int fret, int note);
    // Takes "^Key." + pitch class while a position-to-note question waits.
    bool PageCommand(const std::string& text);

    // Where the re-seed at each start takes its seed from; the clock by default.
    std::function<uint32_t()> SeedSource;
    // Told of every judged answer of a question-and-answer drill, however long
    // it took (the practice journal keeps them all); set by the window.
    std::function<void(const JudgedAnswer&)> AnswerJudged;

private:
    void startRun();
    void pacingStep();
    void exerciseStep();
    void playExerciseStep();
    void tick(std::intptr_t beatCount);
    bool fresh(std::int64_t posted, int limitMs) const;
    void showDrillPage(const std::string& text);
    void soundNote(int note);
    void markAnswerNote(int string, int fret);
    JudgedAnswer judged(bool right, bool slow, int note, int string, int fret) const;
    std::string keyboardPage() const;
    std::string noteToPosPage() const;
    // Runs `step` after `ms` unless a start or stop came in between.
    void afterInRun(int ms, std::function<void()> step);

    TVtrDrill& m_drill;
    DrillHost& m_host;
    const GuitarModel& m_instrument;
    TUser& m_user;
    bool m_starting = false;
    bool m_halfTime = false;
    ExerciseWalk m_walk;
    // Read by the metronome's thread, moved on by the window's.
    std::atomic<int> m_exerciseIndex{ExerciseCountInStart};
    std::atomic<int> m_exerciseCount{0};
    std::atomic<bool> m_timerFailed{false};
    // Beats handed out ahead and beats stepped since the start.
    std::atomic<int> m_beatsAhead{0};
    std::atomic<int> m_beatsStepped{0};
    bool m_timerFailureShown = false;
    // Every start and stop begins a new run: a continuation of an older run does nothing.
    uint32_t m_run = 0;
    std::shared_ptr<TDrillRunner*> m_self;
};
