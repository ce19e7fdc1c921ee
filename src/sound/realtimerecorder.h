#pragma once

#include "sound/fluidsynthoutput.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Plays the part of a sound card for a synthesizer that renders offline: a
// thread of its own pulls one period of sound at a time, in real time (each
// period when its time has come), and keeps what it pulled. The synthesizer's
// sound clock then runs as it would with a real audio device, and the
// recording is what a listener would have heard.
class TRealTimeRecorder {
public:
    static constexpr int PeriodFrames = 256;

    explicit TRealTimeRecorder(FluidSynthOutput& synth);
    ~TRealTimeRecorder();
    TRealTimeRecorder(const TRealTimeRecorder&) = delete;
    TRealTimeRecorder& operator=(const TRealTimeRecorder&) = delete;

    void Start();
    void Stop();
    // Periods pulled later than their time (the card would have played a gap).
    int LatePeriods() const { return m_late.load(); }
    // The recording so far, stereo interleaved.
    std::vector<float> Sound() const;
    std::vector<float> LeftChannel() const;
    std::vector<std::int16_t> Sound16() const;

private:
    void run();

    FluidSynthOutput& m_synth;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_late{0};
    mutable std::mutex m_mutex;
    std::vector<float> m_sound;
};
