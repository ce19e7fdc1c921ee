#pragma once

#include "viewer/pagemarkup.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// Turns the bytes the owner handed back for an <img> into the picture the page
// shows: decoded, made see-through where asked, sized and framed.
class PagePicture {
public:
    static constexpr int MarkSize = 20;

    // Never null: bytes that are missing or cannot be decoded give the mark.
    static QImage Compose(const std::optional<QByteArray>& bytes, const PictureSpec& desc);
    // The missing-picture mark: a grey frame with a red cross.
    static QImage MissingMark(int width, int height);
    // Every pixel of the lower-left pixel's colour becomes fully transparent.
    static QImage CornerColourTransparent(const QImage& image);
};
