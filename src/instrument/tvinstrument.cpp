/*
 * A QWidget resized to 200 by 90 on construction that carries the OnClick callback; PressFlags
 * turns a mouse press into button and modifier click flags.
 */
#include "instrument/tvinstrument.h"

#include <QMouseEvent>

namespace {

constexpr int CreatedWidth = 200;
constexpr int CreatedHeight = 90;

} // namespace

TVInstrument::TVInstrument(QWidget* parent) : QWidget(parent)
{
    resize(CreatedWidth, CreatedHeight);
}

int TVInstrument::PressFlags(const QMouseEvent& event)
{
    int flags = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= cfShift;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= cfCtrl;
    // Only the button that caused the press counts; any other button adds no flag.
    switch (event.button()) {
    case Qt::LeftButton:
        flags |= cfLeft;
        break;
    case Qt::RightButton:
        flags |= cfRight;
        break;
    case Qt::MiddleButton:
        flags |= cfMiddle;
        break;
    default:
        break;
    }
    return flags;
}
