/*
 * A note edit box over the numeric edit. TextFor spells the number as a note name, choosing sharp
 * or flat by the direction of the last change. AdjustNewValue can wrap steps within a cycle of 12.
 */
#include "controls/noteedit.h"

#include "controls/numedittext.h"
#include "instrument/notenames.h"

TNoteEdit::TNoteEdit(QWidget* parent) : TCustomNumEdit(parent)
{
    SetValueMin(24);
    SetValueMax(84);
    // Page keys move by 12, the cycle length AdjustNewValue uses.
    SetIncrementPage(12);
    SetValue(60);
}

void TNoteEdit::SetSharp(bool on)
{
    // Spelling can be chosen only for values IsAccidental reports; others stay unchanged.
    if (!IsAccidental(StoredValue()))
        return;
    m_sharp = on;
    m_flat = !on;
    WriteText();
}

void TNoteEdit::SetFlat(bool on)
{
    if (!IsAccidental(StoredValue()))
        return;
    m_flat = on;
    m_sharp = !on;
    WriteText();
}

void TNoteEdit::SetShowOctave(bool on)
{
    m_showOctave = on;
    WriteText();
}

void TNoteEdit::SetScientificOctaves(bool on)
{
    m_scientific = on;
    WriteText();
}

QString TNoteEdit::TextFor(int value)
{
    // Stepping up onto an accidental shows it sharp, and any other change onto one shows it flat;
    // an unchanged value keeps its spelling.
    if (value != m_shown) {
        const bool black = IsAccidental(value);
        m_sharp = value > m_shown && black;
        m_flat = !m_sharp && black;
        m_shown = value;
    }
    return CommentLeft() + NoteEditText(value, m_sharp, m_showOctave, m_scientific) + CommentRight();
}

int TNoteEdit::AdjustNewValue(int value) const
{
    const int current = StoredValue();
    // With looping off or a negative value, the value passes unchanged.
    if (!m_loop || value < 0 || current < 0)
        return value;
    // Example: at 48, stepping down to 47 gives 59; at 59, stepping up to 60 gives 48.
    if (value % 12 == 11 && current % 12 == 0)
        return current + 11;
    if (value % 12 == 0 && current % 12 == 11)
        return current - 11;
    return value;
}
