// Fakes for the window bases' tests: a host kernel that creates child
// objects and answers requests, and small host objects that own a window
// and pass events as the framework's objects do.
#pragma once

#include "platform/com/ComServer.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"
#include "platform/xml/XmlDom.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace wintest {

struct TReceivedEvent {
    std::string SenderName;
    std::uint32_t Event;
    rtl::Variant Data;
};

// A host object owning a window; I is IClientObject, IDocument or IReference.
template <class I>
class TFakeObject : public com::TComObject<I, host::IObjectWindow>, public deskpack::IEventDispatcher {
public:
    host::ILocalKernel* Kernel = nullptr;
    host::IClientObject* Parent = nullptr;
    std::string Name, ObjName, Params;
    std::vector<std::pair<std::string, com::ComPtr<host::IClientObject>>> Children;
    std::vector<host::IClientObject*> Sinks;
    vcl::TOwnedPtr<deskpack::TStdCustomForm> Window;
    std::vector<TReceivedEvent> Received;
    int ShowCount = 0;
    bool FailShow = false;

    ~TFakeObject() override
    {
        Window.reset();
        Children.clear();
    }

    template <class F>
    static com::HRESULT Call(F&& body)
    {
        return com::SafeCall(std::forward<F>(body));
    }

    com::HRESULT Init(host::ILocalKernel* k, host::IClientObject* p, const std::string& objName,
                      const std::string& childName, const std::string& params) override
    {
        Kernel = k;
        Parent = p;
        ObjName = objName;
        Name = childName;
        Params = params;
        return com::S_OK;
    }
    com::HRESULT NotifyEvent(host::IClientObject* sender, std::uint32_t event, const rtl::Variant& data,
                             host::WordBool* handled) override
    {
        return Call([&] {
            Received.push_back({deskpack::ObjectName(sender), event, data});
            bool h = handled && *handled;
            if (Window)
                Window->NotifyEvent(sender, event, data, h);
            if (handled)
                *handled = h ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Get_Children(const std::string& name, host::IClientObject** child) override
    {
        *child = nullptr;
        for (auto& c : Children)
            if (rtl::SameText(c.first, name)) {
                *child = c.second.Get();
                (*child)->AddRef();
            }
        return com::S_OK;
    }
    com::HRESULT Set_Children(const std::string& name, host::IClientObject* child) override
    {
        SetChildCalls.push_back({name, child != nullptr});
        for (auto it = Children.begin(); it != Children.end(); ++it)
            if (rtl::SameText(it->first, name)) {
                Children.erase(it);
                break;
            }
        if (child)
            Children.emplace_back(name, com::ComPtr<host::IClientObject>(child));
        return com::S_OK;
    }
    com::HRESULT Get_Parent(host::IClientObject** p) override
    {
        *p = Parent;
        if (Parent)
            Parent->AddRef();
        return com::S_OK;
    }
    com::HRESULT Get_Name(std::string* n) override
    {
        *n = Name;
        return com::S_OK;
    }
    com::HRESULT Get_ObjName(std::string* n) override
    {
        *n = ObjName;
        return com::S_OK;
    }
    com::HRESULT Get_Application(host::ILocalKernel** k) override
    {
        *k = Kernel;
        if (Kernel)
            Kernel->AddRef();
        return com::S_OK;
    }
    com::HRESULT Show() override
    {
        return Call([&] {
            if (FailShow)
                throw rtl::Exception("Окно не показано");
            ++ShowCount;
            if (Window)
                Window->Show();
        });
    }
    com::HRESULT ShowModal(std::int32_t* r) override
    {
        *r = vcl::mrCancel;
        return com::S_OK;
    }
    com::HRESULT CloseQuery(host::WordBool* c) override
    {
        *c = host::WordTrue;
        return com::S_OK;
    }
    com::HRESULT Get_Visible(host::WordBool* v) override
    {
        *v = Window && Window->Visible() ? host::WordTrue : host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Close() override
    {
        if (Window)
            Window->Close();
        return com::S_OK;
    }
    com::HRESULT AddNotifySink(host::IClientObject* listener) override
    {
        Sinks.push_back(listener);
        return com::S_OK;
    }
    com::HRESULT Get_Window(vcl::TCustomForm** form) override
    {
        *form = Window.get();
        return com::S_OK;
    }
    // The parent first, then the sinks that are not the parent.
    void DispatchEvent(std::uint32_t event, const rtl::Variant& data) override
    {
        host::IClientObject* self = static_cast<I*>(this);
        host::WordBool handled = host::WordFalse;
        if (Parent)
            com::OleCheck(Parent->NotifyEvent(self, event, data, &handled));
        for (host::IClientObject* s : Sinks)
            if (s != Parent) {
                handled = host::WordFalse;
                com::OleCheck(s->NotifyEvent(self, event, data, &handled));
            }
    }
    host::IClientObject* AsObject() { return static_cast<I*>(this); }
    bool HasChild(const std::string& name) const
    {
        for (auto& c : Children)
            if (rtl::SameText(c.first, name))
                return true;
        return false;
    }
    std::vector<std::pair<std::string, bool>> SetChildCalls;
};

class TFakeModule : public TFakeObject<host::IClientObject> {};

class TFakeDocument : public TFakeObject<host::IDocument> {
public:
    std::vector<std::string> Records;
    bool FailSetRecord = false;
    deskpack::TStdObjectForm* Card() const { return dynamic_cast<deskpack::TStdObjectForm*>(Window.get()); }

    com::HRESULT SetRecordXML(const std::string& text) override
    {
        return Call([&] {
            if (FailSetRecord)
                throw rtl::Exception("Запись не принята");
            Records.push_back(text);
            if (Card())
                Card()->SetRecordXML(text);
        });
    }
    com::HRESULT GetRecordXML(std::string* text) override
    {
        return Call([&] { *text = Card() ? Card()->GetRecordXML() : (Records.empty() ? "" : Records.back()); });
    }
    com::HRESULT Get_ID(rtl::Currency* id) override
    {
        *id = rtl::Currency::FromInt(Card() ? Card()->ID() : 0);
        return com::S_OK;
    }
    com::HRESULT Load(rtl::Currency id) override
    {
        return Call([&] {
            if (Card())
                Card()->Load(static_cast<std::int64_t>(id.ToDouble()));
        });
    }
    com::HRESULT StoreChanged() override
    {
        return Call([&] { Card()->StoreChanged(); });
    }
    com::HRESULT StoreNew() override
    {
        return Call([&] { Card()->StoreNew(); });
    }
};

class TFakeReference : public TFakeObject<host::IReference> {
public:
    // Answers when there is no list window: field values of the choice.
    std::map<std::string, rtl::Variant> Choice;
    std::vector<std::pair<std::string, std::string>> Selects; // fields, values as text
    bool ReadOnly = false;

    deskpack::TStdListForm* List() const { return dynamic_cast<deskpack::TStdListForm*>(Window.get()); }
    deskpack::TStdItemsTreeReferenceForm* Tree() const
    {
        return dynamic_cast<deskpack::TStdItemsTreeReferenceForm*>(Window.get());
    }

    com::HRESULT Select(const std::string& fields, const rtl::Variant& values, host::WordBool* found) override
    {
        return Call([&] {
            Selects.emplace_back(fields, rtl::VarToStr(values));
            bool f = false;
            if (List())
                f = List()->SelectRows(fields, values);
            else if (Tree())
                f = Tree()->SelectRows(values);
            *found = f ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        return Call([&] { *names = List() ? List()->GetFieldNames() : Tree() ? Tree()->GetFieldNames() : ""; });
    }
    com::HRESULT Get_FieldValues(const std::string& field, rtl::Variant* value) override
    {
        return Call([&] {
            if (List())
                *value = List()->GetFieldValues(field);
            else if (Tree())
                *value = Tree()->GetFieldValues(field);
            else {
                auto it = Choice.find(field);
                if (it == Choice.end())
                    throw rtl::Exception("Нет поля " + field);
                *value = it->second;
            }
        });
    }
    com::HRESULT Get_ReadOnly(host::WordBool* r) override
    {
        *r = ReadOnly ? host::WordTrue : host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool r) override
    {
        ReadOnly = r != 0;
        return com::S_OK;
    }
};

// The host: creates children (registered on their parent) through the
// factories, answers requests by "ELEMENT/action" (loads: "DATASTORE/<provider>").
class TFakeKernel : public host::ILocalKernel {
public:
    using TAnswer = std::function<std::string(const xml::Element& request)>;
    std::map<std::string, TAnswer> Answers;
    std::vector<std::string> Requests;
    struct TCreated {
        std::string Kind, ObjName, ChildName, Params;
        host::IClientObject* Parent;
    };
    std::vector<TCreated> Created;
    bool FailCreate = false;
    // Makes the window of a new child (may leave it without one).
    std::function<void(TFakeDocument& doc)> OnNewDocument;
    std::function<void(TFakeReference& ref)> OnNewReference;
    com::ComPtr<TFakeDocument> LastDocument;
    com::ComPtr<TFakeReference> LastReference;

    TFakeKernel()
    {
        Answer("SYSTEM/load_layout", "<RESULT/>");
        Answer("SYSTEM/save_layout", "<RESULT/>");
    }
    void Answer(const std::string& key, std::string reply)
    {
        Answers[key] = [reply](const xml::Element&) { return reply; };
    }
    void Refuse(const std::string& key, std::string message)
    {
        Answers[key] = [message](const xml::Element&) -> std::string { throw rtl::Exception(message); };
    }
    static std::string KeyOf(const xml::Element& e)
    {
        if (e.nodeName() == "DATASTORE")
            return "DATASTORE/" + e.getAttribute("provider");
        return e.nodeName() + "/" + e.getAttribute("action");
    }
    // The requests of that key, parsed.
    std::vector<xml::Element> RequestsOf(const std::string& key) const
    {
        std::vector<xml::Element> result;
        for (const std::string& r : Requests) {
            xml::Element e = xml::LoadXMLDocument(r).documentElement();
            if (KeyOf(e) == key)
                result.push_back(e);
        }
        return result;
    }
    int CountOf(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& r : Requests)
            if (rtl::AnsiStartsStr(prefix, KeyOf(xml::LoadXMLDocument(r).documentElement())))
                ++n;
        return n;
    }

    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (riid == com::IID_IUnknown || riid == host::IID_ILocalKernel) {
            *ppv = static_cast<host::ILocalKernel*>(this);
            return com::S_OK;
        }
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }

    template <class T, class I>
    com::HRESULT Create(const char* kind, const std::string& objName, host::IClientObject* parent,
                        const std::string& childName, const std::string& params, I** result,
                        const std::function<void(T&)>& onNew, com::ComPtr<T>& last)
    {
        *result = nullptr;
        return com::SafeCall([&] {
            Created.push_back({kind, objName, childName, params, parent});
            if (FailCreate)
                throw rtl::Exception("Объект не создан: " + objName);
            com::ComPtr<T> obj = com::MakeComObject<T>();
            com::OleCheck(obj->Init(this, parent, objName, childName, params));
            if (onNew)
                onNew(*obj);
            if (parent)
                com::OleCheck(parent->Set_Children(childName, obj->AsObject()));
            last = obj;
            *result = static_cast<I*>(obj.Get());
            (*result)->AddRef();
        });
    }
    com::HRESULT CreateDocument(const std::string& objName, host::IClientObject* parent,
                                const std::string& childName, const std::string& params,
                                host::IDocument** doc) override
    {
        return Create<TFakeDocument>("document", objName, parent, childName, params, doc, OnNewDocument,
                                     LastDocument);
    }
    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent,
                                 const std::string& childName, const std::string& params,
                                 host::IReference** ref) override
    {
        return Create<TFakeReference>("reference", objName, parent, childName, params, ref, OnNewReference,
                                      LastReference);
    }
    com::HRESULT CreateProcessor(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IProcessor** p) override
    {
        *p = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                              host::IClientObject** o) override
    {
        *o = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT FindObject(const std::string&, host::IClientObject** obj) override
    {
        *obj = nullptr;
        return com::S_OK;
    }
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override
    {
        Requests.push_back(request);
        return com::SafeCall([&] {
            const xml::Document doc = xml::LoadXMLDocument(request);
            const std::string key = KeyOf(doc.documentElement());
            auto it = Answers.find(key);
            if (it == Answers.end())
                throw rtl::Exception("Неизвестный запрос: " + key);
            *reply = it->second(doc.documentElement());
        });
    }
};

// Every test: a kernel installed for the process, the user's rights seeded
// (all references open), a scripted user, clean modules.
class TWindowTest {
public:
    TWindowTest() : FScope(&Kernel), FAgentScope(User)
    {
        Reset();
        deskpack::SysDM().SetSysRight(deskpack::RightReferencesAll);
    }
    ~TWindowTest() { Reset(); }
    static void Reset()
    {
        deskpack::SysDM().Reset();
        deskpack::UserSettings().Clear();
    }
    TFakeKernel Kernel;
    vcl::TScriptedUserAgent User;

    // A module object with the kernel, holding a window.
    com::ComPtr<TFakeModule> MakeModule(const std::string& name = "BOOK")
    {
        com::ComPtr<TFakeModule> m = com::MakeComObject<TFakeModule>();
        m->Init(&Kernel, nullptr, name, "", "");
        return m;
    }

private:
    nucpack::TKernelScope FScope;
    vcl::TUserAgentScope FAgentScope;
};

} // namespace wintest
