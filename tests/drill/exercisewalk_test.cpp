/*
 * Checks ExerciseWalk, which turns an exercise kind and a GuitarModel into a table of steps; each
 * step holds a string, fret, note, flat spelling, name and colour. select() sets up one
 * GuitarModel for each Instrument value, and placesOf() reduces steps to (string, fret) pairs so
 * whole stretches of a walk can be compared. The tests trace the four cross-string walks and the
 * one-string kinds on chosen instruments. A parameterised pass over seven instruments checks every
 * step against the model's NoteAt and OpenNote, against NoteName, and against the colour rule.
 * Further tests cover failures for missing strings and out-of-range notes, the 518-step cap of
 * Append, and the captions.
 */
#include "drill/exercisewalk.h"

#include "instrument/guitarmodel.h"
#include "instrument/notenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Instrument { Guitar, Bass4, Bass5, Bass6, Custom, Custom8, Mandolin };

// Gives the parameterised test names and the trace labels; "?" is returned only for a value
// outside the enum.
const char* instrumentName(Instrument instrument)
{
    switch (instrument) {
    case Instrument::Guitar:
        return "guitar";
    case Instrument::Bass4:
        return "bass4";
    case Instrument::Bass5:
        return "bass5";
    case Instrument::Bass6:
        return "bass6";
    case Instrument::Custom:
        return "custom";
    case Instrument::Custom8:
        return "custom8";
    case Instrument::Mandolin:
        return "mandolin";
    }
    return "?";
}

// Guitar leaves the default model as it is. Custom sets only the flag, and the expectations below
// show it then has strings 1..6; Custom8 also asks for 8 strings.
void select(GuitarModel& model, Instrument instrument)
{
    switch (instrument) {
    case Instrument::Guitar:
        break;
    case Instrument::Bass4:
    case Instrument::Bass5:
    case Instrument::Bass6:
        model.SetFlag(GuitarModel::flBass, true);
        model.SetOption(GuitarModel::opBassStrings, instrument == Instrument::Bass4   ? 4
                                                    : instrument == Instrument::Bass5 ? 5
                                                                                      : 6);
        break;
    case Instrument::Custom:
        model.SetFlag(GuitarModel::flCustom, true);
        break;
    case Instrument::Custom8:
        model.SetFlag(GuitarModel::flCustom, true);
        model.SetOption(GuitarModel::opCustomStrings, 8);
        break;
    case Instrument::Mandolin:
        model.SetMandolin(true);
        break;
    }
}

using Place = std::pair<int, int>; // string, fret

// Reads steps from..from+count-1. Step() throws std::out_of_range past Count(), so the range must
// stay inside the walk.
std::vector<Place> placesOf(const ExerciseWalk& walk, int from, int count)
{
    std::vector<Place> places;
    for (int i = from; i < from + count; ++i)
        places.emplace_back(walk.Step(i).string, walk.Step(i).fret);
    return places;
}

// The default GuitarModel is the six-string guitar with strings 1..6. One walk is reused across
// Build calls.
class ExerciseWalkTest : public testing::Test {
protected:
    GuitarModel instrument;
    ExerciseWalk walk;
};

TEST_F(ExerciseWalkTest, GuitarShuttleGoesUpWithSharpsAndBackWithFlats)
{
    ASSERT_TRUE(walk.Build(ekShuttle, instrument));
    ASSERT_EQ(walk.Count(), 156);
    EXPECT_TRUE(walk.Error().empty());

    // GIVEN the first step: the low E string, open, spelled with sharps
    const ExerciseStep& first = walk.Step(0);
    EXPECT_EQ(first.string, 6);
    EXPECT_EQ(first.fret, 0);
    EXPECT_EQ(first.note, 40);
    EXPECT_FALSE(first.flat);
    EXPECT_TRUE(first.sharp());
    EXPECT_EQ(first.name, "E");
    // The colour is 40 plus the pitch class when sharp, and 28 plus it when flat: 40 % 12 = 4, so
    // 44.
    EXPECT_EQ(first.colour, 40 + 4);

    // the way up names accidentals with sharps
    EXPECT_EQ(walk.Step(2).name, "F#");
    EXPECT_EQ(walk.Step(2).colour, 40 + 6);

    // THEN the 14th step turns at fret 12 and spells with flats
    const ExerciseStep& turn = walk.Step(13);
    EXPECT_EQ(turn.string, 6);
    EXPECT_EQ(turn.fret, 12);
    EXPECT_EQ(turn.note, 52);
    EXPECT_TRUE(turn.flat);
    EXPECT_FALSE(turn.sharp());
    EXPECT_EQ(turn.colour, 28 + 4);
    // Step 15 is fret 11 on the way down: note 51, pitch class 3, spelled Eb, colour 28+3.
    EXPECT_EQ(walk.Step(14).name, "Eb");
    EXPECT_EQ(walk.Step(14).colour, 28 + 3);

    // the next string starts open again, and the walk ends on the open high E
    EXPECT_EQ(placesOf(walk, 25, 2), (std::vector<Place>{{6, 0}, {5, 0}}));
    EXPECT_EQ(walk.Step(155).string, 1);
    EXPECT_EQ(walk.Step(155).fret, 0);
    EXPECT_EQ(walk.Step(155).note, 64);
    EXPECT_TRUE(walk.Step(155).flat);
}

TEST_F(ExerciseWalkTest, WalksCrossStringsInTheirOwnOrder)
{
    // Comb: every string at one fret, the lowest-sounding first
    ASSERT_TRUE(walk.Build(ekComb, instrument));
    EXPECT_EQ(placesOf(walk, 0, 7),
              (std::vector<Place>{{6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {6, 2}}));
    // The second half starts at index 72 (12 frets times 6 strings) and comes back down, again
    // from fret 12. The last of the 144 steps is string 1 at fret 1.
    EXPECT_EQ(placesOf(walk, 72, 2), (std::vector<Place>{{6, 12}, {5, 12}}));
    EXPECT_EQ(placesOf(walk, 143, 1), (std::vector<Place>{{1, 1}}));

    // Zig-zag: the strings next to the last one sit one fret higher
    ASSERT_TRUE(walk.Build(ekZigZag, instrument));
    EXPECT_EQ(placesOf(walk, 0, 6), (std::vector<Place>{{6, 1}, {5, 2}, {4, 1}, {3, 2}, {2, 1}, {1, 2}}));
    // The zig-zag's second half also starts at fret 12, and its neighbouring strings reach fret
    // 13, the walk's highest.
    EXPECT_EQ(placesOf(walk, 72, 6),
              (std::vector<Place>{{6, 12}, {5, 13}, {4, 12}, {3, 13}, {2, 12}, {1, 13}}));

    // Criss-cross: across and back on the opposite zig-zag, up from odd frets, down from even ones
    GuitarModel mandolin;
    mandolin.SetMandolin(true);
    ASSERT_TRUE(walk.Build(ekCrissCross, mandolin));
    // A mandolin has 4 strings, at 24 steps each.
    ASSERT_EQ(walk.Count(), 96);
    EXPECT_EQ(placesOf(walk, 0, 9),
              (std::vector<Place>{{4, 1}, {3, 2}, {2, 1}, {1, 2}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {4, 3}}));
    EXPECT_FALSE(walk.Step(47).flat);
    EXPECT_EQ(placesOf(walk, 48, 8),
              (std::vector<Place>{{4, 12}, {3, 11}, {2, 12}, {1, 11}, {1, 12}, {2, 11}, {3, 12}, {4, 11}}));
    EXPECT_TRUE(walk.Step(48).flat);
    // The expectations imply that string 4 opens at note 55 and string 3 at 62. Here they sit at
    // frets 12 and 11, which are the first steps of the flat half.
    EXPECT_EQ(walk.Step(48).note, 55 + 12);
    EXPECT_EQ(walk.Step(49).note, 62 + 11);
}

TEST_F(ExerciseWalkTest, ZigZagParityFollowsTheLastStringOnASixStringBass)
{
    // Strings 0..5: the high C string (0) has the parity of string 4, not of string 5.
    select(instrument, Instrument::Bass6);
    ASSERT_TRUE(walk.Build(ekZigZag, instrument));
    // Strings run 0..5 and the walk starts on string 5. String 0 ends the row at fret 2, which is
    // note 48+2.
    EXPECT_EQ(placesOf(walk, 0, 6), (std::vector<Place>{{5, 1}, {4, 2}, {3, 1}, {2, 2}, {1, 1}, {0, 2}}));
    EXPECT_EQ(walk.Step(5).note, 48 + 2);
}

struct Expectation {
    Instrument instrument;
    int firstString;
    int lastString;
};

class EveryInstrument : public testing::TestWithParam<Expectation> {};

// Counts, frets, notes, spelling and colours of every walk on every instrument.
TEST_P(EveryInstrument, BuildsEveryWalk)
{
    const Expectation expected = GetParam();
    GuitarModel instrument;
    select(instrument, expected.instrument);
    ASSERT_EQ(instrument.FirstString(), expected.firstString);
    ASSERT_EQ(instrument.LastString(), expected.lastString);
    // The number of strings from the reported range, for example 0..5 on the six-string bass gives
    // 6.
    const int strings = expected.lastString - expected.firstString + 1;

    struct KindCase {
        int kind;
        int stepsPerString;
        int lowestFret;
        int highestFret;
    };
    // Steps per string and the lowest and highest fret for each kind. The shuttle alone includes
    // the open string, and the zig-zag alone reaches fret 13.
    const KindCase kinds[] = {
        {ekShuttle, 26, 0, 12}, {ekComb, 24, 1, 12}, {ekZigZag, 24, 1, 13}, {ekCrissCross, 24, 1, 12}};
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(ExerciseName(kind.kind));
        ExerciseWalk walk;
        ASSERT_TRUE(walk.Build(kind.kind, instrument)) << walk.Error();
        ASSERT_EQ(walk.Count(), kind.stepsPerString * strings);
        // These start outside any fret, so the first step sets both.
        int lowest = 99;
        int highest = -1;
        for (int i = 0; i < walk.Count(); ++i) {
            const ExerciseStep& step = walk.Step(i);
            ASSERT_GE(step.string, expected.firstString) << "step " << i;
            ASSERT_LE(step.string, expected.lastString) << "step " << i;
            ASSERT_EQ(step.note, instrument.NoteAt(step.string, step.fret)) << "step " << i;
            ASSERT_EQ(step.colour, (step.flat ? 28 : 40) + step.note % 12) << "step " << i;
            ASSERT_EQ(step.name, NoteName(step.note, step.sharp())) << "step " << i;
            lowest = std::min(lowest, step.fret);
            highest = std::max(highest, step.fret);
        }
        EXPECT_EQ(lowest, kind.lowestFret);
        EXPECT_EQ(highest, kind.highestFret);
        // Every walk starts on the highest-numbered string the instrument has.
        EXPECT_EQ(walk.Step(0).string, expected.lastString);
    }

    // The cross-string walks go up in their first half and down in the second.
    for (int kind : {ekComb, ekZigZag, ekCrissCross}) {
        ExerciseWalk walk;
        ASSERT_TRUE(walk.Build(kind, instrument));
        const int half = walk.Count() / 2;
        for (int i = 0; i < walk.Count(); ++i)
            ASSERT_EQ(walk.Step(i).flat, i >= half) << ExerciseName(kind) << " step " << i;
    }

    // A one-string walk for each string that has a kind (strings 0..7): 26 steps on it, up and back.
    const int lastWithKind = std::min(expected.lastString, ekLastOneString - ekFirstOneString);
    for (int string = expected.firstString; string <= lastWithKind; ++string) {
        ExerciseWalk walk;
        ASSERT_TRUE(walk.Build(ekFirstOneString + string, instrument)) << "string " << string;
        ASSERT_EQ(walk.Count(), 26);
        for (int i = 0; i < 26; ++i) {
            ASSERT_EQ(walk.Step(i).string, string);
            // Frets 0..12 for steps 0..12, then 25 - i: step 13 is fret 12 again and step 25 is
            // fret 0.
            ASSERT_EQ(walk.Step(i).fret, i < 13 ? i : 25 - i);
            ASSERT_EQ(walk.Step(i).flat, i >= 13);
        }
        EXPECT_EQ(walk.Step(0).note, instrument.OpenNote(string));
    }
}

// Names each instance after its instrument, such as .../bass6.
INSTANTIATE_TEST_SUITE_P(
    Instruments, EveryInstrument,
    testing::Values(Expectation{Instrument::Guitar, 1, 6}, Expectation{Instrument::Bass4, 1, 4},
                    Expectation{Instrument::Bass5, 1, 5}, Expectation{Instrument::Bass6, 0, 5},
                    Expectation{Instrument::Custom, 1, 6}, Expectation{Instrument::Custom8, 1, 8},
                    Expectation{Instrument::Mandolin, 1, 4}),
    [](const testing::TestParamInfo<Expectation>& param) { return instrumentName(param.param.instrument); });

TEST_F(ExerciseWalkTest, OneStringWalkOnAMissingStringFails)
{
    struct Case {
        Instrument instrument;
        int string;
    };
    // For each instrument, a string number just outside its range. A failed build leaves an empty
    // walk and the message with a step count of 0.
    const Case cases[] = {{Instrument::Guitar, 0}, {Instrument::Guitar, 7},   {Instrument::Bass4, 5},
                          {Instrument::Bass6, 6},  {Instrument::Mandolin, 5}, {Instrument::Custom, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(instrumentName(c.instrument)) + " string " + std::to_string(c.string));
        GuitarModel model;
        select(model, c.instrument);
        EXPECT_FALSE(walk.Build(ekFirstOneString + c.string, model));
        EXPECT_EQ(walk.Count(), 0);
        EXPECT_EQ(walk.Error(), "Error AN 0");
    }

    // The next build that works leaves no error behind.
    EXPECT_TRUE(walk.Build(ekFirstOneString + 1, instrument));
    EXPECT_EQ(walk.Count(), 26);
    EXPECT_TRUE(walk.Error().empty());
}

TEST_F(ExerciseWalkTest, ATuningBeyondTheMidiRangeStopsTheWalkWithItsStepCount)
{
    // GIVEN a custom instrument whose third string sounds note 120 open
    instrument.SetFlag(GuitarModel::flCustom, true);
    instrument.SetCustomTuning(3, 120);

    // WHEN the Shuttle reaches string 3 (after strings 6, 5 and 4) at fret 8, note 128
    EXPECT_FALSE(walk.Build(ekShuttle, instrument));

    // THEN the walk is empty and the message counts the steps built before
    EXPECT_EQ(walk.Count(), 0);
    // 86 steps were built before the failure: 26 each on strings 6, 5 and 4 makes 78, plus frets
    // 0..7 on string 3. The next fret, 8, gives 120+8=128.
    EXPECT_EQ(walk.Error(), "Error AN 86");

    // A string tuned below every note fails at its first step.
    instrument.SetCustomTuning(3, 55);
    instrument.SetCustomTuning(5, -10);
    EXPECT_FALSE(walk.Build(ekComb, instrument));
    EXPECT_EQ(walk.Error(), "Error AN 1");
}

TEST_F(ExerciseWalkTest, KindsOutsideTheListWalkAsTheShuttleWithoutAName)
{
    ExerciseWalk shuttle;
    ASSERT_TRUE(shuttle.Build(ekShuttle, instrument));
    for (int kind : {-1, 12, 13, 99, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(IsExerciseKind(kind));
        // Any kind outside ekShuttle..ekLastOneString, even INT_MIN and INT_MAX, builds the
        // shuttle's exact places. Its caption is only the prefix.
        ASSERT_TRUE(walk.Build(kind, instrument));
        ASSERT_EQ(walk.Count(), shuttle.Count());
        EXPECT_EQ(placesOf(walk, 0, walk.Count()), placesOf(shuttle, 0, shuttle.Count()));
        EXPECT_EQ(ExerciseCaption(kind), "Special Exercise - ");
    }
    for (int kind = ekShuttle; kind <= ekLastOneString; ++kind)
        EXPECT_TRUE(IsExerciseKind(kind)) << kind;
}

TEST_F(ExerciseWalkTest, CaptionsNameTheFourPatterns)
{
    const std::pair<int, const char*> captions[] = {
        {ekShuttle, "Special Exercise - Shuttle"}, {ekComb, "Special Exercise - Comb"},
        {ekZigZag, "Special Exercise - Zig-zag"},  {ekCrissCross, "Special Exercise - Criss-cross"},
        {ekFirstOneString, "Special Exercise - "}, {ekLastOneString, "Special Exercise - "}};
    for (const auto& [kind, caption] : captions)
        EXPECT_EQ(ExerciseCaption(kind), caption) << kind;
}

TEST_F(ExerciseWalkTest, TheTableHoldsAtMost518Steps)
{
    for (int i = 0; i < ExerciseWalk::MaxSteps; ++i)
        ASSERT_TRUE(walk.Append(1, i % 13, 60 + i % 13, i % 2 == 1)) << "step " << i;
    EXPECT_TRUE(walk.Full());

    // The 519th step is left out; the walk keeps what it has.
    EXPECT_FALSE(walk.Append(1, 0, 60, false));
    EXPECT_EQ(walk.Count(), 518);
    // 517 % 13 = 10, so the last kept step is note 70.
    EXPECT_EQ(walk.Step(517).note, 60 + 517 % 13);
    EXPECT_THROW(walk.Step(518), std::out_of_range);

    // A rebuild starts from an empty table.
    ASSERT_TRUE(walk.Build(ekShuttle, instrument));
    EXPECT_EQ(walk.Count(), 156);
}

TEST_F(ExerciseWalkTest, AppendRefusesNotesNoPlaceSounds)
{
    EXPECT_FALSE(walk.Append(1, 0, 0, false));
    EXPECT_FALSE(walk.Append(1, 0, -5, false));
    // Notes 0, -5 and 128 are all refused and nothing is stored. Note 127 is the highest accepted.
    EXPECT_FALSE(walk.Append(1, 0, 128, true));
    EXPECT_EQ(walk.Count(), 0);
    EXPECT_TRUE(walk.Append(1, 0, 127, true));
    EXPECT_EQ(walk.Step(0).name, "G");
    // 127 % 12 = 7: spelled flat, the note is named G and its colour is 28+7.
    EXPECT_EQ(walk.Step(0).colour, 28 + 7);
}

} // namespace
