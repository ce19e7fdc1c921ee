/*
 * Serves one device, id 0: the offline synthesizer itself, or a wrapper that forwards its
 * messages. outputCaps copies that device's record and stamps the asked id into it.
 */
#include "sound/recordedsynthsystem.h"

RecordedSynthSystem::RecordedSynthSystem(const std::string& soundFont, bool asPort)
    : synth(soundFont, FluidSynthOutput::Audio::Offline), m_port(synth), m_asPort(asPort)
{
}

bool RecordedSynthSystem::outputCaps(int id, MidiDeviceRecord& record)
{
    MidiOutput* device = output(id);
    if (!device)
        return false;
    record = device->caps();
    record.deviceId = id;
    return true;
}

MidiOutput* RecordedSynthSystem::output(int id)
{
    if (id != 0)
        return nullptr;
    // Both choices reach the same synthesizer. The wrapper differs only in the record it reports
    // and in a close that does nothing.
    return m_asPort ? static_cast<MidiOutput*>(&m_port) : &synth;
}

MidiDeviceRecord RecordedSynthSystem::AsPort::caps() const
{
    MidiDeviceRecord record;
    record.setName("Synthesizer as a port");
    record.technology = modMidiPort;
    return record;
}
