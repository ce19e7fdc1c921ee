// Shared main of every test program: a private QUILLON_HOME (and per-user
// data folder) and a private single-instance name per process, and the
// offscreen Qt platform; programs that test widgets get a QApplication.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef QUILLON_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("QUILLON_HOME", home.path().toLocal8Bit());
    // A log that cannot be written at home goes to the per-user data folder:
    // keep that inside the test's own folder too.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/xdg-data")).toLocal8Bit());
    // A program started by a test meets neither the copy the user has open
    // nor one started by another test program running at the same time.
    qputenv("QUILLON_INSTANCE",
            QByteArrayLiteral("quillon-test-") + QByteArray::number(QCoreApplication::applicationPid()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
