/*
 * Holds the note range values every instrument control shares and asks the control to repaint when
 * one changes. Lowest and highest note are read back within 12..108 and moved off accidentals, and
 * the shown range is read back inside those bounds.
 */
#include "instrument/instrumentmodel.h"

#include "instrument/notenames.h"

#include <algorithm>

int ClampEither(int value, int a, int b)
{
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

InstrumentModel::InstrumentModel() = default;

void InstrumentModel::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    RepaintBoard();
}

int InstrumentModel::GetValue(int index) const
{
    switch (index) {
    case viLowestNote: {
        const int note = std::max(m_values[0], 12);
        // A lowest note that IsAccidental flags is moved down a semitone and a highest one up, so
        // the bounds widen to the next natural note.
        return IsAccidental(note) ? note - 1 : note;
    }
    case viHighestNote: {
        const int note = std::min(m_values[1], 108);
        return IsAccidental(note) ? note + 1 : note;
    }
    case viRangeLow:
        return std::max(m_values[2], GetValue(viLowestNote));
    case viRangeHigh:
        return std::min(m_values[3], GetValue(viHighestNote));
    default:
        return 0;
    }
}

void InstrumentModel::SetValue(int index, int value)
{
    switch (index) {
    case viLowestNote:
    case viHighestNote:
        m_values[index] = ClampEither(value, 12, 108);
        break;
    case viRangeLow:
        // rangeLow stays at least one below rangeHigh; with lowest 40 and rangeHigh 88 it lands in
        // 40..87, and ClampEither still gives a value if the two bounds cross.
        m_values[2] = ClampEither(value, GetValue(viLowestNote), GetValue(viRangeHigh) - 1);
        break;
    case viRangeHigh:
        m_values[3] = ClampEither(value, GetValue(viRangeLow) + 1, GetValue(viHighestNote));
        break;
    default:
        return;
    }
    RepaintBoard();
}
