/*
 * Builds and runs the program's main window. The constructor creates the helpers that work on this
 * window, then the widget column: control bar, fret-number strip, fretboard, side-dot strip, and
 * the page area with the staff and piano panels over it, then MIDI control; FormCreate loads the
 * collections, the profile and the drill with its runner. The first show applies the profile's
 * settings, loads the start page and posts startup messages that switch on hover and bring back
 * the last page. Messages from the drill, the area edits and MIDI arrive through event, while the
 * 100 ms Timer1 keeps the time labels, hover timeout, MIDI auto-off and delayed drill switches
 * going. Closing stops the metronome and the drill; FormDestroy saves settings and the window's
 * place only once.
 */
#include "shell/mainwindow.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/settingsfile.h"
#include "base/useroptions.h"
#include "content/embeddedcollections.h"
#include "controls/gradientpanel.h"
#include "controls/numedit.h"
#include "controls/paintbox.h"
#include "controls/pianokeyboard.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "instrument/noteglyph.h"
#include "instrument/notenames.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "notation/staffglyphs.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "platform/tickclock.h"
#include "shell/bytetext.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/drillbar.h"
#include "shell/drillpanels.h"
#include "shell/drillsession.h"
#include "shell/drillwindowhost.h"
#include "shell/embeddedimage.h"
#include "shell/journalrecorder.h"
#include "shell/midicontrol.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/settingsbinding.h"
#include "shell/startupsteps.h"
#include "shell/windowkeys.h"
#include "shell/windowplaces.h"
#include "sound/midi.h"
#include "sound/mididevice.h"
#include "journal/journalstore.h"
#include "journal/journalwriter.h"
#include "timing/commandqueue.h"
#include "timing/windowmessage.h"
#include "users/currentuser.h"
#include "users/profileinstrument.h"
#include "users/user.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace UserOptions;

namespace {

// Colours as 0x00BBGGRR.
constexpr int StaffBackground = 0xF5FFFF;
// FormCreate hands this panel colour on to the board as its background.
constexpr int GuitarPanelColour = 0xA9DFF3;
constexpr int InlayDotColour = 0xEEEEEE;
// The piano keyboard of the drill: cream white keys, dark grey black keys,
// a light red white key and a dark red black key under the pointer.
constexpr int KeyboardWhite = 0xBEF8F7;
constexpr int KeyboardBlack = 0x2A2A2A;
constexpr int KeyboardHoverWhite = 0x6666FF;
constexpr int KeyboardHoverBlack = 0x0000DF;

// Starts from the drawn glyphs and puts in each embedded picture of the given name that exists,
// then normalises the set.
StaffGlyphs programStaffGlyphs()
{
    StaffGlyphs glyphs = DrawnStaffGlyphs();
    const auto take = [](QImage& slot, const char* name) {
        const QImage picture = EmbeddedImage(name);
        // A missing or unreadable picture leaves the drawn glyph in its slot.
        if (!picture.isNull())
            slot = picture;
    };
    take(glyphs.WholeNote, "WHOLENOTE.BMP");
    take(glyphs.Sharp, "SHARP.BMP");
    take(glyphs.Natural, "NATURAL.BMP");
    take(glyphs.Flat, "FLAT.BMP");
    take(glyphs.Treble, "TREBLE.BMP");
    take(glyphs.Bass, "BASS.BMP");
    return NormalizedStaffGlyphs(glyphs);
}

// Both the Window and Button roles are set, so buttons and check boxes take the colour too;
// autoFill makes the background actually paint.
void setWindowColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A fixed-height panel holding one paint box that fills it; tag 0 lets colourControlBar give it
// the bar's colour.
TGPanel* makeStrip(QWidget* parent, const char* name, int height, TPaintBox*& box, const char* boxName)
{
    auto* panel = new TGPanel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->SetBevelOuter(TGPanel::bvNone);
    panel->setFixedHeight(height);
    SetTag(panel, 0);
    box = new TPaintBox(panel);
    box->setObjectName(QLatin1String(boxName));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    return panel;
}

} // namespace

// The helpers are made before buildComponents, because wireControls calls m_display and m_drillBar
// and buildClientPanel gives m_pages to the viewer; MIDI control needs VGuitar, so it comes after
// the widgets, and FormCreate comes last.
TfmVtrMain::TfmVtrMain(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), m_setup(std::move(setup))
{
    setObjectName(QLatin1String(WindowName));
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_settings = std::make_unique<TSettingsBinding>(*this);
    m_pages = std::make_unique<TPageAdapter>(*this);
    m_commands = std::make_unique<TPageCommands>(*this);
    m_display = std::make_unique<TDisplayOptions>(*this);
    m_drillBar = std::make_unique<TDrillBar>(*this);
    m_session = std::make_unique<TDrillSession>(*this);
    m_keys = std::make_unique<TWindowKeys>(*this);
    m_places = std::make_unique<TWindowPlaces>(*this);
    buildComponents();
    // A device passed in the setup is used; otherwise the shared one.
    m_midiControl = std::make_unique<TMidiControl>(m_setup.midiDevice ? *m_setup.midiDevice : TheMidiDevice(),
                                                   m_setup.midiEnabled, *VGuitar, this);
    FormCreate();
}

TfmVtrMain::~TfmVtrMain()
{
    // The metronome's thread calls the drill: it ends before the drill does.
    Timer.SetEnabled(false);
    // The application-wide filter goes first, so no event reaches a half-destroyed window.
    qApp->removeEventFilter(this);
    FormDestroy();
    // The profile outlives the window: it must not keep asking a freed board.
    Profile().SetFretboard(nullptr);
    // The idler's handler is cleared, so a later message cannot reach the freed page commands.
    Idler1.SetOnMessage({});
    // The viewer no longer refers to the page adapter, which is destroyed with the window.
    if (FV)
        FV->SetOwner(nullptr);
    // The profile and the command queue outlive the window: the profile must
    // not read the board's strings any more, and the commands its controls
    // queued go with it (a full queue would drop the next window's).
    Profile().SetFretboard(nullptr);
    TheCommandQueue().Queue.clear();
    TheCommandQueue().Pending.clear();
}

// ---------------------------------------------------------------- components

void TfmVtrMain::buildComponents()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    // One column without margins or spacing: the bars sit flush above the page area.
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlControls = new TControlBar(central);
    column->addWidget(pnlControls);
    pnlNumbers = makeStrip(central, "pnlNumbers", 10, pbFretNumbers, "pbFretNumbers");
    column->addWidget(pnlNumbers);
    buildGuitarPanel(central);
    column->addWidget(pnlGuitar);
    pnlDots = makeStrip(central, "pnlDots", 5, pbDots, "pbDots");
    column->addWidget(pnlDots);
    buildClientPanel(central);
    // Stretch 1: the page area takes all the height the fixed-height bars leave.
    column->addWidget(pnlH, 1);

    auto* statusPanel = new QLabel(this);
    statusPanel->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel->setFixedWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(statusPanel);
    // Hidden here; fixControls shows it only in developer mode.
    statusBar()->hide();
    // Wired only once every widget the handlers use exists.
    wireControls();
}

void TfmVtrMain::buildGuitarPanel(QWidget* parent)
{
    pnlGuitar = new TGPanel(parent);
    pnlGuitar->setObjectName(QStringLiteral("pnlGuitar"));
    pnlGuitar->SetBevelOuter(TGPanel::bvNone);
    pnlGuitar->SetColor(ColourFromBgr(GuitarPanelColour));
    pnlGuitar->setFixedHeight(157);
    SetTag(pnlGuitar, 1);
    VGuitar = new TVGuitar(pnlGuitar);
    VGuitar->setObjectName(QStringLiteral("VGuitar"));
    // The board starts with frets 0 to 19 and strings 1 to 6.
    VGuitar->SetValue(GuitarModel::viFretMin, 0);
    VGuitar->SetValue(GuitarModel::viFretMax, 19);
    VGuitar->SetValue(GuitarModel::viStrMin, 1);
    VGuitar->SetValue(GuitarModel::viStrMax, 6);
    VGuitar->SetValue(GuitarModel::viDotSize, 15);
    VGuitar->NoteSet = 0x0FFF;
    auto* layout = new QVBoxLayout(pnlGuitar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VGuitar);
}

void TfmVtrMain::buildClientPanel(QWidget* parent)
{
    pnlH = new QWidget(parent);
    pnlH->setObjectName(QStringLiteral("pnlH"));
    // The page area's resizes re-place the panels, and the application-wide filter lets m_keys
    // preview every key press.
    pnlH->installEventFilter(this);
    qApp->installEventFilter(this);
    FV = new TFrameViewer(pnlH);
    FV->setObjectName(QStringLiteral("FV"));
    FV->SetOwner(m_pages.get());
    pnlStaff = new TGPanel(pnlH);
    pnlStaff->setObjectName(QStringLiteral("pnlStaff"));
    pnlStaff->SetBevelOuter(TGPanel::bvNone);
    // Only a starting size: createStaff sets the panel's real geometry.
    pnlStaff->setGeometry(0, 0, 174, 190);
    pnlStaff->installEventFilter(this);
    SetTag(pnlStaff, 1);
    pnlStaff->hide();
    buildKeyboardPanel();
}

void TfmVtrMain::buildKeyboardPanel()
{
    pnlKeyboard = new TGPanel(pnlH);
    pnlKeyboard->setObjectName(QStringLiteral("pnlKeyboard"));
    // A row taller than the keys and their boxes need: it holds "click the names".
    pnlKeyboard->resize(355, 164);
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(8);
    pnlKeyboard->setFont(small);
    SetTag(pnlKeyboard, 1);
    K = new TVKeyboard(pnlKeyboard);
    K->setObjectName(QStringLiteral("K"));
    // Keys 60 through 71: a single row of twelve.
    K->SetKeyLow(60);
    K->SetKeyHigh(71);
    // The keys take the top 100 pixels; the result label, "play &Q" and the option boxes share the
    // row below, and "click the names" sits on a third.
    K->setGeometry(5, 5, 345, 100);
    LResult = new QLabel(pnlKeyboard);
    LResult->setObjectName(QStringLiteral("LResult"));
    LResult->setGeometry(5, 110, 70, 28);
    btnReplayQ = new QPushButton(QStringLiteral("play &Q"), pnlKeyboard);
    btnReplayQ->setObjectName(QStringLiteral("btnReplayQ"));
    btnReplayQ->setGeometry(78, 112, 50, 24);
    btnReplayQ->hide();
    const auto box = [this](const char* name, const char* caption, int x, int width) {
        auto* check = new QCheckBox(QLatin1String(caption), pnlKeyboard);
        check->setObjectName(QLatin1String(name));
        check->setGeometry(x, 114, width, 20);
        // NoFocus: clicking these boxes does not take keyboard focus.
        check->setFocusPolicy(Qt::NoFocus);
        return check;
    };
    KbdNotes = box("KbdNotes", "names", 132, 56);
    KbdHigh = box("KbdHigh", "high", 188, 50);
    KbdDouble = box("KbdDouble", "2 oct", 238, 54);
    cbHideQ = box("cbHideQ", "hide Q", 292, 60);
    KbdClickNames = new QCheckBox(QStringLiteral("click the names"), pnlKeyboard);
    KbdClickNames->setObjectName(QStringLiteral("KbdClickNames"));
    KbdClickNames->setToolTip(QStringLiteral("Answer on a piano picture in the page, with the note names to click"));
    KbdClickNames->setGeometry(132, 138, 160, 20);
    KbdClickNames->setFocusPolicy(Qt::NoFocus);
    // Hidden until PlaceKeyboardPanel shows it for a running position-to-note drill.
    pnlKeyboard->hide();
}

void TfmVtrMain::wireControls()
{
    TControlBar& bar = *pnlControls;
    connect(bar.BtnBack, &QPushButton::clicked, this, [this] { m_pages->DoBack(); });
    connect(bar.BtnSilence, &QPushButton::clicked, this, [this] {
        Midi().AllNotesOff();
        m_display->ReExit();
    });
    m_display->Wire();
    m_drillBar->Wire();
    // The source is set before the text is handed on, so an answer judged from a page command is
    // journalled as coming from the piano.
    m_commands->OfferToDrill = [this](QObject*, const std::string& text) {
        m_journalRecorder->SetSource(JournalSource::Piano);
        return m_runner->PageCommand(text);
    };
    m_commands->StartDrill = [this] { DoStartDrill(); };
    VGuitar->OnClick = [this](TVInstrument*, QPoint point, int note, int) {
        const TVGuitar::HitResult hit = VGuitar->HitTest(point);
        // A click that hits no place on the board is ignored.
        if (hit.index < 0)
            return;
        const auto [string, fret] = VGuitar->PlaceOf(hit.index);
        // Fretboard clicks set their own source back, so a previous piano answer does not label
        // the next click.
        m_journalRecorder->SetSource(JournalSource::Fretboard);
        m_runner->FretboardClick(string, fret, note);
    };
    pbDots->OnPaint = [this](TPaintBox* box, QPainter& canvas) {
        VGuitar->PaintSideDots(canvas, box->width(), box->height());
    };
    pbFretNumbers->OnPaint = [this](TPaintBox*, QPainter& canvas) { VGuitar->PaintFretNumbers(canvas); };
}

// ---------------------------------------------------------------- start-up

void TfmVtrMain::guarded(const char* label, const std::function<void()>& step)
{
    // A std::exception is logged under the label and swallowed, so the next start-up steps still
    // run; other exceptions propagate.
    try {
        step();
    } catch (const std::exception&) {
        LogError(0, label);
    }
}

void TfmVtrMain::splashTick()
{
    // The splash callback is optional.
    if (m_setup.splashTick)
        m_setup.splashTick();
}

void TfmVtrMain::FormCreate()
{
    guarded("FC0", [this] {
        NextDrillDue = 0;
        splashTick();
        createStaff();
        createDrill();
        // Key list index 2 is the setting saved as not chromatic; ApplySettingsToControls maps the
        // profile onto the list in the same way.
        pnlControls->cbAcc->setCurrentIndex(2);
        pnlControls->cbDrill->setCurrentIndex(0);
        m_display->FixAccList();
    });
    // The board draws its side dots and fret numbers into these strips.
    VGuitar->SetStrips(pbDots, pbFretNumbers);
    VGuitar->SetNutPicture(EmbeddedImage("NUT.BMP"));
    loadCollections();
    guarded("FC1", [this] { VGuitar->SetFlag(GuitarModel::flStringShadows, true); });
    SetMaxQueue(1);
    Idler1.SetOnMessage([this](QObject* sender, const std::string& text, bool& handled) {
        m_commands->Idler1Message(sender, text, handled);
    });
    // Loaded only after the message handler is in place.
    Idler1.Loaded();
    guarded("FC2", [this] {
        pnlControls->BtnStop->hide();
        // The board is handed to the profile before LoadDefault runs.
        Profile().SetFretboard(VGuitar);
        Profile().LoadDefault(m_setup.arguments);
        fixControls();
    });
    // Done after the profile has been loaded, with the colour the guitar panel was given.
    VGuitar->SetBackgroundColour(pnlGuitar->Color());
    VGuitar->GrayInactive = false;
    touchPanels();
    // Woods on disk go into the same collection as the embedded woods loadCollections put there.
    LoadWoodsFromDisk(ProgramDir(), FbdColl);
    guarded("SetInitSize", [this] { m_places->SetInitSize(); });
    // A full master volume leaves the channel volumes and the slider to set loudness.
    Midi().SetMasterVolume(127);
    m_midiControl->ApplyVolume(pnlControls->slVol->Position());
    splashTick();
    PlaceKeyboardPanel();
    m_display->RefreshAreaNotes();
    // Each return to the application hides the board's hover.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            MyActivate();
    });
    if (!WriteVersionFile())
        LogError(0, "Version file");
    // The metronome timer runs at time-critical priority with 1 ms resolution; Timer1 is the 100
    // ms housekeeping tick.
    Timer.SetPriority(tpTimeCritical);
    Timer.SetResolution(1);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
}

void TfmVtrMain::loadCollections()
{
    LoadEmbeddedCollection(EmbeddedCollection::Files, FileColl);
    LoadEmbeddedCollection(EmbeddedCollection::Pages, HtmColl);
    LoadEmbeddedCollection(EmbeddedCollection::Woods, FbdColl);
    // The page adapter reads files and pages from these two collections.
    m_pages->UseCollections(&FileColl, &HtmColl);
    // The wood itself is loaded once, when the user's settings choose it.
}

void TfmVtrMain::createStaff()
{
    try {
        splashTick();
        // Any std::exception here leaves m_staff null, and every staff use checks for that.
        m_staff = new TSingleStaff(pnlStaff);
        m_staff->setObjectName(QStringLiteral("Staff"));
        m_staff->SetGlyphs(programStaffGlyphs());
        m_staff->SetBgColor(ColourFromBgr(StaffBackground));
        m_staff->setGeometry(5, 1, 130, 185);
        m_staff->show();
        // The panel is the staff's 130 pixels plus 5 on each side and 12 more, 152 wide, and 187
        // high, at StaffPanelTop.
        pnlStaff->setGeometry(0, StaffPanelTop, 130 + 2 * 5 + 12, 185 + 2);
        pnlStaff->SetColor(m_staff->BgColor());
    } catch (const std::exception&) {
        LogError(0, "CreateStaff");
        m_staff = nullptr;
    }
}

void TfmVtrMain::createDrill()
{
    try {
        splashTick();
        // Drill, host and runner are made in that order because each takes the one before; the
        // journal hooks onto the runner, so it comes after them.
        m_drill = std::make_unique<TVtrDrill>(*VGuitar);
        m_drillHost = std::make_unique<TDrillWindowHost>(*this);
        m_runner = std::make_unique<TDrillRunner>(*m_drill, *m_drillHost, *VGuitar, Profile());
        TDrillRunner* runner = m_runner.get();
        recordAnswersInJournal();
        // The timer's callbacks hold the raw runner pointer: the metronome steps it, the
        // look-ahead asks it to schedule a beat at a given time, and a drop discards its scheduled
        // beats.
        Timer.SetOnTimer([runner](THiResTimer*) { runner->MetronomeStep(); });
        Timer.SetLookAhead(TDrillRunner::SoundLookAhead,
                           [runner](THiResTimer*, std::chrono::nanoseconds at) { runner->ScheduleBeat(at); });
        Timer.SetOnDrop([runner] { runner->DropScheduledBeats(); });
        // Each position-to-note question names the piano's keys in its own spelling.
        m_drill->OnKeyboardSpelling = [keyboard = K](bool flat) { keyboard->SetNoteNameSharp(!flat); };
    } catch (const std::exception&) {
        // Nothing can run without the drill: leave the log behind and stop.
        LogError(0, "CreateDrill");
        // The log is flushed by hand, because std::_Exit ends the process without destructors or
        // exit handlers.
        FlushErrorLog();
        std::_Exit(1);
    }
}

// Every judged answer goes to the practice journal; its troubles are told
// once, on the window's thread.
void TfmVtrMain::recordAnswersInJournal()
{
    m_journal = std::make_unique<JournalWriter>(JournalFilePath(), [this](JournalWriter::Notice, const std::string& text) {
        // The writer's notices are queued to this window, so the prompter is called on the
        // window's thread rather than the writer's.
        QMetaObject::invokeMethod(this, [text] { CurrentPrompter().message(text); }, Qt::QueuedConnection);
    });
    m_journalRecorder = std::make_unique<TJournalRecorder>(
        *m_journal, *VGuitar,
        TJournalRecorder::Context{[] { return TheUser().Name; }, [this] { return pnlControls->cbAcc->currentIndex(); },
                                  [] { return QDateTime::currentMSecsSinceEpoch(); }});
    m_runner->AnswerJudged = [recorder = m_journalRecorder.get()](const JudgedAnswer& answer) {
        // The recorder is a member of the window, so this pointer stays valid while the runner can
        // call it.
        recorder->Record(answer);
    };
}

void TfmVtrMain::fixControls()
{
    VGuitar->LabelSizeStep = 0;
    VGuitar->SetInlayDotColour(ColourFromBgr(InlayDotColour));
    VGuitar->DotMargin = 1;
    m_display->UseNoteGlyphs();
    K->SetColorWhite(ColourFromBgr(KeyboardWhite));
    K->SetColorBlack(ColourFromBgr(KeyboardBlack));
    K->SetHighColorWhite(ColourFromBgr(KeyboardHoverWhite));
    K->SetHighColorBlack(ColourFromBgr(KeyboardHoverBlack));
    // The special exercise's field takes exactly the drill list's place on the bar.
    pnlControls->eSpecialEx->setGeometry(pnlControls->cbDrill->geometry());
    statusBar()->setVisible(DeveloperMode());
    // The profile stores the setting inverted as "hints off"; FormDestroy writes it back from
    // cb_Hints.
    const bool hints = !Profile().GetBoolSetting(bHintsOff);
    pnlControls->SetShowHints(hints);
    pnlControls->cb_Hints->setChecked(hints);
    VGuitar->OnHover = [this](TVGuitar*, int note) { m_display->ShowHoveredNote(note); };
}

void TfmVtrMain::touchPanels()
{
    // The panels marked for top alignment (Tag bit 0x20000) already stand
    // in the window's column, in order, above the page area.
    pnlControls->pnlColor->SetCaption(QStringLiteral(" "));
    splashTick();
}

void TfmVtrMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    FormShow();
}

void TfmVtrMain::FormShow()
{
    // The speed starts at 60 both on the slider and in the drill's PacerMM.
    pnlControls->slMM->SetByIndex(TSlider::ixPosition, 60);
    m_drill->PacerMM = 60;
    colourControlBar();
    Profile().SetStringSetting(sUserName, "Default");
    setWindowTitle(QString::fromStdString(WindowCaption()));
    splashTick();
    ApplySettingsToControls();
    splashTick();
    // With a saved default profile the Start command runs; without one the welcome page is loaded
    // alone.
    if (FileExists(TUser::DefaultProfilePath()))
        m_commands->ExecuteCommand("Start", nullptr);
    else
        m_pages->LoadTopDocument("_welcome.htm");
    m_places->PlaceHoverStaff();
    if (m_setup.windowShown)
        m_setup.windowShown();
    Shown = true;
    pbDots->update();
    pbFretNumbers->update();
    // Both messages run after the events queued so far: step 2 starts the settle delay, step 3
    // brings back the last page.
    PostWindowMessage(this, StartupMessage, 2, 0);
    m_display->RefreshAreaNotes();
    PostWindowMessage(this, StartupMessage, 3, 0);
}

void TfmVtrMain::colourControlBar()
{
    const QColor colour = pnlControls->pnlColor->Color();
    const QColor shade = DarkerShade(colour);
    // Tag-0 panels take the bar's colour, slider-tagged widgets a darker shade, and the bar's
    // listed check boxes the bar's colour.
    for (TGPanel* panel : findChildren<TGPanel*>())
        if (TagOf(panel) == 0)
            panel->SetColor(colour);
    for (QWidget* widget : findChildren<QWidget*>())
        if (TagOf(widget) == SliderTag)
            setWindowColour(widget, shade);
    for (QCheckBox* box : pnlControls->ColouredBoxes())
        setWindowColour(box, colour);
}

bool TfmVtrMain::event(QEvent* event)
{
    // Only window messages are handled here; all other events go to QMainWindow.
    if (event->type() != WindowMessage::Type())
        return QMainWindow::event(event);
    const auto* message = static_cast<WindowMessage*>(event);
    switch (message->message()) {
    case StartupMessage:
        StartupFollowUp(static_cast<int>(message->wParam()));
        break;
    case MidiCheckMessage:
        m_midiControl->Check();
        break;
    case TDrillBar::AreaEditMessage:
        m_drillBar->ApplyAreaEdit(static_cast<int>(message->wParam()));
        break;
    case TDrillRunner::StopMessage:
        DoStop();
        break;
    case TDrillRunner::NextQuestionMessage:
    case TDrillRunner::ShowAnswerMessage:
    case TDrillRunner::TickMessage:
        m_runner->HandleMessage(message->message(), message->wParam(), message->lParam());
        break;
    case ReleaseMidiMessage:
        // The drill is marked stopped and pending events run before MIDI is closed under them.
        m_drill->Running = false;
        QCoreApplication::processEvents();
        Midi().Close();
        break;
    default:
        break;
    }
    // Every window message is taken as handled, including ones no case lists.
    return true;
}

void TfmVtrMain::StartupFollowUp(int step)
{
    if (step == 2) {
        // Messages run for a while first, so the window settles before hover starts.
        QTimer::singleShot(std::max(0, m_setup.settleMs), this, [this] { settleThenFinish(); });
    } else if (step == 3) {
        const std::string last = ReadLastPage();
        // A drill's pages live only as long as their drill.
        if (!last.empty() && !TDrillSession::IsDrillPage(last)) {
            m_pages->Navigation().CurrentPage = last;
            m_pages->LoadTopDocument("!");
        }
    }
}

void TfmVtrMain::settleThenFinish()
{
    m_display->SwitchHoverOn();
    m_hoverMarking = true;
    m_display->UpdateHoverStaff();
    m_display->FixHoverMode();
}

void TfmVtrMain::MyActivate()
{
    VGuitar->HideHover();
}

// ---------------------------------------------------------------- shutdown

bool TfmVtrMain::FormCloseQuery()
{
    // Always allows closing; it first stops the metronome and leaves the drill idle.
    Shown = false;
    Timer.SetEnabled(false);
    m_drill->Running = false;
    m_drill->State = TVtrDrill::stIdle;
    return true;
}

void TfmVtrMain::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TfmVtrMain::FormDestroy()
{
    // FormDestroy does its work only once, however often it is called.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Timer1 stops first, so no tick runs while settings are saved.
    Timer1.stop();
    try {
        Midi().Close();
        // The controls are written into the profile before SaveDefault, so the saved file has
        // them.
        SaveSettingsFromControls();
        Profile().SetBoolSetting(bHintsOff, !pnlControls->cb_Hints->isChecked());
        Profile().SaveDefault();
        Timer.SetEnabled(false);
        // Only a page of the client frame is remembered: the welcome page of a
        // first run, shown alone, is not one.
        if (m_pages->ControlBarVisible())
            WriteLastPage(m_session->LessonPage());
        m_places->SavePlacement();
        m_pages->ReleaseBuffers();
        // The last page and the window's place reach the file now, not only at exit.
        SaveProgramSettings();
        if (ErrorLogLineCount() > 0)
            FlushErrorLog();
    } catch (const std::exception&) {
        LogError(0, "FormDestroy");
        Tag = 0;
    }
}

// ---------------------------------------------------------------- drill

bool TfmVtrMain::DoStartDrill()
{
    // The bar is brought up before the session reads its settings.
    showBarFirst();
    return m_session->Start();
}

bool TfmVtrMain::StartExercise(int kind, int mm)
{
    showBarFirst();
    return m_session->StartExercise(kind, mm);
}

void TfmVtrMain::showBarFirst()
{
    // A drill started from the lone welcome page (F2) needs the bar with
    // its Stop button and settings: it comes up as the welcome link brings it.
    if (pnlControls->isHidden() && !DrillRunning())
        m_commands->DoHome();
}

void TfmVtrMain::DoStop()
{
    m_session->Stop();
}

void TfmVtrMain::DoKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    m_keys->DoKeyDown(key, modifiers);
}

void TfmVtrMain::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyDown(key, event->modifiers());
    // A key set to 0 by DoKeyDown has been used; any other key gets QMainWindow's handling.
    if (key == 0)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------- state

TMidi& TfmVtrMain::Midi()
{
    return m_midiControl->Midi();
}

TUser& TfmVtrMain::Profile()
{
    return TheUser();
}

bool TfmVtrMain::DrillRunning() const
{
    // False before createDrill has made the drill.
    return m_drill && m_drill->Running;
}

void TfmVtrMain::SetHoverStaff(TfmHoverStaff* hoverStaff)
{
    m_hoverStaff = hoverStaff;
    // A null staff just clears the pointer; it is placed only once the window has been shown.
    if (!m_hoverStaff)
        return;
    if (Shown)
        m_places->PlaceHoverStaff();
    m_display->ApplyInstrumentClef();
    m_display->ApplyKeyMode(); // the floating staff spells in the key too
    if (m_hoverMarking)
        m_display->UpdateHoverStaff();
}

// ---------------------------------------------------------------- settings

void TfmVtrMain::applyInstrumentSettings()
{
    ApplyProfileInstrument(Profile(), *VGuitar);
    // Taken from the board after the profile's instrument has been applied to it.
    InstrumentIndex = VGuitar->CurrentKind();
    m_display->FitStringEdits();
    m_display->ApplyInstrumentClef();
}

void TfmVtrMain::ApplySettingsToControls()
{
    TUser& user = Profile();
    TControlBar& bar = *pnlControls;
    applyInstrumentSettings();
    m_settings->Apply(user, false);
    // Not chromatic gives index 2, flats 1, sharps 0: the reverse of SaveSettingsFromControls.
    if (!user.GetBoolSetting(bChromatic))
        bar.cbAcc->setCurrentIndex(2);
    else
        bar.cbAcc->setCurrentIndex(user.GetBoolSetting(bFlats) ? 1 : 0);
    m_midiControl->ApplyVolume(bar.slVol->Position());
    m_midiControl->Open(-1);
    m_commands->SetFretNo(user.GetIntSetting(iFretChoice));
    m_commands->SelectWood(user.GetIntSetting(iWood));
    m_display->ApplyNotation();
    VGuitar->Repaint();
    pbDots->update();
    // Before the first save the string edits keep the whole instrument.
    if (user.GetBoolSetting(bSaved))
        m_settings->Apply(user, true);
    else
        m_settings->ApplyUnsavedDefaults();
    m_display->FixAccList();
    m_display->ApplyKeyboardBoxes();
    // A stored page colour of 0 is replaced by 0xFFFFFF in the profile before it is used.
    if (user.GetIntSetting(iPageColour) == 0)
        user.SetIntSetting(iPageColour, 0xFFFFFF);
    FV->SetDefBackground(ColourFromBgr(user.GetIntSetting(iPageColour)));
    m_display->RefreshAreaNotes();
}

void TfmVtrMain::SaveSettingsFromControls()
{
    TUser& user = Profile();
    const TControlBar& bar = *pnlControls;
    user.SetBoolSetting(bCustom, VGuitar->IsCustom());
    user.SetStringSetting(sTuning, VGuitar->TuningString());
    user.SetBoolSetting(bBass, VGuitar->IsBass());
    user.SetIntSetting(iBassStrings, VGuitar->GetOption(GuitarModel::opBassStrings));
    user.SetBoolSetting(bHeadstockRight, VGuitar->GetFlag(GuitarModel::flHeadstockRight));
    user.SetBoolSetting(bFirstStringDown, VGuitar->GetFlag(GuitarModel::flFirstStringDown));
    user.SetBoolSetting(bNylon, VGuitar->GetFlag(GuitarModel::flNylon));
    user.SetBoolSetting(bMandolin, VGuitar->IsMandolin());
    // A custom tuning is kept only for a mandolin; otherwise the setting is emptied.
    user.SetStringSetting(sKeptCustom, VGuitar->IsMandolin() ? VGuitar->CustomTuningString() : std::string());
    m_settings->Save(user);
    // Index 1 saves flats; indices 0 and 1 save chromatic.
    user.SetBoolSetting(bFlats, bar.cbAcc->currentIndex() == 1);
    user.SetBoolSetting(bChromatic, bar.cbAcc->currentIndex() < 2);
    user.SetBoolSetting(bSaved, true);
}

void TfmVtrMain::PlaceKeyboardPanel()
{
    setWindowColour(pnlKeyboard, Qt::white);
    pnlKeyboard->SetColor(Qt::white);
    // Clear of the navigation links; the piano under the drill area, where the eyes already are.
    DrillPanelRoom room{pnlH->size(), 0, m_staff ? pnlStaff->size() : QSize(), pnlKeyboard->size(), -1};
    if (const QWidget* links = FV->FrameByName(QStringLiteral("bar")); links && !links->isHidden())
        room.linksRight = links->mapTo(this, QPoint(links->width(), 0)).x() - pnlH->mapTo(this, QPoint()).x();
    if (const TRect area = VGuitar->AreaFrame(); !area.isEmpty())
        room.areaCentre = VGuitar->mapTo(this, QPoint(area.Left + area.width() / 2, 0)).x() -
                          pnlH->mapTo(this, QPoint()).x();
    const DrillPanelPlaces places = PlaceDrillPanels(room);
    pnlStaff->move(places.staff);
    pnlKeyboard->move(places.keyboard);
    // Shown, and raised above the page, only while a position-to-note drill runs.
    const bool visible = DrillRunning() && m_drill->DrillType == dtPosToNote;
    pnlKeyboard->setVisible(visible);
    if (visible)
        pnlKeyboard->raise();
}

bool TfmVtrMain::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses to any watched object go to m_keys first; when it returns true the key is
    // swallowed.
    if (event->type() == QEvent::KeyPress && m_keys->Preview(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == pnlH && event->type() == QEvent::Resize) {
        // The viewer fills the page area, and the panels are placed again for its new size.
        FV->setGeometry(pnlH->rect());
        PlaceKeyboardPanel();
    } else if (watched == pnlStaff && event->type() == QEvent::Resize && m_staff) {
        // On each resize the staff keeps 10 as its x and its own y.
        m_staff->move(10, m_staff->y());
    } else if (watched == pnlStaff && event->type() == QEvent::Show) {
        PlaceKeyboardPanel(); // the links may have come since the last placing
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmVtrMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The strips are repainted so their drawing follows the new width.
    pbDots->update();
    pbFretNumbers->update();
}

// ---------------------------------------------------------------- timer

void TfmVtrMain::Timer1Timer()
{
    const std::int64_t now = TickCount();
    // Called every 100 ms, so the labels move on in tenths of a second.
    m_session->UpdateTimeLabels(now);
    if (!DrillRunning())
        VGuitar->HoverTimeout(5000);
    Midi().CheckAutoOff();
    // NextDrillDue is a tick count, 0 meaning none; it is cleared before the switch, so each
    // chosen drill switches once.
    if (NextDrillDue != 0 && now >= NextDrillDue) {
        NextDrillDue = 0;
        // The drill chosen meanwhile replaces the running one.
        m_drillBar->SwitchDrill();
    }
}

