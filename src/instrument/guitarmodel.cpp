/*
 * Holds the instrument shown on the fretboard and keeps the table of places in step with it.
 * Getters clamp the stored fret, string and dot-size values on read. When the kind, string count
 * or tuning of the shown instrument changes, instrumentChanged runs LayoutNotes and then
 * invalidates the board, and fitStringRange pulls the shown string range back inside
 * FirstString..LastString. The custom instrument's count, string types and tunings can be written
 * to a string of offset characters and read back, which is also how the mandolin puts the user's
 * custom instrument aside and restores it.
 */
#include "instrument/guitarmodel.h"

#include <algorithm>

namespace {

constexpr int GuitarOpen[7] = {0, 64, 59, 55, 50, 45, 40};
constexpr int BassOpen[6] = {48, 43, 38, 33, 28, 23};
constexpr int CustomTuningDefault[GuitarModel::TuningSlots] = {69, 64, 59, 55, 50, 45, 40, 35,
                                                               30, 25, 20, 0,  0,  0,  0,  0};
constexpr int MandolinTuning[5] = {0, 76, 69, 62, 55};
constexpr int MandolinTypes[5] = {0, 3, 5, 6, 7};

const char* const StringTypeNames[GuitarModel::StringTypeCount] = {
    "Nylon 1", "Nylon 2", "Nylon 3", "Steel 1", "Steel 2", "Steel 3", "Wound 1",
    "Wound 2", "Wound 3", "Wound 4", "Wound 5", "Wound 6", "Wound 7"};

// Characters of the stored custom instrument carry value + 100.
constexpr int TuningCharOffset = 100;

// A custom count outside 3..8 is read as 6 wherever the count is used, so a bad stored count still
// gives a six-string board.
bool validCustomCount(int count)
{
    return count >= 3 && count <= 8;
}

}  // namespace

std::string StringTypeName(int type)
{
    if (type < 0 || type >= GuitarModel::StringTypeCount)
        return "errpr";
    return StringTypeNames[type];
}

GuitarModel::GuitarModel()
{
    // These are set before ResetCustom; m_custom is still false here, so ResetCustom does no
    // layout and the single LayoutNotes call below fills the table.
    m_values[viLowestNote] = 40;
    m_values[viHighestNote] = 88;
    m_values[viRangeLow] = 40;
    m_values[viRangeHigh] = 88;
    ResetCustom();
    LayoutNotes();
}

int GuitarModel::GetValue(int index) const
{
    switch (index) {
    case viFretMin:
        return std::clamp(m_extra[0], 0, 15);
    case viFretMax:
        return std::clamp(m_extra[1], 0, 24);
    case viStrMin:
    case viStrMax:
        // viStrMin maps to m_extra[2] and viStrMax to m_extra[3]; ClampEither keeps the value
        // between the first and last string, e.g. 0..5 on a 6-string bass and 1..4 on a 4-string
        // one.
        return ClampEither(m_extra[index - viFretMin], FirstString(), LastString());
    case viDotSize:
        // SetValue stores the dot size unclamped, so the 2..50 range is applied here on every
        // read.
        return std::clamp(m_extra[4], 2, 50);
    default:
        return InstrumentModel::GetValue(index);
    }
}

void GuitarModel::SetValue(int index, int value)
{
    switch (index) {
    case viFretMin:
        m_extra[0] = std::clamp(value, 0, 15);
        // Only the lowest fret triggers a relayout, since LayoutNotes starts writing places at it.
        LayoutNotes();
        break;
    case viFretMax:
        m_extra[1] = std::clamp(value, 0, 24);
        break;
    case viStrMin:
    case viStrMax:
        m_extra[index - viFretMin] = ClampEither(value, FirstString(), LastString());
        break;
    case viDotSize:
        m_extra[4] = value;
        break;
    default:
        InstrumentModel::SetValue(index, value);
        break;
    }
    RepaintStrips();
}

int GuitarModel::FirstString() const
{
    // The 6-string bass numbers its strings from 0 and every other kind from 1, so string and row
    // numbers differ by one everywhere except there.
    return IsSixStringBass() ? 0 : 1;
}

int GuitarModel::LastString() const
{
    // Any bass count other than 4 ends at string 5: strings 1..5 on the 5-string and 0..5 on the
    // 6-string bass.
    if (m_bass)
        return m_bassStrings == 4 ? 4 : 5;
    if (m_custom)
        return validCustomCount(m_customStrings) ? m_customStrings : 6;
    return 6;
}

int GuitarModel::StringCount() const
{
    if (m_bass)
        return m_bassStrings;
    if (m_custom)
        return validCustomCount(m_customStrings) ? m_customStrings : 6;
    return 6;
}

int GuitarModel::RowOf(int string) const
{
    return IsSixStringBass() ? string : string - 1;
}

int GuitarModel::PositionIndex(int string, int fret) const
{
    return RowOf(string) * FretsPerRow + fret;
}

std::pair<int, int> GuitarModel::PlaceOf(int index) const
{
    // Inverse of PositionIndex: the first string number is added back to the row, and the
    // remainder is the fret.
    const int string = index / FretsPerRow + (IsSixStringBass() ? 0 : 1);
    return {string, index % FretsPerRow};
}

int GuitarModel::NoteAt(int string, int fret) const
{
    // Both the fret and the derived index are checked, so a string outside the table gives note 0
    // instead of a read past it.
    if (fret < 0 || fret > MaxFret)
        return 0;
    const int index = PositionIndex(string, fret);
    if (index < 0 || index >= PositionCount)
        return 0;
    return Position(index).note;
}

int GuitarModel::OpenNote(int string) const
{
    if (m_bass)
        return (string >= 0 && string <= 5) ? BassOpen[string] : 0;
    if (m_custom)
        return (string >= 0 && string < TuningSlots) ? m_customTuning[string] : 0;
    return (string >= 1 && string <= 6) ? GuitarOpen[string] : 0;
}

int GuitarModel::GetOption(int n) const
{
    switch (n) {
    case opFromFret:
    case opToFret:
    case opFromString:
    case opToString:
        return m_area[n];
    case opBassStrings:
        return m_bassStrings;
    case opCustomStrings:
        return validCustomCount(m_customStrings) ? m_customStrings : 6;
    default:
        return 0;
    }
}

void GuitarModel::SetOption(int n, int value)
{
    switch (n) {
    case opFromFret:
    case opToFret:
    case opFromString:
    case opToString:
        // Area values are stored as given and return before instrumentChanged, since they change
        // neither notes nor strings.
        m_area[n] = value;
        return;
    case opBassStrings:
        if (value == m_bassStrings)
            return;
        m_bassStrings = value;
        break;
    case opCustomStrings:
        if (value == m_customStrings)
            return;
        m_customStrings = value;
        break;
    default:
        return;
    }
    instrumentChanged();
    fitStringRange();
}

bool GuitarModel::GetFlag(int n) const
{
    switch (n) {
    case flHeadstockRight: return m_headstockRight;
    case flFirstStringDown: return m_firstStringDown;
    case flBass: return m_bass;
    case flShowArea: return m_showArea;
    case flNylon: return m_nylon;
    case flStringShadows: return m_stringShadows;
    case flCustom: return m_custom;
    default: return false;
    }
}

void GuitarModel::SetFlag(int n, bool value)
{
    // The board is invalidated only when the stored value really changes.
    auto store = [this, value](bool& field) {
        const bool changed = field != value;
        field = value;
        if (changed)
            InvalidateBoard();
    };
    switch (n) {
    case flHeadstockRight:
        store(m_headstockRight);
        break;
    case flFirstStringDown:
        store(m_firstStringDown);
        break;
    case flBass:
        m_bass = value;
        m_custom = false;  // whatever the value: a bass is never custom, and "no bass" means guitar
        instrumentChanged();
        fitStringRange();
        break;
    case flShowArea:
        m_showArea = value;
        break;
    case flNylon:
        store(m_nylon);
        break;
    case flStringShadows:
        store(m_stringShadows);
        break;
    case flCustom:
        // Turning custom on clears bass; turning it off leaves m_bass as it was.
        m_custom = value;
        if (value)
            m_bass = false;
        instrumentChanged();
        fitStringRange();
        break;
    default:
        break;
    }
    RepaintStrips();
}

void GuitarModel::SetMandolin(bool on)
{
    // Leaving the mandolin restores the put-aside instrument through SetTuningString; m_custom
    // stays set, so that instrument is what is shown.
    if (!on) {
        SetDoubleCourses(false);
        if (m_keptCustom) {
            const std::string kept = *m_keptCustom;
            m_keptCustom.reset();
            SetTuningString(kept);
        }
        return;
    }
    // Only the first switch on saves the slots, so switching on twice does not overwrite the
    // user's instrument with the mandolin's.
    if (!m_keptCustom)
        m_keptCustom = TuningString();
    m_bass = false;
    m_custom = true;
    m_doubleCourses = true;
    m_customStrings = 4;
    // Strings 1..4 get the mandolin's types and tunings; the other slots keep their values and are
    // hidden only by the count of 4.
    for (int string = 1; string <= 4; ++string) {
        m_stringTypes[string] = static_cast<unsigned char>(MandolinTypes[string]);
        m_customTuning[string] = MandolinTuning[string];
    }
    instrumentChanged();
    fitStringRange();
}

bool GuitarModel::IsMandolin() const
{
    // A custom instrument with double courses and 4 strings counts as a mandolin however it was
    // set up.
    return m_custom && m_doubleCourses && m_customStrings == 4;
}

GuitarModel::Kind GuitarModel::CurrentKind() const
{
    if (m_bass)
        return m_bassStrings == 6 ? kBass6 : (m_bassStrings == 5 ? kBass5 : kBass4);
    if (IsMandolin())
        return kMandolin;
    return m_custom ? kCustom : kGuitar;
}

void GuitarModel::SetDoubleCourses(bool on)
{
    if (on == m_doubleCourses)
        return;
    m_doubleCourses = on;
    InvalidateBoard();
}

void GuitarModel::ResetCustom()
{
    std::copy(std::begin(CustomTuningDefault), std::end(CustomTuningDefault), m_customTuning);
    m_customStrings = 6;
    // Strings 1..8 get types 3..10; slot 0 and slots from 9 up keep their previous types.
    for (int string = 1; string <= 8; ++string)
        m_stringTypes[string] = static_cast<unsigned char>(string + 2);
    if (m_custom)
        instrumentChanged();
}

int GuitarModel::StringType(int string) const
{
    return (string >= 0 && string < TuningSlots) ? m_stringTypes[string] : 0;
}

void GuitarModel::SetStringType(int string, int type)
{
    if (string < 0 || string >= TuningSlots)
        return;
    m_stringTypes[string] = static_cast<unsigned char>(type);
    if (m_custom)
        InvalidateBoard();
}

int GuitarModel::CustomTuning(int string) const
{
    return (string >= 0 && string < TuningSlots) ? m_customTuning[string] : 0;
}

void GuitarModel::SetCustomTuning(int string, int note)
{
    if (string < 0 || string >= TuningSlots)
        return;
    m_customTuning[string] = note;
    if (m_custom)
        instrumentChanged();
}

std::string GuitarModel::TuningString() const
{
    std::string text;
    // The text is the count, then a type and tuning pair for each of the 16 slots, 33 characters
    // in all, each stored as value + 100.
    auto put = [&text](int value) { text.push_back(static_cast<char>(value + TuningCharOffset)); };
    put(m_customStrings);
    for (int string = 0; string < TuningSlots; ++string) {
        put(m_stringTypes[string]);
        put(m_customTuning[string]);
    }
    return text;
}

void GuitarModel::SetTuningString(const std::string& text)
{
    // Starting from the defaults means slots the text does not cover keep default values, and an
    // empty text just resets the custom instrument.
    ResetCustom();
    if (text.empty()) {
        if (m_custom)
            fitStringRange();
        return;
    }
    auto value = [&text](size_t i) { return static_cast<unsigned char>(text[i]) - TuningCharOffset; };
    // Going through SetOption relayouts and refits the string range only when the count differs
    // from the 6 that ResetCustom just set.
    SetOption(opCustomStrings, value(0));
    size_t i = 1;
    // Reads pairs only while two characters remain, so a short text fills as many slots as its
    // complete pairs cover.
    for (int string = 0; string < TuningSlots && text.size() - i >= 2; ++string, i += 2) {
        m_stringTypes[string] = static_cast<unsigned char>(value(i));
        m_customTuning[string] = value(i + 1);
    }
    if (m_custom)
        instrumentChanged();
}

std::string GuitarModel::CustomTuningString() const
{
    return m_keptCustom ? *m_keptCustom : TuningString();
}

void GuitarModel::SetKeptCustom(const std::string& text)
{
    // Only replaces an instrument already put aside, so outside the mandolin this does nothing,
    // and an empty text never clears one.
    if (m_keptCustom && !text.empty())
        m_keptCustom = text;
}

void GuitarModel::LayoutNotes()
{
    const int first = FirstString();
    const int last = LastString();
    const int fretMin = GetValue(viFretMin);
    // Marks the places written below so the second pass zeroes note, string, fret and flags of all
    // others, including frets under the lowest shown fret, and leaves the records' other fields as
    // they were.
    std::array<bool, PositionCount> onBoard{};
    for (int string = first; string <= last; ++string) {
        for (int fret = fretMin; fret <= MaxFret; ++fret) {
            const int index = PositionIndex(string, fret);
            if (index < 0 || index >= PositionCount)
                continue;
            PositionRecord& place = Position(index);
            place.string = string;
            place.fret = fret;
            // Notes rise one semitone per fret from the open string, e.g. guitar string 1 (64) at
            // fret 5 gives 69.
            place.note = OpenNote(string) + fret;
            place.flags = PlaceFlags(string, fret, index);
            onBoard[static_cast<std::size_t>(index)] = true;
        }
    }
    for (int index = 0; index < PositionCount; ++index) {
        if (!onBoard[static_cast<std::size_t>(index)]) {
            PositionRecord& place = Position(index);
            place.note = 0;
            place.string = 0;
            place.fret = 0;
            place.flags = 0;
        }
    }
}

void GuitarModel::fitStringRange()
{
    // Each SetValue clamps to the new FirstString..LastString and repaints the strips.
    SetValue(viStrMax, LastString());
    SetValue(viStrMin, FirstString());
}

void GuitarModel::instrumentChanged()
{
    LayoutNotes();
    InvalidateBoard();
}
