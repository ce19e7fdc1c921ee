/*
 * Adds one file's name and contents to a data item, stored after the data item's own properties.
 * The name is written as the named property "Filename" when it is not empty. It is also written
 * inside the "FileData" block together with the contents, each as a 32-bit length followed by its
 * bytes.
 */
#include "users/fileitem.h"

#include "base/errorlog.h"
#include "users/componentformat.h"

#include <limits>

void TFileItem::Clear()
{
    TDataItem::Clear();
    m_filename.clear();
    m_contents.clear();
}

void TFileItem::writeNamedProperties(ByteStream& out) const
{
    TDataItem::writeNamedProperties(out);
    if (!m_filename.empty())
        ComponentFormat::WriteStringProperty(out, "Filename", m_filename);
}

void TFileItem::writeBinaryProperties(ByteStream& out, int depth) const
{
    TDataItem::writeBinaryProperties(out, depth);
    ComponentFormat::WriteBinaryProperty(out, "FileData", writeFileData());
}

bool TFileItem::readProperty(const std::string& name, ByteStream& in, int depth)
{
    if (name == "Filename") {
        // In a saved record "FileData" comes after "Filename", and it sets the name again from its
        // own copy.
        m_filename = ComponentFormat::ReadStringValue(in);
        return true;
    }
    if (name == "FileData") {
        ByteStream block(ComponentFormat::ReadBinaryValue(in));
        readFileData(block);
        return true;
    }
    return TDataItem::readProperty(name, in, depth);
}

void TFileItem::readFileData(ByteStream& block)
{
    try {
        // Each length is read as a count of one-byte elements before that many bytes are taken.
        m_filename = block.readBytes(block.readCount(1, "file name length"));
        m_contents = block.readBytes(block.readCount(1, "file size"));
    } catch (const std::exception&) {
        LogError(0, "TFileItem.ReadFileData");
        throw;
    }
}

std::string TFileItem::writeFileData() const
{
    // Lengths are stored as signed 32-bit counts, so neither string may be longer than the largest
    // int32_t.
    constexpr size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    if (m_filename.size() > limit || m_contents.size() > limit) {
        LogError(0, "TFileItem.WriteFileData");
        throw StreamError("file too large");
    }
    ByteStream block;
    block.writeInt32(static_cast<int32_t>(m_filename.size()));
    block.writeBytes(m_filename);
    block.writeInt32(static_cast<int32_t>(m_contents.size()));
    block.writeBytes(m_contents);
    return block.bytes();
}
