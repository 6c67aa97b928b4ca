/*
 * Splits one book's rows over several reader threads and hands them to a single caller in their
 * stored order. The constructor fixes the path, the book and the cutting into spans before it
 * starts the threads, so these are read without a lock. Read fills a span outside the lock and
 * queues it with its own TReader, whose mutex guards the queue, the spare buffer and the failure.
 * Next visits the readers in turn and alone uses FCurrent, FRow and FSpan, so it needs calling
 * from one thread at a time.
 */
#include "host/server/SpanReader.h"

#include "host/server/AppServerError.h"
#include "host/server/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>

namespace appserver {

namespace {

// One read-only connection with its statement of a span's rows.
class TSpanConnection {
public:
    explicit TSpanConnection(const std::string& path)
    {
        // The destructor does not run for an object whose constructor throws, so the handle and
        // statement are released in the catch.
        try {
            // (A connection that failed to open is closed as well.)
            if (sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
                Fail();
            sqlite3_busy_timeout(FDb, TDatabase::kBusyTimeoutMs);
            // The open transaction keeps one snapshot from the first SELECT on. Without it, each
            // reset would end the read, and two spans could come from different states.
            if (sqlite3_exec(FDb, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
                sqlite3_prepare_v2(
                    FDb, "SELECT attrs, id FROM record WHERE book = ?1 AND seq >= ?2 AND seq < ?3 ORDER BY seq", -1,
                    &FStmt, nullptr) != SQLITE_OK)
                Fail();
        } catch (...) {
            Close();
            throw;
        }
    }
    ~TSpanConnection() { Close(); }
    TSpanConnection(const TSpanConnection&) = delete;
    TSpanConnection& operator=(const TSpanConnection&) = delete;

    sqlite3_stmt* Span(const std::string& book, std::int64_t from, std::int64_t to)
    {
        // SQLite refuses to bind to a statement that is still being stepped, so the reset comes
        // first. SQLITE_STATIC copies nothing: the caller's book string has to outlive the
        // stepping, as FBook does.
        sqlite3_reset(FStmt);
        if (sqlite3_bind_text(FStmt, 1, book.data(), static_cast<int>(book.size()), SQLITE_STATIC) != SQLITE_OK ||
            sqlite3_bind_int64(FStmt, 2, from) != SQLITE_OK || sqlite3_bind_int64(FStmt, 3, to) != SQLITE_OK)
            Fail();
        return FStmt;
    }
    [[noreturn]] void Fail() const
    {
        throw EAppServerError(std::string("Ошибка базы данных (чтение строк): ") +
                              (FDb ? sqlite3_errmsg(FDb) : "нет соединения"));
    }

private:
    void Close()
    {
        sqlite3_finalize(FStmt);
        sqlite3_close_v2(FDb);
    }

    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt = nullptr;
};

} // namespace

TSpanReader::TSpanReader(const std::string& path, const std::string& book, std::int64_t first, std::int64_t last,
                         std::int64_t rows, std::size_t readers, TCheck check)
    : FPath(path), FBook(book), FCheck(check), FFirst(first)
{
    // An empty range leaves FSpans at 0 and starts no thread, so the first Next returns false.
    if (last < first)
        return;
    // Spans of equal width in seq: about kSpanRows rows each where the
    // book's records lie together.
    const std::int64_t range = last - first + 1;
    // With seq 1 to 10500 and 5120 rows, 5120 / 512 = 10 spans are wanted, FWidth is 1050 and
    // FSpans 10. Both inner maxima guard against zero: fewer than 512 rows give a divisor of 1.
    FWidth = std::max<std::int64_t>(1, range / std::max<std::int64_t>(1, rows / kSpanRows));
    FSpans = (range + FWidth - 1) / FWidth;
    // A reader beyond the number of spans would have nothing to read; a request for 0 becomes 1.
    readers = std::clamp<std::size_t>(readers, 1, static_cast<std::size_t>(FSpans));
    // All TReader objects exist before the first thread starts, because Read indexes FReaders and
    // takes its size as the step.
    for (std::size_t k = 0; k < readers; ++k)
        FReaders.push_back(std::make_unique<TReader>());
    try {
        for (std::size_t k = 0; k < readers; ++k)
            FReaders[k]->Thread = std::thread([this, k] { Read(k); });
    } catch (...) {
        FStop = true;
        for (const auto& r : FReaders)
            if (r->Thread.joinable())
                r->Thread.join();
        throw;
    }
}

TSpanReader::~TSpanReader()
{
    FStop = true;
    for (const auto& r : FReaders) {
        {
            // A reader tests FStop under this mutex before it sleeps. Passing through the lock
            // makes sure it has either seen the stop or is already waiting, so the notification is
            // not lost.
            std::lock_guard<std::mutex> lock(r->Mutex);
        }
        r->Changed.notify_all();
    }
    for (const auto& r : FReaders)
        if (r->Thread.joinable())
            r->Thread.join();
}

void TSpanReader::Read(std::size_t k)
{
    TReader& me = *FReaders[k];
    const std::int64_t step = static_cast<std::int64_t>(FReaders.size());
    try {
        TSpanConnection connection(FPath);
        // With 3 readers, reader 1 takes spans 1, 4, 7 and so on; Next relies on the same rule.
        for (std::int64_t s = static_cast<std::int64_t>(k); s < FSpans; s += step) {
            std::unique_ptr<TSpan> span;
            {
                // Two spans ahead at most: one ready, one being read.
                std::unique_lock<std::mutex> lock(me.Mutex);
                me.Changed.wait(lock, [&] { return FStop || me.Ready.size() < 2; });
                if (FStop)
                    return;
                // A span Next has finished with is filled again, which saves allocating its
                // buffers anew.
                span = me.Spare ? std::move(me.Spare) : std::make_unique<TSpan>();
            }
            span->Text.clear();
            span->Ends.clear();
            span->Ids.clear();
            span->Good.clear();
            // The upper bound is exclusive, so neighbouring spans share no row.
            const std::int64_t from = FFirst + s * FWidth;
            sqlite3_stmt* st = connection.Span(FBook, from, from + FWidth);
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const std::string_view attrs(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
                span->Text.append(attrs);
                // Offsets stay valid when Text grows and moves, where views would not. Rows of 5
                // and 3 bytes give Ends 5, 8.
                span->Ends.push_back(span->Text.size());
                span->Ids.push_back(sqlite3_column_int64(st, 1));
                // The check runs on the reader threads, several at once, so it must not touch
                // unguarded shared state. Without a check each row counts as good.
                span->Good.push_back(!FCheck || FCheck(attrs));
            }
            if (rc != SQLITE_DONE)
                connection.Fail();
            {
                std::lock_guard<std::mutex> lock(me.Mutex);
                me.Ready.push_back(std::move(span));
            }
            me.Changed.notify_all();
        }
    } catch (...) {
        // An exception leaving a thread would end the program, so it is stored for Next to raise.
        std::lock_guard<std::mutex> lock(me.Mutex);
        me.Failure = std::current_exception();
        me.Changed.notify_all();
    }
}

bool TSpanReader::Next(std::string_view& attrs, std::int64_t& id, bool& good)
{
    // A loop, since gaps in seq can leave a span without rows.
    while (!FCurrent || FRow == FCurrent->Ends.size()) {
        if (FSpan + 1 >= FSpans)
            return false;
        ++FSpan;
        TReader& r = *FReaders[static_cast<std::size_t>(FSpan) % FReaders.size()];
        std::unique_lock<std::mutex> lock(r.Mutex);
        // The used-up span goes to the reader visited next, not to the one that filled it. This is
        // where text views from the previous call lose their memory.
        if (FCurrent && !r.Spare)
            r.Spare = std::move(FCurrent);
        FCurrent.reset();
        r.Changed.wait(lock, [&] { return !r.Ready.empty() || r.Failure; });
        // Spans queued before the failure are handed out first; the exception comes once the queue
        // is empty.
        if (r.Ready.empty())
            std::rethrow_exception(r.Failure);
        FCurrent = std::move(r.Ready.front());
        r.Ready.pop_front();
        FRow = 0;
        r.Changed.notify_all();
    }
    // With Ends 5, 8, row 1 starts at 5 and is 8 - 5 = 3 bytes long.
    const std::size_t from = FRow == 0 ? 0 : FCurrent->Ends[FRow - 1];
    attrs = std::string_view(FCurrent->Text).substr(from, FCurrent->Ends[FRow] - from);
    id = FCurrent->Ids[FRow];
    good = FCurrent->Good[FRow] != 0;
    ++FRow;
    return true;
}

} // namespace appserver
