#pragma once

#include <QColor>
#include <QImage>

// The prepared pictures a fretboard is drawn from. The wood, the nut and the
// glyph sheets come from the program's content; the fret wire and the string
// looks are built here.
struct FretPictures {
    QImage Wood;     // stretched over the board; none: the background colour
    QImage Nut;      // NUT, 12 x 320
    QImage FretWire; // 6 x 248
    QImage Strings;  // 1600 x 58, one band of rows per string look
    QImage Glyphs;   // BIGNOTESET
    QImage Outlines; // OUTLINE2
};

inline constexpr int StringPictureWidth = 1600;
inline constexpr int StringPictureHeight = 58;

// Each channel becomes channel * (100 - percent) / 100, rounded.
QRgb Darkened(QRgb colour, int percent);
void DarkenPixel(QImage& image, int x, int y, int percent);

QImage BuildFretWirePicture();
// The thin plain rows (0 and 3) take the fret colour.
QImage BuildStringPicture(QColor fretColour);
void SetStringPictureFretColour(QImage& strings, QColor fretColour);
// What the board uses when the NUT picture cannot be read.
QImage BlankNutPicture();
