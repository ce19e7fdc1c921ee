#pragma once

#include <QImage>
#include <QString>

// The monochrome pictures the staff draws (black ink on white), copied onto
// the staff with a logical AND so that only their ink shows.
struct StaffGlyphs {
    QImage WholeNote;     // 13 x 8
    QImage WholeNoteLine; // 23 x 8, kept for callers; the staff draws its own ledger lines
    QImage Sharp;         // 8 x 24
    QImage Natural;       // 6 x 27
    QImage Flat;          // 7 x 24
    QImage Treble;        // 23 x 61
    QImage Bass;          // 25 x 30
};

// Sizes every staff glyph has, whatever picture provides it.
inline constexpr QSize WholeNoteSize{13, 8};
inline constexpr QSize WholeNoteLineSize{23, 8};
inline constexpr QSize SharpSize{8, 24};
inline constexpr QSize NaturalSize{6, 27};
inline constexpr QSize FlatSize{7, 24};
inline constexpr QSize TrebleSize{23, 61};
inline constexpr QSize BassSize{25, 30};

// Glyphs drawn by the program itself, for when no pictures were handed in.
StaffGlyphs DrawnStaffGlyphs();

// Loads "WHOLENOTE", "SHARP", ... (.bmp or .png, upper or lower case) from a
// folder; a picture that is missing or cannot be read stays empty.
StaffGlyphs LoadStaffGlyphs(const QString& folder);

// Converts every picture to 24-bit colour, as the staff draws them.
StaffGlyphs NormalizedStaffGlyphs(const StaffGlyphs& glyphs);
