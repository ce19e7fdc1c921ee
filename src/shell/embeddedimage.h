#pragma once

#include "content/embeddedcollections.h"
#include "shell/bytetext.h"

#include <QImage>

// A picture the program carries, or a null picture when it has none by that name.
inline QImage EmbeddedImage(const char* name)
{
    const std::string bytes = EmbeddedPicture(name);
    return bytes.empty() ? QImage() : QImage::fromData(BytesOf(bytes));
}
