// The custom instrument dialog worked inside the running window: every change
// reaches the fretboard while the dialog is open, and the instrument built is
// there again at the next start.
#include "shell/customsetup.h"

#include "base/useroptions.h"
#include "controls/noteedit.h"
#include "controls/numedit.h"
#include "instrument/fretboard.h"
#include "instrument/fretgeometry.h"
#include "shell/controlbar.h"
#include "shell/midicontrol.h"
#include "shell/pagecommands.h"
#include "shell/stringtypelist.h"
#include "shell/windowfixture.h"
#include "sound/midi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

void pick(TfmVtrMain& window, const char* command, int index)
{
    QComboBox picker;
    for (int i = 0; i <= index; ++i)
        picker.addItem(QString::number(i));
    picker.setCurrentIndex(index);
    window.Commands().ExecuteCommand(std::string("^") + command, &picker);
}

std::vector<int> shownRows(const TfmCustomSetup& dialog)
{
    std::vector<int> rows;
    for (int row = 0; row < TfmCustomSetup::Rows; ++row) {
        const bool list = !dialog.cb[static_cast<size_t>(row)]->isHidden();
        const bool note = !dialog.ne[static_cast<size_t>(row)]->isHidden();
        EXPECT_EQ(list, note) << "row " << row + 1;
        if (list)
            rows.push_back(row + 1);
    }
    return rows;
}

TEST_F(MainWindowTest, CustomKindOpensTheSetupAndEveryChangeActsOnTheBoardAtOnce)
{
    auto window = openSecondRun();
    TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    TControlBar* bar = part<TControlBar>(*window, "pnlControls");
    bool worked = false;
    onDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfmCustomSetup&>(shown);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Custom Instrument Setup"));
        EXPECT_EQ(dialog.size(), QSize(475, 312));
        EXPECT_TRUE(
            dialog.memoHelp->toPlainText().startsWith(QStringLiteral("CUSTOM INSTRUMENT SETUP\n\n1. \n")));
        EXPECT_EQ(dialog.SC->text(), QStringLiteral("  Total number of strings =  6"));
        EXPECT_EQ(shownRows(dialog), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(dialog.gbMandolin->isHidden());
        EXPECT_TRUE(dialog.SC->isEnabled());

        // WHEN the count goes from 6 to 4 THEN rows 5..8 hide and the board has four strings
        dialog.SC->SetValue(4);
        EXPECT_EQ(shownRows(dialog), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(board->LastString(), 4);
        board->Render();
        EXPECT_GT(board->NoteAt(4, 0), 0);
        EXPECT_EQ(board->NoteAt(5, 0), 0) << "the board was laid out again with four strings";

        // WHEN a list above the count is clicked THEN nothing changes; below it the string's look changes
        const int sixth = board->StringType(6);
        dialog.cb[5]->setCurrentIndex(0);
        emit dialog.cb[5]->activated(0);
        EXPECT_EQ(board->StringType(6), sixth);
        EXPECT_EQ(dialog.cb[5]->currentIndex(), sixth);
        dialog.cb[1]->setCurrentIndex(0);
        emit dialog.cb[1]->activated(0);
        EXPECT_EQ(board->StringType(2), 0);

        // WHEN an open note changes THEN every place of that string sounds from it
        dialog.ne[0]->StepDown();
        dialog.ne[0]->StepDown();
        EXPECT_EQ(board->OpenNote(1), 62);
        board->Render();
        EXPECT_EQ(board->NoteAt(1, 5), 67);

        // WHEN the staff is chosen THEN the user's staff setting follows
        dialog.cbCustomStaff->setCurrentIndex(3);
        EXPECT_EQ(window->Profile().GetIntSetting(iCustomStaff), 3);
        worked = true;
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    };
    pick(*window, "SetGB", GuitarModel::kCustom);
    ASSERT_TRUE(worked);
    EXPECT_EQ(dialogsShown, std::vector<std::string>{"fmCustomSetup"});
    // The drill area's string edits span the four strings; the instrument is stored.
    EXPECT_EQ(bar->ne_ToString->ValueMax(), 4);
    EXPECT_EQ(bar->ne_ToString->Value(), 4);
    EXPECT_EQ(window->Profile().GetStringSetting(sTuning), board->TuningString());
}

TEST_F(MainWindowTest, SevenStringInstrumentBuiltInTheDialogIsThereAtTheNextStart)
{
    auto window = openSecondRun();
    onDialog = [](QDialog& shown) {
        auto& dialog = dynamic_cast<TfmCustomSetup&>(shown);
        dialog.show();
        dialog.SC->StepUp(); // 7 strings: B E A D G B E from the seventh string up
        dialog.cb[6]->setCurrentIndex(12);
        emit dialog.cb[6]->activated(12);
        // Esc closes as OK does: there is nothing to cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    };
    pick(*window, "SetGB", GuitarModel::kCustom);
    closeAndFree(window);

    ResetProgramSettings();
    window = open();
    const TVGuitar* board = part<TVGuitar>(*window, "VGuitar");
    ASSERT_TRUE(board->IsCustom());
    EXPECT_EQ(board->LastString(), 7);
    const int open[] = {64, 59, 55, 50, 45, 40, 35};
    for (int string = 1; string <= 7; ++string)
        EXPECT_EQ(board->OpenNote(string), open[string - 1]) << "string " << string;
    EXPECT_EQ(board->StringType(7), 12);
    EXPECT_EQ(window->InstrumentIndex, GuitarModel::kCustom);
}

TEST_F(MainWindowTest, MandolinLocksCountAndStaffAndShowsTheDoubleStringGroup)
{
    auto window = openSecondRun();
    ASSERT_TRUE(window->MidiControl().Open(0));
    pick(*window, "SetGB", GuitarModel::kMandolin);
    onDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfmCustomSetup&>(shown);
        dialog.show();
        EXPECT_FALSE(dialog.SC->isEnabled());
        EXPECT_FALSE(dialog.cbCustomStaff->isEnabled());
        EXPECT_EQ(dialog.cbCustomStaff->currentIndex(), 2);
        EXPECT_FALSE(dialog.gbMandolin->isHidden());
        EXPECT_EQ(shownRows(dialog), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(dialog.neMDeTime->Value(), 10);
        EXPECT_EQ(dialog.neMDetune->Value(), 5);
        // Both texts show whole at their longest, inside the group and the dialog.
        for (TNumEdit* edit : {dialog.neMDeTime, dialog.neMDetune}) {
            edit->SetValue(edit->ValueMax());
            const int text = edit->fontMetrics().horizontalAdvance(edit->text());
            EXPECT_LE(text + 15 + 1 + 8, edit->width()) << edit->text().toStdString();
            EXPECT_TRUE(dialog.gbMandolin->rect().contains(edit->geometry()));
        }
        EXPECT_TRUE(dialog.rect().contains(dialog.gbMandolin->geometry()));
        dialog.neMDeTime->SetValue(10);
        dialog.neMDetune->SetValue(5);

        // WHEN the detune changes THEN it is stored and the second-string channel is retuned at once
        port->sent.clear();
        dialog.neMDetune->SetValue(8);
        EXPECT_EQ(window->Profile().DoubleCourseDetune(), 8);
        EXPECT_EQ(window->Midi().ChannelDetune(MidiChannel::DoubleCourse), 8);
        EXPECT_FALSE(port->sent.empty());
        dialog.neMDeTime->SetValue(0);
        EXPECT_EQ(window->Profile().DoubleCourseDelay(), 0);

        // WHEN Test is pressed THEN note 72 sounds on the note channel, then on the second string's
        port->sent.clear();
        QTest::mouseClick(dialog.btnTest, Qt::LeftButton);
        const auto noteOn = [&](int channel) {
            return std::any_of(port->sent.begin(), port->sent.end(), [channel](const auto& b) {
                return b[0] == (0x90 | channel) && b[1] == 72 && b[2] > 0;
            });
        };
        EXPECT_TRUE(noteOn(MidiChannel::Note));
        EXPECT_TRUE(QTest::qWaitFor([&] { return noteOn(MidiChannel::DoubleCourse); }, 10000));
        return static_cast<int>(QDialog::Accepted);
    };
    window->Commands().ExecuteCommand("^customize", nullptr);
    EXPECT_EQ(dialogsShown, std::vector<std::string>{"fmCustomSetup"});
    EXPECT_TRUE(part<TVGuitar>(*window, "VGuitar")->IsMandolin());
}

TEST_F(MainWindowTest, StringTypeItemsAreDrawnWithTheirStringSample)
{
    auto window = open();
    const QImage& strings = part<TVGuitar>(*window, "VGuitar")->Pictures().Strings;
    ASSERT_FALSE(strings.isNull());
    QImage item(200, TStringTypeList::ItemHeight, QImage::Format_RGB32);
    for (bool selected : {false, true}) {
        item.fill(Qt::black);
        QPainter canvas(&item);
        const QRect rect = item.rect();
        TStringTypeList::DrawItem(canvas, rect, 10, selected, strings);
        const int strip = TStringTypeList::StripLeft(rect, canvas.font());
        canvas.end();
        EXPECT_EQ(item.pixel(1, 1) & 0xFFFFFF, selected ? 0xFFFF00u : 0xFFFFFFu);
        EXPECT_EQ(item.pixel(strip + 2, 0) & 0xFFFFFF, TStringTypeList::StripColour)
            << "the strip above the string";
        // The sample: the string picture's rows of this type, at the same columns.
        const StringLook look = CustomStringLook(10);
        const int top = rect.height() / 2 - look.thickness / 2;
        for (int x : {strip + 3, strip + 40, rect.right() - 12})
            for (int dy = 0; dy < look.thickness; ++dy)
                EXPECT_EQ(item.pixel(x, top + dy), strings.pixel(x, look.row + dy)) << x << "," << dy;
    }
}

} // namespace
