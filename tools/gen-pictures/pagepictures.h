#pragma once

#include <QImage>

// The larger drawn pictures: the logo, the splash, the drill-area sketch,
// the open-strings staff and the tuning buttons.
class PagePictures {
public:
    // `wood` is a fretboard wood picture that the board sketches are cut from.
    explicit PagePictures(QImage darkWood) : m_wood(std::move(darkWood)) {}

    QImage logo() const;   // "LOGO1.JPG", 320 x 96
    QImage splash() const; // "SPLASH.BMP", 425 x 139
    QImage area() const;   // "AREA.BMP", 320 x 120
    static QImage staff(); // "STAFF.BMP", 320 x 100
    // "_G1.BMP".."_G6.BMP" (bass false) and "_B1.BMP".."_B4.BMP" (bass true).
    static QImage tuningButton(bool bass, int string);

private:
    QImage m_wood;
};
