/*
 * Links a window to the host object it works for: opens other books as children of that object,
 * passes records to and from them, and routes events both ways. The open functions share one path:
 * take the owner's kernel, reuse or create the child, fill or preselect it, show it, then register
 * the owner for its events. Answers come back through TStdCustomForm::NotifyEvent, which offers
 * them to the components the window owns, while DispatchEvent reports outwards. The object must be
 * set, normally by Init, before a window opens children, or the call raises an error.
 */
#include "platform/deskpack/StdCustomForm.h"

#include "platform/com/SafeCall.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

void DispatchObjectEvent(host::IClientObject* Obj, std::uint32_t Event, const rtl::Variant& Data)
{
    if (!Obj)
        return;
    // Objects with a dispatcher report the event themselves; the fallback below reaches the parent
    // only, and without a parent the event is dropped.
    if (auto* dispatcher = dynamic_cast<IEventDispatcher*>(Obj)) {
        dispatcher->DispatchEvent(Event, Data);
        return;
    }
    com::ComPtr<host::IClientObject> parent;
    com::OleCheck(Obj->Get_Parent(&parent));
    if (parent) {
        host::WordBool handled = host::WordFalse;
        com::OleCheck(parent->NotifyEvent(Obj, Event, Data, &handled));
    }
}

host::ILocalKernel* ObjectKernel(host::IClientObject* Owner)
{
    if (!Owner)
        throw rtl::EInvalidOperation("Окно не связано с объектом");
    com::ComPtr<host::ILocalKernel> kernel;
    com::OleCheck(Owner->Get_Application(&kernel));
    if (!kernel)
        throw rtl::EInvalidOperation("Объект не связан с приложением");
    // The host keeps its kernel alive while objects live.
    return kernel.Get();
}

com::ComPtr<host::IClientObject> FindChildObject(host::IClientObject* Owner, const std::string& ChildName)
{
    com::ComPtr<host::IClientObject> child;
    if (Owner)
        com::OleCheck(Owner->Get_Children(ChildName, &child));
    return child;
}

void DetachChildObject(host::IClientObject* Owner, const std::string& ChildName)
{
    if (Owner)
        com::OleCheck(Owner->Set_Children(ChildName, nullptr));
}

namespace {

// Detaches the child when the opening fails, then lets the error go on.
template <class Body>
auto GuardChild(host::IClientObject* Owner, const std::string& ChildName, Body&& body)
{
    // This covers a child that was already there too: if refilling or showing it fails, it is
    // detached like a new one.
    try {
        return body();
    } catch (...) {
        // A failing detach must not replace the first error, so it is caught here; the last throw
        // passes on the original exception with its own type.
        try {
            DetachChildObject(Owner, ChildName);
        } catch (...) {
            // The first error is the one to report.
        }
        throw;
    }
}

// Null means the name is free and the caller creates the child. A child of another kind is an
// error, and since the callers run this inside GuardChild, that child is detached as well.
template <class I>
com::ComPtr<I> ExistingChild(host::IClientObject* Owner, const std::string& ChildName)
{
    com::ComPtr<host::IClientObject> existing = FindChildObject(Owner, ChildName);
    if (!existing)
        return nullptr;
    com::ComPtr<I> typed = existing.template As<I>();
    if (!typed)
        throw rtl::EInvalidOperation(rtl::Format("Дочерний объект \"%s\" другого вида", ChildName));
    return typed;
}

} // namespace

com::ComPtr<host::IDocument> OpenChildDocument(host::IClientObject* Owner, const std::string& ChildRefName,
                                               const std::string& ChildName, const xml::Element& Record,
                                               const std::string& ChildParams)
{
    // Taken outside the guard: without an owner or kernel no child has been touched, so there is
    // nothing to detach.
    host::ILocalKernel* kernel = ObjectKernel(Owner);
    return GuardChild(Owner, ChildName, [&] {
        com::ComPtr<host::IDocument> doc = ExistingChild<host::IDocument>(Owner, ChildName);
        if (!doc) {
            com::OleCheck(kernel->CreateDocument(ChildRefName, Owner, ChildName, ChildParams, &doc));
            if (!doc)
                throw rtl::EInvalidOperation(rtl::Format("Не создан документ \"%s\"", ChildRefName));
        }
        // The record goes in before Show, so that the card has its data when it appears; a reused
        // child is given the new record in the same way.
        com::OleCheck(doc->SetRecordXML(Record.xml()));
        com::OleCheck(doc->Show());
        com::OleCheck(doc->AddNotifySink(Owner));
        return doc;
    });
}

com::ComPtr<host::IDocument> OpenChildDocumentText(host::IClientObject* Owner, const std::string& ChildRefName,
                                                   const std::string& ChildName, const std::string& RecordText,
                                                   const std::string& ChildParams)
{
    // The steps mirror OpenChildDocument except that the text is passed on unparsed, so a change
    // in their order belongs in both.
    host::ILocalKernel* kernel = ObjectKernel(Owner);
    return GuardChild(Owner, ChildName, [&] {
        com::ComPtr<host::IDocument> doc = ExistingChild<host::IDocument>(Owner, ChildName);
        if (!doc) {
            com::OleCheck(kernel->CreateDocument(ChildRefName, Owner, ChildName, ChildParams, &doc));
            if (!doc)
                throw rtl::EInvalidOperation(rtl::Format("Не создан документ \"%s\"", ChildRefName));
        }
        com::OleCheck(doc->SetRecordXML(RecordText));
        com::OleCheck(doc->Show());
        com::OleCheck(doc->AddNotifySink(Owner));
        return doc;
    });
}

com::ComPtr<host::IReference> OpenChildReference(host::IClientObject* Owner, const std::string& ChildRefName,
                                                 const std::string& ChildName, const std::string& ChildParams,
                                                 const std::string& SelectFields, const rtl::Variant& SelectValues)
{
    host::ILocalKernel* kernel = ObjectKernel(Owner);
    return GuardChild(Owner, ChildName, [&] {
        com::ComPtr<host::IReference> ref = ExistingChild<host::IReference>(Owner, ChildName);
        if (!ref) {
            com::OleCheck(kernel->CreateReference(ChildRefName, Owner, ChildName, ChildParams, &ref));
            if (!ref)
                throw rtl::EInvalidOperation(rtl::Format("Не создан справочник \"%s\"", ChildRefName));
        }
        if (!SelectFields.empty() && !rtl::VarIsClear(SelectValues)) {
            // The answer is not used: a key that is no longer in the book does not stop it from
            // opening.
            host::WordBool found = host::WordFalse;
            com::OleCheck(ref->Select(SelectFields, SelectValues, &found));
        }
        com::OleCheck(ref->Show());
        com::OleCheck(ref->AddNotifySink(Owner));
        return ref;
    });
}

xml::Element MakeChildRecord(const std::string& ChildRefName, const nucpack::TNDataStore* Store, std::int64_t RowID,
                             const std::string& NotFoundMessage)
{
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(ChildRefName));
    // A positive RowID means an existing row, 0 or a negative one a new row. MergeChildRow reads
    // it the same way, so one RowID serves for both calls.
    if (RowID > 0) {
        int index = -1;
        if (!Store || !Store->GetByRowID(RowID, index))
            throw nucpack::ENError(rtl::Format(NotFoundMessage, static_cast<long long>(RowID)), nucpack::NERR_INPUT);
        Store->GetXMLRow(index, record);
        record.setAttribute("DocAction", "Edit");
    } else {
        record.setAttribute("ID", nucpack::Gen_ID64());
        record.setAttribute("DocAction", "Insert");
    }
    return record;
}

xml::Element ChildRecord(host::IDocument* Child)
{
    if (!Child)
        throw rtl::EInvalidOperation("Нет документа");
    std::string text;
    com::OleCheck(Child->GetRecordXML(&text));
    return xml::LoadXMLDocument(text).documentElement();
}

int MergeChildRow(nucpack::TNDataStore& Store, const xml::Element& Row, std::int64_t RowID,
                  const std::string& NotFoundMessage)
{
    if (RowID <= 0)
        return Store.AddXMLRow(Row, false);
    // The row is looked up by its ID again because its index may have moved, or the row gone,
    // while the card was open.
    int index = -1;
    if (!Store.GetByRowID(RowID, index))
        throw nucpack::ENError(rtl::Format(NotFoundMessage, static_cast<long long>(RowID)), nucpack::NERR_INPUT);
    Store.UpdateXMLRow(index, Row);
    return index;
}

std::string ObjectName(host::IClientObject* Obj)
{
    std::string name;
    // A failed call reads as no name, so code that matches events by name finds no match instead
    // of getting an error.
    if (Obj && com::FAILED(Obj->Get_Name(&name)))
        name.clear();
    return name;
}

void ShowException(const std::exception& Error)
{
    // EAbort is the quiet way to cancel, so it gets no box; the pointer form of the cast gives
    // null for other types instead of throwing.
    if (dynamic_cast<const rtl::EAbort*>(&Error))
        return;
    nucpack::ShowMessage(Error.what(), nucpack::NMB_ICONERROR);
}

std::vector<vcl::TComponent*> OwnedComponents(const vcl::TComponent& Owner)
{
    std::vector<vcl::TComponent*> list;
    list.reserve(static_cast<std::size_t>(Owner.ComponentCount()));
    for (int i = 0; i < Owner.ComponentCount(); ++i)
        list.push_back(Owner.Components(i));
    return list;
}

// The kernel a window's requests go through: its object's, else the
// process's.
host::ILocalKernel* WindowKernel(const TStdCustomForm& form)
{
    // Unlike ObjectKernel this raises no error of its own: a window without an object, a failed
    // call and an empty answer all fall through to the process's kernel.
    if (form.GetObj()) {
        com::ComPtr<host::ILocalKernel> kernel;
        if (com::SUCCEEDED(form.GetObj()->Get_Application(&kernel)) && kernel)
            return kernel.Get();
    }
    return nucpack::GetKernel();
}

// The store row whose field equals the value: through an index over the
// field when the store has one, else by a scan. -1 when none.
int FindStoreRow(const nucpack::TNDataStore& store, const std::string& fieldName, const rtl::Variant& value)
{
    const int field = store.GetFieldIndex(fieldName);
    if (field < 0 || rtl::VarIsClear(value))
        return -1;
    rtl::Variant key;
    try {
        // The value takes the field's type first, so the text "12" can find the number 12; text
        // that does not convert is no match, not an error.
        key = store.ConvertValue(field, value);
    } catch (const rtl::EConvertError&) {
        return -1;
    }
    // The index gives a row handle, which is turned into the row number callers expect; the scan
    // below gives the first match in row order.
    if (nucpack::TNIndex* index = store.FindIndexForFields({field}, false)) {
        const nucpack::TNRowHandle h = index->FindFirst({key});
        return h == nucpack::NoRowHandle ? -1 : store.IndexOfHandle(h);
    }
    for (int i = 0, n = store.GetRecordCount(); i < n; ++i)
        if (store.CompareValue(store.HandleOf(i), field, key, false) == 0)
            return i;
    return -1;
}

// ---- TStdCustomForm

TStdCustomForm::TStdCustomForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {}

TStdCustomForm::~TStdCustomForm() = default;

void TStdCustomForm::Init(host::IClientObject* Obj, const std::string& Params)
{
    FObj = Obj;
    SetCallParams(Params);
}

void TStdCustomForm::SetCallParams(const std::string& Text)
{
    // Stored before parsing, so the text survives when it holds no pairs. FParams is emptied in
    // that case, so pairs of an earlier text do not linger.
    FCallParams = Text;
    try {
        FParams = rtl::TCallParams(Text);
    } catch (const rtl::EConvertError&) {
        // Text that is not name=value pairs (a bare number, say): the books
        // read it from CallParams themselves.
        FParams = rtl::TCallParams();
    }
}

void TStdCustomForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                 bool& Handled)
{
    // Frames and reference edits of the window take their own children's
    // answers. A handler may free components, so walk a copy.
    for (vcl::TComponent* c : OwnedComponents(*this)) {
        // Checked before each component, so an event that arrives already handled is offered to
        // none.
        if (Handled)
            break;
        // The window is an INotifyHandler itself, and calling it here would recurse without end.
        if (c == this)
            continue;
        if (auto* handler = dynamic_cast<INotifyHandler*>(c))
            handler->NotifyEvent(Sender, Event, Data, Handled);
    }
}

void TStdCustomForm::DispatchEvent(std::uint32_t Event, const rtl::Variant& Data)
{
    // While FObj is still null the event is dropped without an error.
    DispatchObjectEvent(FObj, Event, Data);
}

TStdCustomForm* FindStdForm(const vcl::TComponent* Component)
{
    // Starts with the component itself, so a window finds itself. At each step the visual parent
    // is tried as well, which finds the window of a control whose owners do not lead to one.
    for (const vcl::TComponent* c = Component; c; c = c->Owner()) {
        if (auto* form = dynamic_cast<const TStdCustomForm*>(c))
            return const_cast<TStdCustomForm*>(form);
        if (auto* control = dynamic_cast<const vcl::TControl*>(c)) {
            if (auto* form = dynamic_cast<TStdCustomForm*>(control->ParentForm()))
                return form;
        }
    }
    return nullptr;
}

} // namespace deskpack
