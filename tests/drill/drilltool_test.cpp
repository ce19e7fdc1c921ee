// quillon-tool drill soak, run as a user would run it: a question-and-answer
// drill over many answers, checked afterwards for notes left sounding and for
// a progress map that holds exactly the recorded answers.
#include "base/useroptions.h"
#include "instrument/fretchoice.h"
#include "instrument/guitarmodel.h"
#include "support/testenv.h"
#include "support/toolrun.h"
#include "users/user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using quillon::test::ToolRun;

// Numbers parsed from the drill's text report. Every field starts at -1, so a report line that is
// missing or worded differently leaves -1 behind, and the equality checks then fail instead of
// passing on a silent zero.
struct Figures {
    long long asked = -1, again = -1, given = -1, right = -1, wrong = -1, slow = -1, notRecorded = -1;
    long long asGiven = -1, judged = -1, sounding = -1, afterStop = -1;
    long long mapRecorded = -1, placesHolding = -1, places = -1, held = -1, expectedHeld = -1;
};

// Finds each report line by its leading words and reads its numbers with sscanf. sscanf fills
// targets left to right and stops at the first mismatch, so a change in wording leaves the later
// fields of that line at -1. For example, "questions asked: 1500 (1499" gives asked 1500 and again
// 1499.
Figures figures(const ToolRun& run)
{
    Figures f;
    std::sscanf(run.line("questions asked:").c_str(), "questions asked: %lld (%lld", &f.asked, &f.again);
    std::sscanf(run.line("answers given:").c_str(),
                "answers given: %lld (right %lld / wrong %lld / slow %lld / not recorded %lld)", &f.given,
                &f.right, &f.wrong, &f.slow, &f.notRecorded);
    std::sscanf(run.line("verdicts").c_str(), "verdicts as the answers deserve: %lld of %lld", &f.asGiven,
                &f.judged);
    // These two only receive numbers that sit between or before checked ones in their lines.
    // Without a target the later %lld fields would not line up, but their values are never
    // compared.
    long long messages = 0;
    long long misses = 0;
    std::sscanf(run.line("notes still sounding:").c_str(),
                "notes still sounding: %lld (MIDI messages %lld, after the stop %lld)", &f.sounding,
                &messages, &f.afterStop);
    // Six numbers, in order: answers recorded in the map, places holding them, all places, answers
    // held, misses among them, and the held count expected.
    std::sscanf(
        run.line("progress map").c_str(),
        "progress map, frets 0 to 3: %lld recorded answers; %lld of %lld places hold them (%lld answers "
        "held, %lld of them misses; expected %lld held)",
        &f.mapRecorded, &f.placesHolding, &f.places, &f.held, &misses, &f.expectedHeld);
    return f;
}

// Fixture that runs the built quillon-tool through the test support helpers, always under its
// drill command.
class DrillToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping rather than failing lets the suite pass in builds that leave the tool out.
        if (quillon::test::BuiltTool().isEmpty())
            GTEST_SKIP() << "quillon-tool is not built";
    }

    ToolRun run(const QStringList& args)
    {
        quillon::test::ToolRunOptions options;
        // Five minutes, enough room for the 1500-question soaks below.
        options.timeoutMs = 300000;
        // "drill" is put in front of every argument list, so the tests' lists start at the drill's
        // own subcommand.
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
    // Both question-and-answer drill types, each kind of answer and several instruments. The mixed
    // runs are the longest so that every kind of answer turns up in them.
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
        // Every failure inside the loop then prints the command line that produced it.
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun result = run(args);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(result.line("result:"), "result: every check holds") << result.out;
        const Figures f = figures(result);

        EXPECT_EQ(f.asked, c.questions);
        EXPECT_EQ(f.given, c.questions);
        // The four kinds of answer split the answers given with no overlap and no gap. For a mixed
        // run of 1500, right, wrong, slow and not recorded must add up to exactly 1500.
        EXPECT_EQ(f.right + f.wrong + f.slow + f.notRecorded, f.given);
        EXPECT_EQ(f.asGiven, f.judged);
        EXPECT_EQ(f.judged, c.questions);
        // Nothing may still sound at the end, and no MIDI message may come after the stop.
        EXPECT_EQ(f.sounding, 0);
        EXPECT_EQ(f.afterStop, 0);
        EXPECT_GT(f.places, 0);
        // Each place the map checks must hold what the recorded answers put there. places being
        // above zero keeps this from passing on an empty map.
        EXPECT_EQ(f.placesHolding, f.places);
        EXPECT_EQ(f.held, f.expectedHeld);
        const std::string answers = c.answers;
        if (answers == "right") {
            EXPECT_EQ(f.right, c.questions);
            // Right answers never bring a question back.
            EXPECT_EQ(f.again, 0);
        } else if (answers == "wrong") {
            EXPECT_EQ(f.wrong, c.questions);
            // The first question is asked again after every wrong answer.
            EXPECT_EQ(f.again, c.questions - 1);
            EXPECT_LE(f.held, 21) << "one place, one history word";
        } else {
            // A mixed run must produce every kind of answer and at least one repeated question.
            // Otherwise the checks above would cover only part of the drill's behaviour.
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
    // Each list is malformed in one way: empty, an unknown subcommand, a missing type or a type
    // without its value, a type out of range or not a number, a question count of zero, a negative
    // count or one too large, an unknown answer mode or instrument, a negative or non-numeric
    // seed, --profile without a path, --json given a value, and a stray extra word.
    const QStringList cases[] = {
        {},
        {QStringLiteral("run")},
        {QStringLiteral("soak")},
        {QStringLiteral("soak"), QStringLiteral("--type")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("0")},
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
         QStringLiteral("-1")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--seed"),
         QStringLiteral("x")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--profile")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("--json"),
         QStringLiteral("yes")},
        {QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("4"), QStringLiteral("extra")},
    };
    for (const QStringList& args : cases) {
        const ToolRun result = run(args);
        // Exit code 2 marks a usage error, apart from the 1 that a failed check gives.
        EXPECT_EQ(result.exitCode, 2) << args.join(u' ').toStdString();
        // Nothing reaches standard output, so a script reading the report never sees a partial
        // one.
        EXPECT_TRUE(result.out.empty()) << args.join(u' ').toStdString();
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << args.join(u' ').toStdString();
    }
}

// The one JSON line of a --json run; an empty object when there is none.
QJsonObject jsonOf(const ToolRun& run)
{
    // Zero lines or several lines give an empty object, and so does a line that is not a JSON
    // object. Callers can therefore test isEmpty to catch any of these.
    const std::vector<std::string> lines = run.lines();
    if (lines.size() != 1)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(lines[0])).object();
}

long long number(const QJsonObject& object, const char* key)
{
    // A missing key or a non-integer value gives -1, which no expected count matches.
    return object.value(QLatin1String(key)).toInteger(-1);
}

TEST_F(DrillToolTest, PacingDrillsLoseNoTickAndLeaveNoNoteSounding)
{
    // Types 1 and 2 are the pacing drills, each run on two instruments.
    for (const char* type : {"1", "2"}) {
        for (const char* instrument : {"guitar", "mandolin"}) {
            SCOPED_TRACE(std::string("type ") + type + " " + instrument);
            const ToolRun result =
                run({QStringLiteral("soak"), QStringLiteral("--type"), QLatin1String(type),
                     QStringLiteral("--questions"), QStringLiteral("400"), QStringLiteral("--instrument"),
                     QLatin1String(instrument), QStringLiteral("--json")});
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            const QJsonObject report = jsonOf(result);
            ASSERT_FALSE(report.isEmpty()) << "one JSON line: " << result.out;
            EXPECT_TRUE(report.value(QLatin1String("ok")).toBool()) << result.out;
            EXPECT_EQ(number(report, "type"), std::atoi(type));
            EXPECT_EQ(number(report, "questions"), 400);
            EXPECT_EQ(number(report, "answers_shown"), 400);
            // A question and its answer take a step each, and every step ticks.
            EXPECT_EQ(number(report, "steps"), 800);
            // Every step posts a tick and every posted tick sounds, so for 400 questions both
            // counts are 800 and none are lost.
            EXPECT_EQ(number(report, "ticks_posted"), 800);
            EXPECT_EQ(number(report, "ticks_sounded"), 800);
            EXPECT_EQ(number(report, "notes_left_at_question"), 0);
            EXPECT_EQ(number(report, "notes_sounding"), 0);
            EXPECT_EQ(number(report, "messages_after_stop"), 0);
            const QJsonObject map = report.value(QLatin1String("map")).toObject();
            EXPECT_EQ(number(map, "recorded"), 0) << "pacing drills record nothing";
            EXPECT_EQ(number(map, "places_matching"), number(map, "places"));
            // "failed" lists the names of failing checks, and an empty list means every check
            // held.
            EXPECT_EQ(report.value(QLatin1String("failed")).toArray().size(), 0);
        }
    }

    // The text report, for people, says the same.
    const ToolRun text = run({QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("1"),
                              QStringLiteral("--questions"), QStringLiteral("50")});
    EXPECT_EQ(text.exitCode, 0) << text.out;
    EXPECT_EQ(text.line("answers shown:"), "answers shown: 50 of 50");
    // 50 questions give 100 steps, the same two-steps-per-question rule as the JSON figures.
    EXPECT_EQ(text.line("metronome steps:"), "metronome steps: 100; ticks posted 100, due 100, sounded 100");
    EXPECT_EQ(text.line("notes left sounding"), "notes left sounding at a new question: 0");
    EXPECT_EQ(text.line("result:"), "result: every check holds");
}

TEST_F(DrillToolTest, TheSameSeedRepeatsARunAndAnotherSeedVariesIt)
{
    // Runs a 300-question type 3 soak with the given seed and checks that the report echoes the
    // seed. It then drops the timing and memory fields, so the rest of the report can be compared
    // whole.
    const auto soak = [this](const char* seed) {
        const ToolRun result = run({QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"),
                                    QStringLiteral("--questions"), QStringLiteral("300"),
                                    QStringLiteral("--seed"), QLatin1String(seed), QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        QJsonObject report = jsonOf(result);
        EXPECT_EQ(number(report, "seed"), std::atoll(seed));
        // The machine's own figures vary from run to run.
        report.remove(QLatin1String("seconds"));
        report.remove(QLatin1String("memory_growth_kb"));
        return report;
    };
    const QJsonObject first = soak("5");
    ASSERT_FALSE(first.isEmpty());
    // QJsonObject equality compares every remaining key and value, so any difference in counts or
    // in the map fails the repeat.
    EXPECT_EQ(soak("5"), first);
    const QJsonObject other = soak("6");
    // Another seed only has to change one of these three, so a chance match in one figure does not
    // fail the test.
    EXPECT_TRUE(number(other, "right") != number(first, "right") ||
                number(other, "wrong") != number(first, "wrong") ||
                other.value(QLatin1String("map")) != first.value(QLatin1String("map")));
}

TEST_F(DrillToolTest, TheJournalHoldsExactlyTheAnswersOfEverySoakWrittenToIt)
{
    // All paths in this test live under this directory, so the unwritable case below can point
    // into a subfolder of it that does not exist.
    const auto dir = quillon::test::freshDir("soak-journal");
    const QString journal = QString::fromStdString((dir / "journal.sqlite").string());
    // Captures the shared journal path and the fixture by reference, and writes each run's answers
    // into the file it is given.
    const auto soak = [&](const char* type, const char* questions, const QString& file) {
        return run({QStringLiteral("soak"), QStringLiteral("--type"), QLatin1String(type),
                    QStringLiteral("--questions"), QLatin1String(questions), QStringLiteral("--journal"), file,
                    QStringLiteral("--json")});
    };
    // GIVEN two runs, of both question-and-answer drills, into one journal
    long long judgedInAll = 0;
    for (const char* type : {"3", "4"}) {
        const ToolRun result = soak(type, "400", journal);
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
        // The run's journal figures sit under the "journal" key of its JSON report.
        const QJsonObject figures = jsonOf(result).value(QLatin1String("journal")).toObject();
        // THEN each run finds every answer it judged, in order and as given
        EXPECT_GE(number(figures, "judged"), 400);
        EXPECT_EQ(number(figures, "written"), number(figures, "judged"));
        EXPECT_EQ(number(figures, "as_given"), number(figures, "judged"));
        // Summed so the export below can be checked against both runs together.
        judgedInAll += number(figures, "judged");
    }
    // AND the journal's own export holds the answers of both runs
    const ToolRun exported = quillon::test::RunTool(
        {QStringLiteral("journal"), QStringLiteral("export"), QStringLiteral("--journal"), journal});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The first output line is taken as a header. With a header and 800 answer lines each ending
    // in a newline, there are 801 newlines and so 800 rows. A last line without a newline would be
    // counted short.
    const long long rows = std::count(exported.out.begin(), exported.out.end(), '\n') - 1;
    EXPECT_EQ(rows, judgedInAll);

    // A journal that cannot be written fails the check: nothing is lost silently.
    const ToolRun unwritable = soak("3", "50", QString::fromStdString((dir / "no-such-folder" / "j.sqlite").string()));
    EXPECT_EQ(unwritable.exitCode, 1) << unwritable.out;
    const QJsonObject report = jsonOf(unwritable);
    EXPECT_EQ(number(report.value(QLatin1String("journal")).toObject(), "written"), 0);
    // The journal must be the only failed check: the drill itself still holds, and only the write
    // is reported.
    EXPECT_EQ(report.value(QLatin1String("failed")).toArray(), QJsonArray{QStringLiteral("journal")});
}

// A user file with a bass, a tuning and progress of its own.
class DrillToolProfileTest : public DrillToolTest {
protected:
    // Builds a default user, lets the caller set it up and saves it as USER.DAT in a new folder.
    // EXPECT is used rather than ASSERT because gtest's ASSERT needs a void function. The path is
    // returned even when saving fails, and the run then reports the bad file.
    std::string writeProfile(const std::function<void(TUser&)>& setUp)
    {
        const auto dir = quillon::test::freshDir("soak-profile");
        const std::string path = (dir / "USER.DAT").string();
        TUser user;
        setUp(user);
        EXPECT_TRUE(user.SaveProfile(path));
        return path;
    }
};

TEST_F(DrillToolProfileTest, TheProfileGivesInstrumentFretsAnswerTimeAndProgressAndStaysAsItWas)
{
    using namespace UserOptions;
    // A profile set-up, with the instrument name, open notes and last fret the run should report
    // for it.
    struct Case {
        const char* name;
        std::function<void(TUser&)> setUp;
        const char* instrument;
        QList<int> openNotes;
        int lastFret;
    };
    const Case cases[] = {
        // A bass ticked with the mandolin left on: the bass is what the window shows.
        {"bass over mandolin",
         [](TUser& user) {
             user.SetBoolSetting(bBass, true);
             user.SetIntSetting(iBassStrings, 5);
             user.SetBoolSetting(bMandolin, true);
             user.SetIntSetting(iFretChoice, fcFrets24);
         },
         "bass5",
         {43, 38, 33, 28, 23},
         24},
        // A custom instrument keeps its own tuning.
        {"custom tuning",
         [](TUser& user) {
             // Four strings tuned 60 - 5 * string: strings 1 to 4 give 55, 50, 45 and 40, the open
             // notes expected below.
             GuitarModel custom;
             custom.SetFlag(GuitarModel::flCustom, true);
             custom.SetOption(GuitarModel::opCustomStrings, 4);
             for (int string = 1; string <= 4; ++string)
                 custom.SetCustomTuning(string, 60 - 5 * string);
             user.SetBoolSetting(bCustom, true);
             user.SetStringSetting(sTuning, custom.TuningString());
             // The fret choice decides last_fret: fcFrets13 is expected to give 13 here, as
             // fcFrets24 gives 24 for the bass.
             user.SetIntSetting(iFretChoice, fcFrets13);
         },
         "custom",
         {55, 50, 45, 40},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeProfile([&c](TUser& user) {
            c.setUp(user);
            user.SetIntSetting(iAnswerTime, 2000);
            // Progress from earlier practice, which the run goes on from.
            const MapFamily family = user.GetBoolSetting(bBass) ? MapFamily::Bass : MapFamily::Custom;
            for (int i = 0; i < 30; ++i)
                user.RecordAnswer(i % 3 != 0, false, family, false, 2, 1);
        });
        // The file's exact contents are kept, so the end of the loop can show that no run wrote to
        // it.
        const std::string before = quillon::test::readFile(path);
        // Both question-and-answer drills and one pacing drill must all take instrument, tuning
        // and frets from the profile.
        for (const char* type : {"3", "4", "1"}) {
            SCOPED_TRACE(std::string("type ") + type);
            const ToolRun result =
                run({QStringLiteral("soak"), QStringLiteral("--type"), QLatin1String(type),
                     QStringLiteral("--questions"), QStringLiteral("300"), QStringLiteral("--profile"),
                     QString::fromStdString(path), QStringLiteral("--json")});
            EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
            const QJsonObject report = jsonOf(result);
            EXPECT_TRUE(report.value(QLatin1String("ok")).toBool()) << result.out;
            EXPECT_EQ(report.value(QLatin1String("instrument")).toString().toStdString(), c.instrument);
            QList<int> openNotes;
            for (const QJsonValue note : report.value(QLatin1String("open_notes")).toArray())
                openNotes.push_back(note.toInt());
            EXPECT_EQ(openNotes, c.openNotes);
            EXPECT_EQ(number(report, "last_fret"), c.lastFret);
            // Only type 3 is checked for slow answers and the map: the profile's answer time and
            // earlier progress must reach it.
            if (std::string(type) == "3") {
                EXPECT_GT(number(report, "slow"), 0) << "answers over the profile's 2 s are slow";
                const QJsonObject map = report.value(QLatin1String("map")).toObject();
                EXPECT_GT(number(map, "recorded"), 0);
                EXPECT_EQ(number(map, "places_matching"), number(map, "places"));
                EXPECT_EQ(number(map, "other_words_changed"), 0);
            }
        }
        EXPECT_EQ(quillon::test::readFile(path), before) << "the user file is only read";
    }
}

TEST_F(DrillToolProfileTest, AMissingOrDamagedProfileIsReportedAndLeftAlone)
{
    const auto dir = quillon::test::freshDir("soak-damaged");
    const std::string damaged = (dir / "USER.DAT").string();
    // Contents that are not a saved profile.
    quillon::test::writeFile(damaged, "TPF0 not a profile at all");
    // A damaged file and a path that does not exist must each end the run with an error.
    for (const std::string& path : {damaged, (dir / "none.dat").string()}) {
        const ToolRun result = run({QStringLiteral("soak"), QStringLiteral("--type"), QStringLiteral("3"),
                                    QStringLiteral("--profile"), QString::fromStdString(path)});
        EXPECT_EQ(result.exitCode, 1) << path;
        // The error names the file, so the user knows which profile failed.
        EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
    EXPECT_EQ(quillon::test::readFile(damaged), "TPF0 not a profile at all");
    // Only the damaged file is left in the folder: it is not moved or backed up, and the missing
    // profile is not created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1)
        << "nothing set aside beside it";
}

} // namespace
