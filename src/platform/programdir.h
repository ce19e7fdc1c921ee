#pragma once

#include <string>

// The directory the program keeps its files in, with a trailing separator:
// $QUILLON_HOME when set; else the executable's directory when writable (a
// portable install); else the per-user application data directory.
std::string ProgramDir();

// ProgramDir() + "quillon": settings, error log and version file names are
// derived from it ("quillon.init", "quillon.elg", "quillon.ver").
std::string ProgramPath();
