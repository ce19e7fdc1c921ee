/*
 * StartModules makes the process-wide objects in a fixed order and shows a message for each that
 * fails: the error log path, the settings path, the user profile (whose exceptions are logged) and
 * then the command queue.
 */
#include "shell/modulestartup.h"

#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "platform/prompter.h"
#include "timing/commandqueue.h"
#include "users/currentuser.h"

#include <exception>

void StartModules()
{
    if (ErrorLogPath().empty())
        CurrentPrompter().message("errLog error");
    if (ProgramSettings().path().empty())
        CurrentPrompter().message("Error Init.init");
    try {
        TheUser();
    } catch (const std::exception&) {
        LogError(0, "User init");
        CurrentPrompter().message("Error user.init");
    }
    TheCommandQueue();
}
