#include "pageobjecthandler.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPicture>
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
    return pictureOf(document, format).size();
}

void PageObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                   const QTextFormat& format)
{
    m_rects.insert(format.toImageFormat().name(), rect);
    if (!m_probing)
        painter->drawImage(rect, pictureOf(document, format));
}
