/*
 * Scores ways of predicting whether a place's next question is answered right, and fits a
 * MemoryModel's weights to a player's answers. The score template replays each place's history
 * oldest first: for every answer that opens a question it asks predict for a chance, adds that
 * chance's log loss when the answer falls at or after fromMs, and then lets learn fold the answer
 * into the place's memory. ScoreModel and ScoreShareRight plug a model's Recall or a running share
 * of right answers into that walk. FitMemoryModel scores trial weight sets with ScoreModel and
 * keeps whichever lowers the mean loss.
 */
#include "drill/memoryfit.h"

#include <algorithm>
#include <cmath>

namespace {

// Chances are clamped into [1e-4, 1 - 1e-4] before the log, so the worst single loss is -ln(1e-4),
// about 9.21.
constexpr double MinChance = 1e-4;

// Negative log of the chance given to what happened: a chance of 0.8 costs -ln 0.8 ≈ 0.223 when
// the answer succeeded and -ln 0.2 ≈ 1.609 when it did not.
double lossOf(double chance, bool succeeded)
{
    const double p = std::clamp(chance, MinChance, 1.0 - MinChance);
    return -std::log(succeeded ? p : 1.0 - p);
}

// Walks every answer that opens a question, with the chance `predict`
// gives it from the place's answers before it.
template <typename Predict, typename Learn>
PredictionScore score(const std::vector<PlaceHistory>& histories, int64_t fromMs, Predict predict,
                      Learn learn)
{
    PredictionScore result;
    double total = 0;
    for (const PlaceHistory& history : histories) {
        PlaceMemory memory;
        int right = 0;
        int asked = 0;
        for (const PlaceAnswer& answer : history) {
            // Retries are neither predicted nor counted in right/asked, but they still reach learn
            // below.
            if (!MemoryModel::IsRetry(memory, answer)) {
                const bool succeeded = MemoryModel::Succeeded(answer);
                // Answers before fromMs still update right, asked and the memory; they are only
                // left out of the loss.
                if (answer.timeMs >= fromMs) {
                    // predict runs before learn, so it sees only the answers of this place that
                    // came earlier.
                    total += lossOf(predict(memory, answer, right, asked), succeeded);
                    ++result.predicted;
                }
                right += succeeded ? 1 : 0;
                ++asked;
            }
            // learn sees every answer, retries included, so the memory's answerMs and lastWrong
            // stay current for the next IsRetry test.
            learn(memory, answer);
        }
    }
    // With nothing predicted the loss is reported as 0 rather than dividing by zero.
    result.logLoss = result.predicted > 0 ? total / static_cast<double>(result.predicted) : 0;
    return result;
}

struct FittedWeight {
    int index;
    bool logScale; // stabilities span orders of magnitude
};

// The weights that set how fast a place is forgotten and how much an answer
// strengthens it; the rest keep their published values.
constexpr FittedWeight Fitted[] = {{0, true},  {1, true},   {2, true},   {3, true},   {8, false},
                                   {9, false}, {10, false}, {11, false}, {14, false}, {20, false}};
constexpr int MaxRounds = 40;
constexpr double SmallestStep = 1.0 / 64;

} // namespace

PredictionScore ScoreModel(const MemoryModel& model, const std::vector<PlaceHistory>& histories,
                           int64_t fromMs)
{
    return score(
        histories, fromMs,
        [&model](const PlaceMemory& memory, const PlaceAnswer& answer, int, int) {
            return model.Recall(memory, answer.timeMs);
        },
        [&model](PlaceMemory& memory, const PlaceAnswer& answer) { model.Record(memory, answer); });
}

PredictionScore ScoreShareRight(const std::vector<PlaceHistory>& histories, double firstRecall,
                                int64_t fromMs)
{
    // The memory is kept only to tell a question's first answer from the drill asking again.
    const MemoryModel model;
    return score(
        histories, fromMs,
        [firstRecall](const PlaceMemory&, const PlaceAnswer&, int right, int asked) {
            // Half a right answer over one extra question: 3 right of 4 asked gives 3.5 / 5 = 0.7.
            return asked == 0 ? firstRecall : (right + 0.5) / (asked + 1.0);
        },
        [&model](PlaceMemory& memory, const PlaceAnswer& answer) { model.Record(memory, answer); });
}

double ShareOfFirstAnswersRight(const std::vector<PlaceHistory>& histories)
{
    int right = 0;
    int places = 0;
    for (const PlaceHistory& history : histories) {
        if (history.empty())
            continue;
        ++places;
        right += MemoryModel::Succeeded(history.front()) ? 1 : 0;
    }
    // The same smoothing across places: 30 right of 40 gives 30.5 / 41 ≈ 0.744; with no place
    // answered, DefaultFirstRecall is used.
    return places > 0 ? (right + 0.5) / (places + 1.0) : MemoryModel::DefaultFirstRecall;
}

std::optional<MemoryModel> FitMemoryModel(const std::vector<PlaceHistory>& histories,
                                          const MemoryModel& start, double firstStep)
{
    // The first-answer chance is fixed here from the data and stays the same for every trial; only
    // the weights move.
    const double firstRecall = ShareOfFirstAnswersRight(histories);
    MemoryModel best(start.weights(), firstRecall);
    PredictionScore bestScore = ScoreModel(best, histories);
    // predicted counts only answers that open a question, so retries do not help reach
    // MinAnswersToFit.
    if (bestScore.predicted < MinAnswersToFit)
        return std::nullopt;

    // Coordinate search: each weight in turn a step up or down, kept when the
    // loss falls; the steps halve when no weight moves.
    const MemoryModel::Weights& lower = MemoryModel::LowerBounds();
    const MemoryModel::Weights& upper = MemoryModel::UpperBounds();
    double step = firstStep;
    // The search stops after MaxRounds or once the step halves below 1/64; from a first step of 1
    // that takes seven rounds without a move.
    for (int round = 0; round < MaxRounds && step >= SmallestStep; ++round) {
        bool moved = false;
        for (const FittedWeight& fitted : Fitted) {
            const auto i = static_cast<size_t>(fitted.index);
            for (double direction : {1.0, -1.0}) {
                MemoryModel::Weights trial = best.weights();
                // A log-scale weight is multiplied or divided by e^(2·step): step 1 scales it by
                // about 7.39. Otherwise it moves by step times a quarter of its range, e.g. 1.125
                // for index 8 with range 0..4.5.
                if (fitted.logScale)
                    trial[i] *= std::exp(direction * step * 2.0);
                else
                    trial[i] += direction * step * 0.25 * (upper[i] - lower[i]);
                trial[i] = std::clamp(trial[i], lower[i], upper[i]);
                // A weight already at the bound it would cross is clamped back to itself, and that
                // trial is skipped unscored.
                if (trial[i] == best.weights()[i])
                    continue;
                const MemoryModel candidate(trial, firstRecall);
                const PredictionScore candidateScore = ScoreModel(candidate, histories);
                // Only a strictly lower loss is kept; a tie leaves the weight where it was.
                if (candidateScore.logLoss < bestScore.logLoss) {
                    best = candidate;
                    bestScore = candidateScore;
                    moved = true;
                    // After an upward move the downward trial is skipped, and the weights later in
                    // Fitted are tried from the improved model in this same round.
                    break;
                }
            }
        }
        // The step shrinks only after a whole round in which no weight moved.
        if (!moved)
            step /= 2;
    }
    return best;
}
