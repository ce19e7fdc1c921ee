#pragma once

#include <QString>

#include <string>

// The directory the program keeps its files in, with a trailing separator:
// $QUILLON_HOME when set; else the executable's directory when it is a
// portable folder (see below); else the per-user application data directory.
std::string ProgramDir();

// Whether the program may keep its files beside its executable in exeDir: the
// folder is writable and is not the bin folder of an installed program, which
// is known by the program's desktop entry in ../share/applications. Writable
// alone is not enough: run as root, a system install would fill /usr/bin.
bool IsPortableFolder(const QString& exeDir);

// The program's reverse-DNS name: the installed desktop entry is this name
// plus ".desktop", and the icon and the AppStream file carry it too.
QString ProgramAppId();

// ProgramDir() + "quillon": settings, error log and version file names are
// derived from it ("quillon.init", "quillon.elg", "quillon.ver").
std::string ProgramPath();
