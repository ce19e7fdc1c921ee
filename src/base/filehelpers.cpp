/*
 * Wraps Qt file access behind std::string paths: whole-file reads and writes, file listing and
 * existence checks. Failed reads and writes add a line to one static error text, joined by "\r\n",
 * which FileHelperErrors returns and ClearFileHelperErrors empties. Writes go through QSaveFile,
 * so the old file is replaced only when commit succeeds.
 */
#include "base/filehelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Every helper in this file shares this text for the whole run. It only grows until
// ClearFileHelperErrors empties it.
std::string& helperErrors()
{
    static std::string errors;
    return errors;
}

void addHelperError(const std::string& line)
{
    std::string& errors = helperErrors();
    if (!errors.empty())
        errors += "\r\n";
    errors += line;
}

// QSaveFile buffers what it is given: on a full disk the error only shows
// when the buffer is flushed, and commit() would rename even then.
bool writeAll(QSaveFile& file, const std::string& text)
{
    const auto size = static_cast<qint64>(text.size());
    return file.write(text.data(), size) == size && file.flush() && file.error() == QFileDevice::NoError;
}

QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace

bool ReadFileToString(const std::string& path, std::string& text)
{
    text.clear();
    QFile file(qPath(path));
    // An empty path or a missing file gives false without adding an error line. Only an existing
    // file that fails to open or read is logged.
    if (path.empty() || !file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        addHelperError("Exception reading file " + path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        addHelperError("Exception reading file " + path);
        return false;
    }
    text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

bool WriteStringToFile(const std::string& text, const std::string& path)
{
    // A path holding both separators, as in "a/b\\c", is refused before any file is created, and
    // no error line is added.
    const bool mixedSeparators = path.find('/') != std::string::npos && path.find('\\') != std::string::npos;
    if (path.empty() || path.find_first_of("?*") != std::string::npos || mixedSeparators)
        return false;
    QSaveFile file(qPath(path));
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok && writeAll(file, text);
    ok = ok && file.commit();
    if (!ok) {
        // Drops the temporary file, so any old file is left untouched.
        file.cancelWriting();
        addHelperError("Cannot write string to file " + path);
    }
    return ok;
}

void ListFiles(const std::string& dir, const std::string& masks, bool withPath,
               std::vector<std::string>& result)
{
    result.clear();
    QDir directory(qPath(dir));
    if (dir.empty() || !directory.exists())
        return;
    QStringList filters;
    for (const QString& mask : qPath(masks).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = mask.trimmed();
        // "*.*" is turned into Qt's "*" so names without a dot match too. Empty parts from ";;"
        // are skipped by the split.
        filters << (trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    const QStringList names =
        directory.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString full = withPath ? directory.filePath(name) : name;
        result.push_back(full.toLocal8Bit().toStdString());
    }
}

bool DirectoryExists(const std::string& path)
{
    return !path.empty() && QFileInfo(qPath(path)).isDir();
}

bool FileExists(const std::string& path)
{
    return !path.empty() && QFileInfo(qPath(path)).isFile();
}

std::string FileHelperErrors()
{
    return helperErrors();
}

void ClearFileHelperErrors()
{
    helperErrors().clear();
}
