/*
 * Helpers for start-up that need no window: the first window placement, the list of wood pictures
 * on disk, the version file, the command-line and environment switches, the caption, and
 * conversions for drill times and stored colours. Each reads only its arguments, the environment,
 * the program path or the folder it is given.
 */
#include "shell/startupsteps.h"

#include "base/filehelpers.h"
#include "content/filecoll.h"
#include "platform/programdir.h"

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// 800 x 600 gives (10, 5, 780, 570). 1024 x 600: four fifths is 819 x 480, raised to 960 x 590,
// which fits, so (32, 5, 960, 590).
QRect InitialWindowRect(QSize screen)
{
    if (screen.width() <= 800)
        return {10, 5, 780, screen.height() - 30};
    // Four fifths of a large screen, never less than the roomy layout
    // needs nor more than the screen has, in the middle of the screen.
    const QSize size = QSize(960, 590).expandedTo(screen * 4 / 5).boundedTo(screen);
    return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
            size.height()};
}

std::vector<std::string> DiskWoodFiles(const std::string& dir)
{
    std::vector<std::string> files;
    ListFiles(dir, "fbd*.jpg", true, files);
    // Sorting by name before the cut keeps the first 32 names, whatever order the folder listed
    // them in.
    std::sort(files.begin(), files.end());
    if (files.size() > MaxDiskWoods)
        files.resize(MaxDiskWoods);
    return files;
}

int LoadWoodsFromDisk(const std::string& dir, TFileColl& woods)
{
    // Only files that AddFile accepts are counted.
    int stored = 0;
    for (const std::string& path : DiskWoodFiles(dir))
        if (woods.AddFile(path))
            ++stored;
    return stored;
}

std::string VersionFilePath()
{
    return ProgramPath() + ".ver";
}

bool WriteVersionFile()
{
    return WriteStringToFile(ProgramVersion, VersionFilePath());
}

bool DeveloperMode()
{
    return qgetenv("QUILLON_DEVELOPER") == "1";
}

bool IsClearArgument(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    // Only the first argument counts; "clear" and "Clear" match as well.
    std::string first = arguments.front();
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return first == "CLEAR";
}

std::string ProductName()
{
    // "Quillon", each character XORed with 0x2A so it does not stand in the binary as text.
    static constexpr unsigned char scrambled[] = {0x7B, 0x5F, 0x43, 0x46, 0x46, 0x45, 0x44};
    std::string name;
    for (unsigned char c : scrambled)
        name += static_cast<char>(c ^ 0x2A);
    return name;
}

std::string WindowCaption()
{
    return ProductName() + " " + ProgramVersion + " " + EditionWord;
}

std::string FormatDrillTime(double days)
{
    // Negative days count as zero. 90 s (about 0.00104 days) gives "01:30", and half a day gives
    // "12.00:00"; hours are not wrapped at 24.
    const long long totalSeconds = std::llround(std::max(0.0, days) * 86400.0);
    const long long hours = totalSeconds / 3600;
    const int minutes = static_cast<int>((totalSeconds / 60) % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld.%.2d:%.2d", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%.2d:%.2d", minutes, seconds);
    return text;
}

QColor ColourFromBgr(int bgr)
{
    // 0x123456 gives red 0x56, green 0x34, blue 0x12; the top byte is ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor DarkerShade(const QColor& colour)
{
    // 255 × 5/6 = 212.5, and lround rounds the half away from zero to 213.
    const auto shade = [](int channel) { return static_cast<int>(std::lround(channel * 5 / 6.0)); };
    return QColor(shade(colour.red()), shade(colour.green()), shade(colour.blue()));
}
