// The Progress page in the running window: the answers just given show on
// the whole-board pictures and in the figures, the weakest places start a
// drill on an area that holds them, the journal is exported as CSV, and
// without a journal the page says there are no answers yet.
#include "base/filehelpers.h"
#include "base/useroptions.h"
#include "controls/numedit.h"
#include "drill/drill.h"
#include "drill/drillrunner.h"
#include "instrument/fretboard.h"
#include "journal/journalcsv.h"
#include "journal/journalstore.h"
#include "pages/progresspage.h"
#include "pages/progresspictures.h"
#include "shell/controlbar.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"
#include "support/journalfixture.h"
#include "timing/commandqueue.h"

#include <QComboBox>
#include <QTest>

#include <algorithm>

#include <filesystem>
#include <map>
#include <utility>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

using Place = std::pair<int, int>; // string, fret

// The journal is removed after each test as well as before, so answers from one test never reach
// another's figures.
class ProgressPage : public MainWindowTest {
protected:
    void TearDown() override
    {
        removeJournal();
        MainWindowTest::TearDown();
    }

    static void removeJournal() { quillon::test::RemoveJournal(JournalFilePath()); }
    static std::vector<JournalAnswer> journalRows() { return quillon::test::JournalRows(JournalFilePath()); }

    // A position-to-note drill answered with the window's answer keys
    // (the piano-like letters z s x d c v g b h n j m): every fourth answer wrong.
    void answerWithKeys(int count)
    {
        // The custom keys give the twelve pitch classes in order: the letter at index n answers
        // pitch class n, so 'z' is 0 and 'c' is 4.
        window->Profile().SetStringSetting(UserOptions::sCustomKeys, "zsxdcvgbhnjm");
        window->Profile().SetBoolSetting(UserOptions::bCustomKeys, true);
        // Index 2 of the drill list is the question-and-answer position-to-note drill.
        part<TControlBar>(*window, "pnlControls")->cbDrill->setCurrentIndex(2);
        ASSERT_TRUE(window->DoStartDrill());
        const std::string letters = "zsxdcvgbhnjm";
        TVtrDrill& drill = window->Drill();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
            // For i = 3 and i = 7 the answer is one semitone high: with QNote 64, pitch class 4
            // ('c') is right, and 5 ('v') is given instead.
            const int pitchClass = (drill.QNote + (i % 4 == 3 ? 1 : 0)) % 12;
            // Qt's letter key codes run in alphabet order from Key_A, so 'c' becomes Key_A + 2.
            int key = Qt::Key_A + (letters[static_cast<size_t>(pitchClass)] - 'a');
            window->DoKeyDown(key, Qt::NoModifier);
            // DoKeyDown sets the key to 0 when it takes it; a key left nonzero was ignored.
            ASSERT_EQ(key, 0) << "the answer key was not taken";
            // Each answer leaves the drill waiting for its next question, so the next loop turn
            // waits for a fresh one.
            ASSERT_EQ(drill.State, TVtrDrill::stNextPending);
        }
        window->DoStop();
    }

    std::string showProgressPage()
    {
        follow(*window, "client", "progress.htm");
        // The client frame must really show the page before its generated text is read.
        EXPECT_EQ(clientSource(*window), "progress.htm");
        return window->Pages().LoadPageText("progress.htm");
    }

    QImage picture(const char* name)
    {
        const std::optional<QByteArray> bytes = window->Pages().ImageRequest(QLatin1String(name));
        // A missing picture gives a null image; RGB32 makes the pixels comparable with the page's
        // fixed colours.
        return bytes ? QImage::fromData(*bytes).convertToFormat(QImage::Format_RGB32) : QImage();
    }

    static QRgb centreOf(const QImage& image, const GuitarModel& instrument, const Place& place)
    {
        const ProgressPictures::Cell cell = ProgressPictures::CellOf(instrument, place.first, place.second);
        // The pixel at the cell's centre is read with its alpha forced to opaque, so it equals a
        // colour value whatever alpha the image holds.
        return image.pixel((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2) | 0xFF000000;
    }

    std::unique_ptr<TfmVtrMain> window;
};

TEST_F(ProgressPage, TheAnswersJustGivenShowOnThePicturesAndInTheFigures)
{
    window = openSecondRun();
    removeJournal();
    // Eight answers, of which the fourth and the eighth are wrong.
    answerWithKeys(8);
    // No wait for the writer: the page writes what waits before it reads.
    const std::string page = showProgressPage();
    const std::vector<JournalAnswer> rows = journalRows();
    ASSERT_EQ(rows.size(), 8u);

    // The indexing below creates a zeroed pair for a new place; first counts rights, second counts
    // answers.
    std::map<Place, std::pair<int, int>> places; // rights, answers
    std::map<int, int> perString;
    for (const JournalAnswer& row : rows) {
        EXPECT_EQ(row.source, JournalSource::Keys);
        auto& [rights, answers] = places[{row.string, row.fret}];
        // A right verdict adds 1, any other verdict 0.
        rights += row.verdict == JournalVerdict::Right;
        ++answers;
        ++perString[row.string];
    }
    EXPECT_EQ(page.find(TProgressPage::NoAnswersText), std::string::npos);
    EXPECT_NE(page.find("8 answers on this instrument and tuning"), std::string::npos) << page;
    // Each string's row in the figures table must show that string's answer count, matched as the
    // exact HTML the page writes.
    for (const auto& [string, answers] : perString) {
        const std::string row = "<td align=right><font size=2>" + std::to_string(string) +
                                "</font></td><td align=right><font size=2>" + std::to_string(answers) +
                                "</font></td>";
        EXPECT_NE(page.find(row), std::string::npos) << "string " << string;
    }

    const QImage accuracy = picture("progress_accuracy.bmp1");
    ASSERT_FALSE(accuracy.isNull());
    const TVGuitar& board = *part<TVGuitar>(*window, "VGuitar");
    for (const auto& [place, figures] : places)
        EXPECT_EQ(centreOf(accuracy, board, place),
                  ProgressPictures::AccuracyColour(double(figures.first) / figures.second))
            << "string " << place.first << " fret " << place.second;
    // Fret 12 lies outside the drill's area: never asked, grey and hatched.
    const QRgb never = centreOf(accuracy, board, {1, 12});
    // Either colour is accepted, since the centre may fall on a hatch stroke.
    EXPECT_TRUE(never == ProgressPictures::NeverAskedColour || never == ProgressPictures::HatchColour)
        << std::hex << never;
    // The other three pictures need only exist.
    EXPECT_FALSE(picture("progress_speed.bmp2").isNull());
    EXPECT_FALSE(picture("progress_days_30.bmp3").isNull());
    EXPECT_FALSE(picture("progress_calendar.bmp4").isNull());

    // The export writes every answer beside the journal and says where.
    const std::string exported =
        (std::filesystem::path(JournalFilePath()).parent_path() / TPageCommands::ExportFileName).string();
    // Removed first, so a file left by an earlier run cannot pass the checks.
    std::filesystem::remove(exported);
    window->Commands().ExecuteCommand("^ExportJournal", nullptr);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_NE(prompter.messages.back().find(exported), std::string::npos) << prompter.messages.back();
    std::string csv;
    ASSERT_TRUE(ReadFileToString(exported, csv));
    EXPECT_EQ(csv.substr(0, JournalCsv::Header.size()), JournalCsv::Header);
    // One header line plus eight answers, each ending in a newline, makes 9 newlines.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    std::filesystem::remove(exported);
    closeAndFree(window);
}

TEST_F(ProgressPage, TheWeakestPlacesLinkStartsADrillOnAnAreaHoldingThem)
{
    window = openSecondRun();
    removeJournal();
    answerWithKeys(6);
    const std::string page = showProgressPage();
    const size_t link = page.find(std::string("^") + TProgressPage::DrillCommand);
    ASSERT_NE(link, std::string::npos) << page;
    // The command runs from its '^' to the quote that closes the link's attribute.
    const std::string command = page.substr(link, page.find('"', link) - link);
    // Leave the area the drill had, so the link has to set it.
    TControlBar& bar = *part<TControlBar>(*window, "pnlControls");
    bar.cbDrill->setCurrentIndex(0);
    // The last fret is raised before the first, so the first fret is never above the last along
    // the way.
    bar.NEToFret->SetValue(12);
    bar.ne_FromFret->SetValue(9);

    // The link queues its command; the window works it off when idle.
    CommandQueue& queue = TheCommandQueue();
    // Emptied first, so the single entry expected is the link's own.
    queue.Queue.clear();
    follow(*window, "client", command.c_str());
    ASSERT_EQ(queue.Queue.size(), 1u);
    EXPECT_EQ(queue.Queue[0].text, command);
    // Emptied again so the command runs once, here, through the idle handler as the window would
    // run it.
    queue.Queue.clear();
    bool handled = false;
    window->Commands().Idler1Message(nullptr, command, handled);
    settle();
    ASSERT_TRUE(window->DrillRunning())
        << (prompter.messages.empty() ? std::string() : prompter.messages.back());
    // The link chose the question-and-answer position-to-note drill.
    EXPECT_EQ(bar.cbDrill->currentIndex(), 2);
    const std::vector<JournalAnswer> rows = journalRows();
    ASSERT_FALSE(rows.empty());
    // Every place in the journal, the weakest ones included, lies inside the area the link set.
    for (const JournalAnswer& row : rows) {
        EXPECT_GE(row.fret, bar.ne_FromFret->Value());
        EXPECT_LE(row.fret, bar.NEToFret->Value());
        EXPECT_GE(row.string, bar.ne_FromString->Value());
        EXPECT_LE(row.string, bar.ne_ToString->Value());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Drill().State == TVtrDrill::stAwaitingAnswer; }, 60000));
    // The first question already falls inside that area.
    EXPECT_TRUE(window->Drill().InArea(window->Drill().QStringNumber, window->Drill().QFret));
    closeAndFree(window);
}

TEST_F(ProgressPage, WithoutAJournalThePageSaysThereAreNoAnswersYet)
{
    window = openSecondRun();
    removeJournal();
    const std::string page = showProgressPage();
    EXPECT_NE(page.find(TProgressPage::NoAnswersText), std::string::npos) << page;
    // Without answers the page has neither pictures nor a drill link.
    EXPECT_EQ(page.find("progress_accuracy"), std::string::npos);
    EXPECT_EQ(page.find(TProgressPage::DrillCommand), std::string::npos);
    EXPECT_TRUE(prompter.messages.empty());
    // Exporting with no journal writes nothing and puts up one NothingToExport message.
    window->Commands().ExecuteCommand("ExportJournal", nullptr);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], TPageCommands::NothingToExport);
    closeAndFree(window);
}

} // namespace
