#pragma once

#include <functional>
#include <string>
#include <vector>

// Page directives are HTML comments that begin exactly with "<!--#" and end
// at the next "-->": a command word and parameters. Include directives
// ("<!--#include ...-->") are never expanded; "<!-- #..." is a plain comment.

// Gives the expansion of one directive; an empty result lets the built-in
// "YEAR" answer, else the directive expands to nothing.
using MacroHandler =
    std::function<std::string(const std::string& command, const std::vector<std::string>& params)>;

// Shared by nested expansions (also those reached through included pages),
// so that a page including itself stops like any other nesting.
struct ExpansionState {
    static constexpr int MaxDepth = 32;
    // Guards against expansions that multiply themselves at each level.
    static constexpr int MaxHandlerCalls = 20000;
    static constexpr size_t MaxTextSize = 4 * 1024 * 1024;
    int depth = 0;
    int handlerCalls = 0;
};

// The command word first, then the parameters. Blanks around "=" vanish; a
// token that meets a quote runs on to the matching quote, quotes kept.
std::vector<std::string> TokenizeDirective(const std::string& body);

// Expands the directives of `text` in place, first one first, until none is
// left; returns the number expanded at this level.
int ExpandPageMacros(std::string& text, const MacroHandler& handler, ExpansionState& state);
int ExpandPageMacros(std::string& text, const MacroHandler& handler);
