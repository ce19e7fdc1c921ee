/*
 * Tests TVKeyboard over one octave, keys 60 to 71, on a 353 x 99 widget. The fixture records each
 * OnKeyOver, OnKeyDown and OnKeyUp key in call order. Tests check drawn key edges by pixel, the
 * range widening to white keys, which key the pointer reports, and hover lighting. Several compare
 * Picture() before and after a change to show that hover and name changes draw what a full paint
 * draws.
 */
#include "controls/pianokeyboard.h"

#include "controls/mouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts pixels that differ from the background; QRect bottom and right are inclusive, so the
// loops use <=. A count above zero means something, such as a note name, was drawn there.
int inkCount(const QImage& image, QRect area, QRgb background)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != background ? 1 : 0;
    }
    return n;
}

// One octave from middle C on 353 x 99, as in the answer panel.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard.SetKeyLow(60);
        keyboard.SetKeyHigh(71);
        keyboard.resize(353, 99);
        keyboard.OnKeyOver = [this](QObject*, int key) { over.push_back(key); };
        keyboard.OnKeyDown = [this](QObject*, int key) { down.push_back(key); };
        keyboard.OnKeyUp = [this](QObject*, int key) { up.push_back(key); };
    }
    TVKeyboard keyboard;
    std::vector<int> over, down, up;
};

TEST_F(KeyboardTest, KeyEdgesOfOneOctave)
{
    const QImage image = keyboard.grab().toImage();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Below the black keys every white key edge is a black line, the rest white.
    const std::vector<int> edges{0, 50, 100, 151, 201, 252, 302, 352};
    for (int x = 0; x < 353; ++x) {
        const bool edge = std::find(edges.begin(), edges.end(), x) != edges.end();
        EXPECT_EQ(image.pixel(x, 80), edge ? black : white) << "x " << x;
    }
    // C sharp covers x 34..66 down to y 58.
    EXPECT_EQ(image.pixel(33, 30), white);
    EXPECT_EQ(image.pixel(34, 30), black);
    EXPECT_EQ(image.pixel(66, 30), black);
    EXPECT_EQ(image.pixel(67, 30), white);
    EXPECT_EQ(image.pixel(40, 58), black);
    EXPECT_EQ(image.pixel(40, 59), white);
    // The frame.
    EXPECT_EQ(image.pixel(20, 0), black);
    EXPECT_EQ(image.pixel(20, 98), black);
}

TEST_F(KeyboardTest, RangeEndsAreWhiteKeys)
{
    keyboard.SetKeyLow(61);
    keyboard.SetKeyHigh(70);
    // 61 and 70 are black keys, so the range widens to the white keys 60 and 71 beside them.
    EXPECT_EQ(keyboard.KeyLow(), 60);
    EXPECT_EQ(keyboard.KeyHigh(), 71);
}

TEST_F(KeyboardTest, PointerReportsBlackKeyOverWhiteAndLeaving)
{
    sendMouse(&keyboard, QEvent::MouseMove, {40, 30});
    // Only key changes are reported: C sharp at (40, 30), then C below the black keys at (40, 80),
    // then -1 on leaving.
    sendMouse(&keyboard, QEvent::MouseMove, {41, 31}); // same key: no report
    sendMouse(&keyboard, QEvent::MouseMove, {40, 80});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&keyboard, &leave);
    EXPECT_EQ(over, (std::vector<int>{61, 60, -1}));
    EXPECT_EQ(keyboard.HoverKey(), -1);
}

TEST_F(KeyboardTest, ButtonsReportTheHoveredKey)
{
    std::vector<int> ownerSaw;
    // Records how many key-down reports had already happened when the owner's handler ran.
    keyboard.OwnerMouseDown = [&](QMouseEvent*) { ownerSaw.push_back(static_cast<int>(down.size())); };
    // x 120 lies between the edges 100 and 151, the third white key, E (64).
    sendMouse(&keyboard, QEvent::MouseMove, {120, 80});
    pressLeft(&keyboard, {120, 80});
    releaseLeft(&keyboard, {120, 80});
    EXPECT_EQ(down, std::vector<int>{64});
    EXPECT_EQ(up, std::vector<int>{64});
    EXPECT_EQ(ownerSaw, std::vector<int>{0}); // the owner's handler ran first
}

TEST_F(KeyboardTest, HoverLightsTheKeyAndLeavingRestoresIt)
{
    const QImage plain = keyboard.Picture();
    keyboard.PointerAt(120, 80);
    QImage lit = keyboard.Picture();
    EXPECT_EQ(lit.pixel(120, 80), QColor(0xC0, 0xC0, 0xC0).rgb());
    EXPECT_EQ(lit.pixel(120, 20), QColor(0xC0, 0xC0, 0xC0).rgb()); // between D# and F
    EXPECT_EQ(lit.pixel(90, 20), qRgb(0, 0, 0));                   // D# stays black
    keyboard.PointerAt(40, 30);
    lit = keyboard.Picture();
    EXPECT_EQ(lit.pixel(120, 80), qRgb(255, 255, 255));
    // Moving the hover to C sharp restores E to white and lights the black key in its own colour.
    EXPECT_EQ(lit.pixel(40, 30), QColor(0x80, 0x80, 0x80).rgb());
    keyboard.ClearHover();
    EXPECT_EQ(keyboard.Picture(), plain);
}

TEST_F(KeyboardTest, HoverChangeDrawsWhatAFullPaintDraws)
{
    keyboard.SetColorWhite(QColor(247, 248, 190));
    keyboard.SetColorBlack(QColor(42, 42, 42));
    keyboard.SetHighColorWhite(QColor(255, 102, 102));
    keyboard.SetHighColorBlack(QColor(223, 0, 0));
    keyboard.SetShowNoteName(true);
    keyboard.Picture();
    // Hovering C first makes each following move a real change, so the image drawn for that change
    // can be compared with a full repaint.
    for (int x : {10, 40, 60, 130, 176, 340}) {
        keyboard.PointerAt(25, 90);
        keyboard.PointerAt(x, x == 40 ? 30 : 90);
        const QImage changed = keyboard.Picture();
        keyboard.resize(353, 99);
        keyboard.SetHover(false);
        keyboard.SetHover(true); // forces a full paint with the same hover key
        EXPECT_EQ(keyboard.Picture(), changed) << "x " << x;
    }
}

TEST_F(KeyboardTest, HoverOffReportsButDoesNotLight)
{
    keyboard.SetHover(false);
    const QImage plain = keyboard.Picture();
    keyboard.PointerAt(120, 80);
    // With hover off the key is still reported but the picture stays unlit.
    EXPECT_EQ(over, std::vector<int>{64});
    EXPECT_EQ(keyboard.Picture(), plain);
}

TEST_F(KeyboardTest, NamesAppearAndVanishWithoutAFullPaint)
{
    const QImage plain = keyboard.Picture();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    keyboard.SetShowNoteName(true);
    QImage named = keyboard.Picture();
    EXPECT_GT(inkCount(named, QRect(1, 62, 48, 30), white), 10); // "C" under the black keys
    EXPECT_GT(inkCount(named, QRect(35, 1, 31, 57), black), 10); // "Db" on the black key
    keyboard.SetShowNaturalOnly(true);
    named = keyboard.Picture();
    // With natural names only, the C sharp key holds no pixel but black.
    EXPECT_EQ(inkCount(named, QRect(35, 1, 31, 57), black), 0);
    EXPECT_GT(inkCount(named, QRect(1, 62, 48, 30), white), 10);
    keyboard.SetShowNaturalOnly(false);
    keyboard.SetShowNoteName(false);
    // Turning names off must leave exactly the plain image, with no leftover name pixels.
    EXPECT_EQ(keyboard.Picture(), plain);
}

TEST_F(KeyboardTest, SpellingChangeRewritesTheNames)
{
    keyboard.SetShowNoteName(true);
    const QImage flats = keyboard.Picture();
    keyboard.SetNoteNameSharp(true);
    const QImage sharps = keyboard.Picture();
    // This rectangle covers the C sharp key, x 34 to 66 and rows 0 to 58.
    EXPECT_NE(flats.copy(34, 0, 33, 59), sharps.copy(34, 0, 33, 59)); // Db became C#
    EXPECT_EQ(flats.copy(0, 60, 30, 39), sharps.copy(0, 60, 30, 39)); // C stays C
}

TEST_F(KeyboardTest, DiatonicShowsOnlyTheKeysOfTheScale)
{
    const QRgb white = qRgb(255, 255, 255);
    keyboard.SetShowDiatonic(true);
    keyboard.SetDiatonicKey(6 + 12); // stored modulo 12
    EXPECT_EQ(keyboard.DiatonicKey(), 6);
    keyboard.SetShowNoteName(true);
    // Names are drawn only for keys in the scale, which shows which keys it holds.
    const QImage image = keyboard.Picture();
    EXPECT_EQ(inkCount(image, QRect(1, 62, 48, 30), white), 0);    // C is not in Gb major
    EXPECT_GT(inkCount(image, QRect(303, 62, 48, 30), white), 10); // its Cb is
}

TEST_F(KeyboardTest, NameFontShrinksToFitNarrowKeys)
{
    keyboard.SetShowNoteName(true);
    keyboard.Picture();
    const int wide = keyboard.NameFontSize();
    // At 120 pixels wide each white key is about 17 pixels, so the name font must shrink; the test
    // expects it to stop at size 6.
    keyboard.resize(120, 60);
    keyboard.Picture();
    EXPECT_LT(keyboard.NameFontSize(), wide);
    EXPECT_GE(keyboard.NameFontSize(), 6);
}

} // namespace
