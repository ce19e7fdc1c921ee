#pragma once

#include <QImage>

// The small fixed pictures: page spacers and markers, control faces, the
// spin-edit arrows and the fretboard's nut.
class SmallPictures {
public:
    static QImage blank();           // "BLANK.BMP", 14 x 9 white
    static QImage selectedArrow();   // "ARROWSEL.BMP", 14 x 9
    static QImage twoLines();        // "2LINES.BMP", 480 x 5 title rule
    static QImage backButton();      // "BACK.BMP", 24 x 22
    static QImage metronomeSlider(); // "MM.BMP", 120 x 36

    // Spin-edit arrows: black on the button face, 9 x 5 (up, down) or
    // 5 x 9 (left, right), to sit centred on a 15 x 8 arrow button.
    enum class Direction { Up, Down, Left, Right };
    static QImage spinArrow(Direction direction);

    // "NUT", 12 x 320: bone, lit from above, darker towards its edges.
    static QImage nut();
};
