// The practice journal in the running window: a judged answer of a drill
// reaches journal.sqlite; a damaged journal is told once and the drill goes on.
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "journal/journalstore.h"
#include "shell/controlbar.h"
#include "shell/windowfixture.h"
#include "support/journalfixture.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

// Both helpers use JournalFilePath(), the same file the damaged-journal test overwrites before the
// window records.
void removeJournal()
{
    quillon::test::RemoveJournal(JournalFilePath());
}

std::vector<JournalAnswer> journalRows()
{
    return quillon::test::JournalRows(JournalFilePath());
}

// Starts a note-to-position drill from the bar and answers its first question right.
void answerOneQuestion(TfmVtrMain& window)
{
    // Item 3 of the bar's drill list is the note-to-position question and answer drill.
    part<TControlBar>(window, "pnlControls")->cbDrill->setCurrentIndex(3);
    part<TControlBar>(window, "pnlControls")->BtnStart->click();
    TVtrDrill& drill = window.Drill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
    // Clicking the asked string, fret and note is a right answer, which moves the drill to
    // stNextPending.
    window.Runner().FretboardClick(drill.QStringNumber, drill.QFret, drill.QNote);
    ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
}

TEST_F(MainWindowTest, AJudgedAnswerOfADrillReachesTheJournal)
{
    auto window = openSecondRun();
    // The journal is removed after the window opens, so the only row read later comes from this
    // answer.
    removeJournal();
    answerOneQuestion(*window);
    // This is a copy by value, because the window and its drill are freed on the next line.
    const TVtrDrill asked = window->Drill();
    // The rows are read only after the window is closed and freed.
    closeAndFree(window);

    const auto rows = journalRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].string, asked.QStringNumber);
    EXPECT_EQ(rows[0].fret, asked.QFret);
    EXPECT_EQ(rows[0].askedNote, asked.QNote);
    EXPECT_EQ(rows[0].verdict, JournalVerdict::Right);
    EXPECT_EQ(rows[0].source, JournalSource::Fretboard);
    EXPECT_EQ(rows[0].setup.openNotes, (std::vector<int>{64, 59, 55, 50, 45, 40}));
}

TEST_F(MainWindowTest, ADamagedJournalIsToldOnceAndTheDrillGoesOn)
{
    auto window = openSecondRun();
    removeJournal();
    // 4096 bytes of 'j' are no SQLite database. The message must name journal.damaged-1.sqlite,
    // and one row must still be written, so the answer reaches a new journal.
    quillon::test::writeFile(JournalFilePath(), std::string(4096, 'j'));
    answerOneQuestion(*window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages.empty(); }, 60000));
    EXPECT_NE(prompter.messages[0].find("journal.damaged-1.sqlite"), std::string::npos) << prompter.messages[0];
    EXPECT_TRUE(window->DrillRunning());
    closeAndFree(window);
    // Closing the window brings no second message about the damaged journal.
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(journalRows().size(), 1u);
    // The set-aside damaged file is deleted so that later runs find no earlier copy.
    std::filesystem::remove(std::filesystem::path(JournalFilePath()).parent_path() / "journal.damaged-1.sqlite");
}

} // namespace
