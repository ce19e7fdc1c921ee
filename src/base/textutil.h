#pragma once

#include <string>

// Small text helpers shared by the page builders, the user list and the
// collections. Texts are single-byte; only ASCII letters change case.

std::string UpperCase(std::string text);
// Without leading and trailing blanks, tabs and line breaks.
std::string Trimmed(const std::string& text);
bool StartsWith(const std::string& text, const std::string& prefix);
// "&", "<", ">" and '"' as HTML entities.
std::string HtmlEscape(const std::string& text);
