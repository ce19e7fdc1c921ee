/*
 * Expands single page macros through the fixture's engine and checks the exact HTML each one
 * produces. The tests change the profile settings, the instrument's kind and flags, and the page
 * state (counter, current page, devices, users) before expanding. They then check which option a
 * picker marks, how links and picture names are built, and what an unknown or missing command
 * yields. Each test starts from the fixture's fresh state, and the expected strings keep the
 * engine's own spacing, such as two spaces before "selected" and CRLF before some options.
 */
#include "pagefixture.h"

#include "base/useroptions.h"
#include "pages/htmlhelpers.h"
#include "platform/programdir.h"
#include "sound/midi.h"

#include <gtest/gtest.h>

namespace {

using pagetest::PageFixture;
using pagetest::setKind;

class PageMacros : public PageFixture {};

// Each inc adds one before printing, so counter 41 gives 42 and then 43, and the counter keeps the
// last value.
TEST_F(PageMacros, TwoCountersOnOnePageGiveConsecutiveNumbers)
{
    state.pageCounter = 41;
    EXPECT_EQ(expand("status.bmp.<!--#calc inc -->#|status.bmp.<!--#calc inc -->"),
              "status.bmp.42#|status.bmp.43");
    EXPECT_EQ(state.pageCounter, 43);
}

TEST_F(PageMacros, CommandsAndMacroNamesAreCaseSensitiveExceptFile)
{
    // The upper-case command and the upper-case macro name both expand to nothing and leave the
    // counter at 0; only the lower-case spelling is recognised.
    EXPECT_EQ(expand("[<!--#CALC inc -->][<!--#calc INC -->][<!--#calc user_page -->]"), "[][][_user.htm]");
    EXPECT_EQ(state.pageCounter, 0);
    EXPECT_EQ(expand("[<!--#calc -->][<!--#calc nosuchmacro -->]"), "[][]");
    // A file include returns the page exactly as the engine loads it, while a missing src or a
    // missing page yields an empty string.
    EXPECT_EQ(expand("<!--#file src=\"chromatable.htm\"-->"), engine.LoadPageText("chromatable.htm"));
    EXPECT_EQ(expand("[<!--#FILE-->][<!--#FILE src=\"missing.htm\"-->]"), "[][]");
}

TEST_F(PageMacros, SimplePickersMarkTheCurrentChoice)
{
    user.SetIntSetting(15, 2);
    // The two spaces before "selected" come from an empty attribute slot on the other options, and
    // the expected strings keep them.
    EXPECT_EQ(expand("<!--#calc notation_system -->"),
              "<select name=SetGB onclick=\"^SetNotationSystem\"><option value=0 >English (C D E)"
              "<option value=1 >Italian (Do Re Mi)<option value=2  selected>German (Bb=B, B=H)"
              "<option value=3 >French (Ut Re Mi)</select>");
    instrument.SetFlag(GuitarModel::flHeadstockRight, true);
    EXPECT_EQ(expand("<!--#calc headstock -->"), "<select name=SetHS onclick=\"^SetHS\"><option value=0 "
                                                 ">LEFT<option value=1  selected>RIGHT</select>");
    // The length choices are listed as 19, 24, 15, 13, so a 15-fret maximum selects option 2
    // rather than an option counted from the fret number.
    instrument.SetValue(GuitarModel::viFretMax, 15);
    EXPECT_EQ(
        expand("<!--#calc length -->"),
        "<select name=SetFretNo onclick=\"^SetFretNo\"><option value=0 >19 FRETS<option value=1 >24 FRETS"
        "<option value=2  selected>15 FRETS<option value=3 >13 FRETS</select>");
    user.SetIntSetting(13, 2);
    EXPECT_NE(expand("<!--#calc dots -->").find("<option value=2  selected>BOTH</select>"),
              std::string::npos);
    instrument.SetFlag(GuitarModel::flNylon, true);
    EXPECT_NE(expand("<!--#calc steelnylon -->").find("<option value=1  selected>NYLON"), std::string::npos);
    EXPECT_NE(expand("<!--#calc firststring -->").find("<option value=0  selected>UP"), std::string::npos);
    user.SetIntSetting(16, 1);
    EXPECT_NE(expand("<!--#calc notation_style -->").find("onclick=\"^SetNotationStyle\""),
              std::string::npos);
    EXPECT_NE(expand("<!--#calc notation_style -->").find("<option value=1  selected>Square dots"),
              std::string::npos);
    // With no scientific-octave setting made, option 0 is the default choice.
    EXPECT_EQ(
        expand("<!--#calc octave_numbers -->"),
        "<select name=SetOctaveNumbers onclick=\"^SetOctaveNumbers\"><option value=0  selected>Middle C "
        "is C3<option value=1 >Middle C is C4 (scientific)</select>");
    user.SetBoolSetting(UserOptions::bScientificOctaves, true);
    EXPECT_NE(expand("<!--#calc octave_numbers -->").find("<option value=1  selected>Middle C is C4"),
              std::string::npos);
}

TEST_F(PageMacros, InstrumentPickerSelectsExactlyTheKindShown)
{
    const char* const labels[] = {"GUITAR",           "BASS (4 strings)", "BASS (5 strings)",
                                  "BASS (6 strings)", "CUSTOM",           "MANDOLIN"};
    // The kind's number is used as the option value and as the index into labels, which relies on
    // kGuitar being 0 and the kinds running in label order.
    for (int kind = GuitarModel::kGuitar; kind <= GuitarModel::kMandolin; ++kind) {
        GuitarModel model;
        setKind(model, static_cast<GuitarModel::Kind>(kind));
        state.SetInstrument(model);
        const std::string picker = expand("<!--#calc inst -->");
        // rfind with start 0 only matches at position 0, so this checks that the picker begins
        // with this prefix.
        EXPECT_EQ(picker.rfind("<select name=SetGB onclick=\"^SetGB\"><option value=0 ", 0), 0u);
        const std::string selected = "<option value=" + std::to_string(kind) + "  selected>" + labels[kind];
        EXPECT_NE(picker.find(selected), std::string::npos) << picker;
        // If the first and last " selected" are at the same place, exactly one option is marked;
        // if there are none, both are npos.
        EXPECT_EQ(picker.find(" selected"), picker.rfind(" selected")) << "one choice only: " << picker;
    }
    state.SetInstrument(instrument);
}

TEST_F(PageMacros, SoundWoodAndDevicePickers)
{
    // Program 26 is the stored choice, so it is the one marked among the guitar programs 24 to 30
    // listed below.
    user.SetIntSetting(1, 26);
    std::string expected = "<select name=SetGPatch onclick=\"^SetGPatch\">";
    // Every option carries name=0 and is preceded by CRLF, unlike the pickers in the previous
    // test.
    for (int program = 24; program <= 30; ++program)
        expected +=
            "\r\n<option name=0" + std::string(program == 26 ? " selected" : "") + ">" + PatchName(program);
    EXPECT_EQ(expand("<!--#calc patch -->"), expected + "</select>");

    // For a bass the picker changes name and handler and starts at program 32. With no bass choice
    // stored, program 33 is marked.
    setKind(instrument, GuitarModel::kBass5);
    const std::string bass = expand("<!--#calc patch -->");
    EXPECT_EQ(
        bass.rfind("<select name=SetBPatch onclick=\"^SetBPatch\">\r\n<option name=0>" + PatchName(32), 0),
        0u);
    EXPECT_NE(bass.find("<option name=0 selected>" + PatchName(33)), std::string::npos)
        << "the default bass sound";

    EXPECT_EQ(expand("<!--#calc fretboard -->"), "<select name=SetFbd onclick=\"^SetFbd\">\r\n"
                                                 "<option value=0 >MAPLE\r\n"
                                                 "<option value=1  selected>ROSEWOOD\r\n"
                                                 "<option value=2 >FLAMED MAPLE I\r\n</select>");
    EXPECT_EQ(expand("<!--#calc mididevice -->"), "<select name=SetMidiDevice onclick=\"^SetMidiDevice\">"
                                                  "\r\n<option name=0 selected>Built-in synthesizer"
                                                  "\r\n<option name=0>Port &lt;1&gt;</select>");
    // The info line is empty while any device is listed and only explains itself once the list is
    // empty.
    EXPECT_EQ(expand("<!--#calc mididevinfo -->"), "");
    state.midiDevices.clear();
    EXPECT_EQ(expand("<!--#calc mididevinfo -->"), "No MIDI devices detected on this computer.");
}

TEST_F(PageMacros, LessonBarOffersItsNeighboursWithoutBoundsChecks)
{
    state.currentPage = "_lesson01.htm";
    const std::string cell =
        "<td><table bgcolor=black cellpadding=0><tr><td><table bgcolor=eeeeee cellpadding=4 "
        "cellspacing=1><tr><td align=center><font size=2 face=\"verdana, arial, helvetica\">";
    const std::string end = "</font></td></table></table>";
    // Lesson 1 shows its neighbours 0 and 2 as links and itself in bold, each in its own framed
    // cell.
    EXPECT_EQ(expand("<!--#calc prevnext -->"),
              "<table align=center><tr>" + cell + "<a href=\"_lesson00.htm\" target=\"client\">Lesson 0</a>" +
                  end + cell + "<b>Lesson 1</b>" + end + cell +
                  "<a href=\"_lesson02.htm\" target=\"Client\">Lesson 2</a>" + end + "</table></table>");
    state.currentPage = "_lesson19.htm";
    const std::string bottom = expand("<!--#calc prev bottom -->");
    EXPECT_EQ(bottom.rfind("<p><br><table align=center><tr>", 0), 0u);
    // 23 is the length of the expected tail: two "</table>" of 8 each, plus "<p>" of 3 and "<br>"
    // of 4.
    EXPECT_EQ(bottom.substr(bottom.size() - 23), "</table></table><p><br>");
    EXPECT_NE(bottom.find("Lesson 18"), std::string::npos);
    // "prev" alone leaves out the following lesson, while "bottom" adds the paragraph breaks
    // around the bar.
    EXPECT_EQ(bottom.find("Lesson 20"), std::string::npos);
    state.currentPage = "_index.htm";
    // A page that is not a lesson still gets a bar, and its current cell is Lesson 0.
    EXPECT_NE(expand("<!--#calc next -->").find("<b>Lesson 0</b>"), std::string::npos);
}

TEST_F(PageMacros, ExerciseLinks)
{
    struct Case {
        const char* macro;
        const char* word;
        int exercise;
    };
    const Case cases[] = {{"se_shuttle", "SHUTTLE", 1},
                          {"se_COMB", "COMB", 2},
                          {"se_ZIG-ZAG", "ZIG-ZAG", 3},
                          {"se_CRISS-CROSS", "CRISS-CROSS", 4},
                          {"se_other", "OTHER", 0}};
    // Every exercise macro gives three links: a fixed tempo of 40, one of 60, and one without a
    // tempo. Known words get exercise numbers 1 to 4, and any other word gets 0.
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.exercise);
        const std::string w = c.word;
        EXPECT_EQ(expand(std::string("<!--#calc ") + c.macro + " -->"),
                  "<p><a href=\"^SE." + n + ".40\">" + w + " - Use MM=40</a><br><a href=\"^SE." + n +
                      ".60\">" + w + " - Use MM=60</a><br><a href=\"^SE." + n + "\">" + w +
                      " - Use current MM</a><p>");
    }
    setKind(instrument, GuitarModel::kBass6);
    // The six-string bass gives one link per string, numbered 0 to 5.
    EXPECT_EQ(
        expand("<!--#calc ShuttleStrings -->"),
        "<p><a href=\"^SES.10\">SHUTTLE - String 0 only</a><br><a href=\"^SES.11\">SHUTTLE - String 1 "
        "only</a>"
        "<br><a href=\"^SES.12\">SHUTTLE - String 2 only</a><br><a href=\"^SES.13\">SHUTTLE - String 3 only"
        "</a><br><a href=\"^SES.14\">SHUTTLE - String 4 only</a><br><a href=\"^SES.15\">SHUTTLE - String 5 "
        "only</a><p>");
}

TEST_F(PageMacros, MapPickersNameTheirPicturesWithThePageCounter)
{
    instrument.SetValue(GuitarModel::viFretMax, 13);
    state.pageCounter = 7;
    // With "area 4", frets 0 to 13 are linked in groups of four, and each link names its group's
    // first fret (fret 9 links to %Fb8.4). A vertical line separates the groups, and the unlinked
    // fret 14 closes the row. Picture names carry the counter (7) and the spelling letter b.
    EXPECT_EQ(expand("<!--#calc area 4 b -->"), "<nobr><a href=%Fb0.4><img src=fret_0.bmp.7b border=0></a><a "
                                                "href=%Fb0.4><img src=fret_1.bmp.7b border=0></a>"
                                                "<a href=%Fb0.4><img src=fret_2.bmp.7b border=0></a><a "
                                                "href=%Fb0.4><img src=fret_3.bmp.7b border=0></a>"
                                                "<img src=vert_line.bmp transp>"
                                                "<a href=%Fb4.4><img src=fret_4.bmp.7b border=0></a><a "
                                                "href=%Fb4.4><img src=fret_5.bmp.7b border=0></a>"
                                                "<a href=%Fb4.4><img src=fret_6.bmp.7b border=0></a><a "
                                                "href=%Fb4.4><img src=fret_7.bmp.7b border=0></a>"
                                                "<img src=vert_line.bmp transp>"
                                                "<a href=%Fb8.4><img src=fret_8.bmp.7b border=0></a><a "
                                                "href=%Fb8.4><img src=fret_9.bmp.7b border=0></a>"
                                                "<a href=%Fb8.4><img src=fret_10.bmp.7b border=0></a><a "
                                                "href=%Fb8.4><img src=fret_11.bmp.7b border=0></a>"
                                                "<img src=vert_line.bmp transp>"
                                                "<a href=%Fb12.4><img src=fret_12.bmp.7b border=0></a><a "
                                                "href=%Fb12.4><img src=fret_13.bmp.7b border=0></a>"
                                                "<img src=fret_14.bmp.7 border=0></nobr><br>");

    instrument.SetValue(GuitarModel::viFretMax, 24);
    const std::string groups = expand("<!--#calc area 6 -->");
    // Groups of six start at 0, 6, 12 and 18, so fret 23 belongs to 18. Without a spelling
    // argument the letter is "#".
    EXPECT_NE(groups.find("<a href=%F#18.6><img src=fret_23.bmp.7# border=0></a>"), std::string::npos);
    // With a 24-fret maximum, fret 24 gets no linked picture, and fret 25 is the unlinked closing
    // picture.
    EXPECT_EQ(groups.find("fret_24.bmp.7#"), std::string::npos) << "no group starts at fret 24";
    EXPECT_NE(groups.find("<img src=fret_25.bmp.7 border=0></nobr><br>"), std::string::npos);
    EXPECT_NE(expand("<!--#calc area 1 -->").find("<a href=%F#24.1><img src=fret_24.bmp.7# border=0></a>"),
              std::string::npos);
    // A zero or non-numeric group size yields nothing.
    EXPECT_EQ(expand("<!--#calc area 0 -->"), "");
    EXPECT_EQ(expand("<!--#calc area x -->"), "");

    setKind(instrument, GuitarModel::kBass4);
    // One link per string of the four-string bass, followed by a closing line.
    EXPECT_EQ(expand("<!--#calc stringbystring b -->"),
              "<a href=%Sb1><img src=string_1.bmp.7b border=0></a><br><a href=%Sb2><img src=string_2.bmp.7b "
              "border=0>"
              "</a><br><a href=%Sb3><img src=string_3.bmp.7b border=0></a><br><a href=%Sb4><img "
              "src=string_4.bmp.7b "
              "border=0></a><br><img src=dotline.bmp border=0><br>");
}

TEST_F(PageMacros, SmallMapShowsBothSpellingsAsNarrowColumns)
{
    instrument.SetValue(GuitarModel::viFretMax, 13);
    state.pageCounter = 3;
    std::string sharp = "<nobr>";
    std::string flat = "<nobr>";
    // The small map shows unlinked pictures marked with "!" for frets 0 to 13, one row per
    // spelling. Fret 14 closes each row without a spelling letter, and a 45-wide empty cell
    // separates the two rows.
    for (int fret = 0; fret <= 13; ++fret) {
        sharp += "<img src=fret_!" + std::to_string(fret) + ".bmp.3# border=0>";
        flat += "<img src=fret_!" + std::to_string(fret) + ".bmp.3b border=0>";
    }
    const std::string last = "<img src=fret_14.bmp.3 border=0></nobr>";
    EXPECT_EQ(expand("<!--#calc small_map -->"),
              "<table><tr><td>" + sharp + last + "<td width=45> <td>" + flat + last + "</table>");
}

TEST_F(PageMacros, TextsFromTheProfileAndTheInstrument)
{
    // The printed colour is not the stored value: the byte pairs keep their order but each is
    // smaller, for example 0x3C (60) becomes 0x32 (50).
    user.SetIntSetting(17, 0x0C183C);
    EXPECT_EQ(expand("<!--#calc ForeColor -->"), "0A1432");
    EXPECT_EQ(expand("<!--#calc bgcolor -->"),
              "<a href=^bgcolor><font color=gray>background color</font></a>");
    // Without a user, the foreground colour falls back to a fixed name.
    state.user = nullptr;
    EXPECT_EQ(expand("<!--#calc ForeColor -->"), "silver");
    // Unlike the commands, this macro answers to both spellings.
    EXPECT_EQ(expand("<!--#calc ver -->|<!--#calc VER -->"), "2.50 SOLO|2.50 SOLO");
    // Where the program really keeps its files ($QUILLON_HOME in the tests).
    EXPECT_EQ(expand("<!--#calc files_dir -->"), HtmlEscape(ProgramDir()));
    EXPECT_EQ(expand("<!--#calc username -->"), "User");
    state.questionText = "F<sup>#</sup>";
    // The question text is inserted as it is, markup included.
    EXPECT_EQ(expand("<!--#calc qnote -->"), "F<sup>#</sup>");
}

// The custom set-up dialog tunes the custom instrument and the mandolin's double courses.
TEST_F(PageMacros, CustomizeButtonForTheInstrumentsTheSetUpDialogTunes)
{
    const std::string button = "<input type=button value=\"CUSTOMIZE\" onclick=\"^customize\">";
    const struct {
        GuitarModel::Kind kind;
        bool offered;
    } cases[] = {{GuitarModel::kGuitar, false}, {GuitarModel::kBass4, false}, {GuitarModel::kBass5, false},
                 {GuitarModel::kBass6, false},  {GuitarModel::kCustom, true}, {GuitarModel::kMandolin, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        GuitarModel model;
        setKind(model, c.kind);
        // Confirms that setKind produced the kind under test before its button is checked.
        ASSERT_EQ(model.CurrentKind(), c.kind);
        // Copied into the fixture's instrument, which the state is bound to, so the engine sees
        // the change.
        instrument = model;
        EXPECT_EQ(expand("<!--#calc customize -->"), c.offered ? button : "");
    }
}

TEST_F(PageMacros, TuningIncludesTheFragmentOfTheInstrumentFamily)
{
    state.currentPage = "_tuning.htm";
    const std::string guitar = expand("<!--#calc tuning -->");
    // The tuning macro includes a different fragment page for guitars and for basses.
    EXPECT_EQ(guitar, engine.LoadPageText("_gtuning.htm"));
    setKind(instrument, GuitarModel::kBass4);
    const std::string bass = expand("<!--#calc tuning -->");
    EXPECT_EQ(bass, engine.LoadPageText("_btuning.htm"));
    EXPECT_NE(guitar, bass);
    EXPECT_FALSE(bass.empty());
}

TEST_F(PageMacros, UserListOfTheProfile)
{
    auto child = std::make_unique<TUser>();
    child->SetStringSetting(1, "Ann");
    // AddItem takes ownership of the child and returns it as a base pointer, so it is cast back.
    TUser* ann = static_cast<TUser*>(user.AddItem(std::move(child)));
    state.rootUser = &user;
    state.user = ann;
    // The root's users are listed with a count. The unnamed root is shown as ADMINISTRATOR with a
    // login link, and the current user is shown in bold instead of as a link.
    const std::string list = expand("<!--#calc user_list -->");
    EXPECT_NE(list.find("2 users. Click"), std::string::npos);
    EXPECT_NE(list.find("<a href=\"^userlogin_0\">ADMINISTRATOR</a>"), std::string::npos);
    EXPECT_NE(list.find("<b>Ann</b>"), std::string::npos);
}

} // namespace
