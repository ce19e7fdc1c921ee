#include "timing/idlehook.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

namespace {

IdleCallback& installed()
{
    static IdleCallback callback;
    return callback;
}

void attachToEventLoop()
{
    static bool attached = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (attached || !app)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher)
        return;
    attached = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [] {
        // Not done: the loop must not wait, the idle callback comes back at once.
        if (!RunApplicationIdle())
            WakeEventLoopOnce();
    });
}

} // namespace

void WakeEventLoopOnce()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] {});
}

IdleCallback ApplicationOnIdle()
{
    return installed();
}

IdleCallback SetApplicationOnIdle(IdleCallback callback)
{
    attachToEventLoop();
    IdleCallback previous = std::move(installed());
    installed() = std::move(callback);
    return previous;
}

bool RunApplicationIdle()
{
    bool done = true;
    // A copy: the callback may install another one while it runs.
    const IdleCallback callback = installed();
    if (callback)
        callback(done);
    return done;
}
