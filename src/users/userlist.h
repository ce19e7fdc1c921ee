#pragma once

#include <string>

class TUser;

// The users of the user file as an HTML fragment for the user page: the
// root listed as "ADMINISTRATOR", then its children by number, the current
// user marked and bold, every other user a link to "^userlogin_" + number.
std::string UserListHtml(const TUser& root, const TUser* current);

// The command that selects user `number` (0 the root, i the i-th child).
std::string UserLoginCommand(int number);
