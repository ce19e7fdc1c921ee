#pragma once

#include <QImage>
#include <QPoint>

class TFileColl;
class TUser;

// The keyboard-shortcut picture of the keyboard-answer page: the stored
// one-octave keyboard "KBDSHORTCUTS.BMP" (218 x 66) with the user's answer
// key written on each key. Drawn anew for each request, so it shows the keys
// as they are now.

// Where note i's key is written: the text is centred on this point.
QPoint KbdMapKeyCentre(int note);
// Null, with "InitKbdMap" in the error log, when the stored picture cannot be
// read; the page then shows the stored picture as it is.
QImage InitKbdMap(const TFileColl* files, const TUser& user);
