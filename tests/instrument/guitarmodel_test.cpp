/*
 * Checks GuitarModel's instrument kinds and tunings, the mapping between places, position indexes
 * and notes, and the packed flags word of a place. It also covers clamped values, the tuning
 * string that stores a custom instrument, the mandolin switch, and repaint notifications. A kind
 * is chosen through flags and options rather than one setter, so selectKind replays the calls each
 * kind needs. CountingGuitar overrides the two repaint hooks to count what each setter triggers.
 */
#include "instrument/guitarmodel.h"

#include <gtest/gtest.h>

namespace {

// Counts the repaints a widget would do.
class CountingGuitar : public GuitarModel {
public:
    // Incremented by the overridden hooks; they start at zero for each instance.
    int boardRepaints = 0;
    int stripRepaints = 0;

protected:
    void RepaintBoard() override { ++boardRepaints; }
    void RepaintStrips() override { ++stripRepaints; }
};

// Sets the flags, options and double courses a kind needs. The bass string count is kind + 3, so
// the counts 4, 5 and 6 expected below rely on kBass4 to kBass6 being consecutive from 1.
void selectKind(GuitarModel& g, GuitarModel::Kind kind)
{
    switch (kind) {
    case GuitarModel::kGuitar:
        g.SetFlag(GuitarModel::flBass, false);
        g.SetFlag(GuitarModel::flCustom, false);
        g.SetDoubleCourses(false);
        break;
    case GuitarModel::kBass4:
    case GuitarModel::kBass5:
    case GuitarModel::kBass6:
        g.SetFlag(GuitarModel::flBass, true);
        g.SetOption(GuitarModel::opBassStrings, kind + 3);
        g.SetDoubleCourses(false);
        break;
    case GuitarModel::kCustom:
        g.SetFlag(GuitarModel::flCustom, true);
        g.SetDoubleCourses(false);
        break;
    case GuitarModel::kMandolin:
        // The mandolin is reached through SetMandolin alone, which turns on double courses by
        // itself.
        g.SetMandolin(true);
        break;
    }
}

// Open notes are listed from the first string down. The six-string bass numbers its extra high
// string 0, so its strings 1 to 5 keep the four- and five-string bass tunings.
TEST(GuitarModel, KindsHaveTheirStringsAndTunings)
{
    struct Case {
        GuitarModel::Kind kind;
        int first, last, count;
        std::vector<int> open;  // by string number, first..last
    } cases[] = {
        {GuitarModel::kGuitar, 1, 6, 6, {64, 59, 55, 50, 45, 40}},
        {GuitarModel::kBass4, 1, 4, 4, {43, 38, 33, 28}},
        {GuitarModel::kBass5, 1, 5, 5, {43, 38, 33, 28, 23}},
        {GuitarModel::kBass6, 0, 5, 6, {48, 43, 38, 33, 28, 23}},
        {GuitarModel::kCustom, 1, 6, 6, {64, 59, 55, 50, 45, 40}},
        {GuitarModel::kMandolin, 1, 4, 4, {76, 69, 62, 55}},
    };
    for (const Case& c : cases) {
        GuitarModel g;
        selectKind(g, c.kind);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        EXPECT_EQ(g.CurrentKind(), c.kind);
        EXPECT_EQ(g.FirstString(), c.first);
        EXPECT_EQ(g.LastString(), c.last);
        EXPECT_EQ(g.StringCount(), c.count);
        EXPECT_EQ(g.GetValue(GuitarModel::viStrMin), c.first);
        EXPECT_EQ(g.GetValue(GuitarModel::viStrMax), c.last);
        for (int s = c.first; s <= c.last; ++s) {
            EXPECT_EQ(g.OpenNote(s), c.open[static_cast<size_t>(s - c.first)]) << "string " << s;
            EXPECT_EQ(g.NoteAt(s, 0), g.OpenNote(s));
            // NoteAt adds the fret to the open note, here up to fret 24.
            EXPECT_EQ(g.NoteAt(s, 24), g.OpenNote(s) + 24);
        }
        // A string the instrument does not have is no place.
        EXPECT_EQ(g.NoteAt(c.last + 1, 3), 0);
    }
}

// A position index is (string - first string) * 25 + fret, and PlaceOf inverts it. Index 28 = 1 *
// 25 + 3 is guitar string 2, fret 3. On the six-string bass, whose strings start at 0, the same
// index is string 1, fret 3. RowOf counts rows from the first string, so guitar string 6 is row 5.
TEST(GuitarModel, PositionsAndPlaces)
{
    GuitarModel guitar;
    EXPECT_EQ(guitar.PositionIndex(1, 3), 3);
    EXPECT_EQ(guitar.NoteAt(1, 3), 67);
    EXPECT_EQ(guitar.PlaceOf(28), std::make_pair(2, 3));
    EXPECT_EQ(guitar.RowOf(6), 5);

    GuitarModel bass6;
    selectKind(bass6, GuitarModel::kBass6);
    EXPECT_EQ(bass6.PositionIndex(0, 3), 3);
    EXPECT_EQ(bass6.NoteAt(0, 3), 51);
    EXPECT_EQ(bass6.PlaceOf(28), std::make_pair(1, 3));
    EXPECT_EQ(bass6.RowOf(0), 0);

    // Every place of the guitar maps back to itself.
    for (int s = 1; s <= 6; ++s) {
        for (int f = 0; f <= 24; ++f)
            EXPECT_EQ(guitar.PlaceOf(guitar.PositionIndex(s, f)), std::make_pair(s, f));
    }
}

// The flags word holds the string from bit 12, the fret from bit 16 and the position index from
// bit 24. The open sixth string also carries the value 8, which the fretted place lacks. Index 125
// = 5 * 25 and 57 = 2 * 25 + 7.
TEST(GuitarModel, FlagsWordOfAPlace)
{
    GuitarModel g;
    const PositionRecord& openSixth = g.Position(g.PositionIndex(6, 0));
    EXPECT_EQ(static_cast<uint32_t>(openSixth.flags), 8u | (6u << 12) | (125u << 24));
    EXPECT_EQ(openSixth.string, 6);
    EXPECT_EQ(openSixth.fret, 0);
    const PositionRecord& fretted = g.Position(g.PositionIndex(3, 7));
    EXPECT_EQ(static_cast<uint32_t>(fretted.flags), (3u << 12) | (7u << 16) | (57u << 24));
    EXPECT_EQ(g.PlaceOf(static_cast<int>(static_cast<uint32_t>(fretted.flags) >> 24)),
              std::make_pair(3, 7));
}

// NoteAt reads FretMin on each call, so lowering it again brings fret 4 back as note 68.
TEST(GuitarModel, FretMinLeavesLowerFretsOffTheBoard)
{
    GuitarModel g;
    g.SetValue(GuitarModel::viFretMin, 5);
    EXPECT_EQ(g.NoteAt(1, 4), 0);
    EXPECT_EQ(g.NoteAt(1, 5), 69);
    g.SetValue(GuitarModel::viFretMin, 0);
    EXPECT_EQ(g.NoteAt(1, 4), 68);
}

// The lowest note moves down from 61 to 60 and the highest moves up from 61 to 62, and both are
// kept within 12..108. A low bound of 90 above a high bound of 80 reads as 79. A high bound of 10
// below the low bound leaves 80.
TEST(GuitarModel, NoteRangeValues)
{
    GuitarModel g;
    g.SetValue(InstrumentModel::viLowestNote, 61);  // an accidental
    EXPECT_EQ(g.GetValue(InstrumentModel::viLowestNote), 60);
    g.SetValue(InstrumentModel::viHighestNote, 61);
    EXPECT_EQ(g.GetValue(InstrumentModel::viHighestNote), 62);
    g.SetValue(InstrumentModel::viLowestNote, 5);
    EXPECT_EQ(g.GetValue(InstrumentModel::viLowestNote), 12);
    g.SetValue(InstrumentModel::viHighestNote, 200);
    EXPECT_EQ(g.GetValue(InstrumentModel::viHighestNote), 108);

    g.SetValue(InstrumentModel::viRangeHigh, 80);
    g.SetValue(InstrumentModel::viRangeLow, 90);  // above the range's top
    EXPECT_EQ(g.GetValue(InstrumentModel::viRangeLow), 79);
    g.SetValue(InstrumentModel::viRangeHigh, 10);  // below the range's bottom
    EXPECT_EQ(g.GetValue(InstrumentModel::viRangeHigh), 80);
}

// FretMin is capped at 15 and FretMax floored at 0. The guitar's string range is kept within 1..6.
TEST(GuitarModel, BoardValuesAreClamped)
{
    GuitarModel g;
    EXPECT_EQ(g.GetValue(GuitarModel::viFretMin), 0);
    EXPECT_EQ(g.GetValue(GuitarModel::viFretMax), 19);
    EXPECT_EQ(g.GetValue(GuitarModel::viDotSize), 15);
    g.SetValue(GuitarModel::viFretMin, 20);
    EXPECT_EQ(g.GetValue(GuitarModel::viFretMin), 15);
    g.SetValue(GuitarModel::viFretMax, -3);
    EXPECT_EQ(g.GetValue(GuitarModel::viFretMax), 0);
    g.SetValue(GuitarModel::viDotSize, 80);  // kept as given, read within 2..50
    EXPECT_EQ(g.GetValue(GuitarModel::viDotSize), 50);
    g.SetValue(GuitarModel::viStrMax, 9);
    EXPECT_EQ(g.GetValue(GuitarModel::viStrMax), 6);
    g.SetValue(GuitarModel::viStrMin, -1);
    EXPECT_EQ(g.GetValue(GuitarModel::viStrMin), 1);
}

// Switching to custom widens viStrMax from 6 to the custom count of 8 that was set beforehand.
TEST(GuitarModel, SwitchingToCustomFitsTheStringRange)
{
    GuitarModel g;
    g.SetOption(GuitarModel::opCustomStrings, 8);
    g.SetValue(GuitarModel::viStrMax, 6);
    selectKind(g, GuitarModel::kCustom);
    EXPECT_EQ(g.GetValue(GuitarModel::viStrMin), 1);
    EXPECT_EQ(g.GetValue(GuitarModel::viStrMax), 8);
    EXPECT_EQ(g.NoteAt(8, 0), 30);  // F#1

    // A bass clears the custom flag, and so does turning the bass off.
    g.SetFlag(GuitarModel::flBass, false);
    // With the custom flag gone, CurrentKind reports a guitar.
    EXPECT_FALSE(g.IsCustom());
    EXPECT_EQ(g.CurrentKind(), GuitarModel::kGuitar);
}

// A count outside 3..8 reads as 6, but string 6's stored tuning of 38 is not touched.
TEST(GuitarModel, CustomStringCountOutsideThreeToEightCountsAsSix)
{
    GuitarModel g;
    selectKind(g, GuitarModel::kCustom);
    g.SetCustomTuning(6, 38);
    g.SetOption(GuitarModel::opCustomStrings, 9);
    EXPECT_EQ(g.GetOption(GuitarModel::opCustomStrings), 6);
    EXPECT_EQ(g.LastString(), 6);
    EXPECT_EQ(g.NoteAt(6, 0), 38);  // the tuning stays as stored
    EXPECT_EQ(g.TuningString()[0], static_cast<char>(109));
}

// A seven-string custom instrument still stores a fixed 33 characters: one leading character, then
// a pair per string, with string 7's pair at 15 and 16. A custom model reading it back gets the
// count, notes and types.
TEST(GuitarModel, TuningStringRoundTrip)
{
    GuitarModel g;
    selectKind(g, GuitarModel::kCustom);
    g.SetOption(GuitarModel::opCustomStrings, 7);
    g.SetCustomTuning(7, 33);
    g.SetStringType(7, 12);
    const std::string stored = g.TuningString();
    ASSERT_EQ(stored.size(), 33u);
    EXPECT_EQ(stored[0], static_cast<char>(107));
    EXPECT_EQ(stored[1 + 2 * 7], static_cast<char>(112));
    EXPECT_EQ(stored[2 + 2 * 7], static_cast<char>(133));

    GuitarModel copy;
    copy.SetFlag(GuitarModel::flCustom, true);
    copy.SetTuningString(stored);
    EXPECT_EQ(copy.TuningString(), stored);
    EXPECT_EQ(copy.LastString(), 7);
    // String 7 is tuned to 33, so fret 2 gives 35.
    EXPECT_EQ(copy.NoteAt(7, 2), 35);
    EXPECT_EQ(StringTypeName(copy.StringType(7)), "Wound 7");
}

// An empty string resets the model: six strings, string 1 at 64 with type 3. The earlier
// four-string tuning and string 1's 70 are discarded.
TEST(GuitarModel, EmptyOrShortTuningStringLeavesTheResetInstrument)
{
    GuitarModel g;
    selectKind(g, GuitarModel::kCustom);
    g.SetOption(GuitarModel::opCustomStrings, 4);
    g.SetCustomTuning(1, 70);
    g.SetTuningString("");
    EXPECT_EQ(g.LastString(), 6);
    EXPECT_EQ(g.NoteAt(1, 0), 64);
    EXPECT_EQ(g.StringType(1), 3);

    // Count 5 and one pair for string 0; a lone trailing character is ignored.
    g.SetTuningString(std::string{char(105), char(103), char(100 + 72), char(104)});
    EXPECT_EQ(g.LastString(), 5);
    EXPECT_EQ(g.CustomTuning(0), 72);
    EXPECT_EQ(g.StringType(0), 3);
    // Strings the short string does not reach keep their reset tunings.
    EXPECT_EQ(g.CustomTuning(1), 64);
}

TEST(GuitarModel, MandolinAndBack)
{
    GuitarModel g;
    g.SetMandolin(true);
    EXPECT_TRUE(g.IsMandolin());
    EXPECT_TRUE(g.DoubleCourses());
    EXPECT_EQ(g.StringType(1), 3);
    EXPECT_EQ(g.StringType(2), 5);
    EXPECT_EQ(g.StringType(4), 7);
    EXPECT_EQ(StringTypeName(g.StringType(3)), "Wound 1");
    g.SetMandolin(false);
    EXPECT_FALSE(g.IsMandolin());
    EXPECT_TRUE(g.IsCustom());  // only the double courses go
    EXPECT_EQ(StringTypeName(13), "errpr");
    EXPECT_EQ(StringTypeName(0), "Nylon 1");
}

// Switching to the mandolin keeps the custom instrument aside, where CustomTuningString reads it.
// Switching back restores count, notes and types exactly. SetKeptCustom replaces what is kept
// while the mandolin shows.
TEST(GuitarModel, CustomInstrumentSurvivesATripThroughTheMandolin)
{
    GuitarModel g;
    g.SetFlag(GuitarModel::flCustom, true);
    g.SetOption(GuitarModel::opCustomStrings, 7);
    g.SetCustomTuning(7, 33);
    g.SetStringType(2, 0);
    const std::string custom = g.TuningString();

    g.SetMandolin(true);
    ASSERT_TRUE(g.IsMandolin());
    EXPECT_EQ(g.OpenNote(1), 76);
    EXPECT_NE(g.TuningString(), custom) << "the board shows the mandolin";
    EXPECT_EQ(g.CustomTuningString(), custom) << "the custom instrument is kept aside";

    g.SetMandolin(false);
    EXPECT_EQ(g.TuningString(), custom);
    EXPECT_EQ(g.LastString(), 7);
    EXPECT_EQ(g.OpenNote(7), 33);
    EXPECT_EQ(g.StringType(2), 0);

    // A kept instrument handed in while the mandolin is shown is the one that comes back.
    GuitarModel other;
    other.SetMandolin(true);
    other.SetKeptCustom(custom);
    other.SetMandolin(false);
    EXPECT_EQ(other.TuningString(), custom);
}

// Setting the headstock flag to its present value still calls RepaintStrips once but not
// RepaintBoard. Changing it repaints the board. The area flag and the area options only store
// their values. A bass string count equal to the stored 4 triggers nothing, while 5 repaints the
// board.
TEST(GuitarModel, RepaintsOnlyWhenSomethingChanged)
{
    CountingGuitar g;
    g.SetFlag(GuitarModel::flHeadstockRight, false);  // unchanged
    EXPECT_EQ(g.boardRepaints, 0);
    EXPECT_EQ(g.stripRepaints, 1);
    g.SetFlag(GuitarModel::flHeadstockRight, true);
    EXPECT_EQ(g.boardRepaints, 1);
    g.SetFlag(GuitarModel::flShowArea, true);  // the area frame is drawn elsewhere
    EXPECT_EQ(g.boardRepaints, 1);

    const int strips = g.stripRepaints;
    g.SetOption(GuitarModel::opBassStrings, 4);  // equal to the stored value
    EXPECT_EQ(g.boardRepaints, 1);
    EXPECT_EQ(g.stripRepaints, strips);
    g.SetOption(GuitarModel::opFromFret, 3);  // area values are only stored
    EXPECT_EQ(g.boardRepaints, 1);
    EXPECT_EQ(g.GetOption(GuitarModel::opFromFret), 3);
    g.SetOption(GuitarModel::opBassStrings, 5);
    EXPECT_EQ(g.boardRepaints, 2);
}

}  // namespace
