/*
 * Wraps one SQLite connection and its prepared statements, returning SQLite's primary result codes
 * and keeping the text and code of the last failure on the connection; statements report their
 * prepare failures there through note.
 */
#include "journal/sqlitedb.h"

#include <sqlite3.h>

#include <utility>

SqliteDb::~SqliteDb()
{
    Close();
}

int SqliteDb::Open(const std::string& path, bool create, bool readOnly)
{
    // Any earlier connection is closed first; a read-only open never creates the file.
    Close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    // Each connection stays on the thread that uses it; no shared cache.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    const int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; its message is taken before it is
        // closed.
        m_lastError = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        m_lastCode = code;
        sqlite3_close(m_db);
        m_db = nullptr;
        return code;
    }
    // With extended codes off, results compare directly with primary codes such as SQLITE_IOERR in
    // IsWriteRefusal.
    sqlite3_extended_result_codes(m_db, 0);
    return SQLITE_OK;
}

void SqliteDb::Close()
{
    if (m_db) {
        // sqlite3_close_v2 puts off the actual close until statements still open are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

int SqliteDb::note(int code)
{
    // SQLITE_ROW and SQLITE_DONE are normal step results and leave the last error as it was.
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
        m_lastCode = code;
        m_lastError = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    }
    return code;
}

int SqliteDb::Exec(std::string_view sql)
{
    if (!m_db)
        return SQLITE_MISUSE;
    // sqlite3_exec needs a NUL-terminated string, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        m_lastCode = code;
        m_lastError = message ? message : sqlite3_errstr(code);
    }
    // Freeing a null message does nothing, so this runs on success too.
    sqlite3_free(message);
    return code;
}

std::int64_t SqliteDb::QueryInt(std::string_view sql, std::int64_t fallback)
{
    Statement statement(*this, sql);
    // Returns fallback on a failed prepare, no row, or a NULL value.
    if (statement.Valid() && statement.Step() == SQLITE_ROW && !statement.IsNull(0))
        return statement.Int(0);
    return fallback;
}

std::int64_t SqliteDb::LastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqliteDb::Changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

void SqliteDb::SetBusyTimeout(int ms)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

bool SqliteDb::IsDamage(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool SqliteDb::IsWriteRefusal(int code)
{
    return code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY
        || code == SQLITE_PERM || code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

SqliteDb::Statement::Statement(SqliteDb& db, std::string_view sql)
{
    // Without a connection the statement stays invalid, and Step returns SQLITE_MISUSE.
    if (!db.m_db)
        return;
    const int code = sqlite3_prepare_v2(db.m_db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (code != SQLITE_OK) {
        db.note(code);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteDb::Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

// The source gives up its handle, so only one owner finalizes it.
SqliteDb::Statement::Statement(Statement&& other) noexcept : m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteDb::Statement& SqliteDb::Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void SqliteDb::Statement::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
}

void SqliteDb::Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text need not outlive the call.
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteDb::Statement::BindBlob(int index, const void* data, int size)
{
    sqlite3_bind_blob(m_stmt, index, data, size, SQLITE_TRANSIENT);
}

int SqliteDb::Statement::Step()
{
    if (!m_stmt)
        return SQLITE_MISUSE;
    const int code = sqlite3_step(m_stmt);
    // After SQLITE_DONE or an error the statement is reset, ready to run again; after a row the
    // caller steps on or calls Reset.
    if (code != SQLITE_ROW)
        sqlite3_reset(m_stmt);
    return code;
}

void SqliteDb::Statement::Reset()
{
    sqlite3_reset(m_stmt);
}

std::int64_t SqliteDb::Statement::Int(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string SqliteDb::Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(m_stmt, column);
    // The size is read after the text pointer, the order SQLite asks for; a NULL column gives an
    // empty string.
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

std::string SqliteDb::Statement::Blob(int column) const
{
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

bool SqliteDb::Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}
