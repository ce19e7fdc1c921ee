#pragma once

#include <string>

// A failed step writes a short fixed label here and the program carries on.
// Lines collect in memory and reach the log file (newest run first, never
// more than 16000 characters) when the log is flushed.

void LogError(int code, const std::string& label);
// Writes the in-memory log in front of the file's old content and empties it;
// false on failure (the lines stay, with a "Write log file" line added).
bool FlushErrorLog();
int ErrorLogLineCount();
// The in-memory log, lines separated by "\r\n".
std::string ErrorLogText();
// The log file: the program's path with its last three characters made "elg".
std::string ErrorLogPath();
// Points the log at another file (tests) and empties the in-memory log.
void ResetErrorLog(const std::string& path = {});
