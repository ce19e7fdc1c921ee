// Note latency inside the program: from PlayNote to the synthesizer holding
// the voice, and from note-on to the first non-silent rendered sample; and
// the cost of one note through TMidi to a device that only accepts it.
#include "sound/midi.h"
#include "sound/soundfontpath.h"
#include "sound/systemmidi.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Accepts every message and does nothing with it.
class NullOutput : public MidiOutput {
public:
    MidiDeviceRecord caps() const override
    {
        MidiDeviceRecord record;
        record.setName("Null");
        record.technology = modSoftwareSynth;
        return record;
    }
    bool open() override { return true; }
    void close() override {}
    bool send(std::uint32_t) override { return true; }
};

class NullSystem : public MidiSystem {
public:
    int outputCount() override { return 1; }
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        if (id != 0)
            return false;
        record = m_output.caps();
        return true;
    }
    MidiOutput* output(int id) override { return id == 0 ? &m_output : nullptr; }

private:
    NullOutput m_output;
};

struct OfflineSynth {
    OfflineSynth()
    {
        const std::string soundFont = SoundFontPath();
        if (soundFont.empty())
            return;
        auto system = std::make_unique<SystemMidi>(
            SystemMidi::Options{soundFont, FluidSynthOutput::Audio::Offline, false});
        synth = system->synth();
        device = std::make_unique<TMidiDevice>(std::move(system));
        midi = std::make_unique<TMidi>(*device);
        if (!midi->OpenAny())
            synth = nullptr;
        else
            midi->SetChannelPatch(0, 24);
    }

    // Lets every voice finish so that the next note starts from silence.
    void settle()
    {
        midi->AllNotesOff();
        std::vector<float> buffer;
        for (int i = 0; i < 100 && synth->activeVoiceCount() > 0; ++i)
            synth->render(buffer, 4410);
    }

    FluidSynthOutput* synth = nullptr;
    std::unique_ptr<TMidiDevice> device;
    std::unique_ptr<TMidi> midi;
};

void BM_NoteThroughTMidi(benchmark::State& state)
{
    TMidiDevice device(std::make_unique<NullSystem>());
    TMidi midi(device);
    midi.Open(0);
    int note = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(midi.PlayNote(note, 0, 5000));
        note = note == 90 ? 40 : note + 1;
    }
}
BENCHMARK(BM_NoteThroughTMidi);

void BM_PlayNoteUntilVoiceHeld(benchmark::State& state)
{
    OfflineSynth offline;
    if (!offline.synth) {
        state.SkipWithError("no SoundFont");
        return;
    }
    for (auto _ : state) {
        offline.midi->PlayNote(64, 0, 5000);
        if (offline.synth->activeVoiceCount() == 0)
            state.SkipWithError("the synthesizer holds no voice");
        state.PauseTiming();
        offline.settle();
        state.ResumeTiming();
    }
}
// Each run waits for silence first, so the count of runs is fixed.
BENCHMARK(BM_PlayNoteUntilVoiceHeld)->Iterations(50)->Unit(benchmark::kMicrosecond);

void BM_NoteOnToFirstSound(benchmark::State& state)
{
    OfflineSynth offline;
    if (!offline.synth) {
        state.SkipWithError("no SoundFont");
        return;
    }
    constexpr int Block = 16;
    double framesTotal = 0;
    std::vector<float> buffer;
    for (auto _ : state) {
        state.PauseTiming();
        offline.settle();
        state.ResumeTiming();
        offline.midi->PlayNote(64, 0, 5000);
        int frames = 0;
        bool heard = false;
        while (!heard && frames < FluidSynthOutput::SampleRate) {
            offline.synth->render(buffer, Block);
            for (float sample : buffer)
                heard = heard || std::fabs(sample) > 1e-4f;
            frames += Block;
        }
        framesTotal += frames;
    }
    // Audio time until the first audible block, averaged over the runs.
    state.counters["first_sound_ms"] = benchmark::Counter(framesTotal * 1000.0 / FluidSynthOutput::SampleRate,
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NoteOnToFirstSound)->Iterations(50)->Unit(benchmark::kMicrosecond);

} // namespace
