// What the running window wires from the profile into its controls: the
// staff's clef, the note glyphs on the board, the key list's meaning, the
// keyboard's colours, the first run's links and the places of the windows.
#include "base/useroptions.h"
#include "controls/pianokeyboard.h"
#include "instrument/fretboard.h"
#include "instrument/fretchoice.h"
#include "instrument/notenames.h"
#include "notation/hoverstaff.h"
#include "notation/singlestaff.h"
#include "notation/staffgeometry.h"
#include "shell/controlbar.h"
#include "shell/displayoptions.h"
#include "shell/pageadapter.h"
#include "shell/startupsteps.h"
#include "shell/windowfixture.h"
#include "shell/windowplaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

TEST_F(MainWindowTest, TheStaffTakesTheClefOfTheInstrument)
{
    // The window is a first run, and a floating staff is attached so that both staves can be
    // checked for each case.
    auto window = open();
    TfmHoverStaff floating(window.get());
    window->SetHoverStaff(&floating);
    TUser& user = window->Profile();
    struct Case {
        const char* instrument;
        bool bass;
        bool custom;
        int customStaff;
        int clef;
    };
    // The bass flag alone gives the bass clef. With custom on, iCustomStaff 1 and 3 give bass and
    // 2 gives treble.
    const Case cases[] = {
        {"guitar", false, false, 0, stTreble},
        {"bass", true, false, 0, stBass},
        {"custom, bass staff", false, true, 1, stBass},
        {"custom, bass staff without offset", false, true, 3, stBass},
        {"custom, treble staff", false, true, 2, stTreble},
    };
    // trebleStaff keeps the first treble picture. A later picture must equal it exactly when its
    // clef is treble and differ when it is bass, while the first treble row only compares with
    // itself.
    QImage trebleStaff;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        user.SetBoolSetting(bBass, c.bass);
        user.SetBoolSetting(bCustom, c.custom);
        user.SetIntSetting(iCustomStaff, c.customStaff);
        // ApplySettingsToControls pushes the profile into both the window's staff and the floating
        // one.
        window->ApplySettingsToControls();
        EXPECT_EQ(window->Staff()->StaffType(), c.clef);
        EXPECT_EQ(floating.SingleStaff1->StaffType(), c.clef);
        QImage staffPicture;
        ASSERT_TRUE(window->Pages().RenderStaff(staffPicture));
        if (c.clef == stTreble && trebleStaff.isNull())
            trebleStaff = staffPicture;
        EXPECT_EQ(staffPicture == trebleStaff, c.clef == stTreble) << "the STAFF picture shows the clef";
    }
}

TEST_F(MainWindowTest, TheFloatingStaffShowsTheTopFretOfTheSixStringBassWhole)
{
    auto window = openSecondRun();
    TfmHoverStaff floating(window.get());
    window->SetHoverStaff(&floating);
    TUser& user = window->Profile();
    // A six-string bass with 24 frets, so the string at index 0 reaches fret 24.
    user.SetBoolSetting(bBass, true);
    user.SetIntSetting(iBassStrings, 6);
    user.SetIntSetting(iFretChoice, fcFrets24);
    window->ApplySettingsToControls();
    part<TControlBar>(*window, "pnlControls")->cbHoverStaff->setChecked(true);
    settle();
    ASSERT_TRUE(floating.isVisible());
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    // Hover must be on for a mouse move over the board to reach the floating staff.
    ASSERT_TRUE(board->Hover) << "the window has settled";
    board->Render();

    // The pointer comes to rest on the high C string at fret 24: C5, written C6.
    const PositionRecord& place = board->Position(board->PositionIndex(0, 24));
    ASSERT_EQ(place.note, 72);
    const QPoint at(place.dotX, place.dotY);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(board->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(board, &move);

    const TSingleStaff& staff = *floating.SingleStaff1;
    ASSERT_EQ(staff.Notes().size(), 1u);
    // The staff holds the written note, 84 = 72 + 12, one octave above the note played.
    EXPECT_EQ(staff.Notes()[0].Note, 84);
    EXPECT_EQ(staff.StaffType(), stBass);
    EXPECT_EQ(staff.Ottava(), 1) << "an octave sign brings it onto the small staff";
    const QImage shot = floating.grab().toImage();
    // The note head: ink in its column, between the top of the window and the staff.
    const QRect inStaff = staff.geometry();
    // headInk counts dark pixels (grey below 64) in columns 82 to 90 of the staff, from its top
    // down to its first line, where a head above the staff is drawn. More than 10 means the head
    // is there, not cut off.
    int headInk = 0;
    for (int y = inStaff.top(); y < inStaff.top() + staff.LineY()[0]; ++y)
        for (int x = inStaff.left() + 82; x <= inStaff.left() + 90; ++x)
            headInk += qGray(shot.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(headInk, 10);
    // Pictures are saved only when QUILLON_SHOT_DIR is set, so a normal run writes no files.
    if (const QByteArray dir = qgetenv("QUILLON_SHOT_DIR"); !dir.isEmpty()) {
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/hoverstaff-bass6-fret24.png"));
        window->grab().toImage().save(QString::fromLocal8Bit(dir) + QStringLiteral("/window-bass6-fret24.png"));
    }
    window->SetHoverStaff(nullptr);
}

TEST_F(MainWindowTest, BoardNamesAreTheGlyphsOfTheUsersNotationSystem)
{
    auto window = open();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    ASSERT_TRUE(static_cast<bool>(board->OnPaintDot)) << "the note-glyph painter draws the marks";
    part<TControlBar>(*window, "pnlControls")->cbShowNotes->setChecked(true);
    // boardWith sets the system and style, reapplies the notation and returns a picture of the
    // board, so that settings can be compared by their pictures.
    const auto boardWith = [&](int system, int style) {
        window->Profile().SetIntSetting(iNotation, system);
        window->Profile().SetIntSetting(iNotationStyle, style);
        window->Display().ApplyNotation();
        return board->grab().toImage();
    };
    const QImage english = boardWith(0, gsNoteNames);
    const QImage italian = boardWith(1, gsNoteNames);
    const QImage roundDots = boardWith(1, gsRoundDots);
    EXPECT_NE(english, italian) << "Do, Re, Mi are drawn, not C, D, E";
    EXPECT_NE(italian, roundDots) << "the style reaches the painter";
    // The same settings redraw the same picture, so the differences above come from the settings
    // and not from drawing noise.
    EXPECT_EQ(boardWith(0, gsNoteNames), english);
    boardWith(9, gsNoteNames);
    EXPECT_EQ(window->Profile().GetIntSetting(iNotation), 0) << "a system outside 0..3 is reset to English";
}

TEST_F(MainWindowTest, KeyListItemsSteerTheKeyboardAndTheHoverSpellingByMeaning)
{
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVKeyboard* keyboard = part<TVKeyboard>(*window, "K");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    struct Case {
        int drill; // 1 and 3 add "ALL"
        const char* item;
        bool sharpNames;
        bool diatonic;
        int key;
        int hover;
    };
    // Key is the tonic in semitones above C: Db 1, D 2, Eb 3, G 7, B 11. Hover is 1 for sharp
    // spelling and -1 for flat. ALL is chromatic, with flat keyboard names but sharp hover
    // spelling.
    const Case cases[] = {
        {0, "SHARP (chromatic)", true, false, 0, 1},
        {0, "FLAT (chromatic)", false, false, 0, -1},
        {0, "Natural (C maj)", true, true, 0, 1},
        {0, "Db major", false, true, 1, -1},
        {0, "D major", true, true, 2, 1},
        {0, "B major", true, true, 11, 1},
        {3, "ALL", false, false, 0, 1},
        {3, "Natural (C maj)", true, true, 0, 1},
        {3, "Eb major", false, true, 3, -1},
        {3, "G major", true, true, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.drill == 3 ? " with ALL" : ""));
        // The drill is chosen first because it decides whether ALL is in the list. The item is
        // then found by its text, since the indexes shift.
        bar->cbDrill->setCurrentIndex(c.drill);
        const int index = bar->cbAcc->findText(QLatin1String(c.item));
        ASSERT_GE(index, 0);
        bar->cbAcc->setCurrentIndex(index);
        EXPECT_EQ(keyboard->NoteNameSharp(), c.sharpNames);
        EXPECT_EQ(keyboard->ShowDiatonic(), c.diatonic);
        // DiatonicKey is checked only for the diatonic items.
        if (c.diatonic) {
            EXPECT_EQ(keyboard->DiatonicKey(), c.key);
        }
        EXPECT_EQ(board->HoverNameMode, c.hover);
    }
}

TEST_F(MainWindowTest, ThePianoKeyboardTakesTheWindowsColours)
{
    auto window = open();
    TVKeyboard* keyboard = part<TVKeyboard>(*window, "K");
    // Note names are turned off so that no letters cover the probed pixels.
    keyboard->SetShowNoteName(false);
    const QImage picture = keyboard->grab().toImage();
    // The layout is computed from the keyboard's own range and size, so its rectangles line up
    // with the keys as drawn.
    const PianoLayout layout =
        ComputePianoLayout(keyboard->KeyLow(), keyboard->KeyHigh(), keyboard->width(), keyboard->height());
    const PianoKey* white = layout.find(60);
    const PianoKey* black = layout.find(61);
    ASSERT_TRUE(white && black);
    // White key 60 is probed in the middle of its face, 6 px above the bottom. Black key 61 is
    // probed in its middle, half-way down.
    const QPoint inWhite((white->faceRect.Left + white->faceRect.Right) / 2, keyboard->height() - 6);
    const QPoint inBlack((black->keyRect.Left + black->keyRect.Right) / 2, black->keyRect.Bottom / 2);
    EXPECT_EQ(picture.pixelColor(inWhite), QColor(247, 248, 190));
    EXPECT_EQ(picture.pixelColor(inBlack), QColor(0x2A, 0x2A, 0x2A));
    EXPECT_EQ(keyboard->HighColorWhite(), QColor(255, 102, 102));
    EXPECT_EQ(keyboard->HighColorBlack(), QColor(223, 0, 0));
}

TEST_F(MainWindowTest, WelcomePageLinksBringUpTheBarAndTheFrameset)
{
    // Each link is tried from its own first run.
    for (const char* page : {"_start1.htm", "_whatkind.htm"}) {
        SCOPED_TRACE(page);
        auto window = open();
        ASSERT_TRUE(part<TControlBar>(*window, "pnlControls")->isHidden()) << "a first run";
        bool handled = false;
        // HotSpotTargetClick sets handled when the window takes the link itself and does not leave
        // it to the viewer.
        window->Pages().HotSpotTargetClick(QStringLiteral("client"), QLatin1String(page), handled);
        settle();
        EXPECT_TRUE(handled);
        EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->isHidden());
        EXPECT_NE(part<TFrameViewer>(*window, "FV")->FrameByName(QStringLiteral("bar")), nullptr);
        EXPECT_EQ(clientSource(*window), "_default.htm") << "the frameset, not the page alone";
        EXPECT_EQ(window->Pages().CurrentPage(), page);
        EXPECT_FALSE(part<TControlBar>(*window, "pnlControls")->BtnBack->isEnabled())
            << "nothing to go back to";
        // Closing and then deleting the profile and the settings file make the next open() a first
        // run again.
        closeAndFree(window);
        std::filesystem::remove(TUser::DefaultProfilePath());
        ResetProgramSettings();
        std::filesystem::remove(ProgramDir() + "quillon.init");
    }
}

TEST_F(MainWindowTest, OnAnSmallScreenTheWindowAndTheFloatingStaffFitAndTheStaffLeavesTheBoardFree)
{
    // As the program does: the floating staff is handed over before the window shows.
    MainWindowSetup setup;
    // The window is built by hand rather than through open(), so that the floating staff is handed
    // over before show(). settleMs is 0.
    setup.midiDevice = device.get();
    setup.screen = {800, 600};
    setup.settleMs = 0;
    auto window = std::make_unique<TfmVtrMain>(setup);
    TfmHoverStaff floating(window.get());
    window->SetHoverStaff(&floating);
    window->show();
    settle();
    const QRect screen(0, 0, 800, 600);
    EXPECT_TRUE(screen.contains(QRect(window->pos(), window->size())));
    EXPECT_TRUE(screen.contains(floating.geometry()));
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    // The board's rectangle is mapped to global coordinates so it can be compared with the
    // floating staff's geometry.
    const QRect boardOnScreen(board->mapToGlobal(QPoint(0, 0)), board->size());
    EXPECT_FALSE(floating.geometry().intersects(boardOnScreen));
}

TEST(WindowPlace, APlaceIsMovedAndCutToLieOnTheScreen)
{
    const QRect area(0, 0, 800, 600);
    // 900 + 600 runs past 800, so the place moves to 800 - 600 = 200. A negative corner moves to
    // (0, 0). A place of 1000x700 is larger than the screen, so it is cut to 800x600 at the
    // origin. A place that already fits is kept.
    EXPECT_EQ(TWindowPlaces::ClipToScreen({900, 100, 600, 400}, area), QRect(200, 100, 600, 400));
    EXPECT_EQ(TWindowPlaces::ClipToScreen({-50, -20, 300, 200}, area), QRect(0, 0, 300, 200));
    EXPECT_EQ(TWindowPlaces::ClipToScreen({10, 5, 1000, 700}, area), QRect(0, 0, 800, 600));
    EXPECT_EQ(TWindowPlaces::ClipToScreen({30, 30, 200, 100}, area), QRect(30, 30, 200, 100));
}

} // namespace
