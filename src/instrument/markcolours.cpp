#include "instrument/markcolours.h"

namespace {

bool within(int code, int low, int high)
{
    return code >= low && code <= high;
}

constexpr QRgb White = 0xFFFFFFFF;

} // namespace

QRgb GroupColour(int code)
{
    if (code == 114 || within(code, 141, 148) || within(code, 220, 225))
        return qRgb(0xFF, 0xFF, 0x00);
    if (code == 115 || within(code, 157, 164) || within(code, 227, 232))
        return qRgb(0xFF, 0x00, 0x00);
    if (code == 116 || within(code, 165, 172) || within(code, 234, 239))
        return qRgb(0x00, 0xFF, 0x00);
    if (within(code, 173, 180))
        return qRgb(0x00, 0x80, 0x00);
    if (within(code, 181, 188))
        return qRgb(0x80, 0x00, 0x00);
    if (within(code, 189, 196))
        return qRgb(0xC0, 0xC0, 0xC0);
    if (within(code, 197, 204))
        return qRgb(0x00, 0xFF, 0xFF);
    if (within(code, 205, 212))
        return qRgb(0x00, 0x00, 0xFF);
    return White;
}

QRgb MarkColour(int code)
{
    if (within(code, 141, 212))
        return GroupColour(code);
    if (code == 1 || code == 8)
        return qRgb(0xC0, 0xC0, 0xC0);
    if (code == 5 || code == 11 || code == 118 || within(code, 227, 232))
        return qRgb(0xFF, 0x00, 0x00);
    if (code == 9)
        return qRgb(0x80, 0x80, 0x80);
    if (code == 10)
        return qRgb(0x00, 0x00, 0x00);
    if (code == 12 || code == 119)
        return qRgb(0xFF, 0xCC, 0x00);
    if (code == 13 || code == 120 || within(code, 220, 225))
        return qRgb(0xFF, 0xFF, 0x00);
    if (code == 14 || code == 121 || within(code, 234, 239))
        return qRgb(0x00, 0xFF, 0x00);
    if (code == 15)
        return qRgb(0x00, 0x80, 0x00);
    if (code == 16 || code == 122)
        return qRgb(0x00, 0xFF, 0xFF);
    if (code == 17 || code == 123)
        return qRgb(0x00, 0x00, 0xFF);
    if (code == 18 || code == 124)
        return qRgb(0xFF, 0x00, 0xFF);
    return White;
}

QRgb FigureColour(int k)
{
    static constexpr QRgb Colours[8] = {0xFFFFFFFF, 0xFFFFFF00, 0xFFFFCC00, 0xFFFF0000,
                                        0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFF000000};
    return (k >= 0 && k < 8) ? Colours[k] : White;
}
