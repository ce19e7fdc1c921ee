#include "base/errorlog.h"

#include "base/filehelpers.h"
#include "platform/programdir.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr size_t MaxLogChars = 16000;
const char* const LineBreak = "\r\n";
const char* const RunSeparator = "\r\n------\r\n";

struct LogState {
    std::string text;
    std::string path;
    bool pathFixed = false;
    std::string fallbackPath;
};

LogState& state()
{
    static LogState log;
    return log;
}

const std::string& logPath()
{
    LogState& log = state();
    if (!log.pathFixed) {
        const std::string program = ProgramPath() + ".exe";
        log.path = program.substr(0, program.size() - 3) + "elg";
        log.pathFixed = true;
    }
    return log.path;
}

// Where the log goes when the program's folder cannot be written: the
// per-user data folder, or the temporary folder when that is the program's.
std::string defaultFallbackPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dir.isEmpty())
        dir += QStringLiteral("/Quillon");
    std::string path = (dir + QStringLiteral("/quillon.elg")).toStdString();
    if (dir.isEmpty() || path == logPath()) {
        dir = QDir::tempPath();
        path = (dir + QStringLiteral("/quillon.elg")).toStdString();
    }
    QDir().mkpath(dir);
    return path;
}

const std::string& fallbackPath()
{
    LogState& log = state();
    if (log.fallbackPath.empty())
        log.fallbackPath = defaultFallbackPath();
    return log.fallbackPath;
}

// The lines in front of the file's old content, cut so the oldest text goes.
bool writeLogFile(const std::string& lines, const std::string& path)
{
    std::string text = lines;
    std::string old;
    if (ReadFileToString(path, old))
        text += RunSeparator + old;
    if (text.size() > MaxLogChars)
        text.resize(MaxLogChars);
    return WriteStringToFile(text, path);
}

std::string formatLine(int code, const std::string& label)
{
    char field[16];
    std::snprintf(field, sizeof field, "%8d", code);
    return std::string(field) + " : " + label;
}

} // namespace

void LogError(int code, const std::string& label)
{
    LogState& log = state();
    if (!log.text.empty())
        log.text += LineBreak;
    log.text += formatLine(code, label);
}

bool FlushErrorLog()
{
    LogState& log = state();
    if (log.text.empty())
        return true;
    if (writeLogFile(log.text, logPath())) {
        // The lines are in the file now; keeping them in memory would write
        // them a second time at the next flush (start-up failure, then shutdown).
        log.text.clear();
        return true;
    }
    LogError(-1, "Write log file");
    // An unwritable folder must not swallow the very lines that tell of it.
    std::fprintf(stderr, "Quillon could not write its error log %s:\n%s\n", logPath().c_str(),
                 log.text.c_str());
    if (writeLogFile(log.text, fallbackPath()))
        log.text.clear();
    return false;
}

int ErrorLogLineCount()
{
    const std::string& text = state().text;
    if (text.empty())
        return 0;
    int lines = 1;
    for (size_t at = text.find(LineBreak); at != std::string::npos; at = text.find(LineBreak, at + 2))
        ++lines;
    return lines;
}

std::string ErrorLogText()
{
    return state().text;
}

std::string ErrorLogPath()
{
    return logPath();
}

std::string ErrorLogFallbackPath()
{
    return fallbackPath();
}

void ResetErrorLog(const std::string& path, const std::string& fallback)
{
    LogState& log = state();
    log.text.clear();
    log.path = path;
    log.pathFixed = !path.empty();
    log.fallbackPath = fallback;
}
