/*
 * A widget that paints either a solid colour or banded gradient, then an outer bevel, a border gap
 * and an inner bevel, then a centred caption on solid panels, and finally the OnDraw hook.
 * InnerRect is worked out from the same bevel and border widths that paintEvent uses, so the
 * gradient and the caption fit inside the bevels.
 */
#include "controls/gradientpanel.h"

#include "controls/gradientbands.h"

#include <QPainter>

// The solid colour starts as the palette's button colour; the opaque attribute tells Qt not to
// erase the background before paintEvent.
TGPanel::TGPanel(QWidget* parent) : QWidget(parent), m_color(palette().color(QPalette::Button))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGPanel::SetGradient(bool on)
{
    m_gradient = on;
    update();
}

void TGPanel::SetHorizGrad(bool on)
{
    m_horizGrad = on;
    update();
}

void TGPanel::SetColor1(const QColor& c)
{
    m_color1 = c;
    update();
}

void TGPanel::SetColor2(const QColor& c)
{
    m_color2 = c;
    update();
}

void TGPanel::SetColor(const QColor& c)
{
    m_color = c;
    update();
}

void TGPanel::SetCaption(const QString& text)
{
    m_caption = text;
    update();
}

void TGPanel::SetBevelInner(int bevel)
{
    m_bevelInner = bevel;
    update();
}

void TGPanel::SetBevelOuter(int bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TGPanel::SetBevelWidth(int width)
{
    // A bevel is at least 1 px wide and the border never negative.
    m_bevelWidth = std::max(1, width);
    update();
}

void TGPanel::SetBorderWidth(int width)
{
    m_borderWidth = std::max(0, width);
    update();
}

QRect TGPanel::InnerRect() const
{
    // Example: raised outer and lowered inner bevels of width 2 with a border of 3 give b = 7, so
    // a 100×50 panel has inner rect (7, 7, 86, 36); the border counts only when some bevel exists.
    int b = 0;
    if (m_bevelOuter != bvNone)
        b += m_bevelWidth;
    if (m_bevelInner != bvNone)
        b += m_bevelWidth;
    if (m_bevelOuter != bvNone || m_bevelInner != bvNone)
        b += m_borderWidth;
    return QRect(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
}

void TGPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    // The gradient covers only InnerRect, while a solid colour fills the whole panel.
    if (m_gradient)
        paintGradient(p);
    else
        p.fillRect(r, m_color);
    // paintBevel shrinks r by each ring it draws, so the border gap and the inner bevel land
    // inside the outer one.
    paintBevel(p, r, m_bevelOuter);
    if (m_bevelOuter != bvNone || m_bevelInner != bvNone)
        r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    paintBevel(p, r, m_bevelInner);
    if (!m_gradient && !m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(InnerRect(), Qt::AlignCenter, m_caption);
    }
    // The hook runs last, so what it draws lies over the panel's own painting.
    if (OnDraw)
        OnDraw(this, p);
}

void TGPanel::paintBevel(QPainter& p, QRect& r, int bevel)
{
    if (bevel == bvNone)
        return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = bevel == bvRaised ? light : dark;
    const QColor bottomRight = bevel == bvRaised ? dark : light;
    // Rings stop early once the rectangle is 1 px thin.
    for (int i = 0; i < m_bevelWidth && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(bottomRight);
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

void TGPanel::paintGradient(QPainter& p)
{
    const QRect inner = InnerRect();
    const int extent = m_horizGrad ? inner.width() : inner.height();
    for (int band = 0; band < GradientBandCount; ++band) {
        const auto [from, to] = GradientBandSpan(band, extent);
        // A panel narrower than the band count yields empty spans, which are skipped.
        if (to <= from)
            continue;
        const QColor colour = GradientBandColour(m_color1, m_color2, band);
        if (m_horizGrad)
            p.fillRect(QRect(inner.left() + from, inner.top(), to - from, inner.height()), colour);
        else
            p.fillRect(QRect(inner.left(), inner.top() + from, inner.width(), to - from), colour);
    }
}
