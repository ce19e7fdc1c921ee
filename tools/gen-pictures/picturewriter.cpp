/*
 * Turns generated QImages into files under the output directory. Each public writer converts the
 * image to the pixel format its file type needs and passes it to save. save builds the path,
 * creates any missing folders and writes through a QSaveFile. writeBytes takes the same route for
 * raw bytes. Every call either raises the written count or records its relative path in the
 * failure list, so a caller reads both after a run.
 */
#include "picturewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

// Pixels whose grey level is below threshold become index 0 (black) and the rest index 1 (white);
// with the default 128, grey 127 is ink and 128 is paper.
QImage PictureWriter::toMono(const QImage& image, int threshold)
{
    QImage mono(image.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Converting to RGB32 first lets each scanline be read as QRgb values whatever format the
    // caller passed.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            mono.setPixel(x, y, qGray(line[x]) < threshold ? 0 : 1);
    }
    return mono;
}

bool PictureWriter::writeBmp24(const QString& relPath, const QImage& image)
{
    return save(relPath, image.convertToFormat(QImage::Format_RGB32), "bmp", -1);
}

bool PictureWriter::writeBmpMono(const QString& relPath, const QImage& image)
{
    return save(relPath, image.format() == QImage::Format_Mono ? image : toMono(image), "bmp", -1);
}

bool PictureWriter::writeJpeg(const QString& relPath, const QImage& image, int quality)
{
    return save(relPath, image.convertToFormat(QImage::Format_RGB32), "jpg", quality);
}

bool PictureWriter::writePng(const QString& relPath, const QImage& image)
{
    return save(relPath, image.convertToFormat(QImage::Format_ARGB32), "png", -1);
}

bool PictureWriter::writeBytes(const QString& relPath, const QByteArray& bytes)
{
    const QString path = QDir(m_outDir).filePath(relPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (ok)
        ++m_written;
    else
        m_failures.push_back(relPath);
    return ok;
}

bool PictureWriter::save(const QString& relPath, const QImage& image, const char* format, int quality)
{
    const QString path = QDir(m_outDir).filePath(relPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Whole file or nothing: a failed run never leaves half a picture behind.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QImageWriter writer(&file, format);
        // A negative quality keeps the writer's default; only writeJpeg passes a real one.
        if (quality >= 0)
            writer.setQuality(quality);
        ok = writer.write(image) && file.commit();
    }
    if (ok)
        ++m_written;
    else
        m_failures.push_back(relPath);
    return ok;
}
