#pragma once

#include <string>
#include <vector>

class GuitarModel;

// The special exercises: fixed walks over the fretboard, one place a beat.
// Kinds 0..3 cross all strings; kind 4 + s shuttles along string s alone.
enum ExerciseKind {
    ekShuttle = 0,
    ekComb = 1,
    ekZigZag = 2,
    ekCrissCross = 3,
    ekFirstOneString = 4, // string 0 (the high C of a 6-string bass)
    ekLastOneString = 11, // string 7
};

// One beat of a walk: the place, the note sounding there and how it is
// spelled and marked. Ascending passes spell with sharps, descending ones
// with flats.
struct ExerciseStep {
    int note = 0; // NoteNumber
    int string = 0;
    int fret = 0;
    bool flat = false;
    int colour = 0;   // mark code of a note-name dot in the step's spelling
    std::string name; // note name without octave, in the step's spelling
    bool sharp() const { return !flat; }
};

// The walk of one special exercise, computed in full before it is played.
class ExerciseWalk {
public:
    static constexpr int MaxSteps = 518;
    static constexpr int MaxNameLength = 32;

    // Builds the walk of `kind` on the instrument as it is now. A kind
    // outside 0..11 walks as the Shuttle. False when a step cannot be
    // placed (a one-string walk on a string the instrument lacks, a tuning
    // that puts a note outside 1..127): the walk is then empty and
    // Error() says where it stopped.
    bool Build(int kind, const GuitarModel& instrument);

    // Adds the step at (string, fret) sounding `note`, spelled with flats
    // when `descending`. A step beyond the limit is not added, nor a note
    // outside 1..127 (no place of the board sounds it). True when added.
    bool Append(int string, int fret, int note, bool descending);

    void Clear();
    int Count() const { return static_cast<int>(m_steps.size()); }
    bool Full() const { return Count() >= MaxSteps; }
    const ExerciseStep& Step(int index) const { return m_steps.at(static_cast<size_t>(index)); }
    const std::vector<ExerciseStep>& Steps() const { return m_steps; }

    // "Error AN " and the number of steps built before the failure; empty
    // after a successful build.
    const std::string& Error() const { return m_error; }

private:
    bool fail();
    bool place(const GuitarModel& instrument, int string, int fret, bool descending);
    bool buildShuttle(const GuitarModel& instrument, int firstString, int lastString);
    bool buildComb(const GuitarModel& instrument, bool zigZag);
    bool buildCrissCross(const GuitarModel& instrument);

    std::vector<ExerciseStep> m_steps;
    std::string m_error;
};

// Kinds the program offers: 0..11.
bool IsExerciseKind(int kind);
// "Shuttle", "Comb", "Zig-zag", "Criss-cross"; empty for the one-string
// walks and any other kind.
std::string ExerciseName(int kind);
// The caption shown in place of the drill list while the exercise runs.
std::string ExerciseCaption(int kind);
