/*
 * Serves pages and pictures to the viewer from two hash tables and appends each call the viewer
 * makes to a matching list. Tests fill the inputs before a load and read the requests and reports
 * afterwards. Three fields shape the replies: handledPrefixes marks links as handled, consumedKeys
 * zeroes keys, and onReport runs during link and control reports. Free helpers turn images into
 * BMP bytes and send synthetic mouse presses and releases to widgets.
 */
#pragma once

#include "viewer/viewerowner.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include <functional>

// An owner that serves pages and pictures from memory and records every
// request and report, for the viewer tests.
class MemoryOwner : public ViewerOwner {
public:
    QHash<QString, QByteArray> pages;
    QHash<QString, QByteArray> pictures;

    QStringList streamRequests;
    QStringList imageRequests;
    QList<QPair<QString, QString>> linkClicks; // (target, link)
    QList<QPair<QString, QString>> linkCovers; // (target, link)
    QList<ObjectClickInfo> objectClicks;
    QList<ImageClickInfo> imageClicks;
    QList<QPoint> mouseMoves;
    QList<int> keys;
    QList<bool> processing;
    QStringList handledPrefixes; // links starting with one of these are handled
    QList<int> consumedKeys;
    std::function<void()> onReport; // runs inside link and control reports

    std::optional<QByteArray> StreamRequest(const QString& source) override
    {
        // Recorded before the lookup, so requests for missing sources show up too. Those get
        // nullopt.
        streamRequests.append(source);
        if (!pages.contains(source))
            return std::nullopt;
        return pages.value(source);
    }

    std::optional<QByteArray> ImageRequest(const QString& source) override
    {
        imageRequests.append(source);
        if (!pictures.contains(source))
            return std::nullopt;
        return pictures.value(source);
    }

    void HotSpotTargetClick(const QString& target, const QString& link, bool& handled) override
    {
        linkClicks.append({target, link});
        // onReport runs before handled is set, so a reload it triggers happens while the viewer is
        // still inside its click handling.
        if (onReport)
            onReport();
        // handled is only ever set to true here, so for links matching no prefix the viewer's own
        // starting value stands.
        for (const QString& prefix : handledPrefixes)
            if (link.startsWith(prefix))
                handled = true;
    }

    void HotSpotTargetCovered(const QString& target, const QString& link) override
    {
        linkCovers.append({target, link});
    }

    void ObjectClick(const ObjectClickInfo& click) override
    {
        objectClicks.append(click);
        if (onReport)
            onReport();
    }
    void ImageClick(const ImageClickInfo& click) override { imageClicks.append(click); }
    void MouseMove(const QPoint& position) override { mouseMoves.append(position); }

    void KeyDown(int& key, Qt::KeyboardModifiers) override
    {
        keys.append(key);
        // Setting the key to 0 is how the owner consumes it. The key test shows the page then does
        // not scroll.
        if (consumedKeys.contains(key))
            key = 0;
    }

    void Processing(bool busy) override { processing.append(busy); }
};

// A picture as a BMP file's bytes.
inline QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // save writes a complete BMP file, headers included, into the byte array through the buffer.
    image.save(&buffer, "BMP");
    return bytes;
}

inline QByteArray solidBmp(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return bmpBytes(image);
}

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = {})
{
    // Only a press lists the button as held. A release reports no buttons held, as a real release
    // does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

inline void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {})
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, modifiers);
}
