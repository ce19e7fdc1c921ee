#include "drill/exercisewalk.h"

#include "instrument/guitarmodel.h"
#include "instrument/markcodes.h"
#include "instrument/notenames.h"

#include <utility>

namespace {

// Every walk turns at the octave fret; the Zig-zag's offset strings reach one beyond it.
constexpr int TurnFret = 12;

constexpr int LowestNote = 1;
constexpr int HighestNote = 127;

// 0 or 1: which strings of a Zig-zag or Criss-cross sit one fret apart.
// The last (lowest-sounding) string always has offset 0.
int stringOffset(int string, int lastString)
{
    return (string + lastString) % 2;
}

} // namespace

bool IsExerciseKind(int kind)
{
    return kind >= ekShuttle && kind <= ekLastOneString;
}

std::string ExerciseName(int kind)
{
    switch (kind) {
    case ekShuttle:
        return "Shuttle";
    case ekComb:
        return "Comb";
    case ekZigZag:
        return "Zig-zag";
    case ekCrissCross:
        return "Criss-cross";
    default:
        return {};
    }
}

std::string ExerciseCaption(int kind)
{
    return "Special Exercise - " + ExerciseName(kind);
}

void ExerciseWalk::Clear()
{
    m_steps.clear();
    m_error.clear();
}

bool ExerciseWalk::Append(int string, int fret, int note, bool descending)
{
    if (Full() || note < LowestNote || note > HighestNote)
        return false;
    ExerciseStep step;
    step.note = note;
    step.string = string;
    step.fret = fret;
    step.flat = descending;
    step.colour = NoteDotMark(PitchClassOf(note), !descending);
    step.name = NoteName(note, !descending).substr(0, MaxNameLength);
    m_steps.push_back(std::move(step));
    return true;
}

bool ExerciseWalk::Build(int kind, const GuitarModel& instrument)
{
    Clear();
    switch (kind) {
    case ekComb:
        return buildComb(instrument, false);
    case ekZigZag:
        return buildComb(instrument, true);
    case ekCrissCross:
        return buildCrissCross(instrument);
    default:
        break;
    }
    if (kind >= ekFirstOneString && kind <= ekLastOneString) {
        const int string = kind - ekFirstOneString;
        return buildShuttle(instrument, string, string);
    }
    return buildShuttle(instrument, instrument.FirstString(), instrument.LastString());
}

bool ExerciseWalk::fail()
{
    m_error = "Error AN " + std::to_string(Count());
    m_steps.clear();
    return false;
}

bool ExerciseWalk::place(const GuitarModel& instrument, int string, int fret, bool descending)
{
    if (Full())
        return true; // the walk is cut at the limit, it does not fail
    if (string < instrument.FirstString() || string > instrument.LastString())
        return fail();
    if (!Append(string, fret, instrument.OpenNote(string) + fret, descending))
        return fail();
    return true;
}

// Each string from the lowest-sounding one: up to the turn with sharps, back with flats.
bool ExerciseWalk::buildShuttle(const GuitarModel& instrument, int firstString, int lastString)
{
    for (int string = lastString; string >= firstString; --string) {
        for (int fret = 0; fret <= TurnFret; ++fret) {
            if (!place(instrument, string, fret, false))
                return false;
        }
        for (int fret = TurnFret; fret >= 0; --fret) {
            if (!place(instrument, string, fret, true))
                return false;
        }
    }
    return true;
}

// Fret by fret across all strings; the Zig-zag moves every other string one fret up.
bool ExerciseWalk::buildComb(const GuitarModel& instrument, bool zigZag)
{
    const int first = instrument.FirstString();
    const int last = instrument.LastString();
    auto across = [&](int fret, bool descending) {
        for (int string = last; string >= first; --string) {
            const int offset = zigZag ? stringOffset(string, last) : 0;
            if (!place(instrument, string, fret + offset, descending))
                return false;
        }
        return true;
    };
    for (int fret = 1; fret <= TurnFret; ++fret) {
        if (!across(fret, false))
            return false;
    }
    for (int fret = TurnFret; fret >= 1; --fret) {
        if (!across(fret, true))
            return false;
    }
    return true;
}

// Two frets at a time: across the strings on a zig-zag, back on the
// opposite one. Up from the odd frets, down from the even ones, so the walk
// stays within frets 1..12.
bool ExerciseWalk::buildCrissCross(const GuitarModel& instrument)
{
    const int first = instrument.FirstString();
    const int last = instrument.LastString();
    auto pair = [&](int fret, bool descending) {
        const int direction = descending ? -1 : 1;
        for (int string = last; string >= first; --string) {
            if (!place(instrument, string, fret + direction * stringOffset(string, last), descending))
                return false;
        }
        for (int string = first; string <= last; ++string) {
            if (!place(instrument, string, fret + direction * stringOffset(string + 1, last), descending))
                return false;
        }
        return true;
    };
    for (int fret = 1; fret < TurnFret; fret += 2) {
        if (!pair(fret, false))
            return false;
    }
    for (int fret = TurnFret; fret >= 2; fret -= 2) {
        if (!pair(fret, true))
            return false;
    }
    return true;
}
