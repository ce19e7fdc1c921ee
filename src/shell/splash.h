#pragma once

// The start-up splash: the splash picture with the edition word and a
// progress strip of sixteen "-" that start-up fills with "*".
//
// How the program uses it:
//     ShowSplash("SOLO", LoadSplashPicture());   // before the main window is made
//     SetSplashMessageTarget(&mainWindow);         // CloseSplash posts 0x401 (2) to it
//     SplashTick();                                // between start-up steps
//     SplashCloseIn(700);                          // at the end of FormShow
// The splash then closes itself: its 200 ms timer calls CloseSplash once the
// deadline has passed, and a click more than 1000 ms after it appeared
// closes it at once. It always fills its strip before it goes.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;

class TfmSplash : public QWidget {
    Q_OBJECT
public:
    // The window is the picture with the 10-pixel strip below it.
    explicit TfmSplash(const QImage& picture, QWidget* parent = nullptr);

    static constexpr int StripHeight = 10;
    static constexpr int CheckIntervalMs = 200;
    static constexpr int InitialDeadlineMs = 16000;
    static constexpr int ClickableAfterMs = 1000;

    QLabel* Ver = nullptr;

    const std::string& ProgressText() const { return m_progress; }
    // Marks one more step; false when the strip was already full.
    bool Step();
    bool Full() const;

    std::int64_t StartTick() const { return m_startTick; }
    std::int64_t Deadline() const { return m_deadline; }
    void SetDeadline(std::int64_t tick) { m_deadline = tick; }
    // The 200 ms check: closes the splash once the deadline has passed.
    void TimerTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect stripRect() const;

    QImage m_picture;
    std::string m_progress;
    std::int64_t m_startTick = 0;
    std::int64_t m_deadline = 0;
    QTimer m_timer;
};

// Creates and shows the splash with `picture` (a drawn picture when it is null).
// Failures are logged as "Splash.start"; start-up goes on without a splash.
void ShowSplash(const std::string& edition, const QImage& picture);
// One step of the strip, shown at once, then a short pause so it can be seen.
void SplashTick();
// Posts 0x401 (2) to the message target, fills the strip and releases the splash.
void CloseSplash();
// Moves the close deadline to now + `ms`.
void SplashCloseIn(int ms);
// The splash on screen, or nullptr.
TfmSplash* Splash();
void SetSplashMessageTarget(QObject* target);
// The pause after each step (25 ms; 0 in tests and benchmarks).
void SetSplashTickPause(int ms);

// "SPLASH.BMP" of the embedded splash collection; null when it is missing.
QImage LoadSplashPicture();
// The picture used when the collection has none: 430 x 141.
QImage DrawnSplashPicture();
