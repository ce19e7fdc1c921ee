// The page commands through the real dispatcher of an offscreen window, as a
// page's picker sends them: the command text with its combo box.
#include "shell/pagecommands.h"

#include "base/useroptions.h"
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "notation/singlestaff.h"
#include "notation/staffgeometry.h"
#include "shell/controlbar.h"
#include "shell/midicontrol.h"
#include "shell/pageadapter.h"
#include "shell/windowfixture.h"
#include "sound/midi.h"

#include <QComboBox>

#include <functional>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

void pick(TfmVtrMain& window, const char* command, int index)
{
    QComboBox picker;
    for (int i = 0; i <= std::max(index, 0); ++i)
        picker.addItem(QString::number(i));
    picker.setCurrentIndex(index);
    window.Commands().ExecuteCommand(std::string("^") + command, &picker);
}

TEST_F(MainWindowTest, EverySettingsPickerAppliesAndStoresItsChoice)
{
    auto window = open();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    TUser& user = window->Profile();
    struct Case {
        const char* command;
        int index;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"SetFretNo", 1, [&] {
             EXPECT_EQ(board->GetValue(GuitarModel::viFretMax), 24);
             EXPECT_EQ(user.GetIntSetting(iFretChoice), 1);
         }},
        {"SetGB", 2, [&] {
             EXPECT_EQ(board->CurrentKind(), GuitarModel::kBass5);
             EXPECT_TRUE(user.GetBoolSetting(bBass));
             EXPECT_EQ(user.GetIntSetting(iBassStrings), 5);
             EXPECT_EQ(window->Staff()->StaffType(), stBass);
             EXPECT_EQ(part<TControlBar>(*window, "pnlControls")->ne_ToString->ValueMax(), board->LastString());
         }},
        {"SetGB", 5, [&] {
             EXPECT_TRUE(board->IsMandolin());
             EXPECT_TRUE(user.GetBoolSetting(bMandolin));
             EXPECT_EQ(user.GetIntSetting(iCustomStaff), 2);
             EXPECT_EQ(user.GetIntSetting(iGuitarSound), 25);
             EXPECT_EQ(window->Staff()->StaffType(), stTreble);
         }},
        {"SetGB", 0, [&] {
             EXPECT_EQ(board->CurrentKind(), GuitarModel::kGuitar);
             EXPECT_FALSE(user.GetBoolSetting(bMandolin));
         }},
        {"SetFbd", 3, [&] {
             EXPECT_EQ(window->Commands().WoodIndex(), 3);
             EXPECT_EQ(user.GetIntSetting(iWood), 3);
         }},
        {"SetBPatch", 1, [&] { EXPECT_EQ(user.GetIntSetting(iBassSound), 33); }},
        {"SetGPatch", 2, [&] {
             EXPECT_EQ(user.GetIntSetting(iGuitarSound), 26);
             EXPECT_EQ(window->Midi().ChannelPatch(MidiChannel::Note), 26) << "the sound is sent at once";
         }},
        {"SetHS", 1, [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flHeadstockRight));
             EXPECT_TRUE(user.GetBoolSetting(bHeadstockRight));
         }},
        {"SetNotationSystem", 7, [&] { EXPECT_EQ(user.GetIntSetting(iNotation), 3); }},
        {"SetNotationStyle", 1, [&] { EXPECT_EQ(user.GetIntSetting(iNotationStyle), 1); }},
        {"SetSN", 1, [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flNylon));
             EXPECT_TRUE(user.GetBoolSetting(bNylon));
         }},
        {"SetDots", 2, [&] { EXPECT_EQ(user.GetIntSetting(iPositionDots), 2); }},
        {"Set1S", 1, [&] {
             EXPECT_TRUE(board->GetFlag(GuitarModel::flFirstStringDown));
             EXPECT_TRUE(user.GetBoolSetting(bFirstStringDown));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.index));
        pick(*window, c.command, c.index);
        c.check();
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front();
}

TEST_F(MainWindowTest, TheSameInstrumentChangesNothingAndAFailedDeviceShowsTheTruth)
{
    auto window = open();
    const int pages = window->Pages().PageCounter();
    pick(*window, "SetGB", 0);
    EXPECT_EQ(window->Pages().PageCounter(), pages) << "the guitar is already chosen: no reload";

    // The window has one device: the second cannot open, device 0 is stored
    // and the page is made again so that its picker shows what is open.
    window->Profile().SetIntSetting(iMidiDevice, 0);
    pick(*window, "SetMidiDevice", 1);
    EXPECT_EQ(window->Profile().GetIntSetting(iMidiDevice), 0);
    EXPECT_EQ(window->Pages().PageCounter(), pages + 1);
}

TEST_F(MainWindowTest, CommandsAreNamedExactlyAndAPickerNeedsItsComboBox)
{
    auto window = open();
    window->Commands().ExecuteCommand("^^Start", nullptr);
    window->Commands().ExecuteCommand("Customize", nullptr);
    EXPECT_EQ(prompter.messages, (std::vector<std::string>{std::string(TPageCommands::Unhandled) + "^Start",
                                                           std::string(TPageCommands::Unhandled) + "Customize"}));
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    window->Commands().ExecuteCommand("^SetFretNo", nullptr);
    EXPECT_EQ(board->GetValue(GuitarModel::viFretMax), 19) << "no combo box: nothing to read, nothing changes";
}

} // namespace
