#include "sound/fluidsynthoutput.h"

#include "base/errorlog.h"
#include "sound/soundfontpath.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

constexpr const char* SynthName = "Built-in FluidSynth synthesizer";
constexpr int Polyphony = 256;
constexpr double Gain = 0.5;

// FluidSynth writes its complaints to stderr by default; the program reports
// its own failures, so the library stays quiet.
void quietFluidLog(int, const char*, void*) {}

void silenceFluidLogOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, quietFluidLog, nullptr);
    });
}

// The audio drivers worth trying, best first. Without a sound card the ALSA
// library prints its own errors, so it is only asked when a card is there.
std::vector<std::string> audioDriverCandidates()
{
#if defined(__linux__)
    std::vector<std::string> drivers{"pulseaudio"};
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error))
        drivers.push_back("alsa");
    return drivers;
#else
    return {""}; // the library's own default for the platform
#endif
}

void logSilentOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { LogError(0, "No audio output: synthesizer silent"); });
}

int dataByte(std::uint8_t byte)
{
    return byte & 0x7F;
}

} // namespace

FluidSynthOutput::FluidSynthOutput(std::string soundFontPath, Audio audio,
                                   std::vector<std::string> audioDrivers)
    : m_soundFontPath(std::move(soundFontPath)), m_audio(audio), m_audioDrivers(std::move(audioDrivers))
{
    if (m_audioDrivers.empty())
        m_audioDrivers = audioDriverCandidates();
}

FluidSynthOutput::~FluidSynthOutput()
{
    close();
}

MidiDeviceRecord FluidSynthOutput::caps() const
{
    MidiDeviceRecord record;
    record.manufacturerId = 0xFFFF;
    record.driverVersion = (FLUIDSYNTH_VERSION_MAJOR << 8) | FLUIDSYNTH_VERSION_MINOR;
    record.setName(SynthName);
    record.technology = modSoftwareSynth;
    record.voices = Polyphony;
    record.notes = Polyphony;
    return record;
}

bool FluidSynthOutput::open()
{
    if (m_synth)
        return true;
    m_failure.clear();
    if (!LooksLikeSoundFont(m_soundFontPath)) {
        LogError(0, "Load SoundFont");
        m_failure = "no General MIDI SoundFont was found";
        return false;
    }
    silenceFluidLogOnce();
    m_settings = new_fluid_settings();
    if (!m_settings)
        return false;
    fluid_settings_setnum(m_settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(m_settings, "synth.gain", Gain);
    fluid_settings_setint(m_settings, "synth.polyphony", Polyphony);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth || fluid_synth_sfload(m_synth, m_soundFontPath.c_str(), 1) == FLUID_FAILED) {
        LogError(0, "Load SoundFont");
        close();
        m_failure = "the SoundFont " + m_soundFontPath + " could not be loaded";
        return false;
    }
    if (m_audio == Audio::System && !startAudio()) {
        logSilentOnce();
        std::string tried;
        for (const std::string& driver : m_audioDrivers)
            tried += (tried.empty() ? "" : ", ") + (driver.empty() ? std::string("default") : driver);
        m_failure = "no audio output device could be opened (tried " + tried + ")";
    }
    return true;
}

bool FluidSynthOutput::startAudio()
{
    for (const std::string& driver : m_audioDrivers) {
        if (!driver.empty())
            fluid_settings_setstr(m_settings, "audio.driver", driver.c_str());
        m_driver = new_fluid_audio_driver(m_settings, m_synth);
        if (m_driver)
            return true;
    }
    return false;
}

void FluidSynthOutput::close()
{
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
    m_driver = nullptr;
    m_synth = nullptr;
    m_settings = nullptr;
}

bool FluidSynthOutput::send(std::uint32_t word)
{
    if (!m_synth)
        return false;
    // A MIDI wire carries 7-bit data bytes; the synth sees what a port would.
    const ShortMessage message = SplitShortMessage(word);
    const int channel = message.status & 0x0F;
    const int data1 = dataByte(message.data1);
    const int data2 = dataByte(message.data2);
    // A note-off for a key that no longer sounds is not a failure of the device.
    switch (message.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(m_synth, channel, data1);
        return true;
    case 0x90:
        if (data2 == 0) {
            fluid_synth_noteoff(m_synth, channel, data1);
            return true;
        }
        return fluid_synth_noteon(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xA0:
        return fluid_synth_key_pressure(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xB0:
        return fluid_synth_cc(m_synth, channel, data1, data2) == FLUID_OK;
    case 0xC0:
        fluid_synth_program_change(m_synth, channel, data1);
        return true;
    case 0xD0:
        return fluid_synth_channel_pressure(m_synth, channel, data1) == FLUID_OK;
    case 0xE0:
        return fluid_synth_pitch_bend(m_synth, channel, data1 | (data2 << 7)) == FLUID_OK;
    default:
        return false; // not a channel message
    }
}

int FluidSynthOutput::activeVoiceCount() const
{
    return m_synth ? fluid_synth_get_active_voice_count(m_synth) : 0;
}

bool FluidSynthOutput::render(std::vector<float>& interleaved, int frames)
{
    if (!m_synth || m_driver || frames < 0)
        return false;
    interleaved.assign(size_t(frames) * 2, 0.0f);
    if (frames == 0)
        return true;
    return fluid_synth_write_float(m_synth, frames, interleaved.data(), 0, 2, interleaved.data(), 1, 2) ==
           FLUID_OK;
}

bool FluidSynthOutput::render16(std::vector<std::int16_t>& interleaved, int frames)
{
    if (!m_synth || m_driver || frames < 0)
        return false;
    interleaved.assign(size_t(frames) * 2, 0);
    if (frames == 0)
        return true;
    return fluid_synth_write_s16(m_synth, frames, interleaved.data(), 0, 2, interleaved.data(), 1, 2) ==
           FLUID_OK;
}
