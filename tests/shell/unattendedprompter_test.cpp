// Once nobody is there to answer, boxes and dialogs leave a log line and
// take the answer that changes nothing.
#include "shell/unattendedprompter.h"

#include "base/errorlog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(UnattendedPrompterTest, EveryBoxLeavesOneLogLineAndChangesNothing)
{
    UnattendedPrompter prompter;
    struct Case {
        const char* what;
        std::function<bool()> ask; // true when the answer would change something
        const char* logged;
    };
    const Case cases[] = {
        {"message", [&] { prompter.message("Saved.\r\nSecond line"); return false; }, "Not shown: Saved."},
        {"question", [&] { return prompter.askYesNo("Clear it?\r\nContinue?"); }, "Answered No: Clear it?"},
        {"question on No", [&] { return prompter.askYesNoFocusNo("Clear all?"); }, "Answered No: Clear all?"},
        {"colour", [&] {
             int colour = 0x123456;
             const bool ok = prompter.chooseColour(colour);
             EXPECT_EQ(colour, 0x123456);
             return ok;
         }, "Cancelled: colour dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetErrorLog();
        EXPECT_FALSE(c.ask());
        EXPECT_EQ(ErrorLogLineCount(), 1);
        EXPECT_NE(ErrorLogText().find(c.logged), std::string::npos) << ErrorLogText();
        EXPECT_EQ(ErrorLogText().find("Second line"), std::string::npos);
    }
    ResetErrorLog();
}

} // namespace
