#include "controls/slider.h"

#include "controls/mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Report {
    int position;
    int mode;
    friend bool operator==(const Report&, const Report&) = default;
};

// The volume slider of the control bar: 127 at the top, 27 at the bottom.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.resize(31, 54);
        slider.SetByIndex(TSlider::ixPosTop, 127);
        slider.SetByIndex(TSlider::ixPosBottom, 27);
        slider.SetByIndex(TSlider::ixPosition, 100);
        slider.SetCaption(QStringLiteral("VOL"));
        slider.SetClock([this] { return now; });
        slider.OnSlideChange = [this](TSlider*, int position, int mode) {
            reports.push_back({position, mode});
        };
        slider.OnWriteKnob = [](TSlider*, int position, QString& text) { text = QString::number(position); };
    }
    TSlider slider;
    std::int64_t now = 1000;
    std::vector<Report> reports;
};

TEST(SliderLayout, KnobPlaceAndValueAreInverse)
{
    const SliderMetrics vol{54, 2, 16, 127, 27};
    EXPECT_EQ(SliderKnobTop(vol, 127), 2);
    EXPECT_EQ(SliderKnobTop(vol, 27), 36);
    EXPECT_EQ(SliderValueAt(vol, 2), 127);
    EXPECT_EQ(SliderValueAt(vol, 36), 27);
    EXPECT_EQ(SliderValueAt(vol, -50), 127);
    EXPECT_EQ(SliderValueAt(vol, 500), 27);

    const SliderMetrics plain{200, 2, 16, 1, 10};
    EXPECT_EQ(SliderKnobTop(plain, 1), 2);
    EXPECT_EQ(SliderKnobTop(plain, 10), 182);
    for (int v = 1; v <= 10; ++v)
        EXPECT_EQ(SliderValueAt(plain, SliderKnobTop(plain, v)), v);

    const SliderMetrics flat{54, 2, 16, 5, 5};
    EXPECT_EQ(SliderKnobTop(flat, 5), 2);
    EXPECT_EQ(SliderValueAt(flat, 20), 5);
}

TEST_F(SliderTest, SettingThePositionMovesTheKnobAndReports)
{
    slider.SetByIndex(TSlider::ixPosition, 127);
    EXPECT_EQ(slider.KnobRect(), QRect(2, 2, 27, 16));
    EXPECT_EQ(slider.KnobText(), QStringLiteral("127"));
    slider.SetByIndex(TSlider::ixPosition, 500); // kept within the range: no change
    slider.SetByIndex(TSlider::ixPosition, 0);
    EXPECT_EQ(slider.Position(), 27);
    EXPECT_EQ(slider.KnobRect().top(), 36);
    EXPECT_EQ(reports, (std::vector<Report>{{127, 0}, {27, 0}}));
}

TEST_F(SliderTest, DragReportsModeZeroThenModeOneOnceAtRelease)
{
    slider.SetByIndex(TSlider::ixPosition, 127);
    reports.clear();
    const QPoint grab = slider.KnobRect().center();
    pressLeft(&slider, grab);
    ASSERT_TRUE(slider.Dragging());
    dragTo(&slider, grab + QPoint(0, 10));
    dragTo(&slider, grab + QPoint(0, 10));  // same place: nothing new
    dragTo(&slider, grab + QPoint(0, 100)); // past the bottom end
    EXPECT_EQ(slider.Position(), 127);      // unchanged while dragging
    EXPECT_EQ(slider.KnobRect().top(), 36); // the smooth knob follows the pointer
    EXPECT_EQ(slider.KnobText(), QStringLiteral("27"));
    releaseLeft(&slider, grab + QPoint(0, 100));
    EXPECT_EQ(slider.Position(), 27);
    const int tenDown = SliderValueAt({54, 2, 16, 127, 27}, 12);
    EXPECT_EQ(reports, (std::vector<Report>{{tenDown, 0}, {27, 0}, {27, 1}}));
}

TEST_F(SliderTest, DragBackToTheStartReportsNoRelease)
{
    // One value per pixel of travel, so the knob's place maps back exactly.
    slider.SetByIndex(TSlider::ixPosBottom, 93);
    reports.clear();
    const int top = slider.KnobRect().top();
    const QPoint grab(15, top + 3);
    pressLeft(&slider, grab);
    dragTo(&slider, grab + QPoint(0, -6));
    dragTo(&slider, grab);
    releaseLeft(&slider, grab);
    EXPECT_EQ(slider.Position(), 100);
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports)
        EXPECT_EQ(r.mode, 0);
}

TEST_F(SliderTest, RoughDragSnapsTheKnobToValues)
{
    slider.SetSmooth(false);
    slider.SetByIndex(TSlider::ixPosTop, 1);
    slider.SetByIndex(TSlider::ixPosBottom, 3);
    slider.SetByIndex(TSlider::ixPosition, 1);
    const QPoint grab = slider.KnobRect().center();
    pressLeft(&slider, grab);
    dragTo(&slider, grab + QPoint(0, 12)); // a little past the middle place
    EXPECT_EQ(slider.KnobRect().top(), SliderKnobTop({54, 2, 16, 1, 3}, 2));
    releaseLeft(&slider, grab + QPoint(0, 12));
    EXPECT_EQ(slider.Position(), 2);
}

TEST_F(SliderTest, HoldingTheTrackStepsWithRepeatTiming)
{
    slider.SetByIndex(TSlider::ixPosition, 27); // knob at the bottom
    reports.clear();
    const QPoint above(15, 10);
    pressLeft(&slider, above);
    EXPECT_EQ(slider.Position(), 28); // one step at once, toward the top: the value rises
    struct Tick {
        int advance;
        int position;
    } ticks[] = {{250, 28}, {249, 28}, {1, 29}, {50, 29}, {50, 30}, {100, 31}, {99, 31}, {1, 32}};
    for (const Tick& t : ticks) {
        now += t.advance;
        slider.RepeatTick();
        EXPECT_EQ(slider.Position(), t.position) << "at " << now - 1000;
    }
    releaseLeft(&slider, above);
    now += 1000;
    slider.RepeatTick();
    EXPECT_EQ(slider.Position(), 32);
    for (const Report& r : reports)
        EXPECT_EQ(r.mode, 0);
}

TEST_F(SliderTest, SteppingStopsWhenTheKnobReachesThePointer)
{
    slider.SetByIndex(TSlider::ixPosition, 27);
    const QPoint target(15, 20);
    pressLeft(&slider, target);
    for (int i = 0; i < 200; ++i) {
        now += 100;
        slider.RepeatTick();
    }
    const QRect knob = slider.KnobRect();
    EXPECT_LE(knob.top(), 20);
    EXPECT_GE(knob.bottom(), 20);
    releaseLeft(&slider, target);
}

TEST_F(SliderTest, PointerMovesRedirectTheStepping)
{
    slider.SetByIndex(TSlider::ixPosition, 77);
    pressLeft(&slider, {15, 50}); // below the knob: toward 27
    EXPECT_EQ(slider.Position(), 76);
    dragTo(&slider, {15, 3}); // now above it
    now += 500;
    slider.RepeatTick();
    EXPECT_EQ(slider.Position(), 77);
    releaseLeft(&slider, {15, 3});
}

TEST_F(SliderTest, IndexedPropertiesKeepTheirRanges)
{
    slider.SetByIndex(TSlider::ixDX, 100);
    EXPECT_EQ(slider.DX(), 10); // width 31 div 3
    slider.SetByIndex(TSlider::ixDY, 0);
    EXPECT_EQ(slider.DY(), 1);
    slider.SetByIndex(TSlider::ixKnobHeight, 100);
    EXPECT_EQ(slider.KnobHeight(), 27);
    slider.SetByIndex(TSlider::ixKnobHeight, 1);
    EXPECT_EQ(slider.GetByIndex(TSlider::ixKnobHeight), 4);
}

TEST_F(SliderTest, PaintsCaptionGrooveAndKnob)
{
    slider.resize(50, 200);
    slider.SetByIndex(TSlider::ixPosition, 127);
    const QImage image = slider.grab().toImage();
    const QRgb face = image.pixel(10, 100);
    // The groove's two lines at x = 24 and 25 differ from the face.
    EXPECT_NE(image.pixel(24, 100), face);
    EXPECT_NE(image.pixel(25, 100), face);
    // The knob (top 2, 16 high) has a dark lower edge.
    EXPECT_NE(image.pixel(20, 17), face);
    // The caption writes something into the bottom rows.
    bool ink = false;
    for (int y = 180; y < 198 && !ink; ++y)
        for (int x = 10; x < 40 && !ink; ++x)
            ink = image.pixel(x, y) != face;
    EXPECT_TRUE(ink);
}

} // namespace
