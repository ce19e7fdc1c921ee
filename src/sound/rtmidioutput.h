#pragma once

#include "sound/midioutput.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiOut;

// One output port of the system's MIDI layer (the ALSA sequencer on Linux,
// CoreMIDI, WinMM): an external synthesizer or a hardware port.
class RtMidiOutput : public MidiOutput {
public:
    // `portName` is how the port was listed; `portNumber` its place then.
    RtMidiOutput(std::string portName, unsigned portNumber);
    ~RtMidiOutput() override;

    MidiDeviceRecord caps() const override;
    bool open() override;
    void close() override;
    bool send(std::uint32_t word) override;

    const std::string& portName() const { return m_portName; }

private:
    unsigned currentPortNumber();

    std::string m_portName;
    unsigned m_portNumber;
    std::unique_ptr<RtMidiOut> m_out;
    bool m_failed = false; // set by the library's error callback
    // The window's thread and the metronome's sending thread share the port.
    std::mutex m_sending;
};

// The names of the system's MIDI output ports; none on a machine without a
// MIDI layer (for instance no ALSA sequencer), and never an error message.
std::vector<std::string> ListMidiOutputPorts();
