// quillon-tool drill simulate, run as a user would run it to repeat the
// figures of "Weakest first" against the even choice.
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using quillon::test::ToolRun;

class SimulateToolTest : public ::testing::Test {
protected:
    // Every test here is skipped, not failed, when BuiltTool() gives an empty path.
    void SetUp() override
    {
        if (quillon::test::BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
    }

    // Puts "drill simulate" in front of the arguments and allows each run up to 600000 ms, ten
    // minutes.
    ToolRun run(const QStringList& args)
    {
        quillon::test::ToolRunOptions options;
        options.timeoutMs = 600000;
        return quillon::test::RunTool(QStringList{QStringLiteral("drill"), QStringLiteral("simulate")} + args,
                                      options);
    }
};

TEST_F(SimulateToolTest, PrintsTheQuestionsPerChoiceAndTheLogLossesSideBySide)
{
    const ToolRun result = run({"--players", "1", "--choice", "even", "--choice", "weakest", "--seed", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    double mean[2] = {-1, -1};
    int reached[2] = {-1, -1};
    int players = 0;
    // The trailing space is part of each name, and the scan starts after the name's length, just
    // before " mean".
    const char* names[2] = {"even ", "weakest "};
    for (int i = 0; i < 2; ++i) {
        const std::string line = result.line(names[i]);
        ASSERT_FALSE(line.empty()) << result.out;
        double spread = -1;
        int median = -1;
        std::sscanf(line.c_str() + std::string(names[i]).size(),
                    " mean %lf questions, spread (sd) %lf, median %d; %d of %d", &mean[i], &spread, &median,
                    &reached[i], &players);
        EXPECT_GT(mean[i], 0) << line;
        // With a single player the standard deviation is 0, and that player must have reached the
        // goal under both choices.
        EXPECT_EQ(spread, 0) << "one player: no spread";
        EXPECT_EQ(reached[i], 1) << line;
    }
    double ratio = -1;
    std::sscanf(result.line("weakest / even:").c_str(), "weakest / even: %lf", &ratio);
    // The printed ratio must match weakest mean over even mean to 0.001.
    EXPECT_NEAR(ratio, mean[1] / mean[0], 0.001);

    // The log losses follow, one line per choice, three figures each.
    const std::string header = "log loss on the next answer";
    const size_t at = result.out.find(header);
    ASSERT_NE(at, std::string::npos) << result.out;
    double share = -1, published = -1, fitted = -1;
    // The search starts at the header, so it skips the earlier "even " summary line; the +6 steps
    // past "\neven ".
    const size_t even = result.out.find("\neven ", at);
    ASSERT_NE(even, std::string::npos);
    std::sscanf(result.out.c_str() + even + 6,
                " share right per place %lf | model, published weights %lf | model, fitted weights %lf",
                &share, &published, &fitted);
    EXPECT_GT(share, 0);
    EXPECT_GT(published, 0);
    EXPECT_GT(fitted, 0);
    // Only the fitted figure is compared, and only against the share-right figure.
    EXPECT_LT(fitted, share);
}

TEST_F(SimulateToolTest, BadArgumentsAreUsageErrors)
{
    // Covers a missing --players or --choice, zero players, an unknown choice, the unknown options
    // --type and --speed, a negative seed, and --players with no value. Each must exit 2, show
    // usage on stderr and print nothing on stdout.
    for (const QStringList& args :
         {QStringList{"--choice", "even"}, QStringList{"--players", "2"},
          QStringList{"--players", "0", "--choice", "even"},
          QStringList{"--players", "2", "--choice", "best"},
          QStringList{"--players", "2", "--choice", "even", "--type", "2"},
          QStringList{"--players", "2", "--choice", "even", "--seed", "-4"}, QStringList{"--players"},
          QStringList{"--players", "2", "--choice", "even", "--speed", "3"}}) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.out.empty()) << args.join(u' ').toStdString();
    }
}

} // namespace
