#pragma once

#include <optional>
#include <string>
#include <string_view>

// Small text helpers shared by the page builders, the user list and the
// collections. Texts are single-byte; only ASCII letters change case.

std::string UpperCase(std::string text);
// Without leading and trailing blanks, tabs and line breaks.
std::string Trimmed(const std::string& text);
bool StartsWith(const std::string& text, const std::string& prefix);
// "&", "<", ">" and '"' as HTML entities.
std::string HtmlEscape(const std::string& text);
// The whole text as a decimal integer (an optional leading "-"); nothing
// when it is empty, holds anything else or does not fit an int.
std::optional<int> ParseInt(std::string_view text);
