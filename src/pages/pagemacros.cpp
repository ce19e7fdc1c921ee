/*
 * Turns page directives into HTML text. Expand sends "FILE" directives (in any case) to the page
 * loader and "calc" directives to Calc. Calc answers fixed names and prefixes first and otherwise
 * falls back to Picker's select controls. Values come from the PageContext and the user's
 * settings, with the option defaults when no user is set. The map pickers and the small map add
 * the page counter to each picture name, so the viewer asks for each picture anew.
 */
#include "pages/pagemacros.h"

#include "base/productinfo.h"
#include "base/textutil.h"
#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "pages/htmlhelpers.h"
#include "pages/pagecontext.h"
#include "platform/programdir.h"
#include "sound/midi.h"
#include "users/user.h"
#include "users/userlist.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Each navigation cell nests a black table around a light one to draw a border; NavCellClose
// closes the font, the cell and both tables.
const char* const NavCellOpen =
    "<td><table bgcolor=black cellpadding=0><tr><td><table bgcolor=eeeeee cellpadding=4 "
    "cellspacing=1><tr><td align=center><font size=2 face=\"verdana, arial, helvetica\">";
const char* const NavCellClose = "</font></td></table></table>";

// Pads to at least two digits: lesson 3 gives "_lesson03.htm", lesson 12 gives "_lesson12.htm".
std::string lessonPage(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "_lesson%02d.htm", number);
    return name;
}

std::string navCell(const std::string& content)
{
    return NavCellOpen + content + NavCellClose;
}

// A parameter as a whole number; false when it is not one.
bool toInt(const std::string& text, int& value)
{
    // Only one to six decimal digits are accepted, so the value stays below a million; a sign or a
    // space makes the result false.
    if (text.empty() || text.size() > 6)
        return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool flatsParam(const std::vector<std::string>& params, size_t index)
{
    // Only a parameter that is exactly "b" asks for flats; a missing or different parameter means
    // sharps.
    return params.size() > index && params[index] == "b";
}

// The mandolin is a custom instrument with double courses: the custom
// set-up dialog is where its courses are tuned.
bool offersCustomSetup(const GuitarModel& instrument)
{
    const GuitarModel::Kind kind = instrument.CurrentKind();
    return kind == GuitarModel::kCustom || kind == GuitarModel::kMandolin;
}

} // namespace

// Option i gets value i and is marked when i equals selected, so -1 or an index past the labels
// marks none.
std::string SimplePicker(const std::string& openingTag, const std::vector<std::string>& labels, int selected)
{
    std::string out = openingTag;
    for (size_t i = 0; i < labels.size(); ++i)
        out += "<option value=" + std::to_string(i) + " " + OptionMark(static_cast<int>(i) == selected) +
               ">" + labels[i];
    return out + "</select>";
}

TPageMacros::TPageMacros(PageContext& context, PageLoader loadPage)
    : m_context(context), m_loadPage(std::move(loadPage))
{
}

std::string TPageMacros::Expand(const std::string& command, const std::vector<std::string>& params)
{
    // The include keyword is matched in any case but "calc" only in lower case; any other command
    // yields nothing.
    if (UpperCase(command) == "FILE")
        return includedPage(params);
    if (command == "calc" && !params.empty())
        return Calc(params.front(), params);
    return {};
}

std::string TPageMacros::includedPage(const std::vector<std::string>& params) const
{
    if (params.empty())
        return {};
    std::string name = params.front();
    // The name is the text after the first '=', with quotes removed and trimmed: a parameter
    // name="_x.htm" includes "_x.htm".
    const size_t equals = name.find('=');
    if (equals != std::string::npos)
        name.erase(0, equals + 1);
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    name = Trimmed(name);
    if (name.empty() || !m_loadPage)
        return {};
    return m_loadPage(name);
}

int TPageMacros::intSetting(int number) const
{
    // Read from the current user, or the option's default when no user is set.
    if (const TUser* user = m_context.User())
        return user->GetIntSetting(number);
    return UserOptions::IntOptionDefault(number);
}

std::string TPageMacros::Calc(const std::string& name, const std::vector<std::string>& params)
{
    const GuitarModel& instrument = m_context.Instrument();
    // Each "inc" advances the page counter and returns the new value: a counter of 6 becomes 7 and
    // the text is "7".
    if (name == "inc") {
        const int next = m_context.PageCounter() + 1;
        m_context.SetPageCounter(next);
        return std::to_string(next);
    }
    if (name == "qnote")
        return m_context.QuestionText();
    if (name == "bgcolor")
        // Gray like the links beside it at the foot of a page, at the size
        // of the text around it: a shade of the page colour itself read
        // badly on that page.
        return "<a href=^bgcolor><font color=gray>background color</font></a>";
    if (name == "ForeColor")
        return ForeColor();
    if (name == "user_list") {
        const TUser* root = m_context.RootUser();
        return root ? UserListHtml(*root, m_context.User()) : std::string();
    }
    if (name == "user_page")
        return "_user.htm";
    // Only the custom and mandolin kinds get the CUSTOMIZE button; every other kind gets nothing.
    if (name == "customize")
        return offersCustomSetup(instrument)
                   ? "<input type=button value=\"CUSTOMIZE\" onclick=\"^customize\">"
                   : "";
    if (name == "username")
        return HtmlEscape("User");
    // A second parameter "bottom" places the lesson bar between paragraph breaks.
    if (name == "prev" || name == "next" || name == "prevnext")
        return LessonBar(name, params.size() > 1 && params[1] == "bottom");
    // With no output devices the fixed no-MIDI text shows; otherwise the escaped failure text
    // shows, which is empty while sound works.
    if (name == "mididevinfo")
        return m_context.MidiDeviceNames().empty() ? NoMidiText : HtmlEscape(m_context.MidiFailureText());
    // The tuning page for the instrument comes through the loader, so it is filtered and expanded
    // like any other page.
    if (name == "tuning")
        return m_loadPage ? m_loadPage(instrument.IsBass() ? "_btuning.htm" : "_gtuning.htm") : std::string();
    // The prefix tests come after the exact names, so a name such as "se_shuttle" reaches the
    // exercise links.
    if (name.rfind("se_", 0) == 0)
        return ExerciseLinks(name);
    if (name.rfind("ShuttleStrings", 0) == 0)
        return ShuttleStrings();
    if (name == "small_map")
        return SmallMap();
    if (name == "area") {
        int group = 0;
        // The group number must be the second parameter, or the area picker is empty; a third
        // parameter "b" spells the pictures with flats.
        if (params.size() < 2 || !toInt(params[1], group))
            return {};
        return AreaPicker(group, flatsParam(params, 2));
    }
    if (name == "stringbystring")
        return StringPicker(flatsParam(params, 1));
    if (name == "files_dir")
        return HtmlEscape(ProgramDir());
    if (name == "ver")
        return std::string(ProgramVersion) + " " + EditionWord;
    if (name == "VER")
        return UpperCase(std::string(ProgramVersion) + " " + EditionWord);
    // Names not matched above are tried as pickers, and unknown names yield empty text.
    return Picker(name);
}

std::string TPageMacros::ForeColor() const
{
    const TUser* user = m_context.User();
    return user ? user->PageColourText() : "silver";
}

// All digits of the name are joined, up to six of them: "_lesson07.htm" gives 7, "a1b2.htm" gives
// 12, and a name with no digits gives 0.
int TPageMacros::LessonNumber(const std::string& page)
{
    int number = 0;
    int digits = 0;
    for (char c : page) {
        if (std::isdigit(static_cast<unsigned char>(c)) && digits < 6) {
            number = number * 10 + (c - '0');
            ++digits;
        }
    }
    return number;
}

std::string TPageMacros::LessonBar(const std::string& name, bool bottom) const
{
    const int lesson = LessonNumber(m_context.CurrentPage());
    std::string out = bottom ? "<p><br>" : "";
    out += HtmlTag("table", "align=center") + HtmlRow();
    // The previous link appears for "prev" and "prevnext", and the next link for any name
    // containing "next". On lesson 5, "prevnext" links lessons 4 and 6 on either side of the bold
    // 5.
    if (name.rfind("prev", 0) == 0)
        out +=
            navCell(HtmlLink(lessonPage(lesson - 1), {}, "client", "Lesson " + std::to_string(lesson - 1)));
    out += navCell(HtmlBold() + "Lesson " + std::to_string(lesson) + HtmlBoldEnd());
    if (name.find("next") != std::string::npos)
        out +=
            navCell(HtmlLink(lessonPage(lesson + 1), {}, "Client", "Lesson " + std::to_string(lesson + 1)));
    out += HtmlTableClose() + HtmlTableClose();
    if (bottom)
        out += "<p><br>";
    return out;
}

std::string TPageMacros::Picker(const std::string& name) const
{
    const GuitarModel& instrument = m_context.Instrument();
    if (name == "inst")
        return instrumentPicker();
    if (name == "notation_system")
        return SimplePicker(
            "<select name=SetGB onclick=\"^SetNotationSystem\">",
            {"English (C D E)", "Italian (Do Re Mi)", "German (Bb=B, B=H)", "French (Ut Re Mi)"},
            intSetting(UserOptions::iNotation));
    if (name == "notation_style")
        return SimplePicker("<select name=SetGB onclick=\"^SetNotationStyle\">",
                            {"Round dots", "Square dots", "Note names"},
                            intSetting(UserOptions::iNotationStyle));
    if (name == "octave_numbers") {
        const TUser* user = m_context.User();
        return SimplePicker("<select name=SetOctaveNumbers onclick=\"^SetOctaveNumbers\">",
                            {"Middle C is C3", "Middle C is C4 (scientific)"},
                            user && user->GetBoolSetting(UserOptions::bScientificOctaves) ? 1 : 0);
    }
    if (name == "headstock")
        return SimplePicker("<select name=SetHS onclick=\"^SetHS\">", {"LEFT", "RIGHT"},
                            instrument.GetFlag(GuitarModel::flHeadstockRight) ? 1 : 0);
    if (name == "length") {
        const int frets = instrument.GetValue(GuitarModel::viFretMax);
        // 19 frets select index 0, 24 index 1, 15 index 2 and 13 index 3; any other count selects
        // no entry.
        const int choice = frets == 24 ? 1 : frets == 15 ? 2 : frets == 13 ? 3 : frets == 19 ? 0 : -1;
        return SimplePicker("<select name=SetFretNo onclick=\"^SetFretNo\">",
                            {"19 FRETS", "24 FRETS", "15 FRETS", "13 FRETS"}, choice);
    }
    if (name == "steelnylon")
        return SimplePicker("<select name=SetSN onclick=\"^SetSN\">", {"STEEL", "NYLON"},
                            instrument.GetFlag(GuitarModel::flNylon) ? 1 : 0);
    if (name == "dots")
        return SimplePicker("<select name=SetDots onclick=\"^SetDots\">", {"FRETBOARD", "SIDE", "BOTH"},
                            intSetting(UserOptions::iPositionDots));
    if (name == "firststring")
        return SimplePicker("<select name=Set1S onclick=\"^Set1S\">", {"UP", "DOWN"},
                            instrument.GetFlag(GuitarModel::flFirstStringDown) ? 1 : 0);
    if (name == "fretboard")
        return fretboardPicker();
    if (name == "patch")
        return patchPicker();
    if (name == "mididevice")
        return devicePicker();
    return {};
}

std::string TPageMacros::instrumentPicker() const
{
    // One entry is selected: the kind the fretboard shows.
    const GuitarModel& instrument = m_context.Instrument();
    // The entry at the kind's numeric value is selected, so the labels follow the order of
    // GuitarModel::Kind's values.
    return SimplePicker(
        "<select name=SetGB onclick=\"^SetGB\">",
        {"GUITAR", "BASS (4 strings)", "BASS (5 strings)", "BASS (6 strings)", "CUSTOM", "MANDOLIN"},
        static_cast<int>(instrument.CurrentKind()));
}

std::string TPageMacros::WoodDisplayName(const std::string& stored)
{
    // Leading digits and spaces are dropped: "10 MAPLE" shows as "MAPLE", and a name made only of
    // digits and spaces shows empty.
    const size_t start = stored.find_first_not_of("0123456789 ");
    return start == std::string::npos ? std::string() : stored.substr(start);
}

std::string TPageMacros::fretboardPicker() const
{
    const std::vector<std::string> woods = m_context.WoodNames();
    const int current = m_context.WoodIndex();
    std::string out = "<select name=SetFbd onclick=\"^SetFbd\">\r\n";
    // Option values are indexes into the stored wood list, and the wood at WoodIndex is marked.
    for (size_t i = 0; i < woods.size(); ++i)
        out += "<option value=" + std::to_string(i) + " " + OptionMark(static_cast<int>(i) == current) + ">" +
               WoodDisplayName(woods[i]) + "\r\n";
    return out + "</select>";
}

std::string TPageMacros::patchPicker() const
{
    const bool bass = m_context.Instrument().IsBass();
    // A bass offers programs 32 to 35 and other instruments 24 to 30; the marked one is the stored
    // sound option for this instrument family.
    const int first = bass ? 32 : 24;
    const int last = bass ? 35 : 30;
    const int selected = intSetting(UserOptions::SoundOptionOf(bass, m_context.Instrument().IsMandolin()));
    std::string out = bass ? "<select name=SetBPatch onclick=\"^SetBPatch\">"
                           : "<select name=SetGPatch onclick=\"^SetGPatch\">";
    for (int program = first; program <= last; ++program)
        out += "\r\n<option name=0" + OptionMark(program == selected) + ">" + PatchName(program);
    return out + "</select>";
}

std::string TPageMacros::devicePicker() const
{
    const std::vector<std::string> devices = m_context.MidiDeviceNames();
    // The open device's index is marked; -1, meaning no open device, marks none.
    const int open = m_context.OpenMidiDevice();
    std::string out = "<select name=SetMidiDevice onclick=\"^SetMidiDevice\">";
    for (size_t i = 0; i < devices.size(); ++i)
        out += "\r\n<option name=0" + OptionMark(static_cast<int>(i) == open) + ">" + HtmlEscape(devices[i]);
    return out + "</select>";
}

std::string TPageMacros::ExerciseLinks(const std::string& macroName) const
{
    std::string word = UpperCase(macroName);
    if (word.rfind("SE_", 0) == 0)
        word.erase(0, 3);
    // The checks run in order, so the first of SHU, COM, ZIG and CRI found picks exercise 1 to 4,
    // and none of them picks 0. For example, "se_shuttle" gives "^SE.1.40", "^SE.1.60" and
    // "^SE.1", labelled SHUTTLE.
    const int exercise = word.find("SHU") != std::string::npos   ? 1
                         : word.find("COM") != std::string::npos ? 2
                         : word.find("ZIG") != std::string::npos ? 3
                         : word.find("CRI") != std::string::npos ? 4
                                                                 : 0;
    const std::string command = "^SE." + std::to_string(exercise);
    return HtmlParagraph() + HtmlLink(command + ".40", {}, {}, word + " - Use MM=40") + HtmlBreak() +
           HtmlLink(command + ".60", {}, {}, word + " - Use MM=60") + HtmlBreak() +
           HtmlLink(command, {}, {}, word + " - Use current MM") + HtmlParagraph();
}

std::string TPageMacros::ShuttleStrings() const
{
    const GuitarModel& instrument = m_context.Instrument();
    std::string out = HtmlParagraph();
    // Makes one link per string from the first to the last string, with the string number plus 10
    // as its command: string 3 runs "^SES.13".
    for (int string = instrument.FirstString(); string <= instrument.LastString(); ++string) {
        if (string != instrument.FirstString())
            out += HtmlBreak();
        out += HtmlLink("^SES." + std::to_string(string + 10), {}, {},
                        "SHUTTLE - String " + std::to_string(string) + " only");
    }
    return out + HtmlParagraph();
}

std::string TPageMacros::SmallMap() const
{
    const int frets = m_context.Instrument().GetValue(GuitarModel::viFretMax);
    const std::string counter = std::to_string(m_context.PageCounter());
    // Each strip has pictures for frets 0 to the last fret plus one closing picture with no
    // spelling. With 19 frets and counter 7, the sharp strip runs from "fret_!0.bmp.7#" to
    // "fret_!19.bmp.7#", then "fret_20.bmp.7".
    const auto strip = [&](const char* spelling) {
        std::string out = "<nobr>";
        for (int i = 0; i <= frets; ++i)
            out += "<img src=fret_!" + std::to_string(i) + ".bmp." + counter + spelling + " border=0>";
        return out + "<img src=fret_" + std::to_string(frets + 1) + ".bmp." + counter + " border=0></nobr>";
    };
    return HtmlTableOpen() + HtmlRow() + HtmlCell() + strip("#") + HtmlCell("width=45") + " " + HtmlCell() +
           strip("b") + HtmlTableClose();
}

std::string TPageMacros::AreaPicker(int group, bool flats) const
{
    // A group below 1 yields nothing, which also keeps i / group from dividing by zero.
    if (group < 1)
        return {};
    const int frets = m_context.Instrument().GetValue(GuitarModel::viFretMax);
    const std::string counter = std::to_string(m_context.PageCounter());
    const char* spelling = flats ? "b" : "#";
    std::string out = "<nobr>";
    for (int i = 0; i <= frets; ++i) {
        // A group may not start beyond the last fret a drill area can reach.
        if (!(i > 23 && group != 1)) {
            // Each fret links to the start of its group: with groups of 3, fret 7 links to
            // "%F#6.3".
            out += "<a href=%F" + std::string(spelling) + std::to_string(i / group * group) + "." +
                   std::to_string(group) + ">";
            out += "<img src=fret_" + std::to_string(i) + ".bmp." + counter + spelling + " border=0></a>";
        }
        // A separator follows the last fret of each group inside the board: with groups of 3 it
        // comes after frets 2, 5, 8 and so on, but never after fret 0 or the last fret.
        if (group > 1 && i > 0 && i < frets && i % group == group - 1)
            out += "<img src=vert_line.bmp transp>";
    }
    return out + "<img src=fret_" + std::to_string(frets + 1) + ".bmp." + counter + " border=0></nobr><br>";
}

std::string TPageMacros::StringPicker(bool flats) const
{
    const GuitarModel& instrument = m_context.Instrument();
    const std::string counter = std::to_string(m_context.PageCounter());
    const char* spelling = flats ? "b" : "#";
    std::string out;
    // Strings are numbered from 1 whatever FirstString is, and each links "%S" with its spelling
    // and number, e.g. "%S#2" over "string_2.bmp.7#"; the ruler picture ends the list.
    for (int string = 1; string <= instrument.LastString(); ++string) {
        const std::string s = std::to_string(string);
        out += "<a href=%S" + std::string(spelling) + s + "><img src=string_" + s + ".bmp." + counter +
               spelling + " border=0></a><br>";
    }
    return out + "<img src=dotline.bmp border=0><br>";
}
