/*
 * Drives TSlider through its indexed setters and through mouse, key and wheel events. An injected
 * clock lets repeat timing be stepped by hand with RepeatTick. The fixture builds a 31 by 54
 * slider that runs from 127 at the top to 27 at the bottom, records every OnSlideChange call as a
 * Report, and writes the knob text as the plain number. Changes made by setting, dragging or track
 * stepping report mode 0. A drag released at a new value adds one mode 1 report. SliderKnobTop and
 * SliderValueAt give the pixel mapping that these events rely on.
 */
#include "controls/slider.h"

#include "controls/mouse.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Report {
    int position;
    int mode;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of reports.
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
        // Time comes from the fixture's now, so tests move it forward by hand instead of waiting.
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
    // With these numbers the knob's top runs from 2 at value 127 to 36 (54 − 2 − 16) at value 27.
    // Pixels outside the track read as the nearest end value.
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

    // Equal ends leave no travel: the knob stays at the top and every pixel reads 5.
    const SliderMetrics flat{54, 2, 16, 5, 5};
    EXPECT_EQ(SliderKnobTop(flat, 5), 2);
    EXPECT_EQ(SliderValueAt(flat, 20), 5);
}

TEST_F(SliderTest, SettingThePositionMovesTheKnobAndReports)
{
    slider.SetByIndex(TSlider::ixPosition, 127);
    EXPECT_EQ(slider.KnobRect(), QRect(2, 2, 27, 16));
    EXPECT_EQ(slider.KnobText(), QStringLiteral("127"));
    // 500 is brought back to 127, which is the value already held, so no report is made.
    slider.SetByIndex(TSlider::ixPosition, 500); // kept within the range: no change
    slider.SetByIndex(TSlider::ixPosition, 0);
    EXPECT_EQ(slider.Position(), 27);
    // At the bottom end the knob stops above the caption, DY rows short of it.
    EXPECT_EQ(slider.KnobRect().bottom() + 1 + slider.DY(), slider.CaptionRect().top());
    // The first report comes from the move from 100 to 127; only real changes are reported.
    EXPECT_EQ(reports, (std::vector<Report>{{127, 0}, {27, 0}}));
}

TEST_F(SliderTest, DragReportsModeZeroThenModeOneOnceAtRelease)
{
    slider.SetByIndex(TSlider::ixPosition, 127);
    reports.clear();
    const QPoint grab = slider.KnobRect().center();
    pressLeft(&slider, grab);
    ASSERT_TRUE(slider.Dragging());
    // A hundred values on a short track: a pixel of the pointer is one step.
    dragTo(&slider, grab + QPoint(0, 10));
    dragTo(&slider, grab + QPoint(0, 10));  // same place: nothing new
    dragTo(&slider, grab + QPoint(0, 200)); // past the bottom end
    // A drag only previews the value. Position keeps its old value, while the knob and its text
    // follow the pointer until release.
    EXPECT_EQ(slider.Position(), 127);      // unchanged while dragging
    const int bottomTop = slider.KnobRect().top();
    EXPECT_EQ(slider.KnobText(), QStringLiteral("27"));
    releaseLeft(&slider, grab + QPoint(0, 200));
    EXPECT_EQ(slider.Position(), 27);
    EXPECT_EQ(slider.KnobRect().top(), bottomTop); // the knob shows the value's place
    // The release adds the single mode 1 report at the final value.
    EXPECT_EQ(reports, (std::vector<Report>{{117, 0}, {27, 0}, {27, 1}}));
}

// The volume slider as the control bar has it (a 56-pixel track, the
// caption under it): every pixel the pointer moves is one step, in either
// direction, and the knob never runs over the caption.
TEST_F(SliderTest, OnAShortTrackEveryPixelIsOneStep)
{
    slider.resize(31, 56);
    const int captionTop = slider.CaptionRect().top();
    const QPoint grab = slider.KnobRect().center();
    pressLeft(&slider, grab);
    for (int dy = 1; dy <= 12; ++dy) {
        dragTo(&slider, grab + QPoint(0, dy));
        // Starting at 100, each pixel down lowers the value by one, so 12 pixels give 88.
        EXPECT_EQ(reports.back().position, 100 - dy) << dy;
        EXPECT_LT(slider.KnobRect().bottom(), captionTop);
    }
    dragTo(&slider, grab + QPoint(0, -5));
    EXPECT_EQ(reports.back().position, 105);
    releaseLeft(&slider, grab + QPoint(0, -5));
    EXPECT_EQ(slider.Position(), 105);
    // Twelve drag steps, then the move to 105, then the mode 1 report at release.
    EXPECT_EQ(reports.size(), 12u + 1u + 1u);
}

TEST_F(SliderTest, ArrowKeysAndTheWheelStepByOne)
{
    slider.resize(31, 56);
    const auto key = [this](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &press);
    };
    const auto wheel = [this](int delta) {
        QWheelEvent turn(QPointF(15, 20), QPointF(slider.mapToGlobal(QPoint(15, 20))), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&slider, &turn);
    };
    struct Move {
        const char* what;
        std::function<void()> act;
        int position;
    };
    // Arrows and a wheel notch of 120 move one step, page keys move ten, and Home and End jump to
    // the ends. A wheel delta of 60 is kept, and only the second half-notch completes a step.
    const Move moves[] = {{"Up", [&] { key(Qt::Key_Up); }, 101},
                          {"Down", [&] { key(Qt::Key_Down); }, 100},
                          {"Down", [&] { key(Qt::Key_Down); }, 99},
                          {"Page Up", [&] { key(Qt::Key_PageUp); }, 109},
                          {"Page Down", [&] { key(Qt::Key_PageDown); }, 99},
                          {"wheel up a notch", [&] { wheel(120); }, 100},
                          {"wheel down a notch", [&] { wheel(-120); }, 99},
                          {"half a notch", [&] { wheel(60); }, 99},
                          {"the other half", [&] { wheel(60); }, 100},
                          {"Home", [&] { key(Qt::Key_Home); }, 127},
                          {"Up at the top", [&] { key(Qt::Key_Up); }, 127},
                          {"End", [&] { key(Qt::Key_End); }, 27}};
    for (const Move& move : moves) {
        move.act();
        EXPECT_EQ(slider.Position(), move.position) << move.what;
    }
    EXPECT_EQ(slider.KnobText(), QStringLiteral("27"));
    EXPECT_EQ(slider.focusPolicy(), Qt::StrongFocus);
}

TEST_F(SliderTest, DragBackToTheStartReportsNoRelease)
{
    // Ending the range at 93 gives 34 steps over the 34 pixels of travel (2 to 36), so returning
    // to the grab point brings back exactly 100.
    slider.SetByIndex(TSlider::ixPosBottom, 93);
    reports.clear();
    const int top = slider.KnobRect().top();
    const QPoint grab(15, top + 3);
    pressLeft(&slider, grab);
    dragTo(&slider, grab + QPoint(0, -6));
    dragTo(&slider, grab);
    releaseLeft(&slider, grab);
    // The release lands on the value held before the press, so no mode 1 report follows.
    EXPECT_EQ(slider.Position(), 100);
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports)
        EXPECT_EQ(r.mode, 0);
}

TEST_F(SliderTest, RoughDragSnapsTheKnobToValues)
{
    slider.SetCaption(QStringLiteral(" ")); // no caption: the whole height is track
    // With smoothing off, the knob jumps to the place of the value under the pointer instead of
    // following it pixel by pixel.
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
    // Pressing the track beside the knob takes one step toward the pointer at once.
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
    // After release the clock can run on without moving the value.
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
    // Stepping stops once the knob covers the pointer's row instead of passing it.
    EXPECT_LE(knob.top(), 20);
    EXPECT_GE(knob.bottom(), 20);
    releaseLeft(&slider, target);
}

TEST_F(SliderTest, PointerMovesRedirectTheStepping)
{
    slider.SetByIndex(TSlider::ixPosition, 77);
    pressLeft(&slider, {15, 50}); // below the knob: toward 27
    EXPECT_EQ(slider.Position(), 76);
    // Moving the held pointer above the knob turns the stepping round, so the repeat at 500 ms
    // climbs from 76 back to 77.
    dragTo(&slider, {15, 3}); // now above it
    now += 500;
    slider.RepeatTick();
    EXPECT_EQ(slider.Position(), 77);
    releaseLeft(&slider, {15, 3});
}

TEST_F(SliderTest, IndexedPropertiesKeepTheirRanges)
{
    slider.SetByIndex(TSlider::ixDX, 100);
    // Each indexed property is clamped: DX to at most a third of the width, DY to at least 1, and
    // KnobHeight between 4 and 27 on this 54-high slider.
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
