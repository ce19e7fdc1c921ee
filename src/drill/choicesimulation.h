#pragma once

#include "drill/drill.h"
#include "drill/memoryfit.h"

#include <cstdint>
#include <string>
#include <vector>

// Drills answered by simulated players (SimulatedLearner) over frets 0 to 12
// of a guitar, to compare the even question choice with "Weakest first".
enum class QuestionChoice { Even, Weakest };

struct SimulationSettings {
    TDrillType type = dtPosToNote;
    uint32_t seed = 1;
    // A player who has not got there after this many questions counts with this many.
    int maxQuestions = 20000;
    // "Weakest first" fits the model to the player's answers every this many
    // questions once there are enough; 0 keeps the published weights.
    int refitEvery = 200;
    // The chooser's settings.
    double recallSpread = 0.05;
    int64_t lookAheadMs = 120000;
};

// Every place is answered right with at least this chance: the goal of a run.
constexpr double TargetRecall = 0.9;

struct PlayerRun {
    int questions = 0;    // new questions asked until the goal (answers asked again not counted)
    int answers = 0;      // every answer given
    bool reached = false; // false when the run stopped at maxQuestions
    std::vector<PlaceHistory> histories; // the answers, one history per place of the area
};

// One player's drill with the choice given; the same player (the same traits
// and luck) for both choices.
PlayerRun SimulatePlayer(QuestionChoice choice, const SimulationSettings& settings, int player);

struct ChoiceSummary {
    double meanQuestions = 0;
    double spread = 0; // standard deviation over the players
    int medianQuestions = 0;
    int players = 0;
    int reached = 0;
};

ChoiceSummary Summarize(const std::vector<PlayerRun>& runs);

// Next-answer log loss over the players' histories, each scored on the later
// half of its questions: counting (share right per place), the model with the
// published weights, and the model with weights fitted to the earlier half.
struct LogLossComparison {
    PredictionScore shareRight;
    PredictionScore published;
    PredictionScore fitted;
};

LogLossComparison CompareLogLoss(const std::vector<PlayerRun>& runs);

std::string ChoiceName(QuestionChoice choice);
