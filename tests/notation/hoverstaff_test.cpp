/*
 * Tests the floating staff window: every note each instrument can reach is drawn whole on its
 * small staff with the right octave sign, ShowCommand kinds set the clef and the shown note,
 * dragging moves the window, and its place is saved to and restored from a settings file. Each
 * test gets a new settings file through SetUp, and TearDown calls ResetProgramSettings again
 * without a path. The note checks work from pixels only: the window is grabbed and cropped to the
 * staff, and readNote finds the five lines and the one whole note head and turns the head's centre
 * into a staff step. noteRange asks a GuitarModel for each kind's lowest and highest note.
 */
#include "notation/hoverstaff.h"

#include "base/settingsfile.h"
#include "instrument/guitarmodel.h"
#include "notation/singlestaff.h"
#include "support/testenv.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// A floating staff with its own settings file, as at a program start.
class HoverStaffTest : public ::testing::Test {
protected:
    // Each test starts from a new folder, so a place saved by an earlier test is never read back.
    void SetUp() override
    {
        settingsPath = (quillon::test::freshDir("hover") / "quillon.init").string();
        ResetProgramSettings(settingsPath);
    }
    void TearDown() override { ResetProgramSettings(); }

    // The drag and restore tests compare window positions against this size of the primary screen.
    static QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

    std::string settingsPath;
};

// Only dark pixels count as ink, so pale background and light edge pixels are ignored.
bool isInk(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 64;
}

// What a reader sees of a single note on the staff picture, found from the
// pixels alone: the five full-width lines and a whole note head at the first
// note column that lies whole inside the picture.
struct ReadNote {
    std::optional<int> step; // on the staff as drawn, before any octave sign
    int headTop = 0;
    int inkTop = 0; // of everything right of the clef, staff lines aside
    int inkBottom = 0;
};

// Returns a ReadNote with no step when the picture does not show exactly five full-width lines or
// exactly one whole head; the caller treats a missing step as a note that is not whole on the
// staff.
ReadNote readNote(const QImage& picture, int staffType)
{
    // A row is a staff line only if every pixel across the full width is ink; the inner loop stops
    // at the first pale pixel.
    std::vector<int> lines;
    for (int y = 0; y < picture.height(); ++y) {
        bool full = true;
        for (int x = 0; x < picture.width() && full; ++x)
            full = isInk(picture, x, y);
        if (full)
            lines.push_back(y);
    }
    ReadNote read;
    if (lines.size() != 5)
        return read;
    const QImage head = DrawnStaffGlyphs().WholeNote;
    // The first note column, the same 80 that NoteColumnX gives for column 0 without displacement.
    constexpr int headLeft = 80;
    std::vector<int> tops;
    // Slides the head glyph down the picture one row at a time; a row matches when every ink pixel
    // of the glyph is ink in the picture, while the glyph's pale pixels are not checked, so a
    // staff or ledger line crossing the head does not spoil the match.
    for (int top = 0; top + head.height() <= picture.height(); ++top) {
        bool match = true;
        for (int gy = 0; gy < head.height() && match; ++gy)
            for (int gx = 0; gx < head.width() && match; ++gx)
                match = !isInk(head, gx, gy) || isInk(picture, headLeft + gx, top + gy);
        if (match)
            tops.push_back(top);
    }
    // No match means the head is cut off or missing; more than one means the place is ambiguous;
    // both leave the step empty.
    if (tops.size() != 1)
        return read;
    read.headTop = tops[0];
    // Half a line distance per step from the top line: F5 on the treble staff, A3 on the bass staff.
    const int lineH = lines[1] - lines[0];
    const int topLineStep = staffType == stTreble ? 10 : -2;
    const int centre = tops[0] + head.height() / 2;
    // Rounds the pixel distance between the top line and the head's centre to half line distances,
    // for example with a line distance of 9 a centre 4 rows below the top line gives lround(-8 /
    // 9) = -1, so step 9 on the treble staff.
    read.step = topLineStep + static_cast<int>(std::lround(2.0 * (lines[0] - centre) / lineH));
    // Starting outside the picture lets the first ink found set both bounds; with no ink at all
    // they stay at height and -1.
    read.inkTop = picture.height();
    read.inkBottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        // Staff line rows are skipped because they run across the whole width and would always
        // count as ink.
        if (std::find(lines.begin(), lines.end(), y) != lines.end())
            continue;
        // Starts at NoteAreaLeft so the clef's ink is not counted.
        for (int x = NoteAreaLeft; x < picture.width(); ++x) {
            if (isInk(picture, x, y)) {
                read.inkTop = std::min(read.inkTop, y);
                read.inkBottom = std::max(read.inkBottom, y);
            }
        }
    }
    return read;
}

// The lowest and highest note of a 24-fret board of one kind.
std::pair<int, int> noteRange(GuitarModel::Kind kind)
{
    // A default model is a guitar; only the bass kinds and the mandolin change it before the fret
    // maximum is set to 24.
    GuitarModel model;
    if (kind >= GuitarModel::kBass4 && kind <= GuitarModel::kBass6) {
        model.SetOption(GuitarModel::opBassStrings, kind + 3);
        model.SetFlag(GuitarModel::flBass, true);
    } else if (kind == GuitarModel::kMandolin) {
        model.SetMandolin(true);
    }
    model.SetValue(GuitarModel::viFretMax, 24);
    // Start values any real note replaces; each string's open note can lower the minimum and its
    // 24th fret can raise the maximum.
    int low = 127;
    int high = 0;
    for (int string = model.FirstString(); string <= model.LastString(); ++string) {
        low = std::min(low, model.NoteAt(string, 0));
        high = std::max(high, model.NoteAt(string, 24));
    }
    return {low, high};
}

} // namespace

TEST_F(HoverStaffTest, EveryNoteOfEveryInstrumentFitsTheStaff)
{
    // The custom instrument's strings are tuned from C1 to E6 and written in
    // either clef, at sounding pitch or an octave up.
    struct Case {
        const char* name;
        int clef;
        int offset;
        int low;
        int high;
    };
    // Each case names the clef, the written offset in semitones added to the sounding note, and
    // the inclusive note range to walk.
    std::vector<Case> cases;
    const auto [guitarLow, guitarHigh] = noteRange(GuitarModel::kGuitar);
    cases.push_back({"guitar", stTreble, 12, guitarLow, guitarHigh});
    for (auto [name, kind] :
         {std::pair{"bass4", GuitarModel::kBass4}, std::pair{"bass5", GuitarModel::kBass5},
          std::pair{"bass6", GuitarModel::kBass6}}) {
        const auto [low, high] = noteRange(kind);
        cases.push_back({name, stBass, 12, low, high});
    }
    const auto [mandolinLow, mandolinHigh] = noteRange(GuitarModel::kMandolin);
    cases.push_back({"mandolin", stTreble, 0, mandolinLow, mandolinHigh});
    // Four custom cases cover notes 24 to 112 in both clefs, with and without the octave offset.
    for (int clef : {stTreble, stBass})
        for (int offset : {0, 12})
            cases.push_back({"custom", clef, offset, 24, 88 + 24});
    // Cases are pushed in order guitar, bass4, bass5, bass6, so index 3 is the 6-string bass; this
    // checks that noteRange reads the model as expected before thousands of pictures are drawn.
    ASSERT_EQ(cases[3].high, 72) << "the 6-string bass's C string reaches C5";

    TfmHoverStaff hover;
    TSingleStaff& staff = *hover.SingleStaff1;
    for (const Case& c : cases) {
        // Kind 1 sets the bass clef and kind 2 the treble clef, as ShowCommandKinds also checks.
        hover.ShowCommand(c.clef == stBass ? 1 : 2);
        hover.SetWrittenPitchOffset(c.offset);
        for (int note = c.low; note <= c.high; ++note) {
            for (bool sharp : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " note " + std::to_string(note) +
                             (sharp ? " sharp" : " flat") + " written +" + std::to_string(c.offset));
                hover.ShowCommand(3, note, sharp);
                // Cropping to the staff's geometry makes readNote's coordinates relative to the
                // staff, not the window.
                const QImage picture = hover.grab().toImage().copy(staff.geometry());
                const ReadNote read = readNote(picture, c.clef);
                ASSERT_TRUE(read.step.has_value()) << "the note head is not whole on the staff";
                const StaffNote spelled = SpellStaffNote(note + c.offset, !sharp);
                // The drawn step is shifted by the octave sign, so seven steps are added per
                // octave level; with an 8va sign (Ottava 1) a head drawn at step 7 stands for
                // written step 14.
                EXPECT_EQ(*read.step + 7 * staff.Ottava(), spelled.Step) << "octave sign " << staff.Ottava();
                EXPECT_GT(read.inkTop, 0) << "nothing is cut at the top";
                EXPECT_LT(read.inkBottom, picture.height() - 1) << "nothing is cut at the bottom";
                // The sign's text stands beyond everything the note itself draws:
                // its head (8 rows) and its sharp (8 rows above, 8 below) or flat (13 above, 3 below).
                const int reachAbove = spelled.Flat ? 13 : spelled.Sharp ? 8 : 0;
                const int reachBelow = 7 + (spelled.Flat ? 3 : spelled.Sharp ? 8 : 0);
                // With a sign above, some ink must lie higher than the head's top less the
                // accidental's reach and the gap, which only the sign's text can supply.
                if (staff.Ottava() > 0) {
                    EXPECT_LT(read.inkTop, read.headTop - reachAbove - OttavaSignGap);
                }
                // With a sign below, some ink must lie lower than the head's last row, its
                // accidental and the gap.
                if (staff.Ottava() < 0) {
                    EXPECT_GT(read.inkBottom, read.headTop + reachBelow + OttavaSignGap);
                }
                // Stops at the first failing note so one fault does not repeat over thousands of
                // notes; the failed picture is saved only when QUILLON_SHOT_DIR is set.
                if (::testing::Test::HasFailure()) {
                    if (const QByteArray dir = qgetenv("QUILLON_SHOT_DIR"); !dir.isEmpty())
                        picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/hoverstaff-failed.png"));
                    return;
                }
            }
        }
    }
}

TEST_F(HoverStaffTest, NotesWithinReachNeedNoOctaveSign)
{
    TfmHoverStaff hover;
    hover.grab(); // laid out as when shown
    const TSingleStaff& staff = *hover.SingleStaff1;
    // The guitar's open strings and its 12th fret, written an octave up.
    for (int note : {40, 64, 76}) {
        hover.ShowCommand(3, note, true);
        EXPECT_EQ(staff.Ottava(), 0) << note;
    }
    hover.ShowCommand(3, 88, true);
    EXPECT_EQ(staff.Ottava(), 1) << "E7 as written needs 8va on this small staff";
    hover.ShowCommand(0);
    EXPECT_EQ(staff.Ottava(), 0) << "an empty staff shows no sign";
}

// Without a saved place the window opens at 659,108 at 278 by 159.
TEST_F(HoverStaffTest, WithNoSavedPlaceItOpensAsDesigned)
{
    TfmHoverStaff hover;
    EXPECT_EQ(hover.pos(), QPoint(659, 108));
    EXPECT_EQ(hover.size(), QSize(278, 159));
    EXPECT_EQ(hover.windowTitle(), QStringLiteral("hovering staff"));
    EXPECT_TRUE(hover.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(hover.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(hover.isVisible()) << "hidden until the check box shows it";

    TSingleStaff& staff = *hover.SingleStaff1;
    EXPECT_EQ(staff.LineH(), 9);
    EXPECT_EQ(staff.StaffType(), stTreble);
    EXPECT_EQ(staff.cursor().shape(), Qt::SizeAllCursor);

    // A one-pixel black frame around a white staff.
    const QImage shot = hover.grab().toImage();
    // The staff sits one pixel inside the window on each side, 276 by 157 in a 278 by 159 window,
    // so column 0 and column 277, row 158, are the black frame.
    EXPECT_EQ(staff.geometry(), QRect(1, 1, 276, 157));
    EXPECT_EQ(shot.pixelColor(0, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(277, 158), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(250, 20), QColor(Qt::white));
}

TEST_F(HoverStaffTest, ShowCommandKinds)
{
    TfmHoverStaff hover;
    const TSingleStaff& staff = *hover.SingleStaff1;
    // Returns a default StaffNote unless exactly one note is shown, so a wrong count fails the
    // checks below instead of reading past the list.
    const auto onlyNote = [&]() -> StaffNote {
        return staff.Notes().size() == 1 ? staff.Notes()[0] : StaffNote{};
    };

    // kind 3: the hovered note alone, at written pitch, spelled as asked
    hover.ShowCommand(3, 61, true);
    EXPECT_EQ(onlyNote().Note, 73);
    EXPECT_TRUE(onlyNote().Sharp);
    hover.ShowCommand(3, 61, false);
    EXPECT_EQ(onlyNote().Note, 73) << "the new note replaces the old";
    EXPECT_TRUE(onlyNote().Flat);
    hover.SetWrittenPitchOffset(0);
    hover.ShowCommand(3, 64, false);
    EXPECT_EQ(onlyNote().Note, 64);
    // A note number out of range clears the staff rather than keeping the previous note.
    hover.ShowCommand(3, 200, false);
    EXPECT_TRUE(staff.Notes().empty()) << "an impossible note shows nothing";

    hover.ShowCommand(3, 64, false);
    hover.ShowCommand(0);
    EXPECT_TRUE(staff.Notes().empty());

    hover.ShowCommand(1);
    EXPECT_EQ(staff.StaffType(), stBass);
    // An unknown kind such as 7 neither changes the clef nor shows a note.
    hover.ShowCommand(7, 60, true);
    EXPECT_EQ(staff.StaffType(), stBass);
    EXPECT_TRUE(staff.Notes().empty());
    hover.ShowCommand(2);
    EXPECT_EQ(staff.StaffType(), stTreble);
}

TEST_F(HoverStaffTest, DraggingTheStaffMovesTheWindowInStepsOfMoreThanFourPixels)
{
    QWidget mainWindow;
    mainWindow.show();
    TfmHoverStaff hover(&mainWindow);
    hover.move(100, 100);
    hover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hover));
    TSingleStaff* staff = hover.SingleStaff1;

    // Pressing the left button on the staff starts the drag.
    QTest::mousePress(staff, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(hover.Dragging());
    // A move of 4 pixels in each direction from the press point leaves the window where it was.
    QTest::mouseMove(staff, QPoint(54, 46));
    EXPECT_EQ(hover.pos(), QPoint(100, 100)) << "4 pixels do not move it";
    // Five pixels right of the press point move the window five pixels right.
    QTest::mouseMove(staff, QPoint(55, 50));
    EXPECT_EQ(hover.pos(), QPoint(105, 100)) << "5 pixels do";
    QTest::mouseMove(staff, QPoint(50, 44));
    EXPECT_EQ(hover.pos(), QPoint(105, 94));

    // Far off screen: the window stops with its edge at minus its size or at the screen's end.
    QTest::mouseMove(staff, QPoint(-5000, -5000));
    // Clamped at minus its own size, 278 by 159, so the window can leave the screen but not go
    // further.
    EXPECT_EQ(hover.pos(), QPoint(-278, -159));
    QTest::mouseMove(staff, QPoint(9000, 9000));
    // Clamped with its top-left corner at the screen's far corner.
    EXPECT_EQ(hover.pos(), QPoint(screenSize().width(), screenSize().height()));

    QTest::mouseRelease(staff, Qt::LeftButton, {}, QPoint(9000, 9000));
    EXPECT_FALSE(hover.Dragging());
    // After the release the main window becomes active again; the wait allows for this to happen
    // asynchronously.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindow.isActiveWindow(); }, 5000));
    const QPoint settled = hover.pos();
    QTest::mouseMove(staff, QPoint(0, 0));
    EXPECT_EQ(hover.pos(), settled) << "no drag after the button is up";
}

TEST_F(HoverStaffTest, PlaceIsSavedOnDestructionAndRestoredAtTheNextStart)
{
    {
        TfmHoverStaff hover;
        hover.move(300, 200);
    }
    ASSERT_TRUE(SaveProgramSettings());
    const std::string text = quillon::test::readFile(settingsPath);
    EXPECT_NE(text.find("FSL_SAVED~fmHoverStaff=1"), std::string::npos) << text;
    EXPECT_NE(text.find("FSL~fmHoverStaff=300"), std::string::npos);
    EXPECT_NE(text.find("FST~fmHoverStaff=200"), std::string::npos);
    EXPECT_EQ(text.find("FSW~fmHoverStaff"), std::string::npos) << "its size is its own";

    // The next start reads the file afresh.
    ResetProgramSettings(settingsPath);
    TfmHoverStaff again;
    EXPECT_EQ(again.pos(), QPoint(300, 200));
    EXPECT_EQ(again.size(), QSize(278, 159));
}

TEST_F(HoverStaffTest, SavedPlaceOffTheScreenIsPulledBackInside)
{
    const QSize screen = screenSize();
    struct Case {
        QPoint saved;
        QPoint restored;
    };
    // A place right of or above the screen is moved to fit, one left of or below it likewise, and
    // a place fully on the screen is kept as saved.
    for (const Case c : {Case{{5000, -40}, {screen.width() - 278, 0}},
                         Case{{-300, 9000}, {0, screen.height() - 159}}, Case{{20, 30}, {20, 30}}}) {
        // The saved flag must be set, or the stored left and top are not used.
        WriteIniInt("FSL_SAVED~fmHoverStaff", 1);
        WriteIniInt("FSL~fmHoverStaff", c.saved.x());
        WriteIniInt("FST~fmHoverStaff", c.saved.y());
        // Each window is destroyed at the end of its pass, before the next case writes its own
        // values.
        auto hover = std::make_unique<TfmHoverStaff>();
        EXPECT_EQ(hover->pos(), c.restored) << "saved at " << c.saved.x() << "," << c.saved.y();
    }
}

TEST_F(HoverStaffTest, MainWindowKeepsItsSizeAndMaximisedStateToo)
{
    const QSize screen = screenSize();
    QWidget window;
    window.setObjectName(QStringLiteral("fmVtrMain"));
    window.setGeometry(40, 50, 300, 200);
    // Writes the width 300 and a false maximised flag, read back below.
    SavePlace(window, true, true);
    EXPECT_EQ(ReadIniInt("FSW~fmVtrMain", 0), 300);
    EXPECT_FALSE(ReadIniBool("FSX~fmVtrMain", true));

    // Wider than the screen: as wide as the screen, at left 0.
    WriteIniInt("FSW~fmVtrMain", screen.width() + 500);
    QWidget restored;
    restored.setObjectName(QStringLiteral("fmVtrMain"));
    restored.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(RestorePlace(restored, true, true, true));
    // The width is cut to the screen's width and the left moved to 0, while the saved top 50 and
    // height 200 are kept.
    EXPECT_EQ(restored.pos(), QPoint(0, 50));
    EXPECT_EQ(restored.size(), QSize(screen.width(), 200));

    // With the maximised flag true, restoring maximises the window.
    WriteIniBool("FSX~fmVtrMain", true);
    QWidget maximised;
    maximised.setObjectName(QStringLiteral("fmVtrMain"));
    ASSERT_TRUE(RestorePlace(maximised, true, true, true));
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);

    QWidget unnamed;
    // A window with no object name has no keys to read, so nothing is restored.
    EXPECT_FALSE(RestorePlace(unnamed, true, true, true));
}
