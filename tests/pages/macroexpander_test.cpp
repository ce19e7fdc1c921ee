/*
 * Tests the page macro expander. TokenizeDirective splits a directive body into words.
 * ExpandPageMacros replaces each <!--#...--> directive with what a handler returns and then
 * expands that result again. Include directives stay in the text, YEAR is answered without the
 * handler, and a handler that throws gives empty text. Nesting stops at ExpansionState::MaxDepth
 * and growth at ExpansionState::MaxTextSize, and an unclosed directive is left in place.
 */
#include "pages/macroexpander.h"

#include <QDate>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Params = std::vector<std::string>;

TEST(MacroExpander, TokensKeepQuotesAndJoinAroundEquals)
{
    // Spaces around '=' are dropped, so a key, '=' and a quoted value become one token with its
    // quotes kept.
    EXPECT_EQ(TokenizeDirective("FILE src = \"_bottom.htm\""), (Params{"FILE", "src=\"_bottom.htm\""}));
    // Leading CR LF and tabs count as separators, and doubled spaces give no empty tokens.
    EXPECT_EQ(TokenizeDirective("\r\n calc  area\t4 b "), (Params{"calc", "area", "4", "b"}));
    // Quotes hold spaces inside a token, whether the token starts with the quote or has one in its
    // middle.
    EXPECT_EQ(TokenizeDirective("x 'a b' c\"d e\"f"), (Params{"x", "'a b'", "c\"d e\"f"}));
    // Control characters after '=' are skipped as well, so the value still joins the key.
    EXPECT_EQ(TokenizeDirective("a=\r\n\bb"), (Params{"a=b"}));
    // An unclosed quote runs to the end.
    EXPECT_EQ(TokenizeDirective("x \"a b"), (Params{"x", "\"a b"}));
    EXPECT_TRUE(TokenizeDirective("   ").empty());
}

TEST(MacroExpander, ExpandsEachDirectiveWithTheHandlersAnswer)
{
    std::vector<Params> calls;
    // The handler records each call as the command followed by its parameters, and it answers only
    // calc.
    const MacroHandler handler = [&](const std::string& command, const Params& params) {
        Params call{command};
        call.insert(call.end(), params.begin(), params.end());
        calls.push_back(call);
        return command == "calc" ? "[" + params.at(0) + "]" : std::string();
    };
    std::string text = "a<!--#calc one -->b<!--#calc two x-->c<!--#unknown-->d<!-- #calc three -->";
    // The count is 3 because the unknown directive is counted even though it expands to nothing;
    // '<!-- #' with a space is not a directive.
    EXPECT_EQ(ExpandPageMacros(text, handler), 3);
    EXPECT_EQ(text, "a[one]b[two]cd<!-- #calc three -->");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], (Params{"calc", "two", "x"}));
}

TEST(MacroExpander, IncludeDirectivesAreLeftAsTheyAre)
{
    const MacroHandler handler = [](const std::string&, const Params&) { return std::string("X"); };
    std::string text = "<!--#include file=\"a.htm\"-->|<!--#calc a -->|<!--#INCLUDE virtual=b -->";
    ExpandPageMacros(text, handler);
    EXPECT_EQ(text, "<!--#include file=\"a.htm\"-->|X|<!--#INCLUDE virtual=b -->");

    // Also when an expansion brings one along.
    const MacroHandler bringsInclude = [](const std::string& command, const Params&) {
        return command == "calc" ? std::string("<!--#include x-->") : std::string();
    };
    text = "<!--#calc a -->";
    ExpandPageMacros(text, bringsInclude);
    // The include brought in by the expansion is not expanded either.
    EXPECT_EQ(text, "<!--#include x-->");
}

TEST(MacroExpander, YearIsBuiltInAndFailuresExpandToNothing)
{
    const MacroHandler handler = [](const std::string& command, const Params&) -> std::string {
        if (command == "boom")
            throw std::runtime_error("broken");
        return {};
    };
    std::string text = "(<!--#YEAR-->)(<!--#year -->)(<!--#boom-->)(<!--#calc nothing -->)";
    ExpandPageMacros(text, handler);
    const std::string year = std::to_string(QDate::currentDate().year());
    // YEAR matches in either case, and the throwing handler and the empty answer both leave
    // nothing.
    EXPECT_EQ(text, "(" + year + ")(" + year + ")()()");
}

TEST(MacroExpander, ExpansionsAreExpandedInTurn)
{
    const MacroHandler handler = [](const std::string&, const Params& params) -> std::string {
        if (params.at(0) == "outer")
            return "<<!--#calc inner -->>";
        if (params.at(0) == "inner")
            return "in";
        return {};
    };
    std::string text = "<!--#calc outer -->";
    ExpandPageMacros(text, handler);
    // The directive inside the outer answer is expanded in place, giving '<in>'.
    EXPECT_EQ(text, "<in>");
}

TEST(MacroExpander, SelfExpandingDirectiveStopsAfter32Levels)
{
    int calls = 0;
    const MacroHandler handler = [&](const std::string&, const Params&) {
        ++calls;
        return std::string("a<!--#calc self -->b");
    };
    std::string text = "<!--#calc self -->";
    ExpandPageMacros(text, handler);
    // Each level wraps the next in 'a' and 'b', so MaxDepth calls leave 32 of each, and the
    // directive at the limit leaves nothing.
    EXPECT_EQ(calls, ExpansionState::MaxDepth);
    EXPECT_EQ(text, std::string(32, 'a') + std::string(32, 'b'));
}

TEST(MacroExpander, ExpansionsThatMultiplyThemselvesStayBounded)
{
    const MacroHandler handler = [](const std::string&, const Params&) {
        return std::string("<!--#calc x --><!--#calc x -->");
    };
    std::string text = "<!--#calc x -->";
    ExpandPageMacros(text, handler);
    // Each answer doubles the directives, so only the limits stop the growth, and whatever is cut
    // leaves no directive behind.
    EXPECT_EQ(text.find("<!--#"), std::string::npos);
    EXPECT_LE(text.size(), ExpansionState::MaxTextSize);
}

TEST(MacroExpander, UnclosedDirectiveStaysInThePage)
{
    const MacroHandler handler = [](const std::string&, const Params&) { return std::string("X"); };
    std::string text = "a<!--#calc open";
    // Without the closing '-->' nothing is counted and the text is unchanged.
    EXPECT_EQ(ExpandPageMacros(text, handler), 0);
    EXPECT_EQ(text, "a<!--#calc open");
}

} // namespace
