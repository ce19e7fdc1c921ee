/*
 * Decodes JPEG bytes with libjpeg into a 32-bit Qt picture. TJpgImage keeps the raw bytes and the
 * decode options, and decodes again when most options change. libjpeg errors long-jump back to
 * runDecoder, which returns false; DecodeJpeg then destroys the decompressor and returns a null
 * image. The file size, the sides and the pixel count are checked before the picture's buffers are
 * allocated.
 */
#include "instrument/jpgimage.h"

#include "base/errorlog.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// Pictures larger than this are refused rather than allocated.
constexpr long long MaxPixels = 64LL * 1024 * 1024;
constexpr JDIMENSION MaxSide = 32768;
constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's default error exit ends the program; this one jumps back to the setjmp in runDecoder
// instead. The cast holds because base is the first member of ErrorManager.
[[noreturn]] void onJpegError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped.
void onJpegMessage(j_common_ptr) {}

unsigned scaleDenominator(TJPEGScale scale)
{
    switch (scale) {
    case jsHalf:
        return 2;
    case jsQuarter:
        return 4;
    case jsEighth:
        return 8;
    default:
        return 1;
    }
}

void applyOptions(jpeg_decompress_struct& info, const TJPEGProperties& options)
{
    if (options.GrayScale)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = JCS_RGB;
    // Output is 1/denominator of each side, e.g. jsQuarter decodes a 1600-wide picture to 400.
    info.scale_num = 1;
    info.scale_denom = scaleDenominator(options.Scale);
    info.do_block_smoothing = options.Smoothing ? TRUE : FALSE;
    const bool fast = options.Performance == jpBestSpeed;
    info.dct_method = fast ? JDCT_IFAST : JDCT_ISLOW;
    info.do_fancy_upsampling = fast ? FALSE : TRUE;
    // Quantizing to a 256-colour palette applies only to 8-bit colour output.
    if (options.PixelFormat == jf8Bit && !options.GrayScale) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 256;
        info.dither_mode = fast ? JDITHER_ORDERED : JDITHER_FS;
        info.two_pass_quantize = fast ? FALSE : TRUE;
    }
    info.buffered_image = FALSE;
}

// Everything the decoder writes lives here, so a jump out of libjpeg leaves
// nothing half-built on the stack.
struct DecodeState {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::vector<JSAMPLE> row;
    QImage image;
};

QRgb pixelOf(const DecodeState& state, int x)
{
    const jpeg_decompress_struct& info = state.info;
    // In quantized output each sample indexes the colour map; otherwise a row holds one grey or
    // three RGB samples per pixel.
    if (info.quantize_colors) {
        const int index = state.row[static_cast<std::size_t>(x)];
        return qRgb(info.colormap[0][index], info.colormap[1][index], info.colormap[2][index]);
    }
    if (info.output_components == 1) {
        const int grey = state.row[static_cast<std::size_t>(x)];
        return qRgb(grey, grey, grey);
    }
    const std::size_t at = static_cast<std::size_t>(x) * 3;
    return qRgb(state.row[at], state.row[at + 1], state.row[at + 2]);
}

bool runDecoder(DecodeState& state, const QByteArray& data, const TJPEGProperties& options)
{
    jpeg_decompress_struct& info = state.info;
    // setjmp gives 0 on the direct call and 1 when onJpegError jumps back, so an error in any step
    // below ends here as false.
    if (setjmp(state.errors.jump) != 0)
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Rejects empty sides, any side over 32768 and more than 64 Mi pixels before the row buffer or
    // image is sized.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > MaxSide ||
        info.image_height > MaxSide ||
        static_cast<long long>(info.image_width) * info.image_height > MaxPixels)
        return false;
    applyOptions(info, options);
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    // One row buffer of width × components samples is reused for every scanline.
    state.row.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(info.output_components));
    state.image = QImage(width, height, QImage::Format_RGB32);
    if (state.image.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {state.row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            return false;
        auto* line = reinterpret_cast<QRgb*>(state.image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = pixelOf(state, x);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& data, const TJPEGProperties& options)
{
    if (data.isEmpty())
        return {};
    DecodeState state;
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = onJpegError;
    state.errors.base.output_message = onJpegMessage;
    jpeg_create_decompress(&state.info);
    const bool ok = runDecoder(state, data, options);
    // Runs after success and failure alike, so libjpeg's memory is freed before the result is
    // returned.
    jpeg_destroy_decompress(&state.info);
    if (!ok)
        return {};
    return state.image;
}

TJpgImage::TJpgImage() = default;

bool TJpgImage::LoadFromFile(const QString& path)
{
    QFile file(path);
    // A file that will not open or is over 256 MiB is logged and clears any picture held.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) {
        LogError(0, "JpgImage.Load");
        Clear();
        return false;
    }
    return LoadFromData(file.readAll());
}

bool TJpgImage::LoadFromData(const QByteArray& data)
{
    m_data = data;
    decode();
    if (m_picture.isNull()) {
        LogError(0, "JpgImage.Decode");
        // Clearing the bytes on failure means later option setters decode nothing and keep the
        // picture null.
        m_data.clear();
        return false;
    }
    return true;
}

void TJpgImage::Clear()
{
    m_data.clear();
    m_picture = QImage();
}

void TJpgImage::decode()
{
    // With no data DecodeJpeg returns a null image, so changing an option on an empty TJpgImage
    // leaves it empty.
    m_picture = DecodeJpeg(m_data, m_properties);
}

void TJpgImage::SetGrayScale(bool on)
{
    m_properties.GrayScale = on;
    decode();
}

void TJpgImage::SetPixelFormat(TJPEGPixelFormat format)
{
    m_properties.PixelFormat = format;
    decode();
}

void TJpgImage::SetProgressiveDisplay(bool on)
{
    // Pictures are decoded whole; the flag is kept for the form's settings.
    m_properties.ProgressiveDisplay = on;
}

void TJpgImage::SetPerformance(TJPEGPerformance performance)
{
    m_properties.Performance = performance;
    decode();
}

void TJpgImage::SetScale(TJPEGScale scale)
{
    m_properties.Scale = scale;
    decode();
}

void TJpgImage::SetSmoothing(bool on)
{
    m_properties.Smoothing = on;
    decode();
}
