/*
 * Draws a fretboard widget in two image layers. m_board caches wood or background, inlays, string
 * shadows, frets, nut and strings. It is rebuilt by Paint when it is marked stale or its size no
 * longer matches the widget. m_screen starts as a copy of the board, and the marks, the red area
 * frame and the hover dot are drawn onto it. Erasing copies board pixels back into the screen,
 * then draws again the frame and any neighbouring marks the erase cut. paintEvent only copies the
 * damaged part of m_screen. Each drawing step runs through guarded, so a failure logs its tag and
 * the rest of the paint goes on. The side-dot and fret-number strips are painted from the same
 * layout.
 */
#include "instrument/fretboard.h"

#include "base/errorlog.h"
#include "instrument/markcodes.h"
#include "instrument/markcolours.h"
#include "instrument/notenames.h"
#include "platform/tickclock.h"

#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>

namespace {

// Pixel sizes: inlay dot radius, the box a figure's outline sits in, the square covering a figure
// with its halo, the star's square, and the extra room kept around a hover.
constexpr int InlayRadius = 6;
constexpr int FigureBox = 12;
constexpr int FigureSquare = 20;
constexpr int StarSquare = 16;
constexpr int HoverMargin = 4;
const QColor Silver = QColor::fromRgb(MarkPalette::Silver);
const QColor FrameRed = QColor::fromRgb(MarkPalette::Red);
const QColor SideStripColour(0xF0, 0xF0, 0xE0); // a pale bone, like the nut

// A failing drawing step is logged with its tag; the rest of the paint goes on.
template <typename Step> void guarded(const char* tag, Step&& step)
{
    // Only std::exception is caught; anything else thrown still leaves the step and its caller.
    try {
        step();
    } catch (const std::exception&) {
        LogError(0, tag);
    }
}

// The hover time is a 32-bit tick count, compared with wrap-around.
uint32_t ticks()
{
    // HoverTimeout subtracts two such values as unsigned, so a wrap still gives the elapsed time.
    // A stamp of 0xFFFFFFF0 and a now of 0x10 give 0x20.
    return static_cast<uint32_t>(TickCount());
}

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.width(), r.height());
}

TRect intersected(const TRect& a, const TRect& b)
{
    // Rectangles that do not overlap give an empty default rect, which callers test with isEmpty.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    return r.isEmpty() ? TRect{} : r;
}

TRect unite(const TRect& a, const TRect& b)
{
    // An empty rect adds nothing, rather than stretching the union to its corner.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// Outline and fill that cover exactly the pixels of `r` (right and bottom exclusive).
void drawEllipseIn(QPainter& p, const TRect& r)
{
    p.drawEllipse(QRect(r.Left, r.Top, r.width() - 1, r.height() - 1));
}

void drawRectangleIn(QPainter& p, const TRect& r)
{
    p.drawRect(QRect(r.Left, r.Top, r.width() - 1, r.height() - 1));
}

// How far `r` must move to lie on a board of the given size.
QPoint shiftOntoBoard(const TRect& r, int width, int height)
{
    // Each axis is shifted to clear the low edge first, otherwise the high one. On a board 100
    // wide, a rect from 95 to 108 moves by min(0, 100 - 108) = -8; one from -3 moves by +3.
    return {r.Left < 0 ? -r.Left : std::min(0, width - r.Right),
            r.Top < 0 ? -r.Top : std::min(0, height - r.Bottom)};
}

TRect moved(const TRect& r, QPoint by)
{
    return {r.Left + by.x(), r.Top + by.y(), r.Right + by.x(), r.Bottom + by.y()};
}

// Moves `r` onto a board of the given size, so that no mark is cut at its
// edges (an open string's place is only 15 pixels wide).
TRect keptOnBoard(const TRect& r, int width, int height)
{
    return moved(r, shiftOntoBoard(r, width, height));
}

// A name drawn straight on the wood gets a one-pixel outline of the opposite
// shade, so that it reads on light and dark woods and over the inlays alike.
void drawOutlinedText(QPainter& p, const QRect& box, const QString& text, QColor colour)
{
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop;
    // The outline shade is the opposite of the text colour's lightness.
    p.setPen(colour.lightness() >= 128 ? Qt::black : Qt::white);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                p.drawText(box.translated(dx, dy), flags, text);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

std::string labelText(int code, int keyTonic)
{
    // The order matters: note labels are tested first, then every code up to mkLastDegree is a
    // degree, and anything above is a finger label.
    if (IsNoteLabelMark(code))
        return NoteLabelText(code, keyTonic);
    if (code <= mkLastDegree)
        return DegreeLabelText(code);
    return FingerLabelText(code);
}

// Vertices of figures 1..6 in their 12 x 12 box, with the halo each gets.
struct Figure {
    QPolygon shape;
    int halo;
};

Figure figureShape(int k)
{
    // Index 0 and any unknown index give an empty polygon, which drawFigure draws as a circle.
    switch (k) {
    case 1:
        return {QPolygon({QPoint(0, 2), QPoint(12, 2), QPoint(12, 10), QPoint(0, 10)}), 2};
    case 2:
        return {QPolygon({QPoint(0, 12), QPoint(6, 0), QPoint(12, 12)}), 3};
    case 3:
        return {QPolygon({QPoint(1, 1), QPoint(11, 1), QPoint(11, 11), QPoint(1, 11)}), 2};
    case 4:
        return {QPolygon({QPoint(6, 0), QPoint(12, 6), QPoint(6, 12), QPoint(0, 6)}), 3};
    case 5:
        return {QPolygon({QPoint(0, 0), QPoint(6, 12), QPoint(12, 0)}), 3};
    case 6:
        return {QPolygon({QPoint(3, 0), QPoint(9, 0), QPoint(9, 12), QPoint(3, 12)}), 2};
    default:
        return {QPolygon(), 4}; // the circle: its halo fills the 20 x 20 square
    }
}

} // namespace

TVGuitar::TVGuitar(QWidget* parent) : TVInstrument(parent)
{
    // Tracking delivers moves without a pressed button, which is what the hover needs. The opaque
    // flag is possible because every paint covers the widget with m_screen.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A picture whose build throws stays a null image; the failure is only logged.
    guarded("TVG.BND1", [this] { m_pictures.FretWire = BuildFretWirePicture(); });
    guarded("TVG.BND2", [this] { m_pictures.Strings = BuildStringPicture(m_fretColour); });
    guarded("TVG.BND3", [this] { m_pictures.Nut = BlankNutPicture(); });
}

void TVGuitar::SetValue(int index, int value)
{
    GuitarModel::SetValue(index, value);
    // Only value indices from viFretMin on mark the board stale; it is rebuilt at the next paint,
    // not here.
    if (index >= viFretMin)
        m_boardValid = false;
}

void TVGuitar::SetWoodPicture(const QImage& wood)
{
    m_pictures.Wood = wood;
    RepaintBoard();
}

void TVGuitar::SetNutPicture(const QImage& nut)
{
    // A null image falls back to the blank nut picture.
    m_pictures.Nut = nut.isNull() ? BlankNutPicture() : nut.convertToFormat(QImage::Format_RGB32);
    RepaintBoard();
}

void TVGuitar::SetFretColour(QColor colour)
{
    m_fretColour = colour;
    // The fret colour also lives in the string picture, so both are updated.
    SetStringPictureFretColour(m_pictures.Strings, colour);
    RepaintBoard();
}

void TVGuitar::SetInlayDotColour(QColor colour)
{
    m_inlayColour = colour;
    RepaintBoard();
}

void TVGuitar::SetBackgroundColour(QColor colour)
{
    m_background = colour;
    RepaintBoard();
}

void TVGuitar::SetFretless(bool on)
{
    // Fretless and filed also move the side dots (see inlayX), so the strips repaint as well.
    Fretless = on;
    RepaintBoard();
    RepaintStrips();
}

void TVGuitar::SetFiled(bool on)
{
    Filed = on;
    RepaintBoard();
    RepaintStrips();
}

void TVGuitar::SetDotsHidden(bool on)
{
    DotsHidden = on;
    RepaintBoard();
}

void TVGuitar::RepaintBoard()
{
    // Nothing is drawn here: the board is only marked stale, and paintEvent rebuilds it.
    m_boardValid = false;
    update();
}

void TVGuitar::RepaintStrips()
{
    // Either strip may still be null when SetStrips has not been called.
    if (m_sideDots)
        m_sideDots->update();
    if (m_fretNumbers)
        m_fretNumbers->update();
}

void TVGuitar::SetStrips(QWidget* sideDots, QWidget* fretNumbers)
{
    m_sideDots = sideDots;
    m_fretNumbers = fretNumbers;
}

bool TVGuitar::boardCurrent() const
{
    // A resize makes the board stale without touching m_boardValid.
    return m_boardValid && m_board.width() == width() && m_board.height() == height();
}

// ---------------------------------------------------------------- layout and board

void TVGuitar::Layout()
{
    m_geometry = LayoutFretboard(*this, width(), height());
}

int TVGuitar::stringThickness(int string) const
{
    return StringLookOf(*this, string).thickness;
}

int TVGuitar::inlayX(int fret) const
{
    const auto& x = m_geometry.FretX;
    // On a fretless, unfiled board the inlay sits on the fret's own line. Otherwise it sits midway
    // between the previous fret line and this one: lines at 200 and 260 give 230.
    if (Fretless && !Filed)
        return x[static_cast<std::size_t>(fret)];
    // The first shown fret's column starts at the board edge, not at an unseen line.
    const int fretMin = GetValue(viFretMin);
    const int nutSide =
        fret == fretMin ? (GetFlag(flHeadstockRight) ? width() : 0) : x[static_cast<std::size_t>(fret - 1)];
    return nutSide + (x[static_cast<std::size_t>(fret)] - nutSide) / 2;
}

void TVGuitar::paintBackground(QPainter& p)
{
    if (!m_pictures.Wood.isNull())
        p.drawImage(QRect(0, 0, width(), height()), m_pictures.Wood);
    else
        p.fillRect(QRect(0, 0, width(), height()), m_background);
}

void TVGuitar::paintInlays(QPainter& p)
{
    // Hiding the dots applies only to a fretted board; a fretless one always draws them.
    if (DotsHidden && !Fretless)
        return;
    // The dot spacing comes from the gap between strings 1 and 2.
    const int gap = m_geometry.StringY[2] - m_geometry.StringY[1];
    const int fretMin = GetValue(viFretMin);
    const int fretMax = GetValue(viFretMax);
    p.setPen(Silver);
    p.setBrush(m_inlayColour);
    for (int f : InlayFrets) {
        if (f < fretMin || f > fretMax)
            continue;
        const int x = inlayX(f);
        auto mark = [&](int y) {
            // A fretless, unfiled board gets a 4-pixel-wide bar on the line instead of a round
            // dot.
            if (Fretless && !Filed)
                drawRectangleIn(p, {x - 2, y - InlayRadius, x + 2, y + InlayRadius});
            else
                drawEllipseIn(p, {x - InlayRadius, y - InlayRadius, x + InlayRadius, y + InlayRadius});
        };
        // Frets that are multiples of 12 ask InlayDotYs for their double set of dots.
        for (int y : InlayDotYs(height(), gap, StringCount(), f % 12 == 0))
            mark(y);
    }
}

void TVGuitar::paintStringShadows()
{
    // Percent darkening by distance from the shadow's centre row: 15 on it, then 10, 6 and 3, and
    // 1 further out. A string at y = 40, 3 thick, has its centre at 44 and shades rows 41 to 47:
    // 3, 6, 10, 15, 10, 6, 3.
    static constexpr int Shade[4] = {15, 10, 6, 3};
    for (int s = FirstString(); s <= LastString(); ++s) {
        const int y = m_geometry.StringY[static_cast<std::size_t>(s)];
        const int t = stringThickness(s);
        const int centre = y + 2 + (t + 1) / 2;
        for (int row = y + 1; row <= y + t + 4; ++row) {
            // Rows outside the image are skipped, and columns 0 and width() - 1 are left as they
            // are.
            if (row < 0 || row >= m_board.height())
                continue;
            const int distance = std::abs(row - centre);
            const int percent = distance < 4 ? Shade[distance] : 1;
            // Pixels are written as 32-bit RGB words, which holds because Paint allocates m_board
            // as Format_RGB32.
            auto* line = reinterpret_cast<QRgb*>(m_board.scanLine(row));
            for (int col = 1; col <= width() - 2; ++col)
                line[col] = Darkened(line[col], percent);
        }
    }
}

void TVGuitar::paintFretWire(QPainter& p, int fret)
{
    const int x = m_geometry.FretX[static_cast<std::size_t>(fret)];
    const QImage& wire = m_pictures.FretWire;
    // The wire's rows are all alike: a board taller than the picture stretches it.
    const int sourceHeight = std::min(wire.height(), height() - 2);
    p.drawImage(QRect(x - 4, 1, wire.width(), height() - 2), wire, QRect(0, 0, wire.width(), sourceHeight));
    if (Fretless || Filed)
        return;
    // The strings press on the wire: darker rows just under each string.
    const int strength = IsBass() ? 3 : 4;
    for (int s = FirstString(); s <= LastString(); ++s) {
        const int y = m_geometry.StringY[static_cast<std::size_t>(s)];
        const int t =
            IsBass() ? BassStringLook(s).thickness - 1 : GuitarStringLook(s, GetFlag(flNylon)).thickness;
        for (int k = y; k <= y + t; ++k)
            for (int col = x - 4; col < x - 4 + wire.width(); ++col)
                DarkenPixel(m_board, col, k, strength * (y + t - k));
    }
}

void TVGuitar::paintNut(QPainter& p)
{
    const QImage& nut = m_pictures.Nut;
    const int left = m_geometry.FretX[0] - 6;
    const int sourceHeight = std::min(nut.height(), height() - 2);
    p.drawImage(QRect(left, 1, nut.width(), height() - 2), nut, QRect(0, 0, nut.width(), sourceHeight));
    // The board's pixels are darkened directly only while no painter is open on it. The caller's
    // painter is reopened on m_board at the end, so paintFrets goes on drawing.
    p.end();
    for (int s = FirstString(); s <= LastString(); ++s) {
        int up = 0;
        int down = 1;
        if (IsBass()) {
            up = down = BassStringLook(s).thickness;
        } else if (!IsCustom()) {
            // Rows darkened above and below each string for its groove, indexed by string clamped
            // to 0..6. A custom instrument that is not a bass keeps 0 above and 1 below.
            static constexpr int Up[7] = {0, 2, 2, 2, 2, 3, 4};
            static constexpr int Down[7] = {0, 2, 2, 3, 4, 5, 5};
            up = Up[std::clamp(s, 0, 6)];
            down = Down[std::clamp(s, 0, 6)];
        }
        const int y = m_geometry.StringY[static_cast<std::size_t>(s)];
        for (int col = left + 1; col < left + nut.width() - 1; ++col) {
            for (int j = 0; j <= up + 1; ++j)
                DarkenPixel(m_board, col, y - j, 20 - MulDiv(20, j + 1, up + 2));
            for (int j = 0; j <= down; ++j)
                DarkenPixel(m_board, col, y + 1 + j, 20 - MulDiv(20, j + 1, down + 1));
        }
    }
    p.begin(&m_board);
}

void TVGuitar::paintFrets(QPainter& p)
{
    const int fretMin = GetValue(viFretMin);
    // Frets go from the highest down to fretMin, so the nut (fret 0) is drawn last, and only when
    // fret 0 is shown. A fretless, unfiled board draws nothing for frets above 0.
    for (int f = GetValue(viFretMax); f >= fretMin; --f) {
        const int x = m_geometry.FretX[static_cast<std::size_t>(f)];
        if (f > 0 && Fretless && Filed) {
            p.setPen(Silver);
            p.drawLine(x, 0, x, height() - 1);
        } else if (f > 0 && !Fretless) {
            paintFretWire(p, f);
        } else if (f == 0) {
            guarded("TVG.DNIa", [&] { paintNut(p); });
        }
    }
}

void TVGuitar::paintStrings(QPainter& p)
{
    const QImage& strings = m_pictures.Strings;
    const int span = width() - 2;
    for (int s = FirstString(); s <= LastString(); ++s) {
        const StringLook look = StringLookOf(*this, s);
        // The band's top is the string's line minus half its thickness, centring the band on the
        // line.
        const int top = m_geometry.StringY[static_cast<std::size_t>(s)] - look.thickness / 2;
        auto copyBand = [&](int y) {
            // Boards wider than the picture repeat it.
            for (int x = 1; x < 1 + span; x += strings.width() - 1) {
                const int w = std::min(strings.width() - 1, 1 + span - x);
                p.drawImage(QRect(x, y, w, look.thickness), strings, QRect(1, look.row, w, look.thickness));
            }
        };
        if (DoubleCourses()) {
            // A double course is two bands 5 pixels apart around the string's line.
            copyBand(top - 2);
            copyBand(top + 3);
        } else {
            copyBand(top);
        }
    }
}

void TVGuitar::Paint()
{
    // Clamped to at least 1 × 1 so the image is never null while the widget has no size.
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    if (m_board.width() != w || m_board.height() != h)
        m_board = QImage(w, h, QImage::Format_RGB32);
    // The new screen comes from the board, so no frame is on it yet.
    m_areaFrame = {1, 1, 1, 1};
    m_frameDrawn = false;
    guarded("TVG.P1", [this] { Layout(); });
    {
        QPainter p(&m_board);
        guarded("TVG.P2", [&] { paintBackground(p); });
        guarded("TVG.DDts", [&] { paintInlays(p); });
        // The painter is ended around the string shadows because they write the board's scan lines
        // directly.
        p.end();
        if (GetFlag(flStringShadows)) {
            // The board's own colour becomes the background: a board without wood keeps its tone.
            m_background = QColor::fromRgb(m_board.pixel(std::min(3, w - 1), std::min(3, h - 1)));
            guarded("TVG.DSSw", [&] { paintStringShadows(); });
        }
        p.begin(&m_board);
        guarded("TVG.FSw", [&] { paintFrets(p); });
        guarded("TVG.DS1", [&] { paintStrings(p); });
    }
    guarded("TVG.P3", [&] {
        if (Transparent()) {
            // What lies under the control is black here, so OR-ing the board shows it as it is.
            m_screen = QImage(w, h, QImage::Format_RGB32);
            m_screen.fill(Qt::black);
            QPainter s(&m_screen);
            s.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            s.drawImage(0, 0, m_board);
        } else {
            m_screen = m_board.copy();
        }
    });
    // The board is marked valid before the marks, frame and hover are drawn, since each of those
    // returns early on a stale board.
    m_boardValid = true;
    const int hover = m_hoverIndex;
    // The hover is forgotten first, so DrawMark does not try to erase a hover the new screen
    // lacks. It is then drawn again, unannounced.
    m_hoverIndex = -1;
    guarded("TVG.P4", [this] { UpdateAreaFrame(); });
    guarded("TVG.I1", [this] { RedrawMarks(); });
    if (hover >= 0)
        guarded("TVG.I3", [&] { drawHover(hover, false); });
    RepaintStrips();
}

QImage TVGuitar::Render()
{
    if (!boardCurrent())
        Paint();
    return m_screen;
}

void TVGuitar::paintEvent(QPaintEvent* event)
{
    if (!boardCurrent())
        Paint();
    guarded("TVG.1", [&] {
        QPainter p(this);
        // Only the damaged rectangle is copied from the screen image.
        p.drawImage(event->rect(), m_screen, event->rect());
    });
}

// ---------------------------------------------------------------- strips

void TVGuitar::PaintSideDots(QPainter& canvas, int stripWidth, int stripHeight) const
{
    // The strips stay blank until a layout has produced valid geometry.
    if (!m_geometry.Valid)
        return;
    canvas.fillRect(QRect(0, 0, stripWidth, stripHeight), SideStripColour);
    const int fretMin = GetValue(viFretMin);
    const int fretMax = GetValue(viFretMax);
    const auto& x = m_geometry.FretX;
    for (int f : InlayFrets) {
        if (f < fretMin || f > fretMax)
            continue;
        // A dot is 3 pixels wide. On a fretless, unfiled board, mid = line - 1 centres it on the
        // fret line. A twelfth-fret pair starts at mid - 3 and mid + 2.
        const int mid = (Fretless && !Filed) ? x[static_cast<std::size_t>(f)] - 1 : inlayX(f);
        auto dot = [&](int left) { canvas.fillRect(QRect(left, 1, 3, 3), Qt::black); };
        if (f % 12 == 0) {
            dot(mid - 3);
            dot(mid + 2);
        } else {
            dot(mid);
        }
    }
}

void TVGuitar::PaintFretNumbers(QPainter& canvas) const
{
    if (!m_geometry.Valid)
        return;
    QFont font(QStringLiteral("arial"));
    font.setPointSize(7);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const auto& x = m_geometry.FretX;
    // Fret 0 gets no number. Each number is centred in its column between the previous fret line
    // and its own.
    for (int f = std::max(1, GetValue(viFretMin)); f <= GetValue(viFretMax); ++f) {
        const int mid = x[static_cast<std::size_t>(f - 1)] +
                        (x[static_cast<std::size_t>(f)] - x[static_cast<std::size_t>(f - 1)]) / 2;
        const QString text = QString::number(f);
        const int w = metrics.horizontalAdvance(text);
        canvas.drawText(QRect(mid - w / 2, -1, w + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

// ---------------------------------------------------------------- screen helpers

void TVGuitar::screenChanged(const TRect& rect)
{
    // The repaint request is one pixel wider than the rect on every side.
    update(toQRect(rect.grown(1)));
}

void TVGuitar::restore(const TRect& rect)
{
    const TRect r = intersected(rect, {0, 0, m_screen.width(), m_screen.height()});
    // Nothing is restored while the board and screen differ in size, as between a resize and the
    // next Paint.
    if (r.isEmpty() || m_board.size() != m_screen.size())
        return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
    for (int y = r.Top; y < r.Bottom; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(m_board.constScanLine(y)) + r.Left;
        auto* to = reinterpret_cast<QRgb*>(m_screen.scanLine(y)) + r.Left;
        std::memcpy(to, from, bytes);
    }
    screenChanged(r);
}

void TVGuitar::restoreClipped(const TRect& rect)
{
    // The top row and the rightmost column are never restored.
    restore(intersected(rect, {0, 1, width() - 1, height()}));
}

void TVGuitar::drawFrame()
{
    QPainter p(&m_screen);
    p.setPen(FrameRed);
    p.setBrush(Qt::NoBrush);
    drawRectangleIn(p, m_areaFrame);
    screenChanged(m_areaFrame);
}

void TVGuitar::redrawFrameInside(const TRect& rect)
{
    // Under the clip, only the part of the frame inside the erased rect is drawn again.
    if (!m_frameDrawn || rect.isEmpty())
        return;
    QPainter p(&m_screen);
    p.setClipRect(toQRect(rect));
    p.setPen(FrameRed);
    p.setBrush(Qt::NoBrush);
    drawRectangleIn(p, m_areaFrame);
}

// ---------------------------------------------------------------- marks

void TVGuitar::SetMarkAt(int string, int fret, int mark)
{
    if (string < FirstString() || string > LastString() || fret < 0 || fret > MaxFret)
        return;
    guarded("TVInstr.SetMark", [&] {
        const int index = PositionIndex(string, fret);
        PositionRecord& place = Position(index);
        // Only the low byte of `mark` is stored as the code; setting the code already shown does
        // nothing.
        const int code = mark & 0xFF;
        if (place.mark == code)
            return;
        // Changing one mark into another first erases the old one, via the code-0 path of
        // DrawMark, so none of it is left under the new one.
        if (place.mark != 0 && code != 0) {
            place.mark = 0;
            DrawMark(index);
        }
        place.mark = static_cast<uint8_t>(code);
        DrawMark(index);
    });
}

int TVGuitar::MarkAt(int string, int fret) const
{
    if (string < FirstString() || string > LastString() || fret < 0 || fret > MaxFret)
        return 0;
    return Position(PositionIndex(string, fret)).mark;
}

void TVGuitar::SetMarkOfNote(int noteNumber, int mark)
{
    guarded("TVG.SGMk", [&] {
        int64_t note = noteNumber;
        const int fretMin = GetValue(viFretMin);
        const int fretMax = GetValue(viFretMax);
        // The range is taken from the last string's lowest shown fret to the first string's
        // highest. A note of 0 or below at the low end, or an empty range, marks nothing.
        const int lowest = NoteAt(LastString(), fretMin);
        const int highest = NoteAt(FirstString(), fretMax);
        if (lowest <= 0 || highest < lowest)
            return;
        // Whole octaves at once: a wild note costs no long loop.
        if (note < lowest)
            note += 12 * ((lowest - note + 11) / 12);
        if (note > highest)
            note -= 12 * ((note - highest + 11) / 12);
        const int target = static_cast<int>(note);
        for (int f = fretMin; f <= fretMax; ++f) {
            for (int s = FirstString(); s <= LastString(); ++s) {
                if (NoteAt(s, f) != target)
                    continue;
                SetMarkAt(s, f, mark);
                // Frets are searched low to high and strings first to last, so without
                // AllPositions only the first match is marked.
                if (!AllPositions)
                    return;
            }
        }
    });
}

int TVGuitar::MarkOfNote(int note) const
{
    // Frets are searched up to MaxFret, not just the shown ones, and the first nonzero mark found
    // for the note is returned.
    for (int s = FirstString(); s <= LastString(); ++s)
        for (int f = GetValue(viFretMin); f <= MaxFret; ++f) {
            const PositionRecord& place = Position(PositionIndex(s, f));
            if (place.note == note && place.mark != 0)
                return place.mark;
        }
    return 0;
}

void TVGuitar::ClearMarks()
{
    guarded("TVG.Clr", [this] {
        const int hover = m_hoverIndex;
        // The hover is lifted first, so its pixels are not taken for a mark's, and it is put back
        // at the end.
        removeHover(false);
        for (PositionRecord& place : Positions()) {
            if (place.mark == 0)
                continue;
            place.mark = 0;
            // On a stale board only the stored mark is cleared; the next Paint starts from a clean
            // screen anyway.
            if (boardCurrent())
                restoreClipped(place.drawn.grown(1));
        }
        // With m_frameDrawn false, UpdateAreaFrame draws the frame again without trying to erase
        // the old one.
        m_frameDrawn = false;
        UpdateAreaFrame();
        if (hover >= 0)
            drawHover(hover, false);
    });
}

// Labels can be wider than the narrow cells of high frets: what an erase
// cut out of a neighbour's mark is drawn again.
void TVGuitar::redrawMarksCrossing(const TRect& erased, int except)
{
    const int fretMin = GetValue(viFretMin);
    const int fretMax = GetValue(viFretMax);
    for (int index = 0; index < PositionCount; ++index) {
        const PositionRecord& place = Position(index);
        // Skipped are the erased place itself, places without a mark or a note, and frets outside
        // the shown range. A place's drawn rect is grown by one, as at the erase.
        if (index == except || place.mark == 0 || place.note <= 0 || place.fret < fretMin ||
            place.fret > fretMax)
            continue;
        if (!intersected(place.drawn.grown(1), erased).isEmpty())
            DrawMark(index);
    }
}

void TVGuitar::SetSpellingKey(int keyTonic)
{
    if (keyTonic == m_spellingKey)
        return;
    m_spellingKey = keyTonic;
    // Labels depend on the key, so every mark is drawn again.
    Repaint();
}

void TVGuitar::RedrawMarks()
{
    guarded("RestoreMarks", [this] {
        for (int s = FirstString(); s <= LastString(); ++s)
            for (int f = GetValue(viFretMin); f <= GetValue(viFretMax); ++f) {
                const int index = PositionIndex(s, f);
                if (Position(index).mark != 0)
                    DrawMark(index);
            }
    });
}

void TVGuitar::DrawMark(int index)
{
    // On a stale board nothing is drawn; RedrawMarks in the next Paint draws the stored mark.
    if (!validIndex(index) || !boardCurrent())
        return;
    PositionRecord& place = Position(index);
    if (place.note <= 0 || place.cell.isEmpty())
        return;
    const bool hoverHere = m_hoverIndex == index;
    // A hover on this place is lifted before drawing and put back after, so it stays on top.
    if (hoverHere)
        removeHover(false);
    const int code = place.mark;
    guarded("TVG.DM1", [&] {
        // Code 0 erases: board pixels come back, then whatever part of the frame and of other
        // marks the erase cut.
        if (code == 0) {
            const TRect erased = place.drawn.grown(1);
            restore(erased);
            redrawFrameInside(erased);
            redrawMarksCrossing(erased, index);
            return;
        }
        QPainter p(&m_screen);
        if (IsFigureMark(code))
            drawFigure(p, place, FigureOfMark(code));
        else if (code == mkStar)
            drawStar(p, place);
        else if (IsLabelledMark(code))
            guarded("TVG.DNN", [&] { place.drawn = drawLabelledDot(p, code, place, place.dot); });
        else if (code != mkBlank)
            drawPlainDot(p, place, code);
        else
            place.drawn = {};
        p.end();
        screenChanged(place.drawn);
    });
    if (hoverHere)
        guarded("TVG.DM2", [&] { drawHover(index, false); });
}

void TVGuitar::drawPlainDot(QPainter& p, PositionRecord& place, int code)
{
    const int size = GetValue(viDotSize);
    TRect r;
    if (code == mkSmallDot) {
        // A small dot is 3/5 of the dot size: size 15 gives 9.
        r = MakeSquare(place.dot, size * 3 / 5);
    } else {
        r = MakeSquare(place.dot, size);
        // A crossed dot shrinks by one before the margin is added, and its drawn rect grows by one
        // for the cross lines.
        if (IsCrossedMark(code))
            r = r.grown(-1);
        r = r.grown(DotMargin);
    }
    r = keptOnBoard(r, width(), height());
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(MarkColour(code)));
    drawEllipseIn(p, r);
    place.drawn = r;
    if (IsCrossedMark(code)) {
        p.drawLine(r.Left, r.Top, r.Right, r.Bottom);
        // The second diagonal is drawn from the bottom-left; the -1s keep both lines inside the
        // exclusive edges.
        p.drawLine(r.Left, r.Bottom - 1, r.Right - 1, r.Top);
        place.drawn = r.grown(1);
    }
}

void TVGuitar::drawFigure(QPainter& p, PositionRecord& place, int k)
{
    const TRect square = MakeSquare(place.dot, FigureSquare).grown(1);
    // One shift, computed for the 22-pixel halo square, moves both the halo and the shape, so they
    // stay together on the board. The shape's box then sits one pixel higher.
    const QPoint shift = shiftOntoBoard(square, width(), height());
    place.drawn = moved(square, shift);
    TRect box = moved(MakeSquare(place.dot, FigureBox), shift);
    box.Top -= 1;
    box.Bottom -= 1;
    const Figure figure = figureShape(k);
    const QPolygon shape = figure.shape.translated(box.Left, box.Top);
    const int h = figure.halo;
    // The white halo first: the shape grown by h on every side.
    p.setBrush(Qt::white);
    if (k == 0) {
        p.setPen(Qt::white);
        // The circle's halo is its 12-pixel box grown by 4, which fills the 20-pixel square.
        drawEllipseIn(p, box.grown(h));
    } else {
        // A pen 2h wide around the shape grows it by h on every side.
        p.setPen(QPen(Qt::white, 2 * h, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(shape);
    }
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(FigureColour(k)));
    if (k == 0)
        drawEllipseIn(p, box);
    else
        p.drawPolygon(shape);
}

void TVGuitar::drawStar(QPainter& p, PositionRecord& place)
{
    const TRect square = keptOnBoard({place.dotX - StarSquare / 2, place.dotY - StarSquare / 2,
                                      place.dotX + StarSquare / 2, place.dotY + StarSquare / 2},
                                     width(), height());
    place.drawn = square;
    // Five outer and five inner points, the first pointing up.
    QPolygonF star;
    // The centre of a 16-pixel square is 7.5 from its corner, so the outer points at radius 7.5
    // reach its edges. Steps of 36 degrees from -90 put the first point at the top, since y grows
    // downward.
    const double cx = square.Left + (StarSquare - 1) / 2.0;
    const double cy = square.Top + (StarSquare - 1) / 2.0;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 7.5 : 3.2;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(star);
}

TRect TVGuitar::drawLabelledDot(QPainter& p, int code, const PositionRecord& place, const TRect& dotRect)
{
    const int centreX = dotRect.Left + dotRect.width() / 2;
    const int centreY = dotRect.Top + dotRect.height() / 2;
    // A set OnPaintDot does all the drawing. It gets the centre moved by (-1, -2) and the place's
    // last drawn rect, and the rect it leaves is used as the extent.
    if (OnPaintDot) {
        TRect used = place.drawn;
        OnPaintDot(p, code, centreX - 1, centreY - 2, used);
        return used;
    }
    // Bold is used only at the smallest label step and outside the Italian notation; the point
    // size is 8, 10, 12 or 14 by step.
    const bool bold = LabelSizeStep == 0 && TextNotationSystem != txItalian;
    QFont font = this->font();
    font.setPointSize(8 + 2 * std::clamp(LabelSizeStep, 0, 3));
    font.setBold(bold);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QString text = QString::fromStdString(labelText(code, m_spellingKey));
    const QString sample =
        IsNoteLabelMark(code) ? QString::fromStdString(WidestNameSample()) : QStringLiteral("VII");
    // The dot is sized from the widest sample, not from this label, so every dot of a kind is the
    // same size.
    const int refWidth = metrics.horizontalAdvance(sample);
    const int refHeight = metrics.height();

    TRect r = MakeSquare(dotRect, GetValue(viDotSize));
    // The dot grows one pixel on every side until the sample has 4 pixels of room in each
    // direction.
    while (r.width() < refWidth + 4 || r.height() < refHeight + 4)
        r = r.grown(1);
    const bool bare = IsNoteNameMark(code);
    if (bare) {
        // A bare note name has no disc. It is lifted by half its height plus half the string's
        // index, and moved 2 pixels toward the headstock side unless it is an open string.
        const int dy = 2 - (r.height() / 2 + place.string / 2);
        const int dx = place.fret == 0 ? 0 : (GetFlag(flHeadstockRight) ? 2 : -2);
        r = keptOnBoard({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}, width(), height());
    } else {
        r = keptOnBoard(r, width(), height());
        QColor fill = QColor::fromRgb(GroupColour(code));
        QColor outline = Qt::white;
        // Red and yellow degree ranges fill and outline in their own colour. Group degrees and
        // outlined fingers get a black outline on the group colour; other codes keep a white one.
        if (MarkWithin(code, mkFirstRedDegree, mkFirstYellowDegree - 1))
            fill = outline = QColor::fromRgb(MarkPalette::Red);
        else if (MarkWithin(code, mkFirstYellowDegree, mkFirstGroupDegree - 1))
            fill = outline = QColor::fromRgb(MarkPalette::Yellow);
        else if (MarkWithin(code, mkFirstGroupDegree, mkLastDegree) ||
                 MarkWithin(code, mkFirstOutlinedFinger, mkLastLabelled))
            outline = Qt::black;
        p.setPen(outline);
        p.setBrush(fill);
        drawEllipseIn(p, r);
        p.setPen(Qt::black);
    }
    // The full extent is kept before the box is shrunk to place the text.
    const TRect used = r;
    const int textWidth = metrics.horizontalAdvance(text);
    // The box shrinks evenly from both sides until the text plus one pixel fills it, so the text's
    // left edge lands near where a centred text would start.
    while (textWidth + 1 < r.width()) {
        r.Left += 1;
        r.Right -= 1;
    }
    while (metrics.height() + 1 < r.height()) {
        r.Top += 1;
        r.Bottom -= 1;
    }
    // Integer half of the dot margin, one more for bold, two less for finger labels, as a nudge to
    // the right.
    const int shift = (DotMargin + (bold ? 1 : 0) - (IsFingerMark(code) ? 2 : 0)) / 2;
    const QRect textBox(r.Left + shift, r.Top, used.Right - r.Left, used.Bottom - r.Top);
    // The clip keeps glyphs from spilling outside the mark's extent.
    p.setClipRect(toQRect(used));
    if (bare)
        drawOutlinedText(p, textBox, text, LabelTextColour);
    else
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop, text);
    p.setClipping(false);
    return used;
}

// ---------------------------------------------------------------- area frame

void TVGuitar::UpdateAreaFrame()
{
    if (!boardCurrent())
        return;
    guarded("TVG.URB1", [this] {
        // The stored area is kept inside the board before it is framed.
        int area[4] = {GetOption(opFromFret), GetOption(opToFret), GetOption(opFromString),
                       GetOption(opToString)};
        // The area options are clamped into the shown strings and frets and written back, so later
        // hit tests use the clamped area.
        area[opToString] = std::min(area[opToString], LastString());
        area[opFromString] = std::max(area[opFromString], FirstString());
        area[opFromFret] = std::max(area[opFromFret], GetValue(viFretMin));
        area[opToFret] = std::min(area[opToFret], GetValue(viFretMax));
        for (int i = 0; i < 4; ++i)
            SetOption(i, area[i]);
        if (area[opFromFret] > area[opToFret] || area[opFromString] > area[opToString])
            return;

        const int first = FirstString();
        const int last = LastString();
        auto cell = [this](int s, int f) { return Position(PositionIndex(s, f)).cell; };
        TRect frame;
        const int from = area[opFromFret];
        // The frame's nut-side edge sits 7 pixels into the first fret's cell, or 2 when the area
        // starts at the open strings.
        const int inset = from > 0 ? 7 : 2;
        if (!GetFlag(flHeadstockRight)) {
            frame.Left = cell(first, from).Left + inset;
            frame.Right = cell(first, area[opToFret]).Right + 7;
        } else {
            frame.Left = cell(first, area[opToFret]).Left - 9;
            frame.Right = cell(first, from).Right - inset;
        }
        // The rows are measured at fret 1, or at the first shown fret when that is higher,
        // whenever fretMin is no more than MaxFret.
        const int rowFret = std::clamp(1, GetValue(viFretMin), MaxFret);
        const int fromString = area[opFromString];
        const int toString = area[opToString];
        const int nearEdge = fromString == first ? 1 : 0;
        const int farEdge = toString == last ? 1 : 0;
        // With the first string at the bottom, the area's first string gives the frame's bottom
        // and its last string the top.
        if (!GetFlag(flFirstStringDown)) {
            frame.Top = cell(fromString, rowFret).Top + (nearEdge ? 4 : -2);
            frame.Bottom = cell(toString, rowFret).Bottom + (farEdge ? -2 : 2);
        } else {
            frame.Bottom = cell(fromString, rowFret).Bottom + (nearEdge ? -2 : 2);
            frame.Top = cell(toString, rowFret).Top + (farEdge ? 4 : -2);
        }
        if (frame.Top == 4)
            frame.Top = 2;
        const bool shown = GetFlag(flShowArea);
        // When the same frame is already shown, nothing changes.
        if (frame == m_areaFrame && shown && m_frameDrawn)
            return;

        // Off with the old frame, edge by edge, and the marks it crossed back on.
        const TRect old = m_areaFrame;
        if (m_frameDrawn) {
            m_frameDrawn = false;
            // Only the four one-pixel edges are erased, each grown by one, so marks inside the
            // frame are left alone.
            const TRect edges[4] = {{old.Left, old.Top, old.Right, old.Top + 1},
                                    {old.Left, old.Bottom - 1, old.Right, old.Bottom},
                                    {old.Left, old.Top, old.Left + 1, old.Bottom},
                                    {old.Right - 1, old.Top, old.Right, old.Bottom}};
            for (const TRect& edge : edges)
                restoreClipped(edge.grown(1));
            // m_frameArea holds the area of the frame last drawn, so its border marks are the ones
            // redrawn.
            redrawBorderMarks(m_frameArea);
        }
        m_areaFrame = frame;
        std::copy(std::begin(area), std::end(area), m_frameArea);
        if (!shown)
            return;
        drawFrame();
        m_frameDrawn = true;
        // The border marks are drawn again after the new frame, so they lie on top of it.
        redrawBorderMarks(m_frameArea);
    });
}

void TVGuitar::redrawBorderMarks(const int area[4])
{
    guarded("TVG.URB2", [&] {
        auto redraw = [this](int s, int f) {
            if (s < FirstString() || s > LastString() || f < 0 || f > MaxFret)
                return;
            const int index = PositionIndex(s, f);
            PositionRecord& place = Position(index);
            if (place.mark == 0)
                return;
            const uint8_t mark = place.mark;
            // Clearing the mark and drawing erases it, with frame and neighbours; putting it back
            // and drawing again paints it fresh.
            place.mark = 0;
            DrawMark(index);
            place.mark = mark;
            DrawMark(index);
        };
        // Each border cell is visited once: both end frets on every string of the area, then the
        // frets between them on the first and last strings.
        for (int s = area[opFromString]; s <= area[opToString]; ++s) {
            redraw(s, area[opFromFret]);
            if (area[opToFret] != area[opFromFret])
                redraw(s, area[opToFret]);
        }
        for (int f = area[opFromFret] + 1; f < area[opToFret]; ++f) {
            redraw(area[opFromString], f);
            if (area[opToString] != area[opFromString])
                redraw(area[opToString], f);
        }
    });
}

// ---------------------------------------------------------------- hover and clicks

int TVGuitar::scanPlaceAt(QPoint point) const
{
    // Frets are searched before strings, so where hit rects overlap, the lower fret wins. Places
    // without a note are never hit.
    for (int f = GetValue(viFretMin); f <= GetValue(viFretMax); ++f)
        for (int s = FirstString(); s <= LastString(); ++s) {
            const int index = PositionIndex(s, f);
            const PositionRecord& place = Position(index);
            if (place.note > 0 && place.hit.contains(point.x(), point.y()))
                return index;
        }
    return -1;
}

TVGuitar::HitResult TVGuitar::HitTest(QPoint point) const
{
    HitResult result;
    const int index = scanPlaceAt(point);
    if (index < 0)
        return result;
    const PositionRecord& place = Position(index);
    result.index = index;
    result.note = place.note;
    result.flags = place.flags;
    // A place outside the stored area options is flagged, though it was still hit.
    const bool outside = place.fret < GetOption(opFromFret) || place.fret > GetOption(opToFret) ||
                         place.string < GetOption(opFromString) || place.string > GetOption(opToString);
    if (outside)
        result.flags |= cfOutside;
    return result;
}

void TVGuitar::drawHover(int index, bool announce)
{
    // The locked place cannot get the hover; hovering any other place ends the lock.
    if (!validIndex(index) || index == m_lockedIndex || !boardCurrent())
        return;
    m_lockedIndex = -1;
    guarded("TVG.HS", [&] {
        const PositionRecord& place = Position(index);
        if (place.note <= 0 || place.cell.isEmpty())
            return;
        TRect r = place.dot;
        // With the first string down, strings from 3 on have their hover two pixels lower.
        if (GetFlag(flFirstStringDown) && place.string > 2) {
            r.Top += 2;
            r.Bottom += 2;
        }
        // Mode 0 draws a red dot 4 pixels smaller than a mark. Any other mode draws a note-name
        // label whose form depends on the mode's sign, and the erase area grows to the label's
        // extent.
        if (HoverNameMode == 0)
            r = MakeSquare(r, GetValue(viDotSize) - 4);
        m_hoverSaved = r.grown(HoverMargin);
        m_hoverIndex = index;
        QPainter p(&m_screen);
        if (HoverNameMode != 0) {
            const int code = NoteDotMark(PitchClassOf(place.note), HoverNameMode > 0);
            m_hoverSaved = unite(m_hoverSaved, drawLabelledDot(p, code, place, r));
        } else {
            p.setPen(Qt::black);
            p.setBrush(QColor::fromRgb(MarkPalette::Red));
            drawEllipseIn(p, r.grown(-1));
        }
        p.end();
        screenChanged(m_hoverSaved);
        if (!announce)
            return;
        // Only an announced hover is timed and reported through OnHover with its note.
        HoverTime = ticks();
        if (OnHover)
            OnHover(this, place.note);
    });
}

void TVGuitar::removeHover(bool announce)
{
    if (m_hoverIndex < 0)
        return;
    const int index = m_hoverIndex;
    // The index is cleared before the erase, so SetMarkAt's DrawMark does not lift the hover
    // again.
    m_hoverIndex = -1;
    guarded("TVG.HC", [&] {
        const TRect erased = m_hoverSaved.grown(1);
        restore(erased);
        redrawFrameInside(erased);
        redrawMarksCrossing(erased, index);
        PositionRecord& place = Position(index);
        // The stored mark is cleared first because SetMarkAt returns early on an unchanged code;
        // this way the mark the hover covered is drawn again.
        if (place.mark != 0) {
            const uint8_t mark = place.mark;
            place.mark = 0;
            SetMarkAt(place.string, place.fret, mark);
        }
    });
    if (!announce)
        return;
    // A HoverTime of 0 stops HoverTimeout from acting; OnHover gets -1 for no note.
    HoverTime = 0;
    if (OnHover)
        OnHover(this, -1);
}

void TVGuitar::HideHover()
{
    removeHover();
}

void TVGuitar::LockHover(int string, int fret)
{
    if (fret < 0 || fret > MaxFret)
        return;
    // Only the fret is range-checked here, not the string.
    m_lockedIndex = PositionIndex(string, fret);
    if (m_hoverIndex == m_lockedIndex)
        removeHover();
}

void TVGuitar::HoverTimeout(uint32_t ms)
{
    // Untimed hovers (HoverTime 0) are never timed out; the unsigned difference stays right across
    // a tick wrap.
    if (m_hoverIndex >= 0 && HoverTime != 0 && ticks() - HoverTime > ms)
        removeHover();
}

void TVGuitar::mouseMoveEvent(QMouseEvent* event)
{
    guarded("TVG.MMM", [&] {
        if (!Hover) {
            removeHover();
            return;
        }
        // No hover is drawn while the board is stale, since hit rects and screen may be out of
        // date.
        if (!boardCurrent())
            return;
        const int index = scanPlaceAt(event->position().toPoint());
        // Staying on the same place only renews its hover time.
        if (index == m_hoverIndex) {
            if (index >= 0)
                HoverTime = ticks();
            return;
        }
        removeHover();
        if (index >= 0)
            drawHover(index);
    });
}

void TVGuitar::leaveEvent(QEvent* event)
{
    removeHover();
    TVInstrument::leaveEvent(event);
}

void TVGuitar::mousePressEvent(QMouseEvent* event)
{
    // A click renews a timed hover.
    if (HoverTime != 0)
        HoverTime = ticks();
    if (!OnClick)
        return;
    // The board is brought up to date first, which lays the board out again, so hit testing uses
    // the current places.
    if (!boardCurrent())
        Paint();
    const QPoint point = event->position().toPoint();
    const HitResult hit = HitTest(point);
    if (hit.note <= 0)
        return;
    int flags = hit.flags | PressFlags(*event);
    if (hit.note < GetValue(viLowestNote) || hit.note > GetValue(viHighestNote))
        flags |= cfOutOfRange;
    if (IsAccidental(hit.note))
        flags |= cfAccidental;
    if (!Enabled())
        flags |= cfDisabled;
    // NoteSet has one bit per pitch class; a note whose bit is clear counts as outside.
    if ((NoteSet & (1u << PitchClassOf(hit.note))) == 0)
        flags |= cfOutside;
    OnClick(this, point, hit.note, flags);
}
