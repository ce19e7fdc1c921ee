/*
 * Holds one named, typed value and reads or writes it in a fixed order: a type byte, an int32 data
 * length, the name, then either an int32 for integers and flags or the raw bytes for texts and
 * blocks. Names are upper-cased on construction and on load, so look-ups must pass upper-case
 * names.
 */
#include "users/vardata.h"

#include <limits>

TVarData::TVarData(const std::string& name, uint8_t type) : m_name(UpperCase(name)), m_type(type) {}

void TVarData::SetBytes(const std::string& bytes)
{
    // The length is stored as an int32, so a longer block would have no length that could be
    // stored.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw StreamError("value too large");
    m_bytes = bytes;
    m_dataLength = static_cast<int32_t>(bytes.size());
}

bool TVarData::NameMatches(const std::string& stored, const std::string& wanted)
{
    if (stored == wanted)
        return true;
    const size_t star = wanted.find('*');
    // A "*" that is missing or comes first allows only an exact match. Example: "~I*" matches
    // "~I12", while "*" matches only a stored name that is exactly "*".
    return star != std::string::npos && star >= 1 && stored.compare(0, star, wanted, 0, star) == 0;
}

bool TVarData::Matches(const std::string& wanted, uint8_t type) const
{
    return (type == vtAny || type == m_type) && NameMatches(m_name, wanted);
}

void TVarData::Clear()
{
    m_int = 0;
    m_bytes.clear();
    m_dataLength = 0;
}

void TVarData::LoadFromStream(ByteStream& in)
{
    // The old value is cleared first, so a text read over an integer keeps no stale number, and
    // the other way round.
    Clear();
    m_type = in.readByte();
    // The length is read for every type, but only texts and blocks use it to know how many bytes
    // follow.
    m_dataLength = in.readInt32();
    m_name = UpperCase(in.readBytes(in.readCount(1, "name length")));
    switch (m_type) {
    case vtInteger:
    case vtFlag:
        m_int = in.readInt32();
        break;
    case vtString:
    case vtData:
    case vtData2:
        // A length of zero or less stores no bytes.
        if (m_dataLength > 0)
            m_bytes = in.readBytes(static_cast<size_t>(m_dataLength));
        break;
    default:
        // The type has already been replaced when this throws, so the value is left in a partly
        // loaded state.
        throw StreamError("unknown value type " + std::to_string(m_type));
    }
}

void TVarData::SaveToStream(ByteStream& out) const
{
    out.writeByte(m_type);
    out.writeInt32(m_dataLength);
    // The name length is always written as an int32.
    out.writeInt32(static_cast<int32_t>(m_name.size()));
    out.writeBytes(m_name);
    switch (m_type) {
    case vtInteger:
    case vtFlag:
        out.writeInt32(m_int);
        break;
    case vtString:
    case vtData:
    case vtData2:
        if (m_dataLength > 0)
            out.writeBytes(m_bytes);
        break;
    default:
        throw StreamError("unknown value type " + std::to_string(m_type));
    }
}
