#pragma once

#include "sound/midioutput.h"

// The MIDI outputs the operating system offers, asked the way the device list
// asks them: a count, the capabilities of each id, and the output itself.
class MidiSystem {
public:
    virtual ~MidiSystem() = default;

    // Number of output devices (ids 0 .. n-1, not counting a mapper);
    // negative when the system cannot be asked.
    virtual int outputCount() = 0;
    // Fills `record` for device `id` (-1: the mapper); false when there is none.
    virtual bool outputCaps(int id, MidiDeviceRecord& record) = 0;
    // The device of `id`, owned by the system; nullptr when there is none.
    virtual MidiOutput* output(int id) = 0;
};
