// The command queue and the idle hook: the queue limits, the pending list
// during dispatch, re-offering unhandled commands, and the idle chain.
#include "base/errorlog.h"
#include "timing/commandqueue.h"
#include "timing/idlehook.h"
#include "timing/idler.h"
#include "timing/setfocus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Each test starts from the same state of the shared queue: empty lists, depth zero, default
// limit, posting on, no application idle callback and an empty error log.
class IdlerTest : public ::testing::Test {
protected:
    IdlerTest()
    {
        CommandQueue& q = TheCommandQueue();
        q.Queue.clear();
        q.Pending.clear();
        q.DispatchDepth = 0;
        q.MaxQueue = CommandQueue::DefaultMaxQueue;
        q.Enabled = true;
        SetApplicationOnIdle(nullptr);
        ResetErrorLog();
    }
    // Clearing the callback again keeps later tests from calling one that captured this test's
    // locals.
    ~IdlerTest() override { SetApplicationOnIdle(nullptr); }

    // An idler whose handler records every offer and handles what `handles` says.
    void recordOffers(std::function<bool(const std::string&)> handles = [](const std::string&) {
        return true;
    })
    {
        idler.SetOnMessage([this, handles](QObject*, const std::string& text, bool& handled) {
            offered.push_back(text);
            handled = handles(text);
        });
    }

    // Runs one idle moment; `done` starts true, and the idler sets it false when it wants another
    // idle call soon.
    bool idle()
    {
        bool done = true;
        idler.Idle(done);
        return done;
    }

    // The shared queue that PostCommand fills, so tests can inspect Queue, Pending and
    // DispatchDepth directly.
    CommandQueue& queue = TheCommandQueue();
    TIdler idler;
    std::vector<std::string> offered;
};

// With the default limit eight posts fit and the ninth is dropped silently; one idle pass offers
// all eight and empties the queue.
TEST_F(IdlerTest, NinthPostIsLostWhileEightWait)
{
    for (int i = 1; i <= 9; ++i)
        PostCommand("^cmd" + std::to_string(i));
    ASSERT_EQ(queue.Queue.size(), 8u);
    EXPECT_EQ(queue.Queue.back().text, "^cmd8");

    recordOffers();
    EXPECT_TRUE(idle());
    EXPECT_EQ(offered.size(), 8u);
    EXPECT_TRUE(queue.Queue.empty());

    PostCommand("^again");
    EXPECT_EQ(queue.Queue.size(), 1u) << "posts are accepted again";
}

TEST_F(IdlerTest, WithMaxQueueOneASecondCommandIsLost)
{
    SetMaxQueue(1);
    PostCommand("^first");
    PostCommand("^second");
    recordOffers();
    idle();
    EXPECT_EQ(offered, std::vector<std::string>{"^first"});
}

TEST_F(IdlerTest, EmptyTextOrDisabledQueueIsIgnored)
{
    PostCommand("");
    queue.Enabled = false;
    PostCommand("^late");
    EXPECT_TRUE(queue.Queue.empty());
}

// A post made from inside the handler goes to Pending while DispatchDepth is 1, and the same idle
// call offers it after the pass, leaving both lists empty and the depth at zero.
TEST_F(IdlerTest, CommandPostedDuringDispatchRunsRightAfterThePass)
{
    idler.SetOnMessage([this](QObject*, const std::string& text, bool& handled) {
        offered.push_back(text);
        if (text == "^first") {
            PostCommand("^follow-up");
            EXPECT_EQ(queue.Pending.size(), 1u);
            EXPECT_EQ(queue.DispatchDepth, 1);
        }
        handled = true;
    });
    PostCommand("^first");
    idle();
    EXPECT_EQ(offered, (std::vector<std::string>{"^first", "^follow-up"}));
    EXPECT_TRUE(queue.Queue.empty());
    EXPECT_TRUE(queue.Pending.empty());
    EXPECT_EQ(queue.DispatchDepth, 0);
}

// Limit 1: the entry being handled still fills the queue when the handler posts, so the follow-up
// is rejected rather than parked in Pending.
TEST_F(IdlerTest, WithMaxQueueOneAFollowUpDuringDispatchIsDropped)
{
    SetMaxQueue(1);
    idler.SetOnMessage([this](QObject*, const std::string& text, bool& handled) {
        offered.push_back(text);
        PostCommand("^follow-up"); // the entry being handled still counts
        handled = true;
    });
    PostCommand("^first");
    idle();
    EXPECT_EQ(offered, std::vector<std::string>{"^first"});
    EXPECT_TRUE(queue.Queue.empty());
}

// An unhandled entry stays queued, and idle still reports done because nothing changed; with limit
// 1 it blocks further posts.
TEST_F(IdlerTest, UnhandledCommandStaysAndIsOfferedAgain)
{
    SetMaxQueue(1);
    recordOffers([](const std::string&) { return false; });
    PostCommand("^nobody");
    EXPECT_TRUE(idle()) << "nothing changed: the loop may wait";
    EXPECT_TRUE(idle());
    EXPECT_EQ(offered, (std::vector<std::string>{"^nobody", "^nobody"}));

    PostCommand("^blocked");
    EXPECT_EQ(queue.Queue.size(), 1u) << "the waiting entry fills the queue";
}

// One of two handled: the queue changed, so idle asks to be called again and ^b waits.
TEST_F(IdlerTest, PartlyHandledQueueAsksForIdleAgain)
{
    recordOffers([](const std::string& text) { return text == "^a"; });
    PostCommand("^a");
    PostCommand("^b");
    EXPECT_FALSE(idle());
    ASSERT_EQ(queue.Queue.size(), 1u);
    EXPECT_EQ(queue.Queue[0].text, "^b");
}

// A sender deleted before dispatch reaches the handler as null, not as the old address.
TEST_F(IdlerTest, SenderIsPassedAndForgottenOnceDestroyed)
{
    std::vector<QObject*> senders;
    idler.SetOnMessage([&](QObject* sender, const std::string&, bool& handled) {
        senders.push_back(sender);
        handled = true;
    });
    QObject kept;
    auto* gone = new QObject;
    PostCommand("^kept", &kept);
    PostCommand("^gone", gone);
    delete gone;
    idle();
    EXPECT_EQ(senders, (std::vector<QObject*>{&kept, nullptr}));
}

// A throwing handler is caught: the depth is restored, the handler stays installed, and the error
// log names Idler.OnMessage.
TEST_F(IdlerTest, HandlerErrorLeavesTheIdlerWorking)
{
    idler.SetOnMessage([](QObject*, const std::string&, bool&) { throw std::runtime_error("broken"); });
    PostCommand("^boom");
    idle();
    EXPECT_EQ(queue.DispatchDepth, 0);
    EXPECT_TRUE(idler.HasOnMessage());
    EXPECT_NE(ErrorLogText().find("Idler.OnMessage"), std::string::npos);
}

// The owner's OnIdle runs first and may call Idle itself; that nested call does not run the owner
// again, so the count stays 1, and the owner's done = false is what idle returns.
TEST_F(IdlerTest, OwnerIdleRunsFirstAndIsNotReentered)
{
    int ownerCalls = 0;
    idler.SetOnIdle([&](TIdler* sender, bool& done) {
        ++ownerCalls;
        bool nested = true;
        sender->Idle(nested); // a nested idle moment inside the owner's work
        done = false;
    });
    EXPECT_FALSE(idle());
    EXPECT_EQ(ownerCalls, 1);
}

// Each pass reposts, yet the pass ends and reports not done instead of draining forever.
TEST_F(IdlerTest, HandlerThatAlwaysPostsCannotHoldTheLoop)
{
    idler.SetOnMessage([](QObject*, const std::string&, bool& handled) {
        PostCommand("^again");
        handled = true;
    });
    PostCommand("^again");
    EXPECT_FALSE(idle()) << "gives the event loop its turn and comes back";
}

// Loaded hooks the application idle only when a message handler is set; the hook calls the
// previous callback after its own work, and destroying the idler restores that callback.
TEST_F(IdlerTest, ChainsIntoTheApplicationIdleAndLetsGo)
{
    int previousCalls = 0;
    SetApplicationOnIdle([&](bool&) { ++previousCalls; });
    {
        TIdler unused;
        unused.Loaded();
        EXPECT_FALSE(unused.Hooked()) << "no handler, no hook";
    }
    {
        TIdler hooked;
        hooked.SetOnMessage([](QObject*, const std::string&, bool& handled) { handled = true; });
        hooked.Loaded();
        EXPECT_TRUE(hooked.Hooked());
        RunApplicationIdle();
        EXPECT_EQ(previousCalls, 1) << "the previous callback is called after the idler";
    }
    RunApplicationIdle();
    EXPECT_EQ(previousCalls, 2) << "restored when the idler is destroyed";
}

// The handler below replaces the one recordOffers set and quits the loop; the five-second single
// shot ends the loop if no idle dispatch happens, and the check then fails.
TEST_F(IdlerTest, EventLoopWorksOffTheQueueWhenItFallsIdle)
{
    QEventLoop loop;
    recordOffers();
    idler.SetOnMessage([&](QObject*, const std::string& text, bool& handled) {
        offered.push_back(text);
        handled = true;
        loop.quit();
    });
    idler.Loaded();
    PostCommand("^Key.3");
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(offered, std::vector<std::string>{"^Key.3"});
}

TEST_F(IdlerTest, FocusNudgeRunsAtTheNextIdleMomentAndUnhooks)
{
    int steps = 0;
    int previousCalls = 0;
    SetFocusMover([&] { ++steps; });
    SetApplicationOnIdle([&](bool&) { ++previousCalls; });

    // A nudge of 0 steps does nothing and leaves the hook off.
    NudgeFocus(0);
    RunApplicationIdle();
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(TheSetFocus().Hooked());

    // A nudge of 2 hooks once, runs the mover twice at the next idle moment, passes that moment on
    // to the previous callback and unhooks, so a third idle reaches only the previous callback.
    NudgeFocus(2);
    EXPECT_TRUE(TheSetFocus().Hooked());
    RunApplicationIdle();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(previousCalls, 2);
    EXPECT_FALSE(TheSetFocus().Hooked());

    RunApplicationIdle();
    EXPECT_EQ(steps, 2) << "only once";
    EXPECT_EQ(previousCalls, 3);
    // The mover captures this test's locals, so it is cleared before they go.
    SetFocusMover(nullptr);
}

} // namespace
