#pragma once

#include "sound/mididevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Pitch bend is one 14-bit value, 8192 for no bend; synthesizers bend by up
// to two semitones either way unless told otherwise.
inline constexpr int PitchBendCentre = 8192;
inline constexpr int PitchBendMax = 16383;
inline constexpr int PitchBendRangeCents = 200;
// The bend value that detunes by `cents` (-200..200), to the nearest step.
int PitchBendValue(int cents);

// The General MIDI program name of `program` (taken modulo 128).
std::string PatchName(int program);

// The program's MIDI output: sends Note On, Program Change and Pitch Bend to
// the open device and keeps a register of the notes it started, so that all
// of them can be stopped again, on request or at the one auto-off deadline.
// Channel volume is applied by scaling note velocities; no controller
// messages are sent.
class TMidi {
public:
    static constexpr int Channels = 16;
    static constexpr int NotesPerChannel = 32;

    explicit TMidi(TMidiDevice& device = TheMidiDevice());
    ~TMidi();
    TMidi(const TMidi&) = delete;
    TMidi& operator=(const TMidi&) = delete;

    // Opens the device when `AutoOpen` is set; called once set up.
    void Loaded();
    bool AutoOpen = false;

    // Device `index` of the list; -1 opens the current index again.
    bool Open(int index);
    bool OpenAny();
    void Close();
    bool Active() const { return m_active; }

    // Velocity 0 is a note-off.
    bool NoteOn(int note, int channel, int velocity);
    // Starts a note at the channel's velocity and moves the auto-off
    // deadline to now + durationMs (also while closed).
    bool PlayNote(int note, int channel, int durationMs);
    void PlayChord(const std::string& chordText, int channel, int durationMs);
    // Stops the registered notes of `channel`, or of every channel when negative.
    void SilenceChannel(int channel);
    void AllNotesOff();
    // Called periodically: stops everything once the deadline has passed.
    void CheckAutoOff();

    // Stored for later notes; sends nothing.
    void SetChannelVolume(int channel, int volume);
    int ChannelVolume(int channel) const;
    void SetMasterVolume(int volume);
    int MasterVolume() const { return m_masterVolume; }
    bool SetChannelPatch(int channel, int program);
    int ChannelPatch(int channel) const;
    bool SetChannelDetune(int channel, int cents);
    int ChannelDetune(int channel) const;
    bool SendShortMessage(int status, int data1, int data2);

    // The sounding notes of a channel, oldest first.
    std::vector<int> RegisteredNotes(int channel) const;
    std::int64_t LastNoteOnTime() const { return m_lastNoteOnTime; }
    std::int64_t AutoOffDeadline() const { return m_autoOffDeadline; }

    TMidiDevice& Device() { return m_device; }

private:
    struct ChannelState {
        std::vector<int> notes;
        int volume = 100;
        int detune = 0;
        int program = 0;
    };

    bool usable() const;
    int channelVelocity(int channel) const;
    void registerNote(int note, int channel);
    void silenceOne(int channel);

    TMidiDevice& m_device;
    std::array<ChannelState, Channels> m_channels;
    int m_masterVolume = 100;
    bool m_active = false;
    std::int64_t m_lastNoteOnTime = 0;
    std::int64_t m_autoOffDeadline = 0;
};
