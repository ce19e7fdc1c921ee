#pragma once

#include "instrument/keychoice.h"

#include <QImage>

class TfmVtrMain;

// The display options of the control bar: the fretboard's look, note names
// in the drill area, the floating staff, the piano keyboard's names and key,
// the key list with its "ALL" entry, and the focus rule that hands the keys
// back to the page viewer after every click in the bar.
class TDisplayOptions {
public:
    explicit TDisplayOptions(TfmVtrMain& window);

    // Connects the bar's display check boxes and the keyboard panel's boxes.
    void Wire();

    // The meaning of the key list's current item.
    KeyChoice CurrentKey() const;
    bool KeyListHasAll() const { return m_withAll; }
    // "ALL" stands at index 2 exactly while a note-to-position drill is chosen.
    void FixAccList();
    // The drill, the piano keyboard and the hover names follow the key item.
    void ApplyKeyMode();
    void FixHoverMode();
    void UpdateHoverStaff();
    // A drill keeps its secret: while one runs no hover label names a place
    // and the floating staff hides; only a note-to-position question follows
    // the mouse, with a bare red dot. The stop brings the hover back as it was.
    void FollowDrill(bool running);
    // The fretboard follows the mouse from now on, or from the drill's stop.
    void SwitchHoverOn();
    // The note under the pointer for the floating staff (below 0: none).
    void ShowHoveredNote(int note);
    // Note names inside the drill area while no drill runs.
    void RefreshAreaNotes();
    // The piano keyboard's names, hover highlight and range from its panel's boxes.
    void ApplyKeyboardBoxes();
    // The string edits take the instrument's string range, whole.
    void FitStringEdits();
    // The fretboard draws its marks with the note-glyph sheets.
    void UseNoteGlyphs();
    // The note names on the fretboard in the user's notation system and style.
    void ApplyNotation();
    // The staff and the floating staff take the clef of the instrument.
    void ApplyInstrumentClef();
    // Gives the keyboard focus back to the page viewer.
    void ReExit();

private:
    // The board and the staves write the key's notes with its letters.
    void applySpellingKey(int keyTonic);

    TfmVtrMain& m_window;
    bool m_withAll = false;
    bool m_drillLook = false;
    bool m_hoverBeforeDrill = false;
    QImage m_noteGlyphs;
    QImage m_noteOutlines;
    int m_notationSystem = 0;
};
