#include "sound/soundfontpath.h"

#include "base/errorlog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

std::uint32_t littleEndian32(const char* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

// Walks the top-level chunks: every size must fit the file, and the three
// lists a SoundFont is made of must be there. A damaged file never reaches
// the synthesizer's loaders.
bool LooksLikeSoundFont(const std::string& path)
{
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::uint64_t fileSize = std::uint64_t(in.tellg());
    in.seekg(0);
    char head[12] = {};
    if (!in.read(head, sizeof head))
        return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        return false;
    const std::uint64_t end = 8 + std::uint64_t(littleEndian32(head + 4));
    if (end > fileSize)
        return false;
    bool info = false, samples = false, presets = false;
    for (std::uint64_t at = 12; at + 12 <= end;) {
        char chunk[12] = {};
        in.seekg(std::streamoff(at));
        if (!in.read(chunk, sizeof chunk))
            return false;
        const std::uint64_t size = littleEndian32(chunk + 4);
        if (at + 8 + size > end)
            return false;
        if (std::memcmp(chunk, "LIST", 4) == 0) {
            info = info || std::memcmp(chunk + 8, "INFO", 4) == 0;
            samples = samples || std::memcmp(chunk + 8, "sdta", 4) == 0;
            presets = presets || std::memcmp(chunk + 8, "pdta", 4) == 0;
        }
        at += 8 + size + (size & 1);
    }
    return info && samples && presets;
}

std::string ChooseSoundFont(const std::string& userChoice, const std::string& fallback)
{
    if (!userChoice.empty()) {
        if (LooksLikeSoundFont(userChoice))
            return userChoice;
        // A wrong name must not silence the program: say so and use the default.
        LogError(0, "QUILLON_SOUNDFONT not usable");
    }
    return LooksLikeSoundFont(fallback) ? fallback : std::string();
}

std::string SoundFontPath()
{
    const char* user = std::getenv("QUILLON_SOUNDFONT");
    return ChooseSoundFont(user ? user : "", DefaultSoundFontPath);
}
