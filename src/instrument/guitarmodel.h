#pragma once

#include "instrument/instrumentmodel.h"

#include <optional>
#include <string>
#include <utility>

// The instrument shown on the fretboard: guitar, 4/5/6-string bass, custom
// instrument of 3..8 strings or mandolin; its strings, tunings, fret range,
// look options and the note of every place. Strings are numbered from the
// highest-sounding one: 1..n, except 0..5 on the 6-string bass.
class GuitarModel : public InstrumentModel {
public:
    enum ValueIndex { viFretMin = 4, viFretMax = 5, viStrMin = 6, viStrMax = 7, viDotSize = 8 };
    enum Option { opFromFret = 0, opToFret = 1, opFromString = 2, opToString = 3, opBassStrings = 4,
                  opCustomStrings = 5 };
    enum Flag { flHeadstockRight = 0, flFirstStringDown = 1, flBass = 2, flShowArea = 3, flNylon = 4,
                flStringShadows = 5, flCustom = 6 };
    enum Kind { kGuitar = 0, kBass4 = 1, kBass5 = 2, kBass6 = 3, kCustom = 4, kMandolin = 5 };

    static constexpr int StringTypeCount = 13;
    static constexpr int TuningSlots = 16;

    GuitarModel();

    int GetValue(int index) const override;
    void SetValue(int index, int value) override;

    int FirstString() const;
    int LastString() const;
    int StringCount() const;
    int RowOf(int string) const;
    int PositionIndex(int string, int fret) const;
    std::pair<int, int> PlaceOf(int index) const;  // (string, fret)
    int NoteAt(int string, int fret) const;        // 0 when there is no such place
    int OpenNote(int string) const;

    int GetOption(int n) const;
    void SetOption(int n, int value);
    bool GetFlag(int n) const;
    void SetFlag(int n, bool value);

    // The mandolin takes the custom instrument's slots; the custom instrument
    // is put aside while it is shown and comes back when it is left.
    void SetMandolin(bool on);
    bool IsMandolin() const;
    bool IsBass() const { return m_bass; }
    bool IsCustom() const { return m_custom; }
    bool IsSixStringBass() const { return m_bass && m_bassStrings == 6; }
    Kind CurrentKind() const;
    bool DoubleCourses() const { return m_doubleCourses; }
    void SetDoubleCourses(bool on);

    void ResetCustom();
    int StringType(int string) const;
    void SetStringType(int string, int type);
    int CustomTuning(int string) const;
    void SetCustomTuning(int string, int note);

    // The slots the board shows (the mandolin's while it is shown).
    std::string TuningString() const;
    void SetTuningString(const std::string& text);
    // The user's custom instrument: the one put aside while the mandolin is
    // shown, else the one in the slots.
    std::string CustomTuningString() const;
    // While the mandolin is shown: the custom instrument to come back to.
    void SetKeptCustom(const std::string& text);

    // Look options without a numbered flag.
    bool Fretless = false;
    bool Filed = false;
    bool DotsHidden = false;

    // Writes note, string, fret and the flags word of every place of the
    // current instrument; places it does not have get note 0. Marks stay.
    void LayoutNotes();

protected:
    // The two strips beside the board (side dots, fret numbers).
    virtual void RepaintStrips() {}
    // The board's drawing changed (kind, strings, look); the next paint lays it out again.
    virtual void InvalidateBoard() { RepaintBoard(); }

private:
    void fitStringRange();
    void instrumentChanged();

    bool m_bass = false;
    int m_bassStrings = 4;
    bool m_custom = false;
    int m_customStrings = 6;
    bool m_doubleCourses = false;
    std::optional<std::string> m_keptCustom; // while the mandolin is shown
    unsigned char m_stringTypes[TuningSlots] = {};
    int m_customTuning[TuningSlots] = {};
    int m_area[4] = {0, 24, 1, 6};
    bool m_headstockRight = false;
    bool m_firstStringDown = false;
    bool m_nylon = false;
    bool m_stringShadows = false;
    bool m_showArea = false;
    int m_extra[5] = {0, 19, 1, 6, 15};  // FretMin, FretMax, StrMin, StrMax, DotSize
};

// "Nylon 1" .. "Wound 7"; "errpr" for any other index.
std::string StringTypeName(int type);
