/*
 * Checks stored integer options against the table in the header. rangeOf turns an option's row,
 * plus the running program's Bounds, into a min, max and default. withinRange then replaces any
 * value outside that range with the default rather than the nearer end. Clamping on read skips
 * options marked None or AtUse, while the at-use check skips only None.
 */
#include "base/useroptions.h"

#include <algorithm>
#include <limits>

namespace UserOptions {

namespace {

struct Range {
    int min;
    int max;
    int defaultValue;
};

Range rangeOf(const IntOptionSpec& option, const Bounds& bounds)
{
    switch (option.clamp) {
    case Clamp::InstrumentStrings:
        return {bounds.firstString, bounds.lastString, bounds.lastString};
    case Clamp::MidiDevices:
        return {0, bounds.midiDeviceCount < 0 ? std::numeric_limits<int>::max() : bounds.midiDeviceCount,
                option.defaultValue};
    default:
        return {option.min, option.max, option.defaultValue};
    }
}

int withinRange(const Range& range, int value)
{
    // For example, iMetronome (30..150, default 70): 150 stays 150, while 151 or 29 gives 70.
    return value < range.min || value > range.max ? range.defaultValue : value;
}

} // namespace

std::string IntOptionName(int number)
{
    return "~i" + std::to_string(number);
}

std::string BoolOptionName(int number)
{
    return "~b" + std::to_string(number);
}

std::string StringOptionName(int number)
{
    return "~s" + std::to_string(number);
}

const IntOptionSpec* FindIntOption(int number)
{
    // Indexes the table directly by number, which works because each row sits at the index of its
    // own number.
    if (number < 0 || number >= static_cast<int>(IntOptionTable.size()))
        return nullptr;
    return &IntOptionTable[static_cast<size_t>(number)];
}

int IntOptionDefault(int number, const Bounds& bounds)
{
    const IntOptionSpec* option = FindIntOption(number);
    return option ? rangeOf(*option, bounds).defaultValue : 0;
}

int ClampIntOption(int number, int value, const Bounds& bounds)
{
    const IntOptionSpec* option = FindIntOption(number);
    if (!option || option->clamp == Clamp::None || option->clamp == Clamp::AtUse)
        return value;
    return withinRange(rangeOf(*option, bounds), value);
}

int IntOptionForUse(int number, int value, const Bounds& bounds)
{
    const IntOptionSpec* option = FindIntOption(number);
    if (!option || option->clamp == Clamp::None)
        return value;
    return withinRange(rangeOf(*option, bounds), value);
}

bool IsInvertedFlag(int number)
{
    return std::find(InvertedFlags.begin(), InvertedFlags.end(), number) != InvertedFlags.end();
}

} // namespace UserOptions
