/*
 * Starts and stops drills around the runner. Start does nothing while a drill runs; StartExercise
 * first stops whatever runs. Both then open MIDI, copy the control bar's settings into the drill
 * and remember the lesson page before handing over to the runner. Stop takes the exercise look off
 * the bar, stops the runner and reloads the remembered page at its old scroll position. LessonPage
 * maps a drill's page back to the page the drill came from, falling back to the index page.
 * UpdateTimeLabels turns a tick count into fractions of a day for the current and total time
 * labels.
 */
#include "shell/drillsession.h"

#include "base/textutil.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "drill/exercisewalk.h"
#include "instrument/fretboard.h"
#include "notation/singlestaff.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/drillwindowhost.h"
#include "shell/mainwindow.h"
#include "shell/midicontrol.h"
#include "shell/pageadapter.h"
#include "shell/startupsteps.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>

namespace {

// Times are kept as fractions of a day for FormatDrillTime: an hour, 3 600 000 ms, becomes 1/24.
constexpr int MillisecondsPerDay = 86400000;

} // namespace

TDrillSession::TDrillSession(TfmVtrMain& window) : m_window(window) {}

void TDrillSession::loadSettings()
{
    TVtrDrill& drill = *m_window.m_drill;
    const TControlBar& bar = *m_window.pnlControls;
    // The drill list's items follow TDrillType from its value 1, so list index 0 gives drill type
    // 1.
    drill.DrillType = static_cast<TDrillType>(bar.cbDrill->currentIndex() + 1);
    // Only the two pacing drill types run paced.
    drill.Pacing = drill.DrillType == dtPosToNotePacing || drill.DrillType == dtNoteToPosPacing;
    drill.FromFret = bar.ne_FromFret->Value();
    drill.ToFret = bar.NEToFret->Value();
    drill.FromString = bar.ne_FromString->Value();
    drill.ToString = bar.ne_ToString->Value();
    drill.ShowArea = bar.cb_Area->isChecked();
    drill.Timed = bar.cb_Timed->isChecked();
    // The answer-time slider counts tenths of a second: a position of 25 gives 2500 ms.
    drill.AnswerTimeMs = bar.slTime->Position() * 100;
    drill.FbdPlayNote = bar.cb_Note->isChecked();
    drill.FbdPlayChord = bar.cb_Chord->isChecked();
    drill.TickOn = bar.cb_Tick->isChecked();
    // The tick note and the pacer values are set to the same fixed values on every load, whatever
    // a previous run left.
    drill.TickNote = TDrillRunner::ExerciseTickNote;
    drill.PacerQ = 1;
    drill.PacerA = 1;
    drill.BeatsPerStep = 1;
    drill.HideQuestion = m_window.cbHideQ->isChecked();
    m_window.m_runner->SetTempo(bar.slMM->Position(), bar.cbHalfTime->isChecked());
    m_window.m_display->ApplyKeyMode();
    // A bass's low notes sit below the staff: it is drawn a little lower.
    if (m_window.m_staff)
        m_window.m_staff->SetYOffset(m_window.VGuitar->IsBass() ? 10 : 0);
}

void TDrillSession::ShowArea()
{
    const TVtrDrill& drill = *m_window.m_drill;
    // The bounds always reach the board; the frame is drawn only when the area box is checked and
    // the drill is not the special one.
    m_window.m_drillHost->ShowArea(drill.FromString, drill.ToString, drill.FromFret, drill.ToFret,
                                   drill.ShowArea && drill.DrillType != dtSpecial);
}

void TDrillSession::prepareSound()
{
    // Opened quietly: the home page has said once that MIDI is missing.
    if (m_window.m_midiControl->Open(-1))
        m_window.m_midiControl->SendInstrumentSound();
}

bool TDrillSession::IsDrillPage(const std::string& page)
{
    // An empty name does not start with "%", so an empty page is never a drill page.
    return StartsWith(page, "%") || page == "_ready.htm" || page == "_mode1.htm" || page == "_special.htm";
}

QScrollBar* TDrillSession::clientScroll() const
{
    const TFramePage* client = m_window.FV->FrameByName(QStringLiteral("client"));
    // Null when no frame is named "client"; callers then take the scroll as 0.
    return client ? client->verticalScrollBar() : nullptr;
}

void TDrillSession::rememberPage()
{
    const std::string page = m_window.m_pages->CurrentPage();
    // A drill's page keeps the page remembered before it, so a start from a drill's page still
    // returns to the lesson the first drill came from.
    if (page.empty() || IsDrillPage(page))
        return;
    m_pageBeforeDrill = page;
    // Where the page stood: the practice box whose link started the drill.
    const QScrollBar* scroll = clientScroll();
    m_scrollBeforeDrill = scroll ? scroll->value() : 0;
}

void TDrillSession::returnToPage()
{
    const std::string page = LessonPage();
    m_window.m_pages->Navigation().CurrentPage = page;
    m_window.m_pages->ReloadFrameset();
    // The scroll is restored only when the reload shows the remembered page itself and it was
    // scrolled down; the index fallback or a top position keeps the reload's own place.
    if (page != m_pageBeforeDrill || m_scrollBeforeDrill <= 0)
        return;
    // The page is laid out in full first, so that its length allows the place.
    if (TFramePage* client = m_window.FV->FrameByName(QStringLiteral("client"))) {
        // Asking for the size lays the document out, so the scroll bar's range is long enough;
        // otherwise setValue would be clamped to the shorter range.
        static_cast<void>(client->document()->size());
        client->verticalScrollBar()->setValue(m_scrollBeforeDrill);
    }
}

std::string TDrillSession::LessonPage() const
{
    const std::string page = m_window.m_pages->CurrentPage();
    // An empty current page also falls through to the remembered page or the index.
    if (!m_window.DrillRunning() && !page.empty() && !IsDrillPage(page))
        return page;
    // A drill's page stands for the page it was started from.
    return m_pageBeforeDrill.empty() ? std::string(IndexPage) : m_pageBeforeDrill;
}

bool TDrillSession::Start()
{
    // A second Start while a drill runs returns false without reloading settings under the running
    // drill.
    if (m_window.DrillRunning())
        return false;
    prepareSound();
    loadSettings();
    // The page is remembered before the runner shows a drill page; afterwards rememberPage would
    // skip it as a drill's page.
    rememberPage();
    return m_window.m_runner->StartDrill();
}

bool TDrillSession::StartExercise(int kind, int mm)
{
    // Stopping first also brings back the earlier drill's page, so that page, not the drill's, is
    // the one remembered.
    Stop();
    prepareSound();
    TControlBar& bar = *m_window.pnlControls;
    // A positive mm is written into the slider before loadSettings reads it, so the tempo takes
    // it; 0 or less keeps the slider's speed.
    if (mm > 0)
        bar.slMM->SetByIndex(TSlider::ixPosition, mm);
    loadSettings();
    rememberPage();
    m_window.m_display->ApplyInstrumentClef();
    m_window.m_midiControl->ApplyVolume(bar.slVol->Position());
    if (m_window.m_staff && bar.cb_StaffNote->isChecked()) {
        m_window.m_staff->ClearNotes();
        m_window.pnlStaff->show();
        m_window.pnlStaff->raise();
    }
    bar.ShowExercise(true, QString::fromLatin1(ExerciseCaption(kind).c_str()));
    m_exerciseLook = true;
    const bool started = m_window.m_runner->StartExercise(kind);
    // A failed start takes the exercise caption off the bar again and hides the staff it may have
    // shown.
    if (!started) {
        bar.ShowExercise(false);
        m_exerciseLook = false;
        m_window.pnlStaff->hide();
    }
    // Run after either outcome, so the key list matches whatever is now running.
    m_window.m_display->FixAccList();
    return started;
}

void TDrillSession::Stop()
{
    // The exercise look comes off even when nothing runs, as after a run that ended by itself.
    if (m_exerciseLook) {
        m_exerciseLook = false;
        m_window.pnlControls->ShowExercise(false);
    }
    // With no drill running the page shown stays as it is.
    if (!m_window.DrillRunning())
        return;
    m_window.m_runner->StopDrill();
    // "ALL" comes back to the key list after an exercise.
    m_window.m_display->FixAccList();
    // The page the drill was started from comes back where it stood (the
    // index when it was itself a drill's page, as after a start on a
    // remembered one).
    returnToPage();
}

void TDrillSession::UpdateTimeLabels(std::int64_t now)
{
    const auto setLabel = [](QLabel* label, const std::string& text) {
        const QString value = QString::fromLatin1(text.c_str());
        // The text is set only when it changes, so the 100 ms ticks do not repaint unchanged
        // labels.
        if (label->text() != value)
            label->setText(value);
    };
    const auto days = [](std::int64_t ms) { return static_cast<double>(ms) / MillisecondsPerDay; };
    if (m_window.DrillRunning()) {
        // The first call that sees a running drill takes its start tick; e.g. a start noticed at
        // tick 10 000 and a call at 70 000 show 60 000 ms as 60000/86400000 of a day.
        if (!m_timed) {
            m_timed = true;
            m_startTick = now;
        }
        const double current = days(now - m_startTick);
        setLabel(m_window.pnlControls->lblDrillTime, FormatDrillTime(current));
        setLabel(m_window.pnlControls->lblTotDrillTime, FormatDrillTime(m_totalDays + current));
    } else if (m_timed) {
        m_timed = false;
        m_totalDays += days(now - m_startTick);
        setLabel(m_window.pnlControls->lblDrillTime, "00:00");
        setLabel(m_window.pnlControls->lblTotDrillTime, FormatDrillTime(m_totalDays));
    }
}
