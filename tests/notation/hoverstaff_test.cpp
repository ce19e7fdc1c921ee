#include "notation/hoverstaff.h"

#include "base/settingsfile.h"
#include "notation/singlestaff.h"
#include "support/testenv.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A floating staff with its own settings file, as at a program start.
class HoverStaffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingsPath = (quillon::test::freshDir("hover") / "quillon.init").string();
        ResetProgramSettings(settingsPath);
    }
    void TearDown() override { ResetProgramSettings(); }

    static QSize screenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

    std::string settingsPath;
};

} // namespace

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
    EXPECT_EQ(staff.geometry(), QRect(1, 1, 276, 157));
    EXPECT_EQ(shot.pixelColor(0, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(277, 158), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(250, 20), QColor(Qt::white));
}

TEST_F(HoverStaffTest, ShowCommandKinds)
{
    TfmHoverStaff hover;
    const TSingleStaff& staff = *hover.SingleStaff1;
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
    hover.ShowCommand(3, 200, false);
    EXPECT_TRUE(staff.Notes().empty()) << "an impossible note shows nothing";

    hover.ShowCommand(3, 64, false);
    hover.ShowCommand(0);
    EXPECT_TRUE(staff.Notes().empty());

    hover.ShowCommand(1);
    EXPECT_EQ(staff.StaffType(), stBass);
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

    QTest::mousePress(staff, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(hover.Dragging());
    QTest::mouseMove(staff, QPoint(54, 46));
    EXPECT_EQ(hover.pos(), QPoint(100, 100)) << "4 pixels do not move it";
    QTest::mouseMove(staff, QPoint(55, 50));
    EXPECT_EQ(hover.pos(), QPoint(105, 100)) << "5 pixels do";
    QTest::mouseMove(staff, QPoint(50, 44));
    EXPECT_EQ(hover.pos(), QPoint(105, 94));

    // Far off screen: the window stops with its edge at minus its size or at the screen's end.
    QTest::mouseMove(staff, QPoint(-5000, -5000));
    EXPECT_EQ(hover.pos(), QPoint(-278, -159));
    QTest::mouseMove(staff, QPoint(9000, 9000));
    EXPECT_EQ(hover.pos(), QPoint(screenSize().width(), screenSize().height()));

    QTest::mouseRelease(staff, Qt::LeftButton, {}, QPoint(9000, 9000));
    EXPECT_FALSE(hover.Dragging());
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
    for (const Case c : {Case{{5000, -40}, {screen.width() - 278, 0}},
                         Case{{-300, 9000}, {0, screen.height() - 159}}, Case{{20, 30}, {20, 30}}}) {
        WriteIniInt("FSL_SAVED~fmHoverStaff", 1);
        WriteIniInt("FSL~fmHoverStaff", c.saved.x());
        WriteIniInt("FST~fmHoverStaff", c.saved.y());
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
    SavePlace(window, true, true);
    EXPECT_EQ(ReadIniInt("FSW~fmVtrMain", 0), 300);
    EXPECT_FALSE(ReadIniBool("FSX~fmVtrMain", true));

    // Wider than the screen: as wide as the screen, at left 0.
    WriteIniInt("FSW~fmVtrMain", screen.width() + 500);
    QWidget restored;
    restored.setObjectName(QStringLiteral("fmVtrMain"));
    restored.setGeometry(0, 0, 100, 100);
    ASSERT_TRUE(RestorePlace(restored, true, true, true));
    EXPECT_EQ(restored.pos(), QPoint(0, 50));
    EXPECT_EQ(restored.size(), QSize(screen.width(), 200));

    WriteIniBool("FSX~fmVtrMain", true);
    QWidget maximised;
    maximised.setObjectName(QStringLiteral("fmVtrMain"));
    ASSERT_TRUE(RestorePlace(maximised, true, true, true));
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);

    QWidget unnamed;
    EXPECT_FALSE(RestorePlace(unnamed, true, true, true));
}
