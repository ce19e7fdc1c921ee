/*
 * Tests the staff widget by reading its pictures pixel by pixel: line positions, clef placement,
 * ledger lines, sharps, flats and naturals, note order and the note limit, and glyphs drawn or
 * loaded from a folder. StaffTest sizes each staff to 130 by 185 with a pale background, which
 * with line distance 9 puts the lines at rows 74 to 110. Picture() draws each added note onto the
 * existing picture, while RenderTo paints everything afresh; several tests compare the two.
 */
#include "notation/singlestaff.h"

#include "base/errorlog.h"
#include "support/testenv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Gray below 64 counts as black, so the pale background and light edges do not.
bool isBlack(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

// Both top and bottom are included in the search.
bool columnHasInk(const QImage& image, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        if (isBlack(image, x, y))
            return true;
    }
    return false;
}

// QRect's right() and bottom() are the last pixel inside, so QRect(4, 63, 23, 61) counts columns 4
// to 26 and rows 63 to 123.
int inkCount(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += isBlack(image, x, y) ? 1 : 0;
    }
    return n;
}

// A staff as the main window makes it: 130 x 185, pale background.
class StaffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        staff.resize(130, 185);
        staff.SetBgColor(QColor(255, 255, 245));
    }
    TSingleStaff staff;
};

TEST_F(StaffTest, LinesAreAt74To110ForLineH9AndHeight185)
{
    const QImage image = staff.grab().toImage();
    const std::array<int, 5> lines{74, 83, 92, 101, 110};
    EXPECT_EQ(staff.LineY(), lines);
    for (int y = 0; y < 185; ++y) {
        const bool onLine = std::find(lines.begin(), lines.end(), y) != lines.end();
        // Right of the clef, before any note: only the lines are black.
        EXPECT_EQ(isBlack(image, 45, y), onLine) << "y " << y;
        EXPECT_EQ(isBlack(image, 129, y), onLine) << "y " << y;
    }
    // Above the lines nothing is drawn, so the pixel is exactly the background set in SetUp.
    EXPECT_EQ(image.pixel(60, 50), QColor(255, 255, 245).rgb());
}

TEST_F(StaffTest, OffsetMovesEverythingDown)
{
    // An offset of 10 moves the top line from 74 to 84 and the bottom line from 110 to 120.
    staff.SetYOffset(10);
    const QImage image = staff.grab().toImage();
    EXPECT_TRUE(isBlack(image, 45, 84));
    EXPECT_FALSE(isBlack(image, 45, 74));
    EXPECT_TRUE(isBlack(image, 45, 120));
}

TEST_F(StaffTest, ClefsAreDrawnAtTheirAnchors)
{
    QImage treble;
    staff.RenderTo(treble);
    EXPECT_EQ(treble.size(), QSize(130, 185));
    // Treble glyph: x 4..26, y from the G line (101) - 38 = 63 for 61 rows.
    EXPECT_GT(inkCount(treble, QRect(4, 63, 23, 61)) - 5 * 23, 60);
    EXPECT_EQ(inkCount(treble, QRect(4, 40, 23, 23)), 0);

    staff.SetStaffType(stBass);
    QImage bass;
    staff.RenderTo(bass);
    // The bass clef leaves rows 63 to 72, just above the top line, empty.
    EXPECT_EQ(inkCount(bass, QRect(4, 63, 23, 10)), 0);
    // The 30 rows from 74 reach 103 and cross four lines, 74, 83, 92 and 101, each 25 pixels wide
    // in the box.
    EXPECT_GT(inkCount(bass, QRect(4, 74, 25, 30)) - 4 * 25, 40); // 83 - 9 = 74
}

TEST_F(StaffTest, MiddleCSharpGetsALedgerLineAndASharp)
{
    staff.AddNote(61, false);
    const QImage image = staff.Picture();
    // Step 0 on the treble staff: y = 119, one ledger line from x 76 to 97.
    EXPECT_TRUE(isBlack(image, 76, 119));
    EXPECT_TRUE(isBlack(image, 97, 119));
    // The pale pixel at 98 shows the ledger line ends at 97.
    EXPECT_FALSE(isBlack(image, 98, 119));
    EXPECT_GT(inkCount(image, QRect(80, 115, 13, 8)), 15); // the note head
    EXPECT_GT(inkCount(image, QRect(70, 107, 8, 24)), 20); // the sharp, 10 left of the head
}

TEST_F(StaffTest, FlatSpellingShowsDOnStepOneWithoutLedger)
{
    staff.AddNote(61, true);
    ASSERT_EQ(staff.Notes().size(), 1u);
    EXPECT_EQ(staff.Notes()[0].Step, 1);
    EXPECT_TRUE(staff.Notes()[0].Flat);
    const QImage image = staff.Picture();
    // D4 sits at 110 + 4 = 114, just under the bottom line: no ledger line at 119.
    EXPECT_FALSE(isBlack(image, 76, 119));
    EXPECT_FALSE(isBlack(image, 97, 119));
    EXPECT_GT(inkCount(image, QRect(70, 97, 7, 24)), 15); // the flat at y - 17
}

TEST_F(StaffTest, HighNotesGetLedgerLinesAbove)
{
    struct Case {
        int note;
        std::vector<int> ledgers;
    } cases[] = {{81, {65}}, {84, {65, 56}}, {77, {}}};
    for (const Case& c : cases) {
        staff.ClearNotes();
        staff.AddNote(c.note, false);
        const QImage image = staff.Picture();
        for (int y : {65, 56})
            EXPECT_EQ(isBlack(image, 76, y),
                      std::find(c.ledgers.begin(), c.ledgers.end(), y) != c.ledgers.end())
                << "note " << c.note << " y " << y;
    }
}

TEST_F(StaffTest, BassLedgerLinesBelow)
{
    staff.SetStaffType(stBass);
    staff.AddNote(40, false); // E2, step -12: one ledger at 119
    QImage image = staff.Picture();
    EXPECT_TRUE(isBlack(image, 76, 119));
    staff.ClearNotes();
    staff.AddNote(43, false); // G2 on the bottom line: no ledger
    image = staff.Picture();
    EXPECT_FALSE(isBlack(image, 76, 119));
    // The head of G2 covers column 82 around the bottom line at 110.
    EXPECT_TRUE(columnHasInk(image, 82, 106, 114));
}

TEST_F(StaffTest, AddNoteUniqueKeepsOneSlot)
{
    // A second 64 adds no slot, whatever its spelling, so only 64 and 67 remain in pitch order.
    staff.AddNoteUnique(64, false);
    staff.AddNoteUnique(64, true);
    staff.AddNoteUnique(67, false);
    ASSERT_EQ(staff.Notes().size(), 2u);
    EXPECT_EQ(staff.Notes()[0].Note, 64);
    EXPECT_EQ(staff.Notes()[1].Note, 67);
}

TEST_F(StaffTest, NaturalSignDrawnForFAfterFSharp)
{
    staff.AddNote(66, false);
    staff.AddNote(77, false);
    ASSERT_EQ(staff.Notes().size(), 2u);
    EXPECT_TRUE(staff.Notes()[1].Natural);
    const QImage image = staff.Picture();
    // F5 on the top line (74); the natural 10 left of x = 108, from y 60.
    EXPECT_GT(inkCount(image, QRect(98, 60, 6, 27)) - 6, 15);
}

TEST_F(StaffTest, ClearNotesLeavesTheStaffAsNew)
{
    const QImage empty = staff.Picture();
    // Even note numbers are spelled flat and odd ones sharp, giving a mix of accidentals.
    for (int note : {48, 61, 70, 84, 90})
        staff.AddNote(note, note % 2 == 0);
    EXPECT_NE(staff.Picture(), empty);
    staff.ClearNotes();
    EXPECT_TRUE(staff.Notes().empty());
    EXPECT_EQ(staff.Picture(), empty);
}

TEST_F(StaffTest, AddingDirectlyMatchesAFullPaint)
{
    // The note added last is drawn onto the picture; a lower note added
    // after a higher one shifts the columns and must not leave stale heads.
    staff.Picture();
    for (int note : {72, 60, 67})
        staff.AddNote(note, false);
    QImage full;
    staff.RenderTo(full);
    EXPECT_EQ(staff.Picture(), full);

    // The same check with the vertical layout and flat spellings.
    staff.SetVertical(true);
    staff.ClearNotes();
    staff.Picture();
    for (int note : {64, 60, 62})
        staff.AddNote(note, true);
    staff.RenderTo(full);
    EXPECT_EQ(staff.Picture(), full);
}

TEST_F(StaffTest, MissingGlyphsLeaveTheStaffWorking)
{
    // An empty StaffGlyphs has no images, yet lines and ledger lines must still be drawn.
    staff.SetGlyphs(StaffGlyphs{});
    staff.AddNote(61, false);
    const QImage image = staff.Picture();
    EXPECT_TRUE(isBlack(image, 45, 74));
    // Exactly the five line crossings: no clef ink at all.
    EXPECT_EQ(inkCount(image, QRect(4, 63, 23, 61)), 5 * 23); // lines only, no clef
    EXPECT_TRUE(isBlack(image, 76, 119));                     // ledger lines are still drawn
}

TEST_F(StaffTest, TwentyFirstNoteIsRefused)
{
    // Resets the log so the single line expected comes from the refused 21st note.
    ResetErrorLog();
    for (int i = 0; i < 21; ++i)
        staff.AddNote(40 + i, false);
    EXPECT_EQ(staff.Notes().size(), 20u);
    EXPECT_EQ(ErrorLogLineCount(), 1);
}

TEST(StaffGlyphsTest, DrawnGlyphsHaveTheirSizes)
{
    const StaffGlyphs g = DrawnStaffGlyphs();
    EXPECT_EQ(g.WholeNote.size(), WholeNoteSize);
    EXPECT_EQ(g.WholeNoteLine.size(), WholeNoteLineSize);
    EXPECT_EQ(g.Sharp.size(), SharpSize);
    EXPECT_EQ(g.Natural.size(), NaturalSize);
    EXPECT_EQ(g.Flat.size(), FlatSize);
    EXPECT_EQ(g.Treble.size(), TrebleSize);
    EXPECT_EQ(g.Bass.size(), BassSize);
}

TEST(StaffGlyphsTest, ProgramPicturesHaveTheGlyphSizesAndDrawOnTheStaff)
{
    const QString folder = QStringLiteral(QUILLON_SOURCE_DIR "/src/content/data/pictures/res");
    const StaffGlyphs g = LoadStaffGlyphs(folder);
    // Skipped, not failed, when the program's picture folder has no treble clef.
    if (g.Treble.isNull())
        GTEST_SKIP() << "no staff pictures in " << folder.toStdString();
    EXPECT_EQ(g.WholeNote.size(), WholeNoteSize);
    EXPECT_EQ(g.WholeNoteLine.size(), WholeNoteLineSize);
    EXPECT_EQ(g.Sharp.size(), SharpSize);
    EXPECT_EQ(g.Natural.size(), NaturalSize);
    EXPECT_EQ(g.Flat.size(), FlatSize);
    EXPECT_EQ(g.Treble.size(), TrebleSize);
    EXPECT_EQ(g.Bass.size(), BassSize);

    TSingleStaff staff;
    staff.resize(130, 185);
    staff.SetGlyphs(g);
    staff.AddNote(61, false);
    const QImage image = staff.Picture();
    EXPECT_GT(inkCount(image, QRect(4, 63, 23, 61)) - 5 * 23, 60); // the clef
    EXPECT_GT(inkCount(image, QRect(80, 115, 13, 8)), 15);         // the head
    // Loaded pictures must not paint pale pixels over the staff lines.
    EXPECT_TRUE(isBlack(image, 45, 74));                           // lines untouched by white ink
}

TEST(StaffGlyphsTest, LoadsPicturesFromAFolderCaseInsensitively)
{
    const QDir dir(QString::fromStdString(quillon::test::freshDir("glyphs").string()));
    // Upper-case file names must still be found.
    DrawnStaffGlyphs().Sharp.save(dir.filePath(QStringLiteral("SHARP.bmp")));
    // An empty file cannot be read as an image, so that glyph stays null.
    QFile(dir.filePath(QStringLiteral("FLAT.bmp"))).open(QIODevice::WriteOnly); // empty: unreadable
    const StaffGlyphs g = LoadStaffGlyphs(dir.path());
    EXPECT_EQ(g.Sharp.size(), SharpSize);
    EXPECT_TRUE(g.Flat.isNull());
    EXPECT_TRUE(g.Treble.isNull());
}

} // namespace
