#pragma once

#include "drill/memorymodel.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

// The answers of one place, oldest first.
using PlaceHistory = std::vector<PlaceAnswer>;

// How well a way of predicting foresaw the answers: the mean log loss of its
// chance that each question's first answer is right and in time (lower is better).
struct PredictionScore {
    double logLoss = 0;
    int64_t predicted = 0; // answers predicted: every question's first answer
};

// Scores count the answers given at `fromMs` or later; the answers before
// them only teach.
constexpr int64_t FromTheStart = INT64_MIN;

// The model's score, each answer predicted from the answers of its place before it.
PredictionScore ScoreModel(const MemoryModel& model, const std::vector<PlaceHistory>& histories,
                           int64_t fromMs = FromTheStart);

// The score of counting alone: the share of right answers of the place so far
// (half a right answer added to keep it off 0 and 1), `firstRecall` for a
// place's first answer.
PredictionScore ScoreShareRight(const std::vector<PlaceHistory>& histories, double firstRecall,
                                int64_t fromMs = FromTheStart);

// The share of places whose first answer was right, for a place never answered.
double ShareOfFirstAnswersRight(const std::vector<PlaceHistory>& histories);

// Questions a player must have answered before their own weights replace the published ones.
constexpr int64_t MinAnswersToFit = 200;

// Weights fitted to the player's answers, starting from `start`: the few
// weights that shape stability and forgetting move, one at a time, while the
// log loss falls. Nothing when there are too few answers. A refit from
// weights already fitted may start with small steps (`firstStep` 1 moves a
// stability by a factor e^2 and any other weight by a quarter of its range).
std::optional<MemoryModel> FitMemoryModel(const std::vector<PlaceHistory>& histories,
                                          const MemoryModel& start = MemoryModel(), double firstStep = 1.0);
