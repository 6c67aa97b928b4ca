// Rows of a load passed from the server's thread to the caller's in batches:
// the server reads its next rows while the caller takes in the last ones.
#pragma once

#include "platform/host/MainController.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostapp {

// The caller's sink is called on the caller's thread only (in Take); Put,
// Expect and Finish are the server thread's. The server is used by its
// thread only while the caller waits in Take.
class TRowPipe {
public:
    // Server side. Put keeps a copy of the row; false once the caller
    // stopped taking rows (the server then ends its load).
    bool Put(std::string_view row);
    // The count of rows to come, handed to the sink before the next rows.
    void Expect(std::int64_t rows);
    // No more rows: Take returns once the caller has them all.
    void Finish();

    // Caller side: hands every row to the sink, in order, a batch at a time
    // (IXMLRowSink::Rows), until Finish; a row the sink refuses stops the
    // server, and the rows after it are dropped.
    void Take(host::IXMLRowSink& sink);
    // The server is told to stop at its next row (and not to wait for room).
    void Stop();

    // Bytes of rows gathered before a batch is handed over, and batches
    // the server may read ahead of the caller.
    static constexpr std::size_t kBatchBytes = std::size_t(4) << 20;
    static constexpr std::size_t kBatchesAhead = 4;
    // Room kept past kBatchBytes for the row that ends a batch.
    static constexpr std::size_t kRowRoom = std::size_t(64) << 10;

private:
    struct TBatch {
        std::string Text;
        std::vector<std::size_t> Ends; // each row ends there
    };
    std::unique_ptr<TBatch> NewBatch();
    bool Publish();

    std::mutex FMutex;
    std::condition_variable FChanged, FRoom;
    std::deque<std::unique_ptr<TBatch>> FReady;
    std::vector<std::unique_ptr<TBatch>> FSpare;
    std::unique_ptr<TBatch> FFilling; // the server thread's own
    std::optional<std::int64_t> FExpected;
    std::atomic<bool> FStopped{false};
    bool FDone = false;
};

} // namespace hostapp
