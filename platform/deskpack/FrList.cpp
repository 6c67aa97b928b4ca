/*
 * Edits the rows of a detail store through child cards and keeps the actions in step with the
 * frame's state. New, copy and edit build an XML record and open a child whose name encodes the
 * operation. When the child reports a save, NotifyEvent decodes that name and merges the returned
 * row, or adds the picked keys as rows. Init has to run first, since without a reference name no
 * card opens. The current data set cds is shared by the grid, the actions and the merging.
 */
#include "platform/deskpack/FrList.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

Tfr_List::Tfr_List(vcl::TComponent* AOwner) : TStdFrame(AOwner), NotFoundMessage(SRowIDNotFound)
{
    // The frame owns the parts created here. SetDataSet may later point cds at another data set
    // without freeing this one.
    cds = new nucpack::TNDataSet(this);
    cds->SetName("cds");
    ToolBar = new vcl::TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetParent(this);
    ToolBar->SetAlign(vcl::TAlign::alTop);
    Grid = new nucpack::TNDBGrid(this);
    Grid->SetName("Grid");
    Grid->SetParent(this);
    Grid->SetAlign(vcl::TAlign::alClient);
    Grid->SetDataSet(cds);

    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    NewAction = ActionList->AddAction("NewAction", "Добавить", "Ins");
    NewCopyAction = ActionList->AddAction("NewCopyAction", "Добавить копированием");
    EditAction = ActionList->AddAction("EditAction", "Изменить", "F4");
    DeleteAction = ActionList->AddAction("DeleteAction", "Удалить", "Ctrl+Del");
    SetupAction = ActionList->AddAction("SetupAction", "Настройка");
    DefaultAction = ActionList->AddAction("DefaultAction", "По умолчанию");
    UserAction1 = ActionList->AddAction("UserAction1", "");
    UserAction2 = ActionList->AddAction("UserAction2", "");
    // The two user actions have no caption or handler yet, so they stay hidden until a window sets
    // them up.
    UserAction1->SetVisible(false);
    UserAction2->SetVisible(false);
    NewAction->OnExecute = ShowingErrors([this] { NewRecord(); });
    NewCopyAction->OnExecute = ShowingErrors([this] { NewCopyRecord(); });
    EditAction->OnExecute = ShowingErrors([this] { EditRecord(); });
    DeleteAction->OnExecute = ShowingErrors([this] { DeleteRecord(); });
    // Each of the four recomputes the enabled state of all four, so a moved cursor or changed data
    // needs no call of its own.
    for (vcl::TAction* a : {NewAction, NewCopyAction, EditAction, DeleteAction})
        a->OnUpdate = [this](vcl::TObject*) { UpdateActions(); };
    // A double click does not pass through the action, so the action's state is tested here.
    Grid->OnDblClick = ShowingErrors([this] {
        if (EditAction->Enabled())
            EditRecord();
    });
}

Tfr_List::~Tfr_List() = default;

void Tfr_List::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& KeyField,
                    const std::string& VersionField, int Options)
{
    FRefName = RefName;
    FObj = Obj;
    // An empty key name falls back to "ID", while an empty version name is kept and means the rows
    // have no version field.
    FKeyField = KeyField.empty() ? "ID" : KeyField;
    FVersionField = VersionField;
    FOptions = Options;
    UpdateActions();
}

void Tfr_List::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                    const std::string& KeyField, bool PickRows, const std::string& LinkField,
                    const std::string& VersionField)
{
    // These members are set before the virtual Init is called, so an override already sees them.
    // Options are passed as 0: the children's cards do not save to the server, and Delete asks
    // first.
    ChildParams = Params;
    FPickRows = PickRows;
    FLinkField = PickRows ? LinkField : std::string();
    Init(RefName, Obj, KeyField, VersionField, 0);
}

void Tfr_List::SetDataSet(nucpack::TNDataSet* DataSet)
{
    // Null is ignored, because the other methods use cds without testing it.
    if (!DataSet)
        return;
    cds = DataSet;
    Grid->SetDataSet(DataSet);
    UpdateActions();
}

host::IClientObject* Tfr_List::Owner() const
{
    // The object given to Init takes precedence; the frame's own object is the fallback.
    return FObj ? FObj : GetObj();
}

std::string Tfr_List::ChildPrefix() const
{
    // NotifyEvent compares against this prefix when a child answers, so the frame's name must not
    // change while a child is open.
    return Name().empty() ? FRefName : Name();
}

void Tfr_List::SetEditEnabled(bool Value)
{
    FEditEnabled = Value;
    UpdateActions();
}

void Tfr_List::SetReadOnly(bool Value)
{
    // The base stores the new state first, since UpdateActions reads it back through GetReadOnly.
    TStdFrame::SetReadOnly(Value);
    UpdateActions();
}

void Tfr_List::UpdateActions()
{
    // Edit needs only a reference name and a row. A read-only frame with rows therefore has New,
    // copy and Delete off but Edit on, and OpenChild puts the card in view mode.
    const bool canChange = FEditEnabled && !GetReadOnly() && !FRefName.empty();
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    NewAction->SetEnabled(canChange);
    NewCopyAction->SetEnabled(canChange && hasRow);
    EditAction->SetEnabled(!FRefName.empty() && hasRow);
    DeleteAction->SetEnabled(canChange && hasRow);
}

void Tfr_List::OpenChild(const std::string& ChildName, xml::Element Record)
{
    if (OnBeforeOpen)
        OnBeforeOpen(Record);
    host::IClientObject* owner = Owner();
    com::ComPtr<host::IDocument> doc = OpenChildDocument(owner, FRefName, ChildName, Record, ChildParams);
    // A sub-record card hands its row back instead of saving it; a card
    // shown read-only stays so.
    if (com::ComPtr<host::IObjectWindow> window = doc.As<host::IObjectWindow>()) {
        // The adjustments are optional: a child without an object window, or with a form of
        // another class, keeps its own settings.
        vcl::TCustomForm* form = nullptr;
        if (com::SUCCEEDED(window->Get_Window(&form))) {
            if (auto* card = dynamic_cast<TStdObjectForm*>(form)) {
                if ((FOptions & lfoChildSavesToServer) == 0)
                    card->SetSaveToServer(false);
                if (GetReadOnly())
                    card->SetCurMode(cmView);
            }
        }
    }
}

void Tfr_List::NewRecord()
{
    // The conditions of UpdateActions are repeated because this method is public and can be called
    // without the action.
    if (!FEditEnabled || GetReadOnly() || FRefName.empty())
        return;
    // The reference gets the same "_Insert" name as a new card; NotifyEvent tells them apart by
    // FPickRows.
    if (FPickRows) {
        OpenChildReference(Owner(), FRefName, ChildPrefix() + "_Insert", ChildParams);
        return;
    }
    // With no store there is no row to copy from, so OnNewRecord can supply the starting values.
    xml::Element record = MakeChildRecord(FRefName, nullptr, 0);
    if (OnNewRecord && !OnNewRecord(record))
        return;
    OpenChild(ChildPrefix() + "_Insert", record);
}

void Tfr_List::NewCopyRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!FEditEnabled || GetReadOnly() || FRefName.empty() || FPickRows || !store || !cds->Active() || cds->IsEmpty())
        return;
    // The record is a copy of the current row; the changes below touch the copy and not the store.
    xml::Element record = MakeChildRecord(FRefName, store, cds->GetRowID(), NotFoundMessage);
    // A copy is a new row: a fresh ID, no version, no link to the old master.
    record.setAttribute(FKeyField, nucpack::Gen_ID64());
    if (!FVersionField.empty())
        record.removeAttribute(FVersionField);
    record.removeAttribute("MASTER_ID");
    // The record came from a stored row, so it is marked as an insert. OnCopyRecord runs after all
    // these changes and may override any of them.
    record.setAttribute("DocAction", "Insert");
    record.setAttribute("IsCopy", "1");
    if (OnCopyRecord)
        OnCopyRecord(record);
    OpenChild(ChildPrefix() + "_Insert", record);
}

void Tfr_List::EditRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (FRefName.empty() || !store || !cds->Active() || cds->IsEmpty())
        return;
    // The row ID goes into the child's name, so the answer finds its row even if the grid has
    // moved on: row 42 opens "<prefix>_Edit_42".
    const std::int64_t rowId = cds->GetRowID();
    xml::Element record = MakeChildRecord(FRefName, store, rowId, NotFoundMessage);
    OpenChild(ChildPrefix() + "_Edit_" + std::to_string(rowId), record);
}

void Tfr_List::DeleteRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!FEditEnabled || GetReadOnly() || !store || !cds->Active() || cds->IsEmpty())
        return;
    if ((FOptions & lfoNoDeleteQuery) == 0 &&
        nucpack::ShowMessage("Удалить запись?", nucpack::NMB_YESNO | nucpack::NMB_ICONQUESTION) != nucpack::NID_YES)
        return;
    // The store deletes by index while the data set gives a row ID, so the ID is translated first;
    // an unknown ID deletes nothing.
    int index = -1;
    if (store->GetByRowID(cds->GetRowID(), index))
        store->DeleteRow(index);
    UpdateActions();
    if (OnRowsDeleted)
        OnRowsDeleted(this);
}

void Tfr_List::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data, bool& Handled)
{
    // The base goes first, and an event it has handled is left alone. The early returns below
    // leave Handled as it is for events that are not this frame's.
    TStdFrame::NotifyEvent(Sender, Event, Data, Handled);
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return;
    const std::string name = ObjectName(Sender);
    // The underscore belongs to the prefix: a frame named "Lines" must not take the answer of
    // "Lines2_Insert".
    const std::string prefix = ChildPrefix() + "_";
    if (!rtl::AnsiStartsText(prefix, name))
        return;
    const std::string rest = name.substr(prefix.size());
    // In pick mode only the reference's answer is taken; edit cards are left to the window.
    if (FPickRows) {
        if (rtl::SameText(rest, "Insert")) {
            Handled = true;
            AddPickedRows(Sender);
        }
        return;
    }
    // Row ID 0 stands for a new row. "Edit_42" gives 42 from the text after its five-character
    // start; "Edit_0" and "Edit_x" are not taken.
    std::int64_t rowId = 0;
    if (rtl::SameText(rest, "Insert"))
        rowId = 0;
    else if (rtl::AnsiStartsText("Edit_", rest) && rtl::TryStrToInt64(rest.substr(5), rowId) && rowId > 0)
        ;
    else
        return;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    nucpack::TNDataStore* store = cds->DataStore();
    if (!doc || !store)
        return;
    // Set only once the document and the store are known, and before anything below can raise.
    Handled = true;
    xml::Element record = ChildRecord(doc.Get());
    // Runs before the key is read, so a key changed by the handler is the one searched for.
    if (OnBeforeMerge)
        OnBeforeMerge(record);
    if (rowId == 0) {
        // A new line's card that answers again (Apply, then OK) hands back
        // the row it added before: the fresh negative key given to it finds
        // that row, which is overwritten instead of added a second time.
        const std::string key = rtl::Trim(record.getAttribute(FKeyField));
        std::int64_t id = 0;
        // Only negative keys are searched. If key -5 was already added as row 9, rowId becomes 9
        // and the merge overwrites that row; a positive key goes on with row ID 0.
        if (rtl::TryStrToInt64(key, id) && id < 0)
            if (const int again = FindStoreRow(*store, FKeyField, rtl::Variant(key)); again >= 0)
                rowId = store->GetRowID(again);
    }
    const int index = MergeChildRow(*store, record, rowId, NotFoundMessage);
    if (index >= 0) {
        // The bookmark is a row ID, not an index. The grid is moved before OnRowMerged, so the
        // handler finds the merged row current.
        if (cds->Active())
            cds->GotoBookmark(store->GetRowID(index));
        if (OnRowMerged)
            OnRowMerged(this, index);
    }
    UpdateActions();
}

void Tfr_List::AddPickedRows(host::IClientObject* Sender)
{
    com::ComPtr<host::IReference> ref = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    nucpack::TNDataStore* store = cds->DataStore();
    // Without a link field there is nowhere to put the chosen key, so nothing is added.
    if (!ref || !store || FLinkField.empty())
        return;
    rtl::Variant chosen;
    com::OleCheck(ref->Get_FieldValues(FKeyField, &chosen));
    // One key, or a comma list of the keys of several rows.
    for (const std::string& key : rtl::SplitList(rtl::VarToStr(chosen), ',')) {
        // Blanks and empty items are dropped: "3, 7,,12" adds rows for 3, 7 and 12.
        const std::string value = rtl::Trim(key);
        if (value.empty())
            continue;
        // A new document for each key keeps attributes set by OnNewRow for one row out of the
        // next.
        xml::Document doc;
        xml::Element row = doc.appendChild(doc.createElement(FRefName));
        row.setAttribute(FLinkField, value);
        if (OnNewRow)
            OnNewRow(row);
        const int index = store->AddXMLRow(row);
        // A negative index means no row was added; the loop goes on with the next key.
        if (index >= 0) {
            if (cds->Active())
                cds->GotoBookmark(store->GetRowID(index));
            if (OnRowMerged)
                OnRowMerged(this, index);
        }
    }
    UpdateActions();
}

} // namespace deskpack
