/*
 * Draws the keyboard into a cached picture that paintEvent copies to the screen. Settings that
 * change the geometry or colours drop the picture through repaintAll, and the next paint or query
 * rebuilds it in fullPaint. Name settings and hover changes patch the picture in place instead. A
 * pointer move goes through PointerAt and KeyAt to changeHover, which repaints only the old and
 * new lit keys and fires OnKeyOver. m_highlightedKey and m_namesDrawn record what the picture
 * actually shows, so these patches restore the right colours and names.
 */
#include "controls/pianokeyboard.h"

#include "instrument/notenames.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.width(), r.height());
}

} // namespace

TVKeyboard::TVKeyboard(QWidget* parent) : QWidget(parent)
{
    // The picture covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking is on so that moves with no button held arrive, which the hover needs.
    setMouseTracking(true);
}

void TVKeyboard::SetKeyLow(int key)
{
    // The key is normalized before the comparison, so a value that normalizes to the current key
    // causes no repaint.
    key = NormalizedKeyLow(key);
    if (key == m_keyLow)
        return;
    m_keyLow = key;
    repaintAll();
}

void TVKeyboard::SetKeyHigh(int key)
{
    key = NormalizedKeyHigh(key);
    if (key == m_keyHigh)
        return;
    m_keyHigh = key;
    repaintAll();
}

void TVKeyboard::SetColorWhite(const QColor& c)
{
    m_colorWhite = c;
    repaintAll();
}

void TVKeyboard::SetColorBlack(const QColor& c)
{
    m_colorBlack = c;
    repaintAll();
}

void TVKeyboard::SetHighColorWhite(const QColor& c)
{
    m_highColorWhite = c;
    repaintAll();
}

void TVKeyboard::SetHighColorBlack(const QColor& c)
{
    m_highColorBlack = c;
    repaintAll();
}

void TVKeyboard::SetHover(bool on)
{
    if (on == m_hover)
        return;
    m_hover = on;
    repaintAll();
}

void TVKeyboard::SetShowNoteName(bool on)
{
    if (on == m_showNoteName)
        return;
    m_showNoteName = on;
    // Names are written or erased on the existing picture rather than by a full repaint.
    rewriteNames(on, false);
}

void TVKeyboard::SetShowNaturalOnly(bool on)
{
    if (on == m_showNaturalOnly)
        return;
    m_showNaturalOnly = on;
    // Only black keys change, since white names show either way: turning natural-only on erases
    // them, and turning it off writes them again where nameWanted allows.
    if (m_showNoteName)
        rewriteNames(!on, true);
}

void TVKeyboard::SetNoteNameSharp(bool on)
{
    if (on == m_noteNameSharp)
        return;
    m_noteNameSharp = on;
    if (m_showNoteName)
        rewriteNames(true, false);
}

void TVKeyboard::SetShowDiatonic(bool on)
{
    if (on == m_showDiatonic)
        return;
    m_showDiatonic = on;
    repaintAll();
}

void TVKeyboard::SetDiatonicKey(int pitchClass)
{
    // The result is brought into 0..11 even for negatives: -1 gives ((-1 % 12) + 12) % 12 = 11.
    pitchClass = ((pitchClass % 12) + 12) % 12;
    if (pitchClass == m_diatonicKey)
        return;
    m_diatonicKey = pitchClass;
    repaintAll();
}

void TVKeyboard::SetNoteNameOnTop(bool on)
{
    if (on == m_noteNameOnTop)
        return;
    m_noteNameOnTop = on;
    repaintAll();
}

void TVKeyboard::PointerAt(int x, int y)
{
    // The layout must match the current size before hit testing, so the picture is brought up to
    // date first.
    ensurePicture();
    const int key = KeyAt(m_layout, x, y);
    if (key != m_hoverKey)
        changeHover(key);
}

void TVKeyboard::ClearHover()
{
    if (m_hoverKey != -1)
        changeHover(-1);
}

const PianoLayout& TVKeyboard::Layout()
{
    ensurePicture();
    return m_layout;
}

QImage TVKeyboard::Picture()
{
    ensurePicture();
    return m_picture;
}

void TVKeyboard::paintEvent(QPaintEvent* event)
{
    ensurePicture();
    QPainter p(this);
    // Only the exposed rectangle is copied from the picture.
    p.drawImage(event->rect(), m_picture, event->rect());
}

void TVKeyboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize only marks the picture stale; it is rebuilt at the next paint or layout query.
    m_pictureValid = false;
}

void TVKeyboard::mouseMoveEvent(QMouseEvent* event)
{
    if (OwnerMouseMove)
        OwnerMouseMove(event);
    const QPoint pos = event->position().toPoint();
    PointerAt(pos.x(), pos.y());
}

void TVKeyboard::mousePressEvent(QMouseEvent* event)
{
    if (OwnerMouseDown)
        OwnerMouseDown(event);
    // The press reports m_hoverKey, the key the last move recorded, which is -1 off the keys.
    if (OnKeyDown)
        OnKeyDown(this, m_hoverKey);
}

void TVKeyboard::mouseReleaseEvent(QMouseEvent* event)
{
    if (OwnerMouseUp)
        OwnerMouseUp(event);
    if (OnKeyUp)
        OnKeyUp(this, m_hoverKey);
}

void TVKeyboard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving clears the hover, so OnKeyOver fires with -1.
    ClearHover();
}

void TVKeyboard::repaintAll()
{
    m_pictureValid = false;
    update();
}

void TVKeyboard::ensurePicture()
{
    // A picture whose size no longer matches the widget is rebuilt even while it is flagged valid.
    if (m_pictureValid && m_picture.size() == size())
        return;
    fullPaint();
}

void TVKeyboard::fullPaint()
{
    m_layout = ComputePianoLayout(m_keyLow, m_keyHigh, width(), height());
    // The picture is at least 1 by 1, so a widget of zero size still gets an image to paint on.
    m_picture = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // Point sizes on the picture mean what they mean on the screen.
    const int dpm = qRound(logicalDpiX() / 0.0254);
    // The scale is logical DPI divided by 0.0254 metres per inch: 96 dpi gives qRound(3779.5) =
    // 3780 dots per metre.
    m_picture.setDotsPerMeterX(dpm);
    m_picture.setDotsPerMeterY(dpm);
    m_pictureValid = true;

    QPainter p(&m_picture);
    p.fillRect(m_picture.rect(), m_colorWhite);
    p.setPen(Qt::black);
    p.drawRect(0, 0, m_picture.width() - 1, m_picture.height() - 1);
    chooseNameFont(p);

    const int h = m_layout.height;
    for (const PianoKey& g : m_layout.keys) {
        if (!g.isWhite)
            continue;
        const bool lit = m_hover && g.key == m_hoverKey;
        if (lit) {
            // On the last key the fill stops one column short, and it leaves rows 0 and h-1, so
            // the frame survives. The last key's Right equals the width, and the frame sits at
            // width-1.
            const int right = g.key == m_keyHigh ? g.keyRect.Right - 1 : g.keyRect.Right;
            p.fillRect(QRect(g.keyRect.Left, 1, right - g.keyRect.Left, h - 2), m_highColorWhite);
        }
        // One key's Right is the next key's Left, so neighbouring keys share one edge line.
        p.fillRect(g.keyRect.Left, 0, 1, h, Qt::black);
        p.fillRect(g.keyRect.Right, 0, 1, h, Qt::black);
        if (m_showNoteName && nameWanted(g.key))
            writeName(p, g.key, lit);
    }
    // Black keys are drawn in a second pass so they cover the white keys' edge lines and fills.
    for (const PianoKey& g : m_layout.keys) {
        if (g.isWhite)
            continue;
        const bool lit = m_hover && g.key == m_hoverKey;
        p.fillRect(toQRect(g.keyRect), lit ? m_highColorBlack : m_colorBlack);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // keyRect's right and bottom lie just outside the key, so the outline is drawn one pixel
        // smaller.
        p.drawRect(g.keyRect.Left, g.keyRect.Top, g.keyRect.width() - 1, g.keyRect.height() - 1);
        if (m_showNoteName && nameWanted(g.key))
            writeName(p, g.key, lit);
    }
    // These record what the picture now shows, which changeHover and rewriteNames use later when
    // they patch it.
    m_highlightedKey = m_hover ? m_hoverKey : -1;
    m_namesDrawn = m_showNoteName;
}

void TVKeyboard::changeHover(int key)
{
    m_hoverKey = key;
    // With a stale picture nothing is patched, because the next full paint draws the hover from
    // m_hoverKey; OnKeyOver still fires.
    if (m_pictureValid) {
        QPainter p(&m_picture);
        // A fresh painter does not carry the name font, and writeName measures with p.font().
        p.setFont(m_nameFont);
        if (m_highlightedKey != -1)
            paintKeyColour(p, m_highlightedKey, false);
        m_highlightedKey = -1;
        // With hover lighting off no key is lit, but m_hoverKey is still tracked and reported.
        if (m_hover && key != -1) {
            paintKeyColour(p, key, true);
            m_highlightedKey = key;
        }
        p.end();
        update();
    }
    if (OnKeyOver)
        OnKeyOver(this, key);
}

void TVKeyboard::paintKeyColour(QPainter& p, int key, bool highlighted)
{
    const PianoKey* g = m_layout.find(key);
    if (!g)
        return;
    const QColor colour = keyColour(*g, highlighted);
    // These are the same areas fullPaint fills, so edge lines and the frame stay untouched.
    for (const TRect& area : KeyColourAreas(m_layout, key))
        p.fillRect(toQRect(area), colour);
    // The fill covered the name, so it is written again, but only if the picture has names
    // (m_namesDrawn) and not merely because names are now switched on.
    if (m_namesDrawn && nameWanted(key))
        writeName(p, key, highlighted);
}

void TVKeyboard::chooseNameFont(QPainter& p)
{
    // The text must fit this width. With names on top it is the narrowest face; otherwise it is
    // the first black key within the first five keys. It stays 10 if there is none.
    int room = 10;
    if (m_noteNameOnTop) {
        room = m_layout.minFaceWidth;
    } else {
        for (int k = m_keyLow; k <= std::min(m_keyLow + 4, m_keyHigh); ++k) {
            if (!IsWhiteKey(k)) {
                room = m_layout.find(k)->keyRect.width();
                break;
            }
        }
    }
    QFont font = this->font();
    int size = 12;
    font.setPointSize(size);
    // Syllable names ("Sol#") are wider than letters.
    const QString sample = QString::fromStdString(WidestNameSample()).size() > 2
                               ? QString::fromStdString(WidestNameSample())
                               : QStringLiteral("G#");
    // The font shrinks one point at a time from 12 and stops at 6, even if the sample still does
    // not fit.
    while (size >= 7 && QFontMetrics(font, p.device()).horizontalAdvance(sample) > room) {
        --size;
        font.setPointSize(size);
    }
    m_nameFontSize = size;
    m_nameFont = font;
    p.setFont(font);
}

bool TVKeyboard::nameWanted(int key) const
{
    // Natural-only hides black key names, and the diatonic setting hides keys outside the major
    // scale.
    if (m_showNaturalOnly && !IsWhiteKey(key))
        return false;
    return !m_showDiatonic || KeyInMajorScale(key, m_diatonicKey);
}

TRect TVKeyboard::nameArea(const PianoKey& g) const
{
    const int bh = m_layout.blackHeight;
    if (m_noteNameOnTop) {
        const TRect& side = g.isWhite ? g.faceRect : g.keyRect;
        // On top, names sit in the band above the black keys' bottom, and white keys use their
        // face so the black keys do not cover them.
        return {side.Left + 1, 1, side.Right - 1, bh - 1};
    }
    const TRect& r = g.keyRect;
    // Otherwise a white key's name goes below the black keys, and a black key's name goes inside
    // its own outline.
    return {r.Left + 1, g.isWhite ? bh + 2 : r.Top + 1, r.Right - 1, r.Bottom - 1};
}

QColor TVKeyboard::keyColour(const PianoKey& g, bool highlighted) const
{
    if (g.isWhite)
        return highlighted ? m_highColorWhite : m_colorWhite;
    return highlighted ? m_highColorBlack : m_colorBlack;
}

void TVKeyboard::eraseName(QPainter& p, int key, bool highlighted)
{
    const PianoKey* g = m_layout.find(key);
    if (g)
        p.fillRect(toQRect(nameArea(*g)), keyColour(*g, highlighted));
}

void TVKeyboard::writeName(QPainter& p, int key, bool highlighted)
{
    const PianoKey* g = m_layout.find(key);
    if (!g)
        return;
    // The old name is cleared first, so the new text is not drawn over it.
    eraseName(p, key, highlighted);
    const QString text =
        QString::fromStdString(KeyNameText(key, m_noteNameSharp, m_showDiatonic, m_diatonicKey));
    const QFontMetrics fm(p.font(), p.device());
    const int textWidth = fm.horizontalAdvance(text);
    int left = 0;
    int top = 0;
    if (m_noteNameOnTop) {
        left = g->faceRect.Left + (g->faceRect.width() - textWidth) / 2;
        top = 2;
    } else {
        left = g->keyRect.Left + (g->keyRect.width() - textWidth) / 2;
        // A black key's name sits near its lower end, above blackHeight; a white key's name starts
        // just below the black keys.
        top = g->isWhite ? m_layout.blackHeight + 3 : m_layout.blackHeight - fm.height() - 3;
    }
    p.save();
    // The clip keeps wide text off the neighbouring keys and the edge lines.
    p.setClipRect(toQRect(nameArea(*g)));
    // Text takes the opposite key colour: black key colour on white keys and white key colour on
    // black keys.
    p.setPen(g->isWhite ? m_colorBlack : m_colorWhite);
    p.drawText(QPoint(left, top + fm.ascent()), text);
    p.restore();
}

void TVKeyboard::rewriteNames(bool write, bool blackOnly)
{
    // With no valid picture there is nothing to patch, and the next full paint draws the names
    // from the current settings.
    if (!m_pictureValid)
        return;
    QPainter p(&m_picture);
    p.setFont(m_nameFont);
    for (const PianoKey& g : m_layout.keys) {
        if (blackOnly && g.isWhite)
            continue;
        // The lit state is taken from what the picture shows, so erasing uses the background that
        // is really there.
        const bool lit = g.key == m_highlightedKey;
        if (write && nameWanted(g.key))
            writeName(p, g.key, lit);
        else
            eraseName(p, g.key, lit);
    }
    m_namesDrawn = m_showNoteName;
    p.end();
    update();
}
