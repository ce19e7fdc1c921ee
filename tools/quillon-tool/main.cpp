// quillon-tool: work with Quillon's collections, profiles, pages, pictures
// and sound from the command line.
#include "toolcommand.h"

#include "base/productinfo.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace {

// A function-local static, so the list exists before any namespace-scope command object registers
// itself, whatever order the files' globals are built in.
std::vector<ToolCommand*>& registry()
{
    static std::vector<ToolCommand*> commands;
    return commands;
}

void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: quillon-tool COMMAND [ARGS...]\n       quillon-tool --version\n\ncommands:\n");
    // A copy of the registry, sorted by name, so the printed order does not depend on the order of
    // registration.
    auto commands = toolCommands();
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand* a, const ToolCommand* b) { return a->name < b->name; });
    for (const ToolCommand* command : commands)
        std::fprintf(out, "%s\n", command->usage.c_str());
}

}  // namespace

ToolCommand::ToolCommand(std::string name_, std::string usage_, Handler handler_)
    : name(std::move(name_)), usage(std::move(usage_)), handler(std::move(handler_))
{
    // The registry keeps raw pointers, so a command must live as long as main looks it up; the
    // shown commands are namespace-scope objects.
    registry().push_back(this);
}

const std::vector<ToolCommand*>& toolCommands()
{
    return registry();
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("quillon-tool (Quillon) %s\n", ProgramVersion);
        return 0;
    }
    // Some commands draw controls or pictures; they need a GUI application
    // but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // With no command, the usage goes to stderr with exit code 2; an explicit help request goes to
    // stdout with 0.
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    // The first registered match wins, and the handler gets only the words after the command name:
    // "quillon-tool midi list" passes {"list"}.
    for (ToolCommand* command : toolCommands()) {
        if (command->name == name)
            return command->handler(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "quillon-tool: unknown command \"%s\"\n\n", name.c_str());
    printUsage(stderr);
    return 2;
}
