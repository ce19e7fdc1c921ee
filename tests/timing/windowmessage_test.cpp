/*
 * Checks that PostWindowMessage carries a message number and two integer parameters from the
 * timer's worker thread to a QObject. They arrive as WindowMessage events that are handled on the
 * object's own thread during event processing. Posting to a null target is ignored. MessageSink
 * records each such event, together with whether it ran on the thread that created the sink.
 */
#include "timing/hirestimer.h"
#include "timing/windowmessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class MessageSink : public QObject {
public:
    struct Received {
        int message;
        std::intptr_t wParam;
        std::intptr_t lParam;
        bool onOwnThread;
    };

    bool event(QEvent* e) override
    {
        if (e->type() != WindowMessage::Type())
            return QObject::event(e);
        const auto* message = static_cast<WindowMessage*>(e);
        received.push_back({message->message(), message->wParam(), message->lParam(),
                            std::this_thread::get_id() == m_thread});
        return true;
    }

    std::vector<Received> received;

private:
    // Set when the sink is built on the test's thread, the thread whose processEvents calls
    // deliver the posts.
    std::thread::id m_thread = std::this_thread::get_id();
};

bool processEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > 5000)
            return false;
        // Posted messages are delivered only while events are processed here; the 10 ms cap keeps
        // each call short, so the condition and the five-second limit are checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(WindowMessageTest, TimerTicksReachTheUiThreadAsMessages)
{
    MessageSink sink;
    THiResTimer timer;
    std::atomic<int> posted{0};
    timer.SetOnTimer([&](THiResTimer*) {
        // The handler runs on the worker thread; posted is atomic, and only three messages go out,
        // with wParam 0, 1 and 2.
        if (posted < 3)
            PostWindowMessage(&sink, 0x428, posted++, 0x7FFF0000 + 1);
    });
    timer.SetInterval(2);
    timer.SetEnabled(true);

    ASSERT_TRUE(processEventsUntil([&] { return sink.received.size() >= 3; }));
    timer.SetEnabled(false);

    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sink.received[i].message, 0x428);
        EXPECT_EQ(sink.received[i].wParam, std::intptr_t(i));
        // 0x7FFF0000 + 1 arrives unchanged as 0x7FFF0001.
        EXPECT_EQ(sink.received[i].lParam, 0x7FFF0001);
        EXPECT_TRUE(sink.received[i].onOwnThread);
    }
}

TEST(WindowMessageTest, PostingToNobodyIsIgnored)
{
    PostWindowMessage(nullptr, 1801, 0, 0);
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
