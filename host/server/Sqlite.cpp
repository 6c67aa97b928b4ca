/*
 * Runs SQL on one SQLite connection and turns failing result codes into EAppServerError with a
 * message for the user. A TStatement takes its prepared form out of the connection's FKept list,
 * or prepares a new one, and gives it back when destroyed, so the TDatabase must outlive its
 * statements and transactions. TTransaction sends its BEGIN, COMMIT and savepoint texts through
 * the same list by ExecKept. The connection is opened without SQLite's own mutex and FKept has no
 * lock, so one thread at a time may use them.
 */
#include "host/server/Sqlite.h"

#include "host/server/AppServerError.h"

#include <sqlite3.h>

namespace appserver {

namespace {

// The list is searched linearly, so this bounds the search as well as the memory held.
constexpr std::size_t kKeptStatements = 48;
// The private in-memory database, and how large it may grow: just under the
// largest single allocation SQLite makes (its buffer is one block).
const char* const kMemoryUri = "file:kadref-memory?vfs=memdb";
constexpr sqlite3_int64 kMemoryLimit = 0x7fff0000;
// The 5 seconds in the text are kBusyTimeoutMs written out; change the two together.
const char* const kBusyMessage = "База данных занята другим запросом (запись другого пользователя не завершилась "
                                 "за 5 с). Повторите действие позже.";

const char* const kFullMessage = "База данных заполнена, изменение не сохранено: ";

// Another connection holds the lock this one waited for (or its snapshot is
// older than that connection's write).
bool IsBusy(int code)
{
    // The low byte is the primary code. SQLITE_BUSY_SNAPSHOT, for one, is 517, and 517 & 0xff = 5,
    // which is SQLITE_BUSY.
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

} // namespace

TDatabase::TDatabase(const std::string& path)
{
    const bool inMemory = path.empty() || path == ":memory:";
    const std::string name = inMemory ? std::string(":memory:") : path;
    // A private database in memory lives in one buffer of its own (a name
    // without a leading "/" is the connection's alone), read through the
    // ordinary page cache. The plain in-memory form keeps every page in that
    // cache and walks them all at every commit: each request would cost more
    // the more records there are.
    const int rc = sqlite3_open_v2(
        inMemory ? kMemoryUri : name.c_str(), &FDb,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | (inMemory ? SQLITE_OPEN_URI : 0), nullptr);
    // SQLite usually returns a handle even when opening fails. The message is copied from it
    // before the close, which the destructor would not do after a throw.
    if (rc != SQLITE_OK) {
        std::string message = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(rc);
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EAppServerError("Не удалось открыть базу данных \"" + name + "\": " + message);
    }
    if (!inMemory)
        FPath = name;
    // Result codes carry their detail in the higher bits from here on, hence the masks with 0xff
    // elsewhere.
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, TDatabase::kBusyTimeoutMs);
    if (inMemory) {
        sqlite3_int64 limit = kMemoryLimit;
        sqlite3_file_control(FDb, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
    }
}

TDatabase::~TDatabase()
{
    // Statements go before the connection: sqlite3_close_v2 would keep it alive for as long as one
    // is left.
    for (const auto& kept : FKept)
        sqlite3_finalize(kept.second);
    sqlite3_close_v2(FDb);
}

sqlite3_stmt* TDatabase::TakeStatement(std::string_view sql)
{
    for (auto it = FKept.rbegin(); it != FKept.rend(); ++it)
        if (it->first == sql) {
            sqlite3_stmt* statement = it->second;
            // The base of a reverse iterator lies one past its element, so next(it).base() is the
            // element itself. Taking it out of the list keeps two live TStatements of the same
            // text from sharing one prepared form; the second prepares its own.
            FKept.erase(std::next(it).base());
            return statement;
        }
    return nullptr;
}

void TDatabase::KeepStatement(std::string sql, sqlite3_stmt* statement)
{
    if (FKept.size() >= kKeptStatements) {
        sqlite3_finalize(FKept.front().second);
        FKept.erase(FKept.begin());
    }
    // If this throws, the statement still belongs to the caller, and both callers finalize it.
    FKept.emplace_back(std::move(sql), statement);
}

void TDatabase::ExecScript(const char* sql)
{
    char* error = nullptr;
    if (const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, &error); rc != SQLITE_OK) {
        // The text is SQLite's allocation, so it is copied before being freed.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        if (IsBusy(rc))
            throw EAppServerError(kBusyMessage);
        if ((rc & 0xff) == SQLITE_FULL)
            throw EAppServerError(kFullMessage + message);
        throw EAppServerError("Ошибка базы данных: " + message);
    }
}

void TDatabase::ExecKept(const char* sql)
{
    sqlite3_stmt* statement = TakeStatement(sql);
    // ExecScript prepares the text afresh and throws with its message. Should it succeed this
    // time, the work is done, hence the return.
    if (!statement && sqlite3_prepare_v2(FDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        ExecScript(sql); // reports the failure as ExecScript does
        return;
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    // Copied now because the calls below, which may finalize an older statement, can replace the
    // connection's error text.
    std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(FDb);
    sqlite3_reset(statement);
    try {
        KeepStatement(sql, statement);
    } catch (...) {
        // Failing to keep the statement costs only a later prepare, so it does not change the
        // outcome of the SQL that has already run.
        sqlite3_finalize(statement);
    }
    if (rc == SQLITE_DONE)
        return;
    if (IsBusy(rc))
        throw EAppServerError(kBusyMessage);
    if ((rc & 0xff) == SQLITE_FULL)
        throw EAppServerError(kFullMessage + message);
    throw EAppServerError("Ошибка базы данных: " + message);
}

std::int64_t TDatabase::LastInsertRowId() const
{
    return sqlite3_last_insert_rowid(FDb);
}
int TDatabase::Changes() const
{
    return sqlite3_changes(FDb);
}
std::int64_t TDatabase::TotalChanges() const
{
    return sqlite3_total_changes64(FDb);
}
bool TDatabase::InTransaction() const
{
    // Autocommit is off exactly while a transaction is open. Asking SQLite also covers a
    // transaction it rolled back by itself after an error, which a flag kept here would miss.
    return sqlite3_get_autocommit(FDb) == 0;
}

// Reads the connection's last error, so it has to be called before any other SQLite call on this
// connection.
void TDatabase::Fail(const char* what) const
{
    const int code = sqlite3_extended_errcode(FDb);
    std::string message = sqlite3_errmsg(FDb);
    if (IsBusy(code))
        throw EAppServerError(kBusyMessage);
    if ((code & 0xff) == SQLITE_CONSTRAINT)
        throw EAppServerError("Нарушено ограничение целостности данных: " + message);
    if ((code & 0xff) == SQLITE_FULL)
        throw EAppServerError(kFullMessage + message);
    throw EAppServerError(std::string("Ошибка базы данных (") + what + "): " + message);
}

TStatement::TStatement(TDatabase& db, std::string_view sql) : FDb(db), FSql(sql)
{
    // A failed prepare leaves FStmt null, so nothing leaks when Fail throws and the destructor is
    // skipped.
    FStmt = db.TakeStatement(sql);
    if (!FStmt &&
        sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &FStmt, nullptr) != SQLITE_OK)
        db.Fail("prepare");
}

TStatement::~TStatement()
{
    if (!FStmt)
        return;
    // A statement kept without a reset could hold its read open and, with it, a lock. Clearing the
    // bindings frees bound texts and gives the next user NULL parameters.
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
    try {
        FDb.KeepStatement(std::move(FSql), FStmt);
    } catch (...) {
        sqlite3_finalize(FStmt);
    }
}

TStatement& TStatement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(FStmt, index, value) != SQLITE_OK)
        FDb.Fail("bind");
    return *this;
}

TStatement& TStatement::Bind(int index, std::string_view value)
{
    // SQLite binds a null pointer as NULL; an empty view is the empty text.
    const char* text = value.data() ? value.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go right after the
    // call.
    if (sqlite3_bind_text64(FStmt, index, text, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        FDb.Fail("bind");
    return *this;
}

TStatement& TStatement::BindNull(int index)
{
    if (sqlite3_bind_null(FStmt, index) != SQLITE_OK)
        FDb.Fail("bind");
    return *this;
}

bool TStatement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    FDb.Fail("step");
}

void TStatement::Exec()
{
    // Rows, if there are some, are stepped through and dropped, so that the statement runs to its
    // end.
    while (Step()) {
    }
    Reset();
}

void TStatement::Reset()
{
    sqlite3_reset(FStmt);
    // Parameters not bound again are NULL in the next run; old values do not carry over.
    sqlite3_clear_bindings(FStmt);
}

std::int64_t TStatement::Int(int column) const
{
    return sqlite3_column_int64(FStmt, column);
}

// The view points into SQLite's memory and holds only until the next Step or Reset or the
// statement's end. NULL and empty text both give an empty view; IsNull tells them apart.
std::string_view TStatement::TextView(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(FStmt, column))};
}

std::string TStatement::Text(int column) const
{
    return std::string(TextView(column));
}

bool TStatement::IsNull(int column) const
{
    return sqlite3_column_type(FStmt, column) == SQLITE_NULL;
}

TTransaction::TTransaction(TDatabase& db, TMode mode) : FDb(db)
{
    FOwner = !db.InTransaction();
    // Each depth uses the same savepoint name. SQLite takes the innermost one of that name, so
    // nested transactions must end in the reverse order of their start, as scoped objects do.
    db.ExecKept(!FOwner ? "SAVEPOINT kadref_nested" : mode == Read ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
}

TTransaction::~TTransaction()
{
    // The rollback calls sqlite3_exec directly and ignores the result, because ExecKept throws and
    // a destructor must not. ROLLBACK TO undoes the changes but leaves the savepoint open, so
    // RELEASE follows.
    if (FDone)
        return;
    if (FOwner)
        sqlite3_exec(FDb.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(FDb.Handle(), "ROLLBACK TO kadref_nested; RELEASE kadref_nested", nullptr, nullptr, nullptr);
}

void TTransaction::Commit()
{
    if (FDone)
        return;
    // FDone is set only after success. When COMMIT throws, for example because the database is
    // busy, the destructor still rolls back.
    FDb.ExecKept(FOwner ? "COMMIT" : "RELEASE kadref_nested");
    FDone = true;
}

} // namespace appserver
