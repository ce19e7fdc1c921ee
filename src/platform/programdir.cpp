/*
 * Chooses the folder the program keeps its files in, and the base path its file names are built
 * from. ProgramDir tries an environment override first, then a portable executable folder, then
 * the per-user data folder. It creates the override or data folder when that folder is missing.
 * Every answer passes through withSeparator.
 */
#include "platform/programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::string withSeparator(const QString& dir)
{
    // cleanPath strips a trailing slash, so one is added back. A path already ending in "/" (the
    // root) is kept as it is, and an empty dir gives "/".
    std::string path = QDir::cleanPath(dir).toStdString();
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

} // namespace

QString ProgramAppId()
{
    return QStringLiteral(QUILLON_APP_ID);
}

bool IsPortableFolder(const QString& exeDir)
{
    if (exeDir.isEmpty() || !QFileInfo(exeDir).isWritable())
        return false;
    const QString installedEntry =
        QStringLiteral("../share/applications/") + ProgramAppId() + QStringLiteral(".desktop");
    return !QFileInfo::exists(QDir(exeDir).filePath(installedEntry));
}

std::string ProgramDir()
{
    const QString home = qEnvironmentVariable("QUILLON_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return withSeparator(home);
    }
    // applicationDirPath needs a QCoreApplication; without one, the portable check is skipped.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (IsPortableFolder(exeDir))
            return withSeparator(exeDir);
    }
    // When the system reports no data location, the usual per-user folder under home stands in.
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = data + QStringLiteral("/Quillon");
    QDir().mkpath(dir);
    return withSeparator(dir);
}

std::string ProgramPath()
{
    return ProgramDir() + "quillon";
}
