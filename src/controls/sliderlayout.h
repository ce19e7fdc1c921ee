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
    // Rows at the bottom kept for the caption: the knob never covers it.
    int captionSpace = 0;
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
// Whether the track has two pixels or more for every value: then the knob
// follows the pointer; on a shorter track a drag moves the value one step
// per pixel of the pointer.
bool SliderTracksPointer(const SliderMetrics& m);
// The value a drag reaches that began at `grabValue` and has moved the
// pointer `dy` pixels down.
int SliderDragValue(const SliderMetrics& m, int grabValue, int grabKnobTop, int dy);
