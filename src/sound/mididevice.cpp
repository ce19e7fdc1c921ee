/*
 * Keeps the sorted list of MIDI outputs from a MidiSystem and tracks which one is open. It sends
 * words to the open output and records per-device failure reasons by device id. Enumerate rebuilds
 * the list and keeps the open device's place in it. OpenIndex and CloseDevice move the open state,
 * and Send closes an output after repeated refusals. Preempt and ProbeWithRetry try to win a
 * device back from other processes, asking the user between rounds through callbacks the main
 * window installs.
 */
#include "sound/mididevice.h"

#include "base/errorlog.h"
#include "platform/prompter.h"
#include "sound/systemmidi.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace {

// Preempt makes 800 / 50 = 16 tries, each after a 50 ms pause.
constexpr int PreemptWaitMs = 800;
constexpr int PreemptStepMs = 50;

void processPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

bool listsBefore(const MidiDeviceRecord& a, const MidiDeviceRecord& b)
{
    // Higher technology sorts first: a software synth (7) precedes the mapper (5), which precedes
    // a port (1). Equal technologies sort by ascending id.
    if (a.technology != b.technology)
        return a.technology > b.technology;
    return a.deviceId < b.deviceId;
}

} // namespace

TMidiDevice::TMidiDevice(std::unique_ptr<MidiSystem> system) : m_system(std::move(system))
{
    // The default pause sleeps, then runs pending events so the program keeps responding while it
    // waits.
    pauseMs = [](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        processPendingMessages();
    };
    try {
        Enumerate();
    } catch (const std::exception&) {
        m_midiAbsent = true;
        CurrentPrompter().message("Error MidiDevice.Create");
    }
}

TMidiDevice::~TMidiDevice()
{
    CloseDevice();
}

void TMidiDevice::clearDevices()
{
    m_devices.clear();
}

void TMidiDevice::Enumerate()
{
    // The open id is captured before clearing, because the list indexes are about to change.
    const int openId = m_isOpen ? m_currentDeviceId : ClosedDeviceId;
    clearDevices();
    m_midiAbsent = false;
    try {
        MidiDeviceRecord record;
        // Id -1 is asked first; a record is listed only if the system answers for it.
        if (m_system->outputCaps(-1, record)) {
            record.deviceId = -1;
            m_devices.push_back(record);
        }
        const int count = m_system->outputCount();
        for (int id = 0; id < count; ++id) {
            if (m_system->outputCaps(id, record)) {
                record.deviceId = id;
                m_devices.push_back(record);
            }
        }
        std::stable_sort(m_devices.begin(), m_devices.end(), listsBefore);
        // With no numbered outputs, MIDI counts as absent even if an id -1 record was listed.
        if (count <= 0)
            m_midiAbsent = true;
    } catch (const std::exception&) {
        LogError(0, "MidiDevice.List");
        m_midiAbsent = true;
    }
    // The open device stays open; only its place in the list may move.
    if (m_isOpen) {
        auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                  [openId](const MidiDeviceRecord& r) { return r.deviceId == openId; });
        // If the open device's id is no longer listed, the device is closed.
        if (found == m_devices.end())
            CloseDevice();
        else
            m_currentIndex = int(found - m_devices.begin());
    }
}

const MidiDeviceRecord* TMidiDevice::Caps(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_devices[size_t(index)];
}

std::string TMidiDevice::DeviceName(int index) const
{
    const MidiDeviceRecord* record = Caps(index);
    return record ? std::string(record->name) : std::string();
}

int TMidiDevice::DeviceId(int index) const
{
    const MidiDeviceRecord* record = Caps(index);
    return record ? record->deviceId : 0;
}

bool TMidiDevice::OpenIndex(int index)
{
    const MidiDeviceRecord* record = Caps(index);
    if (!record)
        return false;
    if (m_isOpen) {
        // Reopening the open index succeeds without touching the output. Any other index closes
        // the current device first, so a failed open leaves nothing open.
        if (index == m_currentIndex)
            return true;
        CloseDevice();
    }
    const int id = record->deviceId;
    MidiOutput* output = m_system->output(id);
    if (!output)
        return false;
    if (!output->open()) {
        const std::string reason = output->failure();
        // Reasons are kept by device id, so they survive a later Enumerate that reorders the list.
        m_failures[id] = reason.empty() ? std::string("it could not be opened") : reason;
        return false;
    }
    // Opened but silent: whatever it is sent is lost, so it is no output.
    if (const std::string reason = output->failure(); !reason.empty()) {
        output->close();
        m_failures[id] = reason;
        return false;
    }
    // A successful open clears that device's reason and the refusal count.
    m_failures.erase(id);
    m_refusals = 0;
    m_open = output;
    m_currentIndex = index;
    m_currentDeviceId = record->deviceId;
    m_isOpen = true;
    return true;
}

bool TMidiDevice::OpenPreferred(int index)
{
    if (OpenIndex(index))
        return true;
    for (int i = 0; i < Count(); ++i) {
        if (i != index && OpenIndex(i))
            return true;
    }
    return false;
}

void TMidiDevice::CloseDevice()
{
    m_currentIndex = -1;
    m_currentDeviceId = ClosedDeviceId;
    if (m_isOpen && m_open)
        m_open->close();
    m_open = nullptr;
    m_isOpen = false;
}

bool TMidiDevice::Send(std::uint32_t word)
{
    if (!m_isOpen || !m_open)
        return false;
    if (m_open->send(word)) {
        m_refusals = 0;
        return true;
    }
    // Only consecutive refusals count; any accepted word resets the count to zero.
    if (++m_refusals >= RefusalsBeforeFailure)
        failWhilePlaying();
    return false;
}

void TMidiDevice::failWhilePlaying()
{
    // The index is saved first because CloseDevice resets m_currentIndex to -1 before the callback
    // runs.
    const int index = m_currentIndex;
    const std::string reason = m_open->failure();
    m_failures[m_currentDeviceId] = reason.empty() ? std::string("it stopped taking notes") : reason;
    // One line for the failure, not one for every note that follows.
    LogError(m_currentDeviceId, "MIDI output failed");
    CloseDevice();
    m_refusals = 0;
    if (outputFailed)
        outputFailed(index);
}

std::string TMidiDevice::FailureOf(int index) const
{
    const MidiDeviceRecord* record = Caps(index);
    if (!record)
        return {};
    const auto found = m_failures.find(record->deviceId);
    return found == m_failures.end() ? std::string() : found->second;
}

// Opening something shows the device is free again. Without a mapper the
// first device that is not an external port stands in for it.
bool TMidiDevice::tryPreemptOpen()
{
    // Probes id -1 first; if that has no output, it uses the first listed non-port device, or else
    // the first device in the list.
    MidiOutput* probe = m_system->output(-1);
    if (!probe && !m_devices.empty()) {
        auto synth = std::find_if(m_devices.begin(), m_devices.end(),
                                  [](const MidiDeviceRecord& r) { return r.technology != modMidiPort; });
        probe = m_system->output(synth != m_devices.end() ? synth->deviceId : m_devices.front().deviceId);
    }
    if (!probe)
        return false;
    // The output already held open counts as free without being reopened.
    if (probe == m_open)
        return true;
    if (!probe->open())
        return false;
    // The probe only checks that the device can be opened; it does not keep it.
    probe->close();
    return true;
}

bool TMidiDevice::Preempt()
{
    if (requestRelease)
        requestRelease();
    for (int waited = 0; waited < PreemptWaitMs; waited += PreemptStepMs) {
        pauseMs(PreemptStepMs);
        if (tryPreemptOpen())
            return true;
    }
    LogError(0, "midi preempt");
    return false;
}

void TMidiDevice::ProbeWithRetry()
{
    // Nothing to recover when a device is already open, when MIDI is absent, or when the list is
    // empty.
    if (m_isOpen || m_midiAbsent || m_devices.empty())
        return;
    bool preempted = false;
    for (;;) {
        // Pending events run before each round; an event handler may have opened a device
        // meanwhile.
        processPendingMessages();
        if (m_isOpen)
            return;
        for (int i = 0; i < Count(); ++i) {
            // Ports are skipped. A successful open is closed again at once, so the probe leaves
            // the device free.
            if (m_devices[size_t(i)].technology != modMidiPort && OpenIndex(i)) {
                CloseDevice();
                return;
            }
        }
        // One successful release earns one more probe before the user is asked.
        if (!preempted && Preempt()) {
            preempted = true;
            continue;
        }
        if (beforeRecoveryQuestion)
            beforeRecoveryQuestion();
        // Declining ends the loop. Retrying allows one more Preempt round.
        if (!CurrentPrompter().askYesNo(MidiEngagedText))
            return;
        preempted = false;
    }
}

TMidiDevice& TheMidiDevice()
{
    // The static local is initialised once, on the first call, and C++ makes that initialisation
    // thread-safe.
    static std::unique_ptr<TMidiDevice> device = [] {
        try {
            return std::make_unique<TMidiDevice>(std::make_unique<SystemMidi>(SystemMidi::DefaultOptions()));
        } catch (const std::exception&) {
            CurrentPrompter().message("cMidi.init error");
            return std::make_unique<TMidiDevice>(std::make_unique<SystemMidi>(
                SystemMidi::Options{{}, FluidSynthOutput::Audio::Offline, false}));
        }
    }();
    return *device;
}

bool MidiAbsent()
{
    return TheMidiDevice().MidiAbsent();
}
