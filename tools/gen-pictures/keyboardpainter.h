#pragma once

#include <QImage>

// The two one-octave piano pictures of the pages.
class KeyboardPainter {
public:
    // "KBD.BMP", 421 x 100: white keys 60 pixels wide (C, D, E from x = 0;
    // F, G, A, B from x = 180), black keys in the upper 60 rows between
    // x = 40..80, 100..140, 220..260, 280..320 and 340..380, exactly where
    // a click on the picture answers them.
    static QImage answerKeyboard();

    // "KBDSHORTCUTS.BMP", 218 x 66: white keys 31 pixels wide, black keys
    // centred near the white keys' borders, plain, so that the program can
    // write the answer keys on them (white keys at y = 48, black at y = 16).
    static QImage shortcutKeyboard();

    // Where the program writes each note's answer key on the shortcut picture.
    static QPoint shortcutLabelCentre(int pitchClass);
};
