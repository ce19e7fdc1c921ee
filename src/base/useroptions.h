#pragma once

#include <array>
#include <string>

// The user options kept as named values in the user profile: "~i" + n
// integers, "~b" + n flags, "~s" + n texts, and the two plain integers
// "MDetime" and "MDetune". This table is the one place their ranges and
// defaults are written down; the profile clamps with it and the main window
// copies its controls through it.
namespace UserOptions {

enum IntOption {
    iBassSound = 0,   // General MIDI program 32..35
    iGuitarSound = 1, // program 24..30, guitar and custom instrument
    iAnswerTime = 2,  // Q&A answer time in ms (answer-time slider x 100)
    iAreaFromString = 3,
    iAreaToString = 4,
    iAreaFromFret = 5,
    iAreaToFret = 6,
    iMetronome = 7, // beats per minute
    iVolume = 8,
    iMidiDevice = 9,     // output device index
    iBassStrings = 10,   // 4, 5 or 6
    iWood = 11,          // fretboard wood index
    iFretChoice = 12,    // 0 -> 19, 1 -> 24, 2 -> 15, 3 -> 13 frets
    iPositionDots = 13,  // 0 fretboard, 1 side, 2 both
    iDrillType = 14,     // drill list item
    iNotation = 15,      // 0 English, 1 Italian, 2 German, 3 French
    iNotationStyle = 16, // 0 round dots, 1 square dots, 2 note names
    iPageColour = 17,    // 0x00BBGGRR
    iCustomStaff = 18,   // staff of a custom instrument
    iMandolinSound = 19, // program 24..30 of the mandolin, its own so the others keep theirs
};

// The option holding the sound of the instrument shown.
constexpr int SoundOptionOf(bool bass, bool mandolin)
{
    return bass ? iBassSound : (mandolin ? iMandolinSound : iGuitarSound);
}

// The mandolin is written on the treble staff at sounding pitch (the custom
// staff choice 2), whatever the custom instrument's staff is.
inline constexpr int MandolinStaffChoice = 2;

enum BoolOption {
    bBass = 1,
    bHeadstockRight = 3,
    bFirstStringDown = 4,
    bTickOff = 5, // inverted
    bPlayChord = 6,
    bAreaOff = 7, // inverted
    bTimed = 8,
    bFlats = 9,
    bHintsOff = 10,    // inverted
    bPlayNoteOff = 12, // inverted
    bNylon = 13,
    bChromatic = 15,
    bCustom = 17,
    bCustomKeys = 18,
    bCaseSensitiveKeys = 19,
    bSaved = 20,          // settings have been saved at least once
    bStaffNoteOff = 21,   // inverted
    bFretNumbersOff = 22, // inverted
    bPlayQuestion = 23,
    bKbdNotes = 24,
    bKbdHigh = 25,
    bKbdDouble = 26,
    bShowNotes = 27,
    bDotsOff = 28, // inverted
    bHoverStaff = 29,
    bMandolin = 31,
    bFretless = 32,
    bFretsFiled = 33,
    bKbdClickNames = 34,     // the answer page offers a piano picture to click
    bScientificOctaves = 35, // octave numbers with middle C as C4 (clear: C3, as before)
};

enum StringOption {
    sUserName = 1,   // always "Default" at start-up
    sTuning = 6,     // the instrument's tuning text
    sCustomKeys = 7, // custom answer keys
    // The custom instrument put aside while the mandolin, which takes its
    // slots, is shown (a tuning text like sTuning); empty otherwise.
    sKeptCustom = 8,
};

// How a stored integer is checked when it is read.
enum class Clamp {
    None,              // used as stored
    Fixed,             // outside min..max reads as the default
    InstrumentStrings, // the instrument's first..last string; default the last
    MidiDevices,       // 0..number of output devices
    AtUse,             // stored as is; the control using it takes min..max, else the default
};

struct IntOptionSpec {
    int number;
    Clamp clamp;
    int min;
    int max;
    int defaultValue;
};

// Every "~i" option, indexed by its number. Ranges that depend on the
// instrument or the device list show their values before either exists.
inline constexpr std::array<IntOptionSpec, 20> IntOptionTable = {{
    {iBassSound, Clamp::Fixed, 32, 35, 33},
    {iGuitarSound, Clamp::Fixed, 24, 30, 24},
    {iAnswerTime, Clamp::Fixed, 1000, 5000, 3000},
    {iAreaFromString, Clamp::Fixed, 1, 6, 1},
    {iAreaToString, Clamp::InstrumentStrings, 1, 6, 6},
    {iAreaFromFret, Clamp::Fixed, 0, 24, 0},
    {iAreaToFret, Clamp::Fixed, 0, 24, 1},
    {iMetronome, Clamp::Fixed, 30, 150, 70},
    {iVolume, Clamp::Fixed, 27, 127, 100},
    {iMidiDevice, Clamp::MidiDevices, 0, 0, 0},
    {iBassStrings, Clamp::Fixed, 4, 6, 4},
    {iWood, Clamp::None, 0, 0, 0},
    {iFretChoice, Clamp::None, 0, 0, 0},
    {iPositionDots, Clamp::None, 0, 0, 0},
    {iDrillType, Clamp::AtUse, 0, 3, 0},
    {iNotation, Clamp::Fixed, 0, 3, 0},
    {iNotationStyle, Clamp::None, 0, 0, 0},
    {iPageColour, Clamp::Fixed, 1, 0xFFFFFF, 0xFFFFFF},
    {iCustomStaff, Clamp::None, 0, 0, 0},
    {iMandolinSound, Clamp::Fixed, 24, 30, 25},
}};

// Flags stored inverted: false means the check box is on.
inline constexpr std::array<int, 7> InvertedFlags = {bTickOff,      bAreaOff,        bHintsOff, bPlayNoteOff,
                                                     bStaffNoteOff, bFretNumbersOff, bDotsOff};

inline constexpr const char* DoubleCourseDelayName = "MDetime"; // ms before the doubled note
inline constexpr int DoubleCourseDelayDefault = 10;
inline constexpr const char* DoubleCourseDetuneName = "MDetune"; // fine detune of channel 6
inline constexpr int DoubleCourseDetuneDefault = 5;

// What the range checks need to know about the running program.
struct Bounds {
    int firstString = 1;
    int lastString = 6;
    int midiDeviceCount = -1; // unknown: any value from 0 up is kept
};

std::string IntOptionName(int number);
std::string BoolOptionName(int number);
std::string StringOptionName(int number);

// The option's row, or nullptr for a number outside the table.
const IntOptionSpec* FindIntOption(int number);
int IntOptionDefault(int number, const Bounds& bounds = {});
// The value as the profile hands it out: outside its range it reads as the
// option's default. Options without a stored range come back unchanged.
int ClampIntOption(int number, int value, const Bounds& bounds = {});
// For options checked where they are used (the drill type).
int IntOptionForUse(int number, int value, const Bounds& bounds = {});

bool IsInvertedFlag(int number);

} // namespace UserOptions
