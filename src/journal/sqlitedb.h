#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection, closed with its owner. Calls report SQLite's result
// code; the text of the last failure is kept for messages and the log.
class SqliteDb {
public:
    // A prepared statement, finalized with its owner. Parameters are numbered from 1,
    // columns from 0.
    class Statement {
    public:
        Statement() = default;
        Statement(SqliteDb& db, std::string_view sql);
        ~Statement();
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool Valid() const { return m_stmt != nullptr; }
        void Bind(int index, std::int64_t value);
        void Bind(int index, std::string_view text);
        void BindBlob(int index, const void* data, int size);
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int Step();
        // Makes the statement ready to run again; bindings stay.
        void Reset();

        std::int64_t Int(int column) const;
        std::string Text(int column) const;
        std::string Blob(int column) const;
        bool IsNull(int column) const;

    private:
        sqlite3_stmt* m_stmt = nullptr;
    };

    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens (and with `create`, creates) the file; SQLITE_OK on success.
    int Open(const std::string& path, bool create, bool readOnly = false);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // Runs statements without results; SQLITE_OK on success.
    int Exec(std::string_view sql);
    // The first column of the first row of a query, or `fallback`.
    std::int64_t QueryInt(std::string_view sql, std::int64_t fallback = 0);
    std::int64_t LastInsertRowId() const;
    int Changes() const;
    void SetBusyTimeout(int ms);

    const std::string& LastError() const { return m_lastError; }
    int LastCode() const { return m_lastCode; }

    // True for the codes that mean "this is not a usable database file".
    static bool IsDamage(int code);
    // True for the codes that mean "the disk or the folder refused the write".
    static bool IsWriteRefusal(int code);

private:
    friend class Statement;
    int note(int code);

    sqlite3* m_db = nullptr;
    std::string m_lastError;
    int m_lastCode = 0;
};
