#pragma once

#include <array>
#include <cstdint>

// How one answer was judged.
enum class AnswerVerdict : uint8_t { Right, Wrong, WrongOctave, Slow };

// One answer of a place: when it was given, its verdict and how long it took.
struct PlaceAnswer {
    int64_t timeMs = 0;
    AnswerVerdict verdict = AnswerVerdict::Right;
    int32_t responseMs = 0;
};

// What the model knows of one place after folding in its answers.
struct PlaceMemory {
    double stability = 0;  // days until recall falls to 90 %; 0 while the place has no answer
    double difficulty = 0; // 1 (easy) .. 10 (hard)
    int64_t reviewMs = 0;  // the last answer that counted as a review
    int64_t answerMs = 0;  // the last answer of any kind
    bool lastWrong = false;
    int32_t answers = 0;

    bool known() const { return stability > 0; }
};

// The memory of one place of the fingerboard, after the published FSRS model
// (version 6: stability, difficulty and a power-law forgetting curve), with
// its published default weights until weights fitted to the player's own
// answers replace them.
//
// A drill asks the same place again at once after a wrong answer; those
// answers are part of the same question and not a new review, so the model
// neither learns from them nor predicts them.
class MemoryModel {
public:
    static constexpr int WeightCount = 21;
    using Weights = std::array<double, WeightCount>;

    // The grades of the published model: again, hard, good, easy.
    enum Grade { gAgain = 1, gHard = 2, gGood = 3, gEasy = 4 };

    // A right answer this quick counts as easy.
    static constexpr int32_t EasyResponseMs = 1500;
    // An answer of a place that follows a wrong answer of that place this
    // soon is the drill asking again, not a new question.
    static constexpr int64_t RetryWindowMs = 60000;
    // The shortest stability kept, in days (about a second): drill answers
    // come seconds apart, far below the model's usual day.
    static constexpr double MinStability = 1e-5;

    MemoryModel();
    explicit MemoryModel(const Weights& weights, double firstRecall = DefaultFirstRecall);

    static const Weights& PublishedWeights();
    static const Weights& LowerBounds();
    static const Weights& UpperBounds();
    static constexpr double DefaultFirstRecall = 0.1;

    const Weights& weights() const { return m_w; }
    // The chance that a place never answered before is answered right.
    double firstRecall() const { return m_firstRecall; }

    // The chance that the next answer of the place, at `nowMs`, is right and in time.
    double Recall(const PlaceMemory& memory, int64_t nowMs) const;
    // Folds one answer into the place's memory.
    void Record(PlaceMemory& memory, const PlaceAnswer& answer) const;

    static Grade GradeOf(const PlaceAnswer& answer);
    static bool IsRetry(const PlaceMemory& memory, const PlaceAnswer& answer);
    // Right and in time: what Recall predicts.
    static bool Succeeded(const PlaceAnswer& answer);

private:
    double forgettingCurve(double elapsedDays, double stability) const;
    double initialDifficulty(int grade) const;
    double nextDifficulty(double difficulty, int grade) const;
    double recallStability(double difficulty, double stability, double recall, int grade) const;
    double forgetStability(double difficulty, double stability, double recall) const;

    Weights m_w;
    double m_firstRecall;
};
