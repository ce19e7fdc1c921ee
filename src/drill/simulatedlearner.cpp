#include "drill/simulatedlearner.h"

#include <algorithm>
#include <cmath>

namespace {

// The chance that a place is known before the first question, by fret: the
// open strings best, the first frets and the marked frets next.
double knownChance(int fret)
{
    if (fret == 0)
        return 0.85;
    if (fret <= 3)
        return 0.4;
    if (fret == 5 || fret == 7 || fret == 12)
        return 0.25;
    return 0.05;
}

constexpr double MedianFirstStabilityMs = 120000;
constexpr double MedianGrowth = 3.0;
constexpr double KnownStabilityMs = 4 * 3600000.0;
// A wrong answer keeps this share of the stability, never less than the first.
constexpr double LapseKeeps = 0.5;

} // namespace

SimulatedLearner::SimulatedLearner(const std::vector<QuestionPlace>& places, uint32_t seed, int64_t startMs)
    : m_random(seed)
{
    std::lognormal_distribution<double> forgetting(std::log(MedianFirstStabilityMs), 0.5);
    std::lognormal_distribution<double> ease(std::log(MedianGrowth), 0.4);
    std::lognormal_distribution<double> known(std::log(KnownStabilityMs), 0.7);
    m_places.reserve(places.size());
    for (const QuestionPlace& question : places) {
        Place place;
        place.firstStabilityMs = forgetting(m_random);
        place.growth = ease(m_random);
        if (uniform(0, 1) < knownChance(question.fret)) {
            place.stabilityMs = std::max(place.firstStabilityMs, known(m_random));
            // Learnt a while ago: recall starts between about 0.5 and 1.
            place.learntMs = startMs - static_cast<int64_t>(uniform(0, 0.7) * place.stabilityMs);
        }
        m_places.push_back(place);
    }
}

double SimulatedLearner::uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

double SimulatedLearner::Recall(size_t index, int64_t nowMs) const
{
    const Place& place = m_places[index];
    if (place.stabilityMs <= 0)
        return GuessChance;
    const double elapsed = static_cast<double>(std::max<int64_t>(0, nowMs - place.learntMs));
    return GuessChance + (1.0 - GuessChance) * std::exp(-elapsed / place.stabilityMs);
}

double SimulatedLearner::WeakestRecall(int64_t nowMs) const
{
    double weakest = 1.0;
    for (size_t i = 0; i < m_places.size(); ++i)
        weakest = std::min(weakest, Recall(i, nowMs));
    return weakest;
}

int SimulatedLearner::responseMs(double recall, bool right)
{
    // A sure answer comes quickly; a doubtful one, right or not, takes time.
    const double base = right ? 700.0 + 3200.0 * (1.0 - recall) : 1500.0 + 2500.0 * (1.0 - recall);
    return static_cast<int>(base * uniform(0.7, 1.3));
}

std::vector<PlaceAnswer> SimulatedLearner::AnswerQuestion(size_t index, int64_t askedMs)
{
    Place& place = m_places[index];
    const double recall = Recall(index, askedMs);
    std::vector<PlaceAnswer> answers;
    int64_t now = askedMs;
    // Each wrong note tried is one fewer to guess from.
    int wrongTries = 0;
    for (;;) {
        const double chance = std::max(recall, 1.0 / (12.0 - wrongTries));
        const bool right = wrongTries >= 11 || uniform(0, 1) < chance;
        const int took = responseMs(recall, right);
        now += took;
        AnswerVerdict verdict = AnswerVerdict::Wrong;
        if (right)
            verdict = took > AnswerTimeMs ? AnswerVerdict::Slow : AnswerVerdict::Right;
        answers.push_back({now, verdict, took});
        if (right)
            break;
        ++wrongTries;
        now += PauseMs;
    }

    if (place.stabilityMs <= 0)
        place.stabilityMs = place.firstStabilityMs;
    else if (wrongTries > 0)
        place.stabilityMs = std::max(place.firstStabilityMs, place.stabilityMs * LapseKeeps);
    else
        place.stabilityMs *= 1.0 + place.growth * (1.0 - recall);
    place.learntMs = now;
    return answers;
}
