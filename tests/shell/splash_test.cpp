/*
 * Tests the start-up splash: its picture with a progress strip below, ticks filling the strip, the
 * close deadline, closing by click and by its own timer, and the window messages it posts to the
 * main window. The fixture installs a manual tick clock, so time moves only when a test sets or
 * advances it. It routes the splash's messages to a recorder, shows a 200 by 80 picture, and keeps
 * a QPointer that goes null when the splash is released. TearDown closes the splash and runs
 * deferred deletes before it detaches the target and the clock, which are fixture members and die
 * with it.
 */
#include "shell/splash.h"

#include "base/errorlog.h"
#include "platform/tickclock.h"
#include "timing/windowmessage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the window messages the splash posts to the main window.
class MessageTarget : public QObject {
public:
    // Each pair holds the message number and its wParam, in order of arrival.
    std::vector<std::pair<int, std::intptr_t>> messages;

protected:
    bool event(QEvent* event) override
    {
        // Other events go to QObject. Window messages are recorded and taken as handled.
        if (event->type() != WindowMessage::Type())
            return QObject::event(event);
        const auto* message = static_cast<WindowMessage*>(event);
        messages.emplace_back(message->message(), message->wParam());
        return true;
    }
};

QImage solidPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Counts pixels brighter than mid grey. The loops include right() and bottom(), which are the last
// pixels inside the rectangle.
int whitePixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return n;
}

// Start-up with the splash on screen; time moves only when the test says so.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTickClock(&clock);
        SetSplashTickPause(0);
        SetSplashMessageTarget(&target);
        ResetErrorLog();
        ShowSplash("SOLO", solidPicture({200, 80}, QColor(10, 120, 40)));
        splash = Splash();
        ASSERT_NE(splash, nullptr);
    }
    void TearDown() override
    {
        if (Splash())
            CloseSplash();
        // Releases a splash whose deletion was deferred, so that it cannot outlive the clock and
        // target it uses.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSplashMessageTarget(nullptr);
        SetTickClock(nullptr);
    }
    // Runs posted events, including the splash's deferred release.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool closedWithFullStrip()
    {
        // The state is read before settle, because settle releases the splash and clears the
        // pointer. Afterwards both the global splash and the object itself must be gone.
        const bool full = splash && splash->Full() && !splash->isVisible();
        settle();
        return full && Splash() == nullptr && splash.isNull();
    }

    ManualTickClock clock;
    MessageTarget target;
    QPointer<TfmSplash> splash;
};

} // namespace

TEST_F(SplashTest, ShowsPictureEditionAndEmptyStrip)
{
    EXPECT_TRUE(splash->isVisible());
    // The 80-pixel picture plus the 10-pixel strip below it gives 90.
    EXPECT_EQ(splash->size(), QSize(200, 90));
    EXPECT_EQ(splash->Ver->text(), QStringLiteral("  SOLO"));
    // Sixteen dashes, one for each tick still to come.
    EXPECT_EQ(splash->ProgressText(), "----------------");
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    const QImage shot = splash->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(10, 120, 40));
    // The strip: black, with the dashes in white on its left part only.
    EXPECT_EQ(shot.pixelColor(199, 85), QColor(Qt::black));
    // The strip starts at y = 80, just under the picture. Its right end stays black because only
    // the dashes are white.
    EXPECT_GT(whitePixels(shot, QRect(0, 80, 200, 10)), 10);
    EXPECT_EQ(ErrorLogLineCount(), 0);
}

TEST_F(SplashTest, MissingPictureGivesTheDrawnOneAndIsLogged)
{
    CloseSplash();
    settle();
    ShowSplash("SOLO", QImage());
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->size(), QSize(430, 151));
    // An empty picture is replaced by the drawn one and logged under Splash.Create.
    EXPECT_NE(ErrorLogText().find("Splash.Create"), std::string::npos);
}

TEST_F(SplashTest, TicksFillTheStripOneByOne)
{
    const QRect strip(0, 80, 200, 10);
    const QImage before = splash->grab().toImage().copy(strip);
    // Three ticks turn the first three of the sixteen dashes into stars.
    for (int i = 0; i < 3; ++i)
        SplashTick();
    EXPECT_EQ(splash->ProgressText(), "***-------------");
    EXPECT_NE(splash->grab().toImage().copy(strip), before);
    // Twenty more ticks give 23 in all, yet the strip stops at sixteen stars.
    for (int i = 0; i < 20; ++i)
        SplashTick();
    EXPECT_EQ(splash->ProgressText(), "****************");
}

TEST_F(SplashTest, ClosesOnlyOnceItsDeadlineHasPassed)
{
    struct Case {
        int closeInMs; // -1: the deadline set when the splash was made
        int elapsedMs;
        bool closes;
    };
    // Closing needs time strictly past the deadline. The deadline set at creation closes at 16001
    // ms but not at 16000. SplashCloseIn(700) counts from the present time, closing at 701 but not
    // at 700. A case that closed the splash makes the next case show a new one.
    for (const Case c :
         {Case{-1, 16000, false}, Case{-1, 16001, true}, Case{700, 700, false}, Case{700, 701, true}}) {
        SCOPED_TRACE(testing::Message() << "close in " << c.closeInMs << ", elapsed " << c.elapsedMs);
        if (!Splash()) {
            ShowSplash("SOLO", solidPicture({200, 80}, Qt::blue));
            splash = Splash();
        }
        const std::int64_t start = clock.nowMs();
        if (c.closeInMs >= 0)
            SplashCloseIn(c.closeInMs);
        // set takes an absolute time, so elapsed is measured from this case's start.
        clock.set(start + c.elapsedMs);
        splash->TimerTick();
        if (c.closes)
            EXPECT_TRUE(closedWithFullStrip());
        else
            EXPECT_EQ(Splash(), splash.data());
    }
}

TEST_F(SplashTest, ItsOwnTimerClosesItAfterTheWindowAppears)
{
    // GIVEN the main window shown: the splash is to go 700 ms later
    SplashCloseIn(700);
    // One millisecond past the 700 ms deadline. qWaitFor then runs the event loop until the
    // splash's own timer has closed it.
    clock.advance(701);
    // THEN the 200 ms check closes it and tells the main window
    ASSERT_TRUE(QTest::qWaitFor([] { return Splash() == nullptr; }, 5000));
    settle();
    EXPECT_TRUE(splash.isNull()) << "released";
    ASSERT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(target.messages[0], (std::pair<int, std::intptr_t>{0x401, 2}));
}

TEST_F(SplashTest, ClickClosesItOnlyAfterOneSecond)
{
    // A click at exactly 1000 ms is ignored. One more millisecond and the click closes the splash
    // with its strip full.
    clock.advance(1000);
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Splash(), splash.data());
    clock.advance(1);
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(closedWithFullStrip());
}

TEST_F(SplashTest, CloseWithoutSplashStillTellsTheMainWindow)
{
    // Closing twice and ticking with no splash do not fail. Each close still posts its message, so
    // there are two.
    CloseSplash();
    settle();
    CloseSplash();
    SplashTick();
    settle();
    EXPECT_EQ(target.messages.size(), 2u);
    EXPECT_EQ(Splash(), nullptr);
}

TEST_F(SplashTest, ProgramCarriesItsSplashPicture)
{
    const QImage picture = LoadSplashPicture();
    ASSERT_FALSE(picture.isNull());
    CloseSplash();
    settle();
    ShowSplash("SOLO", picture);
    ASSERT_NE(Splash(), nullptr);
    // The window is the program's picture with the strip added below it.
    EXPECT_EQ(Splash()->size(), picture.size() + QSize(0, TfmSplash::StripHeight));
    EXPECT_EQ(ErrorLogLineCount(), 0);
}
