#pragma once

#include "base/textutil.h"
#include "users/bytestream.h"

#include <cstdint>
#include <string>

// One named value of a data item: an integer, a flag, a text or a raw block.
// Names are kept upper case.
class TVarData {
public:
    enum Type : uint8_t { vtInteger = 1, vtFlag = 2, vtString = 3, vtData = 4, vtData2 = 5, vtAny = 6 };

    TVarData() = default;
    TVarData(const std::string& name, uint8_t type);

    const std::string& Name() const { return m_name; }
    uint8_t Type() const { return m_type; }
    int32_t IntValue() const { return m_int; }
    // The text of a string value or the bytes of a raw block.
    const std::string& Bytes() const { return m_bytes; }
    int32_t DataLength() const { return m_dataLength; }

    void SetInt(int32_t value) { m_int = value; }
    // Texts and raw blocks keep their length as the data length.
    void SetBytes(const std::string& bytes);

    // True when this value answers a look-up of `wanted` (already upper case)
    // and `type`: the same name, or, for a wanted name "PREFIX*" with at
    // least one character before the "*", a name starting with PREFIX.
    bool Matches(const std::string& wanted, uint8_t type) const;
    static bool NameMatches(const std::string& stored, const std::string& wanted);

    void Clear();
    void LoadFromStream(ByteStream& in);
    void SaveToStream(ByteStream& out) const;

    // The smallest number of bytes one stored value takes.
    static constexpr size_t MinStoredSize = 9;

private:
    std::string m_name;
    uint8_t m_type = vtInteger;
    int32_t m_int = 0;
    std::string m_bytes;
    int32_t m_dataLength = 0;
};

