/*
 * Stores and restores a window's place as integer settings named by a fixed prefix plus the
 * window's name, so several windows share one settings file. SavePlacement always writes the saved
 * mark. RestorePlacement does nothing unless that mark reads exactly 1; it then lays the stored
 * values over the window's current place and can keep the result on the screen.
 */
#include "base/windowplacement.h"

#include "base/settingsfile.h"

#include <algorithm>

namespace {

const std::string SavedKey = "FSL_SAVED~";
const std::string LeftKey = "FSL~";
const std::string TopKey = "FST~";
const std::string WidthKey = "FSW~";
const std::string HeightKey = "FSH~";
const std::string MaximisedKey = "FSX~";

// A damaged file may hold a size no window can have; the current one stays.
int positiveOr(int value, int current)
{
    return value > 0 ? value : current;
}

void clipToScreen(WindowPlacement& window, bool size, ScreenSize screen)
{
    window.left = std::max(window.left, 0);
    window.top = std::max(window.top, 0);
    if (size) {
        window.width = std::min(window.width, screen.width);
        window.height = std::min(window.height, screen.height);
    }
    if (window.left + window.width > screen.width)
        window.left = std::max(screen.width - window.width, 0);
    if (window.top + window.height > screen.height)
        window.top = std::max(screen.height - window.height, 0);
}

} // namespace

bool RestorePlacement(SettingsFile& settings, const std::string& name, WindowPlacement& window, bool clip,
                      bool position, bool size, ScreenSize screen)
{
    // A missing or damaged mark reads as 0, so nothing is restored.
    if (settings.ReadInt(SavedKey + name, 0) != 1)
        return false;
    if (size)
        window.maximised = settings.ReadBool(MaximisedKey + name, window.maximised);
    // A window already maximised on entry also returns here when size is off and nothing was read,
    // keeping its place unchanged.
    if (window.maximised)
        return true;
    if (position) {
        window.left = settings.ReadInt(LeftKey + name, window.left);
        window.top = settings.ReadInt(TopKey + name, window.top);
    }
    if (size) {
        // A missing key keeps the current width; positiveOr also refuses a stored 0 or negative
        // width.
        window.width = positiveOr(settings.ReadInt(WidthKey + name, window.width), window.width);
        window.height = positiveOr(settings.ReadInt(HeightKey + name, window.height), window.height);
    }
    if (clip)
        clipToScreen(window, size, screen);
    return true;
}

void SavePlacement(SettingsFile& settings, const std::string& name, const WindowPlacement& window,
                   bool position, bool size)
{
    // The mark is written even when both position and size are off, so a later restore returns
    // true.
    settings.WriteInt(SavedKey + name, 1);
    if (position) {
        settings.WriteInt(LeftKey + name, window.left);
        settings.WriteInt(TopKey + name, window.top);
    }
    if (size) {
        settings.WriteInt(WidthKey + name, window.width);
        settings.WriteInt(HeightKey + name, window.height);
        settings.WriteBool(MaximisedKey + name, window.maximised);
    }
}
