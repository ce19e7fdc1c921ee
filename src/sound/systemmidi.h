#pragma once

#include "sound/fluidsynthoutput.h"
#include "sound/midisystem.h"
#include "sound/rtmidioutput.h"

#include <memory>
#include <string>
#include <vector>

// The outputs of this machine: the built-in synthesizer (device 0, when a
// SoundFont is found) followed by every MIDI output port of the system.
class SystemMidi : public MidiSystem {
public:
    struct Options {
        std::string soundFont; // empty: no built-in synthesizer
        FluidSynthOutput::Audio audio = FluidSynthOutput::Audio::System;
        bool ports = true; // list the system's MIDI ports
        // Background: the SoundFont is read while the program goes on.
        FluidSynthOutput::Loading loading = FluidSynthOutput::Loading::AtOpen;
    };

    explicit SystemMidi(const Options& options);
    // What this process uses: SoundFontPath() read in the background, the
    // system's ports, and audio output unless $QUILLON_AUDIO is "none".
    static Options DefaultOptions();

    int outputCount() override;
    bool outputCaps(int id, MidiDeviceRecord& record) override;
    MidiOutput* output(int id) override;

    // The built-in synthesizer; nullptr when there is no SoundFont.
    FluidSynthOutput* synth() const { return m_synth; }

private:
    std::vector<std::unique_ptr<MidiOutput>> m_outputs;
    FluidSynthOutput* m_synth = nullptr;
};
