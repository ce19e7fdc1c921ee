/*
 * Builds small HTML fragments as std::string: tags, links, escaped plain text and note names. Only
 * appendAttribute adds quotes, and values are inserted as given, without escaping.
 */
#include "pages/htmlhelpers.h"

#include "base/textutil.h"

#include <array>

namespace {

void appendAttribute(std::string& out, const char* name, const std::string& value)
{
    // An empty value leaves the attribute out entirely, so a link given only an href comes out as
    // <a href="x">.
    if (value.empty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

// The letter of each pitch class counted from C; the empty entries mark the five pitches written
// with an accidental.
constexpr std::array<const char*, 12> Letters = {"C", "", "D", "", "E", "F", "", "G", "", "A", "", "B"};

} // namespace

std::string HtmlTag(const std::string& name, const std::string& attributes)
{
    const std::string attrs = Trimmed(attributes);
    if (attrs.empty())
        return "<" + Trimmed(name) + ">";
    return "<" + Trimmed(name) + " " + attrs + ">";
}

std::string HtmlLink(const std::string& href, const std::string& name, const std::string& target,
                     const std::string& text)
{
    std::string out = "<a";
    appendAttribute(out, "href", href);
    appendAttribute(out, "name", name);
    appendAttribute(out, "target", target);
    return out + ">" + text + "</a>";
}

std::string TextToHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '\r' || c == '\n') {
            // "\r\n" is one line break, as is a lone "\r" or "\n".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "<br>";
        } else {
            out += c;
        }
    }
    return out;
}

std::string NoteLabelHtml(int note, bool flats, bool octave)
{
    if (note < 0)
        note = 0;
    // Example: note 61 is pitch 1, which is empty in the table, so it becomes D with a raised b
    // when flats is set, or C with a raised # otherwise; with octave, 61 / 12 - 2 = 3 is added as
    // the subscript. Negative notes count as 0, which is C in octave -2.
    const int pitch = note % 12;
    std::string label;
    if (*Letters[static_cast<size_t>(pitch)] != '\0')
        label = Letters[static_cast<size_t>(pitch)];
    else if (flats)
        label = std::string(Letters[static_cast<size_t>((pitch + 1) % 12)]) + "<sup>b</sup>";
    else
        label = std::string(Letters[static_cast<size_t>((pitch + 11) % 12)]) + "<sup>#</sup>";
    if (octave)
        label += "<sub>" + std::to_string(note / 12 - 2) + "</sub>";
    return label;
}

std::string OptionMark(bool on)
{
    return on ? " selected" : "";
}

std::string HtmlCell(const std::string& attributes)
{
    return HtmlTag("td", attributes);
}
