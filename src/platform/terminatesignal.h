#pragma once

// Turns the system's requests to end the program (SIGTERM, SIGINT, SIGHUP:
// `kill`, Ctrl+C, the end of a session) into a call on the user-interface
// thread, so that the program can close its main window the ordinary way and
// save the profile and settings.
//
// How the program uses it (one object, made on the UI thread after the main
// window):
//     TerminateSignal terminate([&](int) { mainWindow.close(); });
// Only the first request is handed on: any later one ends the program at
// once, whether or not the first was handled, so a program that hangs on its
// way out can still be stopped.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TerminateSignal : public QObject {
    Q_OBJECT
public:
    // `onRequest` gets the signal number. Only one object may exist at a time;
    // it replaces the handlers of the three signals and gives the previous
    // ones back when destroyed.
    explicit TerminateSignal(std::function<void(int)> onRequest, QObject* parent = nullptr);
    ~TerminateSignal() override;

    // False when the signals could not be taken over (the program then ends
    // on them as it would without this object).
    bool active() const { return m_active; }

signals:
    void terminateRequested(int signalNumber);

private:
    void readPending();

    std::function<void(int)> m_onRequest;
    QSocketNotifier* m_notifier = nullptr;
    bool m_active = false;
};
