#pragma once

#include "drill/memorymodel.h"
#include "drill/questionchooser.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// "Weakest first": the next question is drawn with weights that favour the
// places the player is least likely to answer right and fast now. Every
// place of the area still comes up at least once in every 3 x area-size
// questions, and no place twice in a row (unless the area has one place).
class TWeakestChooser : public QuestionChooser {
public:
    // Strings 0..8 (a 6-string bass starts at 0, a custom instrument has up
    // to 8), frets 0..24.
    static constexpr int MaxString = 8;
    static constexpr int MaxFret = 24;
    // A place must come back within this many times the area's size in questions.
    static constexpr int StarvationFactor = 3;

    explicit TWeakestChooser(uint32_t seed = std::random_device{}());

    // The current time in the answers' own milliseconds; without it, the
    // time of the latest answer recorded.
    std::function<int64_t()> NowSource;

    // How sharply the draw leans to the weakest place: a place whose recall
    // is this much above the weakest one's is e times less likely to be asked.
    double RecallSpread = 0.05;
    // Places are weighed by their recall this long from now, when the drill
    // may come back to them: a place just learnt but quickly forgotten then
    // counts among the weak ones.
    int64_t LookAheadMs = 120000;

    void SetModel(const MemoryModel& model) { m_model = model; }
    const MemoryModel& Model() const { return m_model; }

    // Folds one answer of a place into its memory; a place off the board is ignored.
    void Record(int string, int fret, const PlaceAnswer& answer);
    // Forgets every answer (another instrument or tuning).
    void ForgetAll();
    // The chance the place is answered right and fast now.
    double Recall(int string, int fret) const;
    double RecallAt(int string, int fret, int64_t nowMs) const;

    size_t Choose(const std::vector<QuestionPlace>& candidates, const std::vector<bool>& passOver,
                  const QuestionPlace* previous) override;

    void Seed(uint32_t seed) { m_random.seed(seed); }

private:
    static constexpr int PlaceCount = (MaxString + 1) * (MaxFret + 1);
    static int indexOf(int string, int fret);
    int64_t now() const;
    void startRoundIfAreaChanged(const std::vector<QuestionPlace>& candidates);
    // The candidate that must be asked now so that none waits too long, or -1.
    int dueCandidate(const std::vector<QuestionPlace>& candidates, const std::vector<bool>& passOver,
                     int excluded) const;
    size_t weightedDraw(const std::vector<QuestionPlace>& candidates, const std::vector<bool>& passOver,
                        int excluded);

    MemoryModel m_model;
    std::array<PlaceMemory, PlaceCount> m_memory{};
    std::array<int64_t, PlaceCount> m_lastAsked{};
    std::vector<QuestionPlace> m_area;
    int64_t m_question = 0;
    int64_t m_latestAnswerMs = 0;
    std::mt19937 m_random;
};
