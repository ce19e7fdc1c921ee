// Sound given ahead of its time: the built-in synthesizer plays it at its
// frame of the rendered sound, a port gets it from the sending thread, and a
// drop forgets what has not sounded. Rendered offline, so every run hears the
// same frames.
#include "sound/midi.h"
#include "sound/midischedule.h"
#include "sound/soundfontpath.h"
#include "sound/systemmidi.h"
#include "sound/tickonsets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Time = std::chrono::nanoseconds;

constexpr int Rate = FluidSynthOutput::SampleRate;
constexpr int TickNote = 76;
constexpr int Percussion = 9;
constexpr Time Period = 500ms;
// Ticks start off the block grid, and the rendering is cut into pieces that
// are not whole blocks either.
constexpr Time FirstTick = 37100us;
constexpr int PieceFrames = 1000;

std::vector<float> leftOf(const std::vector<float>& interleaved)
{
    std::vector<float> left(interleaved.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = interleaved[2 * i];
    return left;
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string soundFont = SoundFontPath();
        if (soundFont.empty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        synth = std::make_unique<FluidSynthOutput>(soundFont, FluidSynthOutput::Audio::Offline);
        ASSERT_TRUE(synth->open());
        std::vector<float> none;
        ASSERT_TRUE(synth->render(none, 0)); // the sound clock starts
        schedule.SetOutput(synth.get());
    }

    // Renders `seconds` more of the sound in pieces; the left channel.
    std::vector<float> render(double seconds)
    {
        std::vector<float> left;
        const int frames = int(seconds * Rate);
        std::vector<float> piece;
        for (int done = 0; done < frames; done += PieceFrames) {
            EXPECT_TRUE(synth->render(piece, std::min(PieceFrames, frames - done)));
            const std::vector<float> l = leftOf(piece);
            left.insert(left.end(), l.begin(), l.end());
        }
        return left;
    }

    void scheduleTicks(int count)
    {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(schedule.NoteAt(TickNote, Percussion, FirstTick + k * Period, 5s));
    }

    static std::vector<std::int64_t> onsets(const std::vector<float>& left)
    {
        return FindOnsets(left, 0.2f * peakOf(left), Rate / 4);
    }

    std::unique_ptr<FluidSynthOutput> synth;
    TMidiSchedule schedule;
};

TEST_F(ScheduleTest, TicksGivenAheadLandOnTheirFrame)
{
    EXPECT_FALSE(schedule.SendingThread());
    scheduleTicks(8);
    const std::vector<float> left = render(4.2);
    const std::vector<std::int64_t> found = onsets(left);
    ASSERT_EQ(found.size(), 8u);
    // The same distance from each tick's frame to where its sound passes the
    // threshold: every tick starts exactly on its frame.
    const std::int64_t lead = found[0] - FluidSynthOutput::FrameAt(FirstTick);
    EXPECT_GE(lead, 0);
    EXPECT_LT(lead, Rate / 100);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(found[size_t(k)] - FluidSynthOutput::FrameAt(FirstTick + k * Period), lead) << k;
    const OnsetFigures figures = MeasureOnsets(found, Rate * 0.5, Rate, 8);
    EXPECT_EQ(figures.missing, 0);
    EXPECT_LT(figures.worstMs, 1000.0 / Rate);
}

TEST_F(ScheduleTest, OtherNotesGivenAheadTakeTheNearestBlock)
{
    const Time at = 200ms + 300us;
    ASSERT_TRUE(schedule.NoteAt(64, 0, at, 1s));
    const std::vector<float> left = render(0.5);
    const std::vector<std::int64_t> found = FindOnsets(left, 1e-4f, Rate);
    ASSERT_EQ(found.size(), 1u);
    const std::int64_t block = (FluidSynthOutput::FrameAt(at) + 32) / 64 * 64;
    EXPECT_GE(found[0], block);
    EXPECT_LT(found[0], block + 64);
}

TEST_F(ScheduleTest, DropForgetsWhatHasNotSoundedAndStopsWhatSounds)
{
    scheduleTicks(8);
    const std::vector<float> first = render(1.2); // ticks at 37 ms, 537 ms and 1037 ms
    EXPECT_EQ(onsets(first).size(), 3u);
    schedule.DropAll();
    const std::vector<float> rest = render(3.5);
    EXPECT_LT(peakOf(std::vector<float>(rest.begin() + Rate / 2, rest.end())), 1e-4f)
        << "no tick after the drop";
    // A new beat given after the drop sounds again.
    const Time later = synth->soundClock() + 100ms;
    ASSERT_TRUE(schedule.NoteAt(TickNote, Percussion, later, 5s));
    EXPECT_EQ(onsets(render(0.5)).size(), 1u);
}

TEST(SoundFontLoading, NoteAskedForBeforeTheSoundFontIsReadyWaitsForIt)
{
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    SystemMidi::Options options{soundFont, FluidSynthOutput::Audio::Offline, false,
                                FluidSynthOutput::Loading::Background};
    auto system = std::make_unique<SystemMidi>(options);
    FluidSynthOutput* synth = system->synth();
    synth->beforeLoad = [released] { released.wait(); };
    TMidiDevice device(std::move(system));
    TMidi midi(device);

    // Open returns while the SoundFont is still unread; the note waits for it.
    ASSERT_TRUE(midi.OpenAny());
    ASSERT_TRUE(midi.SetChannelPatch(0, 24));
    EXPECT_TRUE(midi.PlayNote(64, 0, 5000));
    release.set_value();
    ASSERT_TRUE(synth->waitUntilLoaded());
    std::vector<float> sound;
    ASSERT_TRUE(synth->render(sound, Rate / 2));
    EXPECT_GT(peakOf(sound), 0.01f) << "the first note sounds";
}

// A port with no clock of its own: what reaches it, from which thread.
class PortOutput : public MidiOutput {
public:
    MidiDeviceRecord caps() const override { return {}; }
    bool open() override { return true; }
    void close() override {}
    bool send(std::uint32_t word) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back(word);
        threads.push_back(std::this_thread::get_id());
        return true;
    }
    std::vector<std::uint32_t> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }

    std::mutex mutex;
    std::vector<std::uint32_t> sent;
    std::vector<std::thread::id> threads;
};

bool pollUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(PortSchedule, TheSendingThreadSendsAtTheTimeAndADropLeavesNoNoteHanging)
{
    PortOutput port;
    TMidiSchedule schedule;
    schedule.SetOutput(&port);
    EXPECT_TRUE(schedule.SendingThread());

    // Due now: the key is stopped and sounded by the sending thread.
    ASSERT_TRUE(schedule.NoteAt(TickNote, Percussion, schedule.Now(), 1h));
    // Far ahead: nothing of it is sent before the drop.
    ASSERT_TRUE(schedule.NoteAt(60, 0, schedule.Now() + 1h, 1s));
    ASSERT_TRUE(pollUntil([&] { return port.taken().size() >= 2; }));
    EXPECT_EQ(port.taken(), (std::vector<std::uint32_t>{0x004C99, 0x4E4C99}));
    EXPECT_NE(port.threads[0], std::this_thread::get_id());

    schedule.DropAll();
    // The sounding tick's note-off (and the far note's) are sent at once; no note-on.
    const std::vector<std::uint32_t> sent = port.taken();
    ASSERT_EQ(sent.size(), 5u);
    for (size_t i = 2; i < sent.size(); ++i)
        EXPECT_EQ(sent[i] & 0xFF0000, 0u) << i;
}

} // namespace
