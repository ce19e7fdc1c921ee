#pragma once

#include "content/filecoll.h"
#include "instrument/jpgimage.h"
#include "timing/hirestimer.h"
#include "timing/idler.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class TControlBar;
class TDisplayOptions;
class TDrillBar;
class TDrillSession;
class TDrillRunner;
class JournalWriter;
class TJournalRecorder;
class TDrillWindowHost;
class TFrameViewer;
class TGPanel;
class TfmHoverStaff;
class TMidi;
class TMidiControl;
class TMidiDevice;
class TPageAdapter;
class TPageCommands;
class TPaintBox;
class TSettingsBinding;
class TSingleStaff;
class TUser;
class TVGuitar;
class TVKeyboard;
class TVtrDrill;
class TWindowKeys;
class TWindowPlaces;

// What start-up hands the main window.
struct MainWindowSetup {
    std::vector<std::string> arguments; // the command line after the program name
    TMidiDevice* midiDevice = nullptr;  // nullptr: the machine's device list
    bool midiEnabled = true;            // false: MIDI is switched off altogether
    QSize screen;                       // empty: the screen the window is on
    int settleMs = 1500;                // how long the start-up follow-up lets messages run first
    std::function<void()> splashTick;   // one step of the splash's progress strip
    std::function<void()> windowShown;  // the splash may close soon
};

// The main window: control bar, fretboard, staff and the page viewer. It
// builds the widgets, runs start-up, shutdown and the housekeeping timer, and
// owns one object per job: the MIDI output, the settings table, the pages,
// the page commands and the display options.
class TfmVtrMain : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int StartupMessage = 0x401;
    static constexpr int MidiCheckMessage = 0x43C;
    static constexpr int ReleaseMidiMessage = 0x709;
    static constexpr const char* WindowName = "fmVtrMain";
    // Narrow enough for an 800-pixel screen, wide enough for the compact bar.
    static constexpr int MinimumWidth = 780;
    static constexpr int MinimumHeight = 480;

    explicit TfmVtrMain(MainWindowSetup setup = {}, QWidget* parent = nullptr);
    ~TfmVtrMain() override;

    // 0 after a failed start-up step, as the log says which.
    int Tag = 1;
    bool Shown = false;
    int InstrumentIndex = 0;
    std::int64_t NextDrillDue = 0;

    TMidi& Midi();
    TMidiControl& MidiControl() { return *m_midiControl; }
    TVtrDrill& Drill() { return *m_drill; }
    TDrillRunner& Runner() { return *m_runner; }
    // Starts the drill chosen on the bar with the bar's settings; false when it did not start.
    bool DoStartDrill();
    // Starts special exercise `kind` at `mm` (0: the "MM" slider's speed);
    // false when it did not start.
    bool StartExercise(int kind, int mm);
    void DoStop();
    // The window's keys, also for the pages: Delete silences, Backspace goes
    // back, F2 starts a drill, Esc stops it, F3 the next key, F4 the next
    // drill, Space pages down, and twelve keys answer a position-to-note
    // question. A handled key is set to 0.
    void DoKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    TSingleStaff* Staff() const { return m_staff; }
    TUser& Profile();
    TPageAdapter& Pages() { return *m_pages; }
    TPageCommands& Commands() { return *m_commands; }
    TDisplayOptions& Display() { return *m_display; }
    const TSettingsBinding& Settings() const { return *m_settings; }
    bool DrillRunning() const;
    // Pointers handed in after creation: the floating staff window.
    void SetHoverStaff(TfmHoverStaff* hoverStaff);

    // Settings between the controls and the user profile.
    void ApplySettingsToControls();
    void SaveSettingsFromControls();
    // Saves everything a close saves (also on the system's terminate request).
    void FormDestroy();

    // The piano keyboard panel's place and visibility.
    void PlaceKeyboardPanel();
    void Timer1Timer();

signals:
    // The window was closed: the run ends.
    void closed();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TPageAdapter;
    friend class TPageCommands;
    friend class TDisplayOptions;
    friend class TDrillWindowHost;
    friend class TDrillBar;
    friend class TDrillSession;
    friend class TWindowKeys;
    friend class TWindowPlaces;

    void buildComponents();
    void buildGuitarPanel(QWidget* parent);
    void buildClientPanel(QWidget* parent);
    void buildKeyboardPanel();
    void wireControls();
    void FormCreate();
    void loadCollections();
    void createStaff();
    void createDrill();
    void recordAnswersInJournal();
    void fixControls();
    void touchPanels();
    void FormShow();
    void colourControlBar();
    void StartupFollowUp(int step);
    void settleThenFinish();
    void MyActivate();
    bool FormCloseQuery();
    void splashTick();
    void guarded(const char* label, const std::function<void()>& step);
    void applyInstrumentSettings();
    void showBarFirst();

    // Components.
    TControlBar* pnlControls = nullptr;
    TGPanel* pnlNumbers = nullptr;
    TPaintBox* pbFretNumbers = nullptr;
    TGPanel* pnlGuitar = nullptr;
    TVGuitar* VGuitar = nullptr;
    TJpgImage JpgImage1;
    TGPanel* pnlDots = nullptr;
    TPaintBox* pbDots = nullptr;
    QWidget* pnlH = nullptr;
    TGPanel* pnlStaff = nullptr;
    TFrameViewer* FV = nullptr;
    TGPanel* pnlKeyboard = nullptr;
    TVKeyboard* K = nullptr;
    QLabel* LResult = nullptr;
    QPushButton* btnReplayQ = nullptr;
    QCheckBox* KbdNotes = nullptr;
    QCheckBox* KbdHigh = nullptr;
    QCheckBox* KbdDouble = nullptr;
    QCheckBox* cbHideQ = nullptr;
    QCheckBox* KbdClickNames = nullptr;
    TIdler Idler1;
    TFileColl FileColl;
    TFileColl HtmColl;
    TFileColl FbdColl;
    THiResTimer Timer;
    QTimer Timer1;

    MainWindowSetup m_setup;
    std::unique_ptr<TMidiControl> m_midiControl;
    std::unique_ptr<TSettingsBinding> m_settings;
    std::unique_ptr<TPageAdapter> m_pages;
    std::unique_ptr<TPageCommands> m_commands;
    std::unique_ptr<TDisplayOptions> m_display;
    std::unique_ptr<TDrillBar> m_drillBar;
    std::unique_ptr<TDrillSession> m_session;
    std::unique_ptr<TWindowKeys> m_keys;
    std::unique_ptr<TWindowPlaces> m_places;
    // Before the drill's runner, whose answers they keep: gone after it.
    std::unique_ptr<JournalWriter> m_journal;
    std::unique_ptr<TJournalRecorder> m_journalRecorder;
    std::unique_ptr<TVtrDrill> m_drill;
    std::unique_ptr<TDrillWindowHost> m_drillHost;
    std::unique_ptr<TDrillRunner> m_runner;
    TSingleStaff* m_staff = nullptr;
    QPointer<TfmHoverStaff> m_hoverStaff;
    bool m_firstShow = true;
    bool m_hoverMarking = false;
    bool m_destroyed = false;
};
