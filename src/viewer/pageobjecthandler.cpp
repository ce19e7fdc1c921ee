#include "pageobjecthandler.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScreen>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

QImage pictureOf(QTextDocument* document, const QTextFormat& format)
{
    const QVariant data =
        document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    return data.value<QImage>();
}

// The dots per inch the page's text is laid out in on the screen.
double screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

PageObjectHandler::PageObjectHandler(QObject* parent) : QObject(parent) {}

void PageObjectHandler::Probe(QTextDocument* document)
{
    m_rects.clear();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const QSizeF size = layout->documentSize();
    QPicture sink;
    QPainter painter(&sink);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), size);
    m_probing = true;
    layout->draw(&painter, context);
    m_probing = false;
}

QRectF PageObjectHandler::RectOf(const QString& name) const
{
    return m_rects.value(name);
}

QSizeF PageObjectHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    QSizeF size = pictureOf(document, format).size();
    // A picture's size is in screen pixels; a layout made for another device
    // (the printer's copy of the page) counts in that device's dots, as its
    // text does, so the picture keeps its size beside the text on paper.
    if (const QPaintDevice* device = document->documentLayout()->paintDevice())
        size *= device->logicalDpiY() / screenDpi();
    return size;
}

void PageObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                   const QTextFormat& format)
{
    // Places are recorded by a probe of the screen's page only, never by the
    // printer's copy, whose places are in the printer's dots.
    if (m_probing)
        m_rects.insert(format.toImageFormat().name(), rect);
    else
        painter->drawImage(rect, pictureOf(document, format));
}
