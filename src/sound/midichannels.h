#pragma once

// MIDI channels of the program's sounds.
namespace MidiChannel {
inline constexpr int Note = 0;         // the instrument note
inline constexpr int Chord = 1;        // drill chords
inline constexpr int Sample = 4;       // notes played from the pages
inline constexpr int DoubleCourse = 6; // the second string of a doubled course
inline constexpr int Metronome = 9;    // the tick, on the percussion channel
} // namespace MidiChannel
