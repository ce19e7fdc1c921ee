/*
 * Fills device name fields and packs and unpacks the three bytes of a short MIDI message word.
 */
#include "sound/midioutput.h"

#include <algorithm>
#include <cstring>

void MidiDeviceRecord::setName(const std::string& text)
{
    // A 40-character name keeps 31 characters, and the zeroed tail terminates it.
    const size_t length = std::min(text.size(), size_t(NameChars - 1));
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), length);
}

int ShortMessage::length() const
{
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
}

ShortMessage SplitShortMessage(std::uint32_t word)
{
    return {std::uint8_t(word & 0xFF), std::uint8_t((word >> 8) & 0xFF), std::uint8_t((word >> 16) & 0xFF)};
}
