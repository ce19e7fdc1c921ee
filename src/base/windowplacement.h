#pragma once

#include <string>

class SettingsFile;

// A window's place as the settings file keeps it, apart from any real window
// so that the arithmetic runs without a screen.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Brings back the placement saved under `name` ("FSL_SAVED~" + name must be
// 1) into `window`, which holds the window's current place on entry: the
// maximised state and the size with `size`, left and top with `position`.
// With `clip` the window is kept on `screen`: no negative left or top, no
// larger than the screen, moved left or up when it would stick out. Returns
// false, leaving `window` alone, when no placement was saved.
bool RestorePlacement(SettingsFile& settings, const std::string& name, WindowPlacement& window, bool clip,
                      bool position, bool size, ScreenSize screen);

// Records `window` under `name`: the saved mark always, left and top with
// `position`, width, height and the maximised state with `size`.
void SavePlacement(SettingsFile& settings, const std::string& name, const WindowPlacement& window,
                   bool position, bool size);
