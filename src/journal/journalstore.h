#pragma once

#include "journal/journalanswer.h"
#include "journal/progressreport.h"
#include "journal/sqlitedb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// The user's journal: "journal.sqlite" in the program's own directory.
std::string JournalFilePath();

// The practice journal file: one SQLite database in WAL mode, every answer a
// row. Opening brings an older file up to the current schema; writing keeps
// each place's summary (its last answers) beside the answers, so the Progress
// page never reads the whole history. Used from one thread at a time.
class JournalStore {
public:
    // Version 1: setups and answers. Version 2: the per-place summary.
    static constexpr int SchemaVersion = 2;

    enum class OpenResult {
        Ok,
        SetAside,   // the file was damaged: renamed (SetAsidePath) and a new one started
        Unwritable, // the file or its folder cannot be written (or, read-only, does not exist)
        Newer,      // made by a newer program: left as it is
    };

    JournalStore() = default;

    // Opens the journal for writing, creating or migrating it.
    OpenResult Open(const std::string& path);
    // Opens an existing journal for queries and export only; never changes it.
    OpenResult OpenReadOnly(const std::string& path);
    void Close();
    // After a write found the file damaged: sets it aside and starts a new one.
    OpenResult SetAsideAndRestart();
    bool IsOpen() const { return m_db.IsOpen(); }

    const std::string& Path() const { return m_path; }
    const std::string& SetAsidePath() const { return m_setAsidePath; }
    const std::string& LastError() const { return m_db.LastError(); }
    int Version();

    // Writes the answers in one transaction: all or none. SQLite's result code.
    // Two answers of the same millisecond are kept one millisecond apart.
    int Append(const std::vector<JournalAnswer>& answers);
    // Adds the answers that are not in the journal yet (same time and same
    // content); returns SQLite's result code and the number added.
    int Import(const std::vector<JournalAnswer>& answers, int& added);

    // Every answer from `sinceMs` on, oldest first; stops when `visit` returns false.
    int ForEach(std::int64_t sinceMs, const std::function<bool(const JournalAnswer&)>& visit);
    std::int64_t AnswerCount();
    std::vector<JournalSetup> Setups();

    ProgressReport Progress(const ProgressQuery& query);

    // The numbered name a damaged journal is moved to: "journal.damaged-1.sqlite"...
    static std::string FreeSetAsideName(const std::string& path);

private:
    using SetupKey = std::tuple<std::string, int, std::string>;
    OpenResult open(const std::string& path, bool readOnly);
    int prepare(bool readOnly);
    int migrate(int from);
    int setupId(const JournalSetup& setup, std::int64_t& id);
    int insertAnswer(const JournalAnswer& answer, std::int64_t setup, bool skipEqual, bool& added);
    int rebuildPlaces();
    bool setAside();
    std::int64_t findSetup(const JournalSetup& setup);

    SqliteDb m_db;
    std::string m_path;
    std::string m_setAsidePath;
    std::map<SetupKey, std::int64_t> m_setupIds;
    bool m_newer = false;
};
