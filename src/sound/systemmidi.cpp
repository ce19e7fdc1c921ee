/*
 * Builds the output list once, at construction: the synthesizer first when a SoundFont path is
 * given, then one port object per name the system lists. An id is a position in that list, and
 * outputCaps stamps it into the copied record.
 */
#include "sound/systemmidi.h"

#include "sound/soundfontpath.h"

#include <cstdlib>
#include <cstring>

SystemMidi::SystemMidi(const Options& options)
{
    if (!options.soundFont.empty()) {
        auto synth = std::make_unique<FluidSynthOutput>(options.soundFont, options.audio,
                                                        std::vector<std::string>{}, options.loading);
        // The raw pointer stays valid because the vector owns the synthesizer for this object's
        // whole life.
        m_synth = synth.get();
        m_outputs.push_back(std::move(synth));
    }
    if (options.ports) {
        const std::vector<std::string> names = ListMidiOutputPorts();
        // Each port keeps its listing position as a hint. With a synthesizer present, port i
        // becomes id i + 1.
        for (unsigned i = 0; i < names.size(); ++i)
            m_outputs.push_back(std::make_unique<RtMidiOutput>(names[i], i));
    }
}

SystemMidi::Options SystemMidi::DefaultOptions()
{
    Options options;
    options.soundFont = SoundFontPath();
    options.loading = FluidSynthOutput::Loading::Background;
    const char* audio = std::getenv("QUILLON_AUDIO");
    // Any other value, or none, keeps the default system audio.
    if (audio && std::strcmp(audio, "none") == 0)
        options.audio = FluidSynthOutput::Audio::Offline;
    return options;
}

int SystemMidi::outputCount()
{
    return int(m_outputs.size());
}

bool SystemMidi::outputCaps(int id, MidiDeviceRecord& record)
{
    MidiOutput* device = output(id);
    if (!device)
        return false;
    record = device->caps();
    record.deviceId = id;
    return true;
}

MidiOutput* SystemMidi::output(int id)
{
    if (id < 0 || id >= int(m_outputs.size()))
        return nullptr;
    return m_outputs[size_t(id)].get();
}
