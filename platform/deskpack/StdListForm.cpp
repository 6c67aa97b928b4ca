/*
 * Shows a reference book as a grid under a filter panel and lets the user add, copy, edit, delete
 * or choose rows. Init prepares access and the saved filter values, then Load opens the data set;
 * later filtering passes through InitFilterParams and SetParamsDataStore before the rows are
 * refreshed. New, Copy and Edit send an XML record to a child card, whose answer returns through
 * NotifyEvent and is put into the store, while Delete sends a request to the server itself. In
 * selection mode SelectRecord fixes the chosen row IDs before it dispatches its event, and
 * GetFieldValues and GetSelectedRows read that fixed choice.
 */
#include "platform/deskpack/StdListForm.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace deskpack {

TStdListForm::TStdListForm(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    cds = new nucpack::TNDataSet(this);
    cds->SetName("cds");

    pnl_StdListFilter = new vcl::TPanel(this);
    pnl_StdListFilter->SetName("pnl_StdListFilter");
    pnl_StdListFilter->SetParent(this);
    pnl_StdListFilter->SetAlign(vcl::TAlign::alTop);
    pnl_StdListFilter->SetText("");

    CreateReferencePanel(*this);

    Grid = new nucpack::TNDBGrid(this);
    Grid->SetName("Grid");
    Grid->SetParent(this);
    Grid->SetAlign(vcl::TAlign::alClient);
    Grid->SetDataSet(cds);
    // The callback can come before the data set is open or while the window is being destroyed; in
    // both cases there is nothing to refresh.
    BindRowFilters(*cds, [this] {
        if (!Destroying() && cds->Active())
            cds->SoftRefresh();
    });

    CreateRefActions(*this, {.New = [this] { NewRecord(); },
                             .Edit = [this] { EditRecord(); },
                             .Delete = [this] { DeleteRecord(); },
                             .Refresh = [this] { RefreshData(); },
                             .Select = [this] { SelectRecord(); },
                             .Cancel = [this] { Close(); },
                             .Update = [this] { CheckActionsEnabled(); }});
    act_RestoreFilter = ActionList->AddAction("act_RestoreFilter", "Восстановить фильтр");
    FilterPnlAction = ActionList->AddAction("FilterPnlAction", "Фильтр");
    FilterPnlAction->SetChecked(true);
    CopyAction = ActionList->AddAction("CopyAction", "Копировать", "Shift+Ins");
    // Copy starts hidden, but CheckActionsEnabled keeps its enabled state all the same, so a book
    // that wants copying only has to make it visible.
    CopyAction->SetVisible(false);
    CopyAction->OnExecute = ShowingErrors([this] { NewCopyRecord(); });
    CopyAction->OnUpdate = [this](vcl::TObject*) { CheckActionsEnabled(); };
    act_RestoreFilter->OnExecute = ShowingErrors([this] { RestoreFilter(); });
    // The new state is taken from the panel itself, not from the action's check mark, so the
    // toggle is right even if the two differ.
    FilterPnlAction->OnExecute = [this](vcl::TObject*) { ApplyFilterPanelVisible(!pnl_StdListFilter->Visible()); };

    CreateRefButtons(*this, Grid);
    // EditRecord does not look at the action's state, so the test here is what stops a double
    // click from opening a card after KeepActionsOff has switched Edit off.
    Grid->OnDblClick = ShowingErrors([this] {
        if (SelectMode())
            SelectRecord();
        else if (EditAction->Enabled())
            EditRecord();
    });
    SetShowAndClose(*this, [this] { SaveParams(); });
    OnShow = [this](vcl::TObject* Sender) { FormShow(Sender); };
}

TStdListForm::~TStdListForm() = default;

// ---- virtual operations

void TStdListForm::LoadParams()
{
    LoadWindowSettings(SettingsKey(), [this](const rtl::TStringList& List) { SetFormParams(List); });
}

// Writes one Name=value line per filter control, such as chkActive=1 for a ticked check box of
// that name. Controls without a name are left out, since SetFormParams would have no key to find
// them by.
void TStdListForm::GetFormParams(rtl::TStringList& List)
{
    for (vcl::TControl* c : FilterControls())
        if (!c->Name().empty() && NeedSaveFilterControl(c))
            List.Add(c->Name() + "=" + ControlValue(c));
}

void TStdListForm::SetFormParams(const rtl::TStringList& List)
{
    for (vcl::TControl* c : FilterControls()) {
        if (c->Name().empty() || !NeedSaveFilterControl(c))
            continue;
        // A name absent from the list leaves the control as it is. Without this test the empty
        // text returned for a missing name would wipe a default the book has set.
        if (List.IndexOfName(c->Name()) >= 0)
            SetControlValue(c, List.Values(c->Name()));
    }
}

void TStdListForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                               bool& Handled)
{
    TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
    // Null means the event is not an answer from this window's own card, so nothing in the list
    // changes.
    com::ComPtr<host::IDocument> doc = TakeOwnCardAnswer(Sender, Event, Handled);
    if (!doc)
        return;
    try {
        RefreshRowFromRecord(ChildRecord(doc.Get()));
    } catch (const std::exception& e) {
        // The card has saved its record; the list only failed to show it.
        ShowException(e);
    }
}

// A book that returns false opens without rows. FilterControlClick does not open a closed data
// set, so the first loading then has to come from RefreshData or from the book's own call to Load.
bool TStdListForm::GetAutoOpen()
{
    return true;
}

// Hook for handing the filter values to the store, run after InitFilterParams and before the rows
// are read. Load calls it before testing DataStore, so an override must cope with a data set that
// has no store.
void TStdListForm::SetParamsDataStore() {}

void TStdListForm::InitFilterParams() {}

void TStdListForm::CheckActionsEnabled()
{
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    EnableRefActions(hasRow, hasRow);
    CopyAction->SetEnabled(NewAction->Enabled() && hasRow);
    // Runs last so that actions switched off for good win over whatever was enabled above.
    for (vcl::TAction* action : FActionsOff)
        action->SetEnabled(false);
}

// Remembers the actions as well as disabling them, because CheckActionsEnabled would otherwise
// enable them again at the next update. An action given twice is stored once.
void TStdListForm::KeepActionsOff(std::initializer_list<vcl::TAction*> Actions, bool Hide)
{
    for (vcl::TAction* action : Actions) {
        if (std::find(FActionsOff.begin(), FActionsOff.end(), action) == FActionsOff.end())
            FActionsOff.push_back(action);
        action->SetEnabled(false);
        if (Hide)
            action->SetVisible(false);
    }
}

// Called for both new and copied records just before the card opens; returning false drops the
// record and no card appears. A copy can be told by its IsCopy attribute.
bool TStdListForm::NewRecordXML(xml::Element&)
{
    return true;
}

// A control refused here keeps its value when RestoreFilter empties the others.
bool TStdListForm::IsControlClearable(vcl::TControl*)
{
    return true;
}

// A control refused here is skipped both when the settings are saved and when they are loaded, so
// an old saved value cannot reach it.
bool TStdListForm::NeedSaveFilterControl(vcl::TControl*)
{
    return true;
}

// Either source is enough: SetRefMultiSelect or the MULTISELECT=1 parameter. ChosenRowIDs spells
// out the same test, so a change here needs one there too.
bool TStdListForm::IsMultiselect()
{
    return FMultiSelect || Params().Value("MULTISELECT") == "1";
}

bool TStdListForm::DeleteRecordQuery()
{
    return nucpack::ShowMessage(SDeleteRecordQuery, nucpack::NMB_YESNO | nucpack::NMB_ICONQUESTION) == nucpack::NID_YES;
}

void TStdListForm::AddFields(std::initializer_list<TFieldSpec> Fields)
{
    deskpack::AddFields(*cds, Grid, Fields);
}

// Drops the choice of an earlier showing, so that ChosenRowIDs reads the grid again.
void TStdListForm::FormShow(vcl::TObject*)
{
    FChoiceMade = false;
}

// The order matters. Fields are checked before anything else is set up, the reference name is set
// before GetProcessorName returns it, and LoadParams runs before Load so that the first rows
// already obey the saved filter.
void TStdListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                        bool SelectMode)
{
    CheckFieldsInStore(*cds);
    TStdCustomForm::Init(Obj, Params);
    SetRefName(RefName);
    InitAccess(GetProcessorName(), SelectMode);
    Grid->SetAlternateSelection(IsMultiselect());
    LoadParams();
    if (GetAutoOpen())
        Load();
    CheckActionsEnabled();
    Show();
}

std::string TStdListForm::GetProcessorName()
{
    return RefName();
}

std::string TStdListForm::GetDocumentName()
{
    return RefName();
}

// ---- loading and filtering

bool TStdListForm::Load(bool FromServer)
{
    InitFilterParams();
    SetParamsDataStore();
    if (!cds->DataStore())
        return false;
    // FromServer matters only for a data set that is already open; a closed one is opened either
    // way. False is returned just for a missing store.
    if (!cds->Active())
        cds->Open();
    else if (FromServer)
        cds->Refresh();
    else
        cds->SoftRefresh();
    return true;
}

void TStdListForm::RefreshData()
{
    if (Load(true))
        CheckActionsEnabled();
}

// Handler for changes in the filter controls. The sender is not used, so RestoreFilter can pass
// null; a closed data set stays closed.
void TStdListForm::FilterControlClick(vcl::TObject*)
{
    InitFilterParams();
    SetParamsDataStore();
    if (cds->Active())
        cds->SoftRefresh();
    CheckActionsEnabled();
}

// Collects the filter controls at any depth, using a stack instead of recursion. A panel holding
// edit A, box 1 with B, box 2 with C, and edit D gives A, D, B, C.
std::vector<vcl::TControl*> TStdListForm::FilterControls() const
{
    std::vector<vcl::TControl*> result;
    std::vector<vcl::TWinControl*> pending{pnl_StdListFilter};
    while (!pending.empty()) {
        vcl::TWinControl* parent = pending.back();
        pending.pop_back();
        // Children in their order, containers walked after their siblings.
        std::vector<vcl::TWinControl*> containers;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            vcl::TControl* c = parent->Controls(i);
            // Value controls are tested before containers, so a radio group counts as one control
            // and its inside is not walked.
            if (dynamic_cast<vcl::TCustomEdit*>(c) || dynamic_cast<vcl::TCheckBox*>(c) ||
                dynamic_cast<vcl::TCustomRadioGroup*>(c))
                result.push_back(c);
            else if (auto* w = dynamic_cast<vcl::TWinControl*>(c))
                containers.push_back(w);
        }
        // Pushed in reverse because the stack is read from its end: the first container has to be
        // on top to be walked first.
        pending.insert(pending.end(), containers.rbegin(), containers.rend());
    }
    return result;
}

// Turns a control's state into text that SetControlValue can read back. Reference edits and combo
// boxes are tested before plain edits, so that a key or an index is kept and not just the shown
// text. Drop-down lists and radio groups save a position, so reordering their items changes what
// an old setting selects.
std::string TStdListForm::ControlValue(vcl::TControl* Control) const
{
    if (auto* ref = dynamic_cast<TReferenceEdit*>(Control))
        return rtl::VarToStr(ref->KeyValue());
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(Control))
        return combo->Style() == vcl::TComboBoxStyle::csDropDownList ? std::to_string(combo->ItemIndex())
                                                                     : combo->Text();
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(Control))
        return edit->Text();
    if (auto* check = dynamic_cast<vcl::TCheckBox*>(Control))
        return check->Checked() ? "1" : "0";
    if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(Control))
        return std::to_string(group->ItemIndex());
    return {};
}

void TStdListForm::SetControlValue(vcl::TControl* Control, const std::string& Value)
{
    // Keeps a saved position within the present items. With three items "2" gives 2, while "3" or
    // a text that is no number gives -1, meaning nothing selected.
    auto index = [&](int count) {
        const int i = rtl::StrToIntDef(Value, -1);
        return i >= -1 && i < count ? i : -1;
    };
    if (auto* ref = dynamic_cast<TReferenceEdit*>(Control)) {
        // An empty text becomes Null, so the edit holds no key instead of a key that is an empty
        // string.
        ref->SetKeyValue(Value.empty() ? rtl::Variant::Null() : rtl::Variant(Value));
    } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(Control)) {
        if (combo->Style() == vcl::TComboBoxStyle::csDropDownList)
            combo->SetItemIndex(index(combo->Items().Count()));
        else
            combo->SetText(Value);
    } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(Control)) {
        edit->SetText(Value);
    } else if (auto* check = dynamic_cast<vcl::TCheckBox*>(Control)) {
        check->SetChecked(Value == "1");
    } else if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(Control)) {
        group->SetItemIndex(index(group->Items().Count()));
    }
}

void TStdListForm::ClearControl(vcl::TControl* Control)
{
    if (auto* ref = dynamic_cast<TReferenceEdit*>(Control))
        ref->Clear();
    else if (auto* combo = dynamic_cast<vcl::TComboBox*>(Control)) {
        // Dropping the index is enough for a drop-down list; the other styles can also hold typed
        // text, which is emptied separately.
        combo->SetItemIndex(-1);
        if (combo->Style() != vcl::TComboBoxStyle::csDropDownList)
            combo->SetText("");
    } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(Control))
        edit->SetText("");
    else if (auto* check = dynamic_cast<vcl::TCheckBox*>(Control))
        check->SetChecked(false);
    else if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(Control))
        group->SetItemIndex(-1);
}

void TStdListForm::RestoreFilter()
{
    // InitFilterParams also runs before every filtering; a book resets its own
    // filter controls there only while RestoringFilter() says so.
    struct TRestoring {
        // Held by reference so that the destructor resets the form's own flag, even when an
        // exception leaves RestoreFilter.
        bool& Flag;
        explicit TRestoring(bool& F) : Flag(F) { Flag = true; }
        ~TRestoring() { Flag = false; }
    } restoring(FRestoringFilter);
    for (vcl::TControl* c : FilterControls())
        if (IsControlClearable(c))
            ClearControl(c);
    // FilterControlClick runs this hook a second time with the flag still set, so an override must
    // give the same result when repeated.
    InitFilterParams();
    FilterControlClick(nullptr);
}

std::string TStdListForm::SettingsKey() const
{
    return WindowSettingsKey(*this, "List");
}

void TStdListForm::SaveParams()
{
    SaveWindowSettings(SettingsKey(), [this](rtl::TStringList& List) { GetFormParams(List); });
}

// Changes the panel and the check mark together. Hiding the panel does not lift the filter:
// FilterControls does not look at visibility, so the values are still saved and cleared.
void TStdListForm::ApplyFilterPanelVisible(bool Visible)
{
    pnl_StdListFilter->SetVisible(Visible);
    FilterPnlAction->SetChecked(Visible);
}

// ---- records

void TStdListForm::NewRecord()
{
    if (!CanCreate())
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    // The ID is made here, before the card opens, so the record already has its key when the
    // card's answer is put into the store by ID.
    record.setAttribute("ID", nucpack::Gen_ID64());
    record.setAttribute("DocAction", "Insert");
    if (!NewRecordXML(record))
        return;
    OpenChildDocument(GetDocumentName(), InsertChildName, record);
}

// New, Edit and Delete disappear, while Copy and the two filter actions are only disabled. All of
// them stay off through later calls of CheckActionsEnabled.
void TStdListForm::KeepViewOnly()
{
    KeepActionsOff({NewAction, EditAction, DeleteAction}, true);
    KeepActionsOff({CopyAction, act_RestoreFilter, FilterPnlAction});
}

void TStdListForm::NewCopyRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!CanCreate() || !store || !cds->Active() || cds->IsEmpty())
        return;
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    // Fills in the source row's attributes first; the ID, VERSION and DocAction lines must follow
    // it, or the old values would overwrite them.
    store->GetXMLRow(cds->StoreIndex(), record);
    // A copy is a new record: a fresh ID and no version.
    record.setAttribute("ID", nucpack::Gen_ID64());
    record.removeAttribute("VERSION");
    record.setAttribute("DocAction", "Insert");
    record.setAttribute("IsCopy", "1");
    if (!NewRecordXML(record))
        return;
    OpenChildDocument(GetDocumentName(), InsertChildName, record);
}

void TStdListForm::EditRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!store || !cds->Active() || cds->IsEmpty())
        return;
    const int index = cds->StoreIndex();
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement(RefName()));
    store->GetXMLRow(index, record);
    record.setAttribute("DocAction", "Edit");
    // The ID becomes part of the child's name, so cards of different records get different names.
    // An ID that cannot be read as a number counts as 0.
    const std::int64_t id = rtl::VarToInt64Def(store->GetValue(index, "ID"), 0);
    OpenChildDocument(GetDocumentName(), EditChildName(id), record);
}

void TStdListForm::DeleteRecord()
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!CanDelete() || !store || !cds->Active() || cds->IsEmpty())
        return;
    if (!DeleteRecordQuery())
        return;
    // The row ID is taken before the request because positions can shift. If the row stands at
    // index 4 and a row above it goes away meanwhile, GetByRowID then gives 3, and the right row
    // is deleted.
    const std::int64_t rowId = cds->GetRowID();
    int index = cds->StoreIndex();
    xml::Element request = nucpack::NewRequest("REFERENCE", "delete");
    request.setAttribute("ref_name", GetProcessorName());
    request.setAttribute("ID", store->GetAsString(index, "ID"));
    // VERSION is sent only when the store has such a field; books without it delete by ID alone.
    if (store->GetFieldIndex("VERSION") >= 0)
        request.setAttribute("VERSION", store->GetAsString(index, "VERSION"));
    // An exception here leaves the method before the local row is touched, so a delete that failed
    // keeps its row in the list.
    nucpack::ExecXML(WindowKernel(*this), request);
    // The request may have run code that changed the store.
    if (store->GetByRowID(rowId, index))
        store->DeleteRow(index);
    CheckActionsEnabled();
}

void TStdListForm::RefreshRowFromRecord(const xml::Element& Record)
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!store || !Record)
        return;
    // A negative index means no row was stored, and the cursor stays put. The actions are checked
    // in any case, since the first row of an empty list has to enable Edit and Delete.
    const int index = PutRecordByID(*store, Record);
    if (index >= 0 && cds->Active())
        cds->GotoBookmark(store->GetRowID(index));
    CheckActionsEnabled();
}

// ---- choosing rows

void TStdListForm::SelectRecord()
{
    if (!SelectMode() || !cds->Active() || cds->IsEmpty())
        return;
    // Cleared first, or ChosenRowIDs would return the previous choice instead of the grid's
    // present rows. With nothing chosen the window stays open.
    FChoiceMade = false;
    std::vector<std::int64_t> rows = ChosenRowIDs();
    if (rows.empty())
        return;
    // The choice is fixed before the event goes out, so a handler that asks for field values or
    // keys gets these rows even if the cursor moves or the window closes.
    FChosen = std::move(rows);
    FChoiceMade = true;
    DispatchEvent(host::EVENT_SAVED, rtl::Variant());
    Close();
}

// Returns the store's row IDs, which are not the values of the ID field; callers turn them into
// store positions through GetByRowID.
std::vector<std::int64_t> TStdListForm::ChosenRowIDs() const
{
    if (FChoiceMade)
        return FChosen;
    if (!cds->Active() || cds->IsEmpty())
        return {};
    if (FMultiSelect || Params().Value("MULTISELECT") == "1")
        return Grid->GetSelection();
    return {cds->GetRowID()};
}

std::string TStdListForm::GetFieldNames()
{
    return FieldNamesOf(*cds);
}

rtl::Variant TStdListForm::GetFieldValues(const std::string& FieldName)
{
    nucpack::TNDataStore* store = cds->DataStore();
    return FieldValuesOf(*cds, ChosenRowIDs(), FieldName,
                         [store](std::int64_t RowID, int& Index) { return store->GetByRowID(RowID, Index); });
}

// Moves to the rows with the given keys, and marks them in a multi-select grid. Keys 5, 99 and 7,
// with no row for 99, mark two rows, put the cursor on 5 and return true.
bool TStdListForm::SelectRows(const std::string& FieldNames, const rtl::Variant& Values)
{
    FChoiceMade = false;
    const bool multi = IsMultiselect();
    const bool oneField = FieldNames.find(';') == std::string::npos;
    std::vector<rtl::Variant> keys;
    // With one key field, an array is a list of keys, and in a multi-select list the text "5,7"
    // becomes the keys "5" and "7". In a single-select list that text stays one key, as does any
    // value given for several fields.
    if (oneField && rtl::VarIsArray(Values)) {
        keys = Values.AsArray();
    } else if (oneField && multi && Values.Type() == rtl::VarType::String) {
        for (const std::string& part : rtl::SplitList(Values.AsString(), ','))
            keys.emplace_back(part);
    } else {
        keys.push_back(Values);
    }
    if (!cds->Active())
        return false;
    if (multi)
        Grid->SelectedRows().Clear();
    bool found = false;
    // Locate moves the cursor, so the row is remembered for going back when no key is found.
    const std::int64_t before = cds->GetRowID();
    std::int64_t first = 0;
    for (const rtl::Variant& key : keys) {
        const std::string text = rtl::VarToStr(key);
        // Null, empty and 0 stand for no choice and are not searched for.
        if (rtl::VarIsClear(key) || text.empty() || text == "0")
            continue;
        bool located = false;
        try {
            located = cds->Locate(FieldNames, key);
        } catch (const rtl::EConvertError&) {
            located = false; // a key of the wrong kind is simply not found
        }
        if (!located)
            continue;
        if (!found)
            first = cds->GetRowID();
        found = true;
        if (multi)
            Grid->SelectedRows().Add(cds->GetRowID());
    }
    if (found)
        cds->GotoBookmark(first);
    else if (before)
        cds->GotoBookmark(before);
    return found;
}

bool TStdListForm::SelectRows(const rtl::Variant& Keys)
{
    nucpack::TNDataStore* store = cds->DataStore();
    std::string fields = store && !store->KeyFields().empty() ? store->KeyFields() : "ID";
    if (fields.find(';') == std::string::npos || !rtl::VarIsArray(Keys))
        return SelectRows(fields, Keys);
    // Composite keys: an array of keys, each an array of the key's values
    // (or one key given as the array of its values).
    const rtl::VariantArray& items = Keys.AsArray();
    // With two key fields, [1, 2] is a single key and goes to the other overload whole, while [[1,
    // 2], [3, 4]] is two keys and is handled below.
    if (items.empty() || !rtl::VarIsArray(items.front()))
        return SelectRows(fields, Keys);
    FChoiceMade = false;
    if (IsMultiselect())
        Grid->SelectedRows().Clear();
    bool found = false;
    std::int64_t first = 0;
    for (const rtl::Variant& key : items) {
        if (!cds->Active() || !cds->Locate(fields, key))
            continue;
        if (!found)
            first = cds->GetRowID();
        found = true;
        if (IsMultiselect())
            Grid->SelectedRows().Add(cds->GetRowID());
    }
    if (found)
        cds->GotoBookmark(first);
    return found;
}

// Returns keys in the shape SelectRows accepts: [5, 7] for one key field, [[1, 2], [3, 4]] for
// two. With no store or no chosen rows the result is an empty array, not Null.
rtl::Variant TStdListForm::GetSelectedRows()
{
    nucpack::TNDataStore* store = cds->DataStore();
    rtl::VariantArray keys;
    if (!store)
        return rtl::VarArrayOf(keys);
    const std::string keyFields = !store->KeyFields().empty() ? store->KeyFields() : "ID";
    const std::vector<std::string> fields = rtl::SplitList(keyFields, ';');
    for (std::int64_t rowId : ChosenRowIDs()) {
        int index = -1;
        // A chosen row that has since left the store is skipped, so the result can be shorter than
        // the choice.
        if (!store->GetByRowID(rowId, index))
            continue;
        if (fields.size() == 1) {
            keys.push_back(store->GetValue(index, fields.front()));
        } else {
            rtl::VariantArray key;
            for (const std::string& f : fields)
                key.push_back(store->GetValue(index, f));
            keys.emplace_back(std::move(key));
        }
    }
    return rtl::VarArrayOf(std::move(keys));
}

void TStdListForm::SetRefReadOnly(bool Value)
{
    FRefReadOnly = Value;
    CheckActionsEnabled();
}

void TStdListForm::SetRefMultiSelect(bool Value)
{
    FMultiSelect = Value;
    // Asks IsMultiselect instead of using Value: with MULTISELECT=1 among the parameters, passing
    // false still leaves multiple selection on.
    Grid->SetAlternateSelection(IsMultiselect());
}

} // namespace deskpack
