#pragma once

// Capture devices for the MIDI tests: outputs that record every short
// message as its three bytes, behind a system whose answers a test sets.

#include "sound/midisystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillon::test {

using Bytes = std::array<int, 3>;

class CaptureOutput : public MidiOutput {
public:
    CaptureOutput(std::string name, std::uint16_t technology)
        : m_name(std::move(name)), m_technology(technology)
    {
    }

    MidiDeviceRecord caps() const override
    {
        MidiDeviceRecord record;
        record.setName(m_name);
        record.technology = m_technology;
        return record;
    }
    bool open() override
    {
        ++opens;
        if (refuseOpen)
            return false;
        isOpen = true;
        return true;
    }
    void close() override
    {
        ++closes;
        isOpen = false;
    }
    bool send(std::uint32_t word) override
    {
        if (refuseSend)
            return false;
        sent.push_back({int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF)});
        return true;
    }

    std::vector<Bytes> sent;
    bool isOpen = false;
    bool refuseOpen = false;
    bool refuseSend = false;
    int opens = 0;
    int closes = 0;

private:
    std::string m_name;
    std::uint16_t m_technology;
};

// Device ids are places in `outputs`; id -1 is the mapper when one is given.
class CaptureSystem : public MidiSystem {
public:
    CaptureOutput& add(const std::string& name, std::uint16_t technology)
    {
        outputs.push_back(std::make_unique<CaptureOutput>(name, technology));
        return *outputs.back();
    }

    int outputCount() override { return reportedCount >= -1 ? reportedCount : int(outputs.size()); }
    bool outputCaps(int id, MidiDeviceRecord& record) override
    {
        MidiOutput* device = output(id);
        if (!device)
            return false;
        record = device->caps();
        return true;
    }
    MidiOutput* output(int id) override
    {
        if (id == -1)
            return mapper.get();
        if (id < 0 || id >= int(outputs.size()))
            return nullptr;
        return outputs[size_t(id)].get();
    }

    std::vector<std::unique_ptr<CaptureOutput>> outputs;
    std::unique_ptr<CaptureOutput> mapper;
    int reportedCount = -2; // -2: the real count; -1: the system cannot be asked
};

} // namespace quillon::test
