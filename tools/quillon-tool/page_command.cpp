// quillon-tool page: a stored page as the viewer gets it, after section
// filtering and directive expansion, for a profile and an instrument.
#include "page_tool_setup.h"
#include "toolcommand.h"

#include <cstdio>

namespace {

int pageCommand(const std::vector<std::string>& args)
{
    pagetool::Options options;
    if (!pagetool::parseOptions(args, options) || options.positional.size() != 1) {
        std::fprintf(stderr, "usage: quillon-tool page NAME [options]\n");
        return 2;
    }
    pagetool::Session session;
    if (!session.Open(options))
        return 1;
    // A stored page is shown in the client frame: it is the current page.
    const std::string& name = options.positional.front();
    const bool special = std::string("!%-").find(name.front()) != std::string::npos;
    if (!special &&
        QString::fromStdString(name).compare(QStringLiteral("_default.htm"), Qt::CaseInsensitive) != 0)
        session.State().currentPage = name;
    std::string text;
    session.Engine().StreamRequest(name, text);
    if (text.empty() && !special) {
        std::fprintf(stderr, "quillon-tool: no page \"%s\"\n", name.c_str());
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

const ToolCommand
    command("page",
            std::string("page NAME [options]                          print a page after filtering and "
                        "expansion\n") +
                pagetool::OptionsUsage,
            pageCommand);

} // namespace
