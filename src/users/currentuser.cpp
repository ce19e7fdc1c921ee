/*
 * Creates one TUser on the first call and returns that same object on every later call.
 */
#include "users/currentuser.h"

#include "users/user.h"

#include <memory>

TUser& TheUser()
{
    static std::unique_ptr<TUser> user;
    if (!user)
        user = std::make_unique<TUser>();
    return *user;
}
