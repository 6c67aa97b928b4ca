/*
 * Passes rows between two threads through a bounded queue of batches. The server thread fills a
 * batch without the lock and publishes it under FMutex; Take hands it to the sink outside the lock
 * and returns the emptied buffer to FSpare for NewBatch. FChanged wakes the caller, FRoom wakes a
 * server waiting for room.
 */
#include "host/RowPipe.h"

#include <algorithm>

namespace hostapp {

bool TRowPipe::Put(std::string_view row)
{
    if (!FFilling)
        FFilling = NewBatch();
    FFilling->Text.append(row);
    // Ends holds running offsets, not lengths: rows "ab" and "cde" give 2 and 5.
    FFilling->Ends.push_back(FFilling->Text.size());
    if (FFilling->Text.size() >= kBatchBytes)
        return Publish();
    return !FStopped.load(std::memory_order_relaxed);
}

void TRowPipe::Expect(std::int64_t rows)
{
    std::lock_guard<std::mutex> lock(FMutex);
    FExpected = rows;
    FChanged.notify_one();
}

void TRowPipe::Finish()
{
    // The last batch is usually below kBatchBytes, so it is published here, before FDone is set.
    if (FFilling && !FFilling->Ends.empty())
        Publish();
    std::lock_guard<std::mutex> lock(FMutex);
    FDone = true;
    FChanged.notify_one();
}

void TRowPipe::Take(host::IXMLRowSink& sink)
{
    for (;;) {
        std::unique_ptr<TBatch> batch;
        std::optional<std::int64_t> expected;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FChanged.wait(lock, [this] { return FDone || !FReady.empty() || FExpected; });
            // The swap takes the count and clears it, so it reaches the sink once.
            expected.swap(FExpected);
            if (!FReady.empty()) {
                batch = std::move(FReady.front());
                FReady.pop_front();
                FRoom.notify_one();
            } else if (!expected && FDone) {
                // FDone ends the loop only when no batch and no count is left.
                return;
            }
        }
        if (expected && !FStopped)
            sink.Expect(static_cast<std::size_t>(std::max<std::int64_t>(0, *expected)));
        if (!batch)
            continue;
        // After a stop the loop goes on emptying the queue without calling the sink, until Finish.
        if (!FStopped && !sink.Rows(batch->Text.data(), batch->Ends.data(), batch->Ends.size()))
            Stop();
        batch->Text.clear();
        batch->Ends.clear();
        std::lock_guard<std::mutex> lock(FMutex);
        FSpare.push_back(std::move(batch));
    }
}

void TRowPipe::Stop()
{
    std::lock_guard<std::mutex> lock(FMutex);
    FStopped = true;
    // Wakes a server blocked in Publish on a full queue.
    FRoom.notify_one();
}

std::unique_ptr<TRowPipe::TBatch> TRowPipe::NewBatch()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        if (!FSpare.empty()) {
            std::unique_ptr<TBatch> batch = std::move(FSpare.back());
            FSpare.pop_back();
            return batch;
        }
    }
    // Room for a batch and the row that ends it, so that the text is not
    // made twice as large by the last row.
    auto batch = std::make_unique<TBatch>();
    batch->Text.reserve(kBatchBytes + kRowRoom);
    return batch;
}

bool TRowPipe::Publish()
{
    std::unique_lock<std::mutex> lock(FMutex);
    FRoom.wait(lock, [this] { return FStopped || FReady.size() < kBatchesAhead; });
    if (FStopped) {
        // The batch stays with the server thread, emptied, so rows put after the stop do not pile
        // up.
        FFilling->Text.clear();
        FFilling->Ends.clear();
        return false;
    }
    FReady.push_back(std::move(FFilling));
    FChanged.notify_one();
    return true;
}

} // namespace hostapp
