#pragma once

#include <QImage>
#include <QString>

#include <vector>

// Writes the generated pictures into the output tree, one folder per store:
// file/ (the page pictures), fbd/ (the woods), splash/, res/ (the pictures
// compiled into the program as resources).
class PictureWriter {
public:
    explicit PictureWriter(QString outDir) : m_outDir(std::move(outDir)) {}

    // 24-bit Windows bitmap.
    bool writeBmp24(const QString& relPath, const QImage& image);
    // 1-bit Windows bitmap, black ink on white: a pixel is ink when it is
    // darker than mid grey.
    bool writeBmpMono(const QString& relPath, const QImage& image);
    bool writeJpeg(const QString& relPath, const QImage& image, int quality);
    // PNG with its alpha channel.
    bool writePng(const QString& relPath, const QImage& image);
    // Any other file, written as given (the SVG icon).
    bool writeBytes(const QString& relPath, const QByteArray& bytes);

    const std::vector<QString>& failures() const { return m_failures; }
    int written() const { return m_written; }

    // Black-and-white copy of a picture (ink below the threshold), as the
    // 1-bit format stores it.
    static QImage toMono(const QImage& image, int threshold = 128);

private:
    bool save(const QString& relPath, const QImage& image, const char* format, int quality);

    QString m_outDir;
    std::vector<QString> m_failures;
    int m_written = 0;
};
