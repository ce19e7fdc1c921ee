#pragma once

#include "drill/drillhost.h"
#include "sound/midischedule.h"

class TfmVtrMain;

// The main window as the drill run loop sees it: its fretboard, staff,
// pages, keyboard panel, result label, MIDI output and timers. The
// metronome's sound goes ahead of its time through a schedule of its own.
class TDrillWindowHost : public DrillHost {
public:
    // Stop, shown in Start's place, answers clicks only after this pause.
    static constexpr int StopButtonPauseMs = 200;

    explicit TDrillWindowHost(TfmVtrMain& window);

    void SetMark(int string, int fret, int code) override;
    void ClearMarks() override;
    void SetClickedPlace(int string, int fret) override;
    void ShowArea(int fromString, int toString, int fromFret, int toFret, bool visible) override;
    void HideArea() override;
    int AreaCentreX() const override;
    void ClearStaff() override;
    void AddStaffNote(int note, bool flat) override;
    void ShowPage(const std::string& name) override;
    void ShowDrillPage(const std::string& name, const std::string& text) override;
    int PageWidth() const override;
    void ShowKeyboardPanel() override;
    void SetResult(const std::string& text, uint32_t colour) override;
    void ShowRunning(bool running) override;
    void ShowMessage(const std::string& text) override;
    bool PlayQuestionNote() const override;
    bool StaffAndNote() const override;
    bool ClickableKeyboard() const override;
    void PlayNote(int note, int channel, int durationMs) override;
    void PlayChord(const std::string& chordText, int channel, int durationMs) override;
    void Silence() override;
    void Beep() override;
    void StopNote(int note, int channel) override;
    bool StaffShown() const override;
    void SetMetronome(bool enabled, unsigned intervalMs) override;
    void ScheduleNote(int note, int channel, int durationMs, std::chrono::nanoseconds at) override;
    void DropScheduledSound() override;
    bool SoundAhead() const override;
    void Post(int message, std::intptr_t wParam, std::int64_t lParam) override;
    std::int64_t Now() const override;
    void After(int ms, std::function<void()> step) override;

private:
    TfmVtrMain& m_window;
    TMidiSchedule m_schedule;
};
