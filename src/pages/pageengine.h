#pragma once

#include "pages/macroexpander.h"
#include "pages/pagemacros.h"
#include "pages/progresspage.h"

#include <string>

class PageContext;
class TFileColl;

// Resolves what the page viewer asks for by name: documents (stored pages
// after section filtering and directive expansion, the drill's page, the
// blank page, the frameset) and pictures (the shortcut picture, the two
// collections, then the generated pictures, the Progress page's among them). Model code: the main window
// only supplies the context and the collections.
class TPageEngine {
public:
    // Collections may be none; they are not owned.
    TPageEngine(PageContext& context, const TFileColl* fileColl, const TFileColl* htmColl);

    // A stored page, filtered and expanded; empty when it is not stored.
    std::string LoadPageText(const std::string& name);
    // The text for a document request; false for an empty name.
    bool StreamRequest(const std::string& source, std::string& stream);
    // The bytes of a picture (a BMP for generated ones); false when nothing matches.
    bool ImageRequest(const std::string& name, std::string& stream);

    TPageMacros& Macros() { return m_macros; }
    TProgressPage& Progress() { return m_progress; }

private:
    std::string drillPage();
    std::string expandedPage(std::string text, const std::string& name);
    void filterSections(std::string& text) const;
    bool generatedPicture(const std::string& name, std::string& stream);

    PageContext& m_context;
    const TFileColl* m_fileColl;
    const TFileColl* m_htmColl;
    TPageMacros m_macros;
    TProgressPage m_progress;
    // One for the whole nesting, so included pages count towards the depth.
    ExpansionState m_expansion;
};
