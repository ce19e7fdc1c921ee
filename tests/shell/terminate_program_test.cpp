// The real program, asked by the system to end (SIGTERM) while it runs,
// goes through its ordinary close and saves the profile and the settings.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramEnd, TerminateRequestSavesTheProfileAndSettings)
{
    // GIVEN the program running in a fresh home of its own
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../quillon");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLON_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUILLON_AUDIO"), QStringLiteral("none"));
    QProcess quillon;
    quillon.setProcessEnvironment(environment);
    quillon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quillon.start(program, {});
    ASSERT_TRUE(quillon.waitForStarted(30000));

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

}  // namespace
