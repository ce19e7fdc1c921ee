/*
 * Posts go to Queue, or to Pending while a dispatch is running; empty texts and posts while
 * disabled are ignored.
 */
#include "timing/commandqueue.h"

void CommandQueue::PostCommand(const std::string& text, QObject* sender)
{
    if (!Enabled || text.empty())
        return;
    // The limit looks at Queue alone, also when the entry would go to Pending.
    if (int(Queue.size()) >= MaxQueue)
        return;
    CommandEntry entry{text, sender};
    if (DispatchDepth > 0)
        Pending.push_back(std::move(entry));
    else
        Queue.push_back(std::move(entry));
}

CommandQueue& TheCommandQueue()
{
    static CommandQueue queue;
    return queue;
}

void PostCommand(const std::string& text, QObject* sender)
{
    TheCommandQueue().PostCommand(text, sender);
}

void SetMaxQueue(int n)
{
    TheCommandQueue().MaxQueue = n;
}
