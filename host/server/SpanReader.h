// The records of one book read in stored order by several read-only
// connections side by side: the book's range of record numbers (seq) is cut
// into spans of a few hundred kilobytes of rows, reader k reads spans k,
// k + K, k + 2K, ... each on its own connection, and Next hands the rows out
// span by span, in order. Each reader keeps at most two spans ahead.
//
// The readers see what the server's own connection sees only while nobody
// can commit meanwhile and the server has no change of its own pending:
// the caller holds the write lock (a BEGIN IMMEDIATE of its own, nothing
// written since) for as long as the reader lives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace appserver {

class TSpanReader {
public:
    // Rows of `book` with first <= seq <= last, of which there are about
    // `rows`; `readers` connections to the database file at `path`.
    // `check` (when given) is a test of a row's text the readers run on it.
    using TCheck = bool (*)(std::string_view attrs);
    TSpanReader(const std::string& path, const std::string& book, std::int64_t first, std::int64_t last,
                std::int64_t rows, std::size_t readers, TCheck check = nullptr);
    ~TSpanReader(); // stops the readers and waits for them
    TSpanReader(const TSpanReader&) = delete;
    TSpanReader& operator=(const TSpanReader&) = delete;

    // The next row (its attribute text, valid until the next call, its
    // record ID and whether it passed the check); false after the last. A
    // reader's failure is raised where its span comes.
    bool Next(std::string_view& attrs, std::int64_t& id, bool& good);

    // Rows per span (about).
    static constexpr std::int64_t kSpanRows = 512;

private:
    struct TSpan {
        std::string Text;
        std::vector<std::size_t> Ends; // each row's text ends there
        std::vector<std::int64_t> Ids;
        std::vector<unsigned char> Good;
    };
    struct TReader {
        std::mutex Mutex;
        std::condition_variable Changed;
        std::deque<std::unique_ptr<TSpan>> Ready; // in span order
        std::unique_ptr<TSpan> Spare;
        std::exception_ptr Failure; // after its last ready span
        std::thread Thread;
    };
    void Read(std::size_t k);

    std::string FPath, FBook;
    TCheck FCheck = nullptr;
    std::int64_t FFirst = 0, FWidth = 1, FSpans = 0;
    std::vector<std::unique_ptr<TReader>> FReaders;
    std::atomic<bool> FStop{false};
    std::int64_t FSpan = -1; // the span being handed out
    std::unique_ptr<TSpan> FCurrent;
    std::size_t FRow = 0;
};

} // namespace appserver
