// The bar's display options in the running window: note names in the drill
// area by the key list's meaning, and the fretless and filed boxes.
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "instrument/markcodes.h"
#include "shell/controlbar.h"
#include "shell/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>

using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

bool natural(int pitchClass)
{
    return pitchClass == 0 || pitchClass == 2 || pitchClass == 4 || pitchClass == 5 || pitchClass == 7 ||
           pitchClass == 9 || pitchClass == 11;
}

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
        bool naturalsOnly;
        bool sharpNames;
    };
    for (const Case c : {Case{"Natural (C maj)", true, false}, Case{"FLAT (chromatic)", false, false},
                         Case{"SHARP (chromatic)", false, true}}) {
        bar->cbAcc->setCurrentIndex(bar->cbAcc->findText(QLatin1String(c.item)));
        settle();
        for (int string = board->FirstString(); string <= board->LastString(); ++string) {
            for (int fret = 0; fret <= 6; ++fret) {
                const int pc = board->NoteAt(string, fret) % 12;
                const bool named = fret <= 4 && (!c.naturalsOnly || natural(pc));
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
