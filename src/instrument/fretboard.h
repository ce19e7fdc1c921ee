#pragma once

#include "instrument/fretgeometry.h"
#include "instrument/fretpictures.h"
#include "instrument/guitarmodel.h"
#include "instrument/markcolours.h"
#include "instrument/tvinstrument.h"

#include <QColor>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <functional>

class QPainter;

// The fretboard control: a drawn board of the current instrument, marks on
// its places, the drill area's frame, a hover label and clicks reported with
// the place's note and flags.
//
// The empty board is rendered into a picture once per layout (size, kind or
// look change). What the user sees is a second picture: the board with the
// frame, marks and hover label drawn on it. Marks are drawn onto it and
// erased by copying back from the board picture, so a mark never costs a
// board repaint.
class TVGuitar : public TVInstrument, public GuitarModel {
    Q_OBJECT

public:
    using HoverHandler = std::function<void(TVGuitar* sender, int hoverNote)>;
    // Draws a labelled dot near (x, y) and sets usedR to what it touched.
    using PaintDotHandler = std::function<void(QPainter& canvas, int mark, int x, int y, TRect& usedR)>;

    struct HitResult {
        int note = 0;
        int flags = 0;
        int index = -1;
    };

    explicit TVGuitar(QWidget* parent = nullptr);

    // Pictures handed in by the program; the fret wire and strings are built here.
    void SetWoodPicture(const QImage& wood);
    void SetNutPicture(const QImage& nut);
    const FretPictures& Pictures() const { return m_pictures; }
    void SetFretColour(QColor colour);
    QColor FretColour() const { return m_fretColour; }
    void SetInlayDotColour(QColor colour);
    QColor InlayDotColour() const { return m_inlayColour; }
    void SetBackgroundColour(QColor colour);
    QColor BackgroundColour() const { return m_background; }
    QColor LabelTextColour = QColor::fromRgb(MarkPalette::White);
    // Look options without a numbered flag; each repaints.
    void SetFretless(bool on);
    void SetFiled(bool on);
    void SetDotsHidden(bool on);

    // Draws everything again at the next paint.
    void Repaint() { RepaintBoard(); }
    // FretMin, FretMax, strings and dot size: the board is laid out again at
    // the next paint, which the caller asks for.
    void SetValue(int index, int value) override;

    // The geometry of the current size; Paint() runs it first.
    void Layout();
    // Renders the board picture and the screen (board, frame, marks, hover).
    void Paint();
    const FretGeometry& Geometry() const { return m_geometry; }
    const QImage& BoardPicture() const { return m_board; }
    const QImage& Screen() const { return m_screen; }
    // The screen as it is now, painting first when the board is out of date.
    QImage Render();

    // The two strips beside the board.
    void SetStrips(QWidget* sideDots, QWidget* fretNumbers);
    void PaintSideDots(QPainter& canvas, int width, int height) const;
    void PaintFretNumbers(QPainter& canvas) const;

    // Marks.
    void SetMarkAt(int string, int fret, int mark);
    int MarkAt(int string, int fret) const;
    void SetMarkOfNote(int note, int mark);
    int MarkOfNote(int note) const;
    void ClearMarks();
    void RedrawMarks();
    void DrawMark(int index);

    // The drill area's frame.
    void UpdateAreaFrame();
    TRect AreaFrame() const { return m_areaFrame; }
    bool FrameDrawn() const { return m_frameDrawn; }

    // Hover and clicks.
    void LockHover(int string, int fret);
    void HideHover();
    void HoverTimeout(uint32_t ms);
    int HoverIndex() const { return m_hoverIndex; }
    HitResult HitTest(QPoint point) const;

    bool Hover = false;
    bool AllPositions = false;
    int HoverNameMode = 0; // 0 red dot, > 0 sharp label, < 0 flat label
    // The major key whose letters the note names take (-1: none), so that
    // G-flat major names its B "Cb"; a change draws the names again.
    void SetSpellingKey(int keyTonic);
    int SpellingKey() const { return m_spellingKey; }
    int DotMargin = 0;
    int LabelSizeStep = 0; // label font 8 + 2 * step points
    HoverHandler OnHover;
    PaintDotHandler OnPaintDot;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void RepaintBoard() override;
    void RepaintStrips() override;
    void InvalidateBoard() override { RepaintBoard(); }

private:
    bool boardCurrent() const;
    int stringThickness(int string) const;
    void paintBackground(QPainter& p);
    void paintInlays(QPainter& p);
    void paintStringShadows();
    void paintFrets(QPainter& p);
    void paintFretWire(QPainter& p, int fret);
    void paintNut(QPainter& p);
    void paintStrings(QPainter& p);
    int inlayX(int fret) const;

    void restore(const TRect& rect);
    void restoreClipped(const TRect& rect);
    void redrawFrameInside(const TRect& rect);
    void drawFrame();
    void redrawBorderMarks(const int area[4]);
    void drawPlainDot(QPainter& p, PositionRecord& place, int code);
    void drawFigure(QPainter& p, PositionRecord& place, int k);
    void drawStar(QPainter& p, PositionRecord& place);
    TRect drawLabelledDot(QPainter& p, int code, const PositionRecord& place, const TRect& dotRect);
    // Quietly (announce false): no OnHover and no new hover time, for redraws.
    void drawHover(int index, bool announce = true);
    void removeHover(bool announce = true);
    void redrawMarksCrossing(const TRect& erased, int except);
    int scanPlaceAt(QPoint point) const;
    void screenChanged(const TRect& rect);
    bool validIndex(int index) const { return index >= 0 && index < PositionCount; }

    FretPictures m_pictures;
    QColor m_fretColour = QColor::fromRgb(MarkPalette::Silver);
    QColor m_inlayColour = QColor::fromRgb(MarkPalette::Yellow);
    QColor m_background = QColor::fromRgb(MarkPalette::Black);
    FretGeometry m_geometry;
    QImage m_board;
    QImage m_screen;
    bool m_boardValid = false;

    QPointer<QWidget> m_sideDots;
    QPointer<QWidget> m_fretNumbers;

    int m_hoverIndex = -1;
    int m_spellingKey = -1;
    int m_lockedIndex = -1;
    TRect m_hoverSaved;
    TRect m_areaFrame{1, 1, 1, 1};
    bool m_frameDrawn = false;
    int m_frameArea[4] = {0, 0, 0, 0}; // the area the drawn frame belongs to
};
