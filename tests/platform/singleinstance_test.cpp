/*
 * Tests the guard that lets one copy of the program run per name, and the fixed-layout block
 * through which later copies hand their parameters to it. The block tests write and read that
 * layout directly. The guard tests either run in this process or start this same test binary again
 * as a child, choosing the child's behaviour through two environment variables and reading its
 * role from its standard output. Each guard name carries this process's id, so two test runs at
 * once never share a block. The first copy takes the parameters of later copies from its event
 * loop, so the parent waits with QTest::qWaitFor, which keeps processing events.
 */
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

namespace {

// Child processes run this test binary again with one of these modes; the
// child test below does nothing in an ordinary run.
const char* const ChildModeVar = "QUILLON_INSTANCE_CHILD";
// Carries the guard name to the child; InstanceChild.Run reads both variables.
const char* const ChildNameVar = "QUILLON_INSTANCE_NAME";

// For example, tag "free" in process 4321 gives "quillon-test-free-4321".
std::string uniqueName(const std::string& tag)
{
    return "quillon-test-" + tag + "-" + std::to_string(QCoreApplication::applicationPid());
}

// Starts a copy of this program that runs a guard named `name`: "hand" starts
// and reports its role; "stay" reports it and, when first, keeps running
// until killed.
void startChild(QProcess& child, const std::string& mode, const std::string& name,
                const QStringList& params = {})
{
    // Starts from the whole parent environment so the child sees the same settings, then adds the
    // mode and the name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildModeVar), QString::fromStdString(mode));
    env.insert(QString::fromLatin1(ChildNameVar), QString::fromStdString(name));
    child.setProcessEnvironment(env);
    // The filter runs only the child test. Everything after "--" is passed through as the
    // parameters to hand over, and the child collects exactly what follows that marker.
    QStringList args{QStringLiteral("--gtest_filter=InstanceChild.Run"), QStringLiteral("--")};
    args += params;
    child.start(QCoreApplication::applicationFilePath(), args);
    ASSERT_TRUE(child.waitForStarted(10000));
}

// Runs the event loop (the first copy answers from it) until the child ends.
QString finishChild(QProcess& child)
{
    // qWaitFor keeps the event loop running, so when this process holds the first guard it can
    // answer the child and let it end; a blocking wait would leave the child waiting on us.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    // Read only after the child has ended, so its whole output is there.
    return QString::fromLatin1(child.readAllStandardOutput());
}

bool reportsRole(const QString& output, const char* role)
{
    // Matches the whole reported line, newline included, as the child prints it with std::endl.
    return output.contains(QStringLiteral("role=") + QLatin1String(role) + QLatin1Char('\n'));
}

} // namespace

// Does nothing unless started by startChild. It starts a guard under the given name with the
// parameters after "--", prints its role, and in "stay" mode a first copy keeps serving later
// copies.
TEST(InstanceChild, Run)
{
    const QByteArray mode = qgetenv(ChildModeVar);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as a child process of the other instance tests";
    std::vector<std::string> params;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype marker = args.indexOf(QStringLiteral("--"));
    // With no "--" the marker is -1 and the marker >= 0 test keeps the loop from running, so there
    // are no parameters.
    for (qsizetype i = marker + 1; marker >= 0 && i < args.size(); ++i)
        params.push_back(args[i].toStdString());

    TOneInstance guard(qgetenv(ChildNameVar).toStdString());
    const TOneInstance::Role role = guard.Start(params);
    // std::endl flushes, so the parent sees the role while a "stay" child is still running.
    std::cout << "role=" << (role == TOneInstance::Role::Second ? "second" : "first") << std::endl;
    if (mode == "stay" && role == TOneInstance::Role::First) {
        // Answers later copies until it is killed.
        QEventLoop loop;
        // Never returns by itself; the parent ends this process by killing it.
        loop.exec();
    }
}

// Layout shown by the reads below: bytes 0-3 are the process-id slot, bytes 4-7 a native int32
// count, then string slots from byte 8, 301 bytes apart. The 0x55 pattern proves the writer leaves
// the first slot alone.
TEST(InstanceBlock, ParametersKeepTheirLayout)
{
    std::array<unsigned char, InstanceBlockSize> block{};
    std::memset(block.data(), 0x55, 4);
    WriteInstanceParams(block.data(), {"CLEAR", "b"});

    std::int32_t count = 0;
    // memcpy reads the count without assuming the offset is aligned for int32.
    std::memcpy(&count, block.data() + 4, 4);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 8), "CLEAR");
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + 8 + 301), "b");
    EXPECT_EQ(block[0], 0x55) << "the process-id slot is not touched";
    EXPECT_EQ(ReadInstanceParams(block.data()), (std::vector<std::string>{"CLEAR", "b"}));
}

// Twelve parameters, the fourth 400 bytes long: only ten are kept, and the long one is cut to 300
// bytes. A cut never splits a UTF-8 character: in params[4] the "é" takes bytes 299-300, so the
// whole character and what follows are dropped, leaving 299 'x'.
TEST(InstanceBlock, TooManyOrTooLongParametersAreCut)
{
    std::array<unsigned char, InstanceBlockSize> block{};
    std::vector<std::string> params;
    for (int i = 0; i < 12; ++i)
        params.push_back(std::string(i == 3 ? 400 : 5, static_cast<char>('a' + i)));
    // 299 ASCII bytes and then a two-byte character that would be split at 300.
    params[4] = std::string(299, 'x') + "\xC3\xA9" + "tail";

    // The comma operator writes first and then reads, in one initializer.
    const std::vector<std::string> read =
        (WriteInstanceParams(block.data(), params), ReadInstanceParams(block.data()));
    ASSERT_EQ(read.size(), 10u);
    EXPECT_EQ(read[3], std::string(300, 'd'));
    EXPECT_EQ(read[4], std::string(299, 'x'));
    // The tenth parameter, five 'j' bytes, comes through unchanged.
    EXPECT_EQ(read[9], params[9]);
}

// Any count outside 0 to 10 reads as no parameters, and a slot with no terminator reads as its
// first 300 bytes. The case with count 10 gives ten strings of 300 'z'.
TEST(InstanceBlock, DamagedBlockReadsAsSafely)
{
    struct Case {
        std::int32_t count;
        std::size_t expected;
    };
    for (const Case c : {Case{-1, 0}, Case{11, 0}, Case{1000000, 0}, Case{10, 10}}) {
        std::array<unsigned char, InstanceBlockSize> block;
        block.fill('z'); // no slot is terminated
        std::memcpy(block.data() + 4, &c.count, 4);
        const std::vector<std::string> read = ReadInstanceParams(block.data());
        ASSERT_EQ(read.size(), c.expected) << "count " << c.count;
        for (const std::string& param : read)
            EXPECT_EQ(param, std::string(300, 'z'));
    }
}

// A second guard with the same name in one process throws std::logic_error from its constructor.
TEST(OneInstance, SecondGuardInOneProcessIsRefused)
{
    TOneInstance first(uniqueName("twice"));
    try {
        TOneInstance second(uniqueName("twice"));
        FAIL() << "a second guard was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Drop only one of these components on your form !");
    }
    // The refused one did not disturb the first.
    EXPECT_EQ(first.Start({}), TOneInstance::Role::First);
}

// The block name is "/" + name + "." + uid. The name comes from the constructor when given, else
// from QUILLON_INSTANCE when it is set and not empty, else from the program's file name; a "/" in
// the chosen name becomes "_".
TEST(OneInstance, EnvironmentSwitchNamesTheDefaultInstance)
{
    const QByteArray saved = qgetenv("QUILLON_INSTANCE");
    const std::string uid = std::to_string(::getuid());
    struct Case {
        const char* chosen; // nullptr: not set
        std::string blockName;
    };
    const std::string programName =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    const Case cases[] = {
        {"side-by-side", "/side-by-side." + uid},
        {"a/b", "/a_b." + uid},
        {"", "/" + programName + "." + uid},
        {nullptr, "/" + programName + "." + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen ? c.chosen : "(not set)");
        if (c.chosen)
            qputenv("QUILLON_INSTANCE", c.chosen);
        else
            qunsetenv("QUILLON_INSTANCE");
        EXPECT_EQ(TOneInstance().BlockName(), c.blockName);
        EXPECT_EQ(TOneInstance("given").BlockName(), "/given." + uid) << "a name given in code wins";
    }
    // An empty value behaves like an unset one (third case), so restoring an originally unset
    // variable as empty leaves later tests unaffected.
    qputenv("QUILLON_INSTANCE", saved);
}

// A different name means a different block, so the child is first although this process holds its
// own guard.
TEST(OneInstance, CopiesWithDifferentInstanceNamesRunSideBySide)
{
    TOneInstance mine(uniqueName("mine"));
    ASSERT_EQ(mine.Start({}), TOneInstance::Role::First);
    QProcess other;
    startChild(other, "hand", uniqueName("other"));
    const QString output = finishChild(other);
    EXPECT_TRUE(reportsRole(output, "first")) << output.toStdString();
}

// Destroying a first guard removes its block, so the next guard finds none: TookOver is false.
TEST(OneInstance, FirstCopyFreesTheBlockWhenItEnds)
{
    const std::string name = uniqueName("free");
    {
        TOneInstance guard(name);
        EXPECT_EQ(guard.Start({}), TOneInstance::Role::First);
        EXPECT_FALSE(guard.TookOver());
    }
    TOneInstance again(name);
    EXPECT_EQ(again.Start({}), TOneInstance::Role::First);
    EXPECT_FALSE(again.TookOver()) << "the block should have been removed, not found stale";
}

// The first copy gets each later copy's parameters through OnInstanceStarted. The 350-character
// parameter arrives cut to 300, and a copy started with no parameters delivers an empty list.
TEST(OneInstance, LaterCopyHandsItsParametersToTheRunningOneAndEnds)
{
    const std::string name = uniqueName("hand");
    TOneInstance first(name);
    ASSERT_EQ(first.Start({"own"}), TOneInstance::Role::First);
    int raised = 0;
    std::vector<std::vector<std::string>> received;
    first.BringToFront = [&] { ++raised; };
    first.OnInstanceStarted = [&](const std::vector<std::string>& params) { received.push_back(params); };

    // WHEN two later copies start one after the other
    QProcess one;
    startChild(one, "hand", name, {QStringLiteral("CLEAR"), QString(350, QLatin1Char('p'))});
    const QString outOne = finishChild(one);
    // Switched off between the two children, so only the first child raises the window and raised
    // ends at 1.
    first.ShowOnNewInstance = false;
    QProcess two;
    startChild(two, "hand", name);
    const QString outTwo = finishChild(two);

    // THEN both hand over and end; the first copy got their parameters
    EXPECT_TRUE(reportsRole(outOne, "second")) << outOne.toStdString();
    EXPECT_TRUE(reportsRole(outTwo, "second")) << outTwo.toStdString();
    EXPECT_EQ(one.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (std::vector<std::string>{"CLEAR", std::string(300, 'p')}));
    EXPECT_TRUE(received[1].empty());
    EXPECT_EQ(raised, 1) << "raised only while ShowOnNewInstance is on";
}

// A first copy killed outright leaves its block behind; the next guard must take it over at once
// and report TookOver.
TEST(OneInstance, BlockOfAKilledCopyIsTakenOverAtOnce)
{
    const std::string name = uniqueName("stale");
    // GIVEN a first copy that is killed and leaves its block behind
    QProcess crashed;
    startChild(crashed, "stay", name);
    QString output;
    // A "stay" child never ends on its own, so its output is read as it comes and added up, since
    // each read drains the buffer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += QString::fromLatin1(crashed.readAllStandardOutput());
            return reportsRole(output, "first");
        },
        60000))
        << output.toStdString();
    // On Unix QProcess::kill sends SIGKILL, so the child's guard never runs its destructor and the
    // block stays.
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished(10000));

    // WHEN this process starts, THEN it becomes first without waiting for the dead copy
    TOneInstance guard(name);
    EXPECT_EQ(guard.Start({}), TOneInstance::Role::First);
    EXPECT_TRUE(guard.TookOver());

    // and the block works for the next copy
    std::vector<std::string> received;
    guard.OnInstanceStarted = [&](const std::vector<std::string>& params) { received = params; };
    QProcess later;
    startChild(later, "hand", name, {QStringLiteral("x")});
    EXPECT_TRUE(reportsRole(finishChild(later), "second"));
    EXPECT_EQ(received, std::vector<std::string>{"x"});
}

// Both children race for the same block. Exactly one may report first and keep running; the other
// must hand over and exit with code 0.
TEST(OneInstance, TwoCopiesStartingTogetherEndWithOneRunning)
{
    const std::string name = uniqueName("race");
    QProcess a;
    QProcess b;
    startChild(a, "stay", name);
    startChild(b, "stay", name);
    QString outA;
    QString outB;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            outA += QString::fromLatin1(a.readAllStandardOutput());
            outB += QString::fromLatin1(b.readAllStandardOutput());
            return outA.contains(QStringLiteral("role=")) && outB.contains(QStringLiteral("role="));
        },
        60000));
    // Exactly one is first and keeps running; the other handed over and ended.
    EXPECT_NE(reportsRole(outA, "first"), reportsRole(outB, "first"))
        << outA.toStdString() << outB.toStdString();
    // Picks the child that did not report first.
    QProcess& second = reportsRole(outA, "first") ? b : a;
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0);
    a.kill();
    b.kill();
    a.waitForFinished(10000);
    b.waitForFinished(10000);
    // The killed survivor's block is taken over (and removed when this guard ends).
    TOneInstance next(name);
    EXPECT_EQ(next.Start({}), TOneInstance::Role::First);
    EXPECT_TRUE(next.TookOver());
}
