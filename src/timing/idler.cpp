#include "timing/idler.h"

#include "base/errorlog.h"
#include "timing/commandqueue.h"

#include <QCoreApplication>

#include <exception>

namespace {

// A handler that keeps posting would otherwise keep one idle moment busy
// for ever; after this many rounds the event loop gets its turn.
constexpr int MaxRoundsPerIdle = 64;

void processPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Puts the queue limit first, then drops the handled (emptied) entries.
void compact(CommandQueue& queue)
{
    while (int(queue.Queue.size()) > queue.MaxQueue && !queue.Queue.empty())
        queue.Queue.erase(queue.Queue.begin());
    for (size_t i = queue.Queue.size(); i-- > 0;) {
        if (queue.Queue[i].text.empty())
            queue.Queue.erase(queue.Queue.begin() + std::ptrdiff_t(i));
    }
}

} // namespace

// What the installed idle callback holds: the idler while it lives, and the
// callback that was in force before it.
struct TIdler::Hook {
    TIdler* idler;
    IdleCallback previous;
};

TIdler::~TIdler()
{
    unhook();
}

void TIdler::Loaded()
{
    if (m_hook || (!m_onIdle && !m_onMessage))
        return;
    auto hook = std::make_shared<Hook>();
    hook->idler = this;
    m_hook = hook;
    hook->previous = SetApplicationOnIdle([hook](bool& done) {
        if (hook->idler)
            hook->idler->Idle(done);
        else if (hook->previous)
            hook->previous(done);
    });
}

void TIdler::unhook()
{
    if (!m_hook)
        return;
    SetApplicationOnIdle(m_hook->previous);
    // A later hook may still hold this one's callback: it now passes on.
    m_hook->idler = nullptr;
    m_hook.reset();
}

void TIdler::Idle(bool& done)
{
    CommandQueue& queue = TheCommandQueue();
    for (int round = 0;; ++round) {
        runOwnerIdle(done);
        dispatchQueue(done);
        const std::vector<CommandEntry> pending = std::move(queue.Pending);
        queue.Pending.clear();
        const int depth = queue.DispatchDepth;
        queue.DispatchDepth = 0;
        for (const CommandEntry& entry : pending)
            queue.PostCommand(entry.text, entry.sender);
        queue.DispatchDepth = depth;
        if (pending.empty())
            break;
        if (round + 1 >= MaxRoundsPerIdle) {
            done = false;
            return;
        }
    }
    if (m_hook && m_hook->previous)
        m_hook->previous(done);
}

void TIdler::runOwnerIdle(bool& done)
{
    if (!Enabled || !m_onIdle)
        return;
    // Cleared during the call, so a nested idle moment does not enter it again.
    IdleHandler handler = std::move(m_onIdle);
    m_onIdle = nullptr;
    try {
        handler(this, done);
    } catch (const std::exception&) {
        LogError(0, "Idler.OnIdle");
    }
    m_onIdle = std::move(handler);
}

void TIdler::dispatchQueue(bool& done)
{
    CommandQueue& queue = TheCommandQueue();
    if (!Enabled || !queue.Enabled || !m_onMessage || queue.Queue.empty())
        return;
    ++queue.DispatchDepth;
    MessageHandler handler = std::move(m_onMessage);
    m_onMessage = nullptr;
    const size_t lengthBefore = queue.Queue.size();
    bool anyHandled = false;
    try {
        // The queue may grow while a handler pumps messages: read its length anew.
        for (size_t i = 0; i < queue.Queue.size(); ++i) {
            bool handled = false;
            const CommandEntry entry = queue.Queue[i];
            handler(entry.sender.data(), entry.text, handled);
            if (handled && i < queue.Queue.size())
                queue.Queue[i].text.clear();
            anyHandled = anyHandled || handled;
        }
        compact(queue);
        processPendingMessages();
    } catch (const std::exception&) {
        LogError(0, "Idler.OnMessage");
        compact(queue);
    }
    if (done)
        done = queue.Queue.empty() || (!anyHandled && queue.Queue.size() == lengthBefore);
    if (anyHandled)
        WakeEventLoopOnce();
    --queue.DispatchDepth;
    m_onMessage = std::move(handler);
}
