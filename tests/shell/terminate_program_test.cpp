// The real program: asked by the system to end (SIGTERM) while it runs, it
// goes through its ordinary close and saves the profile and the settings;
// started while a copy of its instance name runs, it hands over to that copy.
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

}  // namespace
