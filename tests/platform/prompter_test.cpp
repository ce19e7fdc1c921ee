// The scripted prompter answers from its script and remembers what it was asked.
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ScriptedPrompterTest, ColoursComeFromTheScriptThenTheDialogIsCancelled)
{
    ScriptedPrompter prompter;
    prompter.queueColour(0x00FF00);
    prompter.queueColour(std::nullopt);
    struct Case {
        int preset;
        bool ok;
        int after;
    };
    const Case cases[] = {
        {0xFFFFFF, true, 0x00FF00},  // OK with the scripted colour
        {0x00FF00, false, 0x00FF00}, // Cancel keeps the preset
        {0x0000FF, false, 0x0000FF}, // the script is used up
    };
    for (const Case& c : cases) {
        int colour = c.preset;
        EXPECT_EQ(prompter.chooseColour(colour), c.ok);
        EXPECT_EQ(colour, c.after);
    }
    EXPECT_EQ(prompter.colourPresets, (std::vector<int>{0xFFFFFF, 0x00FF00, 0x0000FF}));
}

TEST(ScriptedPrompterTest, AQuestionOnNoIsAnsweredLikeAnyOtherAndRemembered)
{
    ScriptedPrompter prompter(false);
    prompter.queueAnswer(true);
    EXPECT_TRUE(prompter.askYesNoFocusNo("Clear all?"));
    EXPECT_FALSE(prompter.askYesNo("Clear one?"));
    EXPECT_EQ(prompter.questions, (std::vector<std::string>{"Clear all?", "Clear one?"}));
    EXPECT_EQ(prompter.focusNoQuestions, (std::vector<std::string>{"Clear all?"}));
}

} // namespace
