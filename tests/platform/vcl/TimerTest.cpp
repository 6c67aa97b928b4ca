// Timers on the application clock.
#include <gtest/gtest.h>

#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace vcl {
namespace {

class Timers : public ::testing::Test {
protected:
    // Declared before the timer, so it is destroyed after it: the timer is still on the manual
    // clock when it goes.
    rtl::TManualClockScope clock{45000.5};
    TOwnedPtr<TTimer> timer = MakeComponent<TTimer>();
    std::vector<std::int64_t> fired;
    void SetUp() override
    {
        timer->SetEnabled(false);
        timer->SetInterval(300);
        timer->OnTimer = [this](TObject*) {
            fired.push_back(rtl::TApplicationClock::Instance().NowMs());
            timer->SetEnabled(false); // one-shot, as the input-delay timers are
        };
    }
    std::int64_t Now() const { return rtl::TApplicationClock::Instance().NowMs(); }
};

TEST_F(Timers, ARestartedOneShotFiresOnceAfterTheLastChange)
{
    std::int64_t start = Now();
    auto change = [this] {
        // Switching off and on again starts the interval afresh. With changes at 0, 100 and 200 ms
        // the 300 ms run from the last one, so the timer is due at 500.
        timer->SetEnabled(false);
        timer->SetEnabled(true);
    };
    change();
    clock.Advance(100);
    change();
    clock.Advance(100);
    change(); // the last change, at start + 200
    // This reaches start + 499, one millisecond short of the due time.
    clock.Advance(299);
    EXPECT_TRUE(fired.empty());
    clock.Advance(1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], start + 500);
    clock.Advance(5000);
    EXPECT_EQ(fired.size(), 1u) << "a one-shot timer stays quiet";
}

TEST_F(Timers, AStartedTimerThatIsNotRestartedFiresAfterTheFirstChange)
{
    std::int64_t start = Now();
    auto change = [this] {
        // Later changes leave a running timer alone, so it fires at 300, in the third round. The
        // handler switches it off, the fourth round starts it again for 600, and the loop ends at
        // 500 with one entry.
        if (!timer->Enabled())
            timer->SetEnabled(true);
    };
    for (int i = 0; i < 5; ++i) {
        change();
        clock.Advance(100);
    }
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], start + 300);
}

TEST_F(Timers, ARepeatingTimerCoalescesMissedTicksAndStopsWhenDisabled)
{
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    timer->SetInterval(100);
    timer->SetEnabled(true);
    // Ten intervals pass in one step, yet the handler runs once. The next tick comes 100 ms after
    // that step, not as a backlog.
    clock.Advance(1000);
    EXPECT_EQ(ticks, 1);
    clock.Advance(100);
    EXPECT_EQ(ticks, 2);
    Application().ProcessMessages();
    EXPECT_EQ(ticks, 2) << "nothing is due";
    timer->SetEnabled(false);
    clock.Advance(1000);
    EXPECT_EQ(ticks, 2);
}

TEST_F(Timers, AFreedTimerNeverFires)
{
    timer->SetEnabled(true);
    // The timer is freed while enabled, so it has to leave the clock by itself before time moves
    // on.
    timer.reset();
    clock.Advance(1000);
    EXPECT_TRUE(fired.empty());
}

} // namespace
} // namespace vcl
