// A thin RAII layer over SQLite: one connection, prepared statements with
// bound parameters, and transactions that roll back unless committed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace appserver {

class TDatabase;

// A prepared statement. Values are only ever bound, never spliced into text.
// The connection keeps the statements of recent texts prepared: a statement
// of the same text made again takes the kept one.
class TStatement {
public:
    TStatement(TDatabase& db, std::string_view sql);
    ~TStatement();
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    TStatement& Bind(int index, std::int64_t value);
    TStatement& Bind(int index, std::string_view value);
    TStatement& BindNull(int index);

    // Advances to the next row: true while a row is available.
    bool Step();
    // Runs a statement that returns no rows.
    void Exec();
    // Makes the statement ready to run again with new bindings.
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string_view TextView(int column) const;
    bool IsNull(int column) const;

private:
    TDatabase& FDb;
    sqlite3_stmt* FStmt = nullptr;
    std::string FSql;
};

class TDatabase {
public:
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 5000;

    // An empty path or ":memory:" opens a private in-memory database.
    explicit TDatabase(const std::string& path);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Runs fixed statement text (schema, pragmas); never used with outside input.
    void ExecScript(const char* sql);
    // Runs one fixed statement as ExecScript does, its prepared form kept.
    void ExecKept(const char* sql);
    std::int64_t LastInsertRowId() const;
    int Changes() const;
    // Rows changed through this connection since it was opened.
    std::int64_t TotalChanges() const;
    bool InTransaction() const;
    // The database file ("" for the private in-memory database).
    const std::string& Path() const { return FPath; }
    sqlite3* Handle() const { return FDb; }
    [[noreturn]] void Fail(const char* what) const;

private:
    friend class TStatement;
    // A kept statement of the text (taken out of the cache), or nullptr.
    sqlite3_stmt* TakeStatement(std::string_view sql);
    // Keeps a reset statement for its text; the oldest kept one goes when too many are.
    void KeepStatement(std::string sql, sqlite3_stmt* statement);

    sqlite3* FDb = nullptr;
    std::string FPath;
    std::vector<std::pair<std::string, sqlite3_stmt*>> FKept; // oldest first
};

// BEGIN on construction, ROLLBACK on destruction unless Commit was called.
// Inside an open transaction it is a savepoint instead, so a nested part
// (an action handler's own step, a request handled from a handler) can fail
// alone while the enclosing transaction decides about the rest.
// A Write transaction takes the write lock up front (BEGIN IMMEDIATE); a Read
// one (BEGIN DEFERRED) reads a snapshot without waiting for another
// connection's write, and takes the lock only when it writes after all.
class TTransaction {
public:
    enum TMode { Write, Read };
    explicit TTransaction(TDatabase& db, TMode mode = Write);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();
    // True when this is the outermost transaction (not a savepoint).
    bool Owner() const { return FOwner; }

private:
    TDatabase& FDb;
    bool FOwner = false;
    bool FDone = false;
};

} // namespace appserver
