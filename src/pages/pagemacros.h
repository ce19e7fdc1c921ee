#pragma once

#include <functional>
#include <string>
#include <vector>

class PageContext;

// The program's answers to page directives: "FILE src=NAME" includes a
// stored page, "calc NAME ..." writes a computed fragment (settings
// pickers, lesson bars, exercise links, map pickers, texts). Names are
// compared with regard to case; an unknown name gives an empty text.
class TPageMacros {
public:
    using PageLoader = std::function<std::string(const std::string& name)>;

    static constexpr const char* NoMidiText = "No MIDI devices detected on this computer.";

    TPageMacros(PageContext& context, PageLoader loadPage);

    std::string Expand(const std::string& command, const std::vector<std::string>& params);
    std::string Calc(const std::string& name, const std::vector<std::string>& params);

    // The fragments, each also used on its own.
    std::string ForeColor() const;
    std::string LessonBar(const std::string& name, bool bottom) const;
    std::string Picker(const std::string& name) const;
    std::string ExerciseLinks(const std::string& macroName) const;
    std::string ShuttleStrings() const;
    std::string SmallMap() const;
    std::string AreaPicker(int group, bool flats) const;
    std::string StringPicker(bool flats) const;

    // The lesson number of a page name: its digits, 0 when it has none.
    static int LessonNumber(const std::string& page);
    // A wood's name for display: the leading digits and blanks dropped.
    static std::string WoodDisplayName(const std::string& stored);

private:
    std::string includedPage(const std::vector<std::string>& params) const;
    std::string instrumentPicker() const;
    std::string fretboardPicker() const;
    std::string patchPicker() const;
    std::string devicePicker() const;
    int intSetting(int number) const;

    PageContext& m_context;
    PageLoader m_loadPage;
};

// A select of fixed options: the opening tag, then per option its mark,
// ">" and label, the next "<option value=N " between them, and "</select>".
std::string SimplePicker(const std::string& openingTag, const std::vector<std::string>& labels, int selected);
