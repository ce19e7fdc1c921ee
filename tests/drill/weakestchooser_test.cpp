/*
 * Drives TVtrDrill with a TWeakestChooser attached and "Weakest first" on. The drill and the
 * chooser are both seeded with 29, and the chooser reads the fixture's clock, which answer() moves
 * forward. run() asks a question, stores its place, and feeds an answer back at once. Answers at
 * strongFret are always right; the others follow a coin from a separately seeded mt19937, so every
 * run is repeatable. The tests check that every place comes back within a window and never twice
 * in a row, that weak places are asked more, and that a note-to-position drill avoids the previous
 * pitch class. They also cover one-place areas and the chooser's own Recall, Record and ForgetAll.
 */
#include "drill/drill.h"
#include "drill/weakestchooser.h"
#include "instrument/guitarmodel.h"
#include "instrument/keychoice.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

constexpr int64_t Start = 1800000000000;
constexpr int64_t Day = 86400000;

// A drill over an area with "Weakest first" on, its answers fed back to the
// chooser: the places of `strongFret` always right and quick, the others
// wrong half the time.
class WeakestChooserTest : public testing::Test {
protected:
    void SetUp() override
    {
        drill.Seed(29);
        chooser.Seed(29);
        // The chooser takes its time from the fixture's now through this, so the tests control
        // every timestamp it sees.
        chooser.NowSource = [this] { return now; };
        drill.Chooser = &chooser;
        drill.WeakestFirst = true;
    }

    void setArea(int fromString, int toString, int fromFret, int toFret)
    {
        drill.FromString = fromString;
        drill.ToString = toString;
        drill.FromFret = fromFret;
        drill.ToFret = toFret;
    }

    void answer(bool right)
    {
        // The answer is stamped 2500 ms after the question, and the next question comes 400 ms
        // later. Right answers take 900 ms and wrong ones 2500.
        now += 2500;
        chooser.Record(drill.QStringNumber, drill.QFret,
                       {now, right ? AnswerVerdict::Right : AnswerVerdict::Wrong, right ? 900 : 2500});
        now += 400;
    }

    // Asks `questions` questions; returns the places asked, in order.
    std::vector<std::pair<int, int>> run(int questions, int strongFret)
    {
        std::vector<std::pair<int, int>> asked;
        for (int i = 0; i < questions; ++i) {
            drill.ChooseQuestion();
            asked.emplace_back(drill.QStringNumber, drill.QFret);
            answer(drill.QFret == strongFret || coin(random));
        }
        return asked;
    }

    GuitarModel guitar;
    TVtrDrill drill{guitar};
    TWeakestChooser chooser{1};
    int64_t now = Start;
    std::mt19937 random{7};
    std::bernoulli_distribution coin{0.5};
};

TEST_F(WeakestChooserTest, EveryPlaceComesBackWithinThreeTimesTheAreaAndNeverTwiceInARow)
{
    struct Case {
        TDrillType type;
        int fromString, toString, fromFret, toFret;
        int keyItem;
    };
    const Case cases[] = {
        {dtPosToNote, 1, 6, 0, 12, 0}, {dtPosToNote, 2, 4, 3, 7, 0},
        {dtNoteToPos, 1, 6, 0, 12, 1}, {dtNoteToPos, 1, 6, 0, 12, 5}, // a major key: only the key's places
        {dtPosToNote, 3, 3, 5, 6, 0},                                 // two places
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", frets " << c.fromFret << ".." << c.toFret);
        drill.DrillType = c.type;
        drill.SetKeyMode(c.keyItem, drill.IsNoteToPos());
        setArea(c.fromString, c.toString, c.fromFret, c.toFret);
        drill.QNote = -1;
        std::map<std::pair<int, int>, bool> area;
        for (int string = c.fromString; string <= c.toString; ++string)
            for (int fret = c.fromFret; fret <= c.toFret; ++fret) {
                // The area holds every place in the rectangle, or only the places whose note is in
                // the major key when the key mode restricts the drill.
                if (!drill.RestrictToKey || InMajorKey(guitar.NoteAt(string, fret), drill.KeyTonic))
                    area[{string, fret}] = true;
            }
        const int size = static_cast<int>(area.size());
        // For example, strings 1..6 at frets 0..12 give 78 places and a window of 234 questions.
        const int window = 3 * size;

        // The nut is always known: the weights alone would hardly ask it.
        const std::vector<std::pair<int, int>> asked = run(40 * window, c.fromFret);
        std::map<std::pair<int, int>, int> lastSeen;
        // A place starting at -1 fails the check once i reaches window - 1. So every place must be
        // asked within the first window questions, and then again within any window questions
        // after that.
        for (const auto& place : area)
            lastSeen[place.first] = -1;
        for (int i = 0; i < static_cast<int>(asked.size()); ++i) {
            ASSERT_TRUE(area.count(asked[static_cast<size_t>(i)])) << "question " << i;
            if (i > 0) {
                ASSERT_NE(asked[static_cast<size_t>(i)], asked[static_cast<size_t>(i - 1)])
                    << "question " << i;
            }
            lastSeen[asked[static_cast<size_t>(i)]] = i;
            for (const auto& [place, seen] : lastSeen)
                ASSERT_GT(seen, i - window)
                    << "place " << place.first << "/" << place.second << " at question " << i;
        }
    }
}

TEST_F(WeakestChooserTest, WeakPlacesAreAskedMoreThanKnownOnes)
{
    drill.DrillType = dtPosToNote;
    setArea(1, 6, 0, 5);
    // Frets 0..5 on six strings; the nut (fret 0) is always answered right.
    const std::vector<std::pair<int, int>> asked = run(3000, 0);
    int nut = 0;
    int fifthFret = 0;
    for (const auto& place : asked) {
        nut += place.second == 0 ? 1 : 0;
        fifthFret += place.second == 5 ? 1 : 0;
    }
    // Even, each fret would get a sixth of the questions.
    EXPECT_LT(nut, 3000 / 6 / 2);
    EXPECT_GT(fifthFret, 3000 / 6);
}

// The pitch class of the previous question is passed over unless a place
// is due and cannot wait: then only rarely.
TEST_F(WeakestChooserTest, NoteToPositionPassesOverThePreviousPitchClass)
{
    drill.DrillType = dtNoteToPos;
    setArea(1, 6, 0, 12);
    int previous = -1;
    int repeats = 0;
    for (int i = 0; i < 2000; ++i) {
        drill.ChooseQuestion();
        ASSERT_EQ(drill.QNote, guitar.NoteAt(drill.QStringNumber, drill.QFret));
        repeats += drill.QNote % 12 == previous ? 1 : 0;
        previous = drill.QNote % 12;
        // Every third answer, starting with the first, is wrong.
        answer(i % 3 != 0);
    }
    // At most 10 repeats of the previous pitch class in 2000 questions.
    EXPECT_LE(repeats, 2000 / 200);
}

TEST_F(WeakestChooserTest, OnePlaceAreaAlwaysYieldsThatPlace)
{
    drill.DrillType = dtPosToNote;
    setArea(3, 3, 5, 5);
    for (int i = 0; i < 30; ++i) {
        drill.ChooseQuestion();
        ASSERT_EQ(drill.QStringNumber, 3);
        ASSERT_EQ(drill.QFret, 5);
    }
}

TEST_F(WeakestChooserTest, RecallOfAPlaceFollowsItsAnswersAndPlacesOffTheBoardAreIgnored)
{
    // An unanswered place has the model's first-answer chance, and the recall is read at the
    // fixture's now.
    EXPECT_DOUBLE_EQ(chooser.Recall(2, 4), chooser.Model().firstRecall());
    chooser.Record(2, 4, {Start, AnswerVerdict::Right, 900});
    now = Start + Day;
    const double known = chooser.Recall(2, 4);
    EXPECT_GT(known, chooser.Model().firstRecall());
    now = Start + 30 * Day;
    EXPECT_LT(chooser.Recall(2, 4), known);

    // Records off the board, string -1 or fret 99, are ignored, and ForgetAll returns (2, 4) to
    // the first-answer chance.
    chooser.Record(-1, 4, {Start, AnswerVerdict::Right, 900});
    chooser.Record(2, 99, {Start, AnswerVerdict::Right, 900});
    EXPECT_DOUBLE_EQ(chooser.Recall(-1, 4), chooser.Model().firstRecall());
    chooser.ForgetAll();
    EXPECT_DOUBLE_EQ(chooser.Recall(2, 4), chooser.Model().firstRecall());
}

} // namespace
