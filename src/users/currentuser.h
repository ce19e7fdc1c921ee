#pragma once

class TUser;

// The one user profile of the run, made on first use with the keyboard
// layout's answer keys.
TUser& TheUser();
