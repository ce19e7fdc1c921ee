#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// What the drill run loop needs from the window that shows it: the fretboard
// marks and area, the staff, the drill page, the result label, MIDI, the beep,
// the metronome, window messages, the tick clock and delayed continuations. The main window implements it;
// tests implement it with a recorder and a stepped clock.
class DrillHost {
public:
    virtual ~DrillHost() = default;

    // Fretboard.
    virtual void SetMark(int string, int fret, int code) = 0;
    // Clears the marks and the mark layers.
    virtual void ClearMarks() = 0;
    // Tells the fretboard which place the last answer clicked.
    virtual void SetClickedPlace(int string, int fret) = 0;
    // Frames the drill area (strings and frets inclusive), drawn when `visible`.
    virtual void ShowArea(int fromString, int toString, int fromFret, int toFret, bool visible) = 0;
    virtual void HideArea() = 0;
    // The x position, on the fretboard, of the drill area's centre.
    virtual int AreaCentreX() const = 0;

    // Staff.
    virtual void ClearStaff() = 0;
    virtual void AddStaffNote(int note, bool flat) = 0;

    // Pages: a stored page by name, or a drill page "%" + serial whose text the
    // viewer's stream request answers with `text`; an empty name blanks the page.
    virtual void ShowPage(const std::string& name) = 0;
    virtual void ShowDrillPage(const std::string& name, const std::string& text) = 0;
    virtual int PageWidth() const = 0;
    // Places the piano keyboard panel for a position-to-note question.
    virtual void ShowKeyboardPanel() = 0;
    // The result label above the keyboard; colours are 0x00BBGGRR.
    virtual void SetResult(const std::string& text, uint32_t colour) = 0;
    // Start shown again (false) or Stop shown (true).
    virtual void ShowRunning(bool running) = 0;
    virtual void ShowMessage(const std::string& text) = 0;

    // The window's check boxes the questions read.
    virtual bool PlayQuestionNote() const = 0; // "Play Q note"
    virtual bool StaffAndNote() const = 0;     // "Staff + note": the name shows beside the staff
    // "click the names": the answer page offers a piano picture to click.
    virtual bool ClickableKeyboard() const = 0;

    // Sound, on the program's channels (0 instrument, 1 chords, 6 second course).
    virtual void PlayNote(int note, int channel, int durationMs) = 0;
    virtual void PlayChord(const std::string& chordText, int channel, int durationMs) = 0;
    virtual void Silence() = 0;
    virtual void Beep() = 0;

    // Stops one sounding note (the metronome's tick before it sounds again).
    virtual void StopNote(int note, int channel) = 0;
    // True while the staff panel is shown: special exercises write their notes on it.
    virtual bool StaffShown() const = 0;

    // The metronome: while enabled, every `intervalMs` it calls
    // TDrillRunner::MetronomeStep on the timer's own thread.
    virtual void SetMetronome(bool enabled, unsigned intervalMs) = 0;
    // Sound given ahead, from the metronome's thread: `note` on `channel`
    // (the key stopped first) sounds at `at` on the metronome's clock, the
    // time the metronome handed out, for `durationMs`.
    virtual void ScheduleNote(int /*note*/, int /*channel*/, int /*durationMs*/, std::chrono::nanoseconds /*at*/) {}
    // Forgets the sound given ahead that has not sounded yet.
    virtual void DropScheduledSound() {}
    // True when the metronome's sound is given ahead: the tick and step
    // messages then only show what sounds.
    virtual bool SoundAhead() const { return false; }

    // Queues a window message for the drill's window; safe from any thread.
    // The window hands it back through TDrillRunner::HandleMessage.
    virtual void Post(int message, std::intptr_t wParam, std::int64_t lParam) = 0;

    // Milliseconds of the tick clock; safe from any thread.
    virtual std::int64_t Now() const = 0;
    // Runs `step` once after `ms` on the window's thread; never a nested loop.
    virtual void After(int ms, std::function<void()> step) = 0;
};
