/*
 * Plays MIDI words at set times. An output with its own sound clock queues them itself through
 * sendAt. For any other output, a sender thread waits on a condition variable and sends each
 * queued word once its time on the steady clock arrives. m_mutex guards the output pointer, the
 * waiting queue and the stop flag. SetOutput must come first: queue refuses while no output is
 * set. DropAll sends the pending note-offs when the queue is dropped, so no note keeps sounding.
 */
#include "sound/midischedule.h"

#include "platform/threadpriority.h"

#include <algorithm>
#include <vector>


namespace {

constexpr int Channels = 16;
constexpr int DefaultVelocity = 78; // volume 100 at master volume 100

std::uint32_t noteWord(int note, int channel, int velocity)
{
    return std::uint32_t(0x90 + channel + note * 256 + velocity * 65536);
}

bool isNoteOff(std::uint32_t word)
{
    const ShortMessage message = SplitShortMessage(word);
    const int kind = message.status & 0xF0;
    return kind == 0x80 || (kind == 0x90 && message.data2 == 0);
}


} // namespace

TMidiSchedule::TMidiSchedule() : m_start(std::chrono::steady_clock::now())
{
    // Every channel starts at velocity 78 until SetVelocity changes it.
    for (auto& velocity : m_velocity)
        velocity = DefaultVelocity;
}

TMidiSchedule::~TMidiSchedule()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the lock so the sender cannot check it and then start waiting
        // after the notify.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_sender.joinable())
        m_sender.join();
}

void TMidiSchedule::SetOutput(MidiOutput* output)
{
    // Pending note-offs go to the old output before the pointer changes.
    DropAll();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_output = output;
    // A sender thread is started only for an output without a sound clock, at most once, and it is
    // reused for later outputs.
    if (m_output && !m_output->hasSoundClock() && !m_sender.joinable())
        startSender();
}

void TMidiSchedule::startSender()
{
    m_sender = std::thread([this] { runSender(); });
    m_realTime = AskRealTimePriority(m_sender);
}

bool TMidiSchedule::SendingThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_output && !m_output->hasSoundClock();
}

TMidiSchedule::Time TMidiSchedule::Now() const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_output && m_output->hasSoundClock())
            return m_output->soundClock();
    }
    // Without a sound clock, time is measured on the steady clock from construction, the same base
    // runSender uses.
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now() - m_start);
}

void TMidiSchedule::SetVelocity(int channel, int velocity)
{
    if (channel >= 0 && channel < Channels)
        m_velocity[size_t(channel)] = std::clamp(velocity, 0, 127);
}

bool TMidiSchedule::NoteAt(int note, int channel, Time at, Time length)
{
    if (channel < 0 || channel >= Channels || note < 0 || note > 127)
        return false;
    // The velocity is read atomically. Each note becomes three words: an off at `at`, the on at
    // `at`, and an off at `at + length`.
    const int velocity = m_velocity[size_t(channel)].load();
    // The key is stopped first, so a note still ringing starts again.
    return queue(noteWord(note, channel, 0), at) && queue(noteWord(note, channel, velocity), at) &&
           queue(noteWord(note, channel, 0), at + length);
}

bool TMidiSchedule::queue(std::uint32_t word, Time at)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_output)
        return false;
    if (m_output->hasSoundClock())
        return m_output->sendAt(word, at);
    // The sender is woken only when the new word becomes the earliest, because that shortens its
    // current wait.
    const bool first = m_waiting.empty() || at.count() < m_waiting.begin()->first;
    m_waiting.emplace(at.count(), word);
    lock.unlock();
    if (first)
        m_wake.notify_all();
    return true;
}

void TMidiSchedule::DropAll()
{
    std::vector<std::uint32_t> noteOffs;
    MidiOutput* output = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output = m_output;
        if (!output)
            return;
        if (output->hasSoundClock()) {
            output->dropScheduled();
            return;
        }
        // Note-offs are collected under the lock but sent after it is released.
        for (const auto& [at, word] : m_waiting)
            if (isNoteOff(word))
                noteOffs.push_back(word);
        m_waiting.clear();
    }
    for (std::uint32_t word : noteOffs)
        output->send(word);
}

void TMidiSchedule::runSender()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_waiting.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto due = m_start + Time(m_waiting.begin()->first);
        // The first entry of the waiting queue is the earliest; the sender sleeps until it is due.
        if (std::chrono::steady_clock::now() < due) {
            // Woken early when an earlier message arrives or the queue is dropped.
            m_wake.wait_until(lock, due);
            continue;
        }
        const std::uint32_t word = m_waiting.begin()->second;
        m_waiting.erase(m_waiting.begin());
        MidiOutput* output = m_output;
        // The lock is released while sending, so other threads can queue words meanwhile.
        lock.unlock();
        if (output)
            output->send(word);
        lock.lock();
    }
}
