// The bar's display options in the running window: note names in the drill
// area by the key list's meaning, and the fretless and filed boxes.
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "instrument/markcodes.h"
#include "shell/controlbar.h"
#include "shell/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>

#include <string>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

bool inMajorKey(int pitchClass, int tonic)
{
    const int degree = (pitchClass - tonic + 12) % 12;
    return degree == 0 || degree == 2 || degree == 4 || degree == 5 || degree == 7 || degree == 9 ||
           degree == 11;
}

void chooseKey(TControlBar& bar, const char* item)
{
    const int index = bar.cbAcc->findText(QLatin1String(item));
    ASSERT_GE(index, 0) << item;
    bar.cbAcc->setCurrentIndex(index);
    QCoreApplication::processEvents();
}

// "Show notes" names the notes of the drill area as the key item means: a
// major key only its seven notes, spelled as the key spells them; the
// chromatic items and "ALL" all twelve.
TEST_F(MainWindowTest, AreaNamesFollowTheKeyItem)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    bar->ne_FromFret->SetValue(0);
    bar->NEToFret->SetValue(4);
    bar->cbShowNotes->setChecked(true);
    struct Case {
        const char* item;
        int tonic; // -1: all twelve notes
        bool sharpNames;
    };
    const Case cases[] = {
        {"Natural (C maj)", 0, true},
        {"D major", 2, true},
        {"E major", 4, true},
        {"G major", 7, true},
        {"A major", 9, true},
        {"B major", 11, true},
        {"Gb major", 6, false},
        {"FLAT (chromatic)", -1, false},
        {"SHARP (chromatic)", -1, true},
        {"ALL", -1, false},
    };
    for (const Case& c : cases) {
        if (std::string(c.item) == "ALL") {
            bar->cbDrill->setCurrentIndex(3); // a note-to-position drill offers "ALL"
            settle();
        }
        chooseKey(*bar, c.item);
        for (int string = board->FirstString(); string <= board->LastString(); ++string) {
            for (int fret = 0; fret <= 6; ++fret) {
                const int pc = board->NoteAt(string, fret) % 12;
                const bool named = fret <= 4 && (c.tonic < 0 || inMajorKey(pc, c.tonic));
                EXPECT_EQ(board->MarkAt(string, fret), named ? NoteNameMark(pc, c.sharpNames) : mkNone)
                    << c.item << " string " << string << " fret " << fret;
            }
        }
    }
}

TEST_F(MainWindowTest, UncheckingFretlessKeepsFiledCheckedButOutOfReach)
{
    auto window = openSecondRun();
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    bar->cbFretless->setChecked(true);
    EXPECT_TRUE(bar->cbFretsFiled->isEnabled());
    bar->cbFretsFiled->setChecked(true);
    EXPECT_TRUE(board->Fretless);
    EXPECT_TRUE(board->Filed);
    bar->cbFretless->setChecked(false);
    EXPECT_FALSE(bar->cbFretsFiled->isEnabled());
    EXPECT_TRUE(bar->cbFretsFiled->isChecked());
    EXPECT_FALSE(board->Fretless);
    EXPECT_TRUE(board->Filed) << "passed on unchanged";
}

} // namespace
