#include "platform/deskpack/DocProc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace deskpack;

namespace {

// An object that records the events it gets.
class TListener : public host::IClientObject {
public:
    struct TEvent {
        host::IClientObject* Sender;
        std::uint32_t Event;
        rtl::Variant Data;
    };
    std::vector<TEvent> Events;
    std::function<void()> OnEvent;

    com::HRESULT QueryInterface(com::REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    com::HRESULT Init(host::ILocalKernel*, host::IClientObject*, const std::string&, const std::string&,
                      const std::string&) override
    {
        return com::S_OK;
    }
    com::HRESULT NotifyEvent(host::IClientObject* sender, std::uint32_t event, const rtl::Variant& data,
                             host::WordBool*) override
    {
        Events.push_back({sender, event, data});
        if (OnEvent)
            OnEvent();
        return com::S_OK;
    }
    com::HRESULT Get_Children(const std::string&, host::IClientObject** c) override
    {
        *c = nullptr;
        return com::S_OK;
    }
    com::HRESULT Set_Children(const std::string&, host::IClientObject*) override { return com::S_OK; }
    com::HRESULT Get_Parent(host::IClientObject** p) override
    {
        *p = nullptr;
        return com::S_OK;
    }
    com::HRESULT Get_Name(std::string*) override { return com::S_OK; }
    com::HRESULT Get_ObjName(std::string*) override { return com::S_OK; }
    com::HRESULT Get_Application(host::ILocalKernel** k) override
    {
        *k = nullptr;
        return com::S_OK;
    }
    com::HRESULT Show() override { return com::S_OK; }
    com::HRESULT ShowModal(std::int32_t*) override { return com::S_OK; }
    com::HRESULT CloseQuery(host::WordBool*) override { return com::S_OK; }
    com::HRESULT Get_Visible(host::WordBool*) override { return com::S_OK; }
    com::HRESULT Close() override { return com::S_OK; }
    com::HRESULT AddNotifySink(host::IClientObject*) override { return com::S_OK; }
};

TEST(DocProc, ChangedDocumentsReachTheSubscribersOfTheirClassWithEvent8)
{
    TDocProc proc;
    TListener a, b, c;
    proc.AddNotifySink(&a, {false, 1021});
    proc.AddNotifySink(&a, {false, 1022});
    proc.AddNotifySink(&a, {false, 1021}); // kept once
    proc.AddNotifySink(&b, {false, 1022});
    proc.AddNotifySink(&c, {true, 0});     // every class
    EXPECT_EQ(proc.Sinks(&a).size(), 2u);

    EXPECT_EQ(proc.NotifyDocsChanged(1021, rtl::Variant("5,6")), 2);
    ASSERT_EQ(a.Events.size(), 1u);
    EXPECT_EQ(a.Events[0].Event, host::EVENT_DOCS_CHANGED);
    EXPECT_EQ(a.Events[0].Data.AsString(), "5,6");
    EXPECT_TRUE(b.Events.empty());
    EXPECT_EQ(c.Events.size(), 1u);

    EXPECT_EQ(proc.NotifyDocsChanged(7, rtl::Variant()), 1); // only the catch-all
}

TEST(DocProc, DeleteNotifySinkRemovesEverySubscriptionOfTheObject)
{
    TDocProc proc;
    TListener a, b;
    proc.AddNotifySink(&a, {false, 1});
    proc.AddNotifySink(&a, {false, 2});
    proc.AddNotifySink(&b, {false, 2});
    proc.DeleteNotifySink(&a);
    EXPECT_FALSE(proc.IsSubscribed(&a));
    EXPECT_EQ(proc.NotifyDocsChanged(2, {}), 1);
    EXPECT_TRUE(a.Events.empty());
    EXPECT_EQ(b.Events.size(), 1u);
}

TEST(DocProc, AnObjectUnsubscribedByAnEarlierHandlerIsSkipped)
{
    TDocProc proc;
    TListener a, b;
    proc.AddNotifySink(&a, {false, 3});
    proc.AddNotifySink(&b, {false, 3});
    a.OnEvent = [&] { proc.DeleteNotifySink(&b); };
    EXPECT_EQ(proc.NotifyDocsChanged(3, {}), 1);
    EXPECT_TRUE(b.Events.empty());
}

} // namespace
