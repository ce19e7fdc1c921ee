#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// Thrown when a read asks for more bytes than the stream holds, or when the
// bytes read make no sense; the loaders catch it and drop what they read.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A growable block of bytes with a position, read and written little-endian.
// Every read is checked against the bytes that remain, so a damaged length
// field can never make a reader run past the end or allocate more than the
// stream holds.
class ByteStream {
public:
    ByteStream() = default;
    explicit ByteStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }
    size_t position() const { return m_pos; }
    size_t remaining() const { return m_bytes.size() - m_pos; }
    void seek(size_t position);
    void clear();

    uint8_t readByte();
    int16_t readInt16();
    int32_t readInt32();
    uint32_t readUInt32();
    std::string readBytes(size_t count);
    // A count read from the stream: must be 0..remaining() / unitSize.
    size_t readCount(size_t unitSize, const char* what);

    // Writes at the position, overwriting or extending the block.
    void writeByte(uint8_t value);
    void writeInt16(int16_t value);
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    void writeBytes(const std::string& bytes);

private:
    void need(size_t count) const;

    std::string m_bytes;
    size_t m_pos = 0;
};
