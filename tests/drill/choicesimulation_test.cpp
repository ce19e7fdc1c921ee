/*
 * Checks SimulatedLearner and SimulatePlayer. SimulatedLearner answers questions about places from
 * a model of memory. SimulatePlayer runs such a learner under a question choice and reports
 * whether the goal was reached. The learner's recall falls with time, and its stability grows more
 * from a right answer given after a pause. Runs are fixed by their seed, so equal settings repeat
 * a run exactly.
 */
#include "drill/choicesimulation.h"
#include "drill/simulatedlearner.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fixed start time in milliseconds; only differences from it are used.
constexpr int64_t Start = 1800000000000;

std::vector<QuestionPlace> twoPlaces()
{
    return {{1, 5}, {2, 5}};
}

// Answers the place until it is answered right at the first try, so that
// its memory stands at a known point.
void learn(SimulatedLearner& learner, size_t place, int64_t& now)
{
    for (;;) {
        const std::vector<PlaceAnswer> answers = learner.AnswerQuestion(place, now);
        // The next question waits PauseMs after the last answer returned.
        now = answers.back().timeMs + SimulatedLearner::PauseMs;
        if (answers.size() == 1 && learner.place(place).stabilityMs > 0)
            return;
    }
}

TEST(SimulatedLearnerTest, RecallFallsWithTimeAndSpacedRightAnswersLastLonger)
{
    SimulatedLearner learner(twoPlaces(), 11, Start);
    int64_t now = Start;
    learn(learner, 0, now);
    const double stability = learner.place(0).stabilityMs;
    EXPECT_GT(learner.Recall(0, now), learner.Recall(0, now + 60000));
    EXPECT_GT(learner.Recall(0, now + 60000), learner.Recall(0, now + 600000));
    EXPECT_GE(learner.Recall(0, now + 100000000), SimulatedLearner::GuessChance);

    // Asked again at once, a right answer adds little; after a pause, much more.
    SimulatedLearner massed = learner;
    const auto rightAt = [](SimulatedLearner& copy, int64_t at) {
        // Copies are tried so that a wrong first answer leaves the learner being measured
        // unchanged. When a try fails, answering the other place moves the learner's random state
        // on before the next try.
        for (uint32_t tries = 0; tries < 1000; ++tries) {
            SimulatedLearner attempt = copy;
            if (attempt.AnswerQuestion(0, at).size() == 1) {
                copy = attempt;
                return true;
            }
            copy.AnswerQuestion(1, at); // moves the learner's luck on
        }
        return false;
    };
    ASSERT_TRUE(rightAt(massed, now + 1000));
    SimulatedLearner spaced = learner;
    ASSERT_TRUE(rightAt(spaced, now + static_cast<int64_t>(stability)));
    EXPECT_GT(massed.place(0).stabilityMs, stability);
    // The spaced right answer must raise stability to more than 1.5 times the massed result.
    EXPECT_GT(spaced.place(0).stabilityMs, massed.place(0).stabilityMs * 1.5);
}

TEST(ChoiceSimulationTest, APlayerReachesTheGoalAndTheSameSeedRepeatsTheRun)
{
    SimulationSettings settings;
    settings.refitEvery = 0;
    for (QuestionChoice choice : {QuestionChoice::Even, QuestionChoice::Weakest}) {
        // Both choices run with the same settings and player 3, so a second run must repeat the
        // first exactly.
        const PlayerRun first = SimulatePlayer(choice, settings, 3);
        const PlayerRun again = SimulatePlayer(choice, settings, 3);
        EXPECT_TRUE(first.reached) << ChoiceName(choice);
        EXPECT_GE(first.answers, first.questions);
        EXPECT_EQ(first.questions, again.questions);
        EXPECT_EQ(first.answers, again.answers);
        ASSERT_EQ(first.histories.size(), 78u);
    }
    settings.seed = 2;
    // Changing only the seed changes how many questions the run takes.
    EXPECT_NE(SimulatePlayer(QuestionChoice::Even, settings, 3).questions,
              SimulatePlayer(QuestionChoice::Even, SimulationSettings{}, 3).questions);
}

} // namespace
