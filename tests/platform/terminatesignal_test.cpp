/*
 * Tests TerminateSignal, which catches SIGTERM, SIGINT and SIGHUP and hands each request to its
 * callback and its terminateRequested signal on the application's main thread. Only one object may
 * exist at a time, and the handler that was installed before it comes back when it ends. A second
 * request ends the program by SIGTERM whether or not the first was handled; this is checked by
 * starting this binary again with QUILLON_TERMINATE_CHILD set and one child test selected.
 */
#include "platform/terminatesignal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <vector>

namespace {

// Counts calls of a handler installed before the object; volatile sig_atomic_t is a type a signal
// handler may write.
volatile std::sig_atomic_t ownHandlerCalls = 0;

extern "C" void ownHandler(int)
{
    ownHandlerCalls = ownHandlerCalls + 1;
}

} // namespace

TEST(TerminateSignal, EachRequestArrivesOnTheUserInterfaceThread)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        std::vector<int> requests;
        QThread* thread = nullptr;
        TerminateSignal terminate([&](int number) {
            requests.push_back(number);
            thread = QThread::currentThread();
        });
        int emitted = 0;
        QObject::connect(&terminate, &TerminateSignal::terminateRequested, [&](int number) {
            EXPECT_EQ(number, signalNumber);
            ++emitted;
        });
        ASSERT_TRUE(terminate.active());

        // raise delivers the signal before it returns. The request reaches the callback later,
        // through events that qWaitFor processes.
        std::raise(signalNumber);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty(); }, 10000)) << "signal " << signalNumber;
        EXPECT_EQ(requests, std::vector<int>{signalNumber});
        EXPECT_EQ(emitted, 1);
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    }
}

TEST(TerminateSignal, PreviousHandlerComesBackAndOnlyOneObjectAtATime)
{
    const auto previous = std::signal(SIGHUP, ownHandler);
    ownHandlerCalls = 0;
    {
        int requests = 0;
        TerminateSignal terminate([&](int) { ++requests; });
        // Constructing a second object while one exists throws.
        EXPECT_THROW(TerminateSignal([](int) {}), std::logic_error);
        std::raise(SIGHUP);
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 10000));
        // While the object lives, its handler replaces ownHandler.
        EXPECT_EQ(ownHandlerCalls, 0);
    }
    // After destruction ownHandler is installed again, so this synchronous raise reaches it at
    // once.
    std::raise(SIGHUP);
    EXPECT_EQ(ownHandlerCalls, 1);
    std::signal(SIGHUP, previous);
}

// Child mode: two requests with no chance to handle the first.
TEST(TerminateSignalChild, UnansweredRequestThenAnother)
{
    if (qEnvironmentVariableIsEmpty("QUILLON_TERMINATE_CHILD"))
        GTEST_SKIP() << "runs only as a child process";
    TerminateSignal terminate([](int) {});
    // The second request comes before any event could handle the first.
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    ADD_FAILURE() << "still running after a second request";
}

// Child mode: the first request is handled, but the program stays (as one
// stuck on its way out would); the second request must still end it.
TEST(TerminateSignalChild, HandledRequestThenAnother)
{
    if (qEnvironmentVariableIsEmpty("QUILLON_TERMINATE_CHILD"))
        GTEST_SKIP() << "runs only as a child process";
    int handled = 0;
    TerminateSignal terminate([&handled](int) { ++handled; });
    std::raise(SIGINT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled == 1; }, 30000));
    std::raise(SIGTERM);
    // Processes events so that a request passed to the callback, instead of ending the program,
    // would arrive and the failure below would be reached.
    QTest::qWait(100); // a request handed on would arrive here
    ADD_FAILURE() << "still running after a second request";
}

TEST(TerminateSignal, SecondRequestEndsTheProgramWhetherOrNotTheFirstWasHandled)
{
    for (const char* child : {"UnansweredRequestThenAnother", "HandledRequestThenAnother"}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLON_TERMINATE_CHILD"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=TerminateSignalChild.") + QLatin1String(child)});
        ASSERT_TRUE(process.waitForFinished(60000)) << child;
        // The child must die from SIGTERM itself rather than exit normally.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << child;
        EXPECT_EQ(process.exitCode(), SIGTERM) << child;
    }
}
