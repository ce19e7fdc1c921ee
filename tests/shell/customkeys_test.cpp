// The answer-key dialog on its own, offscreen: what it shows, its enabling
// rule, its checks on OK and what it stores.
#include "shell/customkeys.h"

#include "base/useroptions.h"
#include "platform/keyboardlayout.h"
#include "platform/prompter.h"
#include "users/user.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace UserOptions;

namespace {

class CustomKeysDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built-in keyboard layout is switched on for every test and switched off again in
        // TearDown, so nothing outside these tests keeps it.
        KeyboardLayout::UseBuiltInLayout(true);
        user = std::make_unique<TUser>();
        // Messages the dialog shows go to the scripted prompter, and
        // OkChecksTheKeysAndStaysOpenOnAnError reads them from prompter.messages; TearDown clears
        // the pointer before the prompter member is destroyed.
        SetCurrentPrompter(&prompter);
    }
    void TearDown() override
    {
        SetCurrentPrompter(nullptr);
        KeyboardLayout::UseBuiltInLayout(false);
    }

    // Reads the twelve keys back through the dialog's own EditedKeys, so a check sees what the
    // dialog would store and not the text of one edit.
    static std::string shownKeys(const TfmCustomKeys& dialog) { return dialog.EditedKeys(); }

    // Types `keys` into the edits, one a note; fewer keys leave the rest empty.
    static void typeKeys(TfmCustomKeys& dialog, const std::string& keys)
    {
        // Every edit is cleared first, so an edit past the end of keys stays empty; "1234567890A"
        // leaves the twelfth edit empty, and the empty string leaves all of them empty.
        for (size_t i = 0; i < dialog.E.size(); ++i) {
            dialog.E[i]->clear();
            if (i < keys.size())
                QTest::keyClicks(dialog.E[i], QString(QChar::fromLatin1(keys[i])));
        }
    }

    // A fresh user is made in each SetUp, so settings stored by one test never reach the next.
    std::unique_ptr<TUser> user;
    ScriptedPrompter prompter;
};

TEST_F(CustomKeysDialog, ShowsTheStoredChoiceAndEnablesTheKeysOnlyWhenTheyAreUsed)
{
    // GIVEN custom keys of the wrong length, not in use
    user->SetStringSetting(sCustomKeys, "QWERTY");
    TfmCustomKeys dialog(*user);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customize answer keys"));
    // "QWERTY" has six keys where twelve are needed, so the stored value is passed over and the
    // default twelve are shown.
    EXPECT_EQ(shownKeys(dialog), "ZSXDCVGBHNJM") << "keys of the wrong length: the default keys are offered";
    EXPECT_FALSE(dialog.UseCustomKeys->isChecked());
    // The alpha byte is masked off so the colour compares against plain 24-bit values.
    const auto editColour = [&] { return dialog.E[0]->palette().color(QPalette::Base).rgb() & 0xFFFFFF; };
    EXPECT_FALSE(dialog.GB->isEnabled());
    EXPECT_FALSE(dialog.CaseSensitive->isEnabled());
    EXPECT_FALSE(dialog.btnDef->isEnabled());
    EXPECT_EQ(editColour(), 0xC0C0C0u);

    // WHEN the box is clicked THEN the keys can be edited
    QTest::mouseClick(dialog.UseCustomKeys, Qt::LeftButton, {},
                      QPoint(6, dialog.UseCustomKeys->height() / 2));
    // The click lands 6 pixels from the left at mid-height, on the box's indicator; everything
    // after this line needs the box checked, so it is asserted.
    ASSERT_TRUE(dialog.UseCustomKeys->isChecked());
    EXPECT_TRUE(dialog.GB->isEnabled());
    EXPECT_TRUE(dialog.CaseSensitive->isEnabled());
    EXPECT_TRUE(dialog.btnDef->isEnabled());
    EXPECT_EQ(editColour(), 0xFFFFFFu);

    // WHEN keys are typed and "default" is pressed THEN the default keys come back
    typeKeys(dialog, "1234567890AB");
    EXPECT_EQ(shownKeys(dialog), "1234567890AB");
    QTest::mouseClick(dialog.btnDef, Qt::LeftButton);
    EXPECT_EQ(shownKeys(dialog), "ZSXDCVGBHNJM");
}

TEST_F(CustomKeysDialog, OkChecksTheKeysAndStaysOpenOnAnError)
{
    struct Case {
        const char* keys;
        bool caseSensitive;
        const char* error; // nullptr: stored
    };
    // Eleven keys and the empty string fail as missing notes; a repeated "1" fails as repeated;
    // "a" and "A" only count as the same key when case is ignored; and "ab" beside digits is
    // accepted because no two keys clash.
    const Case cases[] = {
        {"1234567890A", false, "ERROR: some notes are missing"},
        {"", false, "ERROR: some notes are missing"},
        {"1234567890A1", false, "ERROR: some notes are repeated"},
        {"aBcDeFgHiJkA", false, "ERROR: some notes are repeated"}, // a and A without case
        {"aBcDeFgHiJkA", true, nullptr},
        {"1234567890ab", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The same user serves every case, so the stored keys, the use flag and the prompter's
        // messages are reset first; an earlier case that stored keys would otherwise hide a later
        // failure.
        prompter.messages.clear();
        user->SetStringSetting(sCustomKeys, "");
        user->SetBoolSetting(bCustomKeys, false);
        TfmCustomKeys dialog(*user);
        dialog.show();
        QTest::mouseClick(dialog.UseCustomKeys, Qt::LeftButton, {},
                          QPoint(6, dialog.UseCustomKeys->height() / 2));
        // The case box is set only after UseCustomKeys is clicked, the state in which the first
        // test finds it enabled.
        dialog.CaseSensitive->setChecked(c.caseSensitive);
        typeKeys(dialog, c.keys);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        if (c.error) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0], c.error);
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
            // A rejected OK must leave both settings as this case set them.
            EXPECT_EQ(user->GetStringSetting(sCustomKeys), "") << "nothing stored";
            EXPECT_FALSE(user->GetBoolSetting(bCustomKeys));
        } else {
            EXPECT_TRUE(prompter.messages.empty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // The keys are stored exactly as typed, case kept, for example "aBcDeFgHiJkA".
            EXPECT_EQ(user->GetStringSetting(sCustomKeys), c.keys);
            EXPECT_TRUE(user->GetBoolSetting(bCustomKeys));
            EXPECT_EQ(user->GetBoolSetting(bCaseSensitiveKeys), c.caseSensitive);
        }
    }
}

TEST_F(CustomKeysDialog, CancelStoresNothing)
{
    user->SetStringSetting(sCustomKeys, "1234567890AB");
    user->SetBoolSetting(bCustomKeys, true);
    TfmCustomKeys dialog(*user);
    dialog.show();
    EXPECT_EQ(shownKeys(dialog), "1234567890AB");
    EXPECT_TRUE(dialog.GB->isEnabled());
    typeKeys(dialog, "QWERTYUIOPAS");
    QTest::mouseClick(dialog.UseCustomKeys, Qt::LeftButton, {},
                      QPoint(6, dialog.UseCustomKeys->height() / 2));
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(user->GetStringSetting(sCustomKeys), "1234567890AB");
    EXPECT_TRUE(user->GetBoolSetting(bCustomKeys));
}

TEST_F(CustomKeysDialog, EditsTakeOneLetterOrDigit)
{
    TfmCustomKeys dialog(*user);
    dialog.show();
    QTest::mouseClick(dialog.UseCustomKeys, Qt::LeftButton, {},
                      QPoint(6, dialog.UseCustomKeys->height() / 2));
    dialog.E[0]->clear();
    dialog.E[0]->setFocus();
    // keyClicks sends every character to E[0] itself, so "7" also reaches E[0] after "q" moved the
    // focus; the check below shows only "q" stays.
    QTest::keyClicks(dialog.E[0], QStringLiteral("-;q7"));
    EXPECT_EQ(dialog.E[0]->text(), QStringLiteral("q")) << "signs refused, one key kept";
    EXPECT_EQ(dialog.focusWidget(), dialog.E[1]) << "a typed key moves on to the next note";
}

} // namespace
