// The Progress page's pictures, probed pixel by pixel for a small journal: a
// place answered right ten times, one answered wrong ten times, one never asked.
#include "journal/journalstore.h"
#include "pages/mappictures.h"
#include "pages/progresspictures.h"
#include "instrument/guitarmodel.h"
#include "support/journalfixture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace quillon::test;
using namespace ProgressPictures;

constexpr QRgb Black = 0xFF000000;
constexpr int RightString = 1, RightFret = 5;
constexpr int WrongString = 2, WrongFret = 7;
constexpr int NeverString = 3, NeverFret = 9;
constexpr std::int64_t NowMs = FixtureDayStartMs + 12 * 3'600'000;

class ProgressPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<JournalAnswer> answers;
        for (int i = 0; i < 10; ++i) {
            answers.push_back(FixtureAnswer(FixtureDayStartMs + i * 2000, RightString, RightFret,
                                            JournalVerdict::Right, 800));
            answers.push_back(FixtureAnswer(FixtureDayStartMs + i * 2000 + 1000, WrongString, WrongFret,
                                            JournalVerdict::Wrong, 5000));
        }
        JournalStore store;
        ASSERT_EQ(store.Open((freshDir("progress-pictures") / "journal.sqlite").string()),
                  JournalStore::OpenResult::Ok);
        ASSERT_EQ(store.Append(answers), 0);
        report = store.Progress({SetupOf(instrument, "Ann"), NowMs, 0});
    }

    // Every colour inside a place's cell.
    std::set<QRgb> cellColours(const QImage& picture, int string, int fret) const
    {
        const Cell cell = CellOf(instrument, string, fret);
        std::set<QRgb> colours;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                colours.insert(picture.pixel(x, y));
        return colours;
    }

    GuitarModel instrument;
    ProgressReport report;
};

TEST_F(ProgressPicturesTest, TheInstrumentNamesTheJournalsSetup)
{
    EXPECT_EQ(SetupOf(instrument, "Ann"), GuitarSetup("Ann"));
    EXPECT_EQ(report.totalAnswers, 20);
}

TEST_F(ProgressPicturesTest, AccuracyMapColoursRightWrongAndNeverAskedPlacesApart)
{
    const QImage map = AccuracyMap(report, instrument);
    const TMapPictures layout(instrument, nullptr);
    EXPECT_EQ(map.width(), TMapPictures::ColumnX(layout.FretCount() + 1) + 1);
    EXPECT_EQ(map.height(), 6 * TMapPictures::RowHeight + TMapPictures::MarkStripHeight);

    EXPECT_EQ(cellColours(map, RightString, RightFret), std::set<QRgb>{AccuracyColour(1.0)});
    EXPECT_EQ(cellColours(map, WrongString, WrongFret), std::set<QRgb>{AccuracyColour(0.0)});
    // Never asked: grey with a hatch, no colour an answer could give.
    EXPECT_EQ(cellColours(map, NeverString, NeverFret), (std::set<QRgb>{NeverAskedColour, HatchColour}));
    EXPECT_NE(AccuracyColour(0.0), NeverAskedColour);

    // The grid: the line left of the cell and the line above it are black.
    const Cell cell = CellOf(instrument, RightString, RightFret);
    EXPECT_EQ(map.pixel(cell.left - 1, cell.top + 3), Black);
    EXPECT_EQ(map.pixel(cell.left + 3, cell.top - 1), Black);
}

TEST_F(ProgressPicturesTest, SpeedMapColoursByMedianTime)
{
    const QImage map = SpeedMap(report, instrument);
    EXPECT_EQ(cellColours(map, RightString, RightFret), std::set<QRgb>{SpeedColour(800)});
    EXPECT_EQ(cellColours(map, WrongString, WrongFret), std::set<QRgb>{SpeedColour(5000)});
    EXPECT_EQ(cellColours(map, NeverString, NeverFret), (std::set<QRgb>{NeverAskedColour, HatchColour}));
    EXPECT_EQ(SpeedColour(800), AccuracyColour(1.0));  // fast is as green as right
    EXPECT_NE(SpeedColour(5000), SpeedColour(800));
}

TEST_F(ProgressPicturesTest, DayChartShowsTodaysAnswersAccuracyAndMedian)
{
    const QImage chart = DayChart(report, 7);
    ASSERT_EQ(chart.height(), ChartHeight);
    const int barWidth = 48;
    const int gap = 2;
    ASSERT_EQ(chart.width(), 7 * (barWidth + gap) + gap);
    const int baseline = ChartHeight - 2;
    const int todayLeft = gap + 6 * (barWidth + gap);
    // Today's bar fills the height (the most answers of the week), half right: yellow.
    EXPECT_EQ(chart.pixel(todayLeft + 5, baseline - 1), AccuracyColour(0.5));
    EXPECT_EQ(chart.pixel(todayLeft + 5, baseline - (ChartHeight - 4)), AccuracyColour(0.5));
    // Its median (800 ms, the slowest median of the week) is the dot at the top.
    EXPECT_EQ(chart.pixel(todayLeft + barWidth / 2, baseline - (ChartHeight - 4)), Black);
    // Yesterday has no bar, only the baseline.
    EXPECT_EQ(chart.pixel(todayLeft - barWidth, baseline - 5), BackgroundColour);
    EXPECT_EQ(chart.pixel(todayLeft - barWidth, baseline), Black);
}

TEST_F(ProgressPicturesTest, CalendarMarksTheDaysPractisedAndFramesToday)
{
    const QImage calendar = PracticeCalendar(report);
    const int step = CalendarCell + 2;
    // 2026-03-02 is a Monday: the last column's first row.
    const int left = 2 + (CalendarWeeks - 1) * step;
    EXPECT_EQ(calendar.pixel(left + 5, 2 + 5), qRgb(0x32, 0xAA, 0x46));
    EXPECT_EQ(calendar.pixel(left - 1, 2 + 5), Black);  // the frame
    EXPECT_EQ(calendar.pixel(left - step + 5, 2 + 6 * step + 5), NoPracticeColour);  // Sunday before
    EXPECT_EQ(calendar.pixel(left + 5, 2 + step + 5), BackgroundColour);  // Tuesday is still to come
}

} // namespace
