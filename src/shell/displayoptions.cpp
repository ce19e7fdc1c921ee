/*
 * Applies the control bar's display choices to the main window's fretboard, piano keyboard and
 * staves. Wire connects the boxes, and their handlers call the apply methods and end with ReExit.
 * The key list's meaning depends on m_withAll, which FixAccList keeps in step with the list's
 * "ALL" item. CurrentKey and ApplyKeyMode read the index through it. FollowDrill saves the board's
 * hover setting when a drill starts and restores it at the stop, and SwitchHoverOn writes into
 * that saved value while m_drillLook is set.
 */
#include "shell/displayoptions.h"

#include "base/errorlog.h"
#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/paintbox.h"
#include "controls/pianokeyboard.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "instrument/markcodes.h"
#include "instrument/noteglyph.h"
#include "instrument/notenames.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "notation/staffgeometry.h"
#include "shell/controlbar.h"
#include "shell/embeddedimage.h"
#include "shell/mainwindow.h"
#include "users/user.h"
#include "viewer/frameviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace UserOptions;

namespace {

// Index of "ALL" while present. SharpHover and FlatHover are the board's HoverNameMode values
// outside a drill; a drill uses 0.
constexpr int AllIndex = 2;
constexpr int SharpHover = 1;
constexpr int FlatHover = -1;

// Drill list items 1 and 3 count as note-to-position drills, the only ones offered "ALL".
bool isNoteToPositionDrill(int drillItem)
{
    return drillItem == 1 || drillItem == 3;
}

} // namespace

TDisplayOptions::TDisplayOptions(TfmVtrMain& window) : m_window(window) {}

void TDisplayOptions::Wire()
{
    TfmVtrMain& w = m_window;
    TControlBar& bar = *w.pnlControls;
    // The filed box is enabled only with fretless, and both flags are set together from the two
    // boxes' states.
    QObject::connect(bar.cbFretless, &QCheckBox::toggled, &w, [this](bool on) {
        TControlBar& b = *m_window.pnlControls;
        b.cbFretsFiled->setEnabled(on);
        m_window.VGuitar->SetFretless(on);
        m_window.VGuitar->SetFiled(b.cbFretsFiled->isChecked());
        ReExit();
    });
    QObject::connect(bar.cbFretsFiled, &QCheckBox::toggled, &w, [this](bool on) {
        m_window.VGuitar->SetFretless(m_window.pnlControls->cbFretless->isChecked());
        m_window.VGuitar->SetFiled(on);
        ReExit();
    });
    QObject::connect(bar.cbShowDots, &QCheckBox::toggled, &w, [this](bool on) {
        m_window.VGuitar->SetDotsHidden(!on);
        m_window.pbDots->setVisible(on);
        ReExit();
    });
    QObject::connect(bar.cb_FbdNumbers, &QCheckBox::toggled, &w, [this](bool on) {
        m_window.pbFretNumbers->setVisible(on);
        ReExit();
    });
    QObject::connect(bar.cbShowNotes, &QCheckBox::toggled, &w, [this] {
        RefreshAreaNotes();
        ReExit();
    });
    QObject::connect(bar.cb_Hints, &QCheckBox::toggled, &w, [this](bool on) {
        m_window.pnlControls->SetShowHints(on);
        ReExit();
    });
    QObject::connect(bar.cbHoverStaff, &QCheckBox::toggled, &w, [this] {
        UpdateHoverStaff();
        ReExit();
    });
    // The drill and keyboard take the new key first; the hover and area names are then worked out
    // from CurrentKey.
    QObject::connect(bar.cbAcc, &QComboBox::currentIndexChanged, &w, [this] {
        ApplyKeyMode();
        FixHoverMode();
        RefreshAreaNotes();
        ReExit();
    });
    for (QCheckBox* box : {w.KbdNotes, w.KbdHigh, w.KbdDouble})
        QObject::connect(box, &QCheckBox::toggled, &w, [this] { ApplyKeyboardBoxes(); });
}

KeyChoice TDisplayOptions::CurrentKey() const
{
    return KeyChoiceAt(m_window.pnlControls->cbAcc->currentIndex(), m_withAll);
}

void TDisplayOptions::FixAccList()
{
    QComboBox* keys = m_window.pnlControls->cbAcc;
    const int drill = m_window.pnlControls->cbDrill->currentIndex();
    const TVtrDrill* current = m_window.m_drill.get();
    const bool exerciseRunning = current && m_window.DrillRunning() && current->DrillType == dtSpecial;
    // "ALL" is wanted for a note-to-position item with a drill present, except while a special
    // exercise runs.
    const bool wantAll = isNoteToPositionDrill(drill) && current && !exerciseRunning;
    // Blocked so editing and reselecting items does not run the list's change handler mid-update;
    // ApplyKeyMode runs once at the end instead.
    const QSignalBlocker quiet(keys);
    const int selected = keys->currentIndex();
    if (wantAll && !m_withAll) {
        keys->insertItem(AllIndex, QString::fromStdString(KeyChoiceItems(true)[AllIndex]));
        // Items from index 2 on move down one, so the selection keeps its item: 3 becomes 4.
        keys->setCurrentIndex(selected >= AllIndex ? selected + 1 : selected);
    } else if (!wantAll && m_withAll) {
        // A selected "ALL" becomes "SHARP (chromatic)"; the items after it move up by one.
        keys->removeItem(AllIndex);
        keys->setCurrentIndex(selected == AllIndex ? 0 : (selected > AllIndex ? selected - 1 : selected));
    }
    // Set before ApplyKeyMode so CurrentKey reads the index against the new list.
    m_withAll = wantAll;
    ApplyKeyMode();
}

void TDisplayOptions::ApplyKeyMode()
{
    // With no drill object nothing is applied, not even to the piano keyboard.
    if (!m_window.m_drill)
        return;
    const int index = m_window.pnlControls->cbAcc->currentIndex();
    m_window.m_drill->SetKeyMode(index, m_withAll);
    const KeyChoice key = CurrentKey();
    TVKeyboard* keyboard = m_window.K;
    keyboard->SetNoteNameSharp(key.sharp);
    keyboard->SetShowDiatonic(key.majorKey);
    keyboard->SetDiatonicKey(key.tonic);
    applySpellingKey(key.majorKey ? key.tonic : NoKeyTonic);
}

void TDisplayOptions::applySpellingKey(int keyTonic)
{
    m_window.VGuitar->SetSpellingKey(keyTonic);
    if (m_window.m_staff)
        m_window.m_staff->SetSpellingKey(keyTonic);
    if (m_window.m_hoverStaff && m_window.m_hoverStaff->SingleStaff1)
        m_window.m_hoverStaff->SingleStaff1->SetSpellingKey(keyTonic);
}

void TDisplayOptions::FixHoverMode()
{
    TVGuitar* board = m_window.VGuitar;
    if (m_window.DrillRunning()) {
        board->HoverNameMode = 0;
        return;
    }
    const KeyChoice key = CurrentKey();
    // A random spelling or a sharp key names hovered places with sharps; anything else with flats.
    board->HoverNameMode = key.randomSpelling || key.sharp ? SharpHover : FlatHover;
}

void TDisplayOptions::UpdateHoverStaff()
{
    TfmHoverStaff* staff = m_window.m_hoverStaff;
    if (!staff)
        return;
    // Hidden during a drill even when checked. In both cases it is cleared with command 0, the
    // command ShowHoveredNote sends for no note.
    staff->setVisible(m_window.pnlControls->cbHoverStaff->isChecked() && !m_window.DrillRunning());
    staff->ShowCommand(0, 0, false);
}

void TDisplayOptions::FollowDrill(bool running)
{
    TVGuitar* board = m_window.VGuitar;
    // A label drawn before the start would go on naming its place.
    board->HideHover();
    if (running) {
        // The user's hover setting is saved only on the first running call, so a repeated call
        // cannot overwrite it with the drill's own.
        if (!m_drillLook)
            m_hoverBeforeDrill = board->Hover;
        m_drillLook = true;
        board->Hover = m_window.m_drill && m_window.m_drill->DrillType == dtNoteToPos;
    } else if (m_drillLook) {
        m_drillLook = false;
        board->Hover = m_hoverBeforeDrill;
    }
    FixHoverMode();
    UpdateHoverStaff();
}

void TDisplayOptions::SwitchHoverOn()
{
    // During a drill the wish goes into the saved value, so the stop restores hover as on.
    if (m_drillLook)
        m_hoverBeforeDrill = true;
    else
        m_window.VGuitar->Hover = true;
}

void TDisplayOptions::ShowHoveredNote(int note)
{
    TfmHoverStaff* staff = m_window.m_hoverStaff;
    if (!staff)
        return;
    if (note < 0 || m_window.DrillRunning())
        staff->ShowCommand(0, 0, false);
    else
        staff->ShowCommand(3, note, CurrentKey().sharp);
}

void TDisplayOptions::RefreshAreaNotes()
{
    if (!m_window.m_drill || m_window.DrillRunning())
        return;
    const TControlBar& bar = *m_window.pnlControls;
    TVGuitar* board = m_window.VGuitar;
    // Board options 0 to 3 take from-fret, to-fret, from-string and to-string in that order; both
    // ends of each range count as inside.
    const int area[4] = {bar.ne_FromFret->Value(), bar.NEToFret->Value(), bar.ne_FromString->Value(),
                         bar.ne_ToString->Value()};
    for (int i = 0; i < 4; ++i)
        board->SetOption(i, area[i]);
    board->SetFlag(GuitarModel::flShowArea, bar.cb_Area->isChecked());
    board->UpdateAreaFrame();
    // Before the window is shown only the area frame is updated.
    if (!m_window.Shown)
        return;
    // Names are spelled as the key item says; a major key names only its own
    // seven notes, "ALL" and the chromatic items all twelve.
    const KeyChoice key = CurrentKey();
    const int frets = board->GetValue(GuitarModel::viFretMax);
    for (int string = board->FirstString(); string <= board->LastString(); ++string) {
        for (int fret = 0; fret <= frets; ++fret) {
            // Pitch class of the place's note, e.g. 64 % 12 = 4.
            const int pitch = board->NoteAt(string, fret) % 12;
            const bool inArea = fret >= area[0] && fret <= area[1] && string >= area[2] && string <= area[3];
            const bool named =
                bar.cbShowNotes->isChecked() && inArea && (!key.majorKey || InMajorKey(pitch, key.tonic));
            // Every place is set, so old names outside the area or key are cleared to mkNone.
            board->SetMarkAt(string, fret, named ? NoteNameMark(pitch, key.sharp) : mkNone);
        }
    }
    board->RedrawMarks();
}

void TDisplayOptions::ApplyKeyboardBoxes()
{
    TVKeyboard* keyboard = m_window.K;
    keyboard->SetShowNoteName(m_window.KbdNotes->isChecked());
    keyboard->SetHover(m_window.KbdHigh->isChecked());
    // The double box starts the keyboard twelve notes lower, at 48 instead of 60.
    keyboard->SetKeyLow(m_window.KbdDouble->isChecked() ? 48 : 60);
    ApplyKeyMode();
    m_window.LResult->clear();
}

void TDisplayOptions::FitStringEdits()
{
    const TVGuitar* board = m_window.VGuitar;
    TControlBar& bar = *m_window.pnlControls;
    // Limits first, then values, so the new first and last strings fall inside the limits.
    for (TNumEdit* edit : {bar.ne_FromString, bar.ne_ToString}) {
        edit->SetValueMin(board->FirstString());
        edit->SetValueMax(board->LastString());
    }
    bar.ne_FromString->SetValue(board->FirstString());
    bar.ne_ToString->SetValue(board->LastString());
}

void TDisplayOptions::UseNoteGlyphs()
{
    // If either sheet fails to load, OnPaintDot is left unset.
    m_noteGlyphs = EmbeddedImage("BIGNOTESET.BMP").convertToFormat(QImage::Format_RGB32);
    m_noteOutlines = EmbeddedImage("OUTLINE2.BMP").convertToFormat(QImage::Format_RGB32);
    if (m_noteGlyphs.isNull() || m_noteOutlines.isNull()) {
        LogError(0, "Note glyphs");
        return; // the fretboard writes the names as text
    }
    SelectGlyphs(gsNoteNames);
    // The notation system and spelling key are read on every paint, so later changes show at the
    // next repaint.
    m_window.VGuitar->OnPaintDot = [this](QPainter& canvas, int mark, int x, int y, TRect& used) {
        used = DrawNoteGlyph(canvas, mark, m_notationSystem, x, y, m_noteGlyphs, m_noteOutlines,
                             m_window.VGuitar->SpellingKey());
    };
}

void TDisplayOptions::ApplyNotation()
{
    TUser& user = m_window.Profile();
    int system = user.GetIntSetting(iNotation);
    // A stored system outside 0..3 is reset to 0 in the profile too.
    if (system < 0 || system > 3) {
        system = 0;
        user.SetIntSetting(iNotation, 0);
    }
    m_notationSystem = system;
    // Every name written as text (the piano's, the dialogs') follows the notation too.
    TextNotationSystem = static_cast<unsigned char>(TextSystemOfNotation(system));
    m_window.K->NotationChanged();
    const int style = user.GetIntSetting(iNotationStyle);
    // Square dots and note names are kept; any other style falls back to round dots.
    SelectGlyphs(style == gsSquareDots || style == gsNoteNames ? style : gsRoundDots);
    // A round dot is larger than a name's halo: the marks are drawn afresh on the board.
    m_window.VGuitar->Repaint();
}

void TDisplayOptions::ApplyInstrumentClef()
{
    // Bass instruments get the bass clef. A custom non-mandolin instrument follows the custom
    // staff item, where 1 and 3 are bass. Everything else stays treble.
    int type = stTreble;
    if (m_window.VGuitar->IsBass()) {
        type = stBass;
    } else if (m_window.VGuitar->IsCustom() && !m_window.VGuitar->IsMandolin()) {
        const int staff = m_window.Profile().GetIntSetting(iCustomStaff);
        type = staff == 1 || staff == 3 ? stBass : stTreble;
    }
    if (m_window.m_staff)
        m_window.m_staff->SetStaffType(type);
    if (m_window.m_hoverStaff) {
        m_window.m_hoverStaff->SetWrittenPitchOffset(m_window.Profile().StaffOctaveOffset());
        m_window.m_hoverStaff->ShowCommand(type == stBass ? 1 : 2, 0, false);
    }
}

void TDisplayOptions::ReExit()
{
    if (m_window.FV)
        m_window.FV->setFocus();
}
