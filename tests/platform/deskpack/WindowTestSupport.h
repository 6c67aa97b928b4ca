// Fakes for the window bases' tests, over the shared fakes: a host kernel
// that also creates child objects, and host objects that own a window and
// pass events as the framework's objects do.
#pragma once

#include "tests/support/DeskFixture.h"
#include "tests/support/FakeKernel.h"
#include "tests/support/FakeObjects.h"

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
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserAgent.h"
#include "platform/xml/XmlDom.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace wintest {

using TReceivedEvent = testfakes::TEvent;

// A host object owning a window; I is IClientObject, IDocument or IReference.
// The window gets the object's events and shows and closes with it.
template <class I>
class TFakeObject : public testfakes::TFakeClientObject<I, host::IObjectWindow>, public deskpack::IEventDispatcher {
    using TBase = testfakes::TFakeClientObject<I, host::IObjectWindow>;

public:
    using TBase::Call;
    using TBase::Parent;
    using TBase::Sinks;
    // May stay empty. The event, show and close paths then skip the window, and the object acts as
    // a plain recorder of events.
    vcl::TOwnedPtr<deskpack::TStdCustomForm> Window;

    // Starting from mrCancel means that an object nobody has given a result counts as cancelled.
    // The this-> is required because the member sits in a base that depends on I.
    TFakeObject() { this->ModalResult = vcl::mrCancel; }
    ~TFakeObject() override
    {
        // The window goes first, while the children still exist, so code that runs during its
        // destruction can still reach them.
        Window.reset();
        this->Children.clear();
    }

    com::HRESULT NotifyEvent(host::IClientObject* sender, std::uint32_t event, const rtl::Variant& data,
                             host::WordBool* handled) override
    {
        return Call([&] {
            // Recorded before the window sees it, so the event is on record even when the window's
            // handler throws.
            this->Record(sender, event, data);
            // handled carries a value in and out, and may be null, which reads as false. A true
            // set by an earlier receiver reaches the window through h, the window may change it,
            // and the result is written back only if there is a place for it.
            bool h = handled && *handled;
            if (Window)
                Window->NotifyEvent(sender, event, data, h);
            if (handled)
                *handled = h ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Show() override
    {
        const com::HRESULT hr = TBase::Show();
        // A refused Show in the base returns here, so the window is never shown for an object that
        // failed to show.
        if (com::FAILED(hr))
            return hr;
        return Call([&] {
            if (Window)
                Window->Show();
        });
    }
    // Visibility is taken from the window alone: an object without one reports false even after a
    // successful Show.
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
    // Lends the pointer without giving up ownership; the result is null when there is no window.
    com::HRESULT Get_Window(vcl::TCustomForm** form) override
    {
        *form = Window.get();
        return com::S_OK;
    }
    // The parent first, then the sinks that are not the parent.
    void DispatchEvent(std::uint32_t event, const rtl::Variant& data) override
    {
        host::IClientObject* self = this->AsObject();
        // Cleared again for each sink below, so one receiver's answer is not taken for the next
        // one's.
        host::WordBool handled = host::WordFalse;
        if (Parent)
            com::OleCheck(Parent->NotifyEvent(self, event, data, &handled));
        // A parent that is also listed as a sink would otherwise get the event twice. OleCheck
        // throws on a failed call, so a receiver that fails keeps the event from those after it.
        for (host::IClientObject* s : Sinks)
            if (s != Parent) {
                handled = host::WordFalse;
                com::OleCheck(s->NotifyEvent(self, event, data, &handled));
            }
    }
};

class TFakeModule : public TFakeObject<host::IClientObject> {};

// With a card as its window, the document passes records and loads to it; without one it serves as
// a simple store that hands back the last record it accepted.
class TFakeDocument : public TFakeObject<host::IDocument> {
public:
    // Accepted texts in the order of the calls, whether or not there is a card.
    std::vector<std::string> Records;
    bool FailSetRecord = false;
    // Null both for an empty Window and for a window of another kind, so callers treat the two
    // cases alike.
    deskpack::TStdObjectForm* Card() const { return dynamic_cast<deskpack::TStdObjectForm*>(Window.get()); }

    com::HRESULT SetRecordXML(const std::string& text) override
    {
        return Call([&] {
            // Thrown before the text is stored, so a refused record leaves no trace in Records or
            // in the card.
            if (FailSetRecord)
                throw rtl::Exception("Запись не принята");
            Records.push_back(text);
            if (Card())
                Card()->SetRecordXML(text);
        });
    }
    com::HRESULT GetRecordXML(std::string* text) override
    {
        // The card's text is asked for anew on each call and may differ from the last record set.
        // Without a card or any record the text is empty.
        return Call([&] { *text = Card() ? Card()->GetRecordXML() : (Records.empty() ? "" : Records.back()); });
    }
    // Without a card the ID is 0.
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

// Answers from a list window or, failing that, from a tree window. Without either, field values
// come from Choice, so a test can play the user's choice with no window at all.
class TFakeReference : public TFakeObject<host::IReference> {
public:
    // Answers when there is no list window: field values of the choice.
    std::map<std::string, rtl::Variant> Choice;
    // Filled by each Select before a window is asked, so searches that find nothing are listed as
    // well.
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
            // Stays false without a list or tree: the call itself succeeds and only reports that
            // no row was found.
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
        // Without a window the names are empty, even when Choice holds fields.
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
                // The lookup in Choice is exact, including case. An unknown field raises an error
                // that names it, so a wrong field name in a test does not pass as an empty value.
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
        // Any value other than 0 counts as true, not just WordTrue.
        ReadOnly = r != 0;
        return com::S_OK;
    }
};

// A card with one edit that shows and writes one attribute of the record.
class TOneFieldCard : public deskpack::TStdDocumentForm {
public:
    TOneFieldCard(const std::string& editName, std::string attribute) : FAttribute(std::move(attribute))
    {
        // The card is passed twice, in two roles: as the owner in the constructor and as the
        // parent in SetParent.
        Edit = new vcl::TEdit(this);
        Edit->SetName(editName);
        Edit->SetParent(this);
    }
    void XMLToForm(xml::Element& e) override
    {
        TStdDocumentForm::XMLToForm(e);
        Edit->SetText(e.getAttribute(FAttribute));
    }
    void FormToXML(xml::Element& e) override
    {
        // The base writes first, so the edit's text wins if both write the same attribute.
        TStdDocumentForm::FormToXML(e);
        e.setAttribute(FAttribute, Edit->Text());
    }
    vcl::TEdit* Edit;

private:
    std::string FAttribute;
};

// The host: creates children (registered on their parent) through the
// factories, answers requests by "ELEMENT/action" (loads: "DATASTORE/<provider>").
class TFakeKernel : public testfakes::TFakeKernel {
public:
    // One entry for each attempt to create a child, failed ones included. Parent is a bare pointer
    // that keeps nothing alive; it is there for comparison.
    struct TCreated {
        std::string Kind, ObjName, ChildName, Params;
        host::IClientObject* Parent;
    };
    std::vector<TCreated> Created;
    // Makes creation fail after the attempt has been logged but before any object exists.
    bool FailCreate = false;
    // Makes the window of a new child (may leave it without one).
    std::function<void(TFakeDocument& doc)> OnNewDocument;
    std::function<void(TFakeReference& ref)> OnNewReference;
    // Holds a reference, so a test can still inspect the child after the tested code has released
    // it. The next child of the same kind replaces it.
    com::ComPtr<TFakeDocument> LastDocument;
    com::ComPtr<TFakeReference> LastReference;

    TFakeKernel()
    {
        // Windows that load or save their layout get an empty answer, so tests need not script one
        // each time.
        Answer("SYSTEM/load_layout", "<RESULT/>");
        Answer("SYSTEM/save_layout", "<RESULT/>");
    }

    template <class T, class I>
    com::HRESULT Create(const char* kind, const std::string& objName, host::IClientObject* parent,
                        const std::string& childName, const std::string& params, I** result,
                        const std::function<void(T&)>& onNew, com::ComPtr<T>& last)
    {
        *result = nullptr;
        // The result is already null here, so a failure at any step below leaves the caller with
        // null. Init comes before onNew, which can therefore build the window from an object that
        // has its names and parameters. Registration on the parent follows, so the parent receives
        // a child whose window is in place. The AddRef at the end is the caller's own reference,
        // apart from the one kept in last.
        return com::SafeCall([&] {
            Created.push_back({kind, objName, childName, params, parent});
            if (FailCreate)
                throw rtl::Exception("Объект не создан: " + objName);
            com::ComPtr<T> obj = com::MakeComObject<T>();
            com::OleCheck(obj->Init(this, parent, objName, childName, params));
            if (onNew)
                onNew(*obj);
            // A child without a parent is allowed and is simply not registered anywhere.
            if (parent)
                com::OleCheck(parent->Set_Children(childName, obj->AsObject()));
            last = obj;
            *result = static_cast<I*>(obj.Get());
            (*result)->AddRef();
        });
    }
    com::HRESULT CreateDocument(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                const std::string& params, host::IDocument** doc) override
    {
        // Only the object type is named; the interface type follows from the doc argument.
        return Create<TFakeDocument>("document", objName, parent, childName, params, doc, OnNewDocument, LastDocument);
    }
    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IReference** ref) override
    {
        return Create<TFakeReference>("reference", objName, parent, childName, params, ref, OnNewReference,
                                      LastReference);
    }
};

// Every test: a kernel installed for the process, clean modules, the
// user's rights seeded (all references open), a scripted user.
class TWindowTest : public testfakes::TDeskFixture<TFakeKernel> {
public:
    // The right is seeded directly, so a test need not script an answer for the user's rights.
    TWindowTest() : FAgentScope(User) { deskpack::SysDM().SetSysRight(deskpack::RightReferencesAll); }
    vcl::TScriptedUserAgent User;

    // A module object with the kernel, holding a window.
    com::ComPtr<TFakeModule> MakeModule(const std::string& name = "BOOK")
    {
        // Window is left empty for the test to fill. The module has no parent, so the events it
        // dispatches go to its sinks alone.
        com::ComPtr<TFakeModule> m = com::MakeComObject<TFakeModule>();
        m->Init(&Kernel, nullptr, name, "", "");
        return m;
    }

private:
    // Must stay declared after User: members are destroyed in reverse order, so the scope ends
    // while the agent it refers to still exists.
    vcl::TUserAgentScope FAgentScope;
};

} // namespace wintest
