// Program entry.
#include "base/productinfo.h"
#include "platform/programdir.h"
#include "shell/programentry.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

enum class TerminalRequest { None, Help, Version };

// "--help" and "--version" are answered before any window or display is
// needed, so they work over ssh and in scripts. Every other argument (CLEAR,
// Qt's own options) goes to the program unchanged.
TerminalRequest terminalRequest(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return TerminalRequest::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return TerminalRequest::Version;
    }
    return TerminalRequest::None;
}

void printVersion()
{
    std::printf("Quillon %s (%s edition)\n", ProgramVersion, EditionWord);
}

void printHelp()
{
    std::printf("usage: quillon [CLEAR]\n"
                "       quillon --help | --version\n"
                "\n"
                "Quillon teaches the notes of the fingerboard of a guitar, a bass, a mandolin\n"
                "or an instrument of your own, with drills, a staff, a piano keyboard and sound.\n"
                "\n"
                "  CLEAR        start with a reset user: settings and progress as new\n"
                "  -h, --help   show this text and exit\n"
                "  --version    show the version and exit\n"
                "\n"
                "Files (settings quillon.init, profile USER.DAT, error log quillon.elg) live in\n"
                "$QUILLON_HOME when set, else beside the program when it runs from a writable\n"
                "folder of its own (not installed), else in ~/.local/share/Quillon/.\n"
                "\n"
                "Environment:\n"
                "  QUILLON_HOME=DIR           keep the program's files in DIR\n"
                "  QUILLON_SOUNDFONT=FILE     the SoundFont (.sf2) of the built-in synthesizer\n"
                "  QUILLON_AUDIO=none         keep the built-in synthesizer silent\n"
                "  QUILLON_DEVELOPER=1        show the developer status bar\n");
}

} // namespace

int main(int argc, char** argv)
{
    switch (terminalRequest(argc, argv)) {
    case TerminalRequest::Help:
        printHelp();
        return 0;
    case TerminalRequest::Version:
        printVersion();
        return 0;
    case TerminalRequest::None:
        break;
    }
    // Ties the window to the installed desktop entry, so the desktop shows our
    // icon and name for it.
    QGuiApplication::setDesktopFileName(ProgramAppId());
    return RunQuillon(argc, argv);
}
