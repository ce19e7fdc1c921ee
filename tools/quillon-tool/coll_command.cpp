// quillon-tool coll: make, list, unpack and extend file collections (the
// FileBlob form the program stores its pages and pictures in).
#include "toolcommand.h"

#include "base/filehelpers.h"
#include "content/embeddedcollections.h"
#include "content/filecoll.h"
#include "platform/prompter.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// The same text is the help given to the command object at the end of the file and is printed
// after every usage error.
const char* const Usage =
    "coll create OUT.blob [--mess-name] FILE...   pack files into a new collection\n"
    "coll list BLOB                               one line per entry: name, size, packed size, flags\n"
    "coll list --embedded file|htm|fbd|splash     the same for a collection the program carries\n"
    "coll extract BLOB NAME OUT                   unpack one entry to a file\n"
    "coll add BLOB FILE [--yes]                   add or replace one file (asks before replacing)";

// Runtime failures exit with 1, which keeps them apart from usageError's 2 for bad arguments.
int fail(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool coll: %s\n", message.c_str());
    return 1;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "quillon-tool coll: %s\nusage:\n%s\n", message.c_str(), Usage);
    return 2;
}

// Asks on the terminal; end of input or anything but y/yes is No.
class TerminalPrompter : public Prompter {
public:
    void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    bool askYesNo(const std::string& question) override
    {
        std::string shown = question;
        // Each "\r\n" loses its "\r" so it prints as a plain line break. The search resumes at the
        // same index because the erase leaves the "\n" there.
        for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
            shown.erase(at, 1);
        std::fprintf(stderr, "%s [y/N] ", shown.c_str());
        std::fflush(stderr);
        std::string answer;
        // Closed or exhausted input counts as No, so a piped run without --yes keeps the stored
        // entry.
        if (!std::getline(std::cin, answer))
            return false;
        // The whole line is compared, so " y" or "yep" also count as No.
        return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
    }
};

// Installs a prompter for the length of one command.
class PrompterScope {
public:
    // The destructor sets the current prompter to null rather than restoring an earlier one, so
    // nesting two scopes leaves none installed once the inner one ends.
    explicit PrompterScope(Prompter& prompter) { SetCurrentPrompter(&prompter); }
    ~PrompterScope() { SetCurrentPrompter(nullptr); }
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;
};

bool loadBlob(const std::string& path, TFileColl& coll)
{
    // A missing file gets "cannot read" before any attempt to parse it. ReadError's text is
    // appended only when it is not empty.
    if (!FileExists(path)) {
        fail("cannot read " + path);
        return false;
    }
    if (!coll.LoadFromBlobFile(path)) {
        const std::string reason = coll.ReadError();
        fail(path + " is not a readable collection" + (reason.empty() ? std::string() : ": " + reason));
        return false;
    }
    // Keep the names in the form the file already uses.
    for (int i = 0; i < coll.Count(); ++i) {
        // One scrambled entry is enough to switch scrambling on for the whole collection.
        if (coll.Entry(i)->IsScrambled())
            coll.SetMessName(true);
    }
    return true;
}

int createCollection(const std::vector<std::string>& args)
{
    TFileColl coll;
    std::string out;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        // The first plain argument becomes the output and every later one an input. Any other
        // argument starting with "--" is rejected.
        if (arg == "--mess-name")
            coll.SetMessName(true);
        else if (arg.rfind("--", 0) == 0)
            return usageError("unknown option " + arg);
        else if (out.empty())
            out = arg;
        else
            files.push_back(arg);
    }
    if (out.empty() || files.empty())
        return usageError("create needs an output file and at least one file");
    // The installed prompter answers No. If AddFile asks about a clash, the question is left in
    // keepFirst.questions, and the check below uses that to tell a name clash apart from a storage
    // failure.
    ScriptedPrompter keepFirst(false);
    PrompterScope scope(keepFirst);
    for (const std::string& path : files) {
        if (!FileExists(path))
            return fail("cannot read " + path);
        if (!coll.AddFile(path)) {
            if (!keepFirst.questions.empty())
                return fail("two files are named like " + path + " (names ignore case and folders)");
            return fail("cannot store " + path);
        }
    }
    // The output is written only after every file was stored, so any failure leaves it untouched.
    if (!coll.SaveToBlobFile(out))
        return fail("cannot write " + out);
    std::printf("%s: %d entries\n", out.c_str(), coll.Count());
    return 0;
}

int listCollection(const std::vector<std::string>& args)
{
    TFileColl coll;
    // "--embedded NAME" takes exactly two arguments; any other shape than one plain path is a
    // usage error.
    if (args.size() == 2 && args[0] == "--embedded") {
        EmbeddedCollection which{};
        if (!EmbeddedCollectionByName(args[1], which))
            return usageError("the embedded collections are file, htm, fbd and splash");
        if (!LoadEmbeddedCollection(which, coll))
            return fail("the program carries no readable " + args[1] + " collection");
    } else if (args.size() != 1) {
        return usageError("list needs exactly one collection file");
    } else if (!loadBlob(args[0], coll)) {
        return 1;
    }
    for (int i = 0; i < coll.Count(); ++i) {
        const TFileCont* entry = coll.Entry(i);
        // Each entry gives one tab-separated line: name, original size, compressed size and flags
        // in hex. Both sizes are cast to int.
        std::printf("%s\t%d\t%d\t0x%X\n", entry->PlainName().c_str(), static_cast<int>(entry->OriginalSize),
                    static_cast<int>(entry->CompressedSize), static_cast<unsigned>(entry->Flags));
    }
    return 0;
}

int extractEntry(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return usageError("extract needs a collection file, an entry name and an output file");
    TFileColl coll;
    if (!loadBlob(args[0], coll))
        return 1;
    // Existence is checked first, so a missing name and an entry that fails to unpack get
    // different messages.
    if (!coll.Exists(args[1]))
        return fail("no entry named " + args[1] + " in " + args[0]);
    std::string bytes;
    if (!coll.LoadToStream(args[1], bytes))
        return fail("entry " + args[1] + " is damaged");
    if (!WriteStringToFile(bytes, args[2]))
        return fail("cannot write " + args[2]);
    return 0;
}

int addFile(const std::vector<std::string>& args)
{
    bool yes = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--yes")
            yes = true;
        else if (arg.rfind("--", 0) == 0)
            return usageError("unknown option " + arg);
        else
            paths.push_back(arg);
    }
    // --yes may appear anywhere; exactly two plain arguments must remain, the blob and the file.
    if (paths.size() != 2)
        return usageError("add needs a collection file and one file");
    const std::string& blob = paths[0];
    const std::string& path = paths[1];
    if (!FileExists(path))
        return fail("cannot read " + path);
    TFileColl coll;
    // A missing blob is not an error: the collection starts empty and the blob is created on save.
    if (FileExists(blob) && !loadBlob(blob, coll))
        return 1;

    ScriptedPrompter answerYes(true);
    TerminalPrompter terminal;
    // With --yes every question is answered Yes, so a stored entry is replaced without asking;
    // otherwise the terminal asks.
    PrompterScope scope(yes ? static_cast<Prompter&>(answerYes) : terminal);
    const int before = coll.Count();
    // This is taken before AddFile because afterwards the name would exist either way. A failure
    // on a stored name is treated as the replacement being declined: the command exits with 0 and
    // writes nothing.
    const bool existed = coll.Exists(path);
    if (!coll.AddFile(path)) {
        if (existed) {
            std::printf("kept the stored entry; %s is unchanged\n", blob.c_str());
            return 0;
        }
        return fail("cannot store " + path);
    }
    if (!coll.SaveToBlobFile(blob))
        return fail("cannot write " + blob);
    // A replacement leaves the count unchanged, so growth alone tells "added" from "replaced".
    std::printf("%s %s in %s\n", coll.Count() > before ? "added" : "replaced",
                coll.LastAdded()->PlainName().c_str(), blob.c_str());
    return 0;
}

int runColl(const std::vector<std::string>& args)
{
    if (args.empty())
        return usageError("missing subcommand");
    const std::string& sub = args[0];
    // rest drops the subcommand word, so each handler sees only its own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (sub == "create")
        return createCollection(rest);
    if (sub == "list")
        return listCollection(rest);
    if (sub == "extract")
        return extractEntry(rest);
    if (sub == "add")
        return addFile(rest);
    return usageError("unknown subcommand " + sub);
}

// The file-scope object names the command "coll", with Usage as its help and runColl as its entry
// point.
const ToolCommand command("coll", Usage, runColl);

} // namespace
