/*
 * Writes properties as a short-string name, a type byte and the data, and reads or skips values by
 * their type byte; all bounds checks are left to ByteStream, so damaged data ends in StreamError.
 */
#include "users/componentformat.h"

#include <limits>

namespace {

// The most a single length byte can hold.
constexpr size_t MaxShortString = 255;

void skipCounted(ByteStream& in, size_t unitSize)
{
    const size_t count = in.readCount(unitSize, "value length");
    // readCount has already checked count * unitSize against the remaining bytes, so this seek
    // stays inside the stream.
    in.seek(in.position() + count * unitSize);
}

} // namespace

void ComponentFormat::WriteShortString(ByteStream& out, const std::string& text)
{
    // A longer text would not fit its one-byte length, so it is refused rather than cut.
    if (text.size() > MaxShortString)
        throw StreamError("name too long: " + text.substr(0, 32));
    out.writeByte(static_cast<uint8_t>(text.size()));
    out.writeBytes(text);
}

std::string ComponentFormat::ReadShortString(ByteStream& in)
{
    const uint8_t length = in.readByte();
    // The length is 0..255; readBytes throws if fewer bytes remain.
    return in.readBytes(length);
}

void ComponentFormat::WriteIntegerProperty(ByteStream& out, const std::string& name, int value)
{
    WriteShortString(out, name);
    // The smallest form that holds the value, as the class library writes it.
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
        out.writeByte(vaInt8);
        out.writeByte(static_cast<uint8_t>(static_cast<int8_t>(value)));
    } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
        out.writeByte(vaInt16);
        out.writeInt16(static_cast<int16_t>(value));
    } else {
        out.writeByte(vaInt32);
        out.writeInt32(value);
    }
}

void ComponentFormat::WriteStringProperty(ByteStream& out, const std::string& name, const std::string& value)
{
    WriteShortString(out, name);
    // Texts up to 255 bytes use the one-byte length form; longer ones a four-byte length.
    if (value.size() <= MaxShortString) {
        out.writeByte(vaString);
        WriteShortString(out, value);
    } else {
        out.writeByte(vaLString);
        out.writeInt32(static_cast<int32_t>(value.size()));
        out.writeBytes(value);
    }
}

void ComponentFormat::WriteBinaryProperty(ByteStream& out, const std::string& name, const std::string& block)
{
    // The length must fit the signed four-byte field written below.
    if (block.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw StreamError("binary block too large");
    WriteShortString(out, name);
    out.writeByte(vaBinary);
    out.writeInt32(static_cast<int32_t>(block.size()));
    out.writeBytes(block);
}

void ComponentFormat::WriteListEnd(ByteStream& out)
{
    // A zero byte, the same value as vaNull, ends a list.
    out.writeByte(0);
}

int ComponentFormat::ReadIntegerValue(ByteStream& in)
{
    switch (in.readByte()) {
    case vaInt8:
        // Sign-extends: the byte 0xFF reads as -1.
        return static_cast<int8_t>(in.readByte());
    case vaInt16:
        return in.readInt16();
    case vaInt32:
        return in.readInt32();
    default:
        throw StreamError("integer expected");
    }
}

std::string ComponentFormat::ReadStringValue(ByteStream& in)
{
    switch (in.readByte()) {
    case vaString:
    case vaIdent:
        // Identifiers share the short-string encoding.
        return ReadShortString(in);
    case vaLString:
    case vaUTF8String:
        // The four-byte length is bounded by the bytes that remain before any copy is made.
        return in.readBytes(in.readCount(1, "string length"));
    default:
        throw StreamError("string expected");
    }
}

std::string ComponentFormat::ReadBinaryValue(ByteStream& in)
{
    if (in.readByte() != vaBinary)
        throw StreamError("binary block expected");
    return in.readBytes(in.readCount(1, "binary length"));
}

void ComponentFormat::SkipValue(ByteStream& in)
{
    const uint8_t type = in.readByte();
    switch (type) {
    // These types carry no data after the type byte.
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaInt8:
        in.readBytes(1);
        return;
    case vaInt16:
        in.readBytes(2);
        return;
    case vaInt32:
    case vaSingle:
        in.readBytes(4);
        return;
    case vaInt64:
    case vaCurrency:
    case vaDate:
        in.readBytes(8);
        return;
    case vaExtended:
        // The extended floating-point form takes ten bytes.
        in.readBytes(10);
        return;
    case vaString:
    case vaIdent:
        ReadShortString(in);
        return;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        skipCounted(in, 1);
        return;
    case vaWString:
        // Wide-string lengths count two-byte characters, so the bytes skipped are twice the count.
        skipCounted(in, 2);
        return;
    default:
        // Lists, sets and collections nest further values; items never store them.
        throw StreamError("unsupported property value type " + std::to_string(type));
    }
}
