// quillon-tool image: a picture a page asks for (stored or generated, e.g.
// status.bmp.3#, fret_!0.bmp.7, vert_line.bmp), written to a file.
#include "page_tool_setup.h"
#include "toolcommand.h"

#include "base/filehelpers.h"

#include <cstdio>

namespace {

int imageCommand(const std::vector<std::string>& args)
{
    pagetool::Options options;
    // Exactly two positional words are required, NAME then OUT.bmp, after the shared options are
    // parsed. Anything else is a usage error with exit code 2.
    if (!pagetool::parseOptions(args, options) || options.positional.size() != 2) {
        std::fprintf(stderr, "usage: quillon-tool image NAME OUT.bmp [options]\n");
        return 2;
    }
    pagetool::Session session;
    // A session that fails to open ends the command with exit code 1.
    if (!session.Open(options))
        return 1;
    const std::string& name = options.positional[0];
    const std::string& out = options.positional[1];
    std::string bytes;
    // ImageRequest fills bytes with the picture's data, which is written to OUT unchanged.
    if (!session.Engine().ImageRequest(name, bytes)) {
        std::fprintf(stderr, "quillon-tool: no picture \"%s\"\n", name.c_str());
        return 1;
    }
    if (!WriteStringToFile(bytes, out)) {
        std::fprintf(stderr, "quillon-tool: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

const ToolCommand
    command("image",
            std::string("image NAME OUT.bmp [options]                 write a picture a page asks for\n") +
                pagetool::OptionsUsage,
            imageCommand);

} // namespace
