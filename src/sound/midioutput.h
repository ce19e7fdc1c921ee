#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Technology codes of a MIDI output, as the device list sorts them (higher
// first): software and wavetable synthesizers before external ports.
enum MidiTechnology : std::uint16_t {
    modMidiPort = 1,
    modSynth = 2,
    modSquareSynth = 3,
    modFmSynth = 4,
    modMapper = 5,
    modWavetable = 6,
    modSoftwareSynth = 7,
};

// What an output device says about itself, followed by the id the system
// knows it by (-1 would be a mapper that routes to another device).
struct MidiDeviceRecord {
    static constexpr int NameChars = 32;

    std::uint16_t manufacturerId = 0;
    std::uint16_t productId = 0;
    std::uint32_t driverVersion = 0;
    char name[NameChars] = {}; // always terminated
    std::uint16_t technology = 0;
    std::uint16_t voices = 0;
    std::uint16_t notes = 0;
    std::uint16_t channelMask = 0xFFFF;
    std::uint32_t support = 0;
    int deviceId = 0;

    // Copies `text` into the name field, cut to fit with its terminator.
    void setName(const std::string& text);
};

// One output the program can send short MIDI messages to. A message is one
// word: status + data1 * 256 + data2 * 65536.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;

    // Fills everything but the device id.
    virtual MidiDeviceRecord caps() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // True when the message was accepted; only called while open.
    virtual bool send(std::uint32_t word) = 0;
    // Why the output cannot sound, in words for the user ("no audio output
    // device ..."); empty while nothing is known against it. An output that
    // opened but reports a failure is no use: nothing it is sent is heard.
    virtual std::string failure() const { return {}; }

    // An output that makes its own sound keeps a clock of the sound it has
    // made and plays a message given ahead exactly at its time on that clock,
    // whatever the sending thread is doing then. A port has no such clock.
    virtual bool hasSoundClock() const { return false; }
    // Nanoseconds of sound made since the output opened.
    virtual std::chrono::nanoseconds soundClock() const { return {}; }
    // Queues `word` for `at` on the sound clock (a time already past plays
    // at once); thread-safe. False when the output has no sound clock.
    virtual bool sendAt(std::uint32_t word, std::chrono::nanoseconds at)
    {
        (void)word;
        (void)at;
        return false;
    }
    // Forgets every queued message that has not played yet; queued note-offs
    // are sent at once, so nothing that sounds is left hanging.
    virtual void dropScheduled() {}
};

// The three bytes of a short message word.
struct ShortMessage {
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    // How many bytes the message has on the wire (program change and channel
    // pressure carry one data byte).
    int length() const;
};

ShortMessage SplitShortMessage(std::uint32_t word);
