#pragma once

#include "sound/fluidsynthoutput.h"
#include "sound/midisystem.h"

#include <string>

// The built-in synthesizer rendered offline (a recorder pulls its sound), as
// the one output of a MIDI system: either itself, with its sound clock, or
// as an external port reaches it (no clock, each message played when it
// arrives). Used where the metronome's ticks are recorded and measured.
class RecordedSynthSystem : public MidiSystem {
public:
    RecordedSynthSystem(const std::string& soundFont, bool asPort);

    int outputCount() override { return 1; }
    bool outputCaps(int id, MidiDeviceRecord& record) override;
    MidiOutput* output(int id) override;

    FluidSynthOutput synth;

private:
    class AsPort : public MidiOutput {
    public:
        explicit AsPort(FluidSynthOutput& synth) : m_synth(synth) {}
        MidiDeviceRecord caps() const override;
        bool open() override { return m_synth.open(); }
        void close() override {}
        bool send(std::uint32_t word) override { return m_synth.send(word); }

    private:
        FluidSynthOutput& m_synth;
    };

    AsPort m_port;
    bool m_asPort;
};
