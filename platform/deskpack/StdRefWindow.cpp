/*
 * Supplies the shared machinery of a reference window, from its buttons and actions to access
 * rights, saved settings and row filtering. The window passes in its operations as callbacks;
 * actions and keys call them through wrappers that show errors. The panel and the actions must
 * exist before the buttons that attach to them, and before the access set is applied. That access
 * set then decides which actions are enabled and whether choosing is possible. Row filters take
 * effect only once a data set is bound.
 */
#include "platform/deskpack/StdRefWindow.h"

#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

// TakeOwnCardAnswer recognises edit cards by this "Edit_" prefix, so the two must change together.
// ID 42 gives "Edit_42".
std::string TStdRefWindowParts::EditChildName(std::int64_t ID)
{
    return "Edit_" + std::to_string(ID);
}

// Has to run before CreateRefButtons, which parents its buttons here, and before InitAccess, which
// sets the panel's visibility.
void TStdRefWindowParts::CreateReferencePanel(TStdCustomForm& Window)
{
    ReferencePanel = new vcl::TPanel(&Window);
    ReferencePanel->SetName("ReferencePanel");
    ReferencePanel->SetParent(&Window);
    ReferencePanel->SetAlign(vcl::TAlign::alBottom);
    ReferencePanel->SetText("");
    ReferencePanel->SetVisible(false);
}

void TStdRefWindowParts::CreateRefActions(TStdCustomForm& Window, TRefActionHandlers Handlers)
{
    // The lambdas below capture this and look up FHandlers when they fire, so the callbacks must
    // stay in the member as long as the actions can run.
    FHandlers = std::move(Handlers);
    ActionList = new vcl::TActionList(&Window);
    ActionList->SetName("ActionList");
    NewAction = ActionList->AddAction("NewAction", "Новый", "Ins");
    EditAction = ActionList->AddAction("EditAction", "Изменить", "F4");
    DeleteAction = ActionList->AddAction("DeleteAction", "Удалить", "Ctrl+Del");
    RefreshAction = ActionList->AddAction("RefreshAction", "Обновить", "F5");
    SelectAction = ActionList->AddAction("SelectAction", "Выбрать");
    RefCancelAction = ActionList->AddAction("RefCancelAction", "Отмена");

    NewAction->OnExecute = ShowingErrors([this] { FHandlers.New(); });
    EditAction->OnExecute = ShowingErrors([this] { FHandlers.Edit(); });
    DeleteAction->OnExecute = ShowingErrors([this] { FHandlers.Delete(); });
    RefreshAction->OnExecute = ShowingErrors([this] { FHandlers.Refresh(); });
    SelectAction->OnExecute = ShowingErrors([this] { FHandlers.Select(); });
    RefCancelAction->OnExecute = ShowingErrors([this] { FHandlers.Cancel(); });
    // RefreshAction is left out: EnableRefActions never touches it, so reloading does not depend
    // on rights or the current row.
    for (vcl::TAction* a : {NewAction, EditAction, DeleteAction, SelectAction, RefCancelAction})
        a->OnUpdate = [this](vcl::TObject*) { FHandlers.Update(); };
}

// Needs both ReferencePanel and the actions, since the buttons and menu items take them as parent
// and action.
void TStdRefWindowParts::CreateRefButtons(TStdCustomForm& Window, vcl::TWinControl* View)
{
    SelectButton = new vcl::TButton(&Window);
    SelectButton->SetName("SelectButton");
    SelectButton->SetParent(ReferencePanel);
    SelectButton->SetAction(SelectAction);
    RefCancelButton = new vcl::TButton(&Window);
    RefCancelButton->SetName("RefCancelButton");
    RefCancelButton->SetParent(ReferencePanel);
    RefCancelButton->SetAction(RefCancelAction);

    PopupMenu = new vcl::TPopupMenu(&Window);
    PopupMenu->SetName("PopupMenu");
    for (vcl::TAction* a : {NewAction, EditAction, DeleteAction, RefreshAction}) {
        vcl::TMenuItem* item = PopupMenu->Items().AddItem(a->Caption());
        item->SetAction(a);
    }
    View->SetPopupMenu(PopupMenu);
    View->OnKeyDown = [this](vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift) {
        // Plain Enter chooses only in selection mode; with a modifier, or in an ordinary window,
        // the key passes on unchanged. Zeroing Key marks it as consumed before the choice runs.
        if (Key == vcl::VK_RETURN && Shift == 0 && SelectMode()) {
            Key = 0;
            RunShowingErrors([this] { FHandlers.Select(); });
        }
    };
}

// Takes over the window's OnShow and OnClose. SaveSettings is moved into the close handler because
// it is called long after this function has returned.
void TStdRefWindowParts::SetShowAndClose(TStdCustomForm& Window, std::function<void()> SaveSettings)
{
    Window.OnShow = [this](vcl::TObject*) { FChoiceMade = false; };
    Window.OnClose = [save = std::move(SaveSettings)](vcl::TObject*, vcl::TCloseAction&) {
        try {
            save();
        } catch (const std::exception&) {
            // Settings are a convenience; closing must not fail for them.
        }
    };
}

void TStdRefWindowParts::InitAccess(const std::string& ProcessorName, bool SelectMode)
{
    // The mask lets only the delete and create bits through, so laSelect comes solely from
    // SelectMode. A mode of 14 becomes 10, and goes back to 14 when the window is opened for
    // choosing.
    int access = SysDM().GetReferenceAccessMode(ProcessorName) & (laDelete | laCreate);
    if (SelectMode)
        access |= laSelect;
    FAccess = access;
    ReferencePanel->SetVisible(SelectMode);
}

void TStdRefWindowParts::EnableRefActions(bool HasItem, bool CanChoose)
{
    NewAction->SetEnabled(CanCreate());
    // Editing depends on a current item alone, so a card can be opened even where creating and
    // deleting are barred.
    EditAction->SetEnabled(HasItem);
    DeleteAction->SetEnabled(CanDelete() && HasItem);
    SelectAction->SetEnabled(SelectMode() && CanChoose);
    RefCancelAction->SetEnabled(SelectMode());
}

// Accepts the saved event only from a child named "Insert" or starting with "Edit_", compared
// without regard to case.
com::ComPtr<host::IDocument> TStdRefWindowParts::TakeOwnCardAnswer(host::IClientObject* Sender, std::uint32_t Event,
                                                                   bool& Handled)
{
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return nullptr;
    const std::string name = ObjectName(Sender);
    if (!rtl::SameText(name, InsertChildName) && !rtl::AnsiStartsText("Edit_", name))
        return nullptr;
    com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
    // Handled is set only when the sender really offers a document; otherwise the event stays open
    // for other handlers.
    if (doc)
        Handled = true;
    return doc;
}

// Matching on ID keeps a repeated save of one card from adding a second row: the first save adds
// it, later ones update it in place.
int TStdRefWindowParts::PutRecordByID(nucpack::TNDataStore& Store, const xml::Element& Record)
{
    const std::string id = Record.getAttribute("ID");
    const int index = FindStoreRow(Store, "ID", rtl::Variant(id));
    if (index < 0)
        return Store.AddXMLRow(Record, false);
    Store.UpdateXMLRow(index, Record);
    return index;
}

std::string TStdRefWindowParts::FieldNamesOf(const nucpack::TNDataSet& DataSet)
{
    std::string names;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        if (!names.empty())
            names += ';';
        names += DataSet.Fields(i)->FieldName();
    }
    return names;
}

// Keys whose row is gone are skipped, so the result follows the values found and not the number of
// keys. Keys 5 and 7 with values 10 and 20 give the text "10,20"; if row 7 is gone, the result is
// the value 10 itself in its own type.
rtl::Variant TStdRefWindowParts::FieldValuesOf(nucpack::TNDataSet& DataSet, const std::vector<std::int64_t>& Keys,
                                               const std::string& FieldName,
                                               const std::function<bool(std::int64_t Key, int& Index)>& FindRow)
{
    nucpack::TNDataStore* store = DataSet.DataStore();
    if (!store || Keys.empty())
        return rtl::Variant::Null();
    const int storeField = store->GetFieldIndex(FieldName);
    // A field the store lacks can be read only through the data set, whose value follows the
    // current row. That is why the loop below moves the data set for each key.
    nucpack::TNField* viewField = storeField < 0 ? &DataSet.FieldByName(FieldName) : nullptr;
    const std::int64_t current = DataSet.GetRowID();
    std::vector<rtl::Variant> values;
    for (std::int64_t key : Keys) {
        int index = -1;
        if (!FindRow(key, index))
            continue;
        if (viewField) {
            if (DataSet.GotoBookmark(store->GetRowID(index)))
                values.push_back(viewField->Value());
        } else {
            values.push_back(store->GetValue(index, storeField));
        }
    }
    // Puts the user's row back after the moves above; a row ID of 0 means there was none to return
    // to.
    if (viewField && current)
        DataSet.GotoBookmark(current);
    if (values.empty())
        return rtl::Variant::Null();
    if (values.size() == 1)
        return values.front();
    std::string list;
    for (const rtl::Variant& v : values) {
        if (!list.empty())
            list += ',';
        list += rtl::VarToStr(v);
    }
    return list;
}

// The window's own name takes precedence, so windows with equal names share one set of settings;
// Kind separates only unnamed ones.
std::string TStdRefWindowParts::WindowSettingsKey(const TStdCustomForm& Window, const std::string& Kind)
{
    return FilterStateKey(Window.Name().empty() ? Kind + "." + Window.RefName() : Window.Name());
}

void TStdRefWindowParts::LoadWindowSettings(const std::string& Key,
                                            const std::function<void(const rtl::TStringList&)>& Apply)
{
    const std::string text = UserSettings().Load(Key);
    // With nothing saved, Apply is not called and the controls keep their initial values.
    if (text.empty())
        return;
    rtl::TStringList list;
    list.SetText(text);
    Apply(list);
}

void TStdRefWindowParts::SaveWindowSettings(const std::string& Key,
                                            const std::function<void(rtl::TStringList&)>& Collect)
{
    rtl::TStringList list;
    Collect(list);
    UserSettings().Save(Key, list.Text());
}

// ---- row filters

void TStdRefWindowParts::BindRowFilters(nucpack::TNDataSet& DataSet, std::function<void()> Reapply)
{
    FRowFilterDataSet = &DataSet;
    FReapplyRowFilters = std::move(Reapply);
}

// Only one filter is asked: the window's own, or the reference's when there is no own one. With
// neither, every row is accepted.
bool TStdRefWindowParts::RowFiltersAccept(nucpack::TNDataStore& Store, int Row) const
{
    // The window's own filter is built from its controls and governs what it
    // shows; the reference's filter stands in for a window without one.
    bool accept = true;
    if (TFilter* filter = FOwnRowFilter ? FOwnRowFilter : FReferenceRowFilter)
        filter->Filter(Store, Row, accept);
    return accept;
}

void TStdRefWindowParts::SetOwnRowFilter(TFilter* Filter, bool Reapply)
{
    FOwnRowFilter = Filter;
    RowFiltersChanged(Reapply);
}

void TStdRefWindowParts::SetReferenceRowFilter(TFilter* Filter)
{
    FReferenceRowFilter = Filter;
    RowFiltersChanged();
}

// Installs or removes the data set's row test after either filter pointer changes. Before a data
// set is bound it does nothing.
void TStdRefWindowParts::RowFiltersChanged(bool Reapply)
{
    if (!FRowFilterDataSet)
        return;
    // Without a filter the data set tests no row.
    if (FOwnRowFilter || FReferenceRowFilter) {
        FRowFilterDataSet->SetOnFilter(
            [this](nucpack::TNDataStore& Store, int Row, bool& Accept) { Accept = RowFiltersAccept(Store, Row); });
        // Both callbacks read the filter pointers at call time, so the version reported belongs to
        // whichever filter governs at that moment.
        FRowFilterDataSet->SetFilterVersion([this] {
            const TFilter* filter = FOwnRowFilter ? FOwnRowFilter : FReferenceRowFilter;
            return filter ? filter->Version() : 0;
        });
    } else {
        FRowFilterDataSet->SetOnFilter({});
        FRowFilterDataSet->SetFilterVersion({});
    }
    // Reapply is false when the caller filters right afterwards, which avoids filtering the rows
    // twice.
    if (Reapply && FReapplyRowFilters)
        FReapplyRowFilters();
}

} // namespace deskpack
