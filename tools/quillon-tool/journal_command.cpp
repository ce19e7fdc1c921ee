// quillon-tool journal: the practice journal from the command line. Export
// writes every answer (or those since a date) as CSV or JSON; stats prints
// the figures the Progress page shows; import reads an export back, skipping
// the answers the journal already holds, so a journal can move to another
// computer.
#include "toolcommand.h"

#include "journal/journalcsv.h"
#include "journal/journalstore.h"

#include <QDateTime>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const Usage =
    "journal export [--journal FILE] [--csv|--json] [--since DATE]\n"
    "                                             write the practice journal to standard output (CSV with a\n"
    "                                             header line by default; DATE: 2026-03-01 or\n"
    "                                             2026-03-01T18:04:05Z, UTC)\n"
    "journal stats [--journal FILE]               print the progress figures of every user and instrument\n"
    "journal import [--journal FILE] EXPORT.csv   add the answers of a CSV export; answers already in the\n"
    "                                             journal are skipped\n"
    "                                             (FILE: the user's journal.sqlite when not given)";

// journal defaults to JournalFilePath(). sinceMs stays 0 unless --since is given, and that value
// goes straight to ForEach. files collects every word that is not an option.
struct Options {
    std::string journal;
    bool json = false;
    std::int64_t sinceMs = 0;
    std::vector<std::string> files;
};

int usageError(const std::string& text)
{
    std::fprintf(stderr, "quillon-tool journal: %s\n", text.c_str());
    return 2;
}

// Scanning starts at index 1 because args[0] is the subcommand. status is set only when parsing
// fails and nullopt is returned. When --csv and --json are both given, the last one wins.
std::optional<Options> parseOptions(const std::vector<std::string>& args, int& status)
{
    Options options;
    options.journal = JournalFilePath();
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // A --journal or --since with no value after it does not match here. It falls through to
        // the unknown-option branch.
        if (arg == "--journal" && hasValue) {
            options.journal = args[++i];
        } else if (arg == "--csv") {
            options.json = false;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--since" && hasValue) {
            const auto since = JournalCsv::ParseUtc(args[++i]);
            if (!since) {
                status = usageError("\"" + args[i] + "\" is not a date (2026-03-01 or 2026-03-01T18:04:05Z)");
                return std::nullopt;
            }
            options.sinceMs = *since;
        } else if (!arg.empty() && arg[0] == '-') {
            status = usageError("unknown option \"" + arg + "\"");
            return std::nullopt;
        } else {
            options.files.push_back(arg);
        }
    }
    return options;
}

bool openForReading(JournalStore& store, const std::string& path)
{
    // Any result other than Ok counts as failure. Only Newer gets its own explanation in the
    // message.
    const auto result = store.OpenReadOnly(path);
    if (result == JournalStore::OpenResult::Ok)
        return true;
    std::fprintf(stderr, "quillon-tool journal: cannot read the journal %s%s\n", path.c_str(),
                 result == JournalStore::OpenResult::Newer ? " (made by a newer version)" : "");
    return false;
}

int exportJournal(const Options& options)
{
    JournalStore store;
    if (!openForReading(store, options.journal))
        return 1;
    std::string out;
    // One megabyte is reserved up front. The check inside the loop writes out and clears the
    // buffer once it passes 1 MiB minus 512 bytes, so a large journal streams in chunks instead of
    // growing one string.
    out.reserve(1 << 20);
    bool first = true;
    // The CSV header line, or the JSON opening bracket, is written even when no answer matches.
    out += options.json ? std::string("[\n") : std::string(JournalCsv::Header) + "\n";
    const int code = store.ForEach(options.sinceMs, [&](const JournalAnswer& answer) {
        if (options.json) {
            // In JSON, the comma goes before every object except the first, so no trailing comma
            // is left before the closing bracket.
            if (!first)
                out += ",\n";
            JournalCsv::AppendJsonObject(out, answer);
        } else {
            JournalCsv::AppendCsvRow(out, answer);
        }
        first = false;
        if (out.size() > (1 << 20) - 512) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        return true;
    });
    if (options.json)
        out += first ? "]\n" : "\n]\n";
    // Whatever was gathered is written even if ForEach failed, so a read error leaves partial
    // output followed by a message and exit code 1.
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (code != 0) {
        std::fprintf(stderr, "quillon-tool journal: reading %s failed: %s\n", options.journal.c_str(),
                     store.LastError().c_str());
        return 1;
    }
    // A failing final flush also makes the export exit with 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string percent(int part, int whole)
{
    // The percentage is rounded to the nearest whole number: 2 of 3 gives (200 + 1) / 3 = 67,
    // printed as "67%". A whole of 0 prints "-".
    return whole ? std::to_string((part * 100 + whole / 2) / whole) + "%" : "-";
}

std::string median(int ms)
{
    // A negative median means there is no figure, and it prints as "-".
    return ms < 0 ? "-" : std::to_string(ms) + " ms";
}

void printLine(const char* label, int key, const LineFigures& line)
{
    std::printf("  %s %d: %d answers, %s right, median %s\n", label, key, line.answers,
                percent(line.rights, line.answers).c_str(), median(line.medianMs).c_str());
}

void printDays(const ProgressReport& report)
{
    for (int span : {7, 30, 90}) {
        int answers = 0;
        int rights = 0;
        int days = 0;
        // Each span sums the last 7, 30 or 90 entries of report.days, so days must hold at least
        // 90 entries. days counts only the entries with at least one answer.
        for (auto day = report.days.end() - span; day != report.days.end(); ++day) {
            answers += day->answers;
            rights += day->rights;
            days += day->answers ? 1 : 0;
        }
        std::printf("  last %d days: %d answers on %d days, %s right\n", span, answers, days,
                    percent(rights, answers).c_str());
    }
    std::printf("  streak: %d days\n", report.streak);
}

int stats(const Options& options)
{
    JournalStore store;
    if (!openForReading(store, options.journal))
        return 1;
    const QDateTime now = QDateTime::currentDateTime();
    const std::int64_t nowMs = now.toMSecsSinceEpoch();
    // Given in milliseconds: a local time two hours ahead of UTC gives 7,200,000. It goes to
    // Progress together with the current time.
    const std::int64_t offsetMs = std::int64_t(now.offsetFromUtc()) * 1000;
    std::printf("journal: %s\nanswers: %lld\n", options.journal.c_str(),
                static_cast<long long>(store.AnswerCount()));
    std::string lastUser;
    for (const JournalSetup& setup : store.Setups()) {
        const ProgressReport report = store.Progress({setup, nowMs, offsetMs});
        // The user heading and the day figures are printed when the user changes from the previous
        // setup. They use the report of that user's first setup, and a user whose setups are not
        // adjacent gets the heading again.
        if (setup.user != lastUser) {
            std::printf("user %s:\n", setup.user.c_str());
            printDays(report);
            lastUser = setup.user;
        }
        std::printf("%s on %s (%s): %lld answers\n", setup.user.c_str(),
                    std::string(JournalCsv::InstrumentName(setup.instrument)).c_str(), setup.TuningText().c_str(),
                    static_cast<long long>(report.totalAnswers));
        for (const auto& [string, line] : report.strings)
            printLine("string", string, line);
        for (const auto& [fret, line] : report.frets)
            printLine("fret", fret, line);
        for (const PlaceFigures& place : report.weakest)
            std::printf("  weak: string %d fret %d, %s right of the last %d, median %s\n", place.string, place.fret,
                        percent(place.recentRights, place.recentAnswers).c_str(), place.recentAnswers,
                        median(place.medianMs).c_str());
    }
    return 0;
}

int import(const Options& options)
{
    if (options.files.size() != 1)
        return usageError("import takes one CSV file");
    // The file is read in binary. A trailing '\r' is stripped from each line below, so files with
    // CRLF line endings parse like LF ones.
    std::ifstream in(options.files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "quillon-tool journal: cannot read %s\n", options.files[0].c_str());
        return 1;
    }
    // Every line is checked before anything is added: a broken file adds nothing.
    std::vector<JournalAnswer> answers;
    std::string line;
    // number counts every line, blank ones included, so an error names the real line of the file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The header is skipped only on the first line. A header line anywhere else goes to
        // ParseCsvRow like any other row.
        if (line.empty() || (number == 1 && line == JournalCsv::Header))
            continue;
        std::string error;
        auto answer = JournalCsv::ParseCsvRow(line, error);
        if (!answer) {
            std::fprintf(stderr, "quillon-tool journal: %s, line %d: %s; nothing was imported\n",
                         options.files[0].c_str(), number, error.c_str());
            return 1;
        }
        answers.push_back(std::move(*answer));
    }
    JournalStore store;
    const auto result = store.Open(options.journal);
    // A damaged journal is set aside and reported. Import still goes on if the store ends up open.
    if (result == JournalStore::OpenResult::SetAside)
        std::fprintf(stderr, "quillon-tool journal: the journal was damaged; it was kept as %s\n",
                     store.SetAsidePath().c_str());
    if (!store.IsOpen()) {
        std::fprintf(stderr, "quillon-tool journal: cannot write the journal %s\n", options.journal.c_str());
        return 1;
    }
    int added = 0;
    if (store.Import(answers, added) != 0) {
        std::fprintf(stderr, "quillon-tool journal: writing %s failed: %s; nothing was imported\n",
                     options.journal.c_str(), store.LastError().c_str());
        return 1;
    }
    // The answers not added are reported as already in the journal, computed as the parsed count
    // minus added.
    std::printf("imported %d answers (%zu already in the journal)\n", added, answers.size() - size_t(added));
    return 0;
}

int journalCommand(const std::vector<std::string>& args)
{
    // Options are parsed before the subcommand is dispatched, so a bad option or date is reported
    // for every subcommand.
    if (args.empty())
        return usageError("export, stats or import?");
    int status = 0;
    const auto options = parseOptions(args, status);
    if (!options)
        return status;
    // export and stats take no file words. If any are given, the command falls through to the
    // usage error at the end.
    if (args[0] == "export" && options->files.empty())
        return exportJournal(*options);
    if (args[0] == "stats" && options->files.empty())
        return stats(*options);
    if (args[0] == "import")
        return import(*options);
    return usageError("usage:\n" + std::string(Usage));
}

const ToolCommand command("journal", Usage, journalCommand);

} // namespace
