// Note names shown over the whole board ("Show notes") on the program's own
// woods: a light one (maple, black inlays) and a dark one (ebony, white
// inlays), drawn by the control's own text labels and by the glyph sheets.
#include "fretboardfixture.h"

#include "instrument/jpgimage.h"
#include "instrument/markcodes.h"
#include "instrument/noteglyph.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

using namespace fretboard_test;

namespace {

const QString PicturesDir = QStringLiteral(QUILLON_SOURCE_DIR "/src/content/data/pictures/");

struct Wood {
    const char* file;
    bool light;
};
const Wood Maple{"fbd/10 MAPLE.jpg", true};
const Wood Ebony{"fbd/40 EBONY.jpg", false};

enum class Labels { Text, Glyphs };

QImage woodPicture(const Wood& wood)
{
    QFile file(PicturesDir + QLatin1String(wood.file));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TJpgImage holder;
    holder.SetPixelFormat(jf8Bit);
    return holder.LoadFromData(file.readAll()) ? holder.Picture() : QImage();
}

QImage sheet(const char* name)
{
    return QImage(PicturesDir + QStringLiteral("res/") + QLatin1String(name))
        .convertToFormat(QImage::Format_RGB32);
}

struct Look {
    bool mirrored = false; // headstock right and first string down
    bool dotsHidden = false;
    int bassStrings = 0; // a guitar when 0
    int height = 157;    // the board's height in the window
};

// The board as the program shows it with this wood and every place named.
struct NamedBoard : Board {
    QImage glyphs = sheet("BIGNOTESET.BMP");
    QImage outlines = sheet("OUTLINE2.BMP");

    NamedBoard(const Wood& wood, Labels labels, Look look = {}) : Board(889, look.height)
    {
        if (look.bassStrings > 0) {
            guitar.SetOption(GuitarModel::opBassStrings, look.bassStrings);
            guitar.SetFlag(GuitarModel::flBass, true);
        }
        const bool mirrored = look.mirrored;
        guitar.SetDotsHidden(look.dotsHidden);
        guitar.SetWoodPicture(woodPicture(wood));
        guitar.SetFlag(GuitarModel::flStringShadows, wood.light);
        guitar.SetFretColour(wood.light ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0));
        guitar.SetInlayDotColour(wood.light ? Qt::black : Qt::white);
        guitar.SetFlag(GuitarModel::flHeadstockRight, mirrored);
        guitar.SetFlag(GuitarModel::flFirstStringDown, mirrored);
        if (labels == Labels::Glyphs) {
            guitar.OnPaintDot = [this](QPainter& p, int mark, int x, int y, TRect& used) {
                used = DrawNoteGlyph(p, mark, gnEnglish, x, y, glyphs, outlines);
            };
        }
        guitar.Render();
        for (int s = guitar.FirstString(); s <= guitar.LastString(); ++s)
            for (int f = 0; f <= lastFret(); ++f)
                guitar.SetMarkAt(s, f, NoteNameMark(guitar.NoteAt(s, f) % 12, true));
    }
    int lastFret() const { return guitar.GetValue(GuitarModel::viFretMax); }
    const QImage& screen() const { return guitar.Screen(); }
    const QImage& board() const { return guitar.BoardPicture(); }
};

QRect toQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.width(), r.height());
}

enum class Change { Darker, Lighter };

// Pixels of `area` where the names made the picture at least 100 levels
// darker or lighter than the board was.
int changedPixels(const NamedBoard& b, QRect area, Change wanted)
{
    area &= b.screen().rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int change = qGray(b.screen().pixel(x, y)) - qGray(b.board().pixel(x, y));
            if (wanted == Change::Darker ? change <= -100 : change >= 100)
                ++count;
        }
    return count;
}

// Pixels of `area` the names drew in their letters' own colour: white text,
// black glyphs (the outline or halo around them is not counted).
int letterPixels(const NamedBoard& b, QRect area, Labels labels)
{
    area &= b.screen().rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = b.screen().pixel(x, y);
            if (pixel == b.board().pixel(x, y))
                continue;
            if (labels == Labels::Text ? qGray(pixel) >= 200 : qGray(pixel) <= 55)
                ++count;
        }
    return count;
}

// On a light ground a name shows by its dark strokes, on a dark one by its light ones.
Change standingOut(bool lightGround)
{
    return lightGround ? Change::Darker : Change::Lighter;
}

struct Inlay {
    int fret;
    QRect box;
};

std::vector<Inlay> inlays(const NamedBoard& b)
{
    std::vector<Inlay> found;
    const FretGeometry& g = b.guitar.Geometry();
    const int gap = g.StringY[2] - g.StringY[1];
    for (int fret : InlayFrets) {
        if (fret > b.lastFret())
            continue;
        const int x = g.FretX[static_cast<size_t>(fret - 1)] +
                      (g.FretX[static_cast<size_t>(fret)] - g.FretX[static_cast<size_t>(fret - 1)]) / 2;
        for (int y : InlayDotYs(b.guitar.height(), gap, b.guitar.StringCount(), fret % 12 == 0))
            found.push_back({fret, QRect(x - 4, y - 4, 9, 9)}); // inside the 12-pixel disc
    }
    return found;
}

class FretboardNames : public ::testing::TestWithParam<Labels> {};

// Away from the inlays every name stands out from the wood around it.
TEST_P(FretboardNames, EveryNameStandsOutFromLightAndDarkWood)
{
    for (const Wood& wood : {Maple, Ebony}) {
        SCOPED_TRACE(wood.file);
        NamedBoard b(wood, GetParam());
        ASSERT_FALSE(b.board().isNull());
        const std::vector<Inlay> dots = inlays(b);
        for (int s = b.guitar.FirstString(); s <= b.guitar.LastString(); ++s)
            for (int f = 0; f <= b.lastFret(); ++f) {
                const QRect drawn = toQRect(b.place(s, f).drawn);
                bool onInlay = false;
                for (const Inlay& dot : dots)
                    onInlay = onInlay || drawn.intersects(dot.box.adjusted(-2, -2, 2, 2));
                if (onInlay)
                    continue;
                EXPECT_GE(changedPixels(b, drawn, standingOut(wood.light)), 6)
                    << "string " << s << " fret " << f << " drawn " << drawn.x() << "," << drawn.y();
            }
    }
}

// A name over an inlay dot is drawn above it and stands out from the dot:
// where its letters cross the dot on a board without dots, the board with
// them shows strokes of the dot's opposite shade there.
TEST_P(FretboardNames, NamesOverInlaysStandOutFromTheDot)
{
    for (const Wood& wood : {Maple, Ebony}) {
        int crossed = 0;
        // The inlays lie between strings: on a low board the names of the
        // strings beside them reach over the dots.
        for (int bassStrings : {0, 5}) {
            SCOPED_TRACE(testing::Message() << wood.file << (bassStrings ? " bass" : " guitar"));
            constexpr int LowBoard = 100;
            const NamedBoard plain(wood, GetParam(),
                                   {.dotsHidden = true, .bassStrings = bassStrings, .height = LowBoard});
            const NamedBoard dotted(wood, GetParam(), {.bassStrings = bassStrings, .height = LowBoard});
            for (const Inlay& dot : inlays(dotted)) {
                if (letterPixels(plain, dot.box, GetParam()) < 3)
                    continue;
                ++crossed;
                // The dots are black on maple and white on ebony.
                EXPECT_GE(changedPixels(dotted, dot.box, standingOut(!wood.light)), 3)
                    << "inlay of fret " << dot.fret;
            }
        }
        EXPECT_GT(crossed, 0) << "no name crosses an inlay on " << wood.file << ": the probe proves nothing";
    }
}

// Names of the outer strings and of the first and last fret stay whole.
TEST_P(FretboardNames, NamesAtTheEdgesOfTheBoardAreNotCut)
{
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "headstock right, first string down" : "headstock left, first string up");
        NamedBoard b(Ebony, GetParam(), {.mirrored = mirrored});
        const QRect boardRect(0, 0, b.guitar.width(), b.guitar.height());
        for (int s : {b.guitar.FirstString(), 3, b.guitar.LastString()})
            for (int f : {0, 1, 10, b.lastFret()}) {
                const QRect drawn = toQRect(b.place(s, f).drawn);
                EXPECT_FALSE(drawn.isEmpty());
                EXPECT_TRUE(boardRect.contains(drawn))
                    << "string " << s << " fret " << f << " drawn " << drawn.x() << "," << drawn.y() << " "
                    << drawn.width() << "x" << drawn.height();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, FretboardNames, ::testing::Values(Labels::Text, Labels::Glyphs),
                         [](const ::testing::TestParamInfo<Labels>& param) {
                             return std::string(param.param == Labels::Text ? "Text" : "Glyphs");
                         });

} // namespace
