/*
 * Turns the bytes handed back for a picture, together with the page's options for it, into the
 * image the page shows. Compose decodes the bytes. When they are absent or undecodable, or the
 * result is wider or taller than MaxSide, it uses MissingMark instead. Otherwise it keys out the
 * lower-left colour if asked and scales the picture to targetSize. Every path ends in framed,
 * which adds the black border, so the result is never null.
 */
#include "pagepicture.h"

#include <QPainter>

#include <algorithm>

namespace {

// Pages never need pictures larger than this; it keeps a damaged size from
// asking for a huge allocation.
constexpr int MaxSide = 4000;

QSize targetSize(const QImage& image, const PictureSpec& desc)
{
    int width = desc.width;
    int height = desc.height;
    if (width < 0 && height < 0)
        return image.size();
    // One side given: the other keeps the picture's proportions.
    if (width < 0)
        width = image.height() > 0 ? image.width() * height / image.height() : height;
    if (height < 0)
        height = image.width() > 0 ? image.height() * width / image.width() : width;
    // Each side is clamped on its own, so a computed 5000 becomes 4000 and a negative result
    // becomes 0.
    return {std::clamp(width, 0, MaxSide), std::clamp(height, 0, MaxSide)};
}

QImage framed(const QImage& image, int border)
{
    if (border <= 0)
        return image;
    QImage out(image.width() + 2 * border, image.height() + 2 * border, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    // Source mode replaces the black with transparent instead of blending onto it, so the
    // picture's see-through pixels show what lies under the page rather than the frame colour.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(border, border, image.width(), image.height(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(border, border, image);
    return out;
}

} // namespace

QImage PagePicture::Compose(const std::optional<QByteArray>& bytes, const PictureSpec& desc)
{
    QImage image;
    if (bytes && !bytes->isEmpty())
        image = QImage::fromData(*bytes);
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide) {
        // A given side is kept, capped at MaxSide, and an unknown side uses MarkSize, so an <img>
        // without sizes gets a 20×20 mark.
        const int width = desc.width >= 0 ? std::min(desc.width, MaxSide) : MarkSize;
        const int height = desc.height >= 0 ? std::min(desc.height, MaxSide) : MarkSize;
        return framed(MissingMark(width, height), desc.border);
    }
    // Keying before scaling reads the picture's own lower-left pixel. The nearest-pixel scaling
    // below copies pixels without blending, so keyed pixels stay fully transparent and no mixed
    // edge colours appear.
    if (desc.transparent)
        image = CornerColourTransparent(image);
    const QSize size = targetSize(image, desc);
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return framed(image, desc.border);
}

QImage PagePicture::MissingMark(int width, int height)
{
    // At least 1×1, even for a requested size of zero.
    QImage mark(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::white);
    QPainter painter(&mark);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, mark.width() - 1, mark.height() - 1);
    // The cross stays small and centred, so a large empty box still reads as "picture missing".
    const int side = std::min({mark.width() - 4, mark.height() - 4, 12});
    if (side >= 4) {
        const int left = (mark.width() - side) / 2;
        const int top = (mark.height() - side) / 2;
        painter.setPen(QPen(QColor(220, 0, 0), 2));
        painter.drawLine(left, top, left + side - 1, top + side - 1);
        painter.drawLine(left, top + side - 1, left + side - 1, top);
    }
    return mark;
}

QImage PagePicture::CornerColourTransparent(const QImage& image)
{
    if (image.isNull())
        return image;
    // ARGB32 keeps each pixel as one unpremultiplied QRgb, so the scan lines can be read and
    // written as QRgb arrays.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced opaque on both sides of the comparison, so pixels match by colour alone
    // whatever their own alpha. Matches become 0, fully transparent.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}
