// The drill bar in the running window: the area edits push each other, the
// key list gains and loses "ALL" with the drill chosen, the answer-time
// slider, the option boxes and "hide Q" reach the drill, and the drill
// chosen while one runs replaces it.
#include "controls/numedit.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "shell/controlbar.h"
#include "shell/pageadapter.h"
#include "shell/windowfixture.h"
#include "timing/commandqueue.h"
#include "controls/pianokeyboard.h"
#include "timing/idlehook.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

class DrillBar : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, and only then is the window opened and its control
        // bar looked up.
        MainWindowTest::SetUp();
        window = openSecondRun();
        bar = part<TControlBar>(*window, "pnlControls");
    }

    // Clicks Start and waits up to 60 seconds until the drill is waiting for an answer, so tests
    // that need a question on the board can rely on one.
    void startAndWaitForAQuestion()
    {
        bar->BtnStart->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    }

    std::string keyItem() const { return bar->cbAcc->currentText().toStdString(); }

    std::unique_ptr<TfmVtrMain> window;
    TControlBar* bar = nullptr;
};

TEST_F(DrillBar, AreaEditsPushTheOtherEditAndReachARunningDrill)
{
    bar->cbDrill->setCurrentIndex(3);
    startAndWaitForAQuestion();
    struct Case {
        TNumEdit* edit;
        int value;
        int fromFret, toFret, fromString, toString;
    };
    // The cases run in order, and each starts from the values the one before it left. Setting "to
    // fret" to 2 while "from" is 5 pulls "from" down to 2; setting "to string" to 2 while "from
    // string" is 3 pulls "from string" down to 2.
    const Case cases[] = {
        {bar->ne_FromFret, 5, 5, 5, 1, 6},   // a raised "from" pushes "to" up
        {bar->NEToFret, 8, 5, 8, 1, 6},
        {bar->NEToFret, 2, 2, 2, 1, 6},      // a lowered "to" pushes "from" down
        {bar->ne_FromString, 3, 2, 2, 3, 6},
        {bar->ne_ToString, 2, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        c.edit->SetValue(c.value);
        // settle lets queued work run before both the edits and the drill's copy of the area are
        // checked.
        settle();
        SCOPED_TRACE(c.edit->objectName().toStdString() + " := " + std::to_string(c.value));
        const TVtrDrill& drill = window->Drill();
        EXPECT_EQ(bar->ne_FromFret->Value(), c.fromFret);
        EXPECT_EQ(bar->NEToFret->Value(), c.toFret);
        EXPECT_EQ(bar->ne_FromString->Value(), c.fromString);
        EXPECT_EQ(bar->ne_ToString->Value(), c.toString);
        EXPECT_EQ(drill.FromFret, c.fromFret);
        EXPECT_EQ(drill.ToFret, c.toFret);
        EXPECT_EQ(drill.FromString, c.fromString);
        EXPECT_EQ(drill.ToString, c.toString);
        // A question outside the new area is replaced at once.
        EXPECT_TRUE(drill.InArea(drill.QStringNumber, drill.QFret));
    }
}

TEST_F(DrillBar, AllComesAndGoesWithTheDrillChosen)
{
    struct Case {
        const char* selected;  // with a note-to-position drill chosen
        const char* afterwards; // once a position-to-note drill is chosen
    };
    // Only "ALL" is dropped when the position-to-note drill at index 0 is chosen: the list then
    // falls back to "SHARP (chromatic)", while "D major" and "FLAT (chromatic)" stay selected.
    for (const Case c : {Case{"ALL", "SHARP (chromatic)"}, Case{"D major", "D major"},
                         Case{"FLAT (chromatic)", "FLAT (chromatic)"}}) {
        bar->cbDrill->setCurrentIndex(3);
        ASSERT_EQ(bar->cbAcc->itemText(2).toStdString(), "ALL");
        bar->cbAcc->setCurrentIndex(bar->cbAcc->findText(QLatin1String(c.selected)));
        ASSERT_EQ(keyItem(), c.selected);
        bar->cbDrill->setCurrentIndex(0);
        EXPECT_EQ(bar->cbAcc->findText(QStringLiteral("ALL")), -1);
        EXPECT_EQ(keyItem(), c.afterwards) << c.selected;
        // UseFlat is expected only for "FLAT (chromatic)", the one item here that starts with 'F'.
        EXPECT_EQ(window->Drill().UseFlat, c.afterwards[0] == 'F') << "the key mode is applied again";
    }
}

TEST_F(DrillBar, AnswerTimeSliderGivesTenthsOfASecond)
{
    // Slider positions are tenths of a second, so position 27 gives 27 × 100 = 2700 ms, both in
    // the drill and in the user's setting number 2.
    for (const auto& [position, ms] : {std::pair{10, 1000}, std::pair{50, 5000}, std::pair{27, 2700}}) {
        bar->slTime->SetByIndex(TSlider::ixPosition, position);
        EXPECT_EQ(window->Drill().AnswerTimeMs, ms);
        EXPECT_EQ(window->Profile().GetIntSetting(2), ms) << "kept in the user's settings";
    }
}

TEST_F(DrillBar, OptionBoxesReachTheDrillAtOnce)
{
    TVtrDrill& drill = window->Drill();
    // Each box is paired with a pointer to the drill field it drives, so one loop can check all
    // five.
    const std::pair<QCheckBox*, bool TVtrDrill::*> boxes[] = {
        {bar->cb_Chord, &TVtrDrill::FbdPlayChord}, {bar->cb_Tick, &TVtrDrill::TickOn},
        {bar->cb_Note, &TVtrDrill::FbdPlayNote},   {bar->cb_Timed, &TVtrDrill::Timed},
        {bar->cb_Area, &TVtrDrill::ShowArea},
    };
    for (const auto& [box, field] : boxes) {
        // Each box clicked away from its state and back.
        for (bool on : {!box->isChecked(), box->isChecked()}) {
            box->setChecked(on);
            EXPECT_EQ(drill.*field, on) << box->objectName().toStdString();
        }
    }
}

TEST_F(DrillBar, HideQuestionShowsTheReplayButtonAndHidesTheMark)
{
    QCheckBox* hide = part<QCheckBox>(*window, "cbHideQ");
    QPushButton* replay = part<QPushButton>(*window, "btnReplayQ");
    bar->cbDrill->setCurrentIndex(2);
    startAndWaitForAQuestion();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    const TVtrDrill& drill = window->Drill();
    // The question counts as shown while any mark sits at its string and fret.
    const auto marked = [&] { return board->MarkAt(drill.QStringNumber, drill.QFret) != 0; };
    EXPECT_TRUE(marked());
    hide->setChecked(true);
    EXPECT_FALSE(replay->isHidden());
    EXPECT_FALSE(marked()) << "a hidden question is heard, not seen";
    hide->setChecked(false);
    EXPECT_TRUE(replay->isHidden());
    EXPECT_TRUE(marked());
}

TEST_F(DrillBar, ADrillChosenWhileOneRunsReplacesItAfterAMoment)
{
    bar->cbDrill->setCurrentIndex(2);
    startAndWaitForAQuestion();
    // Switching drills while one runs only takes effect later: the old type is still set straight
    // after the change, and the wait below allows up to 60 seconds.
    bar->cbDrill->setCurrentIndex(3);
    EXPECT_EQ(window->Drill().DrillType, dtPosToNote) << "not at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().DrillType == dtNoteToPos; }, 60000));
    EXPECT_TRUE(window->DrillRunning());

    // The next-drill button switches at once.
    bar->BtnNext->click();
    // The next-drill button steps the list from index 3 round to index 0 and starts that drill at
    // once.
    EXPECT_EQ(bar->cbDrill->currentIndex(), 0);
    EXPECT_EQ(window->Drill().DrillType, dtPosToNotePacing);
    EXPECT_TRUE(window->DrillRunning());
    bar->BtnStop->click();
}

} // namespace

namespace {

// The keys' x positions on the piano picture, upper part: white keys C, D,
// E from 0, F, G, A, B from 180, 60 wide; black keys between them.
int pictureX(int pitchClass)
{
    static const int x[12] = {20, 60, 90, 120, 150, 200, 240, 260, 300, 320, 360, 400};
    // The pitch class must be 0 to 11, which the caller gets as QNote % 12. For example A (9)
    // gives 320, inside A's white key from 300 to 360; the black key D# (3) gives 120, on the line
    // between D and E.
    return x[pitchClass];
}

TEST_F(DrillBar, TheAnswerPageCanOfferAPianoPictureToClickAndRemembersTheChoice)
{
    QCheckBox* clickable = part<QCheckBox>(*window, "KbdClickNames");
    clickable->setChecked(true);
    bar->cbDrill->setCurrentIndex(2);
    startAndWaitForAQuestion();
    TVtrDrill& drill = window->Drill();
    // With the box checked, the answer page carries the kbd.bmp picture.
    EXPECT_NE(drill.PageText.find("<img src=kbd.bmp"), std::string::npos);

    // The picture's key under the pointer answers.
    window->Pages().ImageClick({QStringLiteral("kbd.bmp1"), Qt::LeftButton, {}, pictureX(drill.QNote % 12), 30});
    // The click's answer is queued for an idle moment, so the idle hook is run on each poll until
    // the drill moves on to its next question.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            RunApplicationIdle(); // the queued answer runs at an idle moment
            return drill.State == TVtrDrill::stNextPending;
        },
        60000));
    const QString verdict = part<QLabel>(*window, "LResult")->text();
    // Both YES and SLOW are accepted, so the check does not depend on how quickly the click lands.
    EXPECT_TRUE(verdict == QStringLiteral("YES") || verdict == QStringLiteral("SLOW")) << verdict.toStdString();
    bar->BtnStop->click();

    // The window is closed and the program settings reset before reopening, so the box can only
    // come back checked from the user's stored settings.
    closeAndFree(window);
    ResetProgramSettings();
    window = open();
    EXPECT_TRUE(part<QCheckBox>(*window, "KbdClickNames")->isChecked()) << "remembered with the user's settings";
}

} // namespace

namespace {

TEST_F(DrillBar, AnyCKeyOfThePianoAnswersPitchClassZero)
{
    TVKeyboard* keyboard = part<TVKeyboard>(*window, "K");
    CommandQueue& queue = TheCommandQueue();
    // The command carries the key number modulo 12: 48 and 60 both give 0, 71 % 12 = 11, and 61 %
    // 12 = 1. Each key press must queue exactly one command.
    for (const auto& [key, command] : {std::pair{48, "^Key.0"}, std::pair{60, "^Key.0"}, std::pair{71, "^Key.11"},
                                       std::pair{61, "^Key.1"}}) {
        queue.Queue.clear();
        keyboard->OnKeyDown(keyboard, key);
        ASSERT_EQ(queue.Queue.size(), 1u) << key;
        EXPECT_EQ(queue.Queue[0].text, command) << key;
    }
    // The queue is emptied at the end, so the key commands never run after the test.
    queue.Queue.clear();
}

} // namespace
