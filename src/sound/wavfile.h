#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM WAV file image of interleaved samples.
std::string WavFileBytes(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate);

// Writes the WAV file whole or not at all; false on failure.
bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& interleaved, int channels,
                  int sampleRate);
