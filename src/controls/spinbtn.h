#pragma once

#include "controls/autorepeat.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

// Pictures of the arrows: "SPINUX", "SPINDX" for the vertical pair,
// "SPINLX", "SPINRX" for the horizontal one.
struct SpinArrowPictures {
    QImage Up;
    QImage Down;
    QImage Left;
    QImage Right;
};

// Loads "SPINUX.bmp" ... from a folder; a missing picture stays empty and
// that arrow is drawn by the button itself.
SpinArrowPictures LoadSpinArrowPictures(const QString& folder);

// A pair of arrow buttons. Pressing one steps once; held down it steps
// again after 400 ms and then every 100 ms.
class TSpinBtn : public QWidget {
    Q_OBJECT
public:
    enum Arrow { arNone = -1, arUp = 0, arDown = 1 }; // left counts as down, right as up

    explicit TSpinBtn(QWidget* parent = nullptr);

    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on);
    void SetPictures(const SpinArrowPictures& pictures);

    // Where the focus goes when an arrow is pressed (the edit box); the
    // arrows take it themselves when that widget cannot.
    void SetFocusControl(QWidget* widget) { m_focusControl = widget; }

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

    // The arrow at a point of the control.
    Arrow ArrowAt(QPoint pos) const;
    QRect ArrowRect(Arrow arrow) const;
    Arrow PressedArrow() const { return m_pressed; }
    Arrow FocusedArrow() const { return m_focused; }

    void SetClock(TickSource clock) { m_clock = std::move(clock); }
    void RepeatTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void click(Arrow arrow);
    void scheduleRepeat();
    void paintArrow(QPainter& p, Arrow arrow);
    QImage pictureOf(Arrow arrow) const;

    bool m_horizontal = false;
    SpinArrowPictures m_pictures;
    QWidget* m_focusControl = nullptr;
    Arrow m_pressed = arNone;
    Arrow m_focused = arUp;
    TAutoRepeat m_repeat{400, 100};
    QTimer m_repeatTimer;
    TickSource m_clock = SteadyTickSource();
};
