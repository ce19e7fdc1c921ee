/*
 * Runs the built quillon-tool as a child process, writes the options' input to its standard input
 * and closes it so a tool that reads to the end can finish, then returns the exit code and both
 * outputs; lines and line split and search the captured output.
 */
#include "support/toolrun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sstream>

namespace quillon::test {

std::vector<std::string> ToolRun::lines() const
{
    std::vector<std::string> result;
    std::istringstream text(out);
    for (std::string each; std::getline(text, each);)
        result.push_back(each);
    return result;
}

std::string ToolRun::line(const std::string& start) const
{
    for (const std::string& each : lines())
        if (each.rfind(start, 0) == 0)
            return each;
    return {};
}

QString BuiltTool()
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/quillon-tool");
    // When the tool is missing, QProcess gets an empty program and the waitForStarted check fails
    // the test.
    return QFileInfo(tool).isExecutable() ? tool : QString();
}

ToolRun RunTool(const QStringList& args, const ToolRunOptions& options)
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    process.start(BuiltTool(), args);
    EXPECT_TRUE(process.waitForStarted());
    process.write(options.input.data(), static_cast<qint64>(options.input.size()));
    process.closeWriteChannel();
    // A timeout records a failure but still returns whatever exit code and output exist at that
    // point.
    EXPECT_TRUE(process.waitForFinished(options.timeoutMs));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

} // namespace quillon::test
