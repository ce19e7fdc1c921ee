/*
 * Checks the WAV writer byte by byte: a 44-byte RIFF/WAVE header with a fmt chunk and a data
 * chunk, then the samples as little-endian 16-bit PCM, and a write into a missing directory that
 * fails and creates nothing.
 */
#include "sound/wavfile.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads `count` bytes starting at `at`, least significant first, by shifting in from the last
// byte: bytes 0x02, 0x01 give 0x0102, which is 258.
std::uint32_t readLittleEndian(const std::string& bytes, size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

TEST(WavFileTest, WritesA16BitPcmFile)
{
    // Six 16-bit samples make 12 data bytes; for two channels at 44100 Hz the header must say
    // 44100·2·2 = 176400 bytes per second and a block align of 4.
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 258};
    const auto path = quillon::test::freshDir("wav") / "out.wav";
    ASSERT_TRUE(WriteWavFile(path.string(), samples, 2, 44100));

    const std::string bytes = quillon::test::readFile(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size is the file length minus the 8 bytes of "RIFF" and the size field itself: 36 +
    // 12.
    EXPECT_EQ(readLittleEndian(bytes, 4, 4), 36u + 12u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(readLittleEndian(bytes, 20, 2), 1u);      // PCM
    EXPECT_EQ(readLittleEndian(bytes, 22, 2), 2u);      // channels
    EXPECT_EQ(readLittleEndian(bytes, 24, 4), 44100u);  // sample rate
    EXPECT_EQ(readLittleEndian(bytes, 28, 4), 176400u); // bytes per second
    EXPECT_EQ(readLittleEndian(bytes, 32, 2), 4u);      // block align
    EXPECT_EQ(readLittleEndian(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(readLittleEndian(bytes, 40, 4), 12u);
    // Offset 44 + 3·2 = 50 holds the fourth sample; -32768 is stored as 0x8000 in two's
    // complement.
    EXPECT_EQ(readLittleEndian(bytes, 50, 2), 32767u);
    EXPECT_EQ(readLittleEndian(bytes, 52, 2), 0x8000u);
    EXPECT_EQ(readLittleEndian(bytes, 54, 2), 258u);
}

TEST(WavFileTest, RefusesABadPathWithoutLeavingAFile)
{
    const auto dir = quillon::test::freshDir("wav-bad");
    // WriteWavFile does not create a missing directory, and the failed write leaves none behind.
    EXPECT_FALSE(WriteWavFile((dir / "no-such-dir" / "out.wav").string(), {1, 2}, 1, 8000));
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

} // namespace
