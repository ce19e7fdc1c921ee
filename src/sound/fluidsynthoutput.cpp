/*
 * Drives two FluidSynth synthesizers that share one loaded SoundFont: the main one plays every
 * message, and a dry one plays the percussion note messages given ahead with sendAt. open() builds
 * both, then reads the SoundFont either on the caller's thread or on m_loader; until that ends,
 * send() buffers words in m_beforeLoad. Sound is pulled either by the audio driver's callback
 * (renderAudio) or by render(). Both go through renderMix, which plays m_queue at 64-frame block
 * starts, mixes in the click synth and advances the frame clock m_frames. m_mutex is shared by the
 * caller, the loading thread and the audio thread.
 */
#include "sound/fluidsynthoutput.h"

#include "base/errorlog.h"
#include "sound/soundfontpath.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>

namespace {

constexpr const char* SynthName = "Built-in FluidSynth synthesizer";
// The main synth's voice limit, also reported as voices and notes by caps().
constexpr int Polyphony = 256;
constexpr int ClickPolyphony = 16;
// MIDI channel 10 counted from zero, the General MIDI percussion channel. Note messages on it
// given with sendAt go to the click synth.
constexpr int PercussionChannel = 9;
constexpr double Gain = 0.5;

// FluidSynth writes its complaints to stderr by default; the program reports
// its own failures, so the library stays quiet.
void quietFluidLog(int, const char*, void*) {}

void silenceFluidLogOnce()
{
    // call_once makes the handlers get set a single time, however many outputs are opened.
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
    // The error_code overload reports a failed check as false instead of throwing, so it counts as
    // no card.
    if (std::filesystem::exists("/dev/snd", error))
        drivers.push_back("alsa");
    return drivers;
#else
    // An empty name leaves audio.driver unset in startAudio.
    return {""}; // the library's own default for the platform
#endif
}

void logSilentOnce()
{
    static std::once_flag once;
    // A single log line, however many opens find no device.
    std::call_once(once, [] { LogError(0, "No audio output: synthesizer silent"); });
}

int dataByte(std::uint8_t byte)
{
    // Only the low seven bits are kept, so 0x85 becomes 0x05.
    return byte & 0x7F;
}

// A full pitch wheel bends by the whole sensitivity (200 cents at the usual
// 2 semitones), so that N cents of detune sound as N; the synthesizer's own
// wheel stops at 127/128 of it.
void bendByWholeRange(fluid_synth_t* synth)
{
    constexpr double WholeWheelAmount = 12800;
    fluid_mod_t* wheel = new_fluid_mod();
    // Without the modulator the synth keeps its default bend range.
    if (!wheel)
        return;
    fluid_mod_set_source1(wheel, FLUID_MOD_PITCHWHEEL,
                          FLUID_MOD_GC | FLUID_MOD_LINEAR | FLUID_MOD_BIPOLAR | FLUID_MOD_POSITIVE);
    fluid_mod_set_source2(wheel, FLUID_MOD_PITCHWHEELSENS,
                          FLUID_MOD_GC | FLUID_MOD_LINEAR | FLUID_MOD_UNIPOLAR | FLUID_MOD_POSITIVE);
    fluid_mod_set_dest(wheel, GEN_FINETUNE);
    fluid_mod_set_amount(wheel, WholeWheelAmount);
    // FLUID_SYNTH_OVERWRITE replaces the default modulator with the same sources and destination
    // instead of adding a second one.
    fluid_synth_add_default_mod(synth, wheel, FLUID_SYNTH_OVERWRITE);
    delete_fluid_mod(wheel);
}

} // namespace

FluidSynthOutput::FluidSynthOutput(std::string soundFontPath, Audio audio,
                                   std::vector<std::string> audioDrivers, Loading loading)
    : m_soundFontPath(std::move(soundFontPath)), m_audio(audio), m_audioDrivers(std::move(audioDrivers)),
      m_loading(loading)
{
    // An empty list becomes the platform candidates, so startAudio has at least one entry to try.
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
    // Major version in the high byte, minor in the low: 2.3 gives 0x0203.
    record.driverVersion = (FLUIDSYNTH_VERSION_MAJOR << 8) | FLUIDSYNTH_VERSION_MINOR;
    record.setName(SynthName);
    record.technology = modSoftwareSynth;
    record.voices = Polyphony;
    record.notes = Polyphony;
    return record;
}

bool FluidSynthOutput::open()
{
    // Already open: true, without rebuilding anything.
    if (m_synth)
        return true;
    m_failure.clear();
    // The path is checked before anything is created, so this failure has nothing to free.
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
    // Only the samples of the instruments in use are read into memory.
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_synth = new_fluid_synth(m_settings);
    if (m_synth)
        bendByWholeRange(m_synth);
    if (!m_synth) {
        LogError(0, "Load SoundFont");
        // close() frees the settings made above.
        close();
        m_failure = "the SoundFont " + m_soundFontPath + " could not be loaded";
        return false;
    }
    // The click synth must exist before loadSoundFont, which lends it the SoundFont.
    if (!startClickSynth()) {
        close();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Loading makes send() buffer words until the load ends.
        m_loadState = LoadState::Loading;
        m_beforeLoad.clear();
        m_queue.clear();
        m_clickQueue.clear();
    }
    // The frame clock restarts at zero for the new synth.
    m_frames = 0;
    if (m_loading == Loading::Background) {
        // Background: the device starts first, while the callback plays no queued message until
        // the state is Loaded.
        startAudioOrSayWhy();
        m_loader = std::thread([this] { loadSoundFont(); });
        return true;
    }
    // On this thread the state is already settled, so waitUntilLoaded returns at once.
    loadSoundFont();
    if (!waitUntilLoaded()) {
        close();
        m_failure = "the SoundFont " + m_soundFontPath + " could not be loaded";
        return false;
    }
    startAudioOrSayWhy();
    return true;
}

void FluidSynthOutput::startAudioOrSayWhy()
{
    if (m_audio != Audio::System || startAudio())
        return;
    // No device does not fail open(); the synth still runs and only failure() says why.
    logSilentOnce();
    std::string tried;
    for (const std::string& driver : m_audioDrivers)
        tried += (tried.empty() ? "" : ", ") + (driver.empty() ? std::string("default") : driver);
    m_failure = "no audio output device could be opened (tried " + tried + ")";
}

std::string FluidSynthOutput::failure() const
{
    // An explicit failure text comes first; otherwise a background load that failed is reported.
    if (!m_failure.empty())
        return m_failure;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_loadState == LoadState::Failed)
        return "the SoundFont " + m_soundFontPath + " could not be loaded";
    return {};
}

bool FluidSynthOutput::startClickSynth()
{
    m_clickSettings = new_fluid_settings();
    if (!m_clickSettings)
        return false;
    fluid_settings_setnum(m_clickSettings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(m_clickSettings, "synth.gain", Gain);
    fluid_settings_setint(m_clickSettings, "synth.polyphony", ClickPolyphony);
    fluid_settings_setint(m_clickSettings, "synth.dynamic-sample-loading", 1);
    // Dry: with no reverb tail, a tick that has died away is silence.
    fluid_settings_setint(m_clickSettings, "synth.reverb.active", 0);
    fluid_settings_setint(m_clickSettings, "synth.chorus.active", 0);
    m_clickSynth = new_fluid_synth(m_clickSettings);
    // A new synth starts its block grid at zero, so the click counters restart.
    m_clickRendered = 0;
    m_clickOrigin = 0;
    m_clickSounding = false;
    return m_clickSynth != nullptr;
}

void FluidSynthOutput::warmClickSynth()
{
    // A synth's very first note comes out softer than the ones after it;
    // one unheard note makes the first tick sound like every other.
    constexpr int WarmKey = 76;
    // Half a second of frames: 22050.
    constexpr int WarmFrames = SampleRate / 2;
    std::vector<float> left(static_cast<size_t>(WarmFrames));
    std::vector<float> right(static_cast<size_t>(WarmFrames));
    // Velocity 1 keeps the warming note close to inaudible.
    fluid_synth_noteon(m_clickSynth, PercussionChannel, WarmKey, 1);
    fluid_synth_write_float(m_clickSynth, WarmFrames, left.data(), 0, 1, right.data(), 0, 1);
    fluid_synth_noteoff(m_clickSynth, PercussionChannel, WarmKey);
    // All voices are stopped so the voice count falls to zero and addClicks starts out waiting.
    fluid_synth_all_sounds_off(m_clickSynth, PercussionChannel);
    fluid_synth_write_float(m_clickSynth, WarmFrames, left.data(), 0, 1, right.data(), 0, 1);
    // The warm frames count toward the click synth's block phase used in addClicks.
    m_clickRendered += 2 * WarmFrames;
}

void FluidSynthOutput::loadSoundFont()
{
    if (beforeLoad)
        beforeLoad();
    // The last argument 1 assigns the new font's presets to the channels.
    const int font = fluid_synth_sfload(m_synth, m_soundFontPath.c_str(), 1);
    // The click synth plays from the same loaded SoundFont: no second copy.
    m_sharedFont = font == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(m_synth, font);
    const bool loaded = m_sharedFont && fluid_synth_add_sfont(m_clickSynth, m_sharedFont) != FLUID_FAILED;
    if (!loaded)
        m_sharedFont = nullptr;
    else
        warmClickSynth();
    // The buffered words are played with the lock held. A send() arriving meanwhile waits, then
    // finds Loaded and plays after them, so the order is kept.
    std::lock_guard<std::mutex> lock(m_mutex);
    // What was sent meanwhile plays first, before anything sent from now on.
    if (loaded) {
        for (std::uint32_t word : m_beforeLoad)
            play(word);
    }
    m_beforeLoad.clear();
    // A failed load drops the buffered words.
    m_loadState = loaded ? LoadState::Loaded : LoadState::Failed;
    m_loadDone.notify_all();
}

bool FluidSynthOutput::waitUntilLoaded()
{
    // Closed: false at once, since the state would stay Loading and the wait would never end.
    if (!m_synth)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_loadDone.wait(lock, [this] { return m_loadState != LoadState::Loading; });
    // m_failureLogged is shared with send(), so the failure is logged only once.
    if (m_loadState == LoadState::Failed && !m_failureLogged) {
        m_failureLogged = true;
        LogError(0, "Load SoundFont");
    }
    return m_loadState == LoadState::Loaded;
}

bool FluidSynthOutput::startAudio()
{
    // Rendered through our own callback, the sound keeps the queue's times;
    // a driver that takes no callback still plays, with messages sent as
    // they come (the sound clock then stays still and nothing is queued).
    for (const bool callback : {true, false}) {
        for (const std::string& driver : m_audioDrivers) {
            if (!driver.empty())
                fluid_settings_setstr(m_settings, "audio.driver", driver.c_str());
            m_driver = callback ? new_fluid_audio_driver2(m_settings, &FluidSynthOutput::renderAudio, this)
                                : new_fluid_audio_driver(m_settings, m_synth);
            if (m_driver)
                return true;
        }
    }
    return false;
}

void FluidSynthOutput::close()
{
    // The loader uses both synths, so it is joined before anything is freed.
    if (m_loader.joinable())
        m_loader.join();
    // The driver goes first so the callback stops before the synths it renders are freed.
    if (m_driver)
        delete_fluid_audio_driver(m_driver);
    // The click synth goes first and gives the shared SoundFont back.
    if (m_clickSynth && m_sharedFont)
        fluid_synth_remove_sfont(m_clickSynth, m_sharedFont);
    if (m_clickSynth)
        delete_fluid_synth(m_clickSynth);
    if (m_clickSettings)
        delete_fluid_settings(m_clickSettings);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
    m_sharedFont = nullptr;
    m_driver = nullptr;
    m_synth = nullptr;
    m_settings = nullptr;
    m_clickSynth = nullptr;
    m_clickSettings = nullptr;
    m_clockRunning = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_clickQueue.clear();
    m_beforeLoad.clear();
    // Back to Loading for the next open.
    m_loadState = LoadState::Loading;
    m_failureLogged = false;
}

bool FluidSynthOutput::send(std::uint32_t word)
{
    if (!m_synth)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // While loading, the word waits in m_beforeLoad and counts as sent.
        if (m_loadState == LoadState::Loading) {
            m_beforeLoad.push_back(word);
            return true;
        }
        if (m_loadState == LoadState::Failed) {
            if (!m_failureLogged) {
                m_failureLogged = true;
                LogError(0, "Load SoundFont");
            }
            return false;
        }
    }
    // Once loaded, a word is played at once, not queued by frame like sendAt.
    return play(word);
}

bool FluidSynthOutput::play(std::uint32_t word)
{
    // A MIDI wire carries 7-bit data bytes; the synth sees what a port would.
    const ShortMessage message = SplitShortMessage(word);
    // The channel is the low nibble of the status byte.
    const int channel = message.status & 0x0F;
    const int data1 = dataByte(message.data1);
    const int data2 = dataByte(message.data2);
    // A note-off for a key that no longer sounds is not a failure of the device.
    switch (message.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(m_synth, channel, data1);
        return true;
    case 0x90:
        // A note-on with velocity 0 is a note-off in MIDI.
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
        // The program change's result is not checked.
        fluid_synth_program_change(m_synth, channel, data1);
        return true;
    case 0xD0:
        return fluid_synth_channel_pressure(m_synth, channel, data1) == FLUID_OK;
    case 0xE0:
        // Fourteen bits, with data1 low and data2 high: data1 0, data2 0x40 gives 8192, the
        // wheel's centre.
        return fluid_synth_pitch_bend(m_synth, channel, data1 | (data2 << 7)) == FLUID_OK;
    default:
        return false; // not a channel message
    }
}

std::int64_t FluidSynthOutput::FrameAt(std::chrono::nanoseconds at)
{
    // Whole seconds and the rest apart: no overflow on a long run.
    constexpr std::int64_t NsPerSecond = 1000000000;
    const std::int64_t ns = at.count();
    const std::int64_t seconds = ns / NsPerSecond;
    const std::int64_t rest = ns % NsPerSecond;
    // The rest is rounded to the nearest frame. 1.5 s gives 44100 + (500000000 * 44100 +
    // 500000000) / 1000000000 = 44100 + 22050 = 66150.
    return seconds * SampleRate + (rest * SampleRate + NsPerSecond / 2) / NsPerSecond;
}

std::chrono::nanoseconds FluidSynthOutput::TimeOfFrame(std::int64_t frame)
{
    constexpr std::int64_t NsPerSecond = 1000000000;
    const std::int64_t seconds = frame / SampleRate;
    const std::int64_t rest = frame % SampleRate;
    // The rest truncates; 66150 gives 1 s plus 22050 * 1000000000 / 44100 ns, which is 1.5 s
    // again.
    return std::chrono::nanoseconds(seconds * NsPerSecond + rest * NsPerSecond / SampleRate);
}

std::chrono::nanoseconds FluidSynthOutput::soundClock() const
{
    return TimeOfFrame(m_frames.load());
}

bool FluidSynthOutput::sendAt(std::uint32_t word, std::chrono::nanoseconds at)
{
    if (!m_synth)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // While loading, messages are still queued; only a failed load refuses them.
    if (m_loadState == LoadState::Failed)
        return false;
    // The status byte is the word's low byte. Only note-on and note-off on channel 9 count as
    // clicks, velocity 0 included; other channel 9 messages go to m_queue.
    const bool click = (word & 0x0F) == PercussionChannel && ((word & 0xF0) == 0x90 || (word & 0xF0) == 0x80);
    (click ? m_clickQueue : m_queue).emplace(FrameAt(at), word);
    return true;
}

void FluidSynthOutput::dropScheduled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool loaded = m_loadState == LoadState::Loaded;
    for (auto* queue : {&m_queue, &m_clickQueue}) {
        for (const auto& [frame, word] : *queue) {
            const ShortMessage message = SplitShortMessage(word);
            const int kind = message.status & 0xF0;
            // Only note-offs, including velocity 0 note-ons, are played, and only once loaded, so
            // notes already started from the queue do not hang; everything else is dropped.
            if (!loaded || !(kind == 0x80 || (kind == 0x90 && message.data2 == 0)))
                continue;
            if (queue == &m_clickQueue)
                fluid_synth_noteoff(m_clickSynth, PercussionChannel, dataByte(message.data1));
            else
                play(word);
        }
        queue->clear();
    }
}

void FluidSynthOutput::renderInPieces(int frames, const std::function<void(int offset, int count)>& piece)
{
    constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();
    // The sound clock counts as running from the first render.
    m_clockRunning = true;
    std::vector<std::uint32_t> due;
    int done = 0;
    while (done < frames) {
        const std::int64_t position = m_frames.load();
        // The first block still to render starts here; a message played now
        // takes effect there.
        const std::int64_t block = (position + BlockFrames - 1) / BlockFrames * BlockFrames;
        std::int64_t nextBlock = Never;
        due.clear();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_loadState == LoadState::Loaded) {
                // Each message goes to the block start nearest its frame.
                auto it = m_queue.begin();
                // Messages before the block's middle are due now: with block 128, every frame
                // below 160.
                while (it != m_queue.end() && it->first < block + BlockFrames / 2) {
                    due.push_back(it->second);
                    it = m_queue.erase(it);
                }
                if (it != m_queue.end())
                    nextBlock = (it->first + BlockFrames / 2) / BlockFrames * BlockFrames;
            }
        }
        // The words are played after the lock is released.
        for (std::uint32_t word : due)
            play(word);
        // With no further message, nextBlock stays Never and the piece runs to the end of the
        // request.
        const int count = int(std::min<std::int64_t>(frames - done, nextBlock - position));
        piece(done, count);
        done += count;
        m_frames += count;
    }
}

void FluidSynthOutput::renderMix(float* left, float* right, int frames)
{
    // The start is taken before renderInPieces moves m_frames, so addClicks covers the same
    // frames.
    const std::int64_t start = m_frames.load();
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    renderInPieces(frames, [&](int offset, int count) {
        fluid_synth_write_float(m_synth, count, left, offset, 1, right, offset, 1);
    });
    addClicks(start, frames, left, right);
}

void FluidSynthOutput::applyClicksBefore(std::int64_t frame)
{
    std::vector<std::uint32_t> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_clickQueue.begin();
        // Every click message before `frame` is taken, in frame order.
        while (it != m_clickQueue.end() && it->first < frame) {
            due.push_back(it->second);
            it = m_clickQueue.erase(it);
        }
    }
    for (std::uint32_t word : due) {
        const ShortMessage message = SplitShortMessage(word);
        const int key = dataByte(message.data1);
        const int velocity = dataByte(message.data2);
        // Anything other than a note-on with velocity above 0 becomes a note-off.
        if ((message.status & 0xF0) == 0x90 && velocity > 0)
            fluid_synth_noteon(m_clickSynth, PercussionChannel, key, velocity);
        else
            fluid_synth_noteoff(m_clickSynth, PercussionChannel, key);
    }
}

void FluidSynthOutput::addClicks(std::int64_t start, int frames, float* left, float* right)
{
    constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();
    int done = 0;
    while (done < frames) {
        const std::int64_t position = start + done;
        std::int64_t next = Never;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_loadState == LoadState::Loaded && !m_clickQueue.empty())
                next = m_clickQueue.begin()->first;
        }
        if (!m_clickSounding) {
            // Silent and waiting: the next tick starts a block of its own.
            if (next == Never || next >= start + frames)
                return;
            // A tick already late starts at the current position.
            const std::int64_t at = std::max(next, position);
            done = int(at - start);
            // What is left of the last block the synth made is silence; its
            // next block starts at the tick.
            const int rest = int((BlockFrames - m_clickRendered % BlockFrames) % BlockFrames);
            if (rest > 0) {
                m_clickLeft.resize(size_t(rest));
                m_clickRight.resize(size_t(rest));
                fluid_synth_write_float(m_clickSynth, rest, m_clickLeft.data(), 0, 1, m_clickRight.data(), 0, 1);
                m_clickRendered += rest;
            }
            m_clickOrigin = at;
            // at + 1 includes ticks at exactly `at` and any still queued before it.
            applyClicksBefore(at + 1);
            m_clickSounding = true;
            continue;
        }
        // Sounding in step with the output: a message takes the block start
        // nearest its frame.
        const auto blockAt = [this](std::int64_t frame) {
            // The grid runs from the origin: with origin 1000, a tick at 1040 goes to 1000 + (40 +
            // 32) / 64 * 64 = 1064.
            return m_clickOrigin + (frame - m_clickOrigin + BlockFrames / 2) / BlockFrames * BlockFrames;
        };
        const std::int64_t block =
            m_clickOrigin + (position - m_clickOrigin + BlockFrames - 1) / BlockFrames * BlockFrames;
        // The next tick's block has been reached, so every tick before this block's middle is
        // started and the loop goes again.
        if (next != Never && blockAt(std::max(next, position)) <= block) {
            applyClicksBefore(block + BlockFrames / 2);
            continue;
        }
        const std::int64_t until = next == Never ? Never : blockAt(next);
        // The piece stops at the next tick's block, so with the origin 1000 example it renders
        // 1000 to 1064 and the tick starts at 1064.
        const int count = int(std::min<std::int64_t>(frames - done, until - position));
        m_clickLeft.resize(size_t(count));
        m_clickRight.resize(size_t(count));
        fluid_synth_write_float(m_clickSynth, count, m_clickLeft.data(), 0, 1, m_clickRight.data(), 0, 1);
        m_clickRendered += count;
        // Click sound is added onto the main synth's sound, not written over it.
        for (int i = 0; i < count; ++i) {
            left[done + i] += m_clickLeft[size_t(i)];
            right[done + i] += m_clickRight[size_t(i)];
        }
        done += count;
        // With no voice left, the synth goes back to waiting and the next tick sets a new origin.
        if (fluid_synth_get_active_voice_count(m_clickSynth) == 0)
            m_clickSounding = false;
    }
}

int FluidSynthOutput::renderAudio(void* self, int frames, int fxCount, float* fx[], int outCount, float* out[])
{
    auto* output = static_cast<FluidSynthOutput*>(self);
    // No effects are sent out separately, so the effect buffers are silenced.
    for (int i = 0; i < fxCount; ++i)
        std::fill(fx[i], fx[i] + frames, 0.0f);
    // The mix goes to member buffers first, since out may hold more than two channels.
    output->m_mixLeft.resize(size_t(frames));
    output->m_mixRight.resize(size_t(frames));
    output->renderMix(output->m_mixLeft.data(), output->m_mixRight.data(), frames);
    // Stereo goes to the first pair of outputs; more pairs stay silent.
    for (int i = 0; i < outCount; ++i) {
        const std::vector<float>& from = i == 0 ? output->m_mixLeft : output->m_mixRight;
        if (i < 2)
            std::copy(from.begin(), from.end(), out[i]);
        else
            std::fill(out[i], out[i] + frames, 0.0f);
    }
    return FLUID_OK;
}

int FluidSynthOutput::activeVoiceCount() const
{
    return m_synth ? fluid_synth_get_active_voice_count(m_synth) : 0;
}

bool FluidSynthOutput::render(std::vector<float>& interleaved, int frames)
{
    // A running driver refuses this: its callback would also move m_frames and the click state. A
    // negative count is refused; zero gives an empty result.
    if (!m_synth || m_driver || frames < 0)
        return false;
    // A failed load still renders, but no queued message is played since the state is not Loaded.
    waitUntilLoaded();
    m_mixLeft.resize(size_t(frames));
    m_mixRight.resize(size_t(frames));
    renderMix(m_mixLeft.data(), m_mixRight.data(), frames);
    interleaved.resize(size_t(frames) * 2);
    for (size_t i = 0; i < size_t(frames); ++i) {
        interleaved[2 * i] = m_mixLeft[i];
        interleaved[2 * i + 1] = m_mixRight[i];
    }
    return true;
}

bool FluidSynthOutput::render16(std::vector<std::int16_t>& interleaved, int frames)
{
    std::vector<float> sound;
    if (!render(sound, frames))
        return false;
    interleaved.resize(sound.size());
    for (size_t i = 0; i < sound.size(); ++i)
        interleaved[i] = std::int16_t(std::lrint(std::clamp(sound[i], -1.0f, 1.0f) * 32767.0f));
    return true;
}
