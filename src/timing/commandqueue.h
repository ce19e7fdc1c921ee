#pragma once

#include <QPointer>

#include <string>
#include <vector>

class QObject;

// One command text waiting to be carried out, with the object that posted
// it (not owned; null once that object is gone).
struct CommandEntry {
    std::string text;
    QPointer<QObject> sender;
};

// The process-wide bounded queue of command texts. Controls post into it
// instead of acting at once; TIdler works it off when the user interface
// falls idle. A full queue drops further commands without notice.
class CommandQueue {
public:
    static constexpr int DefaultMaxQueue = 8;

    void PostCommand(const std::string& text, QObject* sender);

    bool Enabled = true;
    std::vector<CommandEntry> Queue;
    // Posted while the queue is being worked off; moved over afterwards.
    std::vector<CommandEntry> Pending;
    int DispatchDepth = 0;
    int MaxQueue = DefaultMaxQueue;
};

CommandQueue& TheCommandQueue();
void PostCommand(const std::string& text, QObject* sender = nullptr);
void SetMaxQueue(int n);
