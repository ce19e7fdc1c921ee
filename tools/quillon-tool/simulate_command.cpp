// quillon-tool drill simulate: simulated players answer a question-and-answer
// drill over frets 0 to 12 of a guitar until every place is answered right
// with a chance of at least 0.9; the even choice of questions against
// "Weakest first", and how well the memory model foresees each next answer.
#include "simulate_command.h"
#include "toolcommand.h"

#include "base/textutil.h"
#include "drill/choicesimulation.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed under every usage error and registered as the help text.
const char* const Usage =
    "drill simulate --players N --choice even|weakest [--type 3|4] [--seed S]\n"
    "                                             simulated players (each place with its own difficulty\n"
    "                                             and forgetting) drill frets 0 to 12 of a guitar; prints\n"
    "                                             per choice the mean number of questions until every place\n"
    "                                             is answered right with p >= 0.9 and its spread, and the\n"
    "                                             memory model's log loss on the next answer against the\n"
    "                                             share of right answers per place (--choice may be given\n"
    "                                             twice; type 3 position to note (default), 4 note to "
    "position)";

// Upper bound for --players; the runs for one choice are all kept in memory at once.
constexpr int MaxPlayers = 100000;
// Each player's weights are fitted once more for the log loss: the first
// players are enough for that figure and keep the run short.
constexpr size_t LogLossPlayers = 20;

// Exit code 2 for a wrong command line; the simulation itself always returns 0.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool drill simulate: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

// players stays 0 until given. choices keeps its first-given order without duplicates, and
// settings starts from the SimulationSettings defaults.
struct SimulateArguments {
    int players = 0;
    std::vector<QuestionChoice> choices;
    SimulationSettings settings;
};

// Returns an empty string on success, otherwise the message for usageError. Every option needs a
// value. A repeated --players, --type or --seed keeps the last value, while --choice collects each
// distinct value once, so "--choice even --choice even" gives one run.
std::string parseArguments(const std::vector<std::string>& args, SimulateArguments& out)
{
    bool playersGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option != "--players" && option != "--choice" && option != "--type" && option != "--seed")
            return StartsWith(option, "--") ? "unknown option " + option
                                            : "unexpected argument \"" + option + "\"";
        if (i + 1 >= args.size())
            return option + " needs a value";
        const std::string& value = args[++i];
        if (option == "--players") {
            const std::optional<int> players = ParseInt(value);
            if (!players || *players < 1 || *players > MaxPlayers)
                return "--players is a number from 1 to " + std::to_string(MaxPlayers) + ", not \"" + value +
                       "\"";
            out.players = *players;
            playersGiven = true;
        } else if (option == "--choice") {
            if (value != "even" && value != "weakest")
                return "--choice is even or weakest, not \"" + value + "\"";
            const QuestionChoice choice = value == "even" ? QuestionChoice::Even : QuestionChoice::Weakest;
            if (std::find(out.choices.begin(), out.choices.end(), choice) == out.choices.end())
                out.choices.push_back(choice);
        } else if (option == "--type") {
            const std::optional<int> type = ParseInt(value);
            if (!type || (*type != dtPosToNote && *type != dtNoteToPos))
                return "--type is 3 (position to note) or 4 (note to position), not \"" + value + "\"";
            out.settings.type = static_cast<TDrillType>(*type);
        } else {
            const std::optional<int> seed = ParseInt(value);
            // Only values from 0 to INT_MAX can be given, although the seed is stored unsigned.
            if (!seed || *seed < 0)
                return "--seed is a number from 0 up, not \"" + value + "\"";
            out.settings.seed = static_cast<uint32_t>(*seed);
        }
    }
    if (!playersGiven)
        return "--players is missing";
    if (out.choices.empty())
        return "--choice is missing";
    return {};
}

void printSummary(QuestionChoice choice, const ChoiceSummary& summary)
{
    std::printf("%-8s mean %.1f questions, spread (sd) %.1f, median %d; %d of %d players reached the goal\n",
                ChoiceName(choice).c_str(), summary.meanQuestions, summary.spread, summary.medianQuestions,
                summary.reached, summary.players);
}

void printLogLoss(QuestionChoice choice, const LogLossComparison& loss)
{
    std::printf("%-8s share right per place %.4f | model, published weights %.4f | model, fitted weights %.4f"
                " (%lld answers)\n",
                ChoiceName(choice).c_str(), loss.shareRight.logLoss, loss.published.logLoss,
                loss.fitted.logLoss, static_cast<long long>(loss.fitted.predicted));
}

} // namespace

// For each choice, in the order given, every player index is simulated and summarised. Output is
// flushed before the slower log-loss step, and only the first LogLossPlayers runs are passed to
// CompareLogLoss.
int SimulateCommand(const std::vector<std::string>& args)
{
    SimulateArguments arguments;
    const std::string problem = parseArguments(args, arguments);
    if (!problem.empty())
        return usageError(problem);

    std::printf("drill simulate: type %d (%s), %d players, seed %u, guitar strings 1 to 6, frets 0 to 12\n",
                static_cast<int>(arguments.settings.type),
                arguments.settings.type == dtPosToNote ? "position to note" : "note to position",
                arguments.players, arguments.settings.seed);
    std::printf("questions until every place is answered right with p >= %.1f (a player stops at %d):\n",
                TargetRecall, arguments.settings.maxQuestions);
    std::vector<std::pair<QuestionChoice, LogLossComparison>> losses;
    std::vector<ChoiceSummary> summaries;
    for (QuestionChoice choice : arguments.choices) {
        std::vector<PlayerRun> runs;
        runs.reserve(static_cast<size_t>(arguments.players));
        for (int player = 0; player < arguments.players; ++player)
            runs.push_back(SimulatePlayer(choice, arguments.settings, player));
        summaries.push_back(Summarize(runs));
        printSummary(choice, summaries.back());
        std::fflush(stdout);
        // With 5 players, all 5 runs are kept, and with 500, the first 20.
        runs.resize(std::min(runs.size(), LogLossPlayers));
        losses.emplace_back(choice, CompareLogLoss(runs));
    }
    // Only when both choices ran; the ratio always puts weakest over even, whatever order they
    // were given in. For example, means of 150 and 200 print 0.750.
    if (summaries.size() == 2 && summaries[0].meanQuestions > 0) {
        const bool evenFirst = arguments.choices[0] == QuestionChoice::Even;
        const ChoiceSummary& even = evenFirst ? summaries[0] : summaries[1];
        const ChoiceSummary& weakest = evenFirst ? summaries[1] : summaries[0];
        std::printf("weakest / even: %.3f\n", weakest.meanQuestions / even.meanQuestions);
    }
    std::printf("log loss on the next answer, later half of the answers of the first %zu players (lower is "
                "better):\n",
                std::min(static_cast<size_t>(arguments.players), LogLossPlayers));
    for (const auto& [choice, loss] : losses)
        printLogLoss(choice, loss);
    return 0;
}

namespace {

// Listed in the help; "quillon-tool drill simulate ..." reaches it through the drill command.
const ToolCommand command("drill simulate", Usage, SimulateCommand);

} // namespace
