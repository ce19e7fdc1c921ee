#pragma once

#include "sound/midioutput.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
typedef struct _fluid_sfont_t fluid_sfont_t;

// The built-in software synthesizer: FluidSynth with a General MIDI
// SoundFont. With `Audio::System` it plays through the system's audio output;
// where there is none it keeps running silently and logs that once. With
// `Audio::Offline` nothing is played: the owner pulls the sound with render().
//
// Samples are read from the SoundFont only when an instrument needs them, so
// a SoundFont of any size costs little memory. With `Loading::Background` the
// SoundFont is read on a thread of its own after open(): the program goes on
// at once, and what is sent meanwhile is kept and played, in order, as soon
// as the SoundFont is ready (no first note is lost).
//
// Messages given ahead with sendAt() are played at their frame of the
// rendered sound, not when a thread happens to run, so a metronome keeps
// time whatever the window or the system is doing. FluidSynth starts a note
// only at the start of one of its blocks of 64 frames; the percussion given
// ahead (the metronome's ticks) therefore sounds from a second, dry synth
// whose blocks start again exactly at each tick once the last has died away:
// ticks land on their frame. Other notes given ahead take the nearest block.
class FluidSynthOutput : public MidiOutput {
public:
    enum class Audio { System, Offline };
    enum class Loading { AtOpen, Background };
    static constexpr int SampleRate = 44100;
    // FluidSynth renders in blocks of this many frames; a message takes effect
    // at the start of a block.
    static constexpr int BlockFrames = 64;

    // `audioDrivers`: FluidSynth driver names to try in order; empty for the
    // platform's usual choice.
    FluidSynthOutput(std::string soundFontPath, Audio audio, std::vector<std::string> audioDrivers = {},
                     Loading loading = Loading::AtOpen);
    ~FluidSynthOutput() override;
    FluidSynthOutput(const FluidSynthOutput&) = delete;
    FluidSynthOutput& operator=(const FluidSynthOutput&) = delete;

    MidiDeviceRecord caps() const override;
    bool open() override;
    void close() override;
    bool send(std::uint32_t word) override;
    std::string failure() const override;
    // The clock runs once sound is made: by an audio device or by render().
    bool hasSoundClock() const override { return m_clockRunning.load(); }
    std::chrono::nanoseconds soundClock() const override;
    bool sendAt(std::uint32_t word, std::chrono::nanoseconds at) override;
    void dropScheduled() override;

    bool isOpen() const { return m_synth != nullptr; }
    // Waits until the SoundFont has been read; false when it could not be.
    bool waitUntilLoaded();
    // Runs on the loading thread right before the SoundFont is read (tests
    // hold the load back with it).
    std::function<void()> beforeLoad;
    // Frames of sound made since open.
    std::int64_t renderedFrames() const { return m_frames.load(); }
    // True while the sound reaches an audio device.
    bool hasAudioOutput() const { return m_driver != nullptr; }
    int activeVoiceCount() const;

    // Renders `frames` stereo frames, interleaved left/right, after what was
    // rendered before, playing the messages queued for them; waits for the
    // SoundFont first. False when closed or while an audio device plays.
    bool render(std::vector<float>& interleaved, int frames);
    bool render16(std::vector<std::int16_t>& interleaved, int frames);

    static std::int64_t FrameAt(std::chrono::nanoseconds at);
    static std::chrono::nanoseconds TimeOfFrame(std::int64_t frame);

private:
    enum class LoadState { Loading, Loaded, Failed };

    bool startAudio();
    void loadSoundFont();
    bool play(std::uint32_t word);
    // Renders `frames` frames in pieces, playing each queued message at the
    // block nearest its frame; `piece(offset, count)` renders one piece.
    void renderInPieces(int frames, const std::function<void(int offset, int count)>& piece);
    // Renders the sound and adds the ticks; the frame clock moves on by `frames`.
    void renderMix(float* left, float* right, int frames);
    // Adds the click synth's sound of output frames start .. start + frames.
    void addClicks(std::int64_t start, int frames, float* left, float* right);
    void applyClicksBefore(std::int64_t frame);
    bool startClickSynth();
    // Starts the audio device; when none opens, says why in failure().
    void startAudioOrSayWhy();
    void warmClickSynth();
    static int renderAudio(void* self, int frames, int fxCount, float* fx[], int outCount, float* out[]);

    std::string m_soundFontPath;
    Audio m_audio;
    std::vector<std::string> m_audioDrivers;
    Loading m_loading;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    std::string m_failure;
    // The dry synth of the ticks given ahead.
    fluid_settings_t* m_clickSettings = nullptr;
    fluid_synth_t* m_clickSynth = nullptr;
    fluid_sfont_t* m_sharedFont = nullptr; // the main synth's, lent to the click synth
    std::int64_t m_clickRendered = 0;   // frames the click synth has made
    std::int64_t m_clickOrigin = 0;     // the output frame its blocks start from
    bool m_clickSounding = false;       // in step with the output (else waiting)
    std::vector<float> m_clickLeft, m_clickRight, m_mixLeft, m_mixRight;

    // Guards the load state, what waits for the load and the queue.
    mutable std::mutex m_mutex;
    std::condition_variable m_loadDone;
    LoadState m_loadState = LoadState::Loading;
    bool m_failureLogged = false;
    std::vector<std::uint32_t> m_beforeLoad;
    std::multimap<std::int64_t, std::uint32_t> m_queue; // frame -> message, in the order given
    std::multimap<std::int64_t, std::uint32_t> m_clickQueue; // the same, for the click synth
    std::thread m_loader;
    std::atomic<std::int64_t> m_frames{0};
    std::atomic<bool> m_clockRunning{false};
};
