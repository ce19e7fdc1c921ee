/*
 * Tests the generated fretboard map pictures that the page engine serves by name: full status
 * maps, single fret columns, single string rows, the position-mark ruler and the separator line.
 * Each picture is fetched through engine.ImageRequest and decoded back from its BMP bytes. The
 * fixture's user records answers whose colours must then appear in the right cells. Sizes follow
 * the instrument kind and fret count, rows follow the string order, and a '#' or 'b' after the
 * number picks which spelling's colours are shown.
 */
#include "pagefixture.h"

#include "pages/mappictures.h"

#include <gtest/gtest.h>

namespace {

using pagetest::decodeBmp;
using pagetest::PageFixture;
using pagetest::pixelBgr;
using pagetest::setKind;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
// As the tests below show, cells the map does not keep, and cells drawn without colours, come out
// in this grey.
constexpr uint32_t Grey = 0xD0D0D0;

class MapPictures : public PageFixture {
protected:
    // The picture as another reader sees the bytes the engine hands out.
    QImage request(const std::string& name)
    {
        std::string stream;
        // A failed request returns a null QImage, which the size and pixel checks then reject.
        if (!engine.ImageRequest(name, stream))
            return {};
        // Every served picture must start with the BMP signature.
        EXPECT_EQ(stream.substr(0, 2), "BM") << name;
        return decodeBmp(stream);
    }

    static int blackPixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += pixelBgr(image, x, y) == Black ? 1 : 0;
        return count;
    }

    // Records the same answer `times` times for the family of the fixture's instrument; the second
    // RecordAnswer argument is false in every call here.
    void answer(int string, int fret, bool flat, bool right, int times)
    {
        for (int i = 0; i < times; ++i)
            user.RecordAnswer(right, false, TUser::FamilyOf(instrument), flat, string, fret);
    }
};

TEST(MapColumns, TableOfLeftEdges)
{
    // Columns narrow towards the high frets: the first is 16 wide, the next 30, and each after
    // that a little less, down to 5 at the end.
    const int expected[] = {0,   16,  46,  75,  103, 130, 156, 181, 205, 228, 250, 271, 291, 310,
                            328, 345, 361, 376, 390, 403, 415, 426, 436, 445, 453, 460, 466, 471};
    for (int i = 0; i < TMapPictures::ColumnCount; ++i)
        EXPECT_EQ(TMapPictures::ColumnX(i), expected[i]) << i;
}

TEST_F(MapPictures, SizesFollowTheInstrument)
{
    struct Case {
        GuitarModel::Kind kind;
        int frets;
        const char* name;
        int width;
        int height;
    };
    // Widths follow ColumnX. A status map is ColumnX(frets + 2) wide, so 19 frets give 426 and 24
    // give 466. fret_5 is ColumnX(6) - ColumnX(5) = 26 wide, and '!' halves that to 13. Status and
    // fret pictures are 16 pixels per string plus a 10 pixel strip: 106 for six strings, 90 for
    // five and 74 for four.
    const Case cases[] = {
        {GuitarModel::kGuitar, 19, "fret_0.bmp.7#", 16, 106},
        {GuitarModel::kGuitar, 19, "fret_!0.bmp.7#", 8, 106},
        {GuitarModel::kGuitar, 19, "FRET_5.BMP.2", 26, 106},
        {GuitarModel::kGuitar, 19, "fret_!5.bmp.2b", 13, 106},
        {GuitarModel::kGuitar, 19, "status.bmp.3", 426, 106},
        {GuitarModel::kGuitar, 24, "STATUS.BMP.4#", 466, 106},
        {GuitarModel::kGuitar, 19, "string_3.bmp.2#", 426, 16},
        {GuitarModel::kGuitar, 13, "dotline.bmp", 345, 10},
        {GuitarModel::kGuitar, 19, "vert_line.bmp", 1, 106},
        {GuitarModel::kBass4, 19, "vert_line.bmp", 1, 74},
        {GuitarModel::kBass5, 19, "vert_line.bmp", 1, 74},
        {GuitarModel::kBass6, 19, "vert_line.bmp", 1, 74},
        {GuitarModel::kCustom, 19, "vert_line.bmp", 1, 106},
        {GuitarModel::kMandolin, 19, "vert_line.bmp", 1, 106},
        {GuitarModel::kBass4, 19, "status.bmp.1#", 426, 74},
        {GuitarModel::kBass5, 15, "status.bmp.1#", 376, 90},
        {GuitarModel::kBass6, 19, "fret_1.bmp.1", 30, 106},
        {GuitarModel::kMandolin, 19, "fret_1.bmp.1", 30, 74},
    };
    for (const Case& c : cases) {
        GuitarModel model;
        setKind(model, c.kind);
        model.SetValue(GuitarModel::viFretMax, c.frets);
        state.SetInstrument(model);
        const QImage picture = request(c.name);
        EXPECT_EQ(picture.size(), QSize(c.width, c.height)) << c.name << " kind " << c.kind;
    }
    // The loop changed the instrument in the shared state, so the fixture's own instrument is put
    // back.
    state.SetInstrument(instrument);
}

TEST_F(MapPictures, UnusableNamesYieldNothing)
{
    // A missing or out-of-range number, a letter in place of a number, or a name without '.bmp'
    // makes the request fail.
    for (const char* name :
         {"fret_.bmp.1", "fret_!.bmp", "fret_99.bmp.1", "string_x.bmp", "string_.bmp", "status"}) {
        std::string stream = "x";
        EXPECT_FALSE(engine.ImageRequest(name, stream)) << name;
        // A failed request also clears the output stream.
        EXPECT_EQ(stream, "") << name;
    }
}

TEST_F(MapPictures, CellsHaveTheProfilesColoursForTheAskedSpelling)
{
    answer(1, 0, false, false, 1); // a sharp miss on the open first string
    answer(2, 1, true, true, 11);  // a long run of right flat answers at fret 1 of string 2
    answer(3, 3, true, true, 2);
    // Each colour is taken with the spelling its answer was recorded with: 0 for the sharp miss
    // and 1 for the flat answers.
    const uint32_t miss = user.CellColour(1, 0, 0, MapFamily::Guitar);
    const uint32_t green = user.CellColour(2, 1, 1, MapFamily::Guitar);
    const uint32_t yellowish = user.CellColour(3, 3, 1, MapFamily::Guitar);
    // After eleven right answers the cell is pure green; the miss only needs to differ from White.
    ASSERT_EQ(green, 0x00FF00u);
    ASSERT_NE(miss, White);

    const QImage sharp = request("STATUS.BMP.4#");
    // Without '#' the name gives the flat picture here, so each map shows only the cells of its
    // own spelling and leaves the rest White.
    const QImage flat = request("status.bmp.3");
    ASSERT_FALSE(sharp.isNull());
    ASSERT_FALSE(flat.isNull());
    const auto cell = [](const QImage& map, int row, int fret) {
        // Samples a point 3 pixels into the column and 6 pixels into the 16 pixel row, away from
        // the grid lines.
        return pixelBgr(map, TMapPictures::ColumnX(fret) + 3, row * 16 + 6);
    };
    EXPECT_EQ(cell(sharp, 0, 0), miss);
    EXPECT_EQ(cell(flat, 0, 0), White);
    EXPECT_EQ(cell(flat, 1, 1), green);
    EXPECT_EQ(cell(sharp, 1, 1), White);
    EXPECT_EQ(cell(flat, 2, 3), yellowish);
    EXPECT_EQ(cell(flat, 2, 4), Grey) << "frets the map does not keep";
    EXPECT_EQ(cell(flat, 5, 20), Grey);

    // Single columns and rows show the same colours.
    EXPECT_EQ(pixelBgr(request("fret_1.bmp.12b"), 5, 16 + 6), green);
    EXPECT_EQ(pixelBgr(request("fret_!0.bmp.12#"), 3, 6), miss);
    EXPECT_EQ(pixelBgr(request("fret_1-.bmp.12b"), 5, 16 + 6), Grey) << "\"-\": no colours";
    // A string row is a single 16 pixel row, so only the fret column decides the position.
    EXPECT_EQ(pixelBgr(request("string_2.bmp.5b"), TMapPictures::ColumnX(1) + 3, 6), green);
    EXPECT_EQ(pixelBgr(request("string_2.bmp.5#"), TMapPictures::ColumnX(1) + 3, 6), White);

    // The bass keeps its own map.
    setKind(instrument, GuitarModel::kBass4);
    // After switching to a four-string bass the guitar answers no longer show on the map.
    EXPECT_EQ(cell(request("status.bmp.3"), 1, 1), White);
}

TEST_F(MapPictures, RowsFollowTheFretboardsStringOrder)
{
    answer(1, 2, false, true, 11);
    // With the first string down, string 1 moves from the top row to the last of the six rows.
    instrument.SetFlag(GuitarModel::flFirstStringDown, true);
    const QImage map = request("status.bmp.1#");
    EXPECT_EQ(pixelBgr(map, TMapPictures::ColumnX(2) + 3, 5 * 16 + 6), 0x00FF00u);
    EXPECT_EQ(pixelBgr(map, TMapPictures::ColumnX(2) + 3, 6), White);
}

TEST_F(MapPictures, GridLinesAndTheNut)
{
    const QImage map = request("status.bmp.1#");
    // The nut is two lines, at x 14 and x 16, with white at x 15 between them.
    for (int x : {0, 14, 16, 46, 415}) // column lines, the second nut line at 14
        EXPECT_EQ(pixelBgr(map, x, 6), Black) << x;
    EXPECT_EQ(pixelBgr(map, 15, 6), White);
    // Only the first row has a top line; every row draws its bottom line at y 15 of its band.
    EXPECT_EQ(pixelBgr(map, 30, 0), Black) << "top line of the first string";
    EXPECT_EQ(pixelBgr(map, 30, 15), Black) << "bottom line of each row";
    EXPECT_EQ(pixelBgr(map, 30, 16), White) << "the next row has no top line";

    // The nut column has lines at x 0 and x 14, and a line at the top of each 16 pixel band.
    const QImage nut = request("fret_0.bmp.7#");
    EXPECT_EQ(pixelBgr(nut, 0, 6), Black);
    EXPECT_EQ(pixelBgr(nut, 14, 6), Black);
    EXPECT_EQ(pixelBgr(nut, 14, 100), White) << "lines stop where the marks begin";
    EXPECT_EQ(pixelBgr(nut, 6, 16), Black) << "top line of each string row";
    // 96 is six rows of 16, so this line lies under the last string.
    EXPECT_EQ(pixelBgr(nut, 6, 96), Black) << "and one below the last";
    const QImage narrowNut = request("fret_!0.bmp.7#");
    EXPECT_EQ(pixelBgr(narrowNut, 6, 6), Black);
    // The narrow nut keeps the line at x 6 and leaves x 3 blank.
    EXPECT_EQ(pixelBgr(narrowNut, 3, 6), White);
}

TEST_F(MapPictures, PositionMarksOutsideThePictureAreNotDrawn)
{
    instrument.SetValue(GuitarModel::viFretMax, 13);
    // Thirteen frets make a ruler ColumnX(15) = 345 pixels wide.
    const QImage ruler = request("dotline.bmp.2");
    ASSERT_EQ(ruler.width(), 345);
    // Frets 3, 5, 7, 9: one 2 x 2 mark each; fret 12: two. Frets 15 and beyond lie outside.
    EXPECT_EQ(blackPixels(ruler), 4 * 4 + 2 * 4);
    // The mark sits at the middle of the column, 75 + (103 - 75) / 2 = 89, and covers x 88 to 89
    // and y 4 to 5.
    const int fret3 = TMapPictures::ColumnX(3) + (TMapPictures::ColumnX(4) - TMapPictures::ColumnX(3)) / 2;
    EXPECT_EQ(pixelBgr(ruler, fret3, 5), Black);
    EXPECT_EQ(pixelBgr(ruler, fret3 - 1, 4), Black);
    const int fret12 =
        TMapPictures::ColumnX(12) + (TMapPictures::ColumnX(13) - TMapPictures::ColumnX(12)) / 2;
    // The middle of fret 12 is 291 + 19 / 2 = 300; its two marks lie above and below y 5, which
    // stays white.
    EXPECT_EQ(pixelBgr(ruler, fret12, 7), Black);
    EXPECT_EQ(pixelBgr(ruler, fret12, 3), Black);
    EXPECT_EQ(pixelBgr(ruler, fret12, 5), White);

    instrument.SetValue(GuitarModel::viFretMax, 24);
    // With 24 frets the ruler holds eight single marks and two double ones.
    EXPECT_EQ(blackPixels(request("dotline.bmp.3")), 8 * 4 + 2 * 8);

    // A marked fret column carries its mark in the strip below the rows.
    const QImage fret5 = request("fret_5.bmp.1");
    // In the 26 pixel wide fret 5 column the mark sits at x 13, five pixels above the bottom.
    EXPECT_EQ(pixelBgr(fret5, 13, 106 - 5), Black);
    const QImage fret12column = request("fret_12.bmp.1");
    // The fret 12 column is 19 wide, so its two marks sit at x 9, 3 and 7 pixels above the bottom.
    EXPECT_EQ(pixelBgr(fret12column, 9, 106 - 3), Black);
    EXPECT_EQ(pixelBgr(fret12column, 9, 106 - 7), Black);
    const QImage fret4 = request("fret_4.bmp.1");
    EXPECT_EQ(pixelBgr(fret4, 13, 106 - 5), White);
}

TEST_F(MapPictures, SeparatorLineStopsAboveTheMarks)
{
    // The 1 pixel line is black from y 0 to y 96 and stops at y 97, where the mark strip begins.
    const QImage line = request("vert_line.bmp");
    EXPECT_EQ(pixelBgr(line, 0, 0), Black);
    EXPECT_EQ(pixelBgr(line, 0, 96), Black);
    EXPECT_EQ(pixelBgr(line, 0, 97), White);
}

} // namespace
