#pragma once

#include "sound/midioutput.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

// Notes given ahead of their time, from any thread: the metronome's ticks and
// the notes of its beats. An output with a sound clock (the built-in
// synthesizer) plays them at their frame of the sound it makes. A port has no
// time stamps, so a sending thread of its own, at the highest priority the
// system allows, sends each message when its time has come (sleep_until), and
// no other thread's work can hold a tick back.
class TMidiSchedule {
public:
    using Time = std::chrono::nanoseconds;

    TMidiSchedule();
    ~TMidiSchedule();
    TMidiSchedule(const TMidiSchedule&) = delete;
    TMidiSchedule& operator=(const TMidiSchedule&) = delete;

    // Where the notes go; nullptr: nowhere. What waits for the old output is dropped.
    void SetOutput(MidiOutput* output);
    // The clock notes are timed on: the output's sound clock, or for a port
    // the steady clock since this schedule was made.
    Time Now() const;
    // The velocity of the notes of `channel` (the window keeps it in step
    // with its volume controls).
    void SetVelocity(int channel, int velocity);
    // Stops `note` on `channel` and sounds it again at `at`, for `length`.
    bool NoteAt(int note, int channel, Time at, Time length);
    // Forgets every message that has not been sent yet; a note already
    // sounding is stopped now.
    void DropAll();
    // True when a port is served by the sending thread.
    bool SendingThread() const;
    // True when the sending thread got real-time priority.
    bool RealTime() const { return m_realTime.load(); }

private:
    bool queue(std::uint32_t word, Time at);
    void runSender();
    void startSender();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    MidiOutput* m_output = nullptr;
    std::multimap<std::int64_t, std::uint32_t> m_waiting; // time in ns -> message (ports)
    std::array<std::atomic<int>, 16> m_velocity{};
    std::chrono::steady_clock::time_point m_start;
    std::thread m_sender;
    bool m_stop = false;
    std::atomic<bool> m_realTime{false};
};
