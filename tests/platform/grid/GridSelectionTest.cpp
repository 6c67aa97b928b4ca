/*
 * Checks a set of marked row IDs that remembers the order of marking, reports through its return
 * values whether a call changed anything and notifies a change handler.
 */
#include "platform/grid/GridSelection.h"

#include <gtest/gtest.h>

using namespace grid;

TEST(GridSelection, KeepsMarkingOrderAndIgnoresRepeats)
{
    TGridSelection s;
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    EXPECT_TRUE(s.Add(30));
    EXPECT_TRUE(s.Add(10));
    EXPECT_TRUE(s.Add(-20));
    EXPECT_FALSE(s.Add(10));
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{30, 10, -20}));
    // Four calls but three notifications: the repeated 10 changes nothing.
    EXPECT_EQ(changes, 3);

    EXPECT_TRUE(s.Remove(10));
    EXPECT_FALSE(s.Remove(10));
    EXPECT_TRUE(s.Add(10)); // re-marked: goes to the end
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{30, -20, 10}));

    // Toggle returns the new state, not success: false means 30 is now unmarked.
    EXPECT_FALSE(s.Toggle(30));
    EXPECT_TRUE(s.Toggle(40));
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{-20, 10, 40}));
    EXPECT_TRUE(s.Contains(40));
    EXPECT_FALSE(s.Contains(30));
}

TEST(GridSelection, AssignRemoveIfAndClear)
{
    TGridSelection s;
    s.Assign({5, 3, 5, 9, 1});
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{5, 3, 9, 1}));
    EXPECT_EQ(s.Count(), 4u);
    // Takes out 3 and 9; the remaining 5 and 1 keep their order.
    s.RemoveIf([](std::int64_t id) { return id % 3 == 0; });
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{5, 1}));
    s.Add(7);
    EXPECT_EQ(s.Items(), (std::vector<std::int64_t>{5, 1, 7}));
    s.Clear();
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(s.Contains(5));
}
