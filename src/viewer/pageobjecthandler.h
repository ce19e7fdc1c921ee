#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>

// Draws a page's pictures and form-control placeholders, and remembers where
// the layout put each one (document coordinates, by resource name), so clicks
// on pictures get picture coordinates and real controls can be laid over
// their placeholders, floats and table cells included.
class PageObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit PageObjectHandler(QObject* parent = nullptr);

    // Lays the whole document out and records every object's rectangle.
    void Probe(QTextDocument* document);
    // The recorded rectangle, or an empty one when the object was not laid out.
    QRectF RectOf(const QString& name) const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    QHash<QString, QRectF> m_rects;
    bool m_probing = false;
};
