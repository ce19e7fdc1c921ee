// quillon-tool exercise: the walk of a special exercise on an instrument,
// one step a line, as the drill plays it.
#include "page_tool_setup.h"
#include "toolcommand.h"

#include "base/textutil.h"
#include "drill/exercisewalk.h"
#include "instrument/guitarmodel.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shown after every argument error and passed to the command registration, so the help text and
// the error text are the same. The KIND range it lists, 0 to 11, matches the error message in
// parseArguments.
const char* const Usage =
    "exercise KIND [--instrument guitar|bass4|bass5|bass6|custom|mandolin]\n"
    "                                             print a special exercise's walk, one step a line:\n"
    "                                             step (from 1) string fret note name flat colour;\n"
    "                                             KIND 0 Shuttle, 1 Comb, 2 Zig-zag, 3 Criss-cross,\n"
    "                                             4..11 one string (0..7) up and back";

// Argument mistakes exit with 2. A walk that cannot be built exits with 1, so scripts can tell the
// two apart.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool exercise: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

struct ExerciseArguments {
    int kind = 0;
    std::string instrument = "guitar";
};

// Empty when the arguments are good, else what is wrong with them.
std::string parseArguments(const std::vector<std::string>& args, ExerciseArguments& out)
{
    // Kept optional so that a KIND of 0 still counts as given, and so a second bare word can be
    // refused as a duplicate.
    std::optional<int> kind;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--instrument") {
            // A trailing --instrument with nothing after it is refused here. Without this check,
            // args[++i] would read past the end.
            if (i + 1 >= args.size())
                return "--instrument needs a value";
            // Advancing i consumes the value, so the loop never treats the instrument name as
            // KIND. The name is checked right away, so an unknown one stops parsing.
            out.instrument = args[++i];
            if (!pagetool::knownKind(out.instrument))
                return "unknown instrument \"" + out.instrument + "\"";
        } else if (StartsWith(arg, "--")) {
            return "unknown option " + arg;
        } else if (kind) {
            return "one KIND only";
        } else {
            // A word that does not parse, or a number that IsExerciseKind refuses, is quoted back
            // in the error.
            kind = ParseInt(arg);
            if (!kind || !IsExerciseKind(*kind))
                return "KIND is a number from 0 to 11, not \"" + arg + "\"";
        }
    }
    if (!kind)
        return "KIND is missing";
    // out.kind is written only when every argument passed. out.instrument may already hold a new
    // value when parsing fails, but the caller then ignores it.
    out.kind = *kind;
    return {};
}

int exerciseCommand(const std::vector<std::string>& args)
{
    ExerciseArguments arguments;
    const std::string problem = parseArguments(args, arguments);
    if (!problem.empty())
        return usageError(problem);

    GuitarModel instrument;
    // The instrument kind must be set before Build, because the walk is built against that
    // instrument. When Build returns false, Error() supplies the reason printed below.
    pagetool::setKind(instrument, arguments.instrument);
    ExerciseWalk walk;
    if (!walk.Build(arguments.kind, instrument)) {
        std::fprintf(stderr, "quillon-tool exercise: no walk of kind %d for --instrument %s: %s\n",
                     arguments.kind, arguments.instrument.c_str(), walk.Error().c_str());
        return 1;
    }
    for (int i = 0; i < walk.Count(); ++i) {
        const ExerciseStep& step = walk.Step(i);
        // One line per step: the 1-based step number, then string, fret, note, name, flat as 1 or
        // 0, and colour.
        std::printf("%d %d %d %d %s %d %d\n", i + 1, step.string, step.fret, step.note, step.name.c_str(),
                    step.flat ? 1 : 0, step.colour);
    }
    return 0;
}

const ToolCommand command("exercise", Usage, exerciseCommand);

} // namespace
