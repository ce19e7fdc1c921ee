#include "platform/terminatesignal.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};

// Shared with the signal handler, which may only touch lock-free atomics and
// call async-signal-safe functions.
std::atomic<int> writeEnd{-1};
std::atomic<bool> requestPending{false};
int readEnd = -1;
std::array<struct sigaction, HandledSignals.size()> previousActions{};
std::atomic<bool> objectAlive{false};

extern "C" void onTerminateSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (requestPending.exchange(true)) {
        // The program was asked before: end it the default way.
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        ::sigemptyset(&defaultAction.sa_mask);
        ::sigaction(signalNumber, &defaultAction, nullptr);
        ::raise(signalNumber);
    } else {
        const auto byte = static_cast<unsigned char>(signalNumber);
        const int fd = writeEnd.load();
        if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
            // Nothing can be reported from here; the pipe is only full when
            // requests are already waiting.
        }
    }
    errno = savedErrno;
}

bool installHandlers()
{
    struct sigaction action {};
    action.sa_handler = onTerminateSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i) {
        if (::sigaction(HandledSignals[i], &action, &previousActions[i]) != 0)
            return false;
    }
    return true;
}

void restoreHandlers()
{
    for (std::size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &previousActions[i], nullptr);
}

} // namespace

TerminateSignal::TerminateSignal(std::function<void(int)> onRequest, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest))
{
    if (objectAlive.exchange(true))
        throw std::logic_error("Only one TerminateSignal may exist at a time");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = fds[0];
    writeEnd.store(fds[1]);
    requestPending.store(false);
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminateSignal::readPending);
    m_active = installHandlers();
    if (!m_active)
        restoreHandlers();
}

TerminateSignal::~TerminateSignal()
{
    if (m_active)
        restoreHandlers();
    delete m_notifier;
    const int fd = writeEnd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    if (readEnd >= 0)
        ::close(readEnd);
    readEnd = -1;
    objectAlive.store(false);
}

void TerminateSignal::readPending()
{
    unsigned char received[16];
    ssize_t count = 0;
    // requestPending stays set: the program is ending, and a further request
    // (say, while a save waits on a full disk) ends it at once.
    while ((count = ::read(readEnd, received, sizeof received)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int signalNumber = received[i];
            emit terminateRequested(signalNumber);
            if (m_onRequest)
                m_onRequest(signalNumber);
        }
    }
}
