/*
 * Reads and writes little-endian integers at a position inside a string of bytes; every read goes
 * through need(), which throws StreamError before any byte past the end is touched, and writes
 * overwrite from the position and extend the block at its end.
 */
#include "users/bytestream.h"

#include <algorithm>

void ByteStream::seek(size_t position)
{
    // Seeking exactly to size() is allowed; a write there appends.
    if (position > m_bytes.size())
        throw StreamError("seek past the end");
    m_pos = position;
}

void ByteStream::clear()
{
    m_bytes.clear();
    m_pos = 0;
}

void ByteStream::need(size_t count) const
{
    if (count > remaining())
        throw StreamError("unexpected end of data");
}

uint8_t ByteStream::readByte()
{
    need(1);
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

int16_t ByteStream::readInt16()
{
    const uint16_t low = readByte();
    const uint16_t high = readByte();
    // Low byte first: bytes 0x34, 0x12 give 0x1234; a high byte of 0x80 or more gives a negative
    // value.
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

uint32_t ByteStream::readUInt32()
{
    need(4);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_pos++])) << (8 * i);
    return value;
}

int32_t ByteStream::readInt32()
{
    return static_cast<int32_t>(readUInt32());
}

std::string ByteStream::readBytes(size_t count)
{
    need(count);
    std::string result = m_bytes.substr(m_pos, count);
    m_pos += count;
    return result;
}

size_t ByteStream::readCount(size_t unitSize, const char* what)
{
    const int32_t count = readInt32();
    // Compares against remaining() / unitSize rather than count * unitSize, so the product cannot
    // overflow; with 10 bytes left and unitSize 2, counts 0..5 pass, and a unitSize of 0 counts as
    // 1.
    if (count < 0 || static_cast<size_t>(count) > remaining() / std::max<size_t>(unitSize, 1))
        throw StreamError(std::string("bad ") + what);
    return static_cast<size_t>(count);
}

void ByteStream::writeByte(uint8_t value)
{
    writeBytes(std::string(1, static_cast<char>(value)));
}

void ByteStream::writeInt16(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    writeBytes(std::string(bytes, 2));
}

void ByteStream::writeUInt32(uint32_t value)
{
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    writeBytes(std::string(bytes, 4));
}

void ByteStream::writeInt32(int32_t value)
{
    writeUInt32(static_cast<uint32_t>(value));
}

void ByteStream::writeBytes(const std::string& bytes)
{
    // Only the bytes that already exist at the position are replaced; the rest are appended. Size
    // 6, position 4, writing 4 bytes replaces 2 and grows the block to 8.
    const size_t overlap = std::min(bytes.size(), m_bytes.size() - m_pos);
    m_bytes.replace(m_pos, overlap, bytes);
    m_pos += bytes.size();
}
