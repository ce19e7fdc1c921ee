/*
 * Formats and reads the numeric edit's text, bounds its value and builds the note edit's label
 * from the note-name helpers; every function is pure and keeps no state.
 */
#include "controls/numedittext.h"

#include "instrument/notenames.h"

#include <algorithm>

QString FormatFixedPoint(int value, int comma)
{
    // The number is widened to 64 bits before it is negated, so the lowest int still gives its
    // digits; the sign goes back on at the end.
    QString digits = QString::number(value < 0 ? -static_cast<qint64>(value) : static_cast<qint64>(value));
    if (comma > 0) {
        // Zeros are added until a digit stands before the point: 5 with 2 places becomes "005",
        // then "0.05".
        while (digits.size() <= comma)
            digits.prepend(QLatin1Char('0'));
        digits.insert(digits.size() - comma, QLatin1Char('.'));
    }
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

int ParseNumEditText(const QString& text, const QString& commentLeft, const QString& commentRight,
                     int fallback)
{
    QString rest = text;
    for (const QString& comment : {commentLeft, commentRight}) {
        if (comment.isEmpty())
            continue;
        const qsizetype at = rest.indexOf(comment);
        if (at >= 0)
            rest.remove(at, comment.size());
    }
    QString kept;
    for (QChar c : rest) {
        // A minus sign is kept wherever it stands, so "1-2" keeps all three characters, toInt
        // fails and the fallback is returned.
        if (c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept.append(c);
    }
    if (kept.isEmpty())
        return 0;
    bool ok = false;
    const int value = kept.toInt(&ok);
    return ok ? value : fallback;
}

int ClampNumEditValue(int value, int valueMin, int valueMax)
{
    if (valueMin == valueMax)
        return value;
    // Reversed limits still clamp, between the smaller and the larger.
    return std::clamp(value, std::min(valueMin, valueMax), std::max(valueMin, valueMax));
}

QString NoteEditText(int note, bool sharp, bool showOctave, bool scientific)
{
    if (note < 0)
        return {};
    QString text = QString::fromStdString(NoteName(note, sharp));
    if (showOctave)
        text.append(QString::number(SpelledOctave(note, PlainSpelling(note, sharp), scientific)));
    return text;
}
