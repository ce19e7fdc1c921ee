// The built-in synthesizer for real: FluidSynth with the General MIDI
// SoundFont, driven through TMidi and rendered offline.
#include "base/errorlog.h"
#include "base/filehelpers.h"
#include "sound/midi.h"
#include "sound/soundfontpath.h"
#include "sound/systemmidi.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int Rate = FluidSynthOutput::SampleRate;

// Samples are stereo frames interleaved as left, right, so the even indices are the left channel;
// an odd trailing sample is dropped.
std::vector<float> leftChannel(const std::vector<float>& interleaved)
{
    std::vector<float> left(interleaved.size() / 2);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = interleaved[2 * i];
    return left;
}

// `to` is clamped to the sample count, and an empty range gives 0 instead of dividing by zero.
double rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0;
    to = std::min(to, samples.size());
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The fundamental by autocorrelation: the first lag whose normalised
// correlation comes close to the best one (so an octave below never wins).
double fundamentalHz(const std::vector<float>& samples)
{
    // The lag range covers fundamentals from 2000 Hz (Rate/2000) down to 50 Hz (Rate/50).
    const int minLag = Rate / 2000;
    const int maxLag = Rate / 50;
    // The window stops maxLag samples early so that samples[i + lag] stays inside for every lag;
    // the input must be longer than maxLag.
    const size_t window = samples.size() - size_t(maxLag);
    std::vector<double> correlation(size_t(maxLag) + 1, 0.0);
    // The energy is the lag-0 correlation, so each normalised value is at most about 1 for a
    // periodic signal.
    double energy = 0;
    for (size_t i = 0; i < window; ++i)
        energy += double(samples[i]) * samples[i];
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i)
            sum += double(samples[i]) * samples[i + size_t(lag)];
        correlation[size_t(lag)] = sum / energy;
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, correlation[size_t(lag)]);
    // Whole multiples of the period correlate almost as well as the period itself, so the first
    // local peak within 90% of the best is taken rather than the best one; a 110 Hz tone thus
    // reads as 110 Hz and not 55 Hz.
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        const double c = correlation[size_t(lag)];
        if (c >= 0.9 * best && c >= correlation[size_t(lag - 1)] && c >= correlation[size_t(lag + 1)]) {
            // Parabolic interpolation between the neighbouring lags.
            const double a = correlation[size_t(lag - 1)];
            const double b = correlation[size_t(lag + 1)];
            // Fitting a parabola through the three values moves the peak by at most half a lag;
            // equal neighbours (a == b) give a shift of 0.
            const double shift = 0.5 * (a - b) / (a - 2 * c + b);
            return Rate / (lag + shift);
        }
    }
    // 0 means no lag reached 90% of the best while also being a local peak.
    return 0;
}

// The frequency of a steady tone near `approxHz`, measured over many
// periods at once so that a fraction of a cent shows: the lag of the best
// correlation near `periods` periods, refined between its neighbours.
double preciseHz(const std::vector<float>& samples, double approxHz, int periods = 40)
{
    // For 440 Hz and 40 periods the search centres on 40·Rate/440 samples; one sample of error at
    // that lag is 40 times smaller in frequency than at a single period.
    const double approxLag = periods * Rate / approxHz;
    // ±1.5% of the lag is about ±26 cents, so the approximate frequency must be within that of the
    // true one.
    const int low = int(approxLag * 0.985);
    const int high = int(approxLag * 1.015) + 1;
    // The extra sample keeps samples[i + bestLag + 1] in range when the best lag is `high` and its
    // right neighbour is read.
    const size_t window = samples.size() - size_t(high) - 1;
    const auto correlation = [&](int lag) {
        double sum = 0;
        for (size_t i = 0; i < window; ++i)
            sum += double(samples[i]) * samples[i + size_t(lag)];
        return sum;
    };
    int bestLag = low;
    double best = correlation(low);
    for (int lag = low + 1; lag <= high; ++lag) {
        const double c = correlation(lag);
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    const double a = correlation(bestLag - 1);
    const double b = correlation(bestLag + 1);
    const double shift = 0.5 * (a - b) / (a - 2 * best + b);
    return periods * Rate / (bestLag + shift);
}

double centsBetween(double hz, double referenceHz)
{
    // A ratio of 2 gives 1200 cents; 123.47 Hz against 110 Hz gives about 200.
    return 1200.0 * std::log2(hz / referenceHz);
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string soundFont = SoundFontPath();
        if (soundFont.empty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        SystemMidi::Options options{soundFont, FluidSynthOutput::Audio::Offline, false};
        auto system = std::make_unique<SystemMidi>(options);
        synth = system->synth();
        device = std::make_unique<TMidiDevice>(std::move(system));
        midi = std::make_unique<TMidi>(*device);
        ASSERT_TRUE(midi->OpenAny());
    }

    std::vector<float> render(double seconds)
    {
        std::vector<float> interleaved;
        EXPECT_TRUE(synth->render(interleaved, int(seconds * Rate)));
        return leftChannel(interleaved);
    }

    FluidSynthOutput* synth = nullptr;
    std::unique_ptr<TMidiDevice> device;
    std::unique_ptr<TMidi> midi;
};

TEST_F(SynthTest, IsListedFirstAsASoftwareSynthesizer)
{
    ASSERT_EQ(device->Count(), 1);
    EXPECT_EQ(device->Caps(0)->technology, modSoftwareSynth);
    EXPECT_EQ(device->DeviceName(0), "Built-in FluidSynth synthesizer");
    EXPECT_FALSE(device->MidiAbsent());
}

TEST_F(SynthTest, GuitarE4SoundsAt329Hz)
{
    // Patch 24 with note 64, E4, whose equal-tempered frequency is 329.63 Hz; the 2% tolerance is
    // about 34 cents.
    ASSERT_TRUE(midi->SetChannelPatch(0, 24));
    ASSERT_TRUE(midi->PlayNote(64, 0, 5000));
    EXPECT_GT(synth->activeVoiceCount(), 0);

    const std::vector<float> left = render(0.6);
    // The first tenth of a second holds the attack, which is left out of the pitch measurement.
    const std::vector<float> steady(left.begin() + Rate / 10, left.end());
    EXPECT_GT(rms(steady, 0, steady.size()), 1e-3);
    EXPECT_NEAR(fundamentalHz(steady), 329.63, 329.63 * 0.02);
}

TEST_F(SynthTest, BassNoteAndDetuneReachTheSynth)
{
    ASSERT_TRUE(midi->SetChannelPatch(0, 33));
    // Note 45 is A2 at 110 Hz; the first 0.2 s are skipped.
    ASSERT_TRUE(midi->PlayNote(45, 0, 5000));
    std::vector<float> left = render(0.8);
    EXPECT_NEAR(fundamentalHz({left.begin() + Rate / 5, left.end()}), 110.0, 110.0 * 0.02);

    // Two semitones of bend upward, through the program's own byte split.
    midi->AllNotesOff();
    // A second of rendering after the notes stop lets the old note fade so that it does not mix
    // into the bent one.
    render(1.0);
    // 200 cents raise 110 Hz by 2^(2/12) to 123.47 Hz.
    ASSERT_TRUE(midi->SetChannelDetune(0, 200));
    ASSERT_TRUE(midi->PlayNote(45, 0, 5000));
    left = render(0.8);
    EXPECT_NEAR(fundamentalHz({left.begin() + Rate / 5, left.end()}), 123.47, 123.47 * 0.02);
}

TEST_F(SynthTest, DoubledCourseDetuneRisesACentWithEachSetting)
{
    // The mandolin's second string: guitar sound on channel 6, A4, detuned
    // by each setting the custom dialog offers, against the note with no bend.
    // N cents of detune sound as N cents, one cent per step.
    constexpr int channel = 6;
    // Note 69 is A4, 440 Hz, which preciseHz is told to expect.
    constexpr int note = 69;
    ASSERT_TRUE(midi->SetChannelPatch(channel, 25));
    // Each measurement silences the channel, lets it fade for 1.5 s, then plays the note afresh so
    // every setting starts from the same attack.
    const auto measure = [&] {
        midi->AllNotesOff();
        render(1.5);
        EXPECT_TRUE(midi->PlayNote(note, channel, 5000));
        const std::vector<float> left = render(0.7);
        return preciseHz({left.begin() + Rate / 10, left.end()}, 440.0);
    };
    // Detune is judged against this undetuned measurement, not against 440 Hz, so any tuning
    // offset of the sample itself cancels out.
    const double reference = measure();
    ASSERT_NEAR(reference, 440.0, 440.0 * 0.01);
    std::vector<double> sounded;
    for (int cents = 0; cents <= 10; ++cents) {
        ASSERT_TRUE(midi->SetChannelDetune(channel, cents));
        sounded.push_back(centsBetween(measure(), reference));
        EXPECT_NEAR(sounded.back(), cents, 0.3) << "setting " << cents;
    }
    EXPECT_NEAR(sounded[0], 0.0, 0.1) << "no detune, no bend";
    // The step from 0 to 1 is covered only by the absolute check above; from there on each step
    // must be 1 cent within 0.15.
    for (size_t i = 2; i < sounded.size(); ++i)
        EXPECT_NEAR(sounded[i] - sounded[i - 1], 1.0, 0.15) << "from setting " << i - 1 << " to " << i;
    // A negative setting must bend the note down by the same number of cents.
    ASSERT_TRUE(midi->SetChannelDetune(channel, -7));
    EXPECT_NEAR(centsBetween(measure(), reference), -7, 0.3);
}

TEST_F(SynthTest, SilencedNoteDecaysToSilence)
{
    midi->SetChannelPatch(0, 24);
    midi->PlayNote(64, 0, 5000);
    const std::vector<float> sounding = render(0.3);
    EXPECT_GT(rms(sounding, 0, sounding.size()), 1e-3);

    midi->AllNotesOff();
    const std::vector<float> after = render(2.0);
    // After two seconds the last tenth of a second must be almost silent and every voice released.
    EXPECT_LT(rms(after, after.size() - Rate / 10, after.size()), 1e-5);
    EXPECT_EQ(synth->activeVoiceCount(), 0);
}

TEST_F(SynthTest, MetronomeTickIsPercussive)
{
    // Channel 9 counted from zero is the General MIDI percussion channel, where note 76 is a
    // struck sound.
    midi->NoteOn(76, 9, 0);
    ASSERT_TRUE(midi->PlayNote(76, 9, 5000));
    const std::vector<float> left = render(1.0);

    const double attack = rms(left, 0, Rate / 20);
    const double tail = rms(left, Rate / 2, size_t(Rate));
    EXPECT_GT(attack, 1e-3) << "the tick is heard";
    // The attack is measured over the first 50 ms and the tail from 0.5 s to 1 s; the tail must be
    // under 5% of the attack.
    EXPECT_LT(tail, attack * 0.05) << "and dies away quickly";
}

TEST_F(SynthTest, RendersSixteenBitSamples)
{
    midi->PlayNote(60, 0, 5000);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(synth->render16(samples, Rate / 4));
    // Rate/4 frames of two channels give Rate/2 samples.
    EXPECT_EQ(samples.size(), size_t(Rate / 2));
    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 300);
}

// A RIFF file of form "sfbk" holding empty lists of the given types.
std::string riffWithLists(const std::vector<std::string>& types)
{
    std::string body = "sfbk";
    for (const std::string& type : types)
        body += std::string("LIST\x04\0\0\0", 8) + type;
    const std::uint32_t size = std::uint32_t(body.size());
    std::string head = "RIFF";
    // The RIFF size is the body length, written low byte first.
    for (int i = 0; i < 4; ++i)
        head.push_back(char((size >> (8 * i)) & 0xFF));
    return head + body;
}

TEST(SoundFontTest, OnlyFilesWithTheOutlineOfASoundFontAreTaken)
{
    const auto dir = quillon::test::freshDir("outline-sf2");
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    const std::string whole = riffWithLists({"INFO", "sdta", "pdta"});
    // Rejected cases: the truncated file is 3 bytes shorter than its RIFF size says, one file has
    // no pdta list, one is a WAVE form, one is empty, and in the last the list claims far more
    // bytes than the file holds.
    const Case cases[] = {
        {"whole.sf2", whole, true},
        {"truncated.sf2", whole.substr(0, whole.size() - 3), false},
        {"no-presets.sf2", riffWithLists({"INFO", "sdta"}), false},
        {"wave.wav", std::string("RIFF\x04\0\0\0WAVE", 12), false},
        {"empty.sf2", "", false},
        {"oversized-chunk.sf2", std::string("RIFF\x10\0\0\0sfbkLIST\xff\xff\xff\x7fINFO", 24), false},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        quillon::test::writeFile(path, c.bytes);
        EXPECT_EQ(LooksLikeSoundFont(path), c.accepted) << c.name;
    }
    // A path with no file behind it is rejected as well.
    EXPECT_FALSE(LooksLikeSoundFont((dir / "missing.sf2").string()));
}

TEST(SoundFontTest, DamagedSoundFontFailsToOpenCleanly)
{
    ResetErrorLog();
    const auto dir = quillon::test::freshDir("damaged-sf2");
    const std::string path = (dir / "broken.sf2").string();
    // Eighteen bytes: the RIFF header, the sfbk form and a LIST header cut off inside its size
    // field.
    quillon::test::writeFile(path, std::string("RIFF\x10\0\0\0sfbkLIST\xff\xff", 18));

    TMidiDevice device(
        std::make_unique<SystemMidi>(SystemMidi::Options{path, FluidSynthOutput::Audio::Offline, false}));
    TMidi midi(device);
    EXPECT_FALSE(midi.OpenAny());
    EXPECT_FALSE(midi.PlayNote(60, 0, 100));
    EXPECT_NE(ErrorLogText().find("Load SoundFont"), std::string::npos);
}

TEST(SoundFontTest, UserChoiceWinsWhenItIsASoundFont)
{
    ResetErrorLog();
    const auto dir = quillon::test::freshDir("choice-sf2");
    const std::string mine = (dir / "mine.sf2").string();
    const std::string notOne = (dir / "notes.txt").string();
    quillon::test::writeFile(mine, riffWithLists({"INFO", "sdta", "pdta"}));
    quillon::test::writeFile(notOne, "hello, world");

    // A user choice that is a SoundFont wins over the default.
    EXPECT_EQ(ChooseSoundFont(mine, DefaultSoundFontPath), mine);
    // An empty choice falls back to the second argument.
    EXPECT_EQ(ChooseSoundFont("", mine), mine);
    // A choice that is not a SoundFont falls back too, and the refusal is logged.
    EXPECT_EQ(ChooseSoundFont(notOne, mine), mine);
    EXPECT_NE(ErrorLogText().find("QUILLON_SOUNDFONT not usable"), std::string::npos);
    // The fallback is also checked: a missing choice with a fallback that is not a SoundFont gives
    // an empty path.
    EXPECT_EQ(ChooseSoundFont((dir / "missing.sf2").string(), notOne), "");
}

TEST(SoundFontTest, NoSoundFontAndNoPortsMeansMidiAbsent)
{
    // With an empty SoundFont path and no ports, the list is empty and MIDI counts as absent.
    TMidiDevice device(
        std::make_unique<SystemMidi>(SystemMidi::Options{"", FluidSynthOutput::Audio::Offline, false}));
    EXPECT_TRUE(device.MidiAbsent());
    EXPECT_EQ(device.Count(), 0);
}

} // namespace

namespace {

TEST(SynthAudioTest, WithoutAudioOutputTheSynthPlaysSilentlyAndSaysSoOnce)
{
    const std::string soundFont = SoundFontPath();
    if (soundFont.empty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    ResetErrorLog();
    // Two synths with a driver name that does not exist: both open, and the missing audio is
    // logged only once between them.
    FluidSynthOutput first(soundFont, FluidSynthOutput::Audio::System, {"no-such-driver"});
    FluidSynthOutput second(soundFont, FluidSynthOutput::Audio::System, {"no-such-driver"});
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_FALSE(first.hasAudioOutput());
    EXPECT_TRUE(first.send(0x7F3C90)); // note-on 60, velocity 127
    EXPECT_EQ(first.activeVoiceCount() > 0, true) << "the synth keeps running";
    EXPECT_EQ(ErrorLogLineCount(), 1);
    EXPECT_NE(ErrorLogText().find("No audio output"), std::string::npos);
}

} // namespace
