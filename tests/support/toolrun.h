#pragma once

// Running quillon-tool as a user would: the tool built beside the tests,
// its exit code and what it printed.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace quillon::test {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> lines() const;
    // The first line of the output that starts with `start`, or "".
    std::string line(const std::string& start) const;
};

struct ToolRunOptions {
    QString workingDirectory;      // empty: the tests' own
    std::string input;             // written to the tool's standard input
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    int timeoutMs = 60000;
};

// The quillon-tool of this build tree (tools/ next to tests/); empty when it is not built.
QString BuiltTool();

ToolRun RunTool(const QStringList& args, const ToolRunOptions& options = {});

} // namespace quillon::test
