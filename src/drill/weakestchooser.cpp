/*
 * Picks the next drill question from a list of candidate places on a board of up to 9 strings by
 * 25 frets. Record folds timed answers into one memory per place and moves the clock forward.
 * Choose first resets the asked-question counters when the candidate list changes, and leaves out
 * the previous question's place. It then asks dueCandidate whether some place must be asked now to
 * stay inside its window of StarvationFactor times the area size. Otherwise weightedDraw draws a
 * place, favouring low recall. Each chosen place is stamped with the question number that all the
 * deadlines are measured in.
 */
#include "drill/weakestchooser.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A place is asked early when its deadline comes this close, so that a
// place that waits a question for its pitch class is never late.
constexpr int64_t DeadlineMargin = 2;

} // namespace

TWeakestChooser::TWeakestChooser(uint32_t seed) : m_random(seed) {}

// Flattens a place to an array slot, string-major: string 2, fret 5 gives 2 * 25 + 5 = 55. Every
// caller skips a place that returns -1.
int TWeakestChooser::indexOf(int string, int fret)
{
    if (string < 0 || string > MaxString || fret < 0 || fret > MaxFret)
        return -1;
    return string * (MaxFret + 1) + fret;
}

int64_t TWeakestChooser::now() const
{
    // Before any answer is recorded, and without NowSource, the clock is 0.
    return NowSource ? NowSource() : m_latestAnswerMs;
}

void TWeakestChooser::Record(int string, int fret, const PlaceAnswer& answer)
{
    const int index = indexOf(string, fret);
    if (index < 0)
        return;
    m_model.Record(m_memory[static_cast<size_t>(index)], answer);
    // The clock only moves forward, so an answer recorded late with an older time does not pull it
    // back.
    m_latestAnswerMs = std::max(m_latestAnswerMs, answer.timeMs);
}

void TWeakestChooser::ForgetAll()
{
    // Only the memories and the clock are reset; m_area, m_lastAsked and m_question stay, so
    // deadlines carry on across the reset.
    m_memory.fill(PlaceMemory{});
    m_latestAnswerMs = 0;
}

double TWeakestChooser::RecallAt(int string, int fret, int64_t nowMs) const
{
    const int index = indexOf(string, fret);
    // A place off the board counts as never answered: the model's first recall.
    return index < 0 ? m_model.firstRecall() : m_model.Recall(m_memory[static_cast<size_t>(index)], nowMs);
}

double TWeakestChooser::Recall(int string, int fret) const
{
    return RecallAt(string, fret, now());
}

void TWeakestChooser::startRoundIfAreaChanged(const std::vector<QuestionPlace>& candidates)
{
    // The lists are compared in order, so the same places in a new order also start a new round.
    if (candidates == m_area)
        return;
    // A place new to the area counts as asked just before this question.
    m_area = candidates;
    // Every place of the new area, old or new, gets the same fresh deadline. At question 10 with 4
    // places, each is stamped 9, so each deadline is 9 + 12 = 21.
    for (const QuestionPlace& place : m_area) {
        const int index = indexOf(place.string, place.fret);
        if (index >= 0)
            m_lastAsked[static_cast<size_t>(index)] = m_question - 1;
    }
}

int TWeakestChooser::dueCandidate(const std::vector<QuestionPlace>& candidates,
                                  const std::vector<bool>& passOver, int excluded) const
{
    // Earliest deadline first: if the k places due soonest cannot all be
    // asked in time unless one goes now, the soonest goes now.
    const auto window = static_cast<int64_t>(StarvationFactor) * static_cast<int64_t>(candidates.size());
    std::vector<std::pair<int64_t, int>> deadlines;
    deadlines.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int index = indexOf(candidates[i].string, candidates[i].fret);
        if (static_cast<int>(i) == excluded || index < 0)
            continue;
        // A place's deadline is the question by which it must have come back. The excluded
        // previous place is not counted, since it cannot be asked now.
        deadlines.emplace_back(m_lastAsked[static_cast<size_t>(index)] + window, static_cast<int>(i));
    }
    std::sort(deadlines.begin(), deadlines.end());
    bool tight = false;
    for (size_t k = 0; k < deadlines.size() && !tight; ++k)
        tight = deadlines[k].first <= m_question + static_cast<int64_t>(k) + DeadlineMargin;
    if (!tight)
        return -1;
    // The soonest may wait one question for one that is not passed over: the
    // next question passes over another pitch class.
    const auto passed = [&passOver](int i) {
        return static_cast<size_t>(i) < passOver.size() && passOver[static_cast<size_t>(i)];
    };
    // Only when the soonest can still wait past the next question does the first not-passed-over
    // place in deadline order go instead. If every place is passed over, the soonest goes.
    if (passed(deadlines.front().second) && deadlines.front().first > m_question + 1) {
        for (const auto& [deadline, i] : deadlines)
            if (!passed(i))
                return i;
    }
    return deadlines.front().second;
}

size_t TWeakestChooser::weightedDraw(const std::vector<QuestionPlace>& candidates,
                                     const std::vector<bool>& passOver, int excluded)
{
    std::vector<size_t> eligible;
    // The first pass honours passOver. If that leaves nothing, the second ignores it. Only the
    // excluded place is then left out.
    for (bool honourPassOver : {true, false}) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            const bool passed = honourPassOver && i < passOver.size() && passOver[i];
            if (static_cast<int>(i) != excluded && !passed)
                eligible.push_back(i);
        }
        if (!eligible.empty())
            break;
    }
    if (eligible.empty())
        return 0;

    const int64_t nowMs = now() + LookAheadMs;
    std::vector<double> recall(eligible.size());
    for (size_t e = 0; e < eligible.size(); ++e)
        recall[e] = RecallAt(candidates[eligible[e]].string, candidates[eligible[e]].fret, nowMs);
    const double weakest = *std::min_element(recall.begin(), recall.end());
    std::vector<double> weights(eligible.size());
    for (size_t e = 0; e < eligible.size(); ++e)
        weights[e] = std::exp(-(recall[e] - weakest) / RecallSpread);
    std::discrete_distribution<size_t> draw(weights.begin(), weights.end());
    return eligible[draw(m_random)];
}

size_t TWeakestChooser::Choose(const std::vector<QuestionPlace>& candidates,
                               const std::vector<bool>& passOver, const QuestionPlace* previous)
{
    if (candidates.empty())
        return 0;
    startRoundIfAreaChanged(candidates);
    int excluded = -1;
    // The previous place is excluded only if it is among the candidates and another one exists, so
    // a one-place area repeats.
    if (previous && candidates.size() > 1) {
        const auto found = std::find(candidates.begin(), candidates.end(), *previous);
        if (found != candidates.end())
            excluded = static_cast<int>(found - candidates.begin());
    }
    int chosen = dueCandidate(candidates, passOver, excluded);
    if (chosen < 0)
        chosen = static_cast<int>(weightedDraw(candidates, passOver, excluded));
    const QuestionPlace& place = candidates[static_cast<size_t>(chosen)];
    const int index = indexOf(place.string, place.fret);
    if (index >= 0)
        m_lastAsked[static_cast<size_t>(index)] = m_question;
    // The counter advances on every call, even when the chosen place is off the board and gets no
    // stamp.
    ++m_question;
    return static_cast<size_t>(chosen);
}
