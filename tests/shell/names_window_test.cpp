// Names as a musician writes them, in the running window: G-flat major's
// C-flat on the board and the staff, the piano and the answer-key dialog in
// the user's notation, octave numbers as the user chose them; and the custom
// instrument kept whole through a visit to the mandolin.
#include "base/useroptions.h"
#include "controls/noteedit.h"
#include "controls/numedit.h"
#include "controls/pianokeyboard.h"
#include "controls/pianolayout.h"
#include "drill/drill.h"
#include "instrument/fretboard.h"
#include "instrument/markcodes.h"
#include "notation/singlestaff.h"
#include "shell/controlbar.h"
#include "shell/customsetup.h"
#include "shell/midicontrol.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"
#include "sound/midi.h"
#include "sound/midichannels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

void chooseKey(TControlBar& bar, const char* item)
{
    const int index = bar.cbAcc->findText(QLatin1String(item));
    ASSERT_GE(index, 0) << item;
    bar.cbAcc->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

void pick(TfmVtrMain& window, const char* command, int index)
{
    QComboBox picker;
    for (int i = 0; i <= index; ++i)
        picker.addItem(QString::number(i));
    picker.setCurrentIndex(index);
    window.Commands().ExecuteCommand(std::string("^") + command, &picker);
}

// The note labels of the answer-key dialog, C to B.
std::vector<std::string> answerKeyLabels(QDialog& dialog)
{
    std::vector<std::pair<int, std::string>> placed;
    for (const QLabel* label : dialog.findChild<QGroupBox*>(QStringLiteral("GB"))->findChildren<QLabel*>())
        if (label->text().size() <= 4)
            placed.push_back({label->x(), label->text().toStdString()});
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> names;
    for (const auto& [x, name] : placed)
        names.push_back(name);
    return names;
}

// G-flat major names its fourth degree C-flat: the board draws another
// glyph on the open B string than the flat chromatic item does, and the
// staff writes it on the C step with a flat.
TEST_F(MainWindowTest, GFlatMajorWritesCFlatOnTheBoardAndTheStaff)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    bar->ne_FromFret->SetValue(0);
    bar->NEToFret->SetValue(4);
    bar->cbShowNotes->setChecked(true);
    const auto openBString = [&] {
        const QImage screen = board->Render();
        const PositionRecord& place = board->Position(board->PositionIndex(2, 0));
        EXPECT_FALSE(place.drawn.isEmpty());
        return screen.copy(place.drawn.Left, place.drawn.Top, place.drawn.width(), place.drawn.height());
    };
    chooseKey(*bar, "FLAT (chromatic)");
    const QImage plainB = openBString();
    chooseKey(*bar, "Gb major");
    EXPECT_EQ(board->MarkAt(2, 0), NoteNameMark(11, false));
    EXPECT_EQ(board->SpellingKey(), 6);
    EXPECT_NE(openBString(), plainB) << "the B is named C-flat";
    chooseKey(*bar, "FLAT (chromatic)");
    EXPECT_EQ(openBString(), plainB) << "and B again outside G-flat major";

    chooseKey(*bar, "Gb major");
    window->Staff()->ClearNotes();
    window->Staff()->AddNote(71, true);
    ASSERT_EQ(window->Staff()->Notes().size(), 1u);
    EXPECT_EQ(window->Staff()->Notes()[0].Step, 7) << "on the C above B";
    EXPECT_TRUE(window->Staff()->Notes()[0].Flat);
    chooseKey(*bar, "FLAT (chromatic)");
    window->Staff()->ClearNotes();
    window->Staff()->AddNote(71, true);
    EXPECT_EQ(window->Staff()->Notes()[0].Step, 6);
}

// The piano keyboard and the answer-key dialog name the notes in the
// notation the user chose, as the fretboard does.
TEST_F(MainWindowTest, PianoAndAnswerKeyDialogFollowTheNotation)
{
    auto window = openSecondRun();
    TVKeyboard* piano = part<TVKeyboard>(*window, "K");
    piano->resize(353, 99);
    piano->SetShowNoteName(true);
    const QImage english = piano->grab().toImage();
    std::vector<std::string> labels;
    onDialog = [&](QDialog& shown) {
        labels = answerKeyLabels(shown);
        return static_cast<int>(QDialog::Rejected);
    };
    window->Commands().ExecuteCommand("^CustomizeKeys", nullptr);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}));

    pick(*window, "SetNotationSystem", 1); // Italian
    EXPECT_NE(piano->grab().toImage(), english) << "the piano's names are Italian";
    EXPECT_EQ(KeyNameText(67, true, false, 0), "Sol");
    window->Commands().ExecuteCommand("^CustomizeKeys", nullptr);
    EXPECT_EQ(labels, (std::vector<std::string>{"Do", "Do#", "Re", "Re#", "Mi", "Fa", "Fa#", "Sol", "Sol#",
                                                "La", "La#", "Si"}));
    pick(*window, "SetNotationSystem", 2); // German: B-flat is B, B is H
    EXPECT_EQ(KeyNameText(70, false, false, 0), "B");
    EXPECT_EQ(KeyNameText(71, false, false, 0), "H");
    pick(*window, "SetNotationSystem", 3); // French
    window->Commands().ExecuteCommand("^CustomizeKeys", nullptr);
    EXPECT_EQ(labels.front(), "Ut");
    EXPECT_EQ(KeyNameText(71, false, true, 6), "Utb") << "G-flat major's C-flat";

    pick(*window, "SetNotationSystem", 0);
    EXPECT_EQ(piano->grab().toImage(), english);
}

// The octave numbers of the answer page and of the custom setup follow the
// user's choice on the settings page; the program's own numbering (middle C
// is C3) stays the default.
TEST_F(MainWindowTest, OctaveNumbersFollowTheUsersChoice)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    EXPECT_FALSE(window->Profile().GetBoolSetting(bScientificOctaves));
    bar->cbDrill->setCurrentIndex(3);     // Q&A note to position
    chooseKey(*bar, "SHARP (chromatic)"); // a one-place area holds no major key
    // The name asked for the open A string, the one place of the area.
    const auto askedName = [&] {
        bar->ne_FromString->SetValue(5);
        bar->ne_ToString->SetValue(5);
        bar->ne_FromFret->SetValue(0);
        bar->NEToFret->SetValue(0);
        EXPECT_TRUE(window->DoStartDrill());
        TVtrDrill& drill = window->Drill();
        EXPECT_TRUE(QTest::qWaitFor([&] { return drill.State == TVtrDrill::stAwaitingAnswer; }, 60000));
        const std::string page = drill.PageText;
        window->DoStop();
        return page;
    };
    const auto firstStringEdit = [&] {
        std::string text;
        onDialog = [&](QDialog& shown) {
            text = dynamic_cast<TfmCustomSetup&>(shown).ne[0]->text().toStdString();
            return static_cast<int>(QDialog::Accepted);
        };
        window->Commands().ExecuteCommand("^customize", nullptr);
        onDialog = nullptr;
        return text;
    };
    // The open A string is A1, the custom instrument's first string E3.
    EXPECT_NE(askedName().find("A<sub><font size=5><b>1</b>"), std::string::npos);
    EXPECT_EQ(firstStringEdit(), "E3");

    pick(*window, "SetOctaveNumbers", 1);
    EXPECT_TRUE(window->Profile().GetBoolSetting(bScientificOctaves));
    const std::string scientificPage = askedName();
    EXPECT_NE(scientificPage.find("A<sub><font size=5><b>2</b>"), std::string::npos) << scientificPage;
    EXPECT_EQ(firstStringEdit(), "E4");

    // The choice is kept in the profile.
    closeAndFree(window);
    ResetProgramSettings();
    window = open();
    EXPECT_TRUE(window->Profile().GetBoolSetting(bScientificOctaves));
}

// The mandolin takes the custom instrument's slots for its own strings; the
// custom instrument (strings, tuning, sound, staff) comes back whole after
// it, also across a restart, and the mandolin's sound and staff do not stay
// with the other instruments.
TEST_F(MainWindowTest, CustomInstrumentSurvivesATripThroughTheMandolin)
{
    auto window = openSecondRun();
    ASSERT_TRUE(window->MidiControl().Open(0));
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    // GIVEN a seven-string custom instrument on the bass staff, with sound 27
    onDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfmCustomSetup&>(shown);
        dialog.SC->StepUp();
        dialog.ne[0]->StepDown();
        dialog.cbCustomStaff->setCurrentIndex(3);
        return static_cast<int>(QDialog::Accepted);
    };
    pick(*window, "SetGB", GuitarModel::kCustom);
    onDialog = nullptr;
    pick(*window, "SetGPatch", 3);
    const std::string custom = board->TuningString();
    ASSERT_EQ(board->LastString(), 7);
    ASSERT_EQ(board->OpenNote(1), 63);
    ASSERT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 27);

    // WHEN the mandolin is chosen THEN it plays and is written as a mandolin
    pick(*window, "SetGB", GuitarModel::kMandolin);
    ASSERT_TRUE(board->IsMandolin());
    EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 25);
    EXPECT_EQ(window->Profile().StaffOctaveOffset(), 0);
    EXPECT_EQ(window->Staff()->StaffType(), stTreble);

    // AND the program starts again with the mandolin shown
    closeAndFree(window);
    ResetProgramSettings();
    window = open();
    ASSERT_TRUE(window->MidiControl().Open(0));
    board = part<TVGuitar>(*window, "VGuitar");
    ASSERT_TRUE(board->IsMandolin());
    EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 25);

    // WHEN the custom instrument is chosen again THEN it is the user's, whole
    pick(*window, "SetGB", GuitarModel::kCustom);
    EXPECT_EQ(board->TuningString(), custom);
    EXPECT_EQ(board->LastString(), 7);
    EXPECT_EQ(board->OpenNote(1), 63);
    EXPECT_FALSE(board->DoubleCourses());
    EXPECT_EQ(window->Profile().GetIntSetting(iCustomStaff), 3);
    EXPECT_EQ(window->Staff()->StaffType(), stBass);
    EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 27);

    // AND the guitar keeps its own sound and the staff an octave up
    pick(*window, "SetGB", GuitarModel::kGuitar);
    EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 27);
    EXPECT_EQ(window->Profile().StaffOctaveOffset(), 12);
    EXPECT_EQ(window->Profile().GetStringSetting(sTuning), custom);
}

// A profile stored by an earlier version with the mandolin shown (no custom
// instrument kept aside) still loads the mandolin.
TEST_F(MainWindowTest, OlderProfileWithTheMandolinStillLoads)
{
    {
        GuitarModel mandolin;
        mandolin.SetMandolin(true);
        TUser user;
        user.SetBoolSetting(bMandolin, true);
        user.SetBoolSetting(bCustom, true);
        user.SetBoolSetting(bSaved, true);
        user.SetIntSetting(iGuitarSound, 25);
        user.SetStringSetting(sTuning, mandolin.TuningString());
        ASSERT_TRUE(user.SaveToFile(TUser::DefaultProfilePath()));
    }
    auto window = open();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    EXPECT_TRUE(board->IsMandolin());
    EXPECT_EQ(board->OpenNote(1), 76);
    pick(*window, "SetGB", GuitarModel::kCustom);
    EXPECT_FALSE(board->DoubleCourses());
    EXPECT_TRUE(board->IsCustom());
    EXPECT_EQ(board->LastString(), 6) << "the custom instrument starts afresh";
}

} // namespace
