/*
 * Answers the page viewer's requests for documents and pictures from the context and two file
 * collections. StreamRequest routes on the first character ('!' the default page, '%' the drill's
 * page, '-' a blank) or else on the name, with "_default.htm" mapped to the current page. Stored
 * pages go through expandedPage, which runs the section filter, the plain-text conversion,
 * directive expansion and the filter again. Directives pass "progress_" calcs to the progress page
 * and the rest to the macros, whose loader re-enters LoadPageText. ImageRequest tries the live
 * shortcut picture, then the stored copies, then the generated pictures encoded as BMP.
 */
#include "pages/pageengine.h"

#include "base/errorlog.h"
#include "base/textutil.h"
#include "content/filecoll.h"
#include "instrument/guitarmodel.h"
#include "pages/bmpwriter.h"
#include "pages/htmlhelpers.h"
#include "pages/mappictures.h"
#include "pages/pagecontext.h"
#include "pages/pagefilter.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace {

constexpr int StaffWhiteColumns = 10;

// Keeps what follows the last slash of either kind: "help/_user.htm" gives "_user.htm"; a name
// without a slash comes back unchanged.
std::string fileNamePart(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A drill page names a stored picture afresh with the counter macro
// ("kbd.bmp7") so that the viewer never shows an old copy: the stored
// picture is the name without the digits after its extension.
std::string withoutCounter(const std::string& name)
{
    // Example: "kbd.bmp7" trims to "kbd.bmp". A name with no trailing digits, or one whose whole
    // extension is digits ("x.12"), comes back unchanged.
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return name;
    size_t end = name.size();
    while (end > dot + 1 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    return end == name.size() || end <= dot + 1 ? name : name.substr(0, end);
}

} // namespace

// The macros load included pages through this engine, so each inclusion is filtered and expanded
// like a page of its own.
TPageEngine::TPageEngine(PageContext& context, const TFileColl* fileColl, const TFileColl* htmColl)
    : m_context(context), m_fileColl(fileColl), m_htmColl(htmColl),
      m_macros(context, [this](const std::string& name) { return LoadPageText(name); }), m_progress(context)
{
}

void TPageEngine::filterSections(std::string& text) const
{
    FilterPageSections(
        text, {m_context.CurrentPage(), m_context.Instrument().IsBass(), m_context.ControlBarVisible()});
}

std::string TPageEngine::LoadPageText(const std::string& name)
{
    const std::string file = fileNamePart(name);
    std::string text;
    // When nothing is stored under that name, the current page becomes "_index.htm" if it is
    // unset, and the text is empty.
    if (!m_htmColl || file.empty() || !m_htmColl->Exists(file) || !m_htmColl->LoadToStream(file, text)) {
        if (m_context.CurrentPage().empty())
            m_context.SetCurrentPage("_index.htm");
        return {};
    }
    if (m_context.CurrentPage().empty())
        m_context.SetCurrentPage(name);
    return expandedPage(std::move(text), name);
}

std::string TPageEngine::expandedPage(std::string text, const std::string& name)
{
    // Filtering first keeps the directives of dropped sections from running; filtering again
    // covers marker elements that expansion may insert.
    filterSections(text);
    // The search starts at position 1, so ".TXT" anywhere after the first character, not only at
    // the end, turns the text into HTML.
    if (UpperCase(name).find(".TXT", 1) != std::string::npos)
        text = TextToHtml(text);
    const MacroHandler handler = [this](const std::string& command, const std::vector<std::string>& params) {
        if (command == "calc" && !params.empty() && StartsWith(params.front(), "progress_"))
            return m_progress.Calc(params.front());
        return m_macros.Expand(command, params);
    };
    // Only the outermost call starts a fresh state; nested calls from included pages share it.
    if (m_expansion.depth == 0)
        m_expansion = {};
    ExpandPageMacros(text, handler, m_expansion);
    filterSections(text);
    return text;
}

std::string TPageEngine::drillPage()
{
    // The drill's pages use the counter macro to name each shortcut picture afresh.
    return expandedPage(m_context.DrillPageText(), "%");
}

bool TPageEngine::StreamRequest(const std::string& source, std::string& stream)
{
    stream.clear();
    if (source.empty())
        return false;
    switch (source.front()) {
    case '!':
        stream = LoadPageText("default.htm");
        return true;
    case '%':
        stream = drillPage();
        return true;
    case '-':
        stream = " ";
        return true;
    default:
        break;
    }
    std::string name = source;
    // With no current page, the empty name loads nothing: "_index.htm" becomes current, the stream
    // stays empty and the result is still true.
    if (UpperCase(name) == "_DEFAULT.HTM")
        name = m_context.CurrentPage();
    // A drill shows its questions as "%" pages in the client frame.
    if (StartsWith(name, "%")) {
        stream = drillPage();
        return true;
    }
    stream = LoadPageText(name);
    return true;
}

bool TPageEngine::ImageRequest(const std::string& name, std::string& stream)
{
    stream.clear();
    if (name.empty())
        return false;
    const std::string key = UpperCase(name);
    // Matched by prefix, so counter-suffixed names also get the live picture; when that picture is
    // null, the stored copies are tried next.
    if (StartsWith(key, "KBDSHORTCUTS.BMP")) {
        const QImage shortcuts = m_context.ShortcutPicture();
        if (!shortcuts.isNull()) {
            stream = EncodeBmp(shortcuts);
            return !stream.empty();
        }
    }
    // Four tries: the exact name and then the name without its counter, each in the file
    // collection and then the page collection.
    for (const std::string& stored : {name, withoutCounter(name)}) {
        for (const TFileColl* collection : {m_fileColl, m_htmColl}) {
            if (collection && collection->Exists(stored) && collection->LoadToStream(stored, stream))
                return true;
            stream.clear();
        }
    }
    return generatedPicture(name, stream);
}

bool TPageEngine::generatedPicture(const std::string& name, std::string& stream)
{
    const std::string key = UpperCase(name);
    QImage picture;
    try {
        if (StartsWith(key, "STAFF")) {
            if (!m_context.RenderStaff(picture) || picture.isNull()) {
                m_context.Beep();
                return false;
            }
            // The staff's right end shows the edge of the control; pages want it clean.
            picture = picture.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = std::max(0, picture.width() - StaffWhiteColumns); x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(255, 255, 255));
        } else if (StartsWith(key, "PROGRESS_")) {
            if (!m_progress.Draw(name, picture))
                return false;
        } else {
            const TMapPictures maps(m_context.Instrument(), m_context.User());
            if (!maps.Draw(name, picture))
                return false;
        }
        stream = EncodeBmp(picture);
    } catch (const std::exception&) {
        LogError(0, "Generated picture");
        if (StartsWith(key, "STAFF"))
            m_context.Beep();
        stream.clear();
    }
    return !stream.empty();
}
