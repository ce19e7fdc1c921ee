/*
 * Exercises TVtrDrill, which picks the next question on a GuitarModel within a rectangle of
 * strings and frets. ChooseQuestion fills QStringNumber, QFret, QNote and QFlat. It avoids an
 * immediate repeat of the place, or of the pitch class in note-to-position drills. It keeps to a
 * major key when SetKeyMode sets RestrictToKey. The fixture seeds the drill so draws repeat.
 * EvenDraw restates the even draw step by step, and with weakest-first off or without a chooser
 * the drill must match it draw for draw.
 */
#include "drill/drill.h"
#include "drill/weakestchooser.h"

#include "instrument/guitarmodel.h"
#include "instrument/keychoice.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

class DrillTest : public testing::Test {
protected:
    // A fixed seed keeps every test's draws the same from run to run.
    void SetUp() override { drill.Seed(20261212); }

    void setArea(int fromString, int toString, int fromFret, int toFret)
    {
        drill.FromString = fromString;
        drill.ToString = toString;
        drill.FromFret = fromFret;
        drill.ToFret = toFret;
    }

    GuitarModel guitar;
    TVtrDrill drill{guitar};
};

TEST_F(DrillTest, PosToNoteReachesEveryPlaceWithoutRepeats)
{
    drill.DrillType = dtPosToNote;
    setArea(2, 4, 3, 7);
    std::set<std::pair<int, int>> seen;
    std::pair<int, int> previous{-1, -1};
    for (int i = 0; i < 2000; ++i) {
        drill.ChooseQuestion();
        const std::pair<int, int> place{drill.QStringNumber, drill.QFret};
        ASSERT_TRUE(drill.InArea(place.first, place.second));
        ASSERT_NE(place, previous) << "draw " << i;
        EXPECT_EQ(drill.QNote, guitar.NoteAt(place.first, place.second));
        seen.insert(place);
        previous = place;
    }
    // Strings 2 to 4 and frets 3 to 7 give 3 × 5 = 15 places, and each one is reached in 2000
    // draws.
    EXPECT_EQ(seen.size(), 15u);
}

TEST_F(DrillTest, NoteToPosAvoidsTheSamePitchClassTwice)
{
    drill.DrillType = dtNoteToPos;
    setArea(1, 6, 0, 12);
    std::map<int, int> perPitchClass;
    int previous = -1;
    for (int i = 0; i < 2000; ++i) {
        drill.ChooseQuestion();
        ASSERT_NE(drill.QNote % 12, previous) << "draw " << i;
        previous = drill.QNote % 12;
        ++perPitchClass[previous];
    }
    EXPECT_EQ(perPitchClass.size(), 12u);
}

TEST_F(DrillTest, KeyRestrictionHolds)
{
    for (TDrillType type : {dtPosToNote, dtNoteToPosPacing}) {
        drill.DrillType = type;
        // A major is item 12 in the list with ALL and item 11 in the list without it.
        drill.SetKeyMode(drill.IsNoteToPos() ? 12 : 11, drill.IsNoteToPos());  // A major
        ASSERT_TRUE(drill.RestrictToKey);
        ASSERT_EQ(drill.KeyTonic, 9);
        setArea(1, 6, 0, 12);
        std::set<int> pitchClasses;
        for (int i = 0; i < 1000; ++i) {
            drill.ChooseQuestion();
            ASSERT_TRUE(InMajorKey(drill.QNote, 9)) << drill.QNote;
            pitchClasses.insert(drill.QNote % 12);
        }
        // A major's pitch classes, counted from A at 9, are A, B, C#, D, E, F# and G#.
        EXPECT_EQ(pitchClasses, (std::set<int>{9, 11, 1, 2, 4, 6, 8}));
    }
}

TEST_F(DrillTest, OnePlaceAreaAlwaysYieldsThatPlace)
{
    for (TDrillType type : {dtPosToNote, dtNoteToPos}) {
        drill.DrillType = type;
        // A single place must be given every time, so the no-repeat rule has to give up after its
        // tries.
        setArea(3, 3, 5, 5);
        for (int i = 0; i < 5; ++i) {
            drill.ChooseQuestion();
            EXPECT_EQ(drill.QStringNumber, 3);
            EXPECT_EQ(drill.QFret, 5);
            EXPECT_EQ(drill.QNote, 60);
        }
    }
}

TEST_F(DrillTest, KeyWithNoNoteInTheAreaIsGivenUp)
{
    drill.DrillType = dtPosToNote;
    drill.SetKeyMode(2, false);  // C major
    // Neither note is in C major, so the key restriction gives up and an out-of-key note is asked.
    setArea(1, 2, 2, 2);         // F#4 and C#4 only
    for (int i = 0; i < 20; ++i) {
        drill.ChooseQuestion();
        EXPECT_TRUE(drill.QNote == 66 || drill.QNote == 61) << drill.QNote;
    }
}

TEST_F(DrillTest, SpellingFollowsTheKeyMode)
{
    struct Case {
        int index;
        bool withAll;
        TDrillType type;
        int flats;  // questions out of 200 spelled with flats; -1: some of each
    } cases[] = {
        {0, false, dtPosToNote, 0},       {1, false, dtPosToNote, 200},  {3, false, dtPosToNote, 200},
        {4, false, dtPosToNote, 0},       {2, true, dtNoteToPos, -1},    {0, true, dtNoteToPos, 0},
        {1, true, dtNoteToPos, 200},      {5, true, dtNoteToPos, 0},     {4, true, dtNoteToPos, 200},
    };
    for (const Case& c : cases) {
        drill.DrillType = c.type;
        drill.SetKeyMode(c.index, c.withAll);
        setArea(1, 6, 0, 12);
        int flats = 0;
        std::vector<bool> keyboardFlat;
        drill.OnKeyboardSpelling = [&](bool flat) { keyboardFlat.push_back(flat); };
        for (int i = 0; i < 200; ++i) {
            drill.ChooseQuestion();
            flats += drill.QFlat ? 1 : 0;
        }
        SCOPED_TRACE(testing::Message() << "item " << c.index << (c.withAll ? " with ALL" : ""));
        // With random spelling, the count only needs to be near half of 200.
        if (c.flats < 0) {
            EXPECT_GT(flats, 60);
            EXPECT_LT(flats, 140);
        } else {
            EXPECT_EQ(flats, c.flats);
        }
        // Only position-to-note questions report their spelling to the keyboard, once per
        // question.
        if (c.type == dtPosToNote) {
            ASSERT_EQ(keyboardFlat.size(), 200u);
            EXPECT_EQ(keyboardFlat.back(), c.flats == 200);
        } else {
            EXPECT_TRUE(keyboardFlat.empty());
        }
    }
}

TEST_F(DrillTest, RandomDrawsStayInTheArea)
{
    setArea(6, 2, 9, 4);  // reversed ranges give their start
    EXPECT_EQ(drill.RandomFret(), 9);
    EXPECT_EQ(drill.RandomString(), 6);
    setArea(1, 3, 0, 2);
    std::set<int> frets, strings;
    for (int i = 0; i < 300; ++i) {
        frets.insert(drill.RandomFret());
        strings.insert(drill.RandomString());
    }
    // Both ends of each range are drawn.
    EXPECT_EQ(frets, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(strings, (std::set<int>{1, 2, 3}));
}

TEST_F(DrillTest, SeededDrillsRepeatTheirQuestions)
{
    TVtrDrill other(guitar);
    other.Seed(7);
    drill.Seed(7);
    for (int i = 0; i < 50; ++i) {
        drill.ChooseQuestion();
        other.ChooseQuestion();
        ASSERT_EQ(drill.QNote, other.QNote);
        ASSERT_EQ(drill.QStringNumber, other.QStringNumber);
    }
}

TEST_F(DrillTest, SpecialExerciseTakesItsNextStep)
{
    drill.DrillType = dtSpecial;
    int steps = 0;
    drill.OnSpecialStep = [&] { ++steps; };
    drill.ChooseQuestion();
    drill.ChooseQuestion();
    EXPECT_EQ(steps, 2);
    // A special exercise runs its step callback on each call and leaves QNote at -1.
    EXPECT_EQ(drill.QNote, -1);
}

TEST_F(DrillTest, ClampedTimesAndTypes)
{
    struct Case {
        int value;
        int answerTime;
        int stepBeats;
    } cases[] = {{0, 3000, 1}, {999, 3000, 999}, {1000, 1000, 1000}, {5000, 5000, 1},
                 {5001, 3000, 1}, {-4, 3000, 1}, {1024, 1024, 1024}, {1025, 1025, 1}};
    // AnswerTime keeps values from 1000 to 5000 and gives 3000 otherwise. StepBeats keeps values
    // from 1 to 1024 and gives 1 otherwise.
    for (const Case& c : cases) {
        drill.AnswerTimeMs = c.value;
        drill.BeatsPerStep = c.value;
        EXPECT_EQ(drill.AnswerTime(), c.answerTime) << c.value;
        EXPECT_EQ(drill.StepBeats(), c.stepBeats) << c.value;
    }

    drill.DrillType = dtNoteToPosPacing;
    EXPECT_TRUE(drill.IsNoteToPos());
    drill.DrillType = dtPosToNotePacing;
    EXPECT_FALSE(drill.IsNoteToPos());
    drill.HideQuestion = true;
    // Hiding the question applies to plain dtPosToNote but not to its pacing variant.
    EXPECT_FALSE(drill.IsHiddenQuestion());
    drill.DrillType = dtPosToNote;
    EXPECT_TRUE(drill.IsHiddenQuestion());
}

TEST_F(DrillTest, AnswerChordText)
{
    struct Case {
        int keyItem;  // in the list without "ALL"
        int note;
        std::vector<int> tones;
    } cases[] = {
        {0, 64, {0, 4, 7}},       // chromatic: a major triad on any note
        {2, 62, {0, 3, 7, 10}},   // C major, D: minor seventh
        {2, 64, {0, 3, 7, 10}},   // E
        {2, 69, {0, 3, 7, 10}},   // A
        {2, 65, {0, 4, 7, 11}},   // F: major seventh
        {2, 67, {0, 4, 7, 10}},   // G: dominant seventh
        {2, 71, {0, 3, 6, 10}},   // B: half-diminished
        {2, 60, {0, 4, 7}},       // C: triad
        {7, 70, {0, 4, 7, 11}},   // F major, B-flat
    };
    for (const Case& c : cases) {
        drill.SetKeyMode(c.keyItem, false);
        drill.QNote = c.note;
        const std::string chord = drill.AnswerChord();
        // 42 is 6 more than a multiple of 12, so adding (note + 6) % 12 lands on the note's pitch
        // class between 42 and 53. For note 64 that is 42 + 10 = 52, and 52 % 12 = 4 = 64 % 12.
        const int root = 42 + (c.note + 6) % 12;
        std::string expected{char(1), char(root), char(2)};
        for (int semitones : c.tones)
            expected.push_back(static_cast<char>(128 + semitones));
        EXPECT_EQ(chord, expected) << "note " << c.note;
        EXPECT_GE(root, 42);
        EXPECT_LE(root, 53);
        EXPECT_EQ(root % 12, c.note % 12);
    }
}

TEST_F(DrillTest, AreaChangedAsksAgainOnlyWhenTheQuestionLeftTheArea)
{
    int asked = 0;
    drill.OnAskNewQuestion = [&] { ++asked; };
    drill.Running = true;
    drill.DrillType = dtNoteToPos;
    drill.QStringNumber = 2;
    drill.QFret = 8;
    setArea(1, 6, 0, 12);
    // Fret 8 on string 2 lies inside frets 0 to 12, so nothing is asked. Narrowing the area to
    // frets 0..5 puts the question outside.
    drill.AreaChanged();
    EXPECT_EQ(asked, 0);
    setArea(1, 6, 0, 5);
    drill.AreaChanged();
    EXPECT_EQ(asked, 1);
    drill.DrillType = dtPosToNote;
    // No new question is asked for a position-to-note drill, or for a drill that is not running.
    drill.AreaChanged();
    EXPECT_EQ(asked, 1);
    drill.DrillType = dtNoteToPos;
    drill.Running = false;
    drill.AreaChanged();
    EXPECT_EQ(asked, 1);
}

TEST_F(DrillTest, SixStringBassUsesStringZero)
{
    guitar.SetFlag(GuitarModel::flBass, true);
    guitar.SetOption(GuitarModel::opBassStrings, 6);
    drill.DrillType = dtPosToNote;
    setArea(0, 0, 0, 3);
    std::set<int> notes;
    for (int i = 0; i < 200; ++i) {
        drill.ChooseQuestion();
        notes.insert(drill.QNote);
    }
    // With a six-string bass, string 0 gives 48 when open, so frets 0 to 3 give 48 to 51.
    EXPECT_EQ(notes, (std::set<int>{48, 49, 50, 51}));
}

// The even draw as the drill's rules state it: a uniform string, then a
// uniform fret; drawn again (up to 49 times) while outside the key, and (up
// to 25 tries in all) while it repeats the previous place or pitch class.
class EvenDraw {
public:
    EvenDraw(const GuitarModel& guitar, uint32_t seed) : m_guitar(guitar), m_random(seed) {}

    std::tuple<int, int, int> next(const TVtrDrill& d)
    {
        const bool noteToPos = d.IsNoteToPos();
        // The reference draws and drops a number from 0 to 7 here, which keeps its random stream
        // in step with the drill's.
        if (noteToPos && d.RandomSpelling)
            upTo(7);
        int tries = 0;
        // String × 100 + fret tells places apart for the frets used here.
        const int previousPlace = m_string * 100 + m_fret;
        // previousNote is -1 before the first question, and the repeat check skips it.
        const int previousNote = m_note;
        // tries is shared by both loops. The inner loop redraws out-of-key notes until 50 draws in
        // all. The outer loop redraws repeats only while tries is at most 25, so a long key search
        // also ends the repeat check.
        do {
            do {
                ++tries;
                // upTo is inclusive, so the draw covers both ends, and a single or reversed range
                // gives its start.
                m_string = d.FromString + (d.FromString >= d.ToString ? 0 : upTo(d.ToString - d.FromString));
                m_fret = d.FromFret + (d.FromFret >= d.ToFret ? 0 : upTo(d.ToFret - d.FromFret));
                m_note = m_guitar.NoteAt(m_string, m_fret);
            } while (d.RestrictToKey && tries < 50 && !InMajorKey(m_note, d.KeyTonic));
        } while (tries <= 25 && (noteToPos ? previousNote >= 0 && previousNote % 12 == m_note % 12
                                           : m_string * 100 + m_fret == previousPlace));
        return {m_string, m_fret, m_note};
    }

private:
    // A fresh distribution on each call, covering 0 to n inclusive.
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(m_random); }

    const GuitarModel& m_guitar;
    std::mt19937 m_random;
    int m_string = 0;
    int m_fret = 0;
    int m_note = -1;
};

TEST_F(DrillTest, WithWeakestFirstOffTheChoiceIsTheSeedsEvenDraw)
{
    struct Case {
        TDrillType type;
        int keyItem;
    };
    // Each case pairs a drill type with a key item. Note-to-position drills read the item in the
    // list with ALL.
    for (const Case c : {Case{dtPosToNote, 0}, Case{dtPosToNote, 9}, Case{dtNoteToPos, 2}, Case{dtNoteToPos, 1},
                         Case{dtNoteToPosPacing, 10}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", key item " << c.keyItem);
        TVtrDrill plain(guitar);
        TVtrDrill withChooser(guitar);
        TWeakestChooser chooser(5);
        withChooser.Chooser = &chooser;
        withChooser.WeakestFirst = false;
        TVtrDrill onWithoutChooser(guitar);
        onWithoutChooser.WeakestFirst = true;
        EvenDraw reference(guitar, 424242);
        // A plain drill, one with a chooser but WeakestFirst off, and one with WeakestFirst on but
        // no chooser must all give the reference draw.
        for (TVtrDrill* d : {&plain, &withChooser, &onWithoutChooser}) {
            d->Seed(424242);
            d->DrillType = c.type;
            d->SetKeyMode(c.keyItem, d->IsNoteToPos());
            d->FromString = 1;
            d->ToString = 6;
            d->FromFret = 0;
            d->ToFret = 12;
        }
        for (int i = 0; i < 3000; ++i) {
            // The reference reads the plain drill's settings, which all three drills share.
            const auto expected = reference.next(plain);
            for (TVtrDrill* d : {&plain, &withChooser, &onWithoutChooser}) {
                d->ChooseQuestion();
                ASSERT_EQ(std::make_tuple(d->QStringNumber, d->QFret, d->QNote), expected) << "draw " << i;
            }
            // The chooser hears the answers but is never asked.
            chooser.Record(withChooser.QStringNumber, withChooser.QFret,
                           {1800000000000 + i * 3000, i % 2 ? AnswerVerdict::Right : AnswerVerdict::Wrong, 1000});
        }
    }
}

}  // namespace
