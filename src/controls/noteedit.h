#pragma once

#include "controls/customnumedit.h"

// A spin edit showing a note with its octave ("C3" is middle C), spelled
// with a sharp when it was stepped up to a black key and a flat when
// stepped down. Its text is never read back.
class TNoteEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    explicit TNoteEdit(QWidget* parent = nullptr);

    bool Sharp() const { return m_sharp; }
    void SetSharp(bool on);
    bool Flat() const { return m_flat; }
    void SetFlat(bool on);
    // Stepping down from C or up from B stays in the same octave.
    bool Loop() const { return m_loop; }
    void SetLoop(bool on) { m_loop = on; }
    bool ShowOctave() const { return m_showOctave; }
    void SetShowOctave(bool on);
    // Octave numbers with middle C as C4 instead of C3.
    void SetScientificOctaves(bool on);

protected:
    QString TextFor(int value) override;
    bool ReadsText() const override { return false; }
    int AdjustNewValue(int value) const override;

private:
    bool m_sharp = false;
    bool m_flat = false;
    bool m_loop = false;
    bool m_showOctave = true;
    bool m_scientific = false;
    int m_shown = -1;
};
