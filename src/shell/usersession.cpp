/*
 * Starts the shared modules in order and holds the single user and the staff-available flag as
 * statics made on first use. StartModules checks the error log and settings paths, then makes the
 * user and the command queue. Each failure is reported through the current prompter, and start-up
 * goes on.
 */
#include "shell/usersession.h"

#include "base/errorlog.h"
#include "base/settingsfile.h"
#include "platform/prompter.h"
#include "timing/commandqueue.h"
#include "users/user.h"

#include <memory>

namespace {

std::unique_ptr<TUser>& userSlot()
{
    static std::unique_ptr<TUser> user;
    return user;
}

} // namespace

void StartModules()
{
    if (ErrorLogPath().empty())
        CurrentPrompter().message("errLog error");
    if (ProgramSettings().path().empty())
        CurrentPrompter().message("Error Init.init");
    try {
        // If making the user throws, the slot stays empty and the next TheUser call tries again.
        TheUser();
    } catch (...) {
        CurrentPrompter().message("Error user.init");
    }
    TheCommandQueue();
}

TUser& TheUser()
{
    std::unique_ptr<TUser>& user = userSlot();
    if (!user)
        user = std::make_unique<TUser>(); // starts with the keyboard layout's answer keys
    return *user;
}

bool& StaffAvailable()
{
    // Returned by reference so callers can set it; it starts false.
    static bool available = false;
    return available;
}
