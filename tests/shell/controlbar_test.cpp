/*
 * Tests TControlBar, the strip of drill controls under the pages. Page commands find its controls
 * by object name, so every expected name must be present. Further checks cover the captions, the
 * start values and ranges of its sliders, number edits and combo boxes, and whether the layout
 * fits at the widths of the first-start windows. Hints on all controls can be switched off and
 * back on.
 */
#include "shell/controlbar.h"
#include "shell/startupsteps.h"

#include "controls/numedit.h"
#include "controls/slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRect>

#include <gtest/gtest.h>

namespace {

TEST(ControlBarTest, EveryComponentIsFoundByItsName)
{
    TControlBar bar;
    // Page commands look controls up by these names.
    for (const char* name :
         {"Panel3",        "slVol",        "slMM",         "slTime",       "Panel1",       "BtnBack",
          "BtnSilence",    "pnlMode",      "BtnStart",     "BtnStop",      "cbAcc",        "BtnToggleFlat",
          "cbDrill",       "BtnNext",      "eSpecialEx",   "pnlArea",      "ne_FromFret",  "NEToFret",
          "ne_FromString", "ne_ToString",  "pnlOptions",   "cbShowNotes",  "cb_Area",      "cb_FbdNumbers",
          "cbShowDots",    "cb_Tick",      "cb_Timed",     "cb_StaffNote", "cb_Hints",     "cb_Note",
          "cb_Chord",      "cb_PlayQ",     "cbHoverStaff", "pnlColor",     "lblDrillTime", "lblTotDrillTime",
          "cbFretless",    "cbFretsFiled", "cbHalfTime",   "DbgTimerOff",  "DbgHandlerOff"})
        EXPECT_NE(bar.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Page commands find the bar itself by this name, and by its tag.
    EXPECT_EQ(bar.objectName(), QStringLiteral("pnlControls"));
    EXPECT_EQ(TagOf(&bar), 131072);
    EXPECT_EQ(bar.height(), 60);
    // The bar starts hidden; the window decides when to show it.
    EXPECT_TRUE(bar.isHidden());
}

TEST(ControlBarTest, CaptionsItemsAndStartValues)
{
    TControlBar bar;
    struct Box {
        QCheckBox* box;
        const char* caption;
        bool checked;
    };
    // "&&" in a Qt caption shows one "&", because a single "&" marks a shortcut letter.
    const Box boxes[] = {{bar.cbShowNotes, "Show notes", false},   {bar.cb_Area, "Show area", true},
                         {bar.cb_FbdNumbers, "Show fret #", true}, {bar.cbShowDots, "Show dots", true},
                         {bar.cb_Tick, "MM Tick", true},           {bar.cb_Timed, "Timed Q&&A", true},
                         {bar.cb_StaffNote, "Staff + note", true}, {bar.cb_Hints, "Show hints", true},
                         {bar.cb_Note, "Play note", true},         {bar.cb_Chord, "Play chord", false},
                         {bar.cb_PlayQ, "Play Q note", false},     {bar.cbHoverStaff, "Hover staff", false},
                         {bar.cbFretless, "Fretless", false},      {bar.cbFretsFiled, "Filed", false},
                         {bar.cbHalfTime, "Half time", false}};
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->text(), QLatin1String(b.caption));
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.caption;
    }
    EXPECT_EQ(bar.BtnStart->text(), QStringLiteral("Start  (F2)"));
    EXPECT_EQ(bar.BtnStop->text(), QStringLiteral("Stop  (ESC)"));
    // Start and Stop share one place on the bar; the window shows only one of them at a time.
    EXPECT_EQ(bar.BtnStop->geometry(), bar.BtnStart->geometry());
    EXPECT_EQ(bar.lblDrillTime->text(), QStringLiteral("00:00"));

    ASSERT_EQ(bar.cbAcc->count(), 14);
    EXPECT_EQ(bar.cbAcc->itemText(0), QStringLiteral("SHARP (chromatic)"));
    EXPECT_EQ(bar.cbAcc->itemText(2), QStringLiteral("Natural (C maj)"));
    EXPECT_EQ(bar.cbAcc->itemText(13), QStringLiteral("B major"));
    ASSERT_EQ(bar.cbDrill->count(), 4);
    EXPECT_EQ(bar.cbDrill->itemText(3), QStringLiteral("Drill 4. Q&A NOTE-TO-POS"));

    struct Slider {
        TSlider* slider;
        int position, low, high;
        const char* knob;
    };
    // The time knob shows a tenth of the position, so 30 reads "3.0".
    for (const Slider& s : {Slider{bar.slVol, 100, 27, 127, "100"}, Slider{bar.slMM, 60, 10, 120, "60"},
                            Slider{bar.slTime, 30, 10, 50, "3.0"}}) {
        EXPECT_EQ(s.slider->Position(), s.position);
        EXPECT_EQ(s.slider->KnobText(), QLatin1String(s.knob));
        EXPECT_EQ(s.slider->PosBottom(), s.low);
        EXPECT_EQ(s.slider->PosTop(), s.high);
        EXPECT_EQ(TagOf(s.slider), SliderTag);
    }
    struct Edit {
        TNumEdit* edit;
        int value, low, high;
    };
    // Frets range from 0 to 19 and strings from 1 to 6.
    for (const Edit& e : {Edit{bar.ne_FromFret, 0, 0, 19}, Edit{bar.NEToFret, 3, 0, 19},
                          Edit{bar.ne_FromString, 1, 1, 6}, Edit{bar.ne_ToString, 6, 1, 6}}) {
        EXPECT_EQ(e.edit->Value(), e.value);
        EXPECT_EQ(e.edit->ValueMin(), e.low);
        EXPECT_EQ(e.edit->ValueMax(), e.high);
    }
}

// The controls a user sees on the bar: visible widgets with a parent on the
// bar, not the parts inside a control.
std::vector<QWidget*> shownControls(TControlBar& bar)
{
    std::vector<QWidget*> shown;
    for (QWidget* widget : bar.findChildren<QWidget*>()) {
        // Only named widgets count, which leaves out the unnamed parts inside a control; widgets
        // hidden on the bar are skipped.
        if (widget->objectName().isEmpty() || !widget->isVisibleTo(&bar))
            continue;
        shown.push_back(widget);
    }
    return shown;
}

QRect onBar(const TControlBar& bar, const QWidget* widget)
{
    // Maps the widget into bar coordinates, so controls nested in panels can be checked against
    // the bar.
    return QRect(widget->mapTo(&bar, QPoint(0, 0)), widget->size());
}

// At the width of the small first-start window, an 800-pixel window and the
// roomy first-start window, every control lies whole on the bar and in its
// panel, next to its neighbours and not over them, with room for its caption.
TEST(ControlBarTest, EveryControlFitsAtTheWidthsOfTheFirstStartWindows)
{
    // The widths of the first-start window on 800x600 and 1024x768 screens, plus a plain 800.
    const int widths[] = {InitialWindowRect(QSize(800, 600)).width(), 800,
                          InitialWindowRect(QSize(1024, 768)).width()};
    for (int width : widths) {
        SCOPED_TRACE(testing::Message() << "bar " << width << " wide");
        TControlBar bar;
        // Left visible, Stop would lie exactly over Start and fail the overlap check.
        bar.BtnStop->hide(); // as the window shows it while no drill runs
        bar.resize(width, TControlBar::BarHeight);
        bar.show();
        // Activating the layouts places every widget now, with no event loop run.
        bar.layout()->activate();
        for (QWidget* panel : bar.findChildren<TGPanel*>())
            if (panel->layout())
                panel->layout()->activate();

        // The bar is compact exactly when it is narrower than its full width.
        EXPECT_EQ(bar.Compact(), width < bar.FullWidth());
        // A bar that asks for more room would widen the window past the screen.
        EXPECT_LE(bar.minimumSizeHint().width(), width);
        ASSERT_EQ(bar.width(), width);
        const QRect barRect = bar.rect();
        const std::vector<QWidget*> shown = shownControls(bar);
        ASSERT_GT(shown.size(), 30u);
        for (QWidget* widget : shown) {
            const QString name = widget->objectName();
            EXPECT_TRUE(barRect.contains(onBar(bar, widget))) << name.toStdString();
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry())) << name.toStdString();
            if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QLabel*>(widget)) {
                EXPECT_GE(widget->width(), widget->sizeHint().width())
                    << "caption cut: " << name.toStdString();
            }
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                // The style's wish for wide buttons aside: caption and icon inside the frame.
                const int caption = button->fontMetrics().horizontalAdvance(button->text());
                // The icon width counts only when an icon is set, plus a 4-pixel margin: a
                // 50-pixel caption with a 16-pixel icon needs at least 70 pixels.
                EXPECT_GE(button->width(),
                          caption + button->iconSize().width() * !button->icon().isNull() + 4)
                    << "caption cut: " << name.toStdString();
            }
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name.toStdString();
        }
        // Only siblings are compared, because their geometries are in the same parent's
        // coordinates.
        for (QWidget* a : shown) {
            for (QWidget* b : shown) {
                if (a != b && a->parentWidget() == b->parentWidget()) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " over " << b->objectName().toStdString();
                }
            }
        }
    }
}

TEST(ControlBarTest, HintsCanBeSwitchedOff)
{
    TControlBar bar;
    EXPECT_EQ(bar.cb_Tick->toolTip(), QStringLiteral("Audible MM tick"));
    // Switching hints off clears every tooltip; switching them back on restores the texts.
    bar.SetShowHints(false);
    EXPECT_TRUE(bar.cb_Tick->toolTip().isEmpty());
    EXPECT_TRUE(bar.BtnBack->toolTip().isEmpty());
    bar.SetShowHints(true);
    EXPECT_EQ(bar.BtnBack->toolTip(), QStringLiteral("Reopen previous page"));
}

} // namespace
