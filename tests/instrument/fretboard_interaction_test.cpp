/*
 * Drives a rendered TVGuitar with mouse presses and moves, then checks three things: the note and
 * flags word it passes to OnClick, the notes it passes to OnHover, and the pixels of its screen
 * while a place is hovered. QCoreApplication::sendEvent delivers each event at once, so the
 * handler has run before the next assertion. The timeout test installs a ManualTickClock with
 * SetTickClock and removes it before it returns.
 */
#include "fretboardfixture.h"

#include "platform/tickclock.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace fretboard_test;

namespace {

// One OnClick report: the note and the flags word exactly as the guitar passed them.
struct Click {
    int note;
    int flags;
};

// Sends a press at a point in the widget's own coordinates. The one button is given both as the
// event's button and as the buttons held.
void press(TVGuitar& g, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), g.mapToGlobal(QPointF(at)), button, button,
                      modifiers);
    QCoreApplication::sendEvent(&g, &event);
}

void move(TVGuitar& g, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), g.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &event);
}

// A Board that records every OnClick in call order. It renders once on construction, before any
// click is sent.
struct ClickBoard : Board {
    std::vector<Click> clicks;
    ClickBoard()
    {
        guitar.OnClick = [this](TVInstrument*, QPoint, int note, int flags) {
            clicks.push_back({note, flags});
        };
        render();
    }
    // The centre of a place's dot, the point these tests press to hit that place.
    QPoint centre(int string, int fret) const { return {place(string, fret).dotX, place(string, fret).dotY}; }
};

TEST(TVGuitarClick, OpenSixthStringReportsItsNoteAndFlagsWord)
{
    ClickBoard b;
    press(b.guitar, b.centre(6, 0));
    ASSERT_EQ(b.clicks.size(), 1u);
    EXPECT_EQ(b.clicks[0].note, 40);
    // The open sixth string sounds 40. The word ORs together 8, then 6 (this place's string)
    // shifted by 12, 0 (its fret) shifted by 16, 125 shifted by 24, and 0x10, the bit every
    // left-button case below also adds.
    EXPECT_EQ(b.clicks[0].flags, 8 | (6 << 12) | (0 << 16) | (125 << 24) | 0x10);
}

TEST(TVGuitarClick, FlagsTellButtonsKeysRangeAccidentalsAndTheArea)
{
    // Each case is one press. extra holds the bits the press adds to PlaceFlags: 0x10, 0x20 and
    // 0x40 come with the left, middle and right buttons, and 0x100 and 0x400 with Shift and Ctrl.
    // String 1 fret 1 is 64 + 1 = 65, pitch class 5, so clearing bit 5 of NoteSet flags it, and so
    // does a highest note of 64. Fret 10 lies past opToFret 8.
    struct Case {
        const char* what;
        int string, fret;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::function<void(TVGuitar&)> setup;
        int extra; // flags beyond the place's own word
    } cases[] = {
        {"right + shift", 2, 1, Qt::RightButton, Qt::ShiftModifier, nullptr, 0x40 | 0x100},
        {"middle + ctrl", 2, 1, Qt::MiddleButton, Qt::ControlModifier, nullptr, 0x20 | 0x400},
        {"accidental", 1, 2, Qt::LeftButton, Qt::NoModifier, nullptr, 0x10 | 8}, // F#4
        {"above the range", 1, 1, Qt::LeftButton, Qt::NoModifier,
         [](TVGuitar& g) { g.SetValue(InstrumentModel::viHighestNote, 64); }, 0x10 | 4},
        {"disabled", 1, 1, Qt::LeftButton, Qt::NoModifier, [](TVGuitar& g) { g.SetEnabled(false); },
         0x10 | 1},
        {"not in the note set", 1, 1, Qt::LeftButton, Qt::NoModifier,
         [](TVGuitar& g) { g.NoteSet = 0x0FFF & ~(1 << 5); }, 0x10 | 2}, // F
        {"outside the area", 1, 10, Qt::LeftButton, Qt::NoModifier,
         [](TVGuitar& g) { g.SetOption(GuitarModel::opToFret, 8); }, 0x10 | 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board per case, so no setup carries into the next case.
        ClickBoard b;
        if (c.setup)
            c.setup(b.guitar);
        press(b.guitar, b.centre(c.string, c.fret), c.button, c.modifiers);
        ASSERT_EQ(b.clicks.size(), 1u);
        const int index = b.guitar.PositionIndex(c.string, c.fret);
        // In every case the note is the open note plus the fret, even where the flags mark the
        // place as disabled or out of range.
        EXPECT_EQ(b.clicks[0].note, b.guitar.OpenNote(c.string) + c.fret);
        EXPECT_EQ(b.clicks[0].flags, PlaceFlags(c.string, c.fret, index) | c.extra);
    }
}

TEST(TVGuitarClick, AClickBetweenPlacesReportsNothing)
{
    ClickBoard fretless;
    fretless.guitar.SetFretless(true);
    // Render again so the fretless geometry is what Geometry() and the press see.
    fretless.render();
    const auto& x = fretless.guitar.Geometry().FretX;
    const int halfway = x[4] + (x[5] - x[4]) / 2; // the gap between fret 4's and fret 5's cells
    press(fretless.guitar, {halfway, fretless.centre(3, 5).y()});
    EXPECT_TRUE(fretless.clicks.empty());

    ClickBoard fretted;
    press(fretted.guitar, {880, 70}); // past the last fret
    EXPECT_TRUE(fretted.clicks.empty());
    // HitTest reports a point on no place as note 0.
    EXPECT_EQ(fretted.guitar.HitTest({880, 70}).note, 0);
}

TEST(TVGuitarHover, FollowsTheMouseAndRestoresTheBoard)
{
    Board b;
    std::vector<int> hovered;
    b.guitar.OnHover = [&hovered](TVGuitar*, int note) { hovered.push_back(note); };
    // copy() keeps this picture fixed while the guitar goes on drawing on its screen.
    const QImage before = b.render().copy();
    const PositionRecord& p = b.place(5, 3);

    move(b.guitar, {p.dotX, p.dotY});
    EXPECT_TRUE(hovered.empty()); // Hover is off

    b.guitar.Hover = true;
    move(b.guitar, {p.dotX, p.dotY});
    EXPECT_EQ(hovered, std::vector<int>{48});
    // The hovered dot is painted pure red.
    EXPECT_EQ(b.guitar.Screen().pixel(p.dotX, p.dotY), qRgb(0xFF, 0, 0));
    move(b.guitar, {p.dotX + 1, p.dotY}); // same place: no new event
    EXPECT_EQ(hovered.size(), 1u);

    const PositionRecord& q = b.place(1, 3);
    move(b.guitar, {q.dotX, q.dotY});
    // Moving to another place first reports -1 for leaving string 5 fret 3, then 67, the first
    // string's 64 plus 3.
    EXPECT_EQ(hovered, (std::vector<int>{48, -1, 67}));

    b.guitar.HideHover();
    EXPECT_EQ(b.guitar.HoverIndex(), -1);
    EXPECT_EQ(b.guitar.Screen(), before);
}

TEST(TVGuitarHover, NamedLabelKeepsTheMarkUnderIt)
{
    Board b;
    b.render();
    b.guitar.SetMarkAt(4, 2, 13);
    const QImage marked = b.guitar.Screen().copy();
    b.guitar.Hover = true;
    b.guitar.HoverNameMode = 1;
    const PositionRecord& p = b.place(4, 2);
    move(b.guitar, {p.dotX, p.dotY});
    // With HoverNameMode 1 the hover draws over the mark. Hiding it must bring back the mark's
    // pixels, not the bare board.
    EXPECT_NE(b.guitar.Screen(), marked);
    b.guitar.HideHover();
    EXPECT_EQ(b.guitar.Screen(), marked);
    EXPECT_EQ(b.guitar.MarkAt(4, 2), 13);
}

TEST(TVGuitarHover, TimesOutAndRespectsTheLock)
{
    Board b;
    // A clock the test moves by hand, starting at 1000.
    ManualTickClock clock(1000);
    SetTickClock(&clock);
    b.guitar.Hover = true;
    b.render();
    const PositionRecord& p = b.place(2, 2);
    move(b.guitar, {p.dotX, p.dotY});
    EXPECT_EQ(b.guitar.HoverIndex(), b.guitar.PositionIndex(2, 2));
    clock.advance(5000);
    // Exactly 5000 ticks after the move, a 5000 limit keeps the hover; one tick more clears it.
    b.guitar.HoverTimeout(5000);
    EXPECT_GE(b.guitar.HoverIndex(), 0); // not longer than 5 s yet
    clock.advance(1);
    b.guitar.HoverTimeout(5000);
    EXPECT_EQ(b.guitar.HoverIndex(), -1);

    b.guitar.LockHover(2, 2);
    move(b.guitar, {0, 0});           // to the open first string ...
    move(b.guitar, {p.dotX, p.dotY}); // ... and back: the lock was released by drawing elsewhere
    EXPECT_EQ(b.guitar.HoverIndex(), b.guitar.PositionIndex(2, 2));

    // Locking the place that is hovered clears the hover, and moves inside that place do not bring
    // it back.
    b.guitar.LockHover(2, 2);
    EXPECT_EQ(b.guitar.HoverIndex(), -1);
    move(b.guitar, {p.dotX + 1, p.dotY});
    EXPECT_EQ(b.guitar.HoverIndex(), -1); // locked
    // Removes the clock before the local one goes out of scope.
    SetTickClock(nullptr);
}

} // namespace
