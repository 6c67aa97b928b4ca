// The host's type library as C++: the interfaces the module's objects
// implement (IClientObject, IReference, IDocument, IProcessor) and the host
// application interface ILocalKernel. Shared by the module and the host.
//
// Every method returns an HRESULT; failures carry their message as error
// information (see com/SafeCall.h). Strings cross as UTF-8, variants as
// rtl::Variant, 16-bit Booleans as WordBool (0 false, any other value true).
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/ComPtr.h"
#include "platform/rtl/Variant.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl {
class TCustomForm;
}

namespace host {

using com::HRESULT;
using WordBool = std::int16_t;
constexpr WordBool WordTrue = -1;
constexpr WordBool WordFalse = 0;

extern const com::GUID LIBID_MainController; // {0D9DC269-3797-4586-9097-D2D086BA5FD8}
extern const com::IID IID_IClientObject;     // {FCB772D7-A6DB-4492-AD72-F520D25AAB32}
extern const com::IID IID_IDocument;         // {797E538F-01E6-4A30-ADA9-7C59F042038A}
extern const com::IID IID_IReference;        // {0FE98B3F-ED3C-4608-90AD-C7BC034430AF}
extern const com::IID IID_IProcessor;        // {4D1B2D20-95A5-4222-9A7F-E14FABD0F1F7}
extern const com::IID IID_ILocalKernel;
extern const com::IID IID_IObjectWindow;
extern const com::IID IID_IRowKernel;

// Event numbers of NotifyEvent.
enum : std::uint32_t {
    EVENT_SAVED = 0,          // a child card saved / a child reference selected
    EVENT_LAWACT_CHANGED = 1, // the legal-act book reports a change
    EVENT_CHILD_PARAMS = 4,   // a card hands an open child list new parameters
    EVENT_DOCS_CHANGED = 8,   // the document notifier reports changed documents
    EVENT_PRICE_CHANGED = 12, // a price book reports a changed price
};

struct ILocalKernel;

struct IClientObject : com::IUnknown {
    // Runs once after creation: the kernel, the parent (may be null), the
    // host object name (the reference name the host created it under), the
    // child name on the parent, and the call-parameter text.
    virtual HRESULT Init(ILocalKernel* kernel, IClientObject* parent, const std::string& objName,
                         const std::string& childName, const std::string& params) = 0;
    virtual HRESULT NotifyEvent(IClientObject* sender, std::uint32_t event, const rtl::Variant& data,
                                WordBool* handled) = 0;
    // The child registered under the name, or null (S_OK either way).
    virtual HRESULT Get_Children(const std::string& name, IClientObject** child) = 0;
    // Registers the child under the name; a null child detaches it.
    virtual HRESULT Set_Children(const std::string& name, IClientObject* child) = 0;
    virtual HRESULT Get_Parent(IClientObject** parent) = 0;
    virtual HRESULT Get_Name(std::string* name) = 0;
    virtual HRESULT Get_ObjName(std::string* name) = 0;
    virtual HRESULT Get_Application(ILocalKernel** kernel) = 0;
    virtual HRESULT Show() = 0;
    virtual HRESULT ShowModal(std::int32_t* modalResult) = 0;
    virtual HRESULT CloseQuery(WordBool* canClose) = 0;
    virtual HRESULT Get_Visible(WordBool* visible) = 0;
    virtual HRESULT Close() = 0;
    // The listener's window receives this object's events.
    virtual HRESULT AddNotifySink(IClientObject* listener) = 0;

protected:
    ~IClientObject() = default;
};

struct IDocument : IClientObject {
    // The record to open: an element with DocAction "Insert" or "Edit".
    virtual HRESULT SetRecordXML(const std::string& xml) = 0;
    // The record the card holds (after it reported event 0).
    virtual HRESULT GetRecordXML(std::string* xml) = 0;
    virtual HRESULT Get_ID(rtl::Currency* id) = 0;
    virtual HRESULT Load(rtl::Currency id) = 0;
    // Sends the record the card holds to the server as a change of an
    // existing record, respectively as a new record.
    virtual HRESULT StoreChanged() = 0;
    virtual HRESULT StoreNew() = 0;

protected:
    ~IDocument() = default;
};

struct IReference : IClientObject {
    // Preselects: field names joined by ";", values as one variant or a
    // variant array; found tells whether a row matched.
    virtual HRESULT Select(const std::string& fieldNames, const rtl::Variant& values, WordBool* found) = 0;
    virtual HRESULT Get_FieldNames(std::string* names) = 0;
    // The field of the chosen row; a comma-separated list for several rows.
    virtual HRESULT Get_FieldValues(const std::string& fieldName, rtl::Variant* value) = 0;
    virtual HRESULT Get_ReadOnly(WordBool* readOnly) = 0;
    virtual HRESULT Set_ReadOnly(WordBool readOnly) = 0;

protected:
    ~IReference() = default;
};

struct IProcessor : com::IUnknown {
    // True (WordTrue in *confirmed) when the user confirmed; the result text
    // then holds one XML element whose attributes carry the choice.
    virtual HRESULT Process(const rtl::Variant& a, const rtl::Variant& b, const rtl::Variant& c, std::string* result,
                            WordBool* confirmed) = 0;

protected:
    ~IProcessor() = default;
};

// Not part of the host's type library: our host's own way to reach the
// window an object shows, so that it can drive and print it. The platform
// is shared by host and module, so the form pointer is valid on both sides.
struct IObjectWindow : com::IUnknown {
    // The object's window, or null while it has none.
    virtual HRESULT Get_Window(vcl::TCustomForm** form) = 0;

protected:
    ~IObjectWindow() = default;
};

// Not part of the host's type library: our host hands the rows of a store
// load to the module one by one, so that neither side holds the reply of
// every row as one text. The rows are the row elements the reply of ExecXML
// would hold, in its order.
struct IXMLRowSink {
    // How many rows follow, when the host knows it before the first.
    virtual void Expect(std::size_t rows) = 0;
    // One row element as text (valid during the call); false stops the load.
    virtual bool Row(const char* text, std::size_t length) = 0;
    // Rows in one text (valid during the call), row i ending at ends[i], the
    // first starting at text; false stops the load, and the rows after the
    // one refused are not taken. The host hands rows so where it has them
    // together; by default they go to Row one by one.
    virtual bool Rows(const char* text, const std::size_t* ends, std::size_t count)
    {
        std::size_t from = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!Row(text + from, ends[i] - from))
                return false;
            from = ends[i];
        }
        return true;
    }

protected:
    ~IXMLRowSink() = default;
};

struct IRowKernel : com::IUnknown {
    // Runs a store load (DATASTORE action="load") as ExecXML would, its rows
    // to the sink; *head is the reply without its rows (<DATA RECORD_COUNT="n"/>).
    // S_FALSE when the host answers the request only as text (nothing was
    // sent; use ExecXML). A server error, or a sink that stopped, fails as
    // ExecXML fails.
    virtual HRESULT ExecXMLRows(const std::string& request, IXMLRowSink* sink, std::string* head) = 0;

protected:
    ~IRowKernel() = default;
};

// The host application as the module sees it.
struct ILocalKernel : com::IUnknown {
    // Creation by reference name (the host object name); the child is
    // registered on the parent under childName.
    virtual HRESULT CreateDocument(const std::string& objName, IClientObject* parent, const std::string& childName,
                                   const std::string& params, IDocument** doc) = 0;
    virtual HRESULT CreateReference(const std::string& objName, IClientObject* parent, const std::string& childName,
                                    const std::string& params, IReference** ref) = 0;
    virtual HRESULT CreateProcessor(const std::string& objName, IClientObject* parent, const std::string& childName,
                                    const std::string& params, IProcessor** proc) = 0;
    virtual HRESULT CreateModule(const std::string& objName, IClientObject* parent, const std::string& childName,
                                 const std::string& params, IClientObject** obj) = 0;
    // An open object by its name, or null.
    virtual HRESULT FindObject(const std::string& name, IClientObject** obj) = 0;
    // Sends a request to the application server and gives its reply; a
    // server error fails with the server's message as error information.
    virtual HRESULT ExecXML(const std::string& request, std::string* reply) = 0;

protected:
    ~ILocalKernel() = default;
};

} // namespace host

KADREF_DECLARE_INTERFACE_ID(host::IClientObject, host::IID_IClientObject);
KADREF_DECLARE_DERIVED_INTERFACE_ID(host::IDocument, host::IClientObject, host::IID_IDocument);
KADREF_DECLARE_DERIVED_INTERFACE_ID(host::IReference, host::IClientObject, host::IID_IReference);
KADREF_DECLARE_INTERFACE_ID(host::IProcessor, host::IID_IProcessor);
KADREF_DECLARE_INTERFACE_ID(host::IObjectWindow, host::IID_IObjectWindow);
KADREF_DECLARE_INTERFACE_ID(host::ILocalKernel, host::IID_ILocalKernel);
KADREF_DECLARE_INTERFACE_ID(host::IRowKernel, host::IID_IRowKernel);
