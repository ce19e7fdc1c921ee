/*
 * Connects the frame viewer and the page engine to the main window. The viewer asks here for page
 * text and pictures, which come from the TPageEngine that UseCollections creates; until
 * UseCollections is called, every request yields nothing. Link clicks go through TNavigation,
 * which decides whether the viewer follows them or a command is queued or run at once. Control and
 * picture clicks post commands to the queue. In turn, the engine reads the window's state, MIDI,
 * woods, staff and journal through the PageContext members, most of which forward to the window or
 * its MIDI control.
 */
#include "shell/pageadapter.h"

#include "content/filecoll.h"
#include "controls/pianokeyboard.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "journal/journalwriter.h"
#include "notation/singlestaff.h"
#include "pages/kbdmap.h"
#include "pages/pageengine.h"
#include "platform/programdir.h"
#include "shell/bytetext.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/mainwindow.h"
#include "shell/midicontrol.h"
#include "shell/pagecommands.h"
#include "shell/startupsteps.h"
#include "timing/commandqueue.h"
#include "users/currentuser.h"
#include "users/user.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>

TPageAdapter::TPageAdapter(TfmVtrMain& window) : m_window(window) {}

TPageAdapter::~TPageAdapter() = default;

void TPageAdapter::UseCollections(TFileColl* files, TFileColl* pages)
{
    // Any engine made earlier is replaced, together with what it held.
    m_engine = std::make_unique<TPageEngine>(*this, files, pages);
}

void TPageAdapter::LoadTopDocument(const std::string& name)
{
    m_window.FV->LoadFromDocument(QString::fromLatin1(name.c_str()));
}

std::string TPageAdapter::LoadPageText(const std::string& name)
{
    return m_engine ? m_engine->LoadPageText(name) : std::string();
}

void TPageAdapter::ReloadFrameset()
{
    ++m_pageCounter;
    // The counter makes each reload's name different from the one before, and the engine can read
    // it back through PageCounter.
    LoadTopDocument("!" + std::to_string(m_pageCounter));
}

void TPageAdapter::ShowBlankPage()
{
    LoadTopDocument("-");
    // Pending events are handled at once, so the viewer takes in the blank page before the caller
    // goes on.
    QCoreApplication::processEvents();
}

void TPageAdapter::DoBack()
{
    // The viewer steps back only when the history allowed it; the button state is refreshed either
    // way.
    if (m_nav.Back(m_window.DrillRunning()))
        m_window.FV->GoBack();
    UpdateBackButton();
}

void TPageAdapter::UpdateBackButton()
{
    m_window.pnlControls->BtnBack->setEnabled(m_nav.CanGoBack(m_window.DrillRunning()));
}

void TPageAdapter::ReleaseBuffers()
{
    m_workStream.clear();
}

std::optional<QByteArray> TPageAdapter::StreamRequest(const QString& source)
{
    std::string text;
    if (!m_engine || !m_engine->StreamRequest(Latin1Of(source), text))
        return std::nullopt;
    // The bytes stay in m_workStream until the next request or ReleaseBuffers.
    m_workStream = BytesOf(text);
    return m_workStream;
}

std::optional<QByteArray> TPageAdapter::ImageRequest(const QString& source)
{
    std::string bytes;
    if (!m_engine || !m_engine->ImageRequest(Latin1Of(source), bytes))
        return std::nullopt;
    m_workStream = BytesOf(bytes);
    return m_workStream;
}

void TPageAdapter::HotSpotTargetClick(const QString& target, const QString& link, bool& handled)
{
    const std::string text = Latin1Of(link);
    const LinkAction action = m_nav.Click(Latin1Of(target), text);
    if (action == LinkAction::FollowClient && !ControlBarVisible()) {
        // The welcome page of a first run stands alone: its links into the
        // lessons bring up the control bar and the frameset first.
        handled = true;
        m_window.Commands().EnterFrameset(m_nav.CurrentPage);
        return;
    }
    // handled false leaves the action to the viewer (an in-page jump or loading the link); every
    // other action is taken here.
    switch (action) {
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
        // Links starting with "!", "%" or "^" go to the command queue.
        PostCommand(text, nullptr);
        break;
    case LinkAction::Execute:
        handled = true;
        // Links holding a colon run at once, without the queue.
        m_window.Commands().ExecuteCommand(text, nullptr);
        break;
    }
}

void TPageAdapter::HotSpotTargetCovered(const QString& target, const QString& link)
{
    if (DeveloperMode())
        m_window.statusBar()->showMessage(target + QStringLiteral(" - ") + link);
}

void TPageAdapter::ObjectClick(const ObjectClickInfo& click)
{
    const CommandQueue& queue = TheCommandQueue();
    // The queue sizes are summed before posting, and the next test compares them afterwards.
    const size_t waiting = queue.Queue.size() + queue.Pending.size();
    PostCommand(Latin1Of(click.onclick), click.control);
    // A picker whose command the full queue dropped shows an item not in force.
    if (queue.Queue.size() + queue.Pending.size() == waiting && qobject_cast<QComboBox*>(click.control))
        m_window.Commands().ShowPageAgainAfterCommand();
}

void TPageAdapter::ImageClick(const ImageClickInfo& click)
{
    const TVtrDrill& drill = m_window.Drill();
    // A piano-picture click answers only a running position-to-note drill that is waiting for an
    // answer.
    if (!m_window.DrillRunning() || drill.DrillType != dtPosToNote ||
        drill.State != TVtrDrill::stAwaitingAnswer)
        return;
    if (!IsPianoPicture(Latin1Of(click.source)))
        return;
    // Posted as "^Key.N" with N the pitch class. For example, a click at (120, 30) falls in the
    // black-key band 100 to 140 and posts "^Key.3".
    PostCommand("^Key." + std::to_string(PianoPictureAnswer(click.x, click.y)), nullptr);
}

void TPageAdapter::MouseMove(const QPoint&)
{
    // Any mouse movement over the viewer clears the hover marks on the fretboard and the keyboard.
    m_window.VGuitar->HideHover();
    m_window.K->ClearHover();
}

void TPageAdapter::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    m_window.DoKeyDown(key, modifiers);
}

void TPageAdapter::Processing(bool busy)
{
    // The back button is brought up to date only when the viewer reports it has finished.
    if (!busy)
        UpdateBackButton();
}

bool TPageAdapter::ControlBarVisible() const
{
    return !m_window.pnlControls->isHidden();
}

const GuitarModel& TPageAdapter::Instrument() const
{
    return *m_window.VGuitar;
}

const TUser* TPageAdapter::User() const
{
    return &TheUser();
}

const TUser* TPageAdapter::RootUser() const
{
    // The root user and the user are the same profile here.
    return &TheUser();
}

std::vector<std::string> TPageAdapter::MidiDeviceNames() const
{
    return m_window.MidiControl().DeviceNames();
}

int TPageAdapter::OpenMidiDevice() const
{
    return m_window.MidiControl().OpenDeviceIndex();
}

std::string TPageAdapter::MidiFailureText() const
{
    return m_window.MidiControl().FailureText();
}

std::vector<std::string> TPageAdapter::WoodNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < m_window.FbdColl.Count(); ++i)
        names.push_back(m_window.FbdColl.NameOf(i));
    return names;
}

int TPageAdapter::WoodIndex() const
{
    return m_window.Commands().WoodIndex();
}

std::string TPageAdapter::QuestionText() const
{
    return {};
}

std::string TPageAdapter::DrillPageText() const
{
    // Empty when no drill object exists.
    return m_window.m_drill ? m_window.m_drill->PageText : std::string();
}

QImage TPageAdapter::ShortcutPicture() const
{
    return InitKbdMap(&m_window.FileColl, TheUser());
}

bool TPageAdapter::RenderStaff(QImage& picture)
{
    // False when there is no staff, or when its picture is null.
    if (!m_window.m_staff)
        return false;
    picture = m_window.m_staff->Picture();
    return !picture.isNull();
}

void TPageAdapter::Beep()
{
    QApplication::beep();
}

std::string TPageAdapter::JournalPath() const
{
    // An empty path when no journal writer exists.
    return m_window.m_journal ? m_window.m_journal->Path() : std::string();
}

std::string TPageAdapter::JournalUser() const
{
    return TheUser().Name;
}

void TPageAdapter::FlushJournal()
{
    // Does nothing without a journal writer.
    if (m_window.m_journal)
        m_window.m_journal->Flush();
}
