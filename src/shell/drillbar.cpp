/*
 * Connects the control bar's drill controls to the current drill and the main window. Check boxes
 * write drill fields directly, tempo changes post the "ne_MM" command, and the four area edits
 * post a window message. ApplyAreaEdit later handles that message, keeps each "to" at or above its
 * "from" and gives the area to the drill. A drill change during a run is scheduled through the
 * window's NextDrillDue, which SwitchDrill clears before restarting the drill.
 */
#include "shell/drillbar.h"

#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/pianokeyboard.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "platform/tickclock.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/drillsession.h"
#include "shell/mainwindow.h"
#include "shell/midicontrol.h"
#include "timing/commandqueue.h"
#include "timing/windowmessage.h"
#include "users/user.h"

using UserOptions::iAnswerTime;

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <string>

TDrillBar::TDrillBar(TfmVtrMain& window) : m_window(window) {}

// Most bar handlers end with ReExit so the page viewer keeps the keys.
void TDrillBar::Wire()
{
    TfmVtrMain& w = m_window;
    TControlBar& bar = *w.pnlControls;
    TDisplayOptions& display = w.Display();
    QObject::connect(bar.cbDrill, &QComboBox::currentIndexChanged, &w, [this, &display] {
        drillChosen();
        display.ReExit();
    });
    QObject::connect(bar.BtnNext, &QPushButton::clicked, &w, [this, &display] {
        NextDrill(false);
        display.ReExit();
    });
    QObject::connect(bar.BtnToggleFlat, &QPushButton::clicked, &w, [this, &display] {
        ToggleAcc();
        display.ReExit();
    });
    QObject::connect(bar.cb_Area, &QCheckBox::toggled, &w, [this, &display](bool on) {
        showAreaChanged(on);
        display.ReExit();
    });
    // Binds a box to one bool field of the drill, fetched through Drill() at each toggle.
    const auto option = [&w, &display](QCheckBox* box, bool TVtrDrill::*field) {
        QObject::connect(box, &QCheckBox::toggled, &w, [&w, &display, field](bool on) {
            w.Drill().*field = on;
            display.ReExit();
        });
    };
    option(bar.cb_Chord, &TVtrDrill::FbdPlayChord);
    option(bar.cb_Tick, &TVtrDrill::TickOn);
    option(bar.cb_Note, &TVtrDrill::FbdPlayNote);
    option(bar.cb_Timed, &TVtrDrill::Timed);
    // Read when a question is shown.
    for (QCheckBox* box : {bar.cb_StaffNote, bar.cb_PlayQ})
        QObject::connect(box, &QCheckBox::toggled, &w, [&display] { display.ReExit(); });
    QObject::connect(bar.cbHalfTime, &QCheckBox::toggled, &w, [&w, &bar, &display] {
        if (w.Shown)
            PostCommand("ne_MM", bar.cbHalfTime);
        display.ReExit();
    });
    bar.slMM->OnSlideChange = [&w](TSlider* slider, int, int) {
        if (w.Shown)
            PostCommand("ne_MM", slider);
    };
    bar.slTime->OnSlideChange = [&w](TSlider*, int position, int) {
        // Positions are tenths of a second: position 25 gives 2500 ms, kept in the drill and the
        // profile.
        w.Drill().AnswerTimeMs = position * 100;
        w.Profile().SetIntSetting(iAnswerTime, position * 100);
    };
    bar.slVol->OnSlideChange = [&w](TSlider*, int position, int) { w.MidiControl().ApplyVolume(position); };
    const TNumEdit* edits[4] = {bar.ne_FromFret, bar.NEToFret, bar.ne_FromString, bar.ne_ToString};
    for (int which = 0; which < 4; ++which)
        QObject::connect(edits[which], &QLineEdit::textChanged, &w, [this, which] { postAreaEdit(which); });
    QObject::connect(bar.BtnStart, &QPushButton::clicked, &w, [&w, &display] {
        w.DoStartDrill();
        display.ReExit();
    });
    QObject::connect(bar.BtnStop, &QPushButton::clicked, &w, [&w, &display] {
        w.DoStop();
        display.ReExit();
    });
    QObject::connect(w.cbHideQ, &QCheckBox::toggled, &w, [this, &display](bool hidden) {
        hideQuestionChanged(hidden);
        display.ReExit();
    });
    QObject::connect(w.btnReplayQ, &QPushButton::clicked, &w, [this, &display] {
        replayQuestion();
        display.ReExit();
    });
    TVKeyboard* keyboard = w.K;
    keyboard->OnKeyDown = [keyboard](QObject*, int key) {
        // Negative keys are ignored; others post their pitch class, so key 61 posts "^Key.1".
        if (key >= 0)
            PostCommand("^Key." + std::to_string(key % 12), keyboard);
    };
}

void TDrillBar::ToggleAcc()
{
    // Steps through every item of the key list, not only sharp and flat.
    QComboBox* keys = m_window.pnlControls->cbAcc;
    // Wraps from the last item back to the first.
    keys->setCurrentIndex((keys->currentIndex() + 1) % keys->count());
}

void TDrillBar::drillChosen()
{
    m_window.Display().FixAccList();
    if (m_window.DrillRunning() && m_window.Drill().DrillType != dtSpecial)
        m_window.NextDrillDue = TickCount() + DrillSwitchDelayMs;
}

void TDrillBar::NextDrill(bool delayed)
{
    QComboBox* drills = m_window.pnlControls->cbDrill;
    // The index change runs drillChosen, which may set NextDrillDue; an undelayed call then
    // switches at once.
    drills->setCurrentIndex((drills->currentIndex() + 1) % drills->count());
    if (!delayed && m_window.NextDrillDue != 0)
        SwitchDrill();
}

void TDrillBar::SwitchDrill()
{
    // Cleared first, so a pending switch is dropped even when nothing is restarted.
    m_window.NextDrillDue = 0;
    if (!m_window.DrillRunning() || m_window.Drill().DrillType == dtSpecial)
        return;
    m_window.DoStop();
    m_window.DoStartDrill();
}

void TDrillBar::postAreaEdit(int which)
{
    PostWindowMessage(&m_window, AreaEditMessage, which, 0);
}

void TDrillBar::ApplyAreaEdit(int which)
{
    TControlBar& bar = *m_window.pnlControls;
    TNumEdit* const froms[2] = {bar.ne_FromFret, bar.ne_FromString};
    TNumEdit* const tos[2] = {bar.NEToFret, bar.ne_ToString};
    // Indices outside 0..3 are dropped.
    if (which < 0 || which > 3)
        return;
    // which / 2 picks frets or strings, and which % 2 says whether "from" or "to" changed.
    // Example: to-fret lowered to 3 with from-fret at 5 sets from-fret to 3.
    TNumEdit* from = froms[which / 2];
    TNumEdit* to = tos[which / 2];
    if (to->Value() < from->Value()) {
        if (which % 2 == 0)
            to->SetValue(from->Value()); // a raised "from" pushes "to" up
        else
            from->SetValue(to->Value()); // a lowered "to" pushes "from" down
    }
    TVtrDrill& drill = m_window.Drill();
    const bool running = m_window.DrillRunning();
    // A special exercise keeps the whole board.
    if (running && drill.DrillType == dtSpecial)
        return;
    drill.FromFret = bar.ne_FromFret->Value();
    drill.ToFret = bar.NEToFret->Value();
    drill.FromString = bar.ne_FromString->Value();
    drill.ToString = bar.ne_ToString->Value();
    if (running)
        m_window.m_session->ShowArea();
    else
        m_window.Display().RefreshAreaNotes();
    drill.AreaChanged();
}

void TDrillBar::showAreaChanged(bool on)
{
    TVtrDrill& drill = m_window.Drill();
    const bool running = m_window.DrillRunning();
    if (running && drill.DrillType == dtSpecial)
        return;
    drill.ShowArea = on;
    if (running)
        m_window.m_session->ShowArea();
    else
        m_window.Display().RefreshAreaNotes();
}

void TDrillBar::hideQuestionChanged(bool hidden)
{
    m_window.btnReplayQ->setVisible(hidden);
    m_window.btnReplayQ->setEnabled(hidden);
    TVtrDrill& drill = m_window.Drill();
    drill.HideQuestion = hidden;
    // Only a position-to-note question awaiting its answer is redrawn; hiding clears the marks
    // first.
    if (m_window.DrillRunning() && drill.DrillType == dtPosToNote &&
        drill.State == TVtrDrill::stAwaitingAnswer) {
        if (hidden)
            m_window.VGuitar->ClearMarks();
        m_window.Runner().ShowQuestion(!hidden);
    }
}

void TDrillBar::replayQuestion()
{
    const TVtrDrill& drill = m_window.Drill();
    if (m_window.DrillRunning() && drill.State == TVtrDrill::stAwaitingAnswer)
        m_window.Runner().ShowQuestion(false);
}
