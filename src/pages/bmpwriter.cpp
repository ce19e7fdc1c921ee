/*
 * Serializes a QImage into an uncompressed 24-bit Windows bitmap held in a byte string: a 14-byte
 * file header, a 40-byte info header, then the pixel rows. The two helpers write multi-byte fields
 * little-endian, low byte first.
 */
#include "pages/bmpwriter.h"

#include <cstdint>

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr int PixelsPerMetre = 3780; // 96 dots per inch

void put16(std::string& out, uint16_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

std::string EncodeBmp(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = static_cast<uint32_t>(rgb.width());
    const uint32_t height = static_cast<uint32_t>(rgb.height());
    // Rows are padded to a multiple of 4 bytes: width 13 needs 39 bytes, which is padded to 40.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * height;
    const uint32_t offset = FileHeaderSize + InfoHeaderSize;

    std::string out;
    out.reserve(offset + pixelBytes);
    out += "BM";
    // File size, then two reserved zero words, then the offset of the pixel data, which is 54.
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);

    put32(out, InfoHeaderSize);
    put32(out, width);
    put32(out, height); // positive: the last row comes first
    put16(out, 1);      // planes
    put16(out, 24);     // bits per pixel
    put32(out, 0);      // no compression
    put32(out, pixelBytes);
    put32(out, PixelsPerMetre);
    put32(out, PixelsPerMetre);
    // The palette counts are zero, since a 24-bit image has no palette.
    put32(out, 0);
    put32(out, 0);

    // The bottom scan line is written first, each pixel as blue, green, red, followed by the row's
    // padding zeros.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (uint32_t x = 0; x < width; ++x) {
            out += static_cast<char>(qBlue(line[x]));
            out += static_cast<char>(qGreen(line[x]));
            out += static_cast<char>(qRed(line[x]));
        }
        out.append(rowBytes - width * 3, '\0');
    }
    return out;
}
