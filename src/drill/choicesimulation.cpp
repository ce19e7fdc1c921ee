/*
 * Runs one simulated player through a fretboard drill until every place reaches the target recall
 * or the question cap, then summarizes many runs and scores predictions. SimulatePlayer keeps a
 * simulated clock that the chooser reads by reference, feeds each answer both to the run's
 * per-place history and to the chooser, and in weakest-first mode refits the chooser's model from
 * those histories at fixed question counts. Summarize and CompareLogLoss only read finished runs.
 */
#include "drill/choicesimulation.h"

#include "drill/simulatedlearner.h"
#include "drill/weakestchooser.h"
#include "instrument/guitarmodel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FirstString = 1;
constexpr int LastString = 6;
constexpr int LastFret = 12;
// Answers carry wall-clock-like times; any fixed start will do.
constexpr int64_t StartMs = 1800000000000;
// Weights fitted before move only a little at the next fit.
constexpr double RefitStep = 0.25;

// The seeds of one player: its traits and luck, the drill's draw, the chooser's draw.
uint32_t seedOf(const SimulationSettings& settings, int player, uint32_t part)
{
    // seed_seq mixes the settings seed, player and part, so a player's three draws are separate
    // streams and part 0, the learner, is the same for both choices.
    std::seed_seq sequence{settings.seed, static_cast<uint32_t>(player), part};
    uint32_t seed = 0;
    sequence.generate(&seed, &seed + 1);
    return seed;
}

std::vector<QuestionPlace> guitarArea()
{
    std::vector<QuestionPlace> places;
    // String-major order, 6 strings by 13 frets, 78 places; indexInArea relies on this order.
    for (int string = FirstString; string <= LastString; ++string)
        for (int fret = 0; fret <= LastFret; ++fret)
            places.push_back({string, fret});
    return places;
}

size_t indexInArea(int string, int fret)
{
    // Example: string 2, fret 3 gives 1 * 13 + 3 = 16.
    return static_cast<size_t>((string - FirstString) * (LastFret + 1) + fret);
}

// Answers from `fromMs` on are scored; a player's split is the time of the
// middle one of its answers.
int64_t middleAnswerMs(const std::vector<PlaceHistory>& histories)
{
    std::vector<int64_t> times;
    for (const PlaceHistory& history : histories)
        for (const PlaceAnswer& answer : history)
            times.push_back(answer.timeMs);
    if (times.empty())
        return StartMs;
    // Takes index size / 2: 5 times give the third smallest, 4 times the third smallest too.
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    return times[times.size() / 2];
}

std::vector<PlaceHistory> before(const std::vector<PlaceHistory>& histories, int64_t untilMs)
{
    std::vector<PlaceHistory> early;
    early.reserve(histories.size());
    for (const PlaceHistory& history : histories) {
        PlaceHistory kept;
        for (const PlaceAnswer& answer : history)
            if (answer.timeMs < untilMs)
                kept.push_back(answer);
        early.push_back(std::move(kept));
    }
    return early;
}

void add(PredictionScore& total, const PredictionScore& part)
{
    // Mean of both losses weighted by their counts: 2.0 over 100 and 1.0 over 300 give 1.25; with
    // no predictions the loss stays as it was.
    const int64_t predicted = total.predicted + part.predicted;
    if (predicted > 0)
        total.logLoss = (total.logLoss * static_cast<double>(total.predicted) +
                         part.logLoss * static_cast<double>(part.predicted)) /
                        static_cast<double>(predicted);
    total.predicted = predicted;
}

} // namespace

std::string ChoiceName(QuestionChoice choice)
{
    return choice == QuestionChoice::Even ? "even" : "weakest";
}

PlayerRun SimulatePlayer(QuestionChoice choice, const SimulationSettings& settings, int player)
{
    GuitarModel guitar;
    TVtrDrill drill(guitar);
    drill.DrillType = settings.type;
    drill.FromString = FirstString;
    drill.ToString = LastString;
    drill.FromFret = 0;
    drill.ToFret = LastFret;
    drill.Seed(seedOf(settings, player, 1));

    const std::vector<QuestionPlace> area = guitarArea();
    SimulatedLearner learner(area, seedOf(settings, player, 0), StartMs);
    int64_t now = StartMs;
    // Built in both modes so Record runs for either choice, but only Weakest wires it into the
    // drill.
    TWeakestChooser chooser(seedOf(settings, player, 2));
    chooser.NowSource = [&now] { return now; };
    chooser.RecallSpread = settings.recallSpread;
    chooser.LookAheadMs = settings.lookAheadMs;
    if (choice == QuestionChoice::Weakest) {
        drill.Chooser = &chooser;
        drill.WeakestFirst = true;
    }

    bool fittedOnce = false;
    PlayerRun run;
    run.histories.resize(area.size());
    while (run.questions < settings.maxQuestions) {
        // The goal is checked before each question, so a player already at the goal is asked none.
        if (learner.WeakestRecall(now) >= TargetRecall) {
            run.reached = true;
            break;
        }
        drill.ChooseQuestion();
        ++run.questions;
        const size_t place = indexInArea(drill.QStringNumber, drill.QFret);
        // One question can yield several answers; each moves the clock to its own time before the
        // pause is added.
        for (const PlaceAnswer& answer : learner.AnswerQuestion(place, now)) {
            run.histories[place].push_back(answer);
            chooser.Record(drill.QStringNumber, drill.QFret, answer);
            ++run.answers;
            now = answer.timeMs;
        }
        now += SimulatedLearner::PauseMs;
        if (choice == QuestionChoice::Weakest && settings.refitEvery > 0 &&
            run.questions % settings.refitEvery == 0) {
            // The first successful fit replaces the weights outright, later ones move a quarter of
            // the way; a failed fit keeps the model and leaves the next try a full step.
            const double step = fittedOnce ? RefitStep : 1.0;
            if (const std::optional<MemoryModel> fitted =
                    FitMemoryModel(run.histories, chooser.Model(), step)) {
                chooser.SetModel(*fitted);
                fittedOnce = true;
            }
        }
    }
    return run;
}

ChoiceSummary Summarize(const std::vector<PlayerRun>& runs)
{
    ChoiceSummary summary;
    summary.players = static_cast<int>(runs.size());
    if (runs.empty())
        return summary;
    std::vector<int> questions;
    double sum = 0;
    for (const PlayerRun& run : runs) {
        questions.push_back(run.questions);
        sum += run.questions;
        summary.reached += run.reached ? 1 : 0;
    }
    summary.meanQuestions = sum / static_cast<double>(runs.size());
    double squares = 0;
    for (int count : questions)
        squares += (count - summary.meanQuestions) * (count - summary.meanQuestions);
    // Divides by the player count, not one less.
    summary.spread = std::sqrt(squares / static_cast<double>(runs.size()));
    std::sort(questions.begin(), questions.end());
    // An even count takes the upper middle: 10, 20, 30, 40 give 30.
    summary.medianQuestions = questions[questions.size() / 2];
    return summary;
}

LogLossComparison CompareLogLoss(const std::vector<PlayerRun>& runs)
{
    LogLossComparison comparison;
    for (const PlayerRun& run : runs) {
        const int64_t split = middleAnswerMs(run.histories);
        // The earlier half sets the first-answer share and the fitted weights; all three are
        // scored from the split on, and a failed fit scores the published model instead.
        const std::vector<PlaceHistory> early = before(run.histories, split);
        const double firstRecall = ShareOfFirstAnswersRight(early);
        const MemoryModel published(MemoryModel::PublishedWeights(), firstRecall);
        const std::optional<MemoryModel> fitted = FitMemoryModel(early, published);
        add(comparison.shareRight, ScoreShareRight(run.histories, firstRecall, split));
        add(comparison.published, ScoreModel(published, run.histories, split));
        add(comparison.fitted, ScoreModel(fitted ? *fitted : published, run.histories, split));
    }
    return comparison;
}
