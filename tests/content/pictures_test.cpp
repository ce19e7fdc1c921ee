// The stored pictures, read from the source tree as the build packs them:
// their sizes, formats and the features the program's code relies on (key
// bands of the piano pictures, glyph sheet layout, mask cells).
//
// The content module's tests link Qt Core only, so the pictures are read
// here with a small reader of the two formats the generator writes:
// uncompressed Windows bitmaps (1 and 24 bits) and the size of a JPEG frame.
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quillon::test::readFile;

const fs::path PictureDir = fs::path(QUILLON_SOURCE_DIR) / "src/content/data/pictures";

uint32_t le32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint16_t le16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// An uncompressed Windows bitmap, decoded; `error` says why it is not one.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<Rgb> pixels; // top row first
    std::string error;

    const Rgb& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool ink(int x, int y) const { return at(x, y).luma() < 128; }
};

Bitmap readBitmap(const fs::path& path)
{
    Bitmap bmp;
    const std::string data = readFile(path);
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
        bmp.error = "not a bitmap file";
        return bmp;
    }
    const uint32_t pixelOffset = le32(data, 10);
    const uint32_t headerSize = le32(data, 14);
    bmp.width = int32_t(le32(data, 18));
    const int32_t rawHeight = int32_t(le32(data, 22));
    bmp.bits = le16(data, 28);
    const uint32_t compression = le32(data, 30);
    if (headerSize < 40 || le16(data, 26) != 1 || compression != 0 || bmp.width <= 0 || rawHeight == 0 ||
        (bmp.bits != 1 && bmp.bits != 24)) {
        bmp.error = "unexpected header";
        return bmp;
    }
    const bool bottomUp = rawHeight > 0;
    bmp.height = bottomUp ? rawHeight : -rawHeight;
    const size_t stride = (size_t(bmp.width) * size_t(bmp.bits) + 31) / 32 * 4;
    if (pixelOffset + stride * size_t(bmp.height) > data.size()) {
        bmp.error = "pixel data cut short";
        return bmp;
    }
    Rgb palette[2];
    if (bmp.bits == 1) {
        const size_t table = 14 + headerSize;
        for (size_t i = 0; i < 2; ++i)
            palette[i] = {uint8_t(data[table + 4 * i + 2]), uint8_t(data[table + 4 * i + 1]),
                          uint8_t(data[table + 4 * i])};
    }
    bmp.pixels.resize(size_t(bmp.width) * size_t(bmp.height));
    for (int y = 0; y < bmp.height; ++y) {
        const size_t row = pixelOffset + stride * size_t(bottomUp ? bmp.height - 1 - y : y);
        for (int x = 0; x < bmp.width; ++x) {
            Rgb& pixel = bmp.pixels[size_t(y) * size_t(bmp.width) + size_t(x)];
            if (bmp.bits == 24) {
                const size_t p = row + size_t(x) * 3;
                pixel = {uint8_t(data[p + 2]), uint8_t(data[p + 1]), uint8_t(data[p])};
            } else {
                const int bit = (uint8_t(data[row + size_t(x) / 8]) >> (7 - x % 8)) & 1;
                pixel = palette[bit];
            }
        }
    }
    return bmp;
}

struct JpegFrame {
    int width = 0;
    int height = 0;
    int components = 0;
    size_t fileSize = 0;
    bool valid = false;
};

// Walks the JPEG markers up to the first frame header.
JpegFrame readJpegFrame(const fs::path& path)
{
    JpegFrame frame;
    const std::string data = readFile(path);
    frame.fileSize = data.size();
    if (data.size() < 4 || uint8_t(data[0]) != 0xFF || uint8_t(data[1]) != 0xD8)
        return frame;
    size_t at = 2;
    while (at + 9 < data.size()) {
        if (uint8_t(data[at]) != 0xFF)
            return frame;
        const uint8_t marker = uint8_t(data[at + 1]);
        const size_t length = size_t(uint8_t(data[at + 2])) << 8 | uint8_t(data[at + 3]);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            frame.height = int(uint8_t(data[at + 5])) << 8 | uint8_t(data[at + 6]);
            frame.width = int(uint8_t(data[at + 7])) << 8 | uint8_t(data[at + 8]);
            frame.components = uint8_t(data[at + 9]);
            frame.valid = true;
            return frame;
        }
        at += 2 + length;
    }
    return frame;
}

// Ink bounds of a rectangle of a bitmap; empty (right < left) without ink.
struct Bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int inkPixels = 0;
};

Bounds inkBounds(const Bitmap& bmp, int x0, int y0, int w, int h)
{
    Bounds b;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (bmp.ink(x, y)) {
                b.left = std::min(b.left, x - x0);
                b.right = std::max(b.right, x - x0);
                b.top = std::min(b.top, y - y0);
                b.bottom = std::max(b.bottom, y - y0);
                ++b.inkPixels;
            }
    return b;
}

TEST(Pictures, BitmapsHaveTheirSizesAndDepths)
{
    struct Case {
        const char* file;
        int width, height, bits;
    } cases[] = {
        {"splash/SPLASH.BMP", 425, 139, 24},
        {"file/KBD.BMP", 421, 100, 24},
        {"file/KBDSHORTCUTS.BMP", 218, 66, 24},
        {"file/BLANK.BMP", 14, 9, 24},
        {"file/ARROWSEL.BMP", 14, 9, 24},
        {"file/2LINES.BMP", 480, 5, 24},
        {"file/AREA.BMP", 320, 120, 24},
        {"file/BACK.BMP", 24, 22, 24},
        {"file/MM.BMP", 120, 36, 24},
        {"file/STAFF.BMP", 320, 100, 24},
        {"file/_G1.BMP", 48, 48, 24},
        {"file/_G2.BMP", 48, 48, 24},
        {"file/_G3.BMP", 48, 48, 24},
        {"file/_G4.BMP", 48, 48, 24},
        {"file/_G5.BMP", 48, 48, 24},
        {"file/_G6.BMP", 48, 48, 24},
        {"file/_B1.BMP", 48, 48, 24},
        {"file/_B2.BMP", 48, 48, 24},
        {"file/_B3.BMP", 48, 48, 24},
        {"file/_B4.BMP", 48, 48, 24},
        {"res/BIGNOTESET.BMP", 476, 76, 1},
        {"res/OUTLINE2.BMP", 476, 76, 1},
        {"res/WHOLENOTE.BMP", 13, 8, 1},
        {"res/WHOLENOTELINE.BMP", 23, 8, 1},
        {"res/SHARP.BMP", 8, 24, 1},
        {"res/FLAT.BMP", 7, 24, 1},
        {"res/NATURAL.BMP", 6, 27, 1},
        {"res/TREBLE.BMP", 23, 61, 1},
        {"res/BASS.BMP", 25, 30, 1},
        {"res/NUT.BMP", 12, 320, 24},
        {"res/SPINUX.BMP", 9, 5, 24},
        {"res/SPINDX.BMP", 9, 5, 24},
        {"res/SPINLX.BMP", 5, 9, 24},
        {"res/SPINRX.BMP", 5, 9, 24},
    };
    for (const Case& c : cases) {
        const Bitmap bmp = readBitmap(PictureDir / c.file);
        ASSERT_TRUE(bmp.error.empty()) << c.file << ": " << bmp.error;
        EXPECT_EQ(bmp.width, c.width) << c.file;
        EXPECT_EQ(bmp.height, c.height) << c.file;
        EXPECT_EQ(bmp.bits, c.bits) << c.file;
    }
}

TEST(Pictures, WoodsAndLogoAreColourJpegsWideEnoughForTheBoard)
{
    const char* const woods[] = {
        "10 MAPLE",          "20 ROSEWOOD",        "30 MAHOGANY",       "40 EBONY", "51 CEDAR", "52 TON",
        "61 FLAMED MAPLE I", "62 FLAMED MAPLE II", "63 BIRDSEYE MAPLE", "73 HONEY", "74 YEW",   "75 KOA"};
    for (const char* wood : woods) {
        const fs::path path = PictureDir / "fbd" / (std::string(wood) + ".jpg");
        const JpegFrame frame = readJpegFrame(path);
        ASSERT_TRUE(frame.valid) << path;
        // Stretched over a 1920-pixel board without visible blocks, and
        // taller than the 157-pixel board.
        EXPECT_GE(frame.width, 1920) << wood;
        EXPECT_GE(frame.height, 157) << wood;
        EXPECT_EQ(frame.components, 3) << wood;
        EXPECT_LT(frame.fileSize, 400u * 1024u) << wood;
    }
    size_t woodFiles = 0;
    for (const auto& entry : fs::directory_iterator(PictureDir / "fbd"))
        woodFiles += entry.is_regular_file() ? 1u : 0u;
    EXPECT_EQ(woodFiles, std::size(woods)) << "the wood collection holds exactly the twelve woods";

    const JpegFrame logo = readJpegFrame(PictureDir / "file/LOGO1.JPG");
    ASSERT_TRUE(logo.valid);
    EXPECT_EQ(logo.width, 320);
    EXPECT_EQ(logo.height, 96);
}

// A click on the answer picture names a black key only strictly inside its
// band in the upper 60 rows; the picture must show the keys exactly there.
TEST(Pictures, AnswerKeyboardShowsBlackKeysInTheirClickBands)
{
    const Bitmap kbd = readBitmap(PictureDir / "file/KBD.BMP");
    ASSERT_TRUE(kbd.error.empty()) << kbd.error;
    const int bands[][2] = {{40, 80}, {100, 140}, {220, 260}, {280, 320}, {340, 380}};
    auto insideBand = [&](int x) {
        for (const auto& band : bands)
            if (x > band[0] && x < band[1])
                return true;
        return false;
    };
    auto onEdge = [&](int x) {
        for (const auto& band : bands)
            if (x == band[0] || x == band[1])
                return true;
        return x % 60 == 0 || x == kbd.width - 1;
    };
    // Rows above and below the note names written on the black keys.
    for (int y : {3, 12, 52, 58}) {
        for (int x = 0; x < kbd.width; ++x) {
            if (onEdge(x))
                continue;
            if (insideBand(x))
                EXPECT_LT(kbd.at(x, y).luma(), 110) << "black key at " << x << "," << y;
            else
                EXPECT_GT(kbd.at(x, y).luma(), 180) << "white key at " << x << "," << y;
        }
    }
    // Below the black keys every key is white, split by the key borders
    // every 60 pixels (C, D, E from x = 0; F, G, A, B from x = 180).
    for (int y : {64, 70}) {
        for (int x = 0; x < kbd.width; ++x) {
            if (x % 60 == 0 || x == kbd.width - 1)
                EXPECT_LT(kbd.at(x, y).luma(), 80) << "key border at " << x << "," << y;
            else
                EXPECT_GT(kbd.at(x, y).luma(), 180) << "white key at " << x << "," << y;
        }
    }
}

TEST(Pictures, ShortcutKeyboardKeysSitUnderTheLetterCentres)
{
    const Bitmap kbd = readBitmap(PictureDir / "file/KBDSHORTCUTS.BMP");
    ASSERT_TRUE(kbd.error.empty()) << kbd.error;
    const int white[][2] = {{15, 48}, {46, 48}, {77, 48}, {108, 48}, {139, 48}, {170, 48}, {201, 48}};
    const int black[][2] = {{29, 16}, {60, 16}, {122, 16}, {153, 16}, {184, 16}};
    // A letter of about 8 x 10 pixels around each centre lands on one key.
    for (const auto& c : white)
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                EXPECT_GT(kbd.at(c[0] + dx, c[1] + dy).luma(), 180) << "white key at " << c[0] << "," << c[1];
    for (const auto& c : black)
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                EXPECT_LT(kbd.at(c[0] + dx, c[1] + dy).luma(), 110) << "black key at " << c[0] << "," << c[1];
    // The stored picture carries no letters: the program writes them.
    for (const auto& c : white)
        EXPECT_GT(kbd.at(c[0], c[1]).luma(), 230);
}

constexpr int Cell = 24;
constexpr int SheetColumns = 19;

// The board draws a glyph cell with its top-left at the dot centre less
// (11, 12); every label and mask is centred there.
constexpr int DotCentreX = 11;
constexpr int DotCentreY = 12;

int cellLeft(int column)
{
    return column * (Cell + 1) + 1;
}

int cellTop(int row)
{
    return row * (Cell + 1) + 1;
}

TEST(Pictures, GlyphSheetsFollowTheCellLayout)
{
    const Bitmap glyphs = readBitmap(PictureDir / "res/BIGNOTESET.BMP");
    const Bitmap outlines = readBitmap(PictureDir / "res/OUTLINE2.BMP");
    ASSERT_TRUE(glyphs.error.empty() && outlines.error.empty());

    // The one-pixel gaps between cells stay white in both sheets.
    for (const Bitmap* sheet : {&glyphs, &outlines}) {
        for (int row = 0; row <= 3; ++row)
            for (int x = 0; x < sheet->width; ++x)
                ASSERT_FALSE(sheet->ink(x, row * (Cell + 1))) << "gap row " << row << " x " << x;
        for (int column = 0; column <= SheetColumns; ++column)
            for (int y = 0; y < sheet->height; ++y)
                ASSERT_FALSE(sheet->ink(column * (Cell + 1), y)) << "gap column " << column << " y " << y;
    }

    // Which cells hold a label: every cell of rows 0 and 1 but the round
    // dot's, and in row 2 the seven degrees and the three names of C-flat.
    const bool degreeColumns[SheetColumns] = {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < SheetColumns; ++column) {
            if (column == 18 && row != 1)
                continue; // the masks
            const bool labelled = row < 2 || degreeColumns[column];
            const Bounds glyph = inkBounds(glyphs, cellLeft(column), cellTop(row), Cell, Cell);
            const Bounds halo = inkBounds(outlines, cellLeft(column), cellTop(row), Cell, Cell);
            if (!labelled) {
                EXPECT_TRUE(glyph.empty() && halo.empty()) << "unused cell " << column << "," << row;
                continue;
            }
            ASSERT_FALSE(glyph.empty()) << "cell " << column << "," << row;
            // Centred on the dot centre, within a pixel.
            EXPECT_NEAR((glyph.left + glyph.right) / 2.0, DotCentreX, 1.0) << column << "," << row;
            EXPECT_NEAR((glyph.top + glyph.bottom) / 2.0, DotCentreY, 1.0) << column << "," << row;
            // The halo covers every pixel of its glyph, and more.
            for (int y = 0; y < Cell; ++y) {
                for (int x = 0; x < Cell; ++x) {
                    if (glyphs.ink(cellLeft(column) + x, cellTop(row) + y)) {
                        ASSERT_TRUE(outlines.ink(cellLeft(column) + x, cellTop(row) + y))
                            << "halo misses glyph ink in cell " << column << "," << row;
                    }
                }
            }
            EXPECT_GT(halo.inkPixels, glyph.inkPixels * 3 / 2) << column << "," << row;
        }
}

TEST(Pictures, GlyphSheetMasksAreCentredWhereTheyAreRead)
{
    const Bitmap glyphs = readBitmap(PictureDir / "res/BIGNOTESET.BMP");
    ASSERT_TRUE(glyphs.error.empty());
    // Round dot: read from the corner of column 18, row 0.
    const int roundX = cellLeft(18);
    const int roundY = cellTop(0);
    const Bounds round = inkBounds(glyphs, roundX, roundY, Cell, Cell);
    ASSERT_FALSE(round.empty());
    EXPECT_EQ((round.left + round.right) / 2, DotCentreX);
    EXPECT_EQ((round.top + round.bottom) / 2, DotCentreY);
    EXPECT_GE(round.right - round.left + 1, 17) << "a dot that a label fits in";
    EXPECT_TRUE(glyphs.ink(roundX + DotCentreX, roundY + DotCentreY));
    EXPECT_FALSE(glyphs.ink(roundX + round.left, roundY + round.top)) << "the dot is round";

    // Square dot: read from one pixel above the top of column 18, row 2.
    const int squareX = cellLeft(18);
    const int squareY = cellTop(2) - 1;
    const Bounds square = inkBounds(glyphs, squareX, squareY, Cell, Cell);
    ASSERT_FALSE(square.empty());
    EXPECT_EQ((square.left + square.right) / 2, DotCentreX);
    EXPECT_EQ((square.top + square.bottom) / 2, DotCentreY);
    EXPECT_EQ(square.inkPixels, (square.right - square.left + 1) * (square.bottom - square.top + 1))
        << "the dot is a full square";
}

TEST(Pictures, StaffGlyphsPutTheirInkWhereTheStaffAnchorsThem)
{
    // The staff places each glyph by fixed offsets; these rows must carry
    // the glyph's middle.
    struct Case {
        const char* file;
        int centreRow;
        int tolerance;
    } cases[] = {
        {"res/WHOLENOTE.BMP", 4, 1},
        {"res/SHARP.BMP", 12, 1},
        {"res/NATURAL.BMP", 14, 1},
        {"res/FLAT.BMP", 17, 1}, // the bowl, below the stem's top
    };
    for (const Case& c : cases) {
        const Bitmap bmp = readBitmap(PictureDir / c.file);
        ASSERT_TRUE(bmp.error.empty()) << c.file;
        if (std::string(c.file) == "res/FLAT.BMP") {
            // The bowl: the ink right of the stem.
            const Bounds bowl = inkBounds(bmp, 2, 0, bmp.width - 2, bmp.height);
            EXPECT_NEAR((bowl.top + bowl.bottom) / 2.0, c.centreRow, c.tolerance) << c.file;
            continue;
        }
        const Bounds ink = inkBounds(bmp, 0, 0, bmp.width, bmp.height);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.centreRow, c.tolerance) << c.file;
    }
    // The ledger-line note head: a line the whole width through its middle row.
    const Bitmap withLine = readBitmap(PictureDir / "res/WHOLENOTELINE.BMP");
    for (int x = 0; x < withLine.width; ++x)
        EXPECT_TRUE(withLine.ink(x, 4)) << x;
    // The clefs: the treble clef's curl crosses its G line at row 38, the bass
    // clef's two dots sit either side of its F line at row 9.
    const Bitmap treble = readBitmap(PictureDir / "res/TREBLE.BMP");
    const Bitmap bass = readBitmap(PictureDir / "res/BASS.BMP");
    int crossings = 0;
    for (int x = 1; x < treble.width; ++x)
        crossings += treble.ink(x, 38) && !treble.ink(x - 1, 38) ? 1 : 0;
    EXPECT_GE(crossings, 3) << "bowl, stem and bowl on the G line";
    const Bounds upperDot = inkBounds(bass, 20, 0, 5, 9);
    const Bounds lowerDot = inkBounds(bass, 20, 10, 5, 10);
    EXPECT_FALSE(upperDot.empty());
    EXPECT_FALSE(lowerDot.empty());
    EXPECT_FALSE(bass.ink(22, 9)) << "the F line between the dots stays clear";
}

TEST(Pictures, SmallPicturesShowWhatThePagesExpect)
{
    const Bitmap blank = readBitmap(PictureDir / "file/BLANK.BMP");
    for (const Rgb& p : blank.pixels)
        EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255);

    const Bitmap arrow = readBitmap(PictureDir / "file/ARROWSEL.BMP");
    int red = 0;
    for (const Rgb& p : arrow.pixels)
        red += (p.r > 150 && p.g < 80 && p.b < 80) ? 1 : 0;
    EXPECT_GT(red, 20);
    EXPECT_EQ(arrow.at(0, 0).luma(), 255) << "white around the arrow (shown transparent)";

    // Bone: warm, light and not a flat fill.
    const Bitmap nut = readBitmap(PictureDir / "res/NUT.BMP");
    long r = 0, g = 0, b = 0;
    int lightest = 0, darkest = 255;
    for (const Rgb& p : nut.pixels) {
        r += p.r;
        g += p.g;
        b += p.b;
        lightest = std::max(lightest, p.luma());
        darkest = std::min(darkest, p.luma());
    }
    const long n = long(nut.pixels.size());
    EXPECT_GT(r / n, 190);
    EXPECT_GT(r, g);
    EXPECT_GT(g, b);
    EXPECT_GT(lightest - darkest, 20);

    // Spin arrows point their tips the right way.
    const Bitmap up = readBitmap(PictureDir / "res/SPINUX.BMP");
    const Bitmap down = readBitmap(PictureDir / "res/SPINDX.BMP");
    const Bitmap left = readBitmap(PictureDir / "res/SPINLX.BMP");
    const Bitmap right = readBitmap(PictureDir / "res/SPINRX.BMP");
    auto widthOfRow = [](const Bitmap& bmp, int y) {
        int count = 0;
        for (int x = 0; x < bmp.width; ++x)
            count += bmp.ink(x, y) ? 1 : 0;
        return count;
    };
    auto heightOfColumn = [](const Bitmap& bmp, int x) {
        int count = 0;
        for (int y = 0; y < bmp.height; ++y)
            count += bmp.ink(x, y) ? 1 : 0;
        return count;
    };
    EXPECT_LT(widthOfRow(up, 0), widthOfRow(up, 3));
    EXPECT_GT(widthOfRow(down, 0), widthOfRow(down, 3));
    EXPECT_LT(heightOfColumn(left, 0), heightOfColumn(left, 3));
    EXPECT_GT(heightOfColumn(right, 0), heightOfColumn(right, 3));
}

} // namespace
