#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decoding options of a JPEG picture, applied whenever the picture changes.
enum TJPEGPixelFormat { jf24Bit = 0, jf8Bit = 1 };
enum TJPEGPerformance { jpBestQuality = 0, jpBestSpeed = 1 };
enum TJPEGScale { jsFullSize = 0, jsHalf = 1, jsQuarter = 2, jsEighth = 3 };

struct TJPEGProperties {

    bool GrayScale = false;
    TJPEGPixelFormat PixelFormat = jf24Bit;
    bool ProgressiveDisplay = false;
    TJPEGPerformance Performance = jpBestQuality;
    TJPEGScale Scale = jsFullSize;
    bool Smoothing = true;
};

// The holder of the fretboard's wood picture: keeps the JPEG data it was
// given and decodes it with libjpeg under its decoding options. A damaged
// or oversized file leaves an empty picture, never a crash.
class TJpgImage {
public:
    TJpgImage();

    bool LoadFromFile(const QString& path);
    bool LoadFromData(const QByteArray& data);
    void Clear();

    // The decoded picture (RGB32); empty when there is none.
    const QImage& Picture() const { return m_picture; }
    bool Stretch = true;

    const TJPEGProperties& Properties() const { return m_properties; }
    void SetGrayScale(bool on);
    void SetPixelFormat(TJPEGPixelFormat format);
    void SetProgressiveDisplay(bool on);
    void SetPerformance(TJPEGPerformance performance);
    void SetScale(TJPEGScale scale);
    void SetSmoothing(bool on);

private:
    void decode();

    QByteArray m_data;
    QImage m_picture;
    TJPEGProperties m_properties;
};

// Decodes JPEG data with the given options; an empty image on any failure.
QImage DecodeJpeg(const QByteArray& data, const TJPEGProperties& options);
