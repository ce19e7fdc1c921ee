#pragma once

// The program's version and edition, shown in the caption, the splash, the
// "ver" page macro and written to the version file.
inline constexpr const char* ProgramVersion = "2.50";
inline constexpr const char* EditionWord = "SOLO";
inline constexpr const char* ApplicationTitle = "Quillon - SOLO";
