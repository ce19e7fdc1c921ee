#pragma once

#include "instrument/positionrecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The state every instrument control shares: the active pitch classes, the
// note range values and the table of places. Widgets derive from it and
// override the repaint hooks; the model itself draws nothing.
class InstrumentModel {
public:
    enum ValueIndex { viLowestNote = 0, viHighestNote = 1, viRangeLow = 2, viRangeHigh = 3 };

    InstrumentModel();
    virtual ~InstrumentModel() = default;

    // Bit n set = pitch class n active; a click on another one is flagged.
    uint16_t NoteSet = 0x0FFF;
    bool GrayInactive = false;
    uint32_t HoverTime = 0;

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value) { m_enabled = value; }

    virtual int GetValue(int index) const;
    virtual void SetValue(int index, int value);

    PositionRecord& Position(int index) { return m_positions[static_cast<std::size_t>(index)]; }
    const PositionRecord& Position(int index) const { return m_positions[static_cast<std::size_t>(index)]; }
    std::array<PositionRecord, PositionCount>& Positions() { return m_positions; }

protected:
    // Called when the whole control must be drawn again.
    virtual void RepaintBoard() {}

    int m_values[4] = {36, 72, 0, 0};
    std::array<PositionRecord, PositionCount> m_positions{};

private:
    bool m_transparent = false;
    bool m_enabled = true;
};

// clamp(v, a, b) with the smaller of a and b as lower bound.
int ClampEither(int value, int a, int b);
