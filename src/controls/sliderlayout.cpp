/*
 * Maps slider values to knob tops in pixels and back, scaling across the travel left after the
 * margins, knob and caption. Drags follow the pointer only on a long enough track and count pixels
 * as steps otherwise.
 */
#include "controls/sliderlayout.h"

#include <algorithm>
#include <cstdint>

int SliderMin(const SliderMetrics& m)
{
    return std::min(m.posTop, m.posBottom);
}

int SliderMax(const SliderMetrics& m)
{
    return std::max(m.posTop, m.posBottom);
}

int SliderClamp(const SliderMetrics& m, int value)
{
    return std::clamp(value, SliderMin(m), SliderMax(m));
}

int SliderTravelTop(const SliderMetrics& m)
{
    return m.dy;
}

namespace {

int travel(const SliderMetrics& m)
{
    // Example: height 100, dy 2, knob 16 and no caption leave 80 pixels; a negative result means
    // the knob does not fit.
    return m.clientHeight - 2 * m.dy - m.knobHeight - m.captionSpace;
}

} // namespace

int SliderTravelBottom(const SliderMetrics& m)
{
    return std::max(m.dy, m.dy + travel(m));
}

int SliderKnobTop(const SliderMetrics& m, int position)
{
    const int lo = SliderMin(m);
    const int hi = SliderMax(m);
    if (hi == lo)
        return m.dy;
    // Mirrors the value when the top holds the larger end: top 10, bottom 1, position 10 gives 1,
    // so the knob sits at dy.
    const int v = m.posTop >= m.posBottom ? m.posTop + m.posBottom - position : position;
    return MulDiv(std::max(0, travel(m)), std::clamp(v, lo, hi) - lo, hi - lo) + m.dy;
}

int SliderValueAt(const SliderMetrics& m, int knobTop)
{
    const int lo = SliderMin(m);
    const int hi = SliderMax(m);
    // With no travel every knob place reads as the top value.
    if (travel(m) <= 0)
        return m.posTop;
    const int top = std::clamp(knobTop, SliderTravelTop(m), SliderTravelBottom(m));
    const int value = MulDiv(hi - lo, top - m.dy, travel(m)) + lo;
    return m.posBottom < m.posTop ? m.posTop + m.posBottom - value : value;
}

int SliderStepTowardTop(const SliderMetrics& m)
{
    return m.posTop > m.posBottom ? 1 : -1;
}

bool SliderTracksPointer(const SliderMetrics& m)
{
    // Two pixels a step at least: a pixel of the pointer never skips a value.
    return travel(m) >= 2 * (SliderMax(m) - SliderMin(m));
}

int SliderDragValue(const SliderMetrics& m, int grabValue, int grabKnobTop, int dy)
{
    if (SliderTracksPointer(m))
        return SliderValueAt(m, grabKnobTop + dy);
    // Short track: each pixel down moves one step away from the top end; top 1, bottom 10, grab 4
    // and 3 pixels down give 7.
    return SliderClamp(m, grabValue - dy * SliderStepTowardTop(m));
}
