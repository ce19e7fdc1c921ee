#pragma once

#include "controls/pianolayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

// A piano keyboard over a range of notes. It lights the key under the
// pointer, can write note names on the keys, and reports the key under the
// pointer when it changes and when a mouse button goes down or up over it.
// The drawing is kept in a picture; a hover change repaints only two keys.
class TVKeyboard : public QWidget {
    Q_OBJECT
public:
    using KeyEvent = std::function<void(QObject* sender, int key)>;
    using MouseHook = std::function<void(QMouseEvent* event)>;

    explicit TVKeyboard(QWidget* parent = nullptr);

    int KeyLow() const { return m_keyLow; }
    void SetKeyLow(int key);
    int KeyHigh() const { return m_keyHigh; }
    void SetKeyHigh(int key);

    QColor ColorWhite() const { return m_colorWhite; }
    void SetColorWhite(const QColor& c);
    QColor ColorBlack() const { return m_colorBlack; }
    void SetColorBlack(const QColor& c);
    QColor HighColorWhite() const { return m_highColorWhite; }
    void SetHighColorWhite(const QColor& c);
    QColor HighColorBlack() const { return m_highColorBlack; }
    void SetHighColorBlack(const QColor& c);

    bool Hover() const { return m_hover; }
    void SetHover(bool on);
    bool ShowNoteName() const { return m_showNoteName; }
    void SetShowNoteName(bool on);
    bool ShowNaturalOnly() const { return m_showNaturalOnly; }
    void SetShowNaturalOnly(bool on);
    bool NoteNameSharp() const { return m_noteNameSharp; }
    void SetNoteNameSharp(bool on);
    bool ShowDiatonic() const { return m_showDiatonic; }
    void SetShowDiatonic(bool on);
    int DiatonicKey() const { return m_diatonicKey; }
    void SetDiatonicKey(int pitchClass);
    bool NoteNameOnTop() const { return m_noteNameOnTop; }
    void SetNoteNameOnTop(bool on);
    // The names are written again, in the notation now in force.
    void NotationChanged() { repaintAll(); }

    // Fired with the key under the pointer (-1 when it leaves every key).
    KeyEvent OnKeyOver;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    // Handlers the owner assigned; they run before the keyboard's own work.
    MouseHook OwnerMouseMove;
    MouseHook OwnerMouseDown;
    MouseHook OwnerMouseUp;

    int HoverKey() const { return m_hoverKey; }
    // Moves the hover to the key under (x, y), as a pointer move does.
    void PointerAt(int x, int y);
    // As if the pointer had left the keyboard.
    void ClearHover();

    const PianoLayout& Layout();
    // The keyboard's current drawing, as the screen shows it.
    QImage Picture();
    int NameFontSize() const { return m_nameFontSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void repaintAll();
    void ensurePicture();
    void fullPaint();
    void changeHover(int key);
    void paintKeyColour(QPainter& p, int key, bool highlighted);
    void chooseNameFont(QPainter& p);
    bool nameWanted(int key) const;
    TRect nameArea(const PianoKey& g) const;
    void eraseName(QPainter& p, int key, bool highlighted);
    void writeName(QPainter& p, int key, bool highlighted);
    void rewriteNames(bool write, bool blackOnly);
    QColor keyColour(const PianoKey& g, bool highlighted) const;

    int m_keyLow = 48;
    int m_keyHigh = 72;
    QColor m_colorWhite = Qt::white;
    QColor m_colorBlack = Qt::black;
    QColor m_highColorWhite = QColor(0xC0, 0xC0, 0xC0);
    QColor m_highColorBlack = QColor(0x80, 0x80, 0x80);
    bool m_hover = true;
    bool m_showNoteName = false;
    bool m_showNaturalOnly = false;
    bool m_noteNameSharp = false;
    bool m_showDiatonic = false;
    int m_diatonicKey = 0;
    bool m_noteNameOnTop = false;

    int m_hoverKey = -1;
    int m_highlightedKey = -1;
    bool m_namesDrawn = false;
    int m_nameFontSize = 12;
    QFont m_nameFont;
    PianoLayout m_layout;
    QImage m_picture;
    bool m_pictureValid = false;
};
