/*
 * Draws and drives a two-arrow stepping button, laid out up/down or, when horizontal, left/right.
 * A left press on an arrow moves focus, fires that arrow's callback at once and starts the
 * auto-repeat. A single-shot timer then calls RepeatTick, which fires again when the repeat is due
 * and re-arms itself until the release stops both. Arrow pictures come from files when present;
 * otherwise a drawn triangle is used.
 */
#include "controls/spinbtn.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

QImage loadArrow(const QDir& dir, const char* name)
{
    // Tries the upper-case extension, then lower case, then PNG; the first existing file wins and
    // is converted to 32-bit RGB. None found gives a null image.
    for (const char* ext : {".BMP", ".bmp", ".png"}) {
        const QString path = dir.filePath(QLatin1String(name) + QLatin1String(ext));
        if (QFile::exists(path))
            return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    return {};
}

} // namespace

SpinArrowPictures LoadSpinArrowPictures(const QString& folder)
{
    const QDir dir(folder);
    // The order matches the struct's fields: up, down, left, right.
    return {loadArrow(dir, "SPINUX"), loadArrow(dir, "SPINDX"), loadArrow(dir, "SPINLX"),
            loadArrow(dir, "SPINRX")};
}

TSpinBtn::TSpinBtn(QWidget* parent) : QWidget(parent)
{
    resize(15, 17);
    setFocusPolicy(Qt::TabFocus);
    // Single-shot: scheduleRepeat restarts it for each wait, so each interval follows the repeat's
    // own timing.
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &TSpinBtn::RepeatTick);
}

void TSpinBtn::SetHorizontal(bool on)
{
    m_horizontal = on;
    update();
}

void TSpinBtn::SetPictures(const SpinArrowPictures& pictures)
{
    m_pictures = pictures;
    update();
}

TSpinBtn::Arrow TSpinBtn::ArrowAt(QPoint pos) const
{
    if (ArrowRect(arUp).contains(pos))
        return arUp;
    if (ArrowRect(arDown).contains(pos))
        return arDown;
    return arNone;
}

QRect TSpinBtn::ArrowRect(Arrow arrow) const
{
    if (arrow == arNone)
        return {};
    if (m_horizontal) {
        const int half = width() / 2;
        // Down (left) on the left, up (right) on the right.
        return arrow == arDown ? QRect(0, 0, half, height()) : QRect(half, 0, width() - half, height());
    }
    // With an odd height the lower arrow gets the extra row: 17 rows give up 8, down 9.
    const int half = height() / 2;
    return arrow == arUp ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

void TSpinBtn::RepeatTick()
{
    // A timeout arriving after the release, or with the repeat stopped, does nothing.
    if (m_pressed == arNone || !m_repeat.Running())
        return;
    if (m_repeat.Due(m_clock()))
        click(m_pressed);
    scheduleRepeat();
}

void TSpinBtn::click(Arrow arrow)
{
    if (arrow == arUp && OnUpClick)
        OnUpClick();
    else if (arrow == arDown && OnDownClick)
        OnDownClick();
}

void TSpinBtn::scheduleRepeat()
{
    if (m_repeat.Running())
        m_repeatTimer.start(std::max(1, m_repeat.MsUntilDue(m_clock())));
}

void TSpinBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Arrow arrow = ArrowAt(event->position().toPoint());
    if (arrow == arNone)
        return;
    // The focus control takes focus only if it accepts focus and is enabled; otherwise the button
    // itself does.
    if (m_focusControl && m_focusControl->focusPolicy() != Qt::NoFocus && m_focusControl->isEnabled())
        m_focusControl->setFocus(Qt::MouseFocusReason);
    else
        setFocus(Qt::MouseFocusReason);
    m_focused = arrow;
    m_pressed = arrow;
    update();
    // The first step happens at the press itself; the repeat clock starts only after it.
    click(arrow);
    m_repeat.Start(m_clock());
    scheduleRepeat();
}

void TSpinBtn::mouseReleaseEvent(QMouseEvent*)
{
    // A release of any button ends the press and the repeat.
    m_pressed = arNone;
    m_repeat.Stop();
    m_repeatTimer.stop();
    update();
}

void TSpinBtn::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Space repeats the arrow last pressed with the mouse, or up before any press.
        click(m_focused);
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        click(arUp);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        click(arDown);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TSpinBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintArrow(p, arUp);
    paintArrow(p, arDown);
}

QImage TSpinBtn::pictureOf(Arrow arrow) const
{
    if (m_horizontal)
        return arrow == arUp ? m_pictures.Right : m_pictures.Left;
    return arrow == arUp ? m_pictures.Up : m_pictures.Down;
}

void TSpinBtn::paintArrow(QPainter& p, Arrow arrow)
{
    const QRect r = ArrowRect(arrow);
    const bool down = m_pressed == arrow;
    const QPalette& pal = palette();
    p.fillRect(r, pal.button());
    // A button bevel, sunken while pressed.
    p.setPen(pal.color(down ? QPalette::Dark : QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(down ? QPalette::Light : QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    // Pressed content moves one pixel right and down, matching the sunken bevel.
    const int shift = down ? 1 : 0;
    const QImage picture = pictureOf(arrow);
    const QPoint centre = r.center() + QPoint(shift, shift);
    if (!picture.isNull()) {
        p.drawImage(centre - QPoint(picture.width() / 2, picture.height() / 2), picture);
    } else {
        // A small solid triangle pointing the arrow's way.
        QPolygon tri;
        const int cx = centre.x();
        const int cy = centre.y();
        if (m_horizontal) {
            // Horizontal: up (right) puts the apex one pixel right of the centre and the base two
            // pixels left.
            const int d = arrow == arUp ? 1 : -1;
            tri << QPoint(cx - d * 2, cy - 3) << QPoint(cx - d * 2, cy + 3) << QPoint(cx + d, cy);
        } else {
            // Vertical: up puts the base one pixel below the centre and the apex two pixels above.
            const int d = arrow == arUp ? -1 : 1;
            tri << QPoint(cx - 3, cy - d) << QPoint(cx + 3, cy - d) << QPoint(cx, cy + d * 2);
        }
        p.setPen(pal.color(QPalette::ButtonText));
        p.setBrush(pal.color(QPalette::ButtonText));
        p.drawPolygon(tri);
        p.setBrush(Qt::NoBrush);
    }
    // Only the focused arrow gets the dotted frame, and only while this widget holds focus; when
    // focus went to the focus control none is drawn.
    if (hasFocus() && m_focused == arrow) {
        QPen pen(pal.color(QPalette::ButtonText), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(r.adjusted(3 + shift, 3 + shift, -4 + shift, -4 + shift));
    }
}
