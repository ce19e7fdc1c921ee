#include "sound/realtimerecorder.h"

#include "platform/threadpriority.h"

#include <algorithm>
#include <chrono>
#include <cmath>

TRealTimeRecorder::TRealTimeRecorder(FluidSynthOutput& synth) : m_synth(synth) {}

TRealTimeRecorder::~TRealTimeRecorder()
{
    Stop();
}

void TRealTimeRecorder::Start()
{
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    // A sound card's thread runs at real-time priority where the system allows
    // it; without that a busy machine would starve it and it would catch up in
    // bursts no card makes.
    AskRealTimePriority(m_thread);
}

void TRealTimeRecorder::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void TRealTimeRecorder::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(double(PeriodFrames) / FluidSynthOutput::SampleRate);
    const Clock::time_point start = Clock::now();
    std::vector<float> piece;
    for (long long k = 0; !m_stop; ++k) {
        // A card asks for period k once period k - 1 has been played.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(period * double(k));
        if (Clock::now() > due + period)
            ++m_late;
        std::this_thread::sleep_until(due);
        if (!m_synth.render(piece, PeriodFrames))
            break;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sound.insert(m_sound.end(), piece.begin(), piece.end());
    }
}

std::vector<float> TRealTimeRecorder::Sound() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sound;
}

std::vector<float> TRealTimeRecorder::LeftChannel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<float> left(m_sound.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = m_sound[2 * i];
    return left;
}

std::vector<std::int16_t> TRealTimeRecorder::Sound16() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::int16_t> sound(m_sound.size());
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = std::int16_t(std::lrint(std::clamp(m_sound[i], -1.0f, 1.0f) * 32767.0f));
    return sound;
}
