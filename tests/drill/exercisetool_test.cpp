// quillon-tool exercise, run as a user would run it.
#include "drill/exercisewalk.h"
#include "instrument/guitarmodel.h"

#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the tool printed, line by line.
struct RunResult {
    // Starts at -1, but run() always overwrites it with the tool's real exit status.
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string err;
};

class ExerciseToolTest : public ::testing::Test {
protected:
    // Every test here is skipped, not failed, when BuiltTool() gives an empty path.
    void SetUp() override
    {
        if (quillon::test::BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
    }

    // Puts the "exercise" subcommand in front of the given arguments, then returns the exit code,
    // standard output split into lines, and standard error.
    RunResult run(const QStringList& args)
    {
        const quillon::test::ToolRun ran = quillon::test::RunTool(QStringList{QStringLiteral("exercise")} + args);
        return {ran.exitCode, ran.lines(), ran.err};
    }
};

TEST_F(ExerciseToolTest, PrintsTheGuitarShuttleOneStepALine)
{
    const RunResult shuttle = run({QStringLiteral("0")});
    ASSERT_EQ(shuttle.exitCode, 0) << shuttle.err;
    // 156 lines is 6 strings times 26 steps. Each string goes up frets 0..12 and back down 12..0.
    ASSERT_EQ(shuttle.lines.size(), 156u);
    // step string fret note name flat colour
    EXPECT_EQ(shuttle.lines[0], "1 6 0 40 E 0 44");
    EXPECT_EQ(shuttle.lines[2], "3 6 2 42 F# 0 46");
    // Step 14 is the turn at fret 12: note 40+12=52, spelled flat. Its colour is 28 plus pitch
    // class 4, which is 32.
    EXPECT_EQ(shuttle.lines[13], "14 6 12 52 E 1 32");
    EXPECT_EQ(shuttle.lines[14], "15 6 11 51 Eb 1 31");
    EXPECT_EQ(shuttle.lines[155], "156 1 0 64 E 1 32");
}

TEST_F(ExerciseToolTest, PrintsTheWalkTheDrillBuildsForTheInstrumentAsked)
{
    GuitarModel bass;
    bass.SetFlag(GuitarModel::flBass, true);
    bass.SetOption(GuitarModel::opBassStrings, 6);
    ExerciseWalk walk;
    ASSERT_TRUE(walk.Build(ekZigZag, bass));

    // The fixture also builds the zig-zag walk in process for a six-string bass, so this test
    // expects the tool's kind argument 2 to select that walk and to print every one of its steps
    // unchanged.
    const RunResult printed =
        run({QStringLiteral("--instrument"), QStringLiteral("bass6"), QStringLiteral("2")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    ASSERT_EQ(printed.lines.size(), static_cast<size_t>(walk.Count()));
    for (int i = 0; i < walk.Count(); ++i) {
        const ExerciseStep& step = walk.Step(i);
        // Builds the line the way the tool prints it: a 1-based step number, then string, fret,
        // note and name, then the flat flag as 1 or 0, then the colour.
        const std::string expected = std::to_string(i + 1) + " " + std::to_string(step.string) + " " +
                                     std::to_string(step.fret) + " " + std::to_string(step.note) + " " +
                                     step.name + " " + (step.flat ? "1" : "0") + " " +
                                     std::to_string(step.colour);
        ASSERT_EQ(printed.lines[static_cast<size_t>(i)], expected) << "step " << i + 1;
    }
}

TEST_F(ExerciseToolTest, BadArgumentsAreUsageErrors)
{
    // Covers no kind, a kind past the list, a negative kind, a word, two kinds, --instrument with
    // no value, an unknown instrument, and --frets 19. Every one must exit 2, print nothing on
    // stdout, and show usage on stderr.
    const QStringList cases[] = {
        {},
        {QStringLiteral("12")},
        {QStringLiteral("-1")},
        {QStringLiteral("two")},
        {QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("1"), QStringLiteral("--instrument")},
        {QStringLiteral("1"), QStringLiteral("--instrument"), QStringLiteral("banjo")},
        {QStringLiteral("1"), QStringLiteral("--frets"), QStringLiteral("19")}};
    for (const QStringList& args : cases) {
        const RunResult result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.lines.empty()) << args.join(u' ').toStdString();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.join(u' ').toStdString();
    }
}

TEST_F(ExerciseToolTest, AStringTheInstrumentLacksIsReportedNotPrinted)
{
    // Kind 4 walks string 0, which only the 6-string bass has.
    const RunResult guitar = run({QStringLiteral("4")});
    // Exit code 1 means the walk could not be built, which is different from the usage error 2.
    // The message is the same text that ExerciseWalk::Error() gives when it fails with no steps
    // built.
    EXPECT_EQ(guitar.exitCode, 1);
    EXPECT_TRUE(guitar.lines.empty());
    EXPECT_NE(guitar.err.find("Error AN 0"), std::string::npos) << guitar.err;

    const RunResult bass =
        run({QStringLiteral("4"), QStringLiteral("--instrument"), QStringLiteral("bass6")});
    ASSERT_EQ(bass.exitCode, 0) << bass.err;
    ASSERT_EQ(bass.lines.size(), 26u);
    // String 0 of the six-string bass sounds note 48 open. That is pitch class 0, so its sharp
    // colour is 40.
    EXPECT_EQ(bass.lines[0], "1 0 0 48 C 0 40");
}

} // namespace
