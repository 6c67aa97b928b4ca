// Host objects for tests: a client object that keeps what the host gives
// it (kernel, parent, names, parameters), its children and listeners, and
// records every event it is told. A test derives from it to give the
// object a window or the rest of IDocument / IReference.
//
//     auto sink = com::MakeComObject<testfakes::TEventRecorder>();
//     com::OleCheck(ref->AddNotifySink(sink.Get()));
//     ...
//     EXPECT_EQ(sink->Count(host::EVENT_SAVED), 1);
#pragma once

#include "platform/com/ComServer.h"
#include "platform/com/SafeCall.h"
#include "platform/host/MainController.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace testfakes {

// One event an object was told.
struct TEvent {
    host::IClientObject* Sender; // not held
    std::string SenderName;      // the sender's Get_Name
    std::uint32_t Event;
    rtl::Variant Data;
};

// I is IClientObject, IDocument or IReference; Extra are further interfaces
// the object answers (their methods are the deriving class's).
template <class I, class... Extra>
class TFakeClientObject : public com::TComObject<I, Extra...> {
public:
    host::ILocalKernel* Kernel = nullptr;
    host::IClientObject* Parent = nullptr;
    std::string Name, ObjName, Params;
    std::vector<std::pair<std::string, com::ComPtr<host::IClientObject>>> Children;
    // Each Set_Children: the name, and whether a child was given.
    std::vector<std::pair<std::string, bool>> SetChildCalls;
    std::vector<host::IClientObject*> Sinks; // not held
    std::vector<TEvent> Received;
    // Runs after an event is recorded.
    std::function<void()> OnEvent;
    int ShowCount = 0;
    bool FailShow = false;
    std::int32_t ModalResult = 0;

    ~TFakeClientObject() override { Children.clear(); }

    host::IClientObject* AsObject() { return static_cast<I*>(this); }
    bool HasChild(const std::string& name) const { return FindChild(name) != Children.end(); }
    // How many times the event came.
    int Count(std::uint32_t event) const
    {
        return static_cast<int>(
            std::count_if(Received.begin(), Received.end(), [event](const TEvent& e) { return e.Event == event; }));
    }

    template <class F>
    static com::HRESULT Call(F&& body)
    {
        return com::SafeCall(std::forward<F>(body));
    }

    // ---- IClientObject
    com::HRESULT Init(host::ILocalKernel* kernel, host::IClientObject* parent, const std::string& objName,
                      const std::string& childName, const std::string& params) override
    {
        Kernel = kernel;
        Parent = parent;
        ObjName = objName;
        Name = childName;
        Params = params;
        return com::S_OK;
    }
    com::HRESULT NotifyEvent(host::IClientObject* sender, std::uint32_t event, const rtl::Variant& data,
                             host::WordBool*) override
    {
        return Call([&] { Record(sender, event, data); });
    }
    com::HRESULT Get_Children(const std::string& name, host::IClientObject** child) override
    {
        if (!child)
            return com::E_POINTER;
        *child = nullptr;
        auto it = FindChild(name);
        if (it != Children.end())
            it->second.CopyTo(child);
        return com::S_OK;
    }
    com::HRESULT Set_Children(const std::string& name, host::IClientObject* child) override
    {
        SetChildCalls.push_back({name, child != nullptr});
        auto it = FindChild(name);
        if (it != Children.end())
            Children.erase(it);
        if (child)
            Children.emplace_back(name, com::ComPtr<host::IClientObject>(child));
        return com::S_OK;
    }
    com::HRESULT Get_Parent(host::IClientObject** parent) override { return Give(Parent, parent); }
    com::HRESULT Get_Name(std::string* name) override { return Give(Name, name); }
    com::HRESULT Get_ObjName(std::string* name) override { return Give(ObjName, name); }
    com::HRESULT Get_Application(host::ILocalKernel** kernel) override { return Give(Kernel, kernel); }
    com::HRESULT Show() override
    {
        return Call([&] {
            if (FailShow)
                throw rtl::Exception("Окно не показано");
            ++ShowCount;
        });
    }
    com::HRESULT ShowModal(std::int32_t* modalResult) override { return Give(ModalResult, modalResult); }
    com::HRESULT CloseQuery(host::WordBool* canClose) override { return Give(host::WordTrue, canClose); }
    com::HRESULT Get_Visible(host::WordBool* visible) override { return Give(host::WordFalse, visible); }
    com::HRESULT Close() override { return com::S_OK; }
    com::HRESULT AddNotifySink(host::IClientObject* listener) override
    {
        Sinks.push_back(listener);
        return com::S_OK;
    }

protected:
    void Record(host::IClientObject* sender, std::uint32_t event, const rtl::Variant& data)
    {
        std::string senderName;
        if (sender && com::FAILED(sender->Get_Name(&senderName)))
            senderName.clear();
        Received.push_back({sender, senderName, event, data});
        if (OnEvent)
            OnEvent();
    }

private:
    auto FindChild(const std::string& name) const
    {
        return std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return SameName(c.first, name); });
    }
    auto FindChild(const std::string& name)
    {
        return std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return SameName(c.first, name); });
    }
    static bool SameName(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }
    template <class T, class U>
    static com::HRESULT Give(const T& value, U* out)
    {
        if (!out)
            return com::E_POINTER;
        *out = value;
        if constexpr (std::is_pointer_v<U>)
            if (*out)
                (*out)->AddRef();
        return com::S_OK;
    }
};

// An object that only listens: registered with AddNotifySink (or given as a
// parent), it records every event it is told.
class TEventRecorder : public TFakeClientObject<host::IClientObject> {
public:
    TEventRecorder()
    {
        Name = "EventRecorder";
        ObjName = "EventRecorder";
    }
    const std::vector<TEvent>& Events() const { return Received; }
};

} // namespace testfakes
