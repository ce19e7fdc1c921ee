/*
 * Models the memory of one place: each PlaceMemory carries a stability in days and a difficulty of
 * 1..10, Record folds answers into it and Recall reads a power-law forgetting curve at a given
 * time. Record first tests for a retry, which changes only answerMs and lastWrong; otherwise it
 * grades the answer, seeds stability and difficulty for an unknown place or updates both from the
 * recall at that moment, and then stamps the review time. Grades come from the verdict and the
 * response time, and every weight is clamped into the Lower/Upper tables when a model is built.
 */
#include "drill/memorymodel.h"

#include <algorithm>
#include <cmath>

namespace {

// Answer times are in milliseconds while stabilities are in days; Recall divides by this constant.
constexpr double MsPerDay = 86400000.0;
constexpr double MinDifficulty = 1;
constexpr double MaxDifficulty = 10;
// Predictions stay off 0 and 1, so one surprise never costs an infinite loss.
constexpr double MinRecall = 1e-4;
constexpr double MaxRecall = 1 - 1e-4;

// The published default weights of FSRS-6, fitted to millions of reviews.
constexpr MemoryModel::Weights Published = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The published ranges of the weights; the initial stabilities may go far
// lower here, because drill answers come seconds apart.
constexpr MemoryModel::Weights Lower = {MemoryModel::MinStability,
                                        MemoryModel::MinStability,
                                        MemoryModel::MinStability,
                                        MemoryModel::MinStability,
                                        1.0,
                                        0.001,
                                        0.001,
                                        0.001,
                                        0.0,
                                        0.0,
                                        0.001,
                                        0.001,
                                        0.001,
                                        0.001,
                                        0.0,
                                        0.0,
                                        1.0,
                                        0.0,
                                        0.0,
                                        0.0,
                                        0.1};
// Indices 0..3 are the first stabilities per grade, allowed up to 100 days.
constexpr MemoryModel::Weights Upper = {100.0, 100.0, 100.0, 100.0, 10.0, 4.0, 4.0, 0.75, 4.5, 0.8, 3.5,
                                        5.0,   0.25,  0.9,   4.0,   1.0,  6.0, 2.0, 2.0,  0.8, 0.8};

} // namespace

MemoryModel::MemoryModel() : MemoryModel(Published) {}

// The first-answer chance is clamped into [1e-4, 1 - 1e-4], like every prediction.
MemoryModel::MemoryModel(const Weights& weights, double firstRecall)
    : m_w(weights), m_firstRecall(std::clamp(firstRecall, MinRecall, MaxRecall))
{
    // Each weight is clamped into its own range, so fitted or hand-made weights cannot leave the
    // tables; e.g. 20.0 at index 20 would become 0.8.
    for (size_t i = 0; i < m_w.size(); ++i)
        m_w[i] = std::clamp(m_w[i], Lower[i], Upper[i]);
}

const MemoryModel::Weights& MemoryModel::PublishedWeights()
{
    return Published;
}

const MemoryModel::Weights& MemoryModel::LowerBounds()
{
    return Lower;
}

const MemoryModel::Weights& MemoryModel::UpperBounds()
{
    return Upper;
}

MemoryModel::Grade MemoryModel::GradeOf(const PlaceAnswer& answer)
{
    switch (answer.verdict) {
    case AnswerVerdict::Wrong:
    case AnswerVerdict::WrongOctave:
        return gAgain;
    case AnswerVerdict::Slow:
        return gHard;
    case AnswerVerdict::Right:
        break;
    }
    // A right answer in 1200 ms grades easy, one in 2000 ms grades good.
    return answer.responseMs <= EasyResponseMs ? gEasy : gGood;
}

bool MemoryModel::Succeeded(const PlaceAnswer& answer)
{
    // A slow answer grades hard but does not count as succeeded.
    return answer.verdict == AnswerVerdict::Right;
}

bool MemoryModel::IsRetry(const PlaceMemory& memory, const PlaceAnswer& answer)
{
    // The window is measured from answerMs, the last answer of any kind, so a chain of quick wrong
    // retries keeps extending it; a right retry clears lastWrong and ends the chain.
    return memory.known() && memory.lastWrong && answer.timeMs - memory.answerMs < RetryWindowMs;
}

// Recall after `elapsedDays`: 90 % when the elapsed time equals the stability.
double MemoryModel::forgettingCurve(double elapsedDays, double stability) const
{
    const double decay = m_w[20];
    // factor makes (1 + factor)^-decay equal 0.9 at elapsed == stability: with decay 0.1542 it is
    // about 0.980, and at twice the stability recall is about 0.846.
    const double factor = std::pow(0.9, -1.0 / decay) - 1.0;
    return std::pow(1.0 + factor * elapsedDays / stability, -decay);
}

double MemoryModel::Recall(const PlaceMemory& memory, int64_t nowMs) const
{
    if (!memory.known())
        return m_firstRecall;
    // A time before the last review counts as no time elapsed, which gives recall 1, clamped to
    // MaxRecall.
    const double elapsed = std::max<double>(0.0, static_cast<double>(nowMs - memory.reviewMs)) / MsPerDay;
    return std::clamp(forgettingCurve(elapsed, memory.stability), MinRecall, MaxRecall);
}

double MemoryModel::initialDifficulty(int grade) const
{
    // With the published weights a wrong first answer starts at 6.4133 - e^0 + 1 = 6.4133.
    return m_w[4] - std::exp(m_w[5] * (grade - 1)) + 1.0;
}

double MemoryModel::nextDifficulty(double difficulty, int grade) const
{
    // A change shrinks as the difficulty nears 10, then the difficulty
    // drifts back a little towards that of an easy first answer.
    const double delta = -m_w[6] * (grade - 3);
    // At difficulty 10 the damping factor is 0, so a wrong answer cannot push it further; at 1 the
    // full change applies.
    const double damped = difficulty + delta * (MaxDifficulty - difficulty) / 9.0;
    const double reverted = m_w[7] * initialDifficulty(gEasy) + (1.0 - m_w[7]) * damped;
    return std::clamp(reverted, MinDifficulty, MaxDifficulty);
}

double MemoryModel::recallStability(double difficulty, double stability, double recall, int grade) const
{
    // Spaced answers (low recall) grow the stability most; a stable memory
    // and a hard place grow it less.
    const double hardPenalty = grade == gHard ? m_w[15] : 1.0;
    const double easyBonus = grade == gEasy ? m_w[16] : 1.0;
    // Near recall 1 the term e^(w10(1-R)) - 1 is close to 0, so an answer given right after the
    // last review barely grows the stability.
    return stability * (1.0 + std::exp(m_w[8]) * (11.0 - difficulty) * std::pow(stability, -m_w[9]) *
                                  (std::exp(m_w[10] * (1.0 - recall)) - 1.0) * hardPenalty * easyBonus);
}

double MemoryModel::forgetStability(double difficulty, double stability, double recall) const
{
    const double after = m_w[11] * std::pow(difficulty, -m_w[12]) *
                         (std::pow(stability + 1.0, m_w[13]) - 1.0) * std::exp(m_w[14] * (1.0 - recall));
    // A lapse never leaves the stability higher than it was.
    return std::min(after, stability);
}

void MemoryModel::Record(PlaceMemory& memory, const PlaceAnswer& answer) const
{
    // Retry status is taken before anything in the memory changes, since this call overwrites
    // answerMs and lastWrong.
    const bool retry = IsRetry(memory, answer);
    const bool wrong = GradeOf(answer) == gAgain;
    // The answer count includes retries.
    ++memory.answers;
    if (retry) {
        memory.answerMs = answer.timeMs;
        memory.lastWrong = wrong;
        return;
    }
    const int grade = GradeOf(answer);
    if (!memory.known()) {
        // A place's first counted answer takes weight grade - 1 as its stability: w0 for again up
        // to w3 for easy.
        memory.stability = m_w[static_cast<size_t>(grade - 1)];
        memory.difficulty = std::clamp(initialDifficulty(grade), MinDifficulty, MaxDifficulty);
    } else {
        // Recall is read at the answer's time from the memory as it stood before this answer.
        const double recall = Recall(memory, answer.timeMs);
        memory.stability = grade == gAgain
                               ? forgetStability(memory.difficulty, memory.stability, recall)
                               : recallStability(memory.difficulty, memory.stability, recall, grade);
        memory.difficulty = nextDifficulty(memory.difficulty, grade);
    }
    // The floor keeps known() true after the first counted answer, so the next one goes through
    // the update branch.
    memory.stability = std::max(memory.stability, MinStability);
    memory.reviewMs = answer.timeMs;
    memory.answerMs = answer.timeMs;
    memory.lastWrong = wrong;
}
