#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The staff's monochrome glyphs, black ink on white, at the sizes the staff
// places them by: the note head's centre is 4 rows down, a sharp's 12, a
// natural's 14, a flat's bowl 17; the treble clef's curl sits on its row 38
// (the G line) and the bass clef's dots straddle its row 9 (the F line),
// for staff lines 9 pixels apart.
class StaffGlyphPainter {
public:
    struct Glyph {
        QString resourceName; // "WholeNote", "Treble", ...
        QImage image;
    };

    static std::vector<Glyph> glyphs();

    static QImage wholeNote();
    static QImage wholeNoteLine();
    static QImage sharp();
    static QImage flat();
    static QImage natural();
    static QImage treble();
    static QImage bass();
};
