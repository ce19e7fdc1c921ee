// Feeds arbitrary text to the settings-file reader: every key must read
// without crashing, escaping must round-trip, and what is saved must read
// back the same.
#include "base/settingsfile.h"
#include "base/windowplacement.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The names before "=" of the text's lines, as a real caller would ask for them.
std::vector<std::string> keysOf(const std::string& text)
{
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size() && keys.size() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
        start = end + 1;
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (SettingsFile::Unescape(SettingsFile::Escape(text)) != text)
        std::abort();
    SettingsFile::Unescape(text);

    SettingsFile settings("fuzz-never-written.init");
    settings.LoadText(text);
    const std::vector<std::string> keys = keysOf(text);
    std::vector<std::string> values;
    for (const std::string& key : keys) {
        values.push_back(settings.ReadString(key, "\x01missing"));
        settings.ReadInt(key, -1);
        settings.ReadBool(key, false);
    }
    WindowPlacement window{10, 10, 640, 480, false};
    RestorePlacement(settings, "fmVtrMain", window, true, true, true, {1024, 768});

    // Saving drops only lines no key reads (blank, without "=", a later copy
    // of a name), so every key still reads the same.
    SettingsFile reread("fuzz-never-written.init");
    reread.LoadText(settings.Text());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (reread.ReadString(keys[i], "\x01missing") != values[i])
            std::abort();
    }
    return 0;
}
