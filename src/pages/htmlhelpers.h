#pragma once

#include "base/textutil.h"

#include <string>

// Small writers of the HTML the page builders and the drill put together
// (HtmlEscape comes from base/textutil.h).
// Attribute values are written as given; only HtmlLink quotes them.

// "<name attributes>", or "<name>" without attributes; both trimmed.
std::string HtmlTag(const std::string& name, const std::string& attributes = {});
// "<a" + href, name and target (each only when given, values in double
// quotes) + ">" + text + "</a>".
std::string HtmlLink(const std::string& href, const std::string& name, const std::string& target,
                     const std::string& text);
// Plain text shown as it is: "<" and ">" escaped, each line break a "<br>".
std::string TextToHtml(const std::string& text);
// "C", "D".. for naturals; accidentals as the neighbour's letter with a
// raised "b" or "#"; with `octave` the octave as a subscript (middle C is 3).
std::string NoteLabelHtml(int note, bool flats, bool octave);
// " selected" (with its leading blank) when `on`, else empty.
std::string OptionMark(bool on);

inline std::string HtmlTableOpen()
{
    return "<table>";
}
inline std::string HtmlTableClose()
{
    return "</table>";
}
inline std::string HtmlRow()
{
    return "<tr>";
}
std::string HtmlCell(const std::string& attributes = {});
inline std::string HtmlBold()
{
    return "<b>";
}
inline std::string HtmlBoldEnd()
{
    return "</b>";
}
inline std::string HtmlBreak()
{
    return "<br>";
}
inline std::string HtmlParagraph()
{
    return "<p>";
}
inline std::string HtmlLinkEnd()
{
    return "</a>";
}
inline std::string HtmlFontEnd()
{
    return "</font>";
}
inline std::string HtmlFontColour(const std::string& colour)
{
    return "<font color=" + colour + ">";
}
