#pragma once

#include <QImage>

#include <string>

// The bytes of a Windows bitmap file (24 bits per pixel, rows bottom-up,
// each padded to 4 bytes) holding `image`; empty for a null image.
std::string EncodeBmp(const QImage& image);
