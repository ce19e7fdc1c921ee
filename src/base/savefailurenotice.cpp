/*
 * Keeps one static SaveFailureNotice behind TheSaveFailureNotice. Report counts and logs each
 * failure, and shows a message through the current prompter only on the first failure that happens
 * while interactive.
 */
#include "base/savefailurenotice.h"

#include "base/errorlog.h"
#include "platform/prompter.h"

#include <filesystem>

namespace {

SaveFailureNotice& notice()
{
    static SaveFailureNotice instance;
    return instance;
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so the message names "." instead.
    return folder.empty() ? std::string(".") : folder.string();
}

} // namespace

void SaveFailureNotice::Report(const std::string& path)
{
    ++m_failures;
    LogError(0, LogLabel(path));
    // A failure while not interactive leaves m_told false, so a later interactive failure still
    // shows the message.
    if (m_told || !m_interactive)
        return;
    m_told = true;
    CurrentPrompter().message(Text(folderOf(path)));
}

std::string SaveFailureNotice::Text(const std::string& folder)
{
    return "File save error\r\n\r\nQuillon could not save its files in the folder\r\n" + folder +
           "\r\n\r\nYour progress and settings of this session are not kept there. Make room on the "
           "disk, or make sure the folder exists and can be written to.";
}

std::string SaveFailureNotice::LogLabel(const std::string& path)
{
    return "File save error " + path;
}

SaveFailureNotice& TheSaveFailureNotice()
{
    return notice();
}

void ResetSaveFailureNotice()
{
    notice() = SaveFailureNotice();
}
