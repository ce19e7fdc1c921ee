#pragma once

#include <string>
#include <vector>

// quillon-tool drill pace: a pacing drill in the program's own window, on its
// real metronome, with the built-in synthesizer rendered in real time into a
// WAV file; prints the onset figures of the ticks in the recording.
extern const char* const PaceUsage;
int PaceCommand(const std::vector<std::string>& args);
