#pragma once

#include <string>

// Tells the user, once per run, that the program could not save its files,
// naming the folder, so they can make room or mend the folder before a day's
// practice is lost. Every failure is logged. While the system is ending the
// program (a terminate signal, the end of a session) nobody is there to
// answer a message box, and a box would keep the program from ending: the
// failure is then only logged.
class SaveFailureNotice {
public:
    // A save of `path` failed.
    void Report(const std::string& path);

    // False from the moment the system asks the program to end.
    void SetInteractive(bool interactive) { m_interactive = interactive; }
    bool Interactive() const { return m_interactive; }
    bool Told() const { return m_told; }
    // How many saves failed in this run.
    int Failures() const { return m_failures; }

    // What the user reads about the folder that could not be written.
    static std::string Text(const std::string& folder);
    // The log line of a failed save.
    static std::string LogLabel(const std::string& path);

private:
    bool m_interactive = true;
    bool m_told = false;
    int m_failures = 0;
};

// The program's one notice.
SaveFailureNotice& TheSaveFailureNotice();
// Tests: a fresh notice, interactive and not yet shown.
void ResetSaveFailureNotice();
