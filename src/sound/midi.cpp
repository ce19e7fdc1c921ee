/*
 * Sends MIDI notes, program changes and pitch bends through a TMidiDevice, and keeps per-channel
 * state: volume, program, detune and a register of started notes. NoteOn is the path every note
 * takes. It checks that the output is usable and that channel and data bytes are in range, packs
 * the note into one word, sends it, and registers any note with nonzero velocity. PlayNote,
 * PlayChord, SetChannelPatch and SilenceChannel build on NoteOn or on the register. A single
 * auto-off deadline, tested by CheckAutoOff, stops every registered note once it has passed.
 */
#include "sound/midi.h"

#include "base/errorlog.h"
#include "platform/tickclock.h"

#include <algorithm>

namespace {

// Indexed by program number 0..127; PatchName folds any int into that range before reading it.
const char* const PatchNames[128] = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honkytonk Piano",
    "Rhodes Piano",
    "Chorus Piano ",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Hammond Organ",
    "Percuss. Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contra Bass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Bottle Blow",
    "Shaku",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (saw tooth)",
    "Lead 3 (calliope lead)",
    "Lead 4 (chiff lead)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (poly synth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (sound track)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (bright)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Wood block",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// Marker bytes of a chord text.
constexpr unsigned char MarkBase = 1;
// In a chord text, the byte after MarkBase is the base key, the bytes after MarkNotes are note
// offsets, and the bytes after MarkVelocities are per-note velocities. A MarkOff byte anywhere
// turns the whole chord into note-offs.
constexpr unsigned char MarkNotes = 2;
constexpr unsigned char MarkVelocities = 3;
constexpr unsigned char MarkOff = 4;
// A section of a chord text ends at the first byte below this.
constexpr unsigned char SectionEnd = 10;

bool validChannel(int channel)
{
    return channel >= 0 && channel < TMidi::Channels;
}

bool validDataByte(int value)
{
    return value >= 0 && value <= 127;
}

// The bytes after the first `marker` up to the first byte below 10.
std::vector<unsigned char> chordSection(const std::string& text, unsigned char marker)
{
    std::vector<unsigned char> bytes;
    // Only the first occurrence of the marker counts; without one the section is empty. Example:
    // "\x02\x84\x87\x00" yields 0x84, 0x87 and stops at 0x00.
    const size_t at = text.find(char(marker));
    if (at == std::string::npos)
        return bytes;
    for (size_t i = at + 1; i < text.size() && static_cast<unsigned char>(text[i]) >= SectionEnd; ++i)
        bytes.push_back(static_cast<unsigned char>(text[i]));
    return bytes;
}

int chordBase(const std::string& text)
{
    const size_t at = text.find(char(MarkBase));
    // -1 when the marker is missing or is the last byte; otherwise the following byte is read
    // unsigned, 0..255.
    if (at == std::string::npos || at + 1 >= text.size())
        return -1;
    return static_cast<unsigned char>(text[at + 1]);
}

std::uint32_t noteOnWord(int note, int channel, int velocity)
{
    // Example: note 60, channel 9, velocity 100 gives 0x99 + 60*256 + 100*65536, so the status,
    // key and velocity occupy the low three bytes.
    return std::uint32_t(0x90 + channel + note * 256 + velocity * 65536);
}

} // namespace

std::string PatchName(int program)
{
    // Adding 128 before the second modulo maps negatives into range: -1 % 128 is -1, +128 gives
    // 127, so -1 names program 127.
    return PatchNames[((program % 128) + 128) % 128];
}

TMidi::TMidi(TMidiDevice& device) : m_device(device) {}

TMidi::~TMidi()
{
    // Close also closes the device this object was given, even though TheMidiDevice() shares that
    // device process-wide.
    Close();
}

void TMidi::Loaded()
{
    if (AutoOpen)
        OpenAny();
}

bool TMidi::usable() const
{
    return m_active && !m_device.MidiAbsent();
}

bool TMidi::Open(int index)
{
    if (m_device.MidiAbsent())
        return false;
    // While nothing is open, the current index is -1, so Caps rejects it and the open fails.
    if (index == -1)
        index = m_device.CurrentIndex();
    m_active = m_device.OpenIndex(index);
    return m_active;
}

bool TMidi::OpenAny()
{
    if (m_device.MidiAbsent())
        return false;
    m_active = m_device.OpenPreferred(0);
    return m_active;
}

void TMidi::Close()
{
    m_device.CloseDevice();
    // m_active is cleared even when no device was open.
    m_active = false;
}

bool TMidi::NoteOn(int note, int channel, int velocity)
{
    if (!usable())
        return false;
    // Out-of-range values would spill into the neighbouring bytes of the word.
    if (!validChannel(channel) || !validDataByte(note) || !validDataByte(velocity))
        return false;
    const std::uint32_t word = noteOnWord(note, channel, velocity);
    if (!m_device.Send(word)) {
        // The failing word itself is logged as the error number.
        LogError(int(word), "PNCV");
        return false;
    }
    // A note-off leaves the key in the register; a key leaves it only by eviction or by silencing.
    if (velocity > 0)
        registerNote(note, channel);
    return true;
}

void TMidi::registerNote(int note, int channel)
{
    std::vector<int>& notes = m_channels[size_t(channel)].notes;
    // The register holds NotesPerChannel keys. The next note evicts the oldest and appends the new
    // key before the duplicate check below.
    if (int(notes.size()) >= NotesPerChannel) {
        const int oldest = notes.front();
        notes.erase(notes.begin());
        notes.push_back(note);
        // A key that is still registered (the metronome repeats one key) is
        // sounding again: stopping it now would cut the new note short.
        if (std::find(notes.begin(), notes.end(), oldest) == notes.end())
            m_device.Send(noteOnWord(oldest, channel, 0));
    } else {
        notes.push_back(note);
    }
    // Only notes that reach the register update this time; SilenceChannel resets it to 0.
    m_lastNoteOnTime = TickCount();
}

int TMidi::channelVelocity(int channel) const
{
    // Example: volume 100 at master 100 gives 100*100/127 = 78; both at 127 give 127; either at 0
    // gives 0.
    return m_channels[size_t(channel)].volume * m_masterVolume / 127;
}

bool TMidi::PlayNote(int note, int channel, int durationMs)
{
    bool sent = false;
    // The deadline moves even when the channel is bad or nothing could be sent.
    if (usable() && validChannel(channel))
        sent = NoteOn(note, channel, channelVelocity(channel));
    m_autoOffDeadline = TickCount() + durationMs;
    return sent;
}

void TMidi::PlayChord(const std::string& chordText, int channel, int durationMs)
{
    if (usable() && validChannel(channel)) {
        const int base = chordBase(chordText);
        const std::vector<unsigned char> notes = chordSection(chordText, MarkNotes);
        const std::vector<unsigned char> velocities = chordSection(chordText, MarkVelocities);
        const bool off = chordText.find(char(MarkOff)) != std::string::npos;
        for (size_t i = 0; i < notes.size(); ++i) {
            // Note bytes are offsets with 128 as zero: byte 132 on base 60 plays 64. A missing
            // base (-1) shifts every note down one; NoteOn drops results outside 0..127.
            const int note = (notes[i] - 128) + base;
            if (off)
                NoteOn(note, channel, 0);
            else
                NoteOn(note, channel, i < velocities.size() ? velocities[i] : channelVelocity(channel));
        }
    }
    m_autoOffDeadline = TickCount() + durationMs;
}

void TMidi::silenceOne(int channel)
{
    std::vector<int>& notes = m_channels[size_t(channel)].notes;
    // Each key gets a velocity-0 word whatever Send returns, and the register is cleared even if
    // sends fail.
    for (int note : notes)
        m_device.Send(noteOnWord(note, channel, 0));
    notes.clear();
}

void TMidi::SilenceChannel(int channel)
{
    if (!usable())
        return;
    // Any negative channel means all 16 channels.
    if (channel < 0) {
        for (int each = 0; each < Channels; ++each)
            silenceOne(each);
    } else if (validChannel(channel)) {
        silenceOne(channel);
    }
    m_lastNoteOnTime = 0;
}

void TMidi::AllNotesOff()
{
    // Cleared before SilenceChannel so the deadline is gone even when the output is not usable and
    // nothing is sent.
    m_autoOffDeadline = 0;
    SilenceChannel(-1);
}

void TMidi::CheckAutoOff()
{
    // Zero means no deadline; the deadline must be strictly past the current tick count.
    if (m_autoOffDeadline != 0 && m_autoOffDeadline < TickCount())
        AllNotesOff();
}

void TMidi::SetChannelVolume(int channel, int volume)
{
    // Clamped, not rejected: 200 is stored as 127, -5 as 0.
    if (validChannel(channel))
        m_channels[size_t(channel)].volume = std::clamp(volume, 0, 127);
}

int TMidi::ChannelVolume(int channel) const
{
    return validChannel(channel) ? m_channels[size_t(channel)].volume : 0;
}

void TMidi::SetMasterVolume(int volume)
{
    m_masterVolume = std::clamp(volume, 0, 127);
}

bool TMidi::SetChannelPatch(int channel, int program)
{
    if (!usable() || !validChannel(channel) || !validDataByte(program))
        return false;
    // Notes started under the old program are stopped before the change.
    SilenceChannel(channel);
    // 0xC0 + channel is a program change for that channel; its second data byte is sent as 0.
    if (!SendShortMessage(0xC0 + channel, program, 0)) {
        LogError(0, "MIDI.SetChPatch");
        return false;
    }
    m_channels[size_t(channel)].program = program;
    return true;
}

int TMidi::ChannelPatch(int channel) const
{
    return validChannel(channel) ? m_channels[size_t(channel)].program : 0;
}

int PitchBendValue(int cents)
{
    // 8192 steps span the 200 cents of the range. Rounded up to the next step
    // (at most 0.025 cent sharp): a synthesizer that tunes in whole cents
    // drops the fraction, and would play 7 cents flat as 8.
    const int bounded = std::clamp(cents, -PitchBendRangeCents, PitchBendRangeCents);
    // Example: 7 cents gives 57344; rounding up, (57344 + 199) / 200 = 287, so the result is 8479.
    const int scaled = bounded * PitchBendCentre;
    // Integer division rounds toward zero, which is up for a flat bend.
    const int steps = scaled >= 0 ? (scaled + PitchBendRangeCents - 1) / PitchBendRangeCents : scaled / PitchBendRangeCents;
    // 200 cents gives 8192 + 8192 = 16384, which the clamp lowers to 16383.
    return std::clamp(PitchBendCentre + steps, 0, PitchBendMax);
}

bool TMidi::SetChannelDetune(int channel, int cents)
{
    // The bend reaches two semitones at most.
    if (!usable() || !validChannel(channel) || cents < -PitchBendRangeCents || cents > PitchBendRangeCents)
        return false;
    // Data bytes carry 7 bits each: the low half of the bend first.
    const int bend = PitchBendValue(cents);
    // Example: 8479 splits into 8479 & 0x7F = 31 and 8479 >> 7 = 66.
    if (!SendShortMessage(0xE0 + channel, bend & 0x7F, bend >> 7))
        return false;
    // The detune is stored only after the device has accepted the bend.
    m_channels[size_t(channel)].detune = cents;
    return true;
}

int TMidi::ChannelDetune(int channel) const
{
    return validChannel(channel) ? m_channels[size_t(channel)].detune : 0;
}

bool TMidi::SendShortMessage(int status, int data1, int data2)
{
    if (m_device.MidiAbsent())
        return false;
    // Each byte may be up to 255 here; unlike NoteOn, data bytes are not held to 0..127, and
    // m_active is not checked.
    if (status < 0 || status > 255 || data1 < 0 || data1 > 255 || data2 < 0 || data2 > 255)
        return false;
    const std::uint32_t word = std::uint32_t(status + data1 * 256 + data2 * 65536);
    if (!m_device.Send(word)) {
        LogError(int(word), "SendMidiOut");
        return false;
    }
    return true;
}

std::vector<int> TMidi::RegisteredNotes(int channel) const
{
    // Returns a copy of the register; a bad channel gives an empty list.
    return validChannel(channel) ? m_channels[size_t(channel)].notes : std::vector<int>();
}
