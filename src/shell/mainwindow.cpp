#include "shell/mainwindow.h"

#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "base/settingsfile.h"
#include "base/textutil.h"
#include "base/useroptions.h"
#include "base/windowplacement.h"
#include "content/embeddedcollections.h"
#include "controls/gradientpanel.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "controls/pianokeyboard.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "notation/staffglyphs.h"
#include "pages/pageengine.h"
#include "platform/programdir.h"
#include "platform/prompter.h"
#include "platform/tickclock.h"
#include "shell/controlbar.h"
#include "controls/paintbox.h"
#include "shell/startupsteps.h"
#include "sound/midi.h"
#include "sound/mididevice.h"
#include "timing/commandqueue.h"
#include "timing/windowmessage.h"
#include "users/currentuser.h"
#include "users/user.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

using namespace UserOptions;

namespace {

constexpr int ReleaseMidiMessage = 0x709;
constexpr int StaffBackground = 0xF5FFFF;
constexpr int GuitarPanelColour = 11132915;
constexpr int NoteChannel = 0;
constexpr int SampleChannel = 4;
constexpr int DoubleCourseChannel = 6;
constexpr int PlayNoteMs = 5000;
constexpr const char* ClientFrame = "client";

std::string latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

QByteArray bytesOf(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QImage embeddedImage(const char* name)
{
    const std::string bytes = EmbeddedPicture(name);
    return bytes.empty() ? QImage() : QImage::fromData(bytesOf(bytes));
}

StaffGlyphs programStaffGlyphs()
{
    StaffGlyphs glyphs = DrawnStaffGlyphs();
    const auto take = [](QImage& slot, const char* name) {
        const QImage picture = embeddedImage(name);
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

void setWindowColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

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

TfmVtrMain::TfmVtrMain(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), m_setup(std::move(setup))
{
    setObjectName(QLatin1String(WindowName));
    // The bar's controls may be squeezed: the small layout must fit 780 pixels.
    setMinimumSize(320, 240);
    m_midi = std::make_unique<TMidi>(m_setup.midiDevice ? *m_setup.midiDevice : TheMidiDevice());
    buildComponents();
    FormCreate();
}

TfmVtrMain::~TfmVtrMain()
{
    FormDestroy();
    Idler1.SetOnMessage({});
    if (FV)
        FV->SetOwner(nullptr);
}

// ---------------------------------------------------------------- components

void TfmVtrMain::buildComponents()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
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
    column->addWidget(pnlH, 1);

    auto* statusPanel = new QLabel(this);
    statusPanel->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel->setFixedWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(statusPanel);
    statusBar()->hide();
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
    pnlH->installEventFilter(this);
    FV = new TFrameViewer(pnlH);
    FV->setObjectName(QStringLiteral("FV"));
    FV->SetOwner(this);
    pnlStaff = new TGPanel(pnlH);
    pnlStaff->setObjectName(QStringLiteral("pnlStaff"));
    pnlStaff->SetBevelOuter(TGPanel::bvNone);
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
    pnlKeyboard->resize(355, 144);
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(8);
    pnlKeyboard->setFont(small);
    SetTag(pnlKeyboard, 1);
    K = new TVKeyboard(pnlKeyboard);
    K->setObjectName(QStringLiteral("K"));
    K->SetKeyLow(60);
    K->SetKeyHigh(71);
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
        check->setFocusPolicy(Qt::NoFocus);
        return check;
    };
    KbdNotes = box("KbdNotes", "names", 132, 56);
    KbdHigh = box("KbdHigh", "high", 188, 50);
    KbdDouble = box("KbdDouble", "2 oct", 238, 54);
    cbHideQ = box("cbHideQ", "hide Q", 292, 60);
    pnlKeyboard->hide();
}

void TfmVtrMain::wireControls()
{
    TControlBar& bar = *pnlControls;
    connect(bar.BtnBack, &QPushButton::clicked, this, [this] { DoBack(); });
    connect(bar.BtnSilence, &QPushButton::clicked, this, [this] {
        m_midi->AllNotesOff();
        reExit();
    });
    connect(bar.cbDrill, &QComboBox::currentIndexChanged, this, [this] {
        fixAccList();
        reExit();
    });
    connect(bar.BtnNext, &QPushButton::clicked, this, [this] {
        QComboBox* drills = pnlControls->cbDrill;
        drills->setCurrentIndex((drills->currentIndex() + 1) % drills->count());
    });
    connect(bar.cbAcc, &QComboBox::currentIndexChanged, this, [this] {
        applyKeyMode();
        fixHoverMode();
        RefreshAreaNotes();
        reExit();
    });
    connect(bar.BtnToggleFlat, &QPushButton::clicked, this, [this] {
        QComboBox* keys = pnlControls->cbAcc;
        keys->setCurrentIndex((keys->currentIndex() + 1) % keys->count());
    });
    connect(bar.cbFretless, &QCheckBox::toggled, this, [this](bool on) {
        pnlControls->cbFretsFiled->setEnabled(on);
        VGuitar->SetFretless(on);
        VGuitar->SetFiled(pnlControls->cbFretsFiled->isChecked());
        reExit();
    });
    connect(bar.cbFretsFiled, &QCheckBox::toggled, this, [this](bool on) {
        VGuitar->SetFretless(pnlControls->cbFretless->isChecked());
        VGuitar->SetFiled(on);
        reExit();
    });
    connect(bar.cbShowDots, &QCheckBox::toggled, this, [this](bool on) {
        VGuitar->SetDotsHidden(!on);
        pbDots->setVisible(on);
        reExit();
    });
    connect(bar.cb_FbdNumbers, &QCheckBox::toggled, this, [this](bool on) {
        pbFretNumbers->setVisible(on);
        reExit();
    });
    connect(bar.cbShowNotes, &QCheckBox::toggled, this, [this] {
        RefreshAreaNotes();
        reExit();
    });
    connect(bar.cb_Hints, &QCheckBox::toggled, this, [this](bool on) {
        pnlControls->SetShowHints(on);
        reExit();
    });
    connect(bar.cbHoverStaff, &QCheckBox::toggled, this, [this] {
        updateHoverStaff();
        reExit();
    });
    connect(bar.cb_Area, &QCheckBox::toggled, this, [this](bool on) {
        m_drill->ShowArea = on;
        RefreshAreaNotes();
        reExit();
    });
    connect(bar.cb_Chord, &QCheckBox::toggled, this, [this](bool on) {
        m_drill->FbdPlayChord = on;
        reExit();
    });
    connect(bar.cb_Tick, &QCheckBox::toggled, this, [this](bool on) {
        m_drill->TickOn = on;
        reExit();
    });
    connect(bar.cb_Note, &QCheckBox::toggled, this, [this](bool on) {
        m_drill->FbdPlayNote = on;
        reExit();
    });
    for (QCheckBox* box : {bar.cb_StaffNote, bar.cb_PlayQ, bar.cb_Timed})
        connect(box, &QCheckBox::toggled, this, [this] { reExit(); });
    connect(bar.cbHalfTime, &QCheckBox::toggled, this, [this] {
        if (Shown)
            PostCommand("ne_MM", pnlControls->cbHalfTime);
        reExit();
    });
    bar.slMM->OnSlideChange = [this](TSlider* slider, int, int) {
        if (Shown)
            PostCommand("ne_MM", slider);
    };
    bar.slTime->OnSlideChange = [this](TSlider*, int position, int) {
        m_drill->AnswerTimeMs = position * 100;
        Profile().SetIntSetting(iAnswerTime, position * 100);
    };
    bar.slVol->OnSlideChange = [this](TSlider*, int, int) { applyVolume(); };
    for (TNumEdit* edit : {bar.ne_FromFret, bar.NEToFret, bar.ne_FromString, bar.ne_ToString})
        connect(edit, &QLineEdit::textChanged, this, [this] { RefreshAreaNotes(); });
    for (QCheckBox* box : {KbdNotes, KbdHigh, KbdDouble})
        connect(box, &QCheckBox::toggled, this, [this] { applyKeyboardBoxes(); });
    pbDots->OnPaint = [this](TPaintBox* box, QPainter& canvas) {
        VGuitar->PaintSideDots(canvas, box->width(), box->height());
    };
    pbFretNumbers->OnPaint = [this](TPaintBox*, QPainter& canvas) { VGuitar->PaintFretNumbers(canvas); };
}

// ---------------------------------------------------------------- start-up

void TfmVtrMain::guarded(const char* label, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        LogError(0, label);
    }
}

void TfmVtrMain::splashTick()
{
    if (m_setup.splashTick)
        m_setup.splashTick();
}

void TfmVtrMain::FormCreate()
{
    guarded("FC0", [this] {
        m_workStream.clear();
        m_pageCounter = 0;
        NextDrillDue = 0;
        splashTick();
        createStaff();
        createDrill();
        pnlControls->cbAcc->setCurrentIndex(2);
        pnlControls->cbDrill->setCurrentIndex(0);
        fixAccList();
    });
    VGuitar->SetStrips(pbDots, pbFretNumbers);
    VGuitar->SetNutPicture(embeddedImage("NUT.BMP"));
    LoadEmbeddedCollection(EmbeddedCollection::Files, FileColl);
    LoadEmbeddedCollection(EmbeddedCollection::Pages, HtmColl);
    LoadEmbeddedCollection(EmbeddedCollection::Woods, FbdColl);
    m_engine = std::make_unique<TPageEngine>(*this, &FileColl, &HtmColl);
    if (FbdColl.Count() > 0)
        JpgImage1.LoadFromData(bytesOf(FbdColl.LoadToString(FbdColl.NameOf(0))));
    VGuitar->SetWoodPicture(JpgImage1.Picture());
    guarded("FC1", [this] { VGuitar->SetFlag(GuitarModel::flStringShadows, true); });
    SetMaxQueue(1);
    Idler1.SetOnMessage([this](QObject* sender, const std::string& text, bool& handled) {
        Idler1Message(sender, text, handled);
    });
    Idler1.Loaded();
    guarded("FC2", [this] {
        pnlControls->BtnStop->hide();
        Profile().SetFretboard(VGuitar);
        Profile().LoadDefault(m_setup.arguments);
        try {
            fixControls();
        } catch (...) {
            LogError(0, "FixCtrls");
            Tag = 0;
        }
    });
    VGuitar->SetBackgroundColour(pnlGuitar->Color());
    guarded("FC3", [this] { VGuitar->GrayInactive = false; });
    guarded("FC4", [this] { touchPanels(); });
    LoadWoodsFromDisk(ProgramDir(), FbdColl);
    guarded("FC5", [this] {
        try {
            setInitSize();
        } catch (...) {
            LogError(0, "SetInitSize");
        }
        m_midi->SetMasterVolume(127);
        applyVolume();
        splashTick();
    });
    PlaceKeyboardPanel();
    RefreshAreaNotes();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            MyActivate();
    });
    if (!WriteVersionFile())
        LogError(0, "Version file");
    Timer.SetPriority(tpTimeCritical);
    Timer.SetResolution(1);
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
}

void TfmVtrMain::createStaff()
{
    try {
        splashTick();
        m_staff = new TSingleStaff(pnlStaff);
        m_staff->setObjectName(QStringLiteral("Staff"));
        m_staff->SetGlyphs(programStaffGlyphs());
        m_staff->SetBgColor(ColourFromBgr(StaffBackground));
        m_staff->setGeometry(5, 1, 130, 185);
        m_staff->show();
        pnlStaff->setGeometry(0, 70, 130 + 2 * 5 + 12, 185 + 2);
        pnlStaff->SetColor(m_staff->BgColor());
    } catch (...) {
        LogError(0, "CreateStaff");
        m_staff = nullptr;
    }
}

void TfmVtrMain::createDrill()
{
    try {
        splashTick();
        m_drill = std::make_unique<TVtrDrill>(*VGuitar);
    } catch (...) {
        // Nothing can run without the drill: leave the log behind and stop.
        LogError(0, "CreateDrill");
        FlushErrorLog();
        std::_Exit(1);
    }
}

void TfmVtrMain::fixControls()
{
    VGuitar->LabelSizeStep = 0;
    VGuitar->SetInlayDotColour(ColourFromBgr(15658734));
    VGuitar->DotMargin = 1;
    pnlControls->eSpecialEx->setGeometry(pnlControls->cbDrill->geometry());
    statusBar()->setVisible(DeveloperMode());
    const bool hints = !Profile().GetBoolSetting(bHintsOff);
    pnlControls->SetShowHints(hints);
    pnlControls->cb_Hints->setChecked(hints);
    VGuitar->OnHover = [this](TVGuitar*, int note) {
        if (!m_hoverStaff)
            return;
        if (note < 0)
            m_hoverStaff->ShowCommand(0, 0, false);
        else
            m_hoverStaff->ShowCommand(3, note, pnlControls->cbAcc->currentIndex() == 0);
    };
}

void TfmVtrMain::touchPanels()
{
    try {
        pnlControls->pnlColor->SetCaption(QStringLiteral(" "));
        // The panels marked for top alignment (Tag bit 0x20000) already stand
        // in the window's column, in order, above the page area.
    } catch (...) {
        LogError(0, "TouchPanels");
        pnlControls->pnlColor->SetCaption(QString());
    }
    splashTick();
}

QSize TfmVtrMain::screenSize() const
{
    if (m_setup.screen.isValid())
        return m_setup.screen;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->geometry().size() : QSize(1024, 768);
}

void TfmVtrMain::setInitSize()
{
    if (ReadIniBool("FPSaved", false) || ReadIniBool(std::string("FSL_SAVED~") + WindowName, false)) {
        restorePlacement();
        return;
    }
    setGeometry(InitialWindowRect(screenSize()));
}

void TfmVtrMain::restorePlacement()
{
    const QRect now = geometry();
    WindowPlacement place{now.left(), now.top(), now.width(), now.height(), isMaximized()};
    const QSize screen = screenSize();
    if (!RestorePlacement(ProgramSettings(), WindowName, place, true, true, true,
                          {screen.width(), screen.height()}))
        return;
    if (place.maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(place.left, place.top, place.width, place.height);
}

void TfmVtrMain::savePlacement()
{
    const QRect now = isMaximized() ? normalGeometry() : geometry();
    const WindowPlacement place{now.left(), now.top(), now.width(), now.height(), isMaximized()};
    SavePlacement(ProgramSettings(), WindowName, place, true, true);
}

void TfmVtrMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    FormShow();
}

void TfmVtrMain::FormShow()
{
    pnlControls->slMM->SetByIndex(TSlider::ixPosition, 60);
    m_drill->PacerMM = 60;
    colourControlBar();
    Profile().SetStringSetting(sUserName, "Default");
    try {
        setWindowTitle(QString::fromStdString(WindowCaption()));
    } catch (...) {
        setWindowTitle(QStringLiteral("Quillon"));
    }
    splashTick();
    ApplySettingsToControls();
    splashTick();
    if (FileExists(TUser::DefaultProfilePath()))
        ExecuteCommand("Start", nullptr);
    else
        LoadTopDocument("_welcome.htm");
    if (m_setup.windowShown)
        m_setup.windowShown();
    Shown = true;
    pbDots->update();
    pbFretNumbers->update();
    PostWindowMessage(this, StartupMessage, 2, 0);
    RefreshAreaNotes();
    PostWindowMessage(this, StartupMessage, 3, 0);
}

void TfmVtrMain::colourControlBar()
{
    const QColor colour = pnlControls->pnlColor->Color();
    const QColor shade = DarkerShade(colour);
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
    if (event->type() != WindowMessage::Type())
        return QMainWindow::event(event);
    const auto* message = static_cast<WindowMessage*>(event);
    switch (message->message()) {
    case StartupMessage:
        StartupFollowUp(static_cast<int>(message->wParam()));
        break;
    case MidiCheckMessage:
        midiCheck();
        break;
    case ReleaseMidiMessage:
        m_drill->Running = false;
        QCoreApplication::processEvents();
        m_midi->Close();
        break;
    default:
        break;
    }
    return true;
}

void TfmVtrMain::StartupFollowUp(int step)
{
    if (step == 2) {
        // Messages run for a while first, so the window settles before hover starts.
        QTimer::singleShot(std::max(0, m_setup.settleMs), this, [this] { settleThenFinish(); });
    } else if (step == 3) {
        const std::string last = ReadLastPage();
        if (!last.empty()) {
            m_nav.CurrentPage = last;
            LoadTopDocument("!");
        }
    }
}

void TfmVtrMain::settleThenFinish()
{
    VGuitar->Hover = true;
    m_hoverMarking = true;
    updateHoverStaff();
    fixHoverMode();
}

void TfmVtrMain::MyActivate()
{
    VGuitar->HideHover();
}

// ---------------------------------------------------------------- shutdown

bool TfmVtrMain::FormCloseQuery()
{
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
    if (m_destroyed)
        return;
    m_destroyed = true;
    Timer1.stop();
    try {
        m_midi->Close();
        SaveSettingsFromControls();
        Profile().SetBoolSetting(bHintsOff, !pnlControls->cb_Hints->isChecked());
        Profile().SaveDefault();
        Timer.SetEnabled(false);
        // Only a page of the client frame is remembered: the welcome page of a
        // first run, shown alone, is not one.
        if (ControlBarVisible())
            WriteLastPage(m_nav.CurrentPage);
        savePlacement();
        m_shortcutPicture = QImage();
        m_workStream.clear();
        // The last page and the window's place reach the file now, not only at exit.
        SaveProgramSettings();
        if (ErrorLogLineCount() > 0)
            FlushErrorLog();
    } catch (...) {
        Tag = 0;
    }
}

// ---------------------------------------------------------------- state

TUser& TfmVtrMain::Profile()
{
    return TheUser();
}

bool TfmVtrMain::DrillRunning() const
{
    return m_drill && m_drill->Running;
}

void TfmVtrMain::SetHoverStaff(TfmHoverStaff* hoverStaff)
{
    m_hoverStaff = hoverStaff;
    if (!m_hoverStaff)
        return;
    m_hoverStaff->SetWrittenPitchOffset(Profile().StaffOctaveOffset());
    m_hoverStaff->ShowCommand(VGuitar->IsBass() ? 1 : 2, 0, false);
    if (m_hoverMarking)
        updateHoverStaff();
}

// ---------------------------------------------------------------- pages

void TfmVtrMain::LoadTopDocument(const std::string& name)
{
    FV->LoadFromDocument(QString::fromLatin1(name.c_str()));
}

std::string TfmVtrMain::LoadPageText(const std::string& name)
{
    return m_engine ? m_engine->LoadPageText(name) : std::string();
}

void TfmVtrMain::ReloadFrameset()
{
    ++m_pageCounter;
    LoadTopDocument("!" + std::to_string(m_pageCounter));
}

void TfmVtrMain::ShowBlankPage()
{
    LoadTopDocument("-");
    QCoreApplication::processEvents();
}

void TfmVtrMain::DoBack()
{
    if (m_nav.Back(DrillRunning()))
        FV->GoBack();
    updateBackButton();
}

void TfmVtrMain::updateBackButton()
{
    pnlControls->BtnBack->setEnabled(m_nav.CanGoBack(DrillRunning()));
}

std::optional<QByteArray> TfmVtrMain::StreamRequest(const QString& source)
{
    std::string text;
    if (!m_engine || !m_engine->StreamRequest(latin1(source), text))
        return std::nullopt;
    m_workStream = bytesOf(text);
    return m_workStream;
}

std::optional<QByteArray> TfmVtrMain::ImageRequest(const QString& source)
{
    std::string bytes;
    if (!m_engine || !m_engine->ImageRequest(latin1(source), bytes))
        return std::nullopt;
    m_workStream = bytesOf(bytes);
    return m_workStream;
}

void TfmVtrMain::HotSpotTargetClick(const QString& target, const QString& link, bool& handled)
{
    const std::string text = latin1(link);
    switch (m_nav.Click(latin1(target), text)) {
    case LinkAction::InPage:
    case LinkAction::FollowClient:
    case LinkAction::Follow:
        handled = false;
        break;
    case LinkAction::Ignore:
        handled = true;
        break;
    case LinkAction::Queue:
        handled = true;
        PostCommand(text, nullptr);
        break;
    case LinkAction::Execute:
        handled = true;
        ExecuteCommand(text, nullptr);
        break;
    }
}

void TfmVtrMain::HotSpotTargetCovered(const QString& target, const QString& link)
{
    if (DeveloperMode())
        statusBar()->showMessage(target + QStringLiteral(" - ") + link);
}

void TfmVtrMain::ObjectClick(const ObjectClickInfo& click)
{
    PostCommand(latin1(click.onclick), click.control);
}

void TfmVtrMain::ImageClick(const ImageClickInfo& click)
{
    if (!DrillRunning() || m_drill->DrillType != dtPosToNote || m_drill->State != TVtrDrill::stAwaitingAnswer)
        return;
    if (!IsPianoPicture(latin1(click.source)))
        return;
    PostCommand("^Key." + std::to_string(PianoPictureAnswer(click.x, click.y)), nullptr);
}

void TfmVtrMain::MouseMove(const QPoint&)
{
    VGuitar->HideHover();
    K->ClearHover();
}

void TfmVtrMain::Processing(bool busy)
{
    if (!busy)
        updateBackButton();
}

// ---------------------------------------------------------------- commands

void TfmVtrMain::Idler1Message(QObject* sender, const std::string& text, bool& handled)
{
    handled = true;
    ExecuteCommand(text, sender);
}

void TfmVtrMain::ExecuteCommand(const std::string& text, QObject*)
{
    std::string command = text;
    if (!command.empty() && command.front() == '^')
        command.erase(0, 1);
    const std::string key = UpperCase(command);
    if (command == "HVR") {
        VGuitar->Hover = true;
    } else if (key.find("MIDI:") != std::string::npos) {
        PlayNoteCommand(command);
    } else if (key.find("HTTP:") != std::string::npos || key.find("MAILTO:") != std::string::npos) {
        const QUrl url(QString::fromLatin1(command.c_str()));
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    } else if (command == "Start" || command == "Home") {
        DoHome();
    } else if (command == "ne_MM") {
        const int factor = pnlControls->cbHalfTime->isChecked() ? 2 : 1;
        m_drill->PacerMM = pnlControls->slMM->Position() / factor;
    } else {
        CurrentPrompter().message("ERROR: command unhandled: " + command);
    }
}

void TfmVtrMain::DoHome()
{
    const bool firstTime = pnlControls->isHidden();
    if (firstTime) {
        // The bar takes its place above the fret numbers; the page area gives up the height.
        pnlControls->show();
        m_nav.CurrentPage = "_start1.htm";
    } else {
        m_nav.CurrentPage = "_index.htm";
    }
    ReloadFrameset();
    if (firstTime)
        PostWindowMessage(this, MidiCheckMessage, 0, 0);
}

void TfmVtrMain::midiCheck()
{
    const bool open = OpenMidi(-1);
    if ((!open || m_midi->Device().MidiAbsent()) && !m_midiWarned && m_setup.midiEnabled) {
        m_midiWarned = true;
        CurrentPrompter().message("Warning: MIDI absent or MIDI device failure.");
    }
}

bool TfmVtrMain::OpenMidi(int index)
{
    if (!m_setup.midiEnabled)
        return false;
    TMidiDevice& device = m_midi->Device();
    Profile().SetMidiDeviceCount(device.Count());
    const bool wasOpen = m_midi->Active();
    if (index < 0) {
        if (wasOpen)
            return true;
        index = Profile().GetIntSetting(iMidiDevice);
    } else if (wasOpen && index != device.CurrentIndex()) {
        m_midi->Close();
    }
    if (!m_midi->Open(index))
        return false;
    if (!wasOpen)
        sendInstrumentSound();
    Profile().SetIntSetting(iMidiDevice, device.CurrentIndex());
    return true;
}

void TfmVtrMain::sendInstrumentSound()
{
    if (!m_midi->Active())
        return;
    try {
        m_midi->AllNotesOff();
        const int program =
            VGuitar->IsBass() ? Profile().GetIntSetting(iBassSound) : Profile().GetIntSetting(iGuitarSound);
        for (int channel : {0, 1, DoubleCourseChannel, NoteChannel})
            m_midi->SetChannelPatch(channel, program);
        m_midi->SetChannelDetune(DoubleCourseChannel, Profile().DoubleCourseDetune());
    } catch (...) {
        LogError(2, "SetPatches");
    }
}

void TfmVtrMain::PlayNoteCommand(const std::string& text)
{
    const size_t colon = text.find(':');
    const std::string argument = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (!OpenMidi(-1))
        return;
    m_midi->AllNotesOff();
    const size_t dot = argument.find('.');
    const int note = std::atoi(argument.substr(0, dot).c_str());
    if (note < 0 || note > 127)
        return;
    int channel = NoteChannel;
    if (dot != std::string::npos) {
        const int program = std::atoi(argument.substr(dot + 1, 12).c_str());
        channel = SampleChannel;
        m_midi->SetChannelPatch(SampleChannel, program);
        m_midi->SetChannelPatch(DoubleCourseChannel, program);
        m_midi->SetChannelDetune(DoubleCourseChannel, Profile().DoubleCourseDetune());
    }
    m_midi->PlayNote(note, channel, PlayNoteMs);
    if (VGuitar->DoubleCourses())
        QTimer::singleShot(Profile().DoubleCourseDelay(), this,
                           [this, note] { m_midi->PlayNote(note, DoubleCourseChannel, PlayNoteMs); });
}

// ---------------------------------------------------------------- settings

void TfmVtrMain::setStringEditRanges()
{
    TControlBar& bar = *pnlControls;
    const int first = VGuitar->FirstString();
    const int last = VGuitar->LastString();
    for (TNumEdit* edit : {bar.ne_FromString, bar.ne_ToString}) {
        edit->SetValueMin(first);
        edit->SetValueMax(last);
    }
    bar.ne_FromString->SetValue(first);
    bar.ne_ToString->SetValue(last);
}

void TfmVtrMain::ApplySettingsToControls()
{
    TUser& user = Profile();
    TControlBar& bar = *pnlControls;
    try {
        VGuitar->SetMandolin(user.GetBoolSetting(bMandolin));
        VGuitar->SetOption(GuitarModel::opBassStrings, user.GetIntSetting(iBassStrings));
        VGuitar->SetFlag(GuitarModel::flBass, user.GetBoolSetting(bBass));
        const std::string tuning = user.GetStringSetting(sTuning);
        if (!tuning.empty())
            VGuitar->SetTuningString(tuning);
        VGuitar->SetFlag(GuitarModel::flCustom, user.GetBoolSetting(bCustom));
        VGuitar->SetFlag(GuitarModel::flHeadstockRight, user.GetBoolSetting(bHeadstockRight));
        VGuitar->SetFlag(GuitarModel::flFirstStringDown, user.GetBoolSetting(bFirstStringDown));
        VGuitar->SetFlag(GuitarModel::flNylon, user.GetBoolSetting(bNylon));
        InstrumentIndex = VGuitar->CurrentKind();
        setStringEditRanges();

        bar.slTime->SetByIndex(TSlider::ixPosition, user.GetIntSetting(iAnswerTime) / 100);
        bar.cb_Chord->setChecked(user.GetBoolSetting(bPlayChord));
        bar.cb_Timed->setChecked(user.GetBoolSetting(bTimed));
        bar.cb_Tick->setChecked(!user.GetBoolSetting(bTickOff));
        bar.cb_Area->setChecked(!user.GetBoolSetting(bAreaOff));
        bar.cb_Note->setChecked(!user.GetBoolSetting(bPlayNoteOff));
        bar.cb_Hints->setChecked(!user.GetBoolSetting(bHintsOff));
        bar.cb_StaffNote->setChecked(!user.GetBoolSetting(bStaffNoteOff));
        bar.cb_FbdNumbers->setChecked(!user.GetBoolSetting(bFretNumbersOff));
        bar.cbHoverStaff->setChecked(user.GetBoolSetting(bHoverStaff));
        bar.cbFretless->setChecked(user.GetBoolSetting(bFretless));
        bar.cbFretsFiled->setChecked(user.GetBoolSetting(bFretsFiled));
        bar.cbShowDots->setChecked(!user.GetBoolSetting(bDotsOff));
        bar.cbShowNotes->setChecked(user.GetBoolSetting(bShowNotes));
        bar.cb_PlayQ->setChecked(user.GetBoolSetting(bPlayQuestion));

        if (!user.GetBoolSetting(bChromatic))
            bar.cbAcc->setCurrentIndex(2);
        else
            bar.cbAcc->setCurrentIndex(user.GetBoolSetting(bFlats) ? 1 : 0);

        bar.slMM->SetByIndex(TSlider::ixPosition, user.GetIntSetting(iMetronome));
        setStringEditRanges();
        bar.slVol->SetByIndex(TSlider::ixPosition, user.GetIntSetting(iVolume));
        applyVolume();

        OpenMidi(-1);
        SetFretNo(user.GetIntSetting(iFretChoice));
        selectWood(user.GetIntSetting(iWood));
        VGuitar->Repaint();
        pbDots->update();

        if (user.GetBoolSetting(bSaved)) {
            bar.ne_FromString->SetValue(user.GetIntSetting(iAreaFromString));
            bar.ne_ToString->SetValue(user.GetIntSetting(iAreaToString));
            bar.ne_FromFret->SetValue(user.GetIntSetting(iAreaFromFret));
            bar.NEToFret->SetValue(user.GetIntSetting(iAreaToFret));
            fixAccList();
            bar.cbDrill->setCurrentIndex(IntOptionForUse(iDrillType, user.GetIntSetting(iDrillType)));
            KbdNotes->setChecked(user.GetBoolSetting(bKbdNotes));
            KbdHigh->setChecked(user.GetBoolSetting(bKbdHigh));
            KbdDouble->setChecked(user.GetBoolSetting(bKbdDouble));
        } else {
            bar.ne_FromString->SetValue(VGuitar->FirstString());
            bar.ne_ToString->SetValue(VGuitar->LastString());
            KbdNotes->setChecked(true);
            KbdHigh->setChecked(true);
            KbdDouble->setChecked(false);
        }
        applyKeyboardBoxes();
        if (m_hoverStaff)
            m_hoverStaff->ShowCommand(VGuitar->IsBass() ? 1 : 2, 0, false);
    } catch (...) {
        Tag = 0;
    }
    if (user.GetIntSetting(iPageColour) == 0)
        user.SetIntSetting(iPageColour, 0xFFFFFF);
    FV->SetDefBackground(ColourFromBgr(user.GetIntSetting(iPageColour)));
    RefreshAreaNotes();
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
    user.SetBoolSetting(bHoverStaff, bar.cbHoverStaff->isChecked());
    user.SetIntSetting(iAnswerTime, bar.slTime->Position() * 100);
    user.SetBoolSetting(bPlayChord, bar.cb_Chord->isChecked());
    user.SetBoolSetting(bTimed, bar.cb_Timed->isChecked());
    user.SetBoolSetting(bTickOff, !bar.cb_Tick->isChecked());
    user.SetBoolSetting(bAreaOff, !bar.cb_Area->isChecked());
    user.SetBoolSetting(bPlayNoteOff, !bar.cb_Note->isChecked());
    user.SetBoolSetting(bHintsOff, !bar.cb_Hints->isChecked());
    user.SetBoolSetting(bStaffNoteOff, !bar.cb_StaffNote->isChecked());
    user.SetBoolSetting(bFretNumbersOff, !bar.cb_FbdNumbers->isChecked());
    user.SetBoolSetting(bDotsOff, !bar.cbShowDots->isChecked());
    user.SetBoolSetting(bFretless, bar.cbFretless->isChecked());
    user.SetBoolSetting(bFretsFiled, bar.cbFretsFiled->isChecked());
    user.SetBoolSetting(bPlayQuestion, bar.cb_PlayQ->isChecked());
    user.SetBoolSetting(bFlats, bar.cbAcc->currentIndex() == 1);
    user.SetBoolSetting(bChromatic, bar.cbAcc->currentIndex() < 2);
    user.SetIntSetting(iMetronome, bar.slMM->Position());
    user.SetBoolSetting(bShowNotes, bar.cbShowNotes->isChecked());
    user.SetIntSetting(iDrillType, bar.cbDrill->currentIndex());
    user.SetIntSetting(iAreaFromString, bar.ne_FromString->Value());
    user.SetIntSetting(iAreaToString, bar.ne_ToString->Value());
    user.SetIntSetting(iAreaFromFret, bar.ne_FromFret->Value());
    user.SetIntSetting(iAreaToFret, bar.NEToFret->Value());
    user.SetBoolSetting(bKbdNotes, KbdNotes->isChecked());
    user.SetBoolSetting(bKbdHigh, KbdHigh->isChecked());
    user.SetBoolSetting(bKbdDouble, KbdDouble->isChecked());
    user.SetBoolSetting(bSaved, true);
    user.SetBoolSetting(bMandolin, VGuitar->IsMandolin());
    user.SetIntSetting(iVolume, bar.slVol->Position());
}

void TfmVtrMain::SetFretNo(int index)
{
    static constexpr int fretCounts[] = {19, 24, 15, 13};
    const int frets = index >= 0 && index < 4 ? fretCounts[index] : 19;
    try {
        if (VGuitar->GetValue(GuitarModel::viFretMax) != frets) {
            VGuitar->SetValue(GuitarModel::viFretMax, frets);
            VGuitar->Repaint();
        }
        TControlBar& bar = *pnlControls;
        bar.NEToFret->SetValueMax(frets);
        bar.ne_FromFret->SetValueMax(frets);
        bar.NEToFret->SetValue(std::min(bar.NEToFret->Value(), frets));
        bar.ne_FromFret->SetValue(std::min(bar.ne_FromFret->Value(), bar.NEToFret->Value()));
        Profile().SetIntSetting(iFretChoice, index);
        pbDots->update();
        pbFretNumbers->update();
    } catch (...) {
    }
}

void TfmVtrMain::SetFbd(int index)
{
    if (index == Profile().GetIntSetting(iWood))
        return;
    Profile().SetIntSetting(iWood, index);
    selectWood(index);
}

void TfmVtrMain::selectWood(int index)
{
    const int count = FbdColl.Count();
    if (count > 0) {
        const int wood = ((index % count) + count) % count;
        if (wood != m_woodIndex) {
            m_woodIndex = wood;
            JpgImage1.LoadFromData(bytesOf(FbdColl.LoadToString(FbdColl.NameOf(wood))));
            VGuitar->SetWoodPicture(JpgImage1.Picture());
            VGuitar->SetFlag(GuitarModel::flStringShadows, wood == 0);
            VGuitar->Repaint();
        }
    }
    // The dark woods take light frets and white inlays.
    const bool dark = (m_woodIndex >= 1 && m_woodIndex <= 5) || m_woodIndex == 11;
    VGuitar->SetFretColour(ColourFromBgr(dark ? 12632256 : 8421504));
    VGuitar->SetInlayDotColour(ColourFromBgr(dark ? 0xFFFFFF : 0));
}

void TfmVtrMain::applyVolume()
{
    const int volume = pnlControls->slVol->Position();
    for (int channel = 0; channel < TMidi::Channels; ++channel)
        m_midi->SetChannelVolume(channel, volume);
    m_midi->SetChannelVolume(1, volume * 6 / 10);
    m_midi->SetChannelVolume(9, static_cast<int>(std::lround(volume * 7 / 10.0)));
}

void TfmVtrMain::applyKeyboardBoxes()
{
    K->SetShowNoteName(KbdNotes->isChecked());
    K->SetHover(KbdHigh->isChecked());
    K->SetKeyLow(KbdDouble->isChecked() ? 48 : 60);
    applyKeyMode();
    LResult->clear();
}

void TfmVtrMain::fixAccList()
{
    QComboBox* keys = pnlControls->cbAcc;
    const int drill = pnlControls->cbDrill->currentIndex();
    const bool wantAll = (drill == 1 || drill == 3) && m_drill && m_drill->DrillType != dtSpecial;
    const bool hasAll = keys->count() > 2 && keys->itemText(2) == QLatin1String("ALL");
    const QSignalBlocker quiet(keys);
    if (wantAll && !hasAll) {
        const int selected = keys->currentIndex();
        keys->insertItem(2, QStringLiteral("ALL"));
        keys->setCurrentIndex(selected >= 2 ? selected + 1 : selected);
    } else if (!wantAll && hasAll) {
        const int selected = keys->currentIndex();
        keys->removeItem(2);
        keys->setCurrentIndex(selected == 2 ? 0 : (selected > 2 ? selected - 1 : selected));
    }
    applyKeyMode();
}

void TfmVtrMain::applyKeyMode()
{
    if (!m_drill)
        return;
    const QComboBox* keys = pnlControls->cbAcc;
    const bool withAll = keys->count() > 2 && keys->itemText(2) == QLatin1String("ALL");
    const int index = keys->currentIndex();
    m_drill->SetKeyMode(index, withAll);
    const int firstMajor = withAll ? 4 : 3;
    const QString text = keys->currentText();
    const bool sharpNames = index == 0 || text.startsWith(QLatin1String("Natural")) ||
                            text == QLatin1String("D major") || text == QLatin1String("E major") ||
                            text == QLatin1String("G major") || text == QLatin1String("A major") ||
                            text == QLatin1String("B major");
    K->SetNoteNameSharp(sharpNames);
    K->SetShowDiatonic(index >= firstMajor - 1 && text.endsWith(QLatin1String("major")));
    K->SetDiatonicKey(std::max(0, index - (withAll ? 3 : 2)));
}

void TfmVtrMain::fixHoverMode()
{
    if (DrillRunning()) {
        VGuitar->HoverNameMode = 0;
        return;
    }
    switch (pnlControls->cbAcc->currentIndex()) {
    case 0:
    case 2:
        VGuitar->HoverNameMode = 1;
        break;
    case 1:
        VGuitar->HoverNameMode = -1;
        break;
    default:
        break;
    }
}

void TfmVtrMain::updateHoverStaff()
{
    if (!m_hoverStaff)
        return;
    try {
        m_hoverStaff->setVisible(pnlControls->cbHoverStaff->isChecked() && !DrillRunning());
        m_hoverStaff->ShowCommand(0, 0, false);
    } catch (...) {
        pnlControls->cbHoverStaff->setChecked(false);
    }
}

void TfmVtrMain::RefreshAreaNotes()
{
    if (!m_drill || DrillRunning())
        return;
    const TControlBar& bar = *pnlControls;
    const int area[4] = {bar.ne_FromFret->Value(), bar.NEToFret->Value(), bar.ne_FromString->Value(),
                         bar.ne_ToString->Value()};
    for (int i = 0; i < 4; ++i)
        VGuitar->SetOption(i, area[i]);
    VGuitar->SetFlag(GuitarModel::flShowArea, bar.cb_Area->isChecked());
    VGuitar->UpdateAreaFrame();
    if (!Shown)
        return;
    const int key = bar.cbAcc->currentIndex();
    const bool naturalOnly = bar.cbAcc->currentText().startsWith(QLatin1String("Natural"));
    const int base = key == 0 ? 64 : 52;
    const int frets = VGuitar->GetValue(GuitarModel::viFretMax);
    for (int string = VGuitar->FirstString(); string <= VGuitar->LastString(); ++string) {
        for (int fret = 0; fret <= frets; ++fret) {
            const int pitch = VGuitar->NoteAt(string, fret) % 12;
            const bool natural = pitch == 0 || pitch == 2 || pitch == 4 || pitch == 5 || pitch == 7 ||
                                 pitch == 9 || pitch == 11;
            const bool inArea = fret >= area[0] && fret <= area[1] && string >= area[2] && string <= area[3];
            const bool named = bar.cbShowNotes->isChecked() && inArea && (!naturalOnly || natural);
            VGuitar->SetMarkAt(string, fret, named ? base + pitch : 0);
        }
    }
    VGuitar->RedrawMarks();
}

void TfmVtrMain::reExit()
{
    if (FV)
        FV->setFocus();
}

void TfmVtrMain::PlaceKeyboardPanel()
{
    pnlKeyboard->move(FV->x() + (FV->width() - pnlKeyboard->width()) / 2, 5);
    setWindowColour(pnlKeyboard, Qt::white);
    pnlKeyboard->SetColor(Qt::white);
    const bool visible = DrillRunning() && m_drill->DrillType == dtPosToNote;
    pnlKeyboard->setVisible(visible);
    if (visible)
        pnlKeyboard->raise();
}

bool TfmVtrMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlH && event->type() == QEvent::Resize) {
        FV->setGeometry(pnlH->rect());
        PlaceKeyboardPanel();
    } else if (watched == pnlStaff && event->type() == QEvent::Resize && m_staff) {
        m_staff->move(10, m_staff->y());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmVtrMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    pbDots->update();
    pbFretNumbers->update();
}

// ---------------------------------------------------------------- timer

void TfmVtrMain::Timer1Timer()
{
    try {
        const std::int64_t now = TickCount();
        const auto setLabel = [](QLabel* label, const std::string& text) {
            const QString value = QString::fromLatin1(text.c_str());
            if (label->text() != value)
                label->setText(value);
        };
        constexpr double msPerDay = 86400000.0;
        if (DrillRunning()) {
            if (!m_drillTimed) {
                m_drillTimed = true;
                m_drillStartTick = now;
            }
            const double current = static_cast<double>(now - m_drillStartTick) / msPerDay;
            setLabel(pnlControls->lblDrillTime, FormatDrillTime(current));
            setLabel(pnlControls->lblTotDrillTime, FormatDrillTime(m_totalDrillDays + current));
        } else if (m_drillTimed) {
            m_drillTimed = false;
            m_totalDrillDays += static_cast<double>(now - m_drillStartTick) / msPerDay;
            setLabel(pnlControls->lblDrillTime, "00:00");
            setLabel(pnlControls->lblTotDrillTime, FormatDrillTime(m_totalDrillDays));
        }
        if (!DrillRunning())
            VGuitar->HoverTimeout(5000);
        m_midi->CheckAutoOff();
        if (NextDrillDue != 0 && now >= NextDrillDue) {
            NextDrillDue = 0;
            // Starting the next drill type belongs to the drill run loop.
        }
    } catch (...) {
        CurrentPrompter().message("Timer error");
    }
}

// ---------------------------------------------------------------- page context

bool TfmVtrMain::ControlBarVisible() const
{
    return !pnlControls->isHidden();
}

const GuitarModel& TfmVtrMain::Instrument() const
{
    return *VGuitar;
}

const TUser* TfmVtrMain::User() const
{
    return &TheUser();
}

const TUser* TfmVtrMain::RootUser() const
{
    return &TheUser();
}

std::vector<std::string> TfmVtrMain::MidiDeviceNames() const
{
    std::vector<std::string> names;
    TMidiDevice& device = m_midi->Device();
    for (int i = 0; i < device.Count(); ++i)
        names.push_back(device.DeviceName(i));
    return names;
}

int TfmVtrMain::OpenMidiDevice() const
{
    return m_midi->Active() ? m_midi->Device().CurrentIndex() : -1;
}

std::vector<std::string> TfmVtrMain::WoodNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < FbdColl.Count(); ++i)
        names.push_back(FbdColl.NameOf(i));
    return names;
}

std::string TfmVtrMain::QuestionText() const
{
    return {};
}

std::string TfmVtrMain::DrillPageText() const
{
    return m_drill ? m_drill->PageText : std::string();
}

bool TfmVtrMain::RenderStaff(QImage& picture)
{
    if (!m_staff)
        return false;
    picture = m_staff->Picture();
    return !picture.isNull();
}

void TfmVtrMain::Beep()
{
    QApplication::beep();
}
