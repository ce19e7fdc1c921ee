#pragma once

#include "controls/autorepeat.h"
#include "controls/sliderlayout.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// A vertical slider: a knob carrying a text moves along a track whose two
// ends hold the values `PosTop` and `PosBottom`, above the caption. Dragging
// reports values live (mode 0) and once more at release (mode 1); on a track
// shorter than the range a drag moves one step per pixel. Holding the button
// on the track steps the value toward the pointer; the arrow keys and the
// wheel step by one, Page Up and Page Down by ten.
class TSlider : public QWidget {
    Q_OBJECT
public:
    enum Index { ixPosition = 0, ixPosTop = 1, ixPosBottom = 2, ixDX = 3, ixDY = 4, ixKnobHeight = 5 };

    explicit TSlider(QWidget* parent = nullptr);

    int Position() const { return m_position; }
    int PosTop() const { return m_posTop; }
    int PosBottom() const { return m_posBottom; }
    int DX() const { return m_dx; }
    int DY() const { return m_dy; }
    int KnobHeight() const { return m_knobHeight; }
    // Sets one numeric property, kept within its range.
    void SetByIndex(int index, int value);
    int GetByIndex(int index) const;

    bool Smooth() const { return m_smooth; }
    void SetSmooth(bool on) { m_smooth = on; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);

    // Value changed: mode 0 while dragging or stepping, 1 when a drag ends.
    std::function<void(TSlider* sender, int position, int mode)> OnSlideChange;
    // Supplies the knob text for a value; the text starts empty.
    std::function<void(TSlider* sender, int position, QString& caption)> OnWriteKnob;
    // Replaces the knob's own painting.
    std::function<void(TSlider* sender, QPainter& painter, const QRect& knob, const QString& text)>
        OnDrawKnob;

    QRect KnobRect() const;
    // Where the caption is written; the knob stays above it.
    QRect CaptionRect() const;
    // Moves `steps` units toward the top end (negative: toward the bottom).
    void Step(int steps);
    static constexpr int PageSteps = 10;
    QString KnobText() const { return m_knobText; }
    bool Dragging() const { return m_dragging; }

    // The clock of the track stepping, and the check its timer makes.
    void SetClock(TickSource clock) { m_clock = std::move(clock); }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SliderMetrics metrics() const;
    int captionSpace() const;
    void placeKnob();
    void writeKnob(int value);
    void stepTowardPointer();
    void scheduleRepeat();
    void paintKnob(QPainter& p);

    int m_position = 0;
    int m_posTop = 1;
    int m_posBottom = 10;
    int m_dx = 2;
    int m_dy = 2;
    int m_knobHeight = 16;
    bool m_smooth = true;
    QString m_caption = QStringLiteral(" ");
    QString m_knobText;
    int m_knobTop = 2;

    bool m_dragging = false;
    int m_grabY = 0;
    int m_grabKnobTop = 0;
    int m_wheelRest = 0;
    std::optional<int> m_lastReported;
    int m_stepY = 0;
    TAutoRepeat m_repeat{500, 100};
    QTimer m_repeatTimer;
    TickSource m_clock = SteadyTickSource();
};
