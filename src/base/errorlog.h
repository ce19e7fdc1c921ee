#pragma once

#include <string>

// A failed step writes a short fixed label here and the program carries on.
// Lines collect in memory and reach the log file (newest run first, never
// more than 16000 characters) when the log is flushed.

void LogError(int code, const std::string& label);
// Writes the in-memory log in front of the file's old content and empties it.
// When the log file cannot be written: false, a "Write log file" line is
// added, the lines go to standard error and to the fallback log file; they
// stay in memory only when that cannot be written either.
bool FlushErrorLog();
int ErrorLogLineCount();
// The in-memory log, lines separated by "\r\n".
std::string ErrorLogText();
// The log file: the program's path with its last three characters made "elg".
std::string ErrorLogPath();
// The log file used when the program's folder cannot be written: in the
// per-user data folder (or the temporary folder when that is the program's).
std::string ErrorLogFallbackPath();
// Points the log (and its fallback) at other files (tests) and empties the
// in-memory log; empty paths give the usual places.
void ResetErrorLog(const std::string& path = {}, const std::string& fallback = {});
