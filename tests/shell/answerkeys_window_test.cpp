// Answer keys in the running window: "Keys.dat" read at the start, the
// "CustomizeKeys" command and the shortcut picture the pages show.
#include "base/useroptions.h"
#include "drill/drill.h"
#include "pages/kbdmap.h"
#include "shell/answerkeys.h"
#include "shell/controlbar.h"
#include "shell/customkeys.h"
#include "shell/pageadapter.h"
#include "shell/pagecommands.h"
#include "shell/windowfixture.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace UserOptions;
using quillon::test::MainWindowTest;
using quillon::test::part;

namespace {

// keysFileMessages counts messages that start with this text; rfind at position 0 tests only the
// start.
constexpr const char* KeysFileMessage = "Error in file KEYS.DAT";

int keysFileMessages(const ScriptedPrompter& prompter)
{
    return static_cast<int>(
        std::count_if(prompter.messages.begin(), prompter.messages.end(),
                      [](const std::string& m) { return m.rfind(KeysFileMessage, 0) == 0; }));
}

// The number after the file name is the request; an empty QImage comes back when there are no
// bytes. Converting to RGB32 lets patches be compared pixel by pixel.
QImage shortcutPicture(TfmVtrMain& window, int request)
{
    const auto bytes = window.Pages().ImageRequest(QStringLiteral("kbdshortcuts.bmp%1").arg(request));
    return bytes ? QImage::fromData(*bytes).convertToFormat(QImage::Format_RGB32) : QImage();
}

// The pixels around the place where note `note`'s key is written.
QImage keyPatch(const QImage& picture, int note)
{
    const QPoint centre = KbdMapKeyCentre(note);
    return picture.copy(centre.x() - 6, centre.y() - 7, 13, 14);
}

// The key text is recognised as a grey pixel: all three channels equal and between 0x70 and 0x90.
bool holdsGreyText(const QImage& patch)
{
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x) {
            const QRgb p = patch.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 0x70 && qRed(p) <= 0x90)
                return true;
        }
    return false;
}

// Twelve keys are accepted and upper-cased. Eleven keys give one error and the layout's own keys
// instead. Reloading the frameset does not read the file again, so the count stays the same.
TEST_F(MainWindowTest, KeysFileIsReadOnceAtTheStart)
{
    struct Case {
        const char* content;
        bool accepted;
    };
    for (const Case c : {Case{"zsxdcvgbhnjm", true}, Case{"ZSXDCVGBHNJ", false}}) {
        SCOPED_TRACE(c.content);
        prompter.messages.clear();
        quillon::test::writeFile(ProgramDir() + "Keys.dat", c.content);
        auto window = open();
        EXPECT_EQ(keysFileMessages(prompter), c.accepted ? 0 : 1);
        const TUser& user = window->Profile();
        EXPECT_EQ(user.DefaultNoteKeys(), c.accepted ? "ZSXDCVGBHNJM" : TUser::LayoutNoteKeys());
        if (c.accepted) {
            EXPECT_EQ(AnswerPitchForKey(user, Qt::Key_Z, Qt::NoModifier, false), 0);
            EXPECT_EQ(AnswerPitchForKey(user, Qt::Key_S, Qt::NoModifier, true), 1);
        }
        window->Pages().ReloadFrameset();
        settle();
        EXPECT_EQ(keysFileMessages(prompter), c.accepted ? 0 : 1) << "told once a start";
        closeAndFree(window);
        std::filesystem::remove(ProgramDir() + "Keys.dat");
    }
}

// The picture is redrawn from the settings on each request. It shows grey text for every note with
// twelve custom keys and none with six.
TEST_F(MainWindowTest, ShortcutPictureShowsTheKeysInForceAtEachRequest)
{
    auto window = open();
    TUser& user = window->Profile();
    user.SetStringSetting(sCustomKeys, "1234567890AB");
    user.SetBoolSetting(bCustomKeys, true);

    const QImage digits = shortcutPicture(*window, 1);
    ASSERT_EQ(digits.size(), QSize(218, 66));
    for (int note : {0, 1, 11})
        EXPECT_TRUE(holdsGreyText(keyPatch(digits, note))) << "note " << note;

    // WHEN the keys change THEN the next request draws the new ones
    user.SetStringSetting(sCustomKeys, "QWERTYUIOPAS");
    const QImage letters = shortcutPicture(*window, 2);
    EXPECT_NE(keyPatch(letters, 0), keyPatch(digits, 0));

    // WHEN the keys are not twelve THEN every key is left blank
    user.SetStringSetting(sCustomKeys, "QWERTY");
    const QImage blank = shortcutPicture(*window, 3);
    for (int note = 0; note < 12; ++note)
        EXPECT_FALSE(holdsGreyText(keyPatch(blank, note))) << "note " << note;
}

// The combo index is the drill number minus one. The onDialog hook ticks custom keys, fills the
// twelve edits and presses OK, so the command stores "1234567890AB", key 1 answers note 0, and the
// running drill continues.
TEST_F(MainWindowTest, CustomizeKeysStoresTheDialogsKeysAndRestartsARunningDrill)
{
    auto window = openSecondRun();
    part<TControlBar>(*window, "pnlControls")->cbDrill->setCurrentIndex(dtPosToNote - 1);
    ASSERT_TRUE(window->DoStartDrill());
    onDialog = [](QDialog& shown) {
        auto& dialog = dynamic_cast<TfmCustomKeys&>(shown);
        dialog.show();
        dialog.UseCustomKeys->setChecked(true);
        dialog.UseCustomKeysClick();
        const std::string keys = "1234567890AB";
        for (size_t i = 0; i < keys.size(); ++i)
            dialog.E[i]->setText(QString(QChar::fromLatin1(keys[i])));
        dialog.btnOKClick();
        return dialog.result();
    };
    window->Commands().ExecuteCommand("^CustomizeKeys", nullptr);
    EXPECT_EQ(dialogsShown, std::vector<std::string>{"fmCustomKeys"});
    EXPECT_EQ(AnswerPitchForKey(window->Profile(), Qt::Key_1, Qt::NoModifier, false), 0);
    EXPECT_TRUE(window->DrillRunning()) << "the drill goes on with the new keys";
    window->DoStop();
}

} // namespace
