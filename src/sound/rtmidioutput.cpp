#include "sound/rtmidioutput.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* ClientName = "Quillon";

// RtMidi prints to stderr and throws while it starts when the system has no
// MIDI layer; on Linux that is a missing sequencer device, checked first.
bool systemMidiLayerPresent()
{
#if defined(__linux__)
    std::error_code error;
    return std::filesystem::exists("/dev/snd/seq", error);
#else
    return true;
#endif
}

RtMidi::Api preferredApi()
{
#if defined(__linux__)
    // JACK may try to start a server; the ALSA sequencer is the system's own.
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    if (std::find(apis.begin(), apis.end(), RtMidi::LINUX_ALSA) != apis.end())
        return RtMidi::LINUX_ALSA;
    return RtMidi::RTMIDI_DUMMY;
#else
    return RtMidi::UNSPECIFIED;
#endif
}

void recordFailure(RtMidiError::Type type, const std::string&, void* userData)
{
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        *static_cast<bool*>(userData) = true;
}

std::unique_ptr<RtMidiOut> makeClient(bool* failed)
{
    if (!systemMidiLayerPresent() || preferredApi() == RtMidi::RTMIDI_DUMMY)
        return nullptr;
    try {
        auto out = std::make_unique<RtMidiOut>(preferredApi(), ClientName);
        out->setErrorCallback(recordFailure, failed);
        return out;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

} // namespace

std::vector<std::string> ListMidiOutputPorts()
{
    bool failed = false;
    std::unique_ptr<RtMidiOut> client = makeClient(&failed);
    std::vector<std::string> names;
    if (!client)
        return names;
    const unsigned count = client->getPortCount();
    for (unsigned i = 0; i < count && !failed; ++i)
        names.push_back(client->getPortName(i));
    return failed ? std::vector<std::string>() : names;
}

RtMidiOutput::RtMidiOutput(std::string portName, unsigned portNumber)
    : m_portName(std::move(portName)), m_portNumber(portNumber)
{
}

RtMidiOutput::~RtMidiOutput()
{
    close();
}

MidiDeviceRecord RtMidiOutput::caps() const
{
    MidiDeviceRecord record;
    record.setName(m_portName);
    record.technology = modMidiPort;
    return record;
}

unsigned RtMidiOutput::currentPortNumber()
{
    // Ports come and go; the one listed under this name may have moved.
    const unsigned count = m_out->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (m_out->getPortName(i) == m_portName)
            return i;
    }
    return m_portNumber;
}

bool RtMidiOutput::open()
{
    if (m_out)
        return true;
    m_failed = false;
    m_out = makeClient(&m_failed);
    if (!m_out)
        return false;
    m_out->openPort(currentPortNumber(), "Quillon out");
    if (m_failed || !m_out->isPortOpen()) {
        m_out.reset();
        return false;
    }
    return true;
}

void RtMidiOutput::close()
{
    std::lock_guard<std::mutex> lock(m_sending);
    if (!m_out)
        return;
    m_out->closePort();
    m_out.reset();
}

bool RtMidiOutput::send(std::uint32_t word)
{
    std::lock_guard<std::mutex> lock(m_sending);
    if (!m_out)
        return false;
    const ShortMessage message = SplitShortMessage(word);
    // The port sends exactly the message's bytes: a third byte after a
    // program change would be read as a second program change.
    const unsigned char bytes[3] = {message.status, std::uint8_t(message.data1 & 0x7F),
                                    std::uint8_t(message.data2 & 0x7F)};
    m_failed = false;
    m_out->sendMessage(bytes, size_t(message.length()));
    return !m_failed;
}
