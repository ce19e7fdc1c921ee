// The real program: asked by the system to end (SIGTERM) while it runs, it
// goes through its ordinary close and saves the profile and the settings;
// when it cannot save, it still ends, and says why in its error log; started
// while a copy of its instance name runs, it hands over to that copy.
#include "platform/singleinstance.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether process `pid` has a handler of its own for SIGTERM (Linux): from
// then on a terminate request reaches the program instead of killing it.
bool catchesTerminate(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1U;
        }
    }
    return false;
}

QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../quillon");
}

// Starts the real program in `home`. It inherits this process's
// QUILLON_INSTANCE, so it meets neither a copy the user has open nor the
// program started by another test process.
void startProgram(QProcess& quillon, const QTemporaryDir& home, const QStringList& arguments = {})
{
    ASSERT_TRUE(QFileInfo(programPath()).isExecutable()) << programPath().toStdString();
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("QUILLON_INSTANCE"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLON_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUILLON_AUDIO"), QStringLiteral("none"));
    quillon.setProcessEnvironment(environment);
    quillon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quillon.start(programPath(), arguments);
    ASSERT_TRUE(quillon.waitForStarted(30000));
}

TEST(ProgramEnd, TerminateRequestSavesTheProfileAndSettings)
{
    // GIVEN the program running in a fresh home of its own
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess quillon;
    ASSERT_NO_FATAL_FAILURE(startProgram(quillon, home));

    // The version file is written while the main window is made, after the
    // program has taken over the terminate request.
    const QString versionFile = home.filePath(QStringLiteral("quillon.ver"));
    for (int waited = 0; waited < 120000 && !QFileInfo::exists(versionFile); waited += 50)
        ASSERT_FALSE(quillon.waitForFinished(50)) << "the program ended on its own";
    ASSERT_TRUE(QFileInfo::exists(versionFile));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("USER.DAT"))));

    // WHEN the system asks it to end
    quillon.terminate();

    // THEN it closes normally, having written the profile and the settings
    ASSERT_TRUE(quillon.waitForFinished(120000));
    EXPECT_EQ(quillon.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillon.exitCode(), 0);
    EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("USER.DAT"))).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("quillon.init"))));
}

struct UnwritableHome {
    const char* what;
    // Makes the case inside `root`; gives the QUILLON_HOME to use.
    fs::path (*make)(const fs::path& root);
    // Where the error log must end up, relative to `root`.
    const char* logFile;
    // What the log must tell.
    const char* logged;
};

// The tests run as root, whom a read-only folder does not stop; a home whose
// parent is a regular file, and a directory where the settings file belongs,
// stop every user.
const UnwritableHome UnwritableHomes[] = {
    {"home that cannot be written",
     [](const fs::path& root) {
         quillon::test::writeFile(root / "blocker", "a file, not a folder");
         return root / "blocker" / "home";
     },
     "xdg-data/Quillon/quillon.elg", "TUser.SaveDefault"},
    {"settings file that is a directory",
     [](const fs::path& root) {
         fs::create_directories(root / "home" / "quillon.init" / "inside");
         return root / "home";
     },
     "home/quillon.elg", "File save error"},
};

TEST(ProgramEnd, TerminateRequestEndsTheProgramEvenWhenNothingCanBeSaved)
{
    const QString program = programPath();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    for (const UnwritableHome& c : UnwritableHomes) {
        // GIVEN the program running in a home where it cannot save
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const fs::path rootPath = root.path().toStdString();
        const fs::path home = c.make(rootPath);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLON_HOME"), QString::fromStdString(home.string()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           QString::fromStdString((rootPath / "xdg-data").string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLON_AUDIO"), QStringLiteral("none"));
        QProcess quillon;
        quillon.setProcessEnvironment(environment);
        quillon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quillon.start(program, {});
        ASSERT_TRUE(quillon.waitForStarted(30000)) << c.what;
        for (int waited = 0; waited < 120000 && !catchesTerminate(quillon.processId()); waited += 50)
            ASSERT_FALSE(quillon.waitForFinished(50)) << c.what << ": the program ended on its own";
        ASSERT_TRUE(catchesTerminate(quillon.processId())) << c.what;

        // WHEN the system asks it to end
        quillon.terminate();

        // THEN it ends by its own close, failing to save and saying so in its log
        const bool ended = quillon.waitForFinished(20000);
        if (!ended) {
            quillon.kill();
            quillon.waitForFinished(30000);
        }
        ASSERT_TRUE(ended) << c.what << ": still running 20 s after the terminate request";
        EXPECT_EQ(quillon.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(quillon.exitCode(), 1) << c.what << ": the run's files were not saved";
        const std::string log = quillon::test::readFile(rootPath / c.logFile);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
    }
}

TEST(ProgramStart, LaterCopyHandsItsArgumentsToTheCopyOfTheSameInstanceName)
{
    // GIVEN a running copy under this test process's instance name
    TOneInstance running;
    ASSERT_EQ(running.Start({}), TOneInstance::Role::First);
    std::vector<std::vector<std::string>> received;
    running.OnInstanceStarted = [&](const std::vector<std::string>& params) { received.push_back(params); };

    // WHEN the real program starts under the same name
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess quillon;
    ASSERT_NO_FATAL_FAILURE(startProgram(quillon, home, {QStringLiteral("hello")}));

    // THEN it hands its arguments over and ends without making a window; the
    // event loop runs meanwhile, for the running copy answers from it.
    const QString versionFile = home.filePath(QStringLiteral("quillon.ver"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return quillon.state() == QProcess::NotRunning || QFileInfo::exists(versionFile); }, 120000));
    if (quillon.state() != QProcess::NotRunning) {
        quillon.kill();
        quillon.waitForFinished(30000);
        FAIL() << "the program made a window of its own instead of handing over";
    }
    EXPECT_EQ(quillon.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quillon.exitCode(), 0);
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"hello"}}));
    EXPECT_FALSE(QFileInfo::exists(versionFile));
}

} // namespace
