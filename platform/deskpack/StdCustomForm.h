// The root of the framework's windows: a form that belongs to an object of
// the host (a module, reference or document object), takes that object's
// events and opens other books as child objects of it.
//
// A window is created with no owner; the object that creates it keeps it and
// frees it with itself. The window holds its object without a reference (the
// object outlives it).
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/deskpack/DeskIntf.h"
#include "platform/host/MainController.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Forms.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace nucpack {
class TNDataStore;
}

namespace deskpack {

// Objects of the framework answer this so that their windows can report an
// event to whoever opened the object (its parent and its notify sinks).
// TClientObject implements it with its DispatchEvent.
class IEventDispatcher {
public:
    virtual void DispatchEvent(std::uint32_t Event, const rtl::Variant& Data) = 0;

protected:
    ~IEventDispatcher() = default;
};

// Reports an event of the object to whoever opened it: through the object's
// IEventDispatcher when it answers one, otherwise as NotifyEvent(Obj, Event,
// Data) to the object's parent. Nothing happens for a null object.
void DispatchObjectEvent(host::IClientObject* Obj, std::uint32_t Event, const rtl::Variant& Data);

// The error of a child's answer whose row left the detail store meanwhile
// (%d: the row ID).
inline constexpr const char* SRowIDNotFound = "Не найдена запись в провайдере данных с RowID = %d";

// ---- child objects (a window that opens another book as its sub-window)

// The host of an object (Get_Application); raises EInvalidOperation when
// there is no object or it has no kernel.
host::ILocalKernel* ObjectKernel(host::IClientObject* Owner);
// The child registered on the owner under the name, or null.
com::ComPtr<host::IClientObject> FindChildObject(host::IClientObject* Owner, const std::string& ChildName);
// Removes the child from the owner (Set_Children with no object).
void DetachChildObject(host::IClientObject* Owner, const std::string& ChildName);
// Opens a card of another book as a child of the owner: the child of that
// name when there is one (it must be a document), else a new one through the
// host (CreateDocument with the reference name, the owner, the child name
// and the parameter text); gives it the record (SetRecordXML), shows it and
// registers the owner for its events (AddNotifySink). Any failure detaches
// the child and passes the error on.
com::ComPtr<host::IDocument> OpenChildDocument(host::IClientObject* Owner, const std::string& ChildRefName,
                                               const std::string& ChildName, const xml::Element& Record,
                                               const std::string& ChildParams = {});
// The same with the record as text, handed to the child as it is (a record
// built as literal text keeps every byte).
com::ComPtr<host::IDocument> OpenChildDocumentText(host::IClientObject* Owner, const std::string& ChildRefName,
                                                   const std::string& ChildName, const std::string& RecordText,
                                                   const std::string& ChildParams = {});
// Opens another book's reference object as a child of the owner in the same
// way; with field names it is asked to preselect those values (Select)
// before it is shown.
com::ComPtr<host::IReference> OpenChildReference(host::IClientObject* Owner, const std::string& ChildRefName,
                                                 const std::string& ChildName, const std::string& ChildParams = {},
                                                 const std::string& SelectFields = {},
                                                 const rtl::Variant& SelectValues = {});
// The record element for a child card, in a document of its own: named after
// the child's reference name; for an existing row (RowID > 0) filled from the
// store row of that row ID (ENError with NotFoundMessage when it is gone),
// for a new one with a fresh ID from Gen_ID; DocAction "Edit" or "Insert".
xml::Element MakeChildRecord(const std::string& ChildRefName, const nucpack::TNDataStore* Store, std::int64_t RowID,
                             const std::string& NotFoundMessage = SRowIDNotFound);
// The record a child card holds (GetRecordXML), parsed.
xml::Element ChildRecord(host::IDocument* Child);
// Merges a child's row into a detail store: RowID <= 0 appends it
// (AddXMLRow), otherwise the row of that row ID is overwritten
// (UpdateXMLRow); a row that is gone raises ENError (NotFoundMessage with the
// row ID, code -1). Gives the row's index, -1 when the store's violation
// handler dropped a new row.
int MergeChildRow(nucpack::TNDataStore& Store, const xml::Element& Row, std::int64_t RowID,
                  const std::string& NotFoundMessage = SRowIDNotFound);
// The child name of an object (Get_Name), "" when it has none.
std::string ObjectName(host::IClientObject* Obj);

// The store row whose field equals the value (converted to the field's
// type): through an index over the field when the store has one, else by a
// scan; -1 when none.
int FindStoreRow(const nucpack::TNDataStore& Store, const std::string& FieldName, const rtl::Variant& Value);

// Shows an exception as the framework does: EAbort silently, everything else
// in an error box (0x10) with its message.
void ShowException(const std::exception& Error);

// Runs the body; what it throws is shown (ShowException) instead of let out.
template <class F>
void RunShowingErrors(const F& Body)
{
    try {
        Body();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

// An event handler (actions, clicks) that runs the body in that way.
template <class F>
vcl::TNotifyEvent ShowingErrors(F Body)
{
    return [Body](vcl::TObject*) { RunShowingErrors(Body); };
}

// The components the owner owns, in their order: a copy to walk while
// handlers may free some of them.
std::vector<vcl::TComponent*> OwnedComponents(const vcl::TComponent& Owner);

class TStdCustomForm : public vcl::TForm, public INotifyHandler {
public:
    explicit TStdCustomForm(vcl::TComponent* AOwner = nullptr);
    ~TStdCustomForm() override;

    // The window's own object (null before Init).
    host::IClientObject* GetObj() const { return FObj; }
    // The reference name the window works for ("REFINRATE").
    const std::string& RefName() const { return FRefName; }
    // The call-parameter text and its name=value pairs (keys without regard
    // to case; text that is not call-parameter text gives no pairs).
    const std::string& CallParams() const { return FCallParams; }
    const rtl::TCallParams& Params() const { return FParams; }

    // Binds a plain window to its object and keeps the call parameters.
    virtual void Init(host::IClientObject* Obj, const std::string& Params);
    // The events of the own object (its children's answers among them). The
    // base hands them to the frames and reference edits the window owns
    // (INotifyHandler components) until one sets Handled; overrides call it
    // first.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // Reports an event of the own object to whoever opened it.
    void DispatchEvent(std::uint32_t Event, const rtl::Variant& Data);

    // The host of the own object (see ObjectKernel).
    host::ILocalKernel* Kernel() const { return ObjectKernel(FObj); }

    // ---- child objects of the own object (see the free functions above)
    com::ComPtr<host::IClientObject> FindChild(const std::string& ChildName) const
    {
        return FindChildObject(FObj, ChildName);
    }
    void DetachChild(const std::string& ChildName) { DetachChildObject(FObj, ChildName); }
    com::ComPtr<host::IDocument> OpenChildDocument(const std::string& ChildRefName, const std::string& ChildName,
                                                   const xml::Element& Record, const std::string& ChildParams = {})
    {
        return deskpack::OpenChildDocument(FObj, ChildRefName, ChildName, Record, ChildParams);
    }
    com::ComPtr<host::IReference> OpenChildReference(const std::string& ChildRefName, const std::string& ChildName,
                                                     const std::string& ChildParams = {},
                                                     const std::string& SelectFields = {},
                                                     const rtl::Variant& SelectValues = {})
    {
        return deskpack::OpenChildReference(FObj, ChildRefName, ChildName, ChildParams, SelectFields, SelectValues);
    }

protected:
    void SetObj(host::IClientObject* Obj) { FObj = Obj; }
    void SetRefName(const std::string& Value) { FRefName = Value; }
    void SetCallParams(const std::string& Text);

private:
    host::IClientObject* FObj = nullptr;
    std::string FRefName;
    std::string FCallParams;
    rtl::TCallParams FParams;
};

// The kernel a window's requests go through: its object's, else the
// process's (nucpack::GetKernel).
host::ILocalKernel* WindowKernel(const TStdCustomForm& Form);

// The framework window a control sits on or is owned by (walking owners and
// parents), or null.
TStdCustomForm* FindStdForm(const vcl::TComponent* Component);

} // namespace deskpack
