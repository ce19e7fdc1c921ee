#pragma once

#include "timing/idlehook.h"

#include <functional>
#include <memory>
#include <string>

class QObject;

// Gives its owner idle time and works off the command queue: at each idle
// moment every waiting command is offered to OnMessage; handled ones leave
// the queue, the others are offered again next time.
class TIdler {
public:
    using IdleHandler = std::function<void(TIdler* sender, bool& done)>;
    using MessageHandler = std::function<void(QObject* sender, const std::string& text, bool& handled)>;

    TIdler() = default;
    ~TIdler();
    TIdler(const TIdler&) = delete;
    TIdler& operator=(const TIdler&) = delete;

    bool Enabled = true;
    void SetOnIdle(IdleHandler handler) { m_onIdle = std::move(handler); }
    void SetOnMessage(MessageHandler handler) { m_onMessage = std::move(handler); }
    bool HasOnMessage() const { return bool(m_onMessage); }

    // Chains into the application's idle callback, when a handler is set.
    void Loaded();
    bool Hooked() const { return bool(m_hook); }

    // One idle moment: the owner's idle work, then the queued commands.
    void Idle(bool& done);

private:
    struct Hook;

    void runOwnerIdle(bool& done);
    void dispatchQueue(bool& done);
    void unhook();

    IdleHandler m_onIdle;
    MessageHandler m_onMessage;
    std::shared_ptr<Hook> m_hook;
};
