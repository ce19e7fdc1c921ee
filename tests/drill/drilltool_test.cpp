// quillon-tool drill soak, run as a user would run it: a question-and-answer
// drill over many answers, checked afterwards for notes left sounding and for
// a progress map that holds exactly the recorded answers.
#include "support/toolrun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using quillon::test::ToolRun;

struct Figures {
    long long asked = -1, again = -1, given = -1, right = -1, wrong = -1, slow = -1, notRecorded = -1;
    long long asGiven = -1, judged = -1, sounding = -1, afterStop = -1;
    long long mapRecorded = -1, placesHolding = -1, places = -1, held = -1, expectedHeld = -1;
};

Figures figures(const ToolRun& run)
{
    Figures f;
    std::sscanf(run.line("questions asked:").c_str(), "questions asked: %lld (%lld", &f.asked, &f.again);
    std::sscanf(run.line("answers given:").c_str(),
                "answers given: %lld (right %lld / wrong %lld / slow %lld / not recorded %lld)", &f.given,
                &f.right, &f.wrong, &f.slow, &f.notRecorded);
    std::sscanf(run.line("verdicts").c_str(), "verdicts as the answers deserve: %lld of %lld", &f.asGiven,
                &f.judged);
    long long messages = 0;
    long long misses = 0;
    std::sscanf(run.line("notes still sounding:").c_str(),
                "notes still sounding: %lld (MIDI messages %lld, after the stop %lld)", &f.sounding,
                &messages, &f.afterStop);
    std::sscanf(
        run.line("progress map").c_str(),
        "progress map, frets 0 to 3: %lld recorded answers; %lld of %lld places hold them (%lld answers "
        "held, %lld of them misses; expected %lld held)",
        &f.mapRecorded, &f.placesHolding, &f.places, &f.held, &misses, &f.expectedHeld);
    return f;
}

class DrillToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (quillon::test::BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
    }

    ToolRun run(const QStringList& args)
    {
        quillon::test::ToolRunOptions options;
        options.timeoutMs = 300000;
        return quillon::test::RunTool(QStringList{QStringLiteral("drill")} + args, options);
    }
};

TEST_F(DrillToolTest, SoaksEachDrillWithEachKindOfAnswerAndEveryCheckHolds)
{
    struct Case {
        const char* type;
        const char* answers;
        const char* instrument;
        int questions;
    };
    const Case cases[] = {
        {"3", "mixed", "guitar", 1500}, {"4", "mixed", "guitar", 1500}, {"3", "right", "guitar", 200},
        {"4", "right", "bass5", 200},   {"3", "wrong", "guitar", 100},  {"4", "wrong", "mandolin", 100},
        {"4", "mixed", "custom", 600},
    };
    for (const Case& c : cases) {
        const QStringList args{
            QStringLiteral("soak"),        QStringLiteral("--type"),       QLatin1String(c.type),
            QStringLiteral("--questions"), QString::number(c.questions),   QStringLiteral("--answers"),
            QLatin1String(c.answers),      QStringLiteral("--instrument"), QLatin1String(c.instrument)};
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(result.line("result:"), "result: every check holds") << result.out;
        const Figures f = figures(result);

        EXPECT_EQ(f.asked, c.questions);
        EXPECT_EQ(f.given, c.questions);
        EXPECT_EQ(f.right + f.wrong + f.slow + f.notRecorded, f.given);
        EXPECT_EQ(f.asGiven, f.judged);
        EXPECT_EQ(f.judged, c.questions);
        EXPECT_EQ(f.sounding, 0);
        EXPECT_EQ(f.afterStop, 0);
        EXPECT_GT(f.places, 0);
        EXPECT_EQ(f.placesHolding, f.places);
        EXPECT_EQ(f.held, f.expectedHeld);
        const std::string answers = c.answers;
        if (answers == "right") {
            EXPECT_EQ(f.right, c.questions);
            EXPECT_EQ(f.again, 0);
        } else if (answers == "wrong") {
            EXPECT_EQ(f.wrong, c.questions);
            // The first question is asked again after every wrong answer.
            EXPECT_EQ(f.again, c.questions - 1);
            EXPECT_LE(f.held, 21) << "one place, one history word";
        } else {
            EXPECT_GT(f.right, 0);
            EXPECT_GT(f.wrong, 0);
            EXPECT_GT(f.slow, 0);
            EXPECT_GT(f.notRecorded, 0);
            EXPECT_GT(f.again, 0);
            // Only the recorded answers on frets 0 to 3 reach the map: fewer than
            // were recorded, since the drill area reaches fret 7.
            EXPECT_GT(f.mapRecorded, 0);
            EXPECT_LT(f.mapRecorded, f.right + f.wrong + f.slow);
        }
    }
}

TEST_F(DrillToolTest, BadArgumentsAreUsageErrors)
{
    const QStringList cases[] = {
        {},
        {QStringLiteral("run")},
        {QStringLiteral("soak")},
        {QStringLiteral("soak"), QStringLiteral("--type")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("1")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("5")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("three")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--questions"),
         QStringLiteral("0")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--questions"),
         QStringLiteral("-5")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--questions"),
         QStringLiteral("99999999999")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"), QStringLiteral("--answers"),
         QStringLiteral("slow")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"),
         QStringLiteral("--instrument"), QStringLiteral("banjo")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--seed"),
         QStringLiteral("1")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("extra")},
    };
    for (const QStringList& args : cases) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.out.empty()) << args.join(u' ').toStdString();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.join(u' ').toStdString();
    }
}

} // namespace
