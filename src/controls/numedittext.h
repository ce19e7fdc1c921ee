#pragma once

#include <QString>

// Text rules of the numeric edit, kept apart from the widget.

// The number with `comma` decimal places: 5 with 2 places reads "0.05".
QString FormatFixedPoint(int value, int comma);

// The number in a shown text: each comment removed once, then everything but
// '-' and digits; an empty rest reads 0. Unreadable text gives `fallback`.
int ParseNumEditText(const QString& text, const QString& commentLeft, const QString& commentRight,
                     int fallback);

// Limits apply only when they differ.
int ClampNumEditValue(int value, int valueMin, int valueMax);

// The name and octave a note edit shows: 60 "C3", 61 "C#3" or "Db3".
// With `scientific` octave numbers middle C reads "C4".
QString NoteEditText(int note, bool sharp, bool showOctave, bool scientific = false);
