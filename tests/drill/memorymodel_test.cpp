/*
 * Checks MemoryModel, which updates a PlaceMemory with Record for each PlaceAnswer and gives
 * Recall, a probability for a place at a given time. The helpers place answers at millisecond
 * offsets from a fixed Start, and replay() records them in order into a fresh memory. The tests
 * check that recall falls with time, rises with right answers, and orders the verdicts. They also
 * check that a quick retry after a wrong answer is not a new review, that a never-answered place
 * gets the first-answer chance, and that wild weights are clamped. The MemoryFit tests check that
 * weights fitted to simulated players predict later answers better, and that too few answers give
 * no fit.
 */
#include "drill/choicesimulation.h"
#include "drill/memoryfit.h"
#include "drill/memorymodel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All times are in milliseconds: Day is 86,400,000.
constexpr int64_t Minute = 60000;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;
// A fixed absolute time, so every run sees the same timestamps.
constexpr int64_t Start = 1800000000000;

// A 2000 ms right answer counts as a plain right answer; 800 ms counts as a quick one in the tests
// below.
PlaceAnswer right(int64_t at, int responseMs = 2000)
{
    return {Start + at, AnswerVerdict::Right, responseMs};
}

PlaceAnswer answer(int64_t at, AnswerVerdict verdict)
{
    return {Start + at, verdict, 2500};
}

// Record takes the memory by reference from a const model, so answers build up in this one
// PlaceMemory in order.
PlaceMemory replay(const MemoryModel& model, const std::vector<PlaceAnswer>& answers)
{
    PlaceMemory memory;
    for (const PlaceAnswer& each : answers)
        model.Record(memory, each);
    return memory;
}

struct HistoryCase {
    std::string name;
    std::vector<PlaceAnswer> answers;
};

std::vector<HistoryCase> histories()
{
    return {
        {"one right answer", {right(0)}},
        {"one quick right answer", {right(0, 800)}},
        {"one slow answer", {answer(0, AnswerVerdict::Slow)}},
        {"a wrong answer, then right when asked again", {answer(0, AnswerVerdict::Wrong), right(3000)}},
        {"right answers a day apart", {right(0), right(Day), right(2 * Day)}},
        {"known, then a wrong octave", {right(0), right(Day), answer(3 * Day, AnswerVerdict::WrongOctave)}},
    };
}

TEST(MemoryModelTest, RecallFallsWithTime)
{
    const MemoryModel model;
    for (const HistoryCase& history : histories()) {
        const PlaceMemory memory = replay(model, history.answers);
        const int64_t last = history.answers.back().timeMs;
        // Recall never exceeds 1, so the first check always holds. After that each later time must
        // give no higher recall, and strictly lower recall from a day on.
        double before = 1.0;
        for (int64_t later : {int64_t{0}, Minute, Hour, Day, 10 * Day, 100 * Day}) {
            const double recall = model.Recall(memory, last + later);
            EXPECT_LE(recall, before) << history.name << ", " << later << " ms later";
            if (later >= Day) {
                EXPECT_LT(recall, before) << history.name << ", " << later << " ms later";
            }
            before = recall;
        }
    }
}

TEST(MemoryModelTest, RecallRisesWithRightAnswers)
{
    const MemoryModel model;
    for (const HistoryCase& history : histories()) {
        // One more right answer, a day after the last one: a week later the
        // place is better known than without it.
        const int64_t last = history.answers.back().timeMs - Start;
        std::vector<PlaceAnswer> more = history.answers;
        more.push_back(right(last + Day));
        const double without = model.Recall(replay(model, history.answers), Start + last + 8 * Day);
        const double with = model.Recall(replay(model, more), Start + last + 8 * Day);
        EXPECT_GT(with, without) << history.name;
    }
}

TEST(MemoryModelTest, VerdictsRankAsThePlayerWouldExpect)
{
    const MemoryModel model;
    const auto recallAfter = [&model](const std::vector<PlaceAnswer>& answers) {
        return model.Recall(replay(model, answers), answers.back().timeMs + 2 * Day);
    };
    // The histories differ only in the second answer's verdict or response time, and recall is
    // read two days after it.
    const double quick = recallAfter({right(0), right(Day, 800)});
    const double good = recallAfter({right(0), right(Day)});
    const double slow = recallAfter({right(0), answer(Day, AnswerVerdict::Slow)});
    const double wrong = recallAfter({right(0), answer(Day, AnswerVerdict::Wrong)});
    const double wrongOctave = recallAfter({right(0), answer(Day, AnswerVerdict::WrongOctave)});
    EXPECT_GT(quick, good);
    EXPECT_GT(good, slow);
    EXPECT_GT(slow, wrong);
    // A wrong octave counts exactly as a wrong answer.
    EXPECT_DOUBLE_EQ(wrong, wrongOctave);
}

TEST(MemoryModelTest, AnsweringAgainAfterAWrongAnswerIsNoNewReview)
{
    const MemoryModel model;
    const PlaceMemory wrongOnce = replay(model, {right(0), answer(Day, AnswerVerdict::Wrong)});
    const PlaceMemory thenRight =
        replay(model, {right(0), answer(Day, AnswerVerdict::Wrong), right(Day + 3000)});
    // A right answer 3 s after a wrong one is counted in answers (3) but changes neither stability
    // nor reviewMs.
    EXPECT_DOUBLE_EQ(thenRight.stability, wrongOnce.stability);
    EXPECT_EQ(thenRight.reviewMs, wrongOnce.reviewMs);
    EXPECT_EQ(thenRight.answers, 3);
    // Past the window, it is a new question again.
    const PlaceMemory later =
        replay(model, {right(0), answer(Day, AnswerVerdict::Wrong), right(Day + 2 * Minute)});
    // Two minutes after the wrong answer, the right answer is a review again and raises stability.
    EXPECT_GT(later.stability, wrongOnce.stability);
}

TEST(MemoryModelTest, APlaceNeverAnsweredHasTheFirstAnswerChance)
{
    // The second argument is the recall given to a place with no answers.
    const MemoryModel model(MemoryModel::PublishedWeights(), 0.3);
    EXPECT_DOUBLE_EQ(model.Recall(PlaceMemory{}, Start), 0.3);
}

TEST(MemoryModelTest, WeightsOutsideTheirRangeAreClampedAndPredictionsStayInside)
{
    MemoryModel::Weights wild{};
    wild.fill(-1e9);
    // Every weight is far below any range and the first-answer chance is 2.0; the model must clamp
    // both.
    const MemoryModel model(wild, 2.0);
    const PlaceMemory memory = replay(model, {right(0), answer(Day, AnswerVerdict::Wrong), right(5 * Day)});
    for (int64_t later : {int64_t{0}, Day, 1000 * Day}) {
        const double recall = model.Recall(memory, Start + 5 * Day + later);
        EXPECT_GT(recall, 0.0);
        EXPECT_LT(recall, 1.0);
    }
    EXPECT_LT(model.firstRecall(), 1.0);
}

// Drills answered by simulated players: the model fitted to the earlier half
// of each player's answers foresees the later half better than the published
// weights, and better than counting right answers per place.
TEST(MemoryFitTest, FittingLowersTheLogLossOnSimulatedPlayers)
{
    SimulationSettings settings;
    // Two players of 1500 questions each with the even choice. The three predictors must score the
    // same number of answers, so their log losses are comparable.
    settings.maxQuestions = 1500;
    std::vector<PlayerRun> runs;
    for (int player = 0; player < 2; ++player)
        runs.push_back(SimulatePlayer(QuestionChoice::Even, settings, player));
    const LogLossComparison loss = CompareLogLoss(runs);
    ASSERT_GT(loss.fitted.predicted, 1000);
    EXPECT_EQ(loss.fitted.predicted, loss.published.predicted);
    EXPECT_EQ(loss.fitted.predicted, loss.shareRight.predicted);
    EXPECT_LT(loss.fitted.logLoss, loss.published.logLoss);
    EXPECT_LT(loss.fitted.logLoss, loss.shareRight.logLoss);
}

TEST(MemoryFitTest, TooFewAnswersKeepThePublishedWeights)
{
    std::vector<PlaceHistory> few(3);
    // 20 answers spread over 3 places (7, 7 and 6) are too few, so the fit returns no value. An
    // empty history set also returns none.
    for (int i = 0; i < 20; ++i)
        few[static_cast<size_t>(i % 3)].push_back(right(i * Hour));
    EXPECT_FALSE(FitMemoryModel(few).has_value());
    EXPECT_FALSE(FitMemoryModel({}).has_value());
}

} // namespace
