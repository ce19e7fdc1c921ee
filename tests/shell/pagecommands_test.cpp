// The page commands through the real dispatcher of an offscreen window: every
// row of the table as the pages send it, the pickers of the settings page
// worked as a user works them, the refusals that make the page show the
// truth again, and the print question.
#include "shell/pagecommands.h"

#include "base/useroptions.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "instrument/keychoice.h"
#include "notation/singlestaff.h"
#include "notation/staffgeometry.h"
#include "platform/programdir.h"
#include "shell/controlbar.h"
#include "shell/midicontrol.h"
#include "shell/navigation.h"
#include "shell/printconfirm.h"
#include "shell/settingspage.h"
#include "sound/midi.h"
#include "support/pdftext.h"
#include "timing/commandqueue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace UserOptions;
using quillon::test::CaptureOutput;
using quillon::test::MainWindowTest;
using quillon::test::part;
using quillon::test::SettingsPageTest;

// Takes the web and mail links the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Registers this object as the desktop's handler for web and mail schemes. QDesktopServices
    // then calls the open slot for such links instead of starting a browser or mail program, so
    // the test sees every link the program hands out.
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // Unregisters each scheme so that later tests do not reach a handler whose object is already
    // destroyed.
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    // The links in the order the desktop was asked to open them, as QUrl prints them.
    std::vector<std::string> opened;

public Q_SLOTS:
    // QUrl lowercases the scheme, so a link sent with an upper-case scheme is recorded, and must
    // be compared, in lower case.
    void open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

namespace {

// Gives an empty array when the file cannot be opened, so the checks on its bytes fail instead of
// crashing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when one whole message, every byte the same, is among those the capture port received.
bool sent(const CaptureOutput& port, quillon::test::Bytes bytes)
{
    return std::find(port.sent.begin(), port.sent.end(), bytes) != port.sent.end();
}

// A note-on is status 0x90 ORed with the channel, the note in the second byte and a velocity above
// zero. A zero velocity acts as a note-off, so it does not count. For example, channel 2 and note
// 45 match {0x92, 45, v} for any v > 0.
bool noteOn(const CaptureOutput& port, int channel, int note)
{
    return std::any_of(port.sent.begin(), port.sent.end(), [&](const quillon::test::Bytes& bytes) {
        return bytes[0] == (0x90 | channel) && bytes[1] == note && bytes[2] > 0;
    });
}

// Page-command fixture: the settings page harness plus a scripted answer to the print question and
// a count of how often it was asked.
class PageCommandsTest : public SettingsPageTest {
protected:
    // The print question answered by clicking its buttons in turn; the
    // printer setup shown over it is cancelled.
    void answerPrintQuestion(std::vector<std::string> clicks)
    {
        // Replaces the fixture's dialog hook. Its return value stands as the dialog's result. Only
        // the dialog named fmPrintCfm gets the scripted clicks. A printer setup opened from it is
        // rejected here, and the question then stays open for the next click.
        onDialog = [this, clicks](QDialog& dialog) {
            // The printer setup over the question, and any other dialog, is cancelled.
            if (dialog.objectName() != QLatin1String("fmPrintCfm"))
                return static_cast<int>(QDialog::Rejected);
            // Counting finished signals lets each click check that no earlier click closed the
            // question. For example, after btnSetup the question must still be open for btnYes or
            // btnCancel.
            int finished = 0;
            QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
            for (const std::string& click : clicks) {
                EXPECT_EQ(finished, 0) << "the question is still open for " << click;
                // Buttons are found by object name, so each string in the clicks must match a
                // QPushButton's objectName.
                auto* button = dialog.findChild<QPushButton*>(QString::fromStdString(click));
                // An unknown button name fails the test and skips the remaining clicks.
                if (button == nullptr) {
                    ADD_FAILURE() << click;
                    break;
                }
                button->click();
            }
            // Counts the times the question itself came up, not the setup dialogs shown over it.
            ++questions;
            // The question's own result, as set by whichever button closed it.
            return dialog.result();
        };
    }

    int questions = 0;
};

// One window serves every row in order. Each row relies on the state left by the rows before it:
// the frameset, the open MIDI port, the running drill.
TEST_F(PageCommandsTest, EveryCommandOfTheTableDoesWhatItSays)
{
    // GIVEN a first run: the welcome page alone, the bar hidden.
    auto window = open();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    TUser& user = window->Profile();
    const TNavigation& nav = window->Pages().Navigation();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    // Printing goes to a PDF file in a temporary directory, so the ^print row can read back what
    // was printed without a real printer.
    window->Commands().Printer().setOutputFormat(QPrinter::PdfFormat);
    window->Commands().Printer().setOutputFileName(pdf);
    // Each print question in this test is answered Yes.
    answerPrintQuestion({"btnYes"});
    UrlCatcher urls;
    // A picker of the test's own for ^SetMidiDevice. Its item 1 names the second capture port that
    // the fixture set up.
    QComboBox devices;
    devices.addItems({QStringLiteral("Capture synth"), QStringLiteral("Second port")});
    // The guitar map entry for one string and fret. The clear rows check that it is zero again.
    const auto guitarWord = [&user] { return user.MapWord(MapFamily::Guitar, 1, 1, 0); };
    // Drill rows start a drill. Stopping it after the check means the next row starts with no
    // drill running. The ASSERT returns only from this lambda.
    const auto stopDrill = [&] {
        ASSERT_TRUE(window->DrillRunning());
        window->DoStop();
    };

    // Each row is sent by one of four routes, chosen in the loop: a page picker, the test's own
    // list, direct execution for a link, or the command queue.
    struct Case {
        const char* text;
        const char* picker = nullptr; // the client page's picker that sends it, with item `index`
        int index = 0;
        QComboBox* list = nullptr; // or a picker of the test's own
        std::function<void()> before = [] {};
        std::function<void()> check;
        std::vector<std::string> messages = {};
    };
    // The ^Start row must run first. Later rows also depend on earlier ones. The midi: row plays
    // on the second port only because ^SetMidiDevice opened it. The mandolin row still sees guitar
    // sound 24 because ^SetGPatch comes after it.
    const Case cases[] = {
        // The frameset first: the rest of the rows need its client frame.
        {.text = "^Start", .check = [&] {
             EXPECT_FALSE(bar->isHidden());
             EXPECT_EQ(nav.CurrentPage, "_start1.htm");
         }},
        {.text = "^Home", .check = [&] { EXPECT_EQ(nav.CurrentPage, "_index.htm"); }},
        {.text = "^customize", .before = [&] { follow(*window, "client", "_user.htm"); }, .check = [&] {
             EXPECT_EQ(dialogsShown.back(), "fmCustomSetup");
             EXPECT_EQ(bar->ne_ToString->Value(), board->LastString());
         }},
        {.text = "^ClearProgMap", .before = [&] {
             // A recorded answer makes the guitar map entry non-zero, so the clear has something
             // to undo. The queued yes answers the confirmation the command asks.
             user.RecordAnswer(false, false, MapFamily::Guitar, false, 1, 1);
             prompter.queueAnswer(true);
         }, .check = [&] {
             // This command asks through the prompter's plain question. The ^clear_user row checks
             // the focus-no variant instead.
             EXPECT_EQ(prompter.questions.back(), TPageCommands::ClearMapQuestion);
             EXPECT_EQ(guitarWord(), 0u);
         }},
        {.text = "^print", .check = [&] {
             // Reads back the PDF written through the printer set up above. The question was
             // answered by answerPrintQuestion.
             const QByteArray bytes = fileBytes(pdf);
             ASSERT_TRUE(bytes.startsWith("%PDF"));
             EXPECT_TRUE(PdfText(bytes).contains(QStringLiteral("Instrument and fretboard")));
         }},
        {.text = "^bgcolor", .before = [&] { prompter.queueColour(0x80C0E0); }, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iPageColour), 0x80C0E0);
         }},
        {.text = "^clear_user", .before = [&] {
             user.RecordAnswer(false, false, MapFamily::Guitar, false, 1, 1);
             prompter.queueAnswer(true);
         }, .check = [&] {
             EXPECT_EQ(prompter.focusNoQuestions.back(), TPageCommands::ClearUserQuestion);
             EXPECT_EQ(guitarWord(), 0u);
         }},
        {.text = "^SetFretNo", .picker = "19 FRETS", .index = 1, .check = [&] {
             EXPECT_EQ(board->GetValue(GuitarModel::viFretMax), 24);
             EXPECT_EQ(user.GetIntSetting(iFretChoice), 1);
         }},
        {.text = "^SetGB", .picker = "GUITAR", .index = 2, .check = [&] {
             EXPECT_EQ(board->CurrentKind(), GuitarModel::kBass5);
             EXPECT_TRUE(user.GetBoolSetting(bBass));
             EXPECT_EQ(user.GetIntSetting(iBassStrings), 5);
             EXPECT_EQ(window->Staff()->StaffType(), stBass);
             EXPECT_EQ(bar->ne_ToString->ValueMax(), board->LastString());
             EXPECT_EQ(shown(*window, "SetBPatch"), 1) << "the page is made again for the bass";
         }},
        {.text = "^SetFbd", .picker = "SetFbd", .index = 3, .check = [&] {
             EXPECT_EQ(window->Commands().WoodIndex(), 3);
             EXPECT_EQ(user.GetIntSetting(iWood), 3);
         }},
        {.text = "^SetBPatch", .picker = "SetBPatch", .index = 3, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iBassSound), 35);
             EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 35) << "the sound is sent at once";
         }},
        {.text = "^SetGB", .picker = "GUITAR", .index = 5, .check = [&] {
             EXPECT_TRUE(board->IsMandolin());
             EXPECT_TRUE(user.GetBoolSetting(bMandolin));
             // The mandolin's own sound and staff; the guitar and custom ones stay.
             EXPECT_EQ(user.GetIntSetting(iCustomStaff), 0);
             EXPECT_EQ(user.GetIntSetting(iGuitarSound), 24);
             EXPECT_EQ(user.GetIntSetting(iMandolinSound), 25);
             EXPECT_EQ(window->Staff()->StaffType(), stTreble);
         }},
        {.text = "^SetGB", .picker = "GUITAR", .index = 0, .check = [&] {
             EXPECT_EQ(board->CurrentKind(), GuitarModel::kGuitar);
             EXPECT_FALSE(user.GetBoolSetting(bMandolin));
         }},
        {.text = "^SetGPatch", .picker = "SetGPatch", .index = 2, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iGuitarSound), 26);
             EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 26);
         }},
        {.text = "^SetMidiDevice", .index = 1, .list = &devices, .check = [&] {
             EXPECT_TRUE(second->isOpen);
             EXPECT_FALSE(port->isOpen);
             EXPECT_EQ(user.GetIntSetting(iMidiDevice), 1);
         }},
        {.text = "^SetHS", .picker = "LEFT", .index = 1, .check = [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flHeadstockRight));
             EXPECT_TRUE(user.GetBoolSetting(bHeadstockRight));
         }},
        {.text = "^SetNotationSystem", .picker = "English (C D E)", .index = 2, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iNotation), 2);
         }},
        {.text = "^SetNotationStyle", .picker = "Round dots", .index = 1, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iNotationStyle), 1);
         }},
        {.text = "^SetSN", .picker = "STEEL", .index = 1, .check = [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flNylon));
             EXPECT_TRUE(user.GetBoolSetting(bNylon));
         }},
        {.text = "^SetDots", .picker = "FRETBOARD", .index = 2, .check = [&] {
             EXPECT_EQ(user.GetIntSetting(iPositionDots), 2);
         }},
        {.text = "^Set1S", .picker = "UP", .index = 1, .check = [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flFirstStringDown));
             EXPECT_TRUE(user.GetBoolSetting(bFirstStringDown));
         }},
        {.text = "^sample.3", .check = [&] {
             EXPECT_EQ(window->Drill().DrillType, dtPosToNote);
             stopDrill();
         }},
        {.text = "^SES.16.60", .check = [&] {
             EXPECT_EQ(window->Drill().DrillType, dtSpecial);
             EXPECT_EQ(window->Drill().PacerMM, 60);
             stopDrill();
         }},
        {.text = "^SE.1.40", .check = [&] {
             EXPECT_EQ(window->Drill().DrillType, dtSpecial);
             EXPECT_EQ(window->Drill().PacerMM, 40);
             stopDrill();
         }},
        {.text = "^HVR", .before = [&] { board->Hover = false; }, //
         .check = [&] { EXPECT_TRUE(board->Hover); }},
        {.text = "midi:45.24", .check = [&] {
             EXPECT_TRUE(sent(*second, {0xC4, 24, 0})) << "program 24 on the sample channel";
             EXPECT_TRUE(noteOn(*second, MidiChannel::Sample, 45));
         }},
        {.text = "http://example.org/lesson", .check = [&] {
             EXPECT_EQ(urls.opened, (std::vector<std::string>{"http://example.org/lesson"}));
         }},
        {.text = "MAILTO:teacher@example.org", .check = [&] {
             ASSERT_EQ(urls.opened.size(), 2u);
             EXPECT_EQ(urls.opened[1], "mailto:teacher@example.org");
         }},
        {.text = "^CustomizeKeys", .check = [&] { EXPECT_EQ(dialogsShown.back(), "fmCustomKeys"); }},
        {.text = "ne_MM", .before = [&] {
             bar->slMM->SetByIndex(TSlider::ixPosition, 90);
         }, .check = [&] { EXPECT_EQ(window->Drill().PacerMM, 90); }},
        {.text = "^NoSuchCommand", .check = [] {},
         .messages = {std::string(TPageCommands::Unhandled) + "NoSuchCommand"}},
        {.text = "&CB_AREA=Y?NE_FROMFRET=5", .before = [&] { bar->cb_Area->setChecked(false); },
         .check = [&] {
             EXPECT_TRUE(bar->cb_Area->isChecked());
             EXPECT_EQ(bar->ne_FromFret->Value(), 5);
         }},
        {.text = "%Fb12.4", .check = [&] {
             EXPECT_EQ(window->Drill().FromFret, 12);
             EXPECT_EQ(window->Drill().ToFret, 15);
             EXPECT_EQ(bar->cbAcc->currentIndex(), FlatChromaticIndex);
             stopDrill();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages are cleared for each row, so every row is judged only on what it produced
        // itself.
        prompter.messages.clear();
        c.before();
        // A picker row works the client page's combo box as a user would. The page then queues the
        // picker's own command, not c.text.
        if (c.picker != nullptr) {
            QComboBox* list = picker(*window, QLatin1String(c.picker));
            ASSERT_NE(list, nullptr);
            choose(*list, c.index);
        } else if (c.list != nullptr) {
            // The list is set to the row's index before the command is posted with it, so the
            // command reads that item.
            c.list->setCurrentIndex(c.index);
            PostCommand(c.text, c.list);
        } else if (std::strchr("^&%", c.text[0]) == nullptr && std::strchr(c.text, ':') != nullptr) {
            // A link with ":" runs at once, as it is clicked.
            window->Commands().ExecuteCommand(c.text, nullptr);
        } else {
            // Caret, ampersand and percent commands and plain names go through the queue, as the
            // pages send them.
            PostCommand(c.text);
        }
        // Runs after every route, including direct execution, so work that a command queued in
        // turn is done before the check.
        runQueued();
        c.check();
        // A command may remake the page. The picker must still show the item that was chosen.
        if (c.picker != nullptr) {
            EXPECT_EQ(shown(*window, QLatin1String(c.picker)), c.index) << "the picker shows the truth";
        }
        EXPECT_EQ(prompter.messages, c.messages);
    }
}

// Each refused or out-of-range choice must remake the user page with the setting in force. The one
// exception is re-choosing the current instrument, which changes nothing. No message is shown to
// the user.
TEST_F(PageCommandsTest, ARefusedPickerIsShownAgainWithWhatIsInForce)
{
    auto window = openSettings();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    TUser& user = window->Profile();
    ASSERT_NE(picker(*window, "SetFbd"), nullptr);
    // The out-of-range wood rows are measured from the real picker's count, so they stay past the
    // end however many woods there are.
    const int woods = picker(*window, "SetFbd")->count();
    ASSERT_GT(woods, 3);

    struct Case {
        const char* command;
        int items;   // of the combo box that sends it; 0: no combo box
        int index;   // the item it shows (-1: none)
        bool reloads;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SetFretNo", 6, 5, true, [&] {
             EXPECT_EQ(board->GetValue(GuitarModel::viFretMax), 19) << "an unknown item stands for 19 frets";
             EXPECT_EQ(shown(*window, "19 FRETS"), 0);
         }},
        {"SetFretNo", 0, 0, true, [&] { EXPECT_EQ(board->GetValue(GuitarModel::viFretMax), 19); }},
        {"SetGB", 7, 6, true, [&] {
             EXPECT_EQ(board->CurrentKind(), GuitarModel::kGuitar);
             EXPECT_FALSE(user.GetBoolSetting(bBass));
             EXPECT_EQ(shown(*window, "GUITAR"), 0);
         }},
        {"SetGB", 3, -1, true, [&] { EXPECT_EQ(board->CurrentKind(), GuitarModel::kGuitar); }},
        // The instrument already chosen: nothing to do, nothing to show again.
        {"SetGB", 1, 0, false, [&] { EXPECT_EQ(board->CurrentKind(), GuitarModel::kGuitar); }},
        {"SetFbd", woods + 4, woods + 3, true, [&] {
             EXPECT_EQ(window->Commands().WoodIndex(), 3) << "past the last wood, the count starts again";
             EXPECT_EQ(shown(*window, "SetFbd"), 3);
         }},
        {"SetBPatch", 5, 4, true, [&] { EXPECT_EQ(user.GetIntSetting(iBassSound), 33); }},
        {"SetGPatch", 8, 7, true, [&] {
             EXPECT_EQ(user.GetIntSetting(iGuitarSound), 24);
             EXPECT_EQ(shown(*window, "SetGPatch"), 0);
         }},
        {"SetMidiDevice", 2, 1, true, [&] {
             EXPECT_EQ(user.GetIntSetting(iMidiDevice), 0);
             EXPECT_TRUE(port->isOpen) << "the first device plays again";
             EXPECT_EQ(window->MidiControl().OpenDeviceIndex(), 0);
         }},
        {"SetMidiDevice", 6, 5, true, [&] { EXPECT_EQ(window->MidiControl().OpenDeviceIndex(), 0); }},
        {"SetHS", 3, 2, true, [&] {
             EXPECT_FALSE(board->GetFlag(GuitarModel::flHeadstockRight));
             EXPECT_EQ(shown(*window, "LEFT"), 0);
         }},
        {"SetNotationSystem", 8, 7, true, [&] {
             EXPECT_EQ(user.GetIntSetting(iNotation), 3) << "the last system, French";
             EXPECT_EQ(shown(*window, "English (C D E)"), 3);
         }},
        {"SetNotationStyle", 4, 3, true, [&] { EXPECT_EQ(shown(*window, "Round dots"), 0); }},
        {"SetSN", 3, 2, true, [&] {
             EXPECT_FALSE(board->GetFlag(GuitarModel::flNylon));
             EXPECT_EQ(shown(*window, "STEEL"), 0);
         }},
        {"SetDots", 4, 3, true, [&] {
             EXPECT_EQ(user.GetIntSetting(iPositionDots), 0);
             EXPECT_EQ(shown(*window, "FRETBOARD"), 0);
         }},
        {"Set1S", 3, 2, true, [&] {
             EXPECT_FALSE(board->GetFlag(GuitarModel::flFirstStringDown));
             EXPECT_EQ(shown(*window, "UP"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " item " + std::to_string(c.index));
        // The refusal is set on every row, so only a switch to the second device can hit it.
        second->refuseOpen = true;
        // A fresh list stands in for the picker each time. An items count of 0 sends the command
        // with no list at all.
        QComboBox list;
        for (int i = 0; i < c.items; ++i)
            list.addItem(QString::number(i));
        list.setCurrentIndex(c.index);
        const int pages = window->Pages().PageCounter();
        PostCommand(std::string("^") + c.command, c.items > 0 ? &list : nullptr);
        runQueued();
        // A remade page raises the page counter by exactly one.
        EXPECT_EQ(window->Pages().PageCounter(), pages + (c.reloads ? 1 : 0));
        EXPECT_EQ(window->Pages().Navigation().CurrentPage, "_user.htm") << "the same page, made again";
        c.check();
    }
    // The first message is only read when the check fails, and then there is at least one.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

TEST_F(PageCommandsTest, WoodsFromDiskTakeTheDarkWoodsLook)
{
    // A wood the user added beside the program comes after the twelve it carries.
    QImage wood(64, 16, QImage::Format_RGB32);
    wood.fill(QColor(90, 50, 30));
    // The wood image must exist before the window opens. It is removed right after opening, so no
    // later test finds it.
    ASSERT_TRUE(wood.save(QString::fromStdString(ProgramDir() + "fbd_walnut.jpg"), "JPEG"));
    auto window = open();
    std::filesystem::remove(ProgramDir() + "fbd_walnut.jpg");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");

    const QColor grey(0x80, 0x80, 0x80);
    const QColor silver(0xC0, 0xC0, 0xC0);
    // Indexes 0 to 11 are the woods the program carries, and 12 is the one read from disk. The
    // light woods, 0 and 6 to 10, get grey frets and black dots. All others, the disk wood
    // included, get silver frets and white dots. Only wood 0 has string shadows.
    for (int index = 0; index <= 12; ++index) {
        SCOPED_TRACE(index);
        const bool light = index == 0 || (index >= 6 && index <= 10);
        EXPECT_TRUE(window->Commands().SetFbd(index)) << "a wood the window has";
        EXPECT_EQ(window->Commands().WoodIndex(), index);
        EXPECT_EQ(board->FretColour(), light ? grey : silver);
        EXPECT_EQ(board->InlayDotColour(), light ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(board->GetFlag(GuitarModel::flStringShadows), index == 0);
    }
}

TEST_F(PageCommandsTest, ThePrintQuestionPrintsTheClientPageOnlyOnYes)
{
    // A second run, so that the lesson page can be shown in the client frame.
    auto window = openSecondRun();
    follow(*window, "client", "_lesson01.htm");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lesson.pdf");
    QPrinter& printer = window->Commands().Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    struct Case {
        std::vector<std::string> clicks;
        bool prints;
        bool setupShown;
    };
    const Case cases[] = {
        {{"btnYes"}, true, false},
        {{"btnCancel"}, false, false},
        {{"btnSetup", "btnCancel"}, false, true},
        {{"btnSetup", "btnYes"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks.front() + " then " + c.clicks.back());
        // The file is removed before each case, so its existence proves that this case printed.
        QFile::remove(pdf);
        dialogsShown.clear();
        answerPrintQuestion(c.clicks);
        PostCommand("^print");
        runQueued();
        EXPECT_EQ(dialogsShown.front(), "fmPrintCfm");
        // The setup dialog is shown only when btnSetup is clicked. answerPrintQuestion rejects it,
        // and the question stays open for the next click.
        EXPECT_EQ(dialogsShown.size(), c.setupShown ? 2u : 1u);
        if (c.setupShown) {
            EXPECT_EQ(dialogsShown.back(), "PrintSetup");
        }
        EXPECT_EQ(QFile::exists(pdf), c.prints);
        if (c.prints) {
            const QByteArray bytes = fileBytes(pdf);
            ASSERT_TRUE(bytes.startsWith("%PDF"));
            const QString text = PdfText(bytes);
            EXPECT_TRUE(text.contains(QStringLiteral("The chromatic scale"))) << text.toStdString();
            // Only the client frame is printed. The text of the frameset's navigation bar must not
            // reach the paper.
            EXPECT_FALSE(text.contains(QStringLiteral("Print current page"))) << "no navigation bar on paper";
        }
    }
    EXPECT_EQ(questions, 4) << "one question for each print";
    EXPECT_TRUE(prompter.messages.empty());

    // Without a printer there is nowhere to print to: the user is told so.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    answerPrintQuestion({"btnYes"});
    PostCommand("^print");
    runQueued();
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{TPageCommands::NoPrinter}));
}

TEST_F(PageCommandsTest, ThePrintQuestionIsASmallDialogOfItsOwn)
{
    QPrinter printer;
    TfmPrintCfm question(printer);
    EXPECT_EQ(question.windowTitle(), QStringLiteral("Quillon"));
    EXPECT_EQ(question.Label1->text(), QStringLiteral("Print this page?"));
    EXPECT_EQ(question.btnSetup->text(), QStringLiteral("&Print setup"));
    EXPECT_TRUE(question.btnYes->isDefault());
    question.show();
    // Shown first so that the layout has fixed the size. Equal minimum and maximum sizes mean the
    // user cannot resize it.
    EXPECT_EQ(question.minimumSize(), question.maximumSize()) << "a dialog of one size";
}

// The dispatcher strips only one leading caret: ^^Start arrives as ^Start and is unhandled. A name
// without a caret is taken whole. Neither opens a dialog.
TEST_F(MainWindowTest, CommandsAreNamedExactly)
{
    auto window = open();
    window->Commands().ExecuteCommand("^^Start", nullptr);
    window->Commands().ExecuteCommand("Customize", nullptr);
    const std::string unhandled = TPageCommands::Unhandled;
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{unhandled + "^Start", unhandled + "Customize"}));
    EXPECT_TRUE(dialogsShown.empty());
}

} // namespace

#include "pagecommands_test.moc"
