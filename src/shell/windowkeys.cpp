#include "shell/windowkeys.h"

#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "shell/answerkeys.h"
#include "shell/drillbar.h"
#include "shell/journalrecorder.h"
#include "shell/mainwindow.h"
#include "shell/pageadapter.h"
#include "sound/midi.h"
#include "viewer/framepage.h"
#include "viewer/frameviewer.h"

#include <QApplication>
#include <QKeyEvent>

TWindowKeys::TWindowKeys(TfmVtrMain& window) : m_window(window) {}

void TWindowKeys::DoKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (key == Qt::Key_Delete)
        m_window.Midi().AllNotesOff(); // and the key goes on
    if (key == Qt::Key_Backspace || (key == Qt::Key_Left && held == Qt::AltModifier)) {
        m_window.m_pages->DoBack();
        key = 0;
        return;
    }
    if (key == Qt::Key_F4 && held == Qt::AltModifier) {
        key = 0;
        m_window.close();
        return;
    }
    // Ctrl+Alt+Shift belongs to the name-size keys alone.
    const Qt::KeyboardModifiers sizeKeys = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    if ((held & sizeKeys) == sizeKeys) {
        if (key >= Qt::Key_1 && key <= Qt::Key_4) {
            m_window.VGuitar->LabelSizeStep = key - Qt::Key_1;
            m_window.VGuitar->Repaint();
            key = 0;
        }
        return;
    }
    if (answerWithKey(key, held)) {
        key = 0;
        return;
    }
    if (key == Qt::Key_Space) {
        if (TFramePage* client = m_window.FV->FrameByName(QStringLiteral("client"))) {
            QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(client, &pageDown);
            key = 0;
        }
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        m_window.DoStop();
        break;
    case Qt::Key_F2:
        m_window.DoStartDrill();
        break;
    case Qt::Key_F3:
        m_window.m_drillBar->ToggleAcc();
        break;
    case Qt::Key_F4:
        m_window.m_drillBar->NextDrill(true);
        break;
    default:
        return;
    }
    key = 0;
}

bool TWindowKeys::answerWithKey(int key, Qt::KeyboardModifiers held)
{
    const TVtrDrill& drill = *m_window.m_drill;
    if (!m_window.DrillRunning() || drill.DrillType != dtPosToNote || drill.State != TVtrDrill::stAwaitingAnswer)
        return false;
    const int pitchClass = AnswerPitchForKey(m_window.Profile(), key, held, m_capsLock);
    if (pitchClass < 0)
        return false;
    m_window.m_journalRecorder->SetSource(JournalSource::Keys);
    m_window.m_runner->Answer(0, 0, 0, pitchClass);
    return true;
}

bool TWindowKeys::Preview(QObject* watched, QKeyEvent* press)
{
    // Every letter typed tells whether Caps Lock is on; the answer keys need it.
    if (press->key() >= Qt::Key_A && press->key() <= Qt::Key_Z && press->text().size() == 1)
        m_capsLock = CapsLockFromKeyEvent(*press);
    // The window sees every key of its own widgets first, whichever has the
    // focus (a list of the bar, the page after a reload): the drill keys work
    // everywhere. A key reaches the focus widget first, then its parents.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    QWidget* first = QApplication::focusWidget();
    if (widget != (first ? first : static_cast<QWidget*>(&m_window)))
        return false;
    int key = press->key();
    DoKeyDown(key, press->modifiers());
    if (key != 0)
        return false;
    press->accept();
    return true;
}

