/*
 * A vertical slider whose value is turned into a knob position by the Slider helpers, working from
 * a metrics snapshot that is rebuilt each time. Dragging the knob reports values with flag 0 and
 * commits the final one on release with flag 1. Pressing on the track steps toward the pointer
 * once, then repeats through a single-shot timer that m_repeat and m_clock keep re-arming until
 * release. Keys and the wheel step the value through Step. OnWriteKnob supplies the knob's text
 * and OnDrawKnob may take over drawing the knob.
 */
#include "controls/slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

TSlider::TSlider(QWidget* parent) : QWidget(parent)
{
    resize(50, 200);
    // Clicked or tabbed to, the slider takes the arrow keys and the wheel.
    setFocusPolicy(Qt::StrongFocus);
    // Each tick re-arms the timer for the repeat's next due time, so the interval can vary.
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &TSlider::RepeatTick);
    placeKnob();
}

SliderMetrics TSlider::metrics() const
{
    // The snapshot follows the current size, margins, travel limits and caption room.
    return {height(), m_dy, m_knobHeight, m_posTop, m_posBottom, captionSpace()};
}

int TSlider::captionSpace() const
{
    // Room for a text row plus 2 pixels is kept only when the caption has visible text.
    return m_caption.trimmed().isEmpty() ? 0 : QFontMetrics(font()).height() + 2;
}

QRect TSlider::CaptionRect() const
{
    const int textHeight = QFontMetrics(font()).height();
    return QRect(0, height() - textHeight - 2, width(), textHeight);
}

void TSlider::SetByIndex(int index, int value)
{
    const int h = height();
    switch (index) {
    case ixPosition: {
        // A clamped value equal to the current one returns with no callback and no repaint.
        value = SliderClamp(metrics(), value);
        if (value == m_position)
            return;
        m_position = value;
        placeKnob();
        if (OnSlideChange)
            OnSlideChange(this, m_position, 0);
        writeKnob(m_position);
        break;
    }
    case ixPosTop:
        // The travel limits are stored as given; the knob is placed again because the mapping from
        // value to knob top has changed.
        m_posTop = value;
        placeKnob();
        break;
    case ixPosBottom:
        m_posBottom = value;
        placeKnob();
        break;
    case ixDX:
        // The margin is at most a third of the width, so a 50-pixel slider allows up to 16 and
        // keeps an 18-pixel knob.
        m_dx = std::clamp(value, 0, std::max(0, width() / 3));
        break;
    case ixDY:
        // The vertical margin stays between 1 and a quarter of the height: 200 pixels allow up to
        // 50.
        m_dy = std::clamp(value, 1, std::max(1, h / 4));
        placeKnob();
        break;
    case ixKnobHeight:
        // The knob height stays between 4 and half the height.
        m_knobHeight = std::clamp(value, 4, std::max(4, h / 2));
        placeKnob();
        break;
    default:
        // An unknown index changes nothing and does not repaint.
        return;
    }
    update();
}

int TSlider::GetByIndex(int index) const
{
    switch (index) {
    case ixPosition:
        return m_position;
    case ixPosTop:
        return m_posTop;
    case ixPosBottom:
        return m_posBottom;
    case ixDX:
        return m_dx;
    case ixDY:
        return m_dy;
    case ixKnobHeight:
        return m_knobHeight;
    default:
        return 0;
    }
}

void TSlider::SetCaption(const QString& text)
{
    m_caption = text;
    // The caption changes the room at the bottom, so the knob is placed again.
    placeKnob();
}

void TSlider::Step(int steps)
{
    // Positive steps move toward the top; SetByIndex clamps any overshoot.
    SetByIndex(ixPosition, m_position + steps * SliderStepTowardTop(metrics()));
}

QRect TSlider::KnobRect() const
{
    return QRect(m_dx, m_knobTop, std::max(1, width() - 2 * m_dx), m_knobHeight);
}

void TSlider::RepeatTick()
{
    // A timeout that arrives after release does nothing and does not re-arm the timer.
    if (!m_repeat.Running())
        return;
    // The step happens only once the repeat is due; in any case the timer is re-armed.
    if (m_repeat.Due(m_clock()))
        stepTowardPointer();
    scheduleRepeat();
}

void TSlider::placeKnob()
{
    m_knobTop = SliderKnobTop(metrics(), m_position);
    update();
}

void TSlider::writeKnob(int value)
{
    QString text;
    if (OnWriteKnob)
        OnWriteKnob(this, value, text);
    m_knobText = text;
    update();
}

void TSlider::stepTowardPointer()
{
    const SliderMetrics m = metrics();
    // Above the knob the value steps toward the top, and below it away from the top. With the
    // pointer on the knob nothing moves, so a held button stops once the knob reaches it.
    if (m_stepY < m_knobTop)
        SetByIndex(ixPosition, m_position + SliderStepTowardTop(m));
    else if (m_stepY >= m_knobTop + m_knobHeight)
        SetByIndex(ixPosition, m_position - SliderStepTowardTop(m));
}

void TSlider::scheduleRepeat()
{
    if (m_repeat.Running())
        m_repeatTimer.start(std::max(1, m_repeat.MsUntilDue(m_clock())));
}

void TSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The caption's rows follow the font.
    if (event->type() == QEvent::FontChange)
        placeKnob();
}

void TSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeKnob();
}

void TSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int y = event->position().toPoint().y();
    if (KnobRect().contains(event->position().toPoint())) {
        // The grab point and knob top are remembered, and the last reported value is cleared so
        // the first move reports.
        m_dragging = true;
        m_grabY = y;
        m_grabKnobTop = m_knobTop;
        m_lastReported.reset();
        return;
    }
    m_stepY = y;
    // A track press steps once at once, then the repeat takes over.
    stepTowardPointer();
    m_repeat.Start(m_clock());
    scheduleRepeat();
}

void TSlider::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->position().toPoint().y();
    if (!m_dragging) {
        m_stepY = y; // the held track button steps toward where the pointer is now
        return;
    }
    const SliderMetrics m = metrics();
    // A smooth slider whose travel allows it moves the knob pixel by pixel; otherwise the knob
    // jumps to value positions and moves only when the value changes.
    const bool followsPointer = m_smooth && SliderTracksPointer(m);
    if (followsPointer)
        m_knobTop = std::clamp(m_grabKnobTop + y - m_grabY, SliderTravelTop(m), SliderTravelBottom(m));
    // The value comes from the grab point and the total displacement each time, and m_position
    // does not change until release.
    const int value = SliderDragValue(m, m_position, m_grabKnobTop, y - m_grabY);
    if (value != m_lastReported) {
        m_lastReported = value;
        if (OnSlideChange)
            OnSlideChange(this, value, 0);
        writeKnob(value);
        if (!followsPointer)
            m_knobTop = SliderKnobTop(m, value);
    }
    update();
}

void TSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Release stops any repeat, whatever started it.
    m_repeat.Stop();
    m_repeatTimer.stop();
    if (!m_dragging)
        return;
    m_dragging = false;
    const int y = event->position().toPoint().y();
    const int value = SliderDragValue(metrics(), m_position, m_grabKnobTop, y - m_grabY);
    // A drag ending on the starting value sends no final report; otherwise the value is committed
    // and reported with flag 1.
    if (value != m_position) {
        m_position = value;
        if (OnSlideChange)
            OnSlideChange(this, value, 1);
        writeKnob(value);
    }
    // The knob snaps to the committed value, which ends any pixel-by-pixel offset.
    placeKnob();
}

void TSlider::keyPressEvent(QKeyEvent* event)
{
    // Home and End step by the whole range, and the clamp lands them on the ends.
    const int range = SliderMax(metrics()) - SliderMin(metrics());
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        Step(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        Step(-1);
        break;
    case Qt::Key_PageUp:
        Step(PageSteps);
        break;
    case Qt::Key_PageDown:
        Step(-PageSteps);
        break;
    case Qt::Key_Home:
        Step(range);
        break;
    case Qt::Key_End:
        Step(-range);
        break;
    default:
        // Other keys go to QWidget and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TSlider::wheelEvent(QWheelEvent* event)
{
    // One step a notch (120 eighths of a degree); a fine wheel adds up to one.
    m_wheelRest += event->angleDelta().y();
    // Division truncates toward zero, so the remainder keeps its sign: 200 gives one notch and
    // leaves 80, and another 40 makes 120 and a second notch.
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        Step(notches);
    event->accept();
}

void TSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int w = width();
    const int h = height();
    // Drawing order: background, frame, caption, groove, then the knob on top.
    p.fillRect(rect(), pal.button());
    // Raised frame.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);

    const QFontMetrics fm(font());
    const int captionTop = h - fm.height() - 2;
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(QRect(0, captionTop, w, fm.height()), Qt::AlignHCenter | Qt::AlignTop, m_caption);
    // The groove: a shadow line and a highlight line down the middle.
    const int grooveBottom = std::max(m_dy, captionTop - 2);
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(w / 2 - 1, m_dy, w / 2 - 1, grooveBottom);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(w / 2, m_dy, w / 2, grooveBottom);

    paintKnob(p);
}

void TSlider::paintKnob(QPainter& p)
{
    const QRect knob = KnobRect();
    if (OnDrawKnob) {
        // The owner's handler replaces all the default knob drawing, including the focus line.
        OnDrawKnob(this, p, knob, m_knobText);
        return;
    }
    const QPalette& pal = palette();
    p.fillRect(knob, pal.button());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(knob.topLeft(), knob.topRight());
    p.drawLine(knob.topLeft(), knob.bottomLeft());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(knob.bottomLeft(), knob.bottomRight());
    p.drawLine(knob.topRight(), knob.bottomRight());
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(knob, Qt::AlignCenter, m_knobText);
    if (hasFocus()) {
        // The keys move this slider: a dotted line inside the knob says so.
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The dotted line is inset inside the bevel lines drawn on the knob's edges.
        p.drawRect(knob.adjusted(2, 2, -3, -3));
    }
}
