#pragma once

// The whole run of the program: module start-up, the single-instance guard,
// the splash, the main window and the floating staff, the message loop, and
// the saving at the end. Returns the process's exit code.
int RunQuillon(int argc, char** argv);
