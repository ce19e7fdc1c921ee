#pragma once

#include "base/muldiv.h"

// Where the slider's knob sits for a value, and which value a knob place
// means. "Top" and "bottom" are the values at the two ends of the track;
// either may be the larger (a larger top value inverts the scale).

struct SliderMetrics {
    int clientHeight = 0;
    int dy = 2;
    int knobHeight = 16;
    int posTop = 1;
    int posBottom = 10;
};

int SliderMin(const SliderMetrics& m);
int SliderMax(const SliderMetrics& m);
int SliderClamp(const SliderMetrics& m, int value);
// Top of the knob for `position`.
int SliderKnobTop(const SliderMetrics& m, int position);
// Highest and lowest knob tops the track allows.
int SliderTravelTop(const SliderMetrics& m);
int SliderTravelBottom(const SliderMetrics& m);
// The value a knob whose top is at `knobTop` stands for.
int SliderValueAt(const SliderMetrics& m, int knobTop);
// One unit toward the top end (+1 or -1).
int SliderStepTowardTop(const SliderMetrics& m);
