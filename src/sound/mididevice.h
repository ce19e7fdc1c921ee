#pragma once

#include "sound/midisystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The window message that asks other running copies to let go of MIDI.
inline constexpr int MidiReleaseMessage = 1801;

// Shown when no device could be opened and other programs may hold it.
inline constexpr const char* MidiEngagedText =
    "Cannot open MIDI, possibly because the device is engaged by another running program.\r\n"
    "Close other MIDI-using programs and click on [Retry].";
inline constexpr const char* MidiNotFoundText = "Cannot find a MIDI device on this computer.\r\n"
                                                "You may need to check your MIDI settings in:\r\n"
                                                "Control Panel > Multimedia > MIDI.";

// The list of MIDI output devices and the one that is open. One instance
// serves the whole process (TheMidiDevice()); tests make their own over a
// system of capture devices.
class TMidiDevice {
public:
    static constexpr int ClosedDeviceId = 0xFFFF;

    explicit TMidiDevice(std::unique_ptr<MidiSystem> system);
    ~TMidiDevice();
    TMidiDevice(const TMidiDevice&) = delete;
    TMidiDevice& operator=(const TMidiDevice&) = delete;

    // Rebuilds the list: the mapper, then every device, sorted by technology
    // (highest first) and then by device id.
    void Enumerate();
    int Count() const { return int(m_devices.size()); }
    // nullptr when the index is bad.
    const MidiDeviceRecord* Caps(int index) const;
    std::string DeviceName(int index) const;
    int DeviceId(int index) const;

    bool OpenIndex(int index);
    // `index` first, then every other device in list order.
    bool OpenPreferred(int index);
    void CloseDevice();
    // Asks other running copies to let go and waits up to 800 ms for a device.
    bool Preempt();
    // Tries to get a device back, asking the user to Retry or Cancel.
    void ProbeWithRetry();

    int CurrentIndex() const { return m_currentIndex; }
    bool IsOpen() const { return m_isOpen; }
    int CurrentDeviceId() const { return m_currentDeviceId; }
    // The output that is open; nullptr when none is.
    MidiOutput* OpenOutput() const { return m_isOpen ? m_open : nullptr; }
    // Set when the system cannot be asked or has no output device at all.
    bool MidiAbsent() const { return m_midiAbsent; }

    // Sends one short message word to the open device. An output that
    // refuses several messages in a row has failed: it is closed, its reason
    // kept and `outputFailed` told.
    bool Send(std::uint32_t word);

    // Why device `index` failed when it was last opened or played, in words
    // for the user; empty when nothing is known against it. An output that
    // opens but cannot sound (a synthesizer with no audio device) fails its open.
    std::string FailureOf(int index) const;
    // Messages refused in a row before an open output counts as failed.
    static constexpr int RefusalsBeforeFailure = 3;

    MidiSystem& System() { return *m_system; }

    // Sends the release request to other running copies (installed by the
    // main window, which owns the channel between copies).
    std::function<void()> requestRelease;
    // Runs right before the recovery question opens (the main window moves
    // the focus to its Retry button).
    std::function<void()> beforeRecoveryQuestion;
    // Runs once when the open output (list index given) fails while playing;
    // the device is closed by then.
    std::function<void(int index)> outputFailed;
    // How Preempt waits between its tries: sleeps and processes pending
    // messages (tests replace it to run without waiting).
    std::function<void(int ms)> pauseMs;

private:
    bool tryPreemptOpen();
    void clearDevices();
    void failWhilePlaying();

    std::unique_ptr<MidiSystem> m_system;
    std::vector<MidiDeviceRecord> m_devices;
    MidiOutput* m_open = nullptr;
    int m_currentIndex = -1;
    int m_currentDeviceId = ClosedDeviceId;
    bool m_isOpen = false;
    bool m_midiAbsent = false;
    int m_refusals = 0;
    // Reasons by device id: the list is rebuilt, the ids stay.
    std::map<int, std::string> m_failures;
};

// The process-wide device list over this machine's outputs, made on first use.
TMidiDevice& TheMidiDevice();
// MidiAbsent() of the process-wide device list.
bool MidiAbsent();
