#pragma once

#include "base/productinfo.h"

#include <QColor>
#include <QRect>
#include <QSize>

#include <string>
#include <vector>

class TFileColl;

// The small steps of start-up that need no window.

inline constexpr int MaxDiskWoods = 32;

// The window's place on a first start: on screens wider than 800 pixels a
// roomy window, four fifths of the screen and at least 960 x 590, centred;
// else the small one, 780 wide and as tall as the screen allows.
QRect InitialWindowRect(QSize screen);

// Adds "fbd*.jpg" from `dir` to the woods, the first 32 by name. Returns
// how many were stored (a name already stored asks before it is replaced).
int LoadWoodsFromDisk(const std::string& dir, TFileColl& woods);
// The names LoadWoodsFromDisk would take, in order.
std::vector<std::string> DiskWoodFiles(const std::string& dir);

// ProgramPath() + ".ver" holding the version; false when it cannot be written.
bool WriteVersionFile();
std::string VersionFilePath();

// Developer mode (status bar with link targets) is switched on by
// QUILLON_DEVELOPER=1 in the environment.
bool DeveloperMode();
// "CLEAR" (any case) as the first argument starts with a reset user.
bool IsClearArgument(const std::vector<std::string>& arguments);

// The product name of the caption, kept scrambled in the program.
std::string ProductName();
// "Quillon 2.50 SOLO".
std::string WindowCaption();

// A drill time (in days) as the labels show it: "mm:ss", with "h." in front
// from the first hour on (1 h 5 min 9 s reads "1.05:09").
std::string FormatDrillTime(double days);

// Colours are kept as 0x00BBGGRR numbers.
QColor ColourFromBgr(int bgr);
// Each of red, green and blue times 5/6, rounded: the sliders' shade.
QColor DarkerShade(const QColor& colour);
