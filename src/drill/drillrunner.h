#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DrillHost;
class GuitarModel;
class TUser;
class TVtrDrill;

// The question-and-answer drills from start to stop: asks a question, takes
// the answer from the fretboard or the piano keyboard, judges it, records it
// in the user's progress map and asks again after a pause. Owns no widget:
// everything it shows or sounds goes through the host.
class TDrillRunner {
public:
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

    // Starts the question-and-answer drill set up in the drill object (position
    // to note or note to position); false when it did not start.
    bool StartDrill();
    void StopDrill();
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

private:
    void showDrillPage(const std::string& text);
    void soundNote(int note);
    void markAnswerNote(int string, int fret);
    std::string keyboardPage() const;
    std::string noteToPosPage() const;
    // Runs `step` after `ms` unless a start or stop came in between.
    void afterInRun(int ms, std::function<void()> step);

    TVtrDrill& m_drill;
    DrillHost& m_host;
    const GuitarModel& m_instrument;
    TUser& m_user;
    bool m_starting = false;
    // Every start and stop begins a new run: a continuation of an older run does nothing.
    uint32_t m_run = 0;
    std::shared_ptr<TDrillRunner*> m_self;
};
