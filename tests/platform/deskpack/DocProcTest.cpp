/*
 * Checks how TDocProc routes document-change notices to the objects subscribed to it. The tests
 * register recording listeners with AddNotifySink, call NotifyDocsChanged with a class number and
 * a data value, and compare the returned count of deliveries with what landed in Received.
 * Subscriptions live in the TDocProc of each test, so no state passes from one test to the next.
 */
#include "platform/deskpack/DocProc.h"

#include "tests/support/FakeObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace deskpack;

namespace {

// An object that records the events it gets.
using TListener = testfakes::TFakeClientObject<host::IClientObject>;
com::ComPtr<TListener> NewListener()
{
    return com::MakeComObject<TListener>();
}

TEST(DocProc, ChangedDocumentsReachTheSubscribersOfTheirClassWithEvent8)
{
    TDocProc proc;
    auto a = NewListener(), b = NewListener(), c = NewListener();
    // The pair limits the sink: false with 1021 takes that class alone, while true takes every
    // class whatever the number beside it.
    proc.AddNotifySink(a.Get(), {false, 1021});
    proc.AddNotifySink(a.Get(), {false, 1022});
    proc.AddNotifySink(a.Get(), {false, 1021}); // kept once
    proc.AddNotifySink(b.Get(), {false, 1022});
    proc.AddNotifySink(c.Get(), {true, 0}); // every class
    EXPECT_EQ(proc.Sinks(a.Get()).size(), 2u);

    // The 2 counts a and c: b holds 1022 only, and a's repeated 1021 adds no second delivery.
    EXPECT_EQ(proc.NotifyDocsChanged(1021, rtl::Variant("5,6")), 2);
    ASSERT_EQ(a->Received.size(), 1u);
    EXPECT_EQ(a->Received[0].Event, host::EVENT_DOCS_CHANGED);
    EXPECT_EQ(a->Received[0].Data.AsString(), "5,6");
    EXPECT_TRUE(b->Received.empty());
    EXPECT_EQ(c->Received.size(), 1u);

    EXPECT_EQ(proc.NotifyDocsChanged(7, rtl::Variant()), 1); // only the catch-all
}

TEST(DocProc, DeleteNotifySinkRemovesEverySubscriptionOfTheObject)
{
    TDocProc proc;
    auto a = NewListener(), b = NewListener();
    proc.AddNotifySink(a.Get(), {false, 1});
    proc.AddNotifySink(a.Get(), {false, 2});
    proc.AddNotifySink(b.Get(), {false, 2});
    proc.DeleteNotifySink(a.Get());
    EXPECT_FALSE(proc.IsSubscribed(a.Get()));
    EXPECT_EQ(proc.NotifyDocsChanged(2, {}), 1);
    EXPECT_TRUE(a->Received.empty());
    EXPECT_EQ(b->Received.size(), 1u);
}

TEST(DocProc, AnObjectUnsubscribedByAnEarlierHandlerIsSkipped)
{
    TDocProc proc;
    auto a = NewListener(), b = NewListener();
    proc.AddNotifySink(a.Get(), {false, 3});
    proc.AddNotifySink(b.Get(), {false, 3});
    // The handler of a runs first and removes b in the middle of the delivery, so the loop must
    // check each sink again before calling it.
    a->OnEvent = [&] { proc.DeleteNotifySink(b.Get()); };
    EXPECT_EQ(proc.NotifyDocsChanged(3, {}), 1);
    EXPECT_TRUE(b->Received.empty());
}

} // namespace
