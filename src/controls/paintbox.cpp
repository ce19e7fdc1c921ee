/*
 * Each paint event hands a painter to the owner's OnPaint handler, if one is set.
 */
#include "controls/paintbox.h"

#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter canvas(this);
    OnPaint(this, canvas);
}
