/*
 * Rewrites element markup in page texts by plain string search rather than by parsing. Tag
 * positions are found in an upper-case copy and applied to the original text. An element runs from
 * an opening tag to the first closing tag after it. FilterPageSections runs the instrument filter,
 * then unwraps the kept markers and drops the dropped ones, and finally removes norepeat sections
 * once the control bar is visible.
 */
#include "pages/pagefilter.h"

#include "base/textutil.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// A tag name ends at a space, a control character or '>', so "<BASS>" and "<BASS x>" count as bass
// tags but "<BASSOON>" does not.
bool endsTagName(char c)
{
    return static_cast<unsigned char>(c) < 33 || c == '>';
}

// The position of `tag` (upper case) in `upperText` from `from`, where the
// tag name ends right after it; npos when there is none.
size_t findTag(const std::string& upperText, const std::string& tag, size_t from)
{
    // A tag at the very end of the text, with nothing after its name, is never found.
    for (size_t at = upperText.find(tag, from); at != std::string::npos; at = upperText.find(tag, at + 1)) {
        const size_t next = at + tag.size();
        if (next < upperText.size() && endsTagName(upperText[next]))
            return at;
    }
    return std::string::npos;
}

struct Element {
    size_t openStart;
    size_t openEnd; // just past the opening tag's ">"
    size_t closeStart;
    size_t closeEnd; // just past the closing tag's ">"
};

// Nested elements of the same name are not paired: the first closing tag after the opening tag
// ends the element.
bool findElement(const std::string& text, const std::string& name, size_t from, Element& element)
{
    const std::string upperText = UpperCase(text);
    const std::string tagName = UpperCase(Trimmed(name));
    if (tagName.empty())
        return false;
    const size_t open = findTag(upperText, "<" + tagName, from);
    if (open == std::string::npos)
        return false;
    const size_t openGt = text.find('>', open);
    if (openGt == std::string::npos)
        return false;
    const size_t close = findTag(upperText, "</" + tagName, openGt + 1);
    if (close == std::string::npos)
        return false;
    const size_t closeGt = text.find('>', close);
    if (closeGt == std::string::npos)
        return false;
    element = {open, openGt + 1, close, closeGt + 1};
    return true;
}

// Tags of the text as (start, length), comments as single units.
std::vector<std::pair<size_t, size_t>> tagSpans(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> spans;
    size_t at = text.find('<');
    while (at != std::string::npos) {
        size_t end;
        // A comment is one span up to its "-->", so tags written inside it are not listed; an
        // unterminated tag or comment ends the scan.
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t close = text.find("-->", at + 4);
            end = close == std::string::npos ? std::string::npos : close + 3;
        } else {
            const size_t close = text.find('>', at + 1);
            end = close == std::string::npos ? std::string::npos : close + 1;
        }
        if (end == std::string::npos)
            break;
        spans.emplace_back(at, end - at);
        at = text.find('<', end);
    }
    return spans;
}

// Replaces each element found (whole, or only its content), searching on
// after the inserted text; the count replaced.
int replaceElements(std::string& text, const std::string& name, const std::string& replacement, bool whole)
{
    int count = 0;
    size_t from = 0;
    Element element{};
    while (findElement(text, name, from, element)) {
        const size_t start = whole ? element.openStart : element.openEnd;
        const size_t end = whole ? element.closeEnd : element.closeStart;
        text.replace(start, end - start, replacement);
        // Searching on past the inserted text keeps a replacement that contains the same tag from
        // being matched again.
        from = start + replacement.size();
        ++count;
    }
    return count;
}

} // namespace

int RemoveElements(std::string& text, const std::string& name)
{
    return replaceElements(text, name, {}, true);
}

int ReplaceElementContent(std::string& text, const std::string& name, const std::string& replacement)
{
    return replaceElements(text, name, replacement, false);
}

int StripTags(std::string& text, const std::string& name)
{
    const std::string prefix = "<" + UpperCase(Trimmed(name));
    // An empty name leaves the prefix as "<" alone, and nothing is stripped.
    if (prefix.size() < 2)
        return 0;
    const auto spans = tagSpans(text);
    int count = 0;
    // Erasing from the last span backwards leaves the offsets of the earlier spans valid.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        const std::string tag = UpperCase(text.substr(span->first, span->second));
        if (tag.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Matches the whole tag "<NAME>", or the name followed by a space or control character:
        // "<edition id=2>" is stripped, "<editions>" is not.
        if (tag.size() == prefix.size() + 1 || static_cast<unsigned char>(tag[prefix.size()]) <= 32) {
            text.erase(span->first, span->second);
            ++count;
        }
    }
    return count;
}

void FilterPageSections(std::string& text, const SectionState& state)
{
    const std::string page = UpperCase(state.currentPage);
    // On tuning and user pages the other instrument's sections go: a bass removes <guitar>
    // elements, and any other instrument removes <bass> ones.
    if (page.find("_TUNING") != std::string::npos || page.find("_USER") != std::string::npos)
        RemoveElements(text, state.bass ? "guitar" : "bass");
    for (const char* marker : KeptMarkers) {
        StripTags(text, marker);
        StripTags(text, std::string("/") + marker);
    }
    for (const char* marker : DroppedMarkers)
        RemoveElements(text, marker);
    if (state.controlBarVisible)
        RemoveElements(text, "norepeat");
}
