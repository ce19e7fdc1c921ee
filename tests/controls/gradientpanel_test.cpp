/*
 * Tests the gradient helpers GradientBandColour and GradientBandSpan, then the TGPanel widget that
 * paints with them. The helper tests check a band's colour at both ends, that it moves one way
 * with an eased curve, and that band spans tile an extent with no gap. The panel tests grab the
 * widget and read pixels: bands fill the inner rectangle inside the bevel in either direction, one
 * grab runs the OnDraw hook once, and without a gradient the panel fills its plain colour.
 */
#include "controls/gradientpanel.h"
#include "controls/gradientbands.h"

#include <gtest/gtest.h>

namespace {

TEST(GradientBands, WhiteToGreyEasesFromFirstToSecondColour)
{
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    EXPECT_EQ(GradientBandColour(white, grey, 0), white);
    EXPECT_EQ(GradientBandColour(white, grey, GradientBandCount - 1), grey);
    // Starting above any channel value lets band 0 pass the non-increasing check whatever its red
    // is.
    int previous = 256;
    for (int band = 0; band < GradientBandCount; ++band) {
        const int red = GradientBandColour(white, grey, band).red();
        EXPECT_LE(red, previous) << band;
        previous = red;
    }
    // Eased: the change is slow at the ends and fast in the middle.
    const int first = 255 - GradientBandColour(white, grey, 1).red();
    // The step from band 0 to 1 is compared with the step between bands 31 and 32; an eased curve
    // makes the middle step the larger.
    const int middle = GradientBandColour(white, grey, 31).red() - GradientBandColour(white, grey, 32).red();
    EXPECT_LT(first, middle);
    // Rising colours too.
    EXPECT_EQ(GradientBandColour(grey, white, GradientBandCount - 1), white);
}

TEST(GradientBands, SlicesCoverTheExtent)
{
    // Each span must begin where the previous one ended, so the spans cover 0..extent exactly;
    // with extent 0 every span is empty.
    for (int extent : {0, 10, 64, 100, 333}) {
        int at = 0;
        for (int band = 0; band < GradientBandCount; ++band) {
            const auto [from, to] = GradientBandSpan(band, extent);
            EXPECT_EQ(from, at);
            EXPECT_GE(to, from);
            at = to;
        }
        EXPECT_EQ(at, extent);
    }
}

TEST(GPanel, PaintsBandsInsideTheBevel)
{
    TGPanel panel;
    panel.resize(40, 130);
    panel.SetGradient(true);
    panel.SetColor1(QColor(255, 255, 255));
    panel.SetColor2(QColor(128, 128, 128));
    int draws = 0;
    panel.OnDraw = [&draws](TGPanel*, QPainter&) { ++draws; };
    // A 40 x 130 panel with the default bevel is inset one pixel on each side: 40 - 2 = 38, 130 -
    // 2 = 128.
    EXPECT_EQ(panel.InnerRect(), QRect(1, 1, 38, 128));
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(20, 1), qRgb(255, 255, 255));
    // Row 128 is the last inner row (1 + 128 - 1), so the two end rows hold the two colours
    // exactly.
    EXPECT_EQ(image.pixel(20, 128), qRgb(128, 128, 128));
    EXPECT_LT(qRed(image.pixel(20, 70)), 255);
    EXPECT_GT(qRed(image.pixel(20, 70)), 128);
    EXPECT_EQ(draws, 1);

    panel.SetHorizGrad(true);
    const QImage across = panel.grab().toImage();
    EXPECT_EQ(across.pixel(1, 60), qRgb(255, 255, 255));
    EXPECT_EQ(across.pixel(38, 60), qRgb(128, 128, 128));
    // Across the panel, pixels in one column match at any height.
    EXPECT_EQ(across.pixel(20, 10), across.pixel(20, 120));

    panel.SetBevelInner(TGPanel::bvLowered);
    panel.SetBorderWidth(2);
    // A lowered inner bevel and border width 2 widen the inset to 4 per side: 40 - 8 = 32, 130 - 8
    // = 122.
    EXPECT_EQ(panel.InnerRect(), QRect(4, 4, 32, 122));
}

TEST(GPanel, WithoutGradientFillsItsColour)
{
    TGPanel panel;
    panel.resize(30, 30);
    panel.SetColor(QColor(10, 200, 30));
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(15, 15), qRgb(10, 200, 30));
}

} // namespace
