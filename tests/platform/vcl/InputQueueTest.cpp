// Lines another thread queues for the main thread: taken in order by the
// main loop, or at a long pass's safe points when the handler may run them.
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using vcl::Application;

namespace {

class InputQueue : public ::testing::Test {
protected:
    void TearDown() override
    {
        Application().SetSafePointHandler({});
        while (Application().TakeInput(0)) {
        }
    }
};

TEST_F(InputQueue, LinesFromAnotherThreadComeInOrder)
{
    std::thread typist([] {
        for (int i = 0; i < 200; ++i)
            Application().QueueInput("line " + std::to_string(i));
    });
    std::vector<std::string> got;
    while (got.size() < 200)
        if (auto line = Application().TakeInput(1000))
            got.push_back(*line);
        else
            break;
    typist.join();
    ASSERT_EQ(got.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(got[static_cast<std::size_t>(i)], "line " + std::to_string(i));
    EXPECT_FALSE(Application().InputPending());
    EXPECT_FALSE(Application().TakeInput(0));
}

TEST_F(InputQueue, SafePointRunsWhatTheHandlerTakesAndStopsAtTheFirstItLeaves)
{
    std::vector<std::string> ran;
    Application().SetSafePointHandler([&](const std::string& line) {
        if (line.rfind("type", 0) != 0)
            return false;
        ran.push_back(line);
        // A safe point met inside the handler takes nothing more.
        Application().SafePoint();
        return true;
    });
    for (const char* line : {"type a", "type b", "press c", "type d"})
        Application().QueueInput(line);
    Application().SafePoint();
    EXPECT_EQ(ran, (std::vector<std::string>{"type a", "type b"}));
    // The rest waits, in order, for the main loop.
    EXPECT_EQ(Application().TakeInput(0), std::optional<std::string>("press c"));
    Application().SafePoint();
    EXPECT_EQ(ran.back(), "type d");
    EXPECT_FALSE(Application().InputPending());

    // Without a handler nothing is taken.
    Application().SetSafePointHandler({});
    Application().QueueInput("type e");
    Application().SafePoint();
    EXPECT_EQ(Application().TakeInput(0), std::optional<std::string>("type e"));
}

} // namespace
