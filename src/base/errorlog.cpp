#include "base/errorlog.h"

#include "base/filehelpers.h"
#include "platform/programdir.h"

#include <cstdio>

namespace {

constexpr size_t MaxLogChars = 16000;
const char* const LineBreak = "\r\n";
const char* const RunSeparator = "\r\n------\r\n";

struct LogState {
    std::string text;
    std::string path;
    bool pathFixed = false;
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
    const std::string& path = logPath();
    std::string text = log.text;
    std::string old;
    if (ReadFileToString(path, old))
        text += RunSeparator + old;
    if (text.size() > MaxLogChars)
        text.resize(MaxLogChars);
    if (!WriteStringToFile(text, path)) {
        LogError(-1, "Write log file");
        return false;
    }
    // The lines are in the file now; keeping them in memory would write them
    // a second time at the next flush (start-up failure, then shutdown).
    log.text.clear();
    return true;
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

void ResetErrorLog(const std::string& path)
{
    LogState& log = state();
    log.text.clear();
    log.path = path;
    log.pathFixed = !path.empty();
}
