#pragma once

#include <cstdint>
#include <string>

class QScrollBar;
class TfmVtrMain;

// Drills started and stopped from the window: the bar's settings loaded into
// the drill, the sound made ready, the special exercise's look on the bar,
// the page the drill came from kept and shown again, and the drill time.
class TDrillSession {
public:
    static constexpr const char* IndexPage = "_index.htm";

    explicit TDrillSession(TfmVtrMain& window);

    // The drill chosen on the bar with the bar's settings; false when it did not start.
    bool Start();
    // Special exercise `kind` at `mm` (0: the "MM" slider's speed).
    bool StartExercise(int kind, int mm);
    void Stop();
    // The drill's area on the board, shown when the drill shows it.
    void ShowArea();
    // The page shown, or while a drill runs the page the drill came from.
    std::string LessonPage() const;
    // The pages a drill shows: its start pages and its question pages.
    static bool IsDrillPage(const std::string& page);
    // The current and total drill time labels, from the tick count `now`.
    void UpdateTimeLabels(std::int64_t now);

private:
    void loadSettings();
    void prepareSound();
    void rememberPage();
    // Back to the page the drill came from, scrolled as it was.
    void returnToPage();
    QScrollBar* clientScroll() const;

    TfmVtrMain& m_window;
    std::string m_pageBeforeDrill;
    int m_scrollBeforeDrill = 0;
    bool m_exerciseLook = false;
    // Drill time, in days.
    double m_totalDays = 0;
    std::int64_t m_startTick = 0;
    bool m_timed = false;
};
