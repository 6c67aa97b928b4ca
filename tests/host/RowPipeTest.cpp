// The rows of a load handed from a server thread to the caller's thread.
#include "host/RowPipe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using hostapp::TRowPipe;

namespace {

// Keeps what it is handed, with the thread it was handed on; refuses the
// row numbered RefuseAt (from 0) when set.
struct TKeepingSink : host::IXMLRowSink {
    std::vector<std::string> Rows;
    std::vector<std::size_t> Expected;
    std::vector<std::thread::id> Threads;
    long RefuseAt = -1;
    void Expect(std::size_t rows) override
    {
        Expected.push_back(rows);
        Threads.push_back(std::this_thread::get_id());
    }
    bool Row(const char* text, std::size_t length) override
    {
        Threads.push_back(std::this_thread::get_id());
        if (static_cast<long>(Rows.size()) == RefuseAt)
            return false;
        Rows.emplace_back(text, length);
        return true;
    }
};

std::string RowText(long i)
{
    // Rows of different lengths, some longer than a batch.
    const std::size_t filler = i % 1000 == 999 ? TRowPipe::kBatchBytes + 17 : static_cast<std::size_t>(i % 300);
    return "<ROW ID=\"" + std::to_string(i) + "\" NAME=\"" + std::string(filler, 'x') + "\"/>";
}

} // namespace

TEST(RowPipe, EveryRowReachesTheCallersThreadInOrderAfterTheCount)
{
    for (long count : {0L, 1L, 5000L}) {
        SCOPED_TRACE(count);
        TRowPipe pipe;
        bool allTaken = true;
        std::thread server([&] {
            pipe.Expect(count);
            for (long i = 0; i < count; ++i)
                allTaken = pipe.Put(RowText(i)) && allTaken;
            pipe.Finish();
        });
        TKeepingSink sink;
        pipe.Take(sink);
        server.join();
        EXPECT_TRUE(allTaken);
        ASSERT_EQ(sink.Expected, std::vector<std::size_t>{static_cast<std::size_t>(count)});
        ASSERT_EQ(sink.Rows.size(), static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i)
            ASSERT_EQ(sink.Rows[static_cast<std::size_t>(i)], RowText(i));
        for (std::thread::id id : sink.Threads)
            EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(RowPipe, ARefusedRowStopsTheServerAndDropsTheRest)
{
    // Refused in the first batch, and far into the rows (the server then
    // waits for room when the caller stops).
    for (long refuseAt : {3L, 4000L}) {
        SCOPED_TRACE(refuseAt);
        TRowPipe pipe;
        long put = 0;
        bool refused = false;
        std::thread server([&] {
            for (long i = 0; i < 100000 && !refused; ++i, ++put)
                refused = !pipe.Put(RowText(i));
            pipe.Finish();
        });
        TKeepingSink sink;
        sink.RefuseAt = refuseAt;
        pipe.Take(sink);
        server.join();
        EXPECT_TRUE(refused);
        EXPECT_LT(put, 100000);
        EXPECT_EQ(sink.Rows.size(), static_cast<std::size_t>(refuseAt));
        // Nothing after the refused row reached the sink.
        EXPECT_EQ(sink.Threads.size(), static_cast<std::size_t>(refuseAt + 1));
    }
}

TEST(RowPipe, AServerToldToStopDoesNotWaitForRoom)
{
    TRowPipe pipe;
    pipe.Stop();
    // No caller takes anything: every Put still returns, refused.
    std::thread server([&] {
        for (long i = 0; i < 20000; ++i)
            EXPECT_FALSE(pipe.Put(RowText(i)));
        pipe.Finish();
    });
    server.join();
}
