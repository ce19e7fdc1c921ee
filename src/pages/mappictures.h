#pragma once

#include "users/user.h"

#include <QImage>

#include <array>
#include <string>

class GuitarModel;

// The pictures drawn from a user's progress maps: the whole map, single fret
// columns and string rows (clickable drill-area pickers), the separator
// between groups of columns and the ruler of position marks. Every cell
// takes its colour from the profile, for one spelling and the instrument's
// family; without a profile cells are drawn as never asked.
class TMapPictures {
public:
    static constexpr int RowHeight = 16;
    static constexpr int MarkStripHeight = 10;
    static constexpr int ColumnCount = 28;
    static constexpr uint32_t NoColour = 0xD0D0D0;

    TMapPictures(const GuitarModel& instrument, const TUser* user);

    // Left edges of the columns: the open strings 16 wide, fret i 31 - i wide.
    static int ColumnX(int index);
    static bool IsMarkedFret(int fret);

    // Draws the picture a generated name asks for ("STATUS.BMP...",
    // "FRET_...", "VERT_LINE...", "STRING_...", "DOTLINE.BMP..."); false when
    // the name is none of them or its parameters are unusable.
    bool Draw(const std::string& name, QImage& picture) const;

    QImage StatusMap(bool sharp) const;
    // A null image for a fret outside 0..26.
    QImage FretColumn(int fret, bool narrow, bool sharp, bool colourless) const;
    QImage Separator() const;
    QImage StringRow(int string, bool sharp) const;
    QImage Ruler() const;

    int FretCount() const;
    int RowCount() const;
    int RowOfString(int string) const;

private:
    uint32_t cellColour(int string, int fret, bool sharp) const;
    void drawRow(QImage& picture, int string, int top, bool sharp) const;
    void drawMarks(QImage& picture, int width) const;

    const GuitarModel& m_instrument;
    const TUser* m_user;
    MapFamily m_family;
};
