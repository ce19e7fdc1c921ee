/*
 * Builds a complete PCM WAV image in memory, a 44-byte header then the samples, so the file writer
 * receives it in one piece.
 */
#include "sound/wavfile.h"

#include "base/filehelpers.h"

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string WavFileBytes(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate)
{
    // Two bytes per 16-bit sample. The RIFF size below is this plus 36, the header bytes after the
    // first eight.
    const std::uint32_t dataBytes = std::uint32_t(interleaved.size() * 2);
    const std::uint32_t blockAlign = std::uint32_t(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4); // size of the format chunk
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, std::uint32_t(channels), 2);
    putLittleEndian(out, std::uint32_t(sampleRate), 4);
    // Byte rate: 44100 Hz stereo gives 44100 × 4 = 176400 bytes per second.
    putLittleEndian(out, std::uint32_t(sampleRate) * blockAlign, 4);
    putLittleEndian(out, blockAlign, 2);
    putLittleEndian(out, 16, 2); // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : interleaved)
        putLittleEndian(out, std::uint16_t(sample), 2);
    return out;
}

bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& interleaved, int channels,
                  int sampleRate)
{
    return WriteStringToFile(WavFileBytes(interleaved, channels, sampleRate), path);
}
