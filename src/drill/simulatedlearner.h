#pragma once

#include "drill/memorymodel.h"
#include "drill/questionchooser.h"

#include <cstdint>
#include <random>
#include <vector>

// A made-up player for trying question choices: each place of the area has
// its own difficulty and forgetting. Recall falls exponentially with the
// time since the place was last learnt; a right answer given after a pause
// (recall already low) makes the place's memory last longer, a right answer
// given at once barely; a wrong one sends it back to its first strength.
// Some places are known before the first question, most near the nut.
class SimulatedLearner {
public:
    // A question that is not yet known is guessed: one of the twelve notes.
    static constexpr double GuessChance = 1.0 / 12.0;
    // The pause of the drill after each answer.
    static constexpr int PauseMs = 400;
    // Answers slower than this are slow.
    static constexpr int AnswerTimeMs = 3000;

    struct Place {
        double stabilityMs = 0;      // recall falls to 1/e of its learnt part in this time; 0 while unknown
        double firstStabilityMs = 0; // the place's forgetting: its stability when first learnt
        double growth = 0;           // the place's ease: how much a spaced right answer strengthens it
        int64_t learntMs = 0;
    };

    // The places get their traits from `seed`; the clock starts at `startMs`.
    SimulatedLearner(const std::vector<QuestionPlace>& places, uint32_t seed, int64_t startMs);

    // The chance that the place is answered right at `nowMs`.
    double Recall(size_t place, int64_t nowMs) const;
    // The lowest recall over all places.
    double WeakestRecall(int64_t nowMs) const;

    // Answers one question of `place` asked at `askedMs`, again and again as
    // the drill asks after a wrong answer, until right: the answers with
    // their times. The place learns from the question.
    std::vector<PlaceAnswer> AnswerQuestion(size_t place, int64_t askedMs);

    const Place& place(size_t index) const { return m_places[index]; }
    size_t size() const { return m_places.size(); }

private:
    int responseMs(double recall, bool right);
    double uniform(double low, double high);

    std::vector<Place> m_places;
    std::mt19937 m_random;
};
