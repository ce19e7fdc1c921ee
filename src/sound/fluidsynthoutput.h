#pragma once

#include "sound/midioutput.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

// The built-in software synthesizer: FluidSynth with a General MIDI
// SoundFont. With `Audio::System` it plays through the system's audio output;
// where there is none it keeps running silently and logs that once. With
// `Audio::Offline` nothing is played: the owner pulls the sound with render().
class FluidSynthOutput : public MidiOutput {
public:
    enum class Audio { System, Offline };
    static constexpr int SampleRate = 44100;

    // `audioDrivers`: FluidSynth driver names to try in order; empty for the
    // platform's usual choice.
    FluidSynthOutput(std::string soundFontPath, Audio audio, std::vector<std::string> audioDrivers = {});
    ~FluidSynthOutput() override;
    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    MidiDeviceRecord caps() const override;
    bool open() override;
    void close() override;
    bool send(std::uint32_t word) override;
    std::string failure() const override { return m_failure; }

    bool isOpen() const { return m_synth != nullptr; }
    // True while the sound reaches an audio device.
    bool hasAudioOutput() const { return m_driver != nullptr; }
    int activeVoiceCount() const;

    // Renders `frames` stereo frames, interleaved left/right, after what was
    // rendered before; false when closed or while an audio device plays.
    bool render(std::vector<float>& interleaved, int frames);
    bool render16(std::vector<std::int16_t>& interleaved, int frames);

private:
    bool startAudio();

    std::string m_soundFontPath;
    Audio m_audio;
    std::vector<std::string> m_audioDrivers;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::string m_failure;
};
