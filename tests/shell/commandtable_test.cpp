#include "shell/commandtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A table like the program's: exact names, a prefix anywhere, a prefix at the start.
class CommandTableTest : public ::testing::Test {
protected:
    CommandTableTest()
    {
        using Match = TCommandTable::Match;
        for (const char* name : {"customize", "Start", "ne_MM"})
            table.Add(Match::Exact, name, record(name));
        table.Add(Match::Anywhere, "SAMPLE.", record("SAMPLE."));
        table.Add(Match::AtStart, "SES.", record("SES."));
        table.Add(Match::AtStart, "SE.", record("SE."));
        table.Add(Match::Anywhere, "MIDI:", record("MIDI:"));
    }

    TCommandTable::Handler record(std::string row)
    {
        return [this, row](const std::string& command, QObject*) { ran.push_back(row + "|" + command); };
    }

    TCommandTable table;
    std::vector<std::string> ran;
};

TEST_F(CommandTableTest, RunsTheFirstMatchingRowWithTheCommandAsItArrived)
{
    struct Case {
        const char* command;
        const char* row; // "" when no row takes it
    };
    const Case cases[] = {
        {"customize", "customize"},
        {"Customize", ""}, // exact names keep their case
        {"Start", "Start"},
        {"^Start", ""}, // the dispatcher removes one "^" before the table
        {"ne_mm", ""},
        {"sample.1N", "SAMPLE."}, // prefixes are sought upper-cased, anywhere
        {"xsample.3", "SAMPLE."},
        {"SES.07.60", "SES."}, // tried before "SE.", which it also starts with
        {"se.1.40", "SE."},
        {"x.SE.1", ""}, // "SE." only at the start
        {"midi:45.24", "MIDI:"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        const bool taken = table.Dispatch(c.command, nullptr);
        EXPECT_EQ(table.RowFor(c.command), c.row) << c.command;
        EXPECT_EQ(taken, *c.row != '\0') << c.command;
        if (taken) {
            ASSERT_EQ(ran.size(), 1u) << c.command;
            EXPECT_EQ(ran[0], std::string(c.row) + "|" + c.command);
        } else {
            EXPECT_TRUE(ran.empty()) << c.command;
        }
    }
}

} // namespace
