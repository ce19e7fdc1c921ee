/*
 * Implements DrillHost over the main window, so the drill runner never touches widgets itself.
 * Each call goes to the window's fretboard, staff panel, pages, control-bar boxes, result label or
 * MIDI object. ShowRunning swaps Start and Stop, hides the staff when a drill ends and places the
 * keyboard panel again. The metronome takes its own path: SetMetronome points the high-resolution
 * timer's clock at a MIDI schedule, ScheduleNote queues notes on it ahead of their time and
 * DropScheduledSound empties it. Post, Now and After give the runner window messages, the tick
 * count and single-shot timers.
 */
#include "shell/drillwindowhost.h"

#include "controls/gradientpanel.h"
#include "instrument/fretboard.h"
#include "instrument/fretgeometry.h"
#include "notation/singlestaff.h"
#include "platform/prompter.h"
#include "platform/tickclock.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/mainwindow.h"
#include "shell/pageadapter.h"
#include "shell/startupsteps.h"
#include "sound/midi.h"
#include "timing/windowmessage.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

TDrillWindowHost::TDrillWindowHost(TfmVtrMain& window) : m_window(window) {}

void TDrillWindowHost::SetMark(int string, int fret, int code)
{
    m_window.VGuitar->SetMarkAt(string, fret, code);
}

void TDrillWindowHost::ClearMarks()
{
    m_window.VGuitar->ClearMarks();
}

void TDrillWindowHost::SetClickedPlace(int string, int fret)
{
    // The verdict marked there next stays in view while the pointer rests on it.
    m_window.VGuitar->LockHover(string, fret);
}

void TDrillWindowHost::ShowArea(int fromString, int toString, int fromFret, int toFret, bool visible)
{
    TVGuitar* board = m_window.VGuitar;
    // All four bounds and the flag are set before UpdateAreaFrame, so the frame is worked out once
    // from the finished area.
    board->SetOption(GuitarModel::opFromFret, fromFret);
    board->SetOption(GuitarModel::opToFret, toFret);
    board->SetOption(GuitarModel::opFromString, fromString);
    board->SetOption(GuitarModel::opToString, toString);
    board->SetFlag(GuitarModel::flShowArea, visible);
    board->UpdateAreaFrame();
}

void TDrillWindowHost::HideArea()
{
    // The bounds stay on the board; only the flag is cleared, and ShowArea can show the same area
    // again.
    m_window.VGuitar->SetFlag(GuitarModel::flShowArea, false);
    m_window.VGuitar->UpdateAreaFrame();
}

int TDrillWindowHost::AreaCentreX() const
{
    // Between the fret line before the area's first fret and its last fret's line.
    const TVGuitar* board = m_window.VGuitar;
    const auto& lines = board->Geometry().FretX;
    // The fret index is clamped to 0..25, so a fret outside that range reads the nearest end line.
    const auto line = [&lines](int fret) { return lines[static_cast<size_t>(std::clamp(fret, 0, 25))]; };
    const int first = board->GetOption(GuitarModel::opFromFret);
    const int last = board->GetOption(GuitarModel::opToFret);
    return (line(std::max(first - 1, 0)) + line(last)) / 2;
}

void TDrillWindowHost::ClearStaff()
{
    // No staff exists when its creation failed; staff calls then do nothing.
    if (m_window.m_staff)
        m_window.m_staff->ClearNotes();
}

void TDrillWindowHost::AddStaffNote(int note, bool flat)
{
    if (!m_window.m_staff)
        return;
    // The panel is shown and raised before the note is added, so it stands above the page.
    m_window.pnlStaff->show();
    m_window.pnlStaff->raise();
    m_window.m_staff->AddNote(note, flat);
}

void TDrillWindowHost::ShowPage(const std::string& name)
{
    // An empty name shows a blank page instead of reloading the frameset.
    if (name.empty()) {
        m_window.Pages().ShowBlankPage();
        return;
    }
    m_window.Pages().Navigation().CurrentPage = name;
    m_window.Pages().ReloadFrameset();
}

void TDrillWindowHost::ShowDrillPage(const std::string& name, const std::string&)
{
    // The page engine answers a "%" page with the drill's page text.
    ShowPage(name);
}

int TDrillWindowHost::PageWidth() const
{
    return m_window.FV->width();
}

void TDrillWindowHost::ShowKeyboardPanel()
{
    m_window.PlaceKeyboardPanel();
}

void TDrillWindowHost::SetResult(const std::string& text, uint32_t colour)
{
    QLabel* label = m_window.LResult;
    label->setText(QString::fromLatin1(text.c_str()));
    QPalette palette = label->palette();
    // The colour arrives in the window's BGR order and is converted; autoFill makes the label
    // paint that background.
    palette.setColor(QPalette::Window, ColourFromBgr(static_cast<int>(colour)));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void TDrillWindowHost::ShowRunning(bool running)
{
    TControlBar* bar = m_window.pnlControls;
    bar->BtnStart->setVisible(!running);
    bar->BtnStop->setVisible(running);
    if (running) {
        // Stop takes Start's place: the second click of a double click on
        // Start must not stop the drill it started.
        QPushButton* stop = bar->BtnStop;
        stop->setEnabled(false);
        // The timer is tied to the Stop button, so it is dropped if the button is destroyed first.
        QTimer::singleShot(StopButtonPauseMs, stop, [stop] { stop->setEnabled(true); });
    }
    // On stop the staff panel goes away with the drill.
    if (!running)
        m_window.pnlStaff->hide();
    // Placed in both cases: PlaceKeyboardPanel shows the piano only while a position-to-note drill
    // runs.
    m_window.PlaceKeyboardPanel();
    m_window.Display().FollowDrill(running);
    if (!running)
        m_window.Display().RefreshAreaNotes();
}

void TDrillWindowHost::ShowMessage(const std::string& text)
{
    CurrentPrompter().message(text);
}

bool TDrillWindowHost::PlayQuestionNote() const
{
    return m_window.pnlControls->cb_PlayQ->isChecked();
}

bool TDrillWindowHost::ClickableKeyboard() const
{
    return m_window.KbdClickNames->isChecked();
}

bool TDrillWindowHost::StaffAndNote() const
{
    return m_window.pnlControls->cb_StaffNote->isChecked();
}

void TDrillWindowHost::PlayNote(int note, int channel, int durationMs)
{
    m_window.Midi().PlayNote(note, channel, durationMs);
}

void TDrillWindowHost::PlayChord(const std::string& chordText, int channel, int durationMs)
{
    m_window.Midi().PlayChord(chordText, channel, durationMs);
}

void TDrillWindowHost::Silence()
{
    m_window.Midi().AllNotesOff();
}

void TDrillWindowHost::Beep()
{
    QApplication::beep();
}

void TDrillWindowHost::StopNote(int note, int channel)
{
    // A note-on with velocity 0 ends the note under MIDI's rules.
    m_window.Midi().NoteOn(note, channel, 0);
}

bool TDrillWindowHost::StaffShown() const
{
    return !m_window.pnlStaff->isHidden();
}

void TDrillWindowHost::SetMetronome(bool enabled, unsigned intervalMs)
{
    if (enabled) {
        // The beats are timed on the clock of the output that sounds them.
        TMidi& midi = m_window.Midi();
        // With MIDI inactive the schedule has no output. Each channel's velocity is its volume
        // scaled by the master volume out of 127: 100 at master 127 stays 100.
        m_schedule.SetOutput(midi.Active() ? midi.Device().OpenOutput() : nullptr);
        for (int channel = 0; channel < TMidi::Channels; ++channel)
            m_schedule.SetVelocity(channel, midi.ChannelVolume(channel) * midi.MasterVolume() / 127);
        // The clock is changed only when the metronome is enabled; disabling keeps the last one.
        m_window.Timer.SetClock([schedule = &m_schedule] { return schedule->Now(); });
    }
    // The interval is set before the timer is enabled, so the first beat already uses it.
    m_window.Timer.SetInterval(intervalMs);
    m_window.Timer.SetEnabled(enabled);
}

void TDrillWindowHost::ScheduleNote(int note, int channel, int durationMs, std::chrono::nanoseconds at)
{
    m_schedule.NoteAt(note, channel, at, std::chrono::milliseconds(durationMs));
}

void TDrillWindowHost::DropScheduledSound()
{
    m_schedule.DropAll();
}

bool TDrillWindowHost::SoundAhead() const
{
    return m_window.Midi().Active();
}

void TDrillWindowHost::Post(int message, std::intptr_t wParam, std::int64_t lParam)
{
    // lParam is narrowed to the message's pointer-sized parameter.
    PostWindowMessage(&m_window, message, wParam, static_cast<std::intptr_t>(lParam));
}

std::int64_t TDrillWindowHost::Now() const
{
    return TickCount();
}

void TDrillWindowHost::After(int ms, std::function<void()> step)
{
    // The window is the timer's context, so a step still pending when the window goes is dropped.
    QTimer::singleShot(ms, &m_window, std::move(step));
}
