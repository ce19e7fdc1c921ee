#pragma once

#include "content/filecoll.h"
#include "instrument/jpgimage.h"
#include "pages/pagecontext.h"
#include "shell/navigation.h"
#include "timing/hirestimer.h"
#include "timing/idler.h"
#include "viewer/viewerowner.h"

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
class QLabel;
class QPushButton;
class TControlBar;
class TFrameViewer;
class TGPanel;
class TfmHoverStaff;
class TMidi;
class TMidiDevice;
class TPageEngine;
class TPaintBox;
class TSingleStaff;
class TUser;
class TVGuitar;
class TVKeyboard;
class TVtrDrill;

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

// The main window: control bar, fretboard, staff and the page viewer, the
// owner of every long-lived object of a run.
class TfmVtrMain : public QMainWindow, public ViewerOwner, public PageContext {
    Q_OBJECT

public:
    static constexpr int StartupMessage = 0x401;
    static constexpr int MidiCheckMessage = 0x43C;
    static constexpr const char* WindowName = "fmVtrMain";

    explicit TfmVtrMain(MainWindowSetup setup = {}, QWidget* parent = nullptr);
    ~TfmVtrMain() override;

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
    TIdler Idler1;
    TFileColl FileColl;
    TFileColl HtmColl;
    TFileColl FbdColl;
    THiResTimer Timer;
    QTimer Timer1;

    // 0 after a failed start-up step, as the log says which.
    int Tag = 1;
    bool Shown = false;
    int InstrumentIndex = 0;
    std::int64_t NextDrillDue = 0;

    TMidi& Midi() { return *m_midi; }
    TVtrDrill& Drill() { return *m_drill; }
    TSingleStaff* Staff() const { return m_staff; }
    TUser& Profile();
    TNavigation& Navigation() { return m_nav; }
    bool DrillRunning() const;
    // Pointers handed in after creation: the floating staff window.
    void SetHoverStaff(TfmHoverStaff* hoverStaff);

    // Navigation.
    void ReloadFrameset();
    void ShowBlankPage();
    void DoBack();
    std::string LoadPageText(const std::string& name);
    // Loads a top-level document into the viewer.
    void LoadTopDocument(const std::string& name);

    // Commands that pages, keys and controls post.
    void Idler1Message(QObject* sender, const std::string& text, bool& handled);
    void ExecuteCommand(const std::string& text, QObject* sender);
    void DoHome();
    void PlayNoteCommand(const std::string& text);

    // Settings between the controls and the user profile.
    void ApplySettingsToControls();
    void SaveSettingsFromControls();
    // Saves everything a close saves (also on the system's terminate request).
    void FormDestroy();

    // The piano keyboard panel's place and visibility.
    void PlaceKeyboardPanel();
    void Timer1Timer();
    void SetFretNo(int index);
    void SetFbd(int index);
    // Opens device `index` (-1: the stored one); false when MIDI is off or it fails.
    bool OpenMidi(int index);
    void RefreshAreaNotes();

    // ViewerOwner
    std::optional<QByteArray> StreamRequest(const QString& source) override;
    std::optional<QByteArray> ImageRequest(const QString& source) override;
    void HotSpotTargetClick(const QString& target, const QString& link, bool& handled) override;
    void HotSpotTargetCovered(const QString& target, const QString& link) override;
    void ObjectClick(const ObjectClickInfo& click) override;
    void ImageClick(const ImageClickInfo& click) override;
    void MouseMove(const QPoint& position) override;
    void Processing(bool busy) override;

    // PageContext
    std::string CurrentPage() const override { return m_nav.CurrentPage; }
    void SetCurrentPage(const std::string& name) override { m_nav.CurrentPage = name; }
    int PageCounter() const override { return m_pageCounter; }
    void SetPageCounter(int value) override { m_pageCounter = value; }
    bool ControlBarVisible() const override;
    const GuitarModel& Instrument() const override;
    const TUser* User() const override;
    const TUser* RootUser() const override;
    std::vector<std::string> MidiDeviceNames() const override;
    int OpenMidiDevice() const override;
    std::vector<std::string> WoodNames() const override;
    int WoodIndex() const override { return m_woodIndex; }
    std::string QuestionText() const override;
    std::string DrillPageText() const override;
    bool RenderStaff(QImage& picture) override;
    QImage ShortcutPicture() const override { return m_shortcutPicture; }
    void Beep() override;

signals:
    // The window was closed: the run ends.
    void closed();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    void buildGuitarPanel(QWidget* parent);
    void buildClientPanel(QWidget* parent);
    void buildKeyboardPanel();
    void wireControls();
    void FormCreate();
    void createStaff();
    void createDrill();
    void fixControls();
    void touchPanels();
    void setInitSize();
    void FormShow();
    void colourControlBar();
    void StartupFollowUp(int step);
    void settleThenFinish();
    void MyActivate();
    bool FormCloseQuery();
    void splashTick();
    void guarded(const char* label, const std::function<void()>& step);
    void applyVolume();
    void sendInstrumentSound();
    void setStringEditRanges();
    void applyKeyboardBoxes();
    void fixHoverMode();
    void fixAccList();
    void applyKeyMode();
    void selectWood(int index);
    void updateHoverStaff();
    void updateBackButton();
    void reExit();
    void midiCheck();
    void restorePlacement();
    void savePlacement();
    QSize screenSize() const;

    MainWindowSetup m_setup;
    TNavigation m_nav;
    int m_pageCounter = 0;
    QByteArray m_workStream;
    QImage m_shortcutPicture;
    std::unique_ptr<TMidi> m_midi;
    std::unique_ptr<TVtrDrill> m_drill;
    std::unique_ptr<TPageEngine> m_engine;
    TSingleStaff* m_staff = nullptr;
    QPointer<TfmHoverStaff> m_hoverStaff;
    bool m_firstShow = true;
    bool m_destroyed = false;
    bool m_midiWarned = false;
    bool m_hoverMarking = false;
    int m_woodIndex = -1;
    // Drill time accounting, in days.
    double m_totalDrillDays = 0;
    std::int64_t m_drillStartTick = 0;
    bool m_drillTimed = false;
};
