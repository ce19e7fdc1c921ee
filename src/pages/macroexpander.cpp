/*
 * Expands page directives written as HTML comments by handing each one to a handler and splicing
 * the result into the text. ExpandPageMacros keeps finding the first directive, with include
 * directives masked so they are skipped, and has expandOne tokenize it, call the handler and
 * expand the result recursively with the same ExpansionState. That state caps the nesting depth,
 * the total number of handler calls and the text size; once a cap is passed, leftover directives
 * are stripped instead of expanded.
 */
#include "pages/macroexpander.h"

#include "base/errorlog.h"
#include "base/textutil.h"

#include <QDate>

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

const std::string DirectiveStart = "<!--#";
const std::string DirectiveEnd = "-->";
const std::string MaskedStart = "<!#-#";
const std::string MaskedEnd = "#->";

bool isSpace(char c)
{
    // Every control character, as well as the blank, counts as a separator.
    return static_cast<unsigned char>(c) <= 32;
}

bool isEqualsPadding(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\b';
}

// Hides include directives, so that the search for directives skips them.
void maskIncludes(std::string& text)
{
    // The search runs on an upper-cased copy, so INCLUDE matches in any case; positions still
    // agree with text because masking replaces single characters and never changes the length. The
    // start becomes "<!#-#" and the following "-->" becomes "#->", so neither matches a directive
    // any more.
    const std::string upperText = UpperCase(text);
    for (size_t at = upperText.find("<!--#INCLUDE"); at != std::string::npos;
         at = upperText.find("<!--#INCLUDE", at + 1)) {
        text[at + 2] = '#';
        const size_t end = text.find(DirectiveEnd, at + DirectiveStart.size());
        if (end != std::string::npos)
            text[end] = '#';
    }
}

void unmaskIncludes(std::string& text)
{
    for (size_t at = text.find(MaskedStart); at != std::string::npos; at = text.find(MaskedStart, at + 1)) {
        text.replace(at, MaskedStart.size(), DirectiveStart);
        const size_t end = text.find(MaskedEnd, at + DirectiveStart.size());
        if (end != std::string::npos)
            text[end] = '-';
    }
}

std::string currentYear()
{
    return std::to_string(QDate::currentDate().year());
}

// Removes the directives an expansion still holds when nesting stops.
void dropDirectives(std::string& text)
{
    maskIncludes(text);
    // After an erase, the next search starts at the same position, because the rest of the text
    // has moved up; an unterminated directive takes the rest of the text with it.
    for (size_t at = text.find(DirectiveStart); at != std::string::npos; at = text.find(DirectiveStart, at)) {
        const size_t end = text.find(DirectiveEnd, at + DirectiveStart.size());
        if (end == std::string::npos) {
            text.erase(at);
            break;
        }
        text.erase(at, end + DirectiveEnd.size() - at);
    }
    unmaskIncludes(text);
}

std::string expandOne(const std::string& body, const MacroHandler& handler, ExpansionState& state)
{
    const std::vector<std::string> tokens = TokenizeDirective(body);
    std::string expansion;
    // Depth goes up before the handler runs, so expansions the handler makes itself see this
    // level. It comes down after the catch, so a failure does not leave it raised.
    ++state.depth;
    try {
        // A handler may expand text of its own with the same state (an included
        // page): past the deepest level it is not asked, so nesting ends there.
        const bool withinDepth = state.depth <= ExpansionState::MaxDepth;
        if (withinDepth && !tokens.empty() && state.handlerCalls < ExpansionState::MaxHandlerCalls) {
            ++state.handlerCalls;
            const std::vector<std::string> params(tokens.begin() + 1, tokens.end());
            expansion = handler ? handler(tokens.front(), params) : std::string();
            if (expansion.empty() && UpperCase(tokens.front()) == "YEAR")
                expansion = currentYear();
        }
        // Example: at depth 32 the handler is still called, but its result is only stripped of
        // directives, not expanded further; from depth 33 on, the handler is no longer called.
        if (state.depth < ExpansionState::MaxDepth)
            ExpandPageMacros(expansion, handler, state);
        else
            dropDirectives(expansion);
        if (expansion.size() > ExpansionState::MaxTextSize)
            expansion.clear();
    } catch (const std::exception&) {
        // A handler that fails leaves its directive out rather than half a page.
        LogError(0, "Page macro");
        expansion.clear();
    }
    --state.depth;
    return expansion;
}

} // namespace

std::vector<std::string> TokenizeDirective(const std::string& body)
{
    // Blanks standing right before or after "=" vanish: src = "x" is src="x".
    std::string text;
    text.reserve(body.size());
    for (char c : body) {
        if (c == '=') {
            while (!text.empty() && isEqualsPadding(text.back()))
                text.pop_back();
        }
        text += c;
    }
    // Example: src = "a b" x first becomes src="a b" x, then splits into the two tokens src="a b"
    // and x.
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        joined += text[i];
        if (text[i] == '=') {
            while (i + 1 < text.size() && isEqualsPadding(text[i + 1]))
                ++i;
        }
    }

    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < joined.size()) {
        while (i < joined.size() && isSpace(joined[i]))
            ++i;
        if (i >= joined.size())
            break;
        std::string token;
        while (i < joined.size() && !isSpace(joined[i])) {
            const char c = joined[i++];
            token += c;
            if (c == '"' || c == '\'') {
                // An unmatched quote runs the token to the end of the body.
                const size_t close = joined.find(c, i);
                const size_t stop = close == std::string::npos ? joined.size() : close + 1;
                token.append(joined, i, stop - i);
                i = stop;
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

int ExpandPageMacros(std::string& text, const MacroHandler& handler, ExpansionState& state)
{
    int expanded = 0;
    for (;;) {
        // Masking is redone each round because a replacement may bring in new includes, and it is
        // undone after each replacement so includes reach the caller unchanged.
        maskIncludes(text);
        const size_t start = text.find(DirectiveStart);
        const size_t end =
            start == std::string::npos ? start : text.find(DirectiveEnd, start + DirectiveStart.size());
        if (end == std::string::npos) {
            unmaskIncludes(text);
            return expanded;
        }
        const std::string body =
            text.substr(start + DirectiveStart.size(), end - start - DirectiveStart.size());
        const std::string expansion = expandOne(body, handler, state);
        text.replace(start, end + DirectiveEnd.size() - start, expansion);
        unmaskIncludes(text);
        ++expanded;
        // The size check comes after each replacement, so a single expansion can push the text
        // past the limit before the loop stops.
        if (text.size() > ExpansionState::MaxTextSize) {
            // Runaway expansions: what is left is shown without its directives.
            dropDirectives(text);
            return expanded;
        }
    }
}

int ExpandPageMacros(std::string& text, const MacroHandler& handler)
{
    ExpansionState state;
    return ExpandPageMacros(text, handler, state);
}
