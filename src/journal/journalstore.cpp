/*
 * Keeps the practice journal in an SQLite file. Opening reads user_version and runs the missing
 * schema steps in one transaction; when the file reads as damaged, it is renamed aside and a fresh
 * one is started. Append and Import each write in a single transaction. Setups are shared rows
 * found by user, instrument and tuning text and cached in m_setupIds, answers are keyed by their
 * millisecond, and the place table keeps summaries per setup, string and fret. Append updates
 * those summaries as it goes, while Import and migration rebuild them from all answers in time
 * order. ForEach, Setups, AnswerCount and Progress read back.
 */
#include "journal/journalstore.h"

#include "journal/placesummary.h"
#include "journal/progressquery.h"
#include "platform/programdir.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {

// Each step brings a journal of the version before it one version up.
constexpr const char* SchemaSteps[JournalStore::SchemaVersion] = {
    // 0 -> 1: the people and instruments, and the answers. An answer's time
    // (UTC ms) is its key, so rows lie in time order and a range of days is
    // read without an index.
    "CREATE TABLE setup(id INTEGER PRIMARY KEY, user TEXT NOT NULL, instrument INTEGER NOT NULL,"
    " tuning TEXT NOT NULL, UNIQUE(user, instrument, tuning));"
    "CREATE TABLE answer(time_ms INTEGER PRIMARY KEY, setup INTEGER NOT NULL, string INTEGER NOT NULL,"
    " fret INTEGER NOT NULL, asked INTEGER NOT NULL, answered INTEGER NOT NULL, verdict INTEGER NOT NULL,"
    " response_ms INTEGER NOT NULL, drill INTEGER NOT NULL, key_item INTEGER NOT NULL,"
    " source INTEGER NOT NULL, session INTEGER NOT NULL);",
    // 1 -> 2: each place's totals and last answers; filled from the answers.
    "CREATE TABLE place(setup INTEGER NOT NULL, string INTEGER NOT NULL, fret INTEGER NOT NULL,"
    " answers INTEGER NOT NULL, rights INTEGER NOT NULL, recent BLOB NOT NULL,"
    " PRIMARY KEY(setup, string, fret)) WITHOUT ROWID;",
};

// Column order here is the order rowEquals and ForEach read by index, and the insert's
// placeholders bind to it.
constexpr const char* AnswerColumns =
    "time_ms, setup, string, fret, asked, answered, verdict, response_ms, drill, key_item, source, session";

// Compares every column except the time, since an answer may have been moved to a later
// millisecond; the setup is compared by id.
bool rowEquals(const SqliteDb::Statement& row, const JournalAnswer& answer, std::int64_t setup)
{
    return row.Int(1) == setup && row.Int(2) == answer.string && row.Int(3) == answer.fret
        && row.Int(4) == answer.askedNote && row.Int(5) == answer.answeredNote
        && row.Int(6) == static_cast<int>(answer.verdict) && row.Int(7) == answer.responseMs
        && row.Int(8) == answer.drillType && row.Int(9) == answer.keyItem
        && row.Int(10) == static_cast<int>(answer.source) && row.Int(11) == answer.session;
}

using PlaceKey = std::tuple<std::int64_t, int, int>;

int writePlaces(SqliteDb& db, const std::map<PlaceKey, PlaceSummary>& places)
{
    // INSERT OR REPLACE writes the whole row, so each summary must already hold the old totals it
    // continues.
    SqliteDb::Statement write(db, "INSERT OR REPLACE INTO place(setup, string, fret, answers, rights, recent)"
                                  " VALUES(?, ?, ?, ?, ?, ?)");
    if (!write.Valid())
        return db.LastCode();
    for (const auto& [key, summary] : places) {
        write.Bind(1, std::get<0>(key));
        write.Bind(2, std::get<1>(key));
        write.Bind(3, std::get<2>(key));
        write.Bind(4, summary.answers);
        write.Bind(5, summary.rights);
        const std::string blob = summary.Encode();
        write.BindBlob(6, blob.data(), static_cast<int>(blob.size()));
        const int code = write.Step();
        // The first failing step's code is returned at once, and rows already written are undone
        // by the surrounding transaction.
        if (code != SQLITE_DONE)
            return code;
    }
    return SQLITE_OK;
}

// A transaction that rolls back unless committed.
class Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock at the start, so a busy journal fails here rather than
    // partway through; the code is kept so the destructor knows whether to roll back.
    explicit Transaction(SqliteDb& db) : m_db(db), m_code(db.Exec("BEGIN IMMEDIATE")) {}
    ~Transaction()
    {
        if (m_code == SQLITE_OK && !m_done)
            m_db.Exec("ROLLBACK");
    }
    int Begun() const { return m_code; }
    int Commit()
    {
        // The transaction is marked done before committing, so the destructor does not roll back
        // again after a failed COMMIT has already rolled back here.
        m_done = true;
        const int code = m_db.Exec("COMMIT");
        if (code != SQLITE_OK)
            m_db.Exec("ROLLBACK");
        return code;
    }

private:
    SqliteDb& m_db;
    int m_code;
    bool m_done = false;
};

} // namespace

std::string JournalFilePath()
{
    return ProgramDir() + "journal.sqlite";
}

JournalStore::OpenResult JournalStore::Open(const std::string& path)
{
    return open(path, false);
}

JournalStore::OpenResult JournalStore::OpenReadOnly(const std::string& path)
{
    return open(path, true);
}

void JournalStore::Close()
{
    m_db.Close();
    m_setupIds.clear();
}

JournalStore::OpenResult JournalStore::open(const std::string& path, bool readOnly)
{
    // Any earlier file is closed and its setup cache dropped, since setup ids belong to one file.
    Close();
    m_path = path;
    m_setAsidePath.clear();
    m_newer = false;
    int code = m_db.Open(path, true, readOnly);
    if (code == SQLITE_OK)
        code = prepare(readOnly);
    if (code == SQLITE_OK)
        return OpenResult::Ok;
    // A newer journal is left untouched: it is refused, not set aside.
    if (m_newer) {
        Close();
        return OpenResult::Newer;
    }
    // Only damage, and only when writing, moves the file aside and creates a fresh journal in its
    // place; a read-only open never renames anything.
    if (SqliteDb::IsDamage(code) && !readOnly && setAside()) {
        code = m_db.Open(path, true);
        if (code == SQLITE_OK)
            code = prepare(false);
        if (code == SQLITE_OK)
            return OpenResult::SetAside;
    }
    Close();
    return OpenResult::Unwritable;
}

// Reads the version (which a damaged file fails), brings the schema up to date.
int JournalStore::prepare(bool readOnly)
{
    // The -1 default marks a failed read; a readable file that never had a version set reads 0.
    const int version = static_cast<int>(m_db.QueryInt("PRAGMA user_version", -1));
    if (version < 0)
        return m_db.LastCode() ? m_db.LastCode() : SQLITE_NOTADB;
    // A file with the version set but tables missing is not a journal either.
    if (version > 0 && m_db.QueryInt("SELECT count(*) FROM sqlite_schema WHERE name = 'answer'") != 1)
        return SQLITE_NOTADB;
    if (version > SchemaVersion) {
        m_newer = true;
        return SQLITE_ERROR;
    }
    // Reading needs the answers; an older file lacks only what the writer adds on opening.
    if (readOnly)
        return version >= 1 ? SQLITE_OK : SQLITE_CANTOPEN;
    // Writers wait up to 250 ms for a lock and use write-ahead logging with NORMAL sync.
    m_db.SetBusyTimeout(250);
    int code = m_db.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    if (code != SQLITE_OK)
        return code;
    return version < SchemaVersion ? migrate(version) : SQLITE_OK;
}

int JournalStore::migrate(int from)
{
    // All steps and the new version number commit together. Any failure returns early and the
    // Transaction rolls everything back, leaving the file at its old version.
    Transaction transaction(m_db);
    if (transaction.Begun() != SQLITE_OK)
        return transaction.Begun();
    for (int version = from; version < SchemaVersion; ++version) {
        const int code = m_db.Exec(SchemaSteps[version]);
        if (code != SQLITE_OK)
            return code;
    }
    // Only a file that already had answers but no place table needs the summaries filled; starting
    // from 0, both tables begin empty.
    if (from >= 1 && from < 2) {
        const int code = rebuildPlaces();
        if (code != SQLITE_OK)
            return code;
    }
    const int code = m_db.Exec("PRAGMA user_version = " + std::to_string(SchemaVersion));
    return code != SQLITE_OK ? code : transaction.Commit();
}

int JournalStore::Version()
{
    return static_cast<int>(m_db.QueryInt("PRAGMA user_version", -1));
}

std::string JournalStore::FreeSetAsideName(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    // Tries stem.damaged-1.extension beside the file, then -2 and so on: "journal.sqlite" becomes
    // "journal.damaged-1.sqlite" when that name is free. An error while checking counts as free.
    for (int n = 1;; ++n) {
        const auto candidate = file.parent_path() / (stem + ".damaged-" + std::to_string(n) + extension);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            return candidate.string();
    }
}

JournalStore::OpenResult JournalStore::SetAsideAndRestart()
{
    // The path is copied first because open() clears m_setAsidePath; that value is restored
    // afterwards, so it still names where the old file went.
    const std::string path = m_path;
    if (!setAside())
        return OpenResult::Unwritable;
    const std::string setAsidePath = m_setAsidePath;
    const OpenResult result = open(path, false);
    m_setAsidePath = setAsidePath;
    // A clean reopen reports SetAside; any other result passes through.
    return result == OpenResult::Ok ? OpenResult::SetAside : result;
}

bool JournalStore::setAside()
{
    // The connection is closed so the file is not held open while it is renamed.
    m_db.Close();
    const std::string target = FreeSetAsideName(m_path);
    std::error_code error;
    // If this rename fails, nothing is moved and m_setAsidePath keeps its previous value.
    std::filesystem::rename(m_path, target, error);
    if (error)
        return false;
    // A write-ahead log belongs to the file it was written for.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(m_path + suffix, ignored))
            std::filesystem::rename(m_path + suffix, target + suffix, ignored);
    }
    m_setAsidePath = target;
    return true;
}

std::int64_t JournalStore::findSetup(const JournalSetup& setup)
{
    const SetupKey key{setup.user, setup.instrument, setup.TuningText()};
    // The tuning text, not the note vector, is part of the key, matching the setup table's UNIQUE
    // columns.
    if (const auto known = m_setupIds.find(key); known != m_setupIds.end())
        return known->second;
    SqliteDb::Statement find(m_db, "SELECT id FROM setup WHERE user = ? AND instrument = ? AND tuning = ?");
    find.Bind(1, std::get<0>(key));
    find.Bind(2, std::get<1>(key));
    find.Bind(3, std::get<2>(key));
    // A miss returns 0 and is not cached, so setupId can insert the setup and cache it then.
    if (find.Step() != SQLITE_ROW)
        return 0;
    const std::int64_t id = find.Int(0);
    m_setupIds[key] = id;
    return id;
}

int JournalStore::setupId(const JournalSetup& setup, std::int64_t& id)
{
    id = findSetup(setup);
    if (id)
        return SQLITE_OK;
    SqliteDb::Statement insert(m_db, "INSERT INTO setup(user, instrument, tuning) VALUES(?, ?, ?)");
    insert.Bind(1, setup.user);
    insert.Bind(2, setup.instrument);
    insert.Bind(3, setup.TuningText());
    const int code = insert.Step();
    if (code != SQLITE_DONE)
        return code;
    id = m_db.LastInsertRowId();
    m_setupIds[{setup.user, setup.instrument, setup.TuningText()}] = id;
    return SQLITE_OK;
}

int JournalStore::insertAnswer(const JournalAnswer& answer, std::int64_t setup, bool skipEqual, bool& added)
{
    added = false;
    // Both statements are prepared on each call; the insert binds the answer once, and only the
    // time changes between tries.
    SqliteDb::Statement insert(m_db, std::string("INSERT OR IGNORE INTO answer(") + AnswerColumns
                                         + ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqliteDb::Statement existing(m_db, std::string("SELECT ") + AnswerColumns + " FROM answer WHERE time_ms = ?");
    if (!insert.Valid() || !existing.Valid())
        return m_db.LastCode();
    insert.Bind(2, setup);
    insert.Bind(3, answer.string);
    insert.Bind(4, answer.fret);
    insert.Bind(5, answer.askedNote);
    insert.Bind(6, answer.answeredNote);
    insert.Bind(7, static_cast<int>(answer.verdict));
    insert.Bind(8, answer.responseMs);
    insert.Bind(9, answer.drillType);
    insert.Bind(10, answer.keyItem);
    insert.Bind(11, static_cast<int>(answer.source));
    insert.Bind(12, answer.session);
    // A taken millisecond moves the answer to the next free one; on import, an
    // equal answer found on the way means it is already here.
    for (std::int64_t time = answer.timeMs;; ++time) {
        insert.Bind(1, time);
        const int code = insert.Step();
        if (code != SQLITE_DONE)
            return code;
        // One changed row means the insert took. Zero means the millisecond was taken, so the next
        // one is tried: an answer at 1000, with 1000 and 1001 taken, is stored at 1002.
        if (m_db.Changes() == 1) {
            added = true;
            return SQLITE_OK;
        }
        // Append passes false, so every answer it gets is stored, even an exact repeat. Import
        // passes true, so a row it already holds stops the search with added left false.
        if (skipEqual) {
            existing.Bind(1, time);
            const bool equal = existing.Step() == SQLITE_ROW && rowEquals(existing, answer, setup);
            existing.Reset();
            if (equal)
                return SQLITE_OK;
        }
    }
}

int JournalStore::Append(const std::vector<JournalAnswer>& answers)
{
    if (!m_db.IsOpen())
        return SQLITE_CANTOPEN;
    // Setups, answers and summaries commit together; any failure returns and rolls back all of
    // them, including setups inserted during this call.
    Transaction transaction(m_db);
    if (transaction.Begun() != SQLITE_OK)
        return transaction.Begun();
    std::map<PlaceKey, PlaceSummary> places;
    SqliteDb::Statement read(m_db, "SELECT answers, rights, recent FROM place WHERE setup = ? AND string = ? AND fret = ?");
    for (const JournalAnswer& answer : answers) {
        std::int64_t setup = 0;
        int code = setupId(answer.setup, setup);
        bool added = false;
        if (code == SQLITE_OK)
            code = insertAnswer(answer, setup, false, added);
        if (code != SQLITE_OK)
            return code;
        const PlaceKey key{setup, answer.string, answer.fret};
        auto place = places.find(key);
        // A place is read from the table at most once per call; later answers for it build on the
        // copy in the map.
        if (place == places.end()) {
            read.Bind(1, setup);
            read.Bind(2, answer.string);
            read.Bind(3, answer.fret);
            PlaceSummary summary;
            if (read.Step() == SQLITE_ROW)
                summary = PlaceSummary::Decode(static_cast<int>(read.Int(0)), static_cast<int>(read.Int(1)), read.Blob(2));
            read.Reset();
            place = places.emplace(key, summary).first;
        }
        // Summaries grow in the order of the input vector, not by stored time.
        place->second.Add(answer.verdict, answer.responseMs);
    }
    // Only places touched by this call are written back.
    const int code = writePlaces(m_db, places);
    return code != SQLITE_OK ? code : transaction.Commit();
}

int JournalStore::Import(const std::vector<JournalAnswer>& answers, int& added)
{
    // added is reset to 0 on every failure, matching the rollback, so it counts only committed
    // answers.
    added = 0;
    if (!m_db.IsOpen())
        return SQLITE_CANTOPEN;
    Transaction transaction(m_db);
    if (transaction.Begun() != SQLITE_OK)
        return transaction.Begun();
    for (const JournalAnswer& answer : answers) {
        std::int64_t setup = 0;
        int code = setupId(answer.setup, setup);
        bool isNew = false;
        if (code == SQLITE_OK)
            code = insertAnswer(answer, setup, true, isNew);
        if (code != SQLITE_OK) {
            added = 0;
            return code;
        }
        added += isNew ? 1 : 0;
    }
    // Imported answers may be older than the ones here: the places' last answers are counted again.
    const int code = added ? rebuildPlaces() : SQLITE_OK;
    if (code != SQLITE_OK) {
        added = 0;
        return code;
    }
    return transaction.Commit();
}

int JournalStore::rebuildPlaces()
{
    // Runs inside the caller's transaction and opens none of its own.
    std::map<PlaceKey, PlaceSummary> places;
    // Rows come in time order, so each place's last answers end with its latest one, whatever
    // order the rows were inserted in.
    SqliteDb::Statement all(m_db, "SELECT setup, string, fret, verdict, response_ms FROM answer ORDER BY time_ms");
    int code = SQLITE_OK;
    while ((code = all.Step()) == SQLITE_ROW) {
        const PlaceKey key{all.Int(0), static_cast<int>(all.Int(1)), static_cast<int>(all.Int(2))};
        places[key].Add(static_cast<JournalVerdict>(all.Int(3)), static_cast<int>(all.Int(4)));
    }
    if (code != SQLITE_DONE)
        return code;
    // Old rows are deleted first, so only places that have answers remain.
    code = m_db.Exec("DELETE FROM place");
    return code != SQLITE_OK ? code : writePlaces(m_db, places);
}

int JournalStore::ForEach(std::int64_t sinceMs, const std::function<bool(const JournalAnswer&)>& visit)
{
    // All setups are loaded first; a tuning that does not parse gives empty open notes rather than
    // dropping the setup.
    std::map<std::int64_t, JournalSetup> setups;
    {
        SqliteDb::Statement read(m_db, "SELECT id, user, instrument, tuning FROM setup");
        while (read.Step() == SQLITE_ROW) {
            JournalSetup setup;
            setup.user = read.Text(1);
            setup.instrument = static_cast<int>(read.Int(2));
            setup.openNotes = OpenNotesFromText(read.Text(3)).value_or(std::vector<int>{});
            setups[read.Int(0)] = setup;
        }
    }
    SqliteDb::Statement rows(m_db, std::string("SELECT ") + AnswerColumns + " FROM answer WHERE time_ms >= ? ORDER BY time_ms");
    if (!rows.Valid())
        return m_db.LastCode();
    rows.Bind(1, sinceMs);
    JournalAnswer answer;
    std::int64_t lastSetup = -1;
    int code = SQLITE_OK;
    while ((code = rows.Step()) == SQLITE_ROW) {
        answer.timeMs = rows.Int(0);
        // Consecutive rows of one setup reuse the copied setup. An id missing from the map yields
        // a default setup, which operator[] also adds to the map.
        if (rows.Int(1) != lastSetup) {
            lastSetup = rows.Int(1);
            answer.setup = setups[lastSetup];
        }
        answer.string = static_cast<int>(rows.Int(2));
        answer.fret = static_cast<int>(rows.Int(3));
        answer.askedNote = static_cast<int>(rows.Int(4));
        answer.answeredNote = static_cast<int>(rows.Int(5));
        answer.verdict = static_cast<JournalVerdict>(rows.Int(6));
        answer.responseMs = static_cast<int>(rows.Int(7));
        answer.drillType = static_cast<int>(rows.Int(8));
        answer.keyItem = static_cast<int>(rows.Int(9));
        answer.source = static_cast<JournalSource>(rows.Int(10));
        answer.session = rows.Int(11);
        // A visit returning false stops the walk early and still counts as success; a failing step
        // ends it with that step's code, after the rows already visited.
        if (!visit(answer)) {
            rows.Reset();
            return SQLITE_OK;
        }
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::int64_t JournalStore::AnswerCount()
{
    return m_db.QueryInt("SELECT count(*) FROM answer", 0);
}

std::vector<JournalSetup> JournalStore::Setups()
{
    std::vector<JournalSetup> setups;
    SqliteDb::Statement read(m_db, "SELECT user, instrument, tuning FROM setup ORDER BY id");
    while (read.Step() == SQLITE_ROW)
        setups.push_back({read.Text(0), static_cast<int>(read.Int(1)),
                          OpenNotesFromText(read.Text(2)).value_or(std::vector<int>{})});
    return setups;
}

ProgressReport JournalStore::Progress(const ProgressQuery& query)
{
    if (!m_db.IsOpen())
        return {};
    // A setup the journal has never stored passes id 0 to QueryProgress.
    return QueryProgress(m_db, findSetup(query.setup), query);
}
