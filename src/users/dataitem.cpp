/*
 * Keeps an ordered list of typed, named values for an item and stores it in the item's record as
 * the binary property "DataX". Getters find a value through GetVarData by upper-cased name and
 * type, so a value stored under one type is invisible to a getter of another. Setters go through
 * valueForSet, which reuses an exact match or appends a new value. Saving writes a count and then
 * each value, and loading replaces the whole list from that block.
 */
#include "users/dataitem.h"

#include "base/errorlog.h"
#include "users/componentformat.h"

int TDataItem::GetInt(const std::string& name, int defaultValue) const
{
    const TVarData* value = GetVarData(name, TVarData::vtInteger);
    return value ? value->IntValue() : defaultValue;
}

bool TDataItem::GetBool(const std::string& name, bool defaultValue) const
{
    const TVarData* value = GetVarData(name, TVarData::vtFlag);
    return value ? value->IntValue() != 0 : defaultValue;
}

std::string TDataItem::GetString(const std::string& name, const std::string& defaultValue) const
{
    const TVarData* value = GetVarData(name, TVarData::vtString);
    return value ? value->Bytes() : defaultValue;
}

void TDataItem::SetInt(const std::string& name, int value)
{
    valueForSet(name, TVarData::vtInteger).SetInt(value);
}

void TDataItem::SetBool(const std::string& name, bool value)
{
    valueForSet(name, TVarData::vtFlag).SetInt(value ? 1 : 0);
}

void TDataItem::SetString(const std::string& name, const std::string& value)
{
    valueForSet(name, TVarData::vtString).SetBytes(value);
}

void TDataItem::SetData(const std::string& name, const std::string& bytes, uint8_t type)
{
    // Only the two raw-block types are kept as given; any other type passed in, vtString for one,
    // is stored as vtData.
    if (type != TVarData::vtData && type != TVarData::vtData2)
        type = TVarData::vtData;
    valueForSet(name, type).SetBytes(bytes);
}

const TVarData* TDataItem::GetVarData(const std::string& name, uint8_t type) const
{
    const std::string wanted = UpperCase(name);
    for (const TVarData& value : m_values) {
        if (value.Matches(wanted, type))
            return &value;
    }
    return nullptr;
}

const TVarData* TDataItem::Value(int index) const
{
    if (index < 0 || index >= ValueCount())
        return nullptr;
    return &m_values[static_cast<size_t>(index)];
}

void TDataItem::FreeVarData()
{
    m_values.clear();
}

void TDataItem::Clear()
{
    TItem::Clear();
    FreeVarData();
}

TVarData& TDataItem::valueForSet(const std::string& name, uint8_t type)
{
    // Names are stored upper-cased, so SetInt("speed") and SetInt("SPEED") change the same value.
    const std::string upper = UpperCase(name);
    for (TVarData& value : m_values) {
        // A set names one value exactly; "*" is for look-ups only.
        if (value.Type() == type && value.Name() == upper)
            return value;
    }
    // The caller uses the returned reference at once, because a later append may move the vector's
    // elements.
    return m_values.emplace_back(upper, type);
}

void TDataItem::writeBinaryProperties(ByteStream& out, int depth) const
{
    TItem::writeBinaryProperties(out, depth);
    ComponentFormat::WriteBinaryProperty(out, "DataX", writeVarData());
}

bool TDataItem::readProperty(const std::string& name, ByteStream& in, int depth)
{
    if (name != "DataX")
        return TItem::readProperty(name, in, depth);
    ByteStream block(ComponentFormat::ReadBinaryValue(in));
    readVarData(block);
    return true;
}

void TDataItem::readVarData(ByteStream& block)
{
    try {
        // The old values go first, so a load replaces the list rather than adding to it.
        FreeVarData();
        // The count is read together with the least size one stored value takes, as TItem does
        // with its least record size for child records.
        const size_t count = block.readCount(TVarData::MinStoredSize, "value count");
        m_values.reserve(count);
        for (size_t i = 0; i < count; ++i)
            m_values.emplace_back().LoadFromStream(block);
    } catch (const std::exception&) {
        // The error is logged here and passed on, so the enclosing record load fails as a whole.
        LogError(0, "TDataItem.ReadVarData");
        throw;
    }
}

std::string TDataItem::writeVarData() const
{
    try {
        ByteStream block;
        block.writeInt32(static_cast<int32_t>(m_values.size()));
        for (const TVarData& value : m_values)
            value.SaveToStream(block);
        return block.bytes();
    } catch (const std::exception&) {
        LogError(0, "TDataItem.WriteVarData");
        throw;
    }
}
