#include "shell/programentry.h"

#include "base/errorlog.h"
#include "base/savefailurenotice.h"
#include "base/settingsfile.h"
#include "notation/hoverstaff.h"
#include "platform/singleinstance.h"
#include "platform/terminatesignal.h"
#include "shell/mainwindow.h"
#include "shell/messageprompter.h"
#include "shell/modulestartup.h"
#include "shell/splash.h"
#include "shell/startupsteps.h"
#include "shell/unattendedprompter.h"

#include <QApplication>
#include <QTimer>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <string>
#include <vector>

namespace {

std::vector<std::string> argumentsOf(const QStringList& arguments)
{
    std::vector<std::string> result;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        result.push_back(arguments[i].toLocal8Bit().toStdString());
    return result;
}

// The system asks the program to end (a terminate signal, the end of the
// session): from now on nothing may wait for an answer. A box already open
// is closed, as its Escape button would close it.
void endUnattended(UnattendedPrompter& unattended)
{
    TheSaveFailureNotice().SetInteractive(false);
    SetCurrentPrompter(&unattended);
    if (QWidget* dialog = QApplication::activeModalWidget())
        dialog->close();
}

} // namespace

int RunQuillon(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(QLatin1String(ProgramVersion));
    // The main window ends the run, also while the floating staff is up.
    QApplication::setQuitOnLastWindowClosed(false);

    // The system's request to end runs the ordinary close, so everything is
    // saved; taken over first, so a request during start-up is not lost.
    // Before the message loop runs, the request is only noted and carried
    // out once the main window is up.
    TfmVtrMain* runningWindow = nullptr;
    bool endRequested = false;
    UnattendedPrompter unattended;
    TerminateSignal terminate([&runningWindow, &endRequested, &unattended](int) {
        endRequested = true;
        endUnattended(unattended);
        if (runningWindow)
            runningWindow->close();
    });
#ifndef QT_NO_SESSIONMANAGER
    // The session is ending: a save that fails on the way out is logged, not
    // shown. (Questions stay: the user may still cancel the logout.)
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { TheSaveFailureNotice().SetInteractive(false); });
#endif

    MessageBoxPrompter prompter;
    SetCurrentPrompter(&prompter);
    StartModules();
    const std::vector<std::string> arguments = argumentsOf(QApplication::arguments());

    TOneInstance instance;
    if (instance.Start(arguments) == TOneInstance::Role::Second) {
        SetCurrentPrompter(nullptr);
        return 0;
    }

    ShowSplash(EditionWord, LoadSplashPicture());

    MainWindowSetup setup;
    setup.arguments = arguments;
    setup.splashTick = [] { SplashTick(); };
    setup.windowShown = [] { SplashCloseIn(700); };
    int exitCode = 0;
    {
        TfmVtrMain window(setup);
        SetSplashMessageTarget(&window);
        instance.BringToFront = [&window] {
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.show();
            window.raise();
            window.activateWindow();
        };
        QObject::connect(&window, &TfmVtrMain::closed, &app, &QApplication::quit);
        // Made after the main window and freed before it, so its place is
        // recorded before the main window writes the settings file.
        TfmHoverStaff hoverStaff(&window);
        window.SetHoverStaff(&hoverStaff);
        window.show();
        runningWindow = &window;
        if (endRequested)
            QTimer::singleShot(0, &window, &QWidget::close);
        exitCode = QApplication::exec();
        runningWindow = nullptr;
        SetSplashMessageTarget(nullptr);
    }
    SaveProgramSettings();
    FlushErrorLog();
    SetCurrentPrompter(nullptr);
    // Whoever ended the program learns that this run's files were not saved.
    if (exitCode == 0 && TheSaveFailureNotice().Failures() > 0)
        exitCode = 1;
    return exitCode;
}
