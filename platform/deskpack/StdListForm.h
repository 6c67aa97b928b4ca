// The list window of a book: a grid over the book's data set, a filter
// panel, New/Edit/Delete through the book's card, and a selection mode in
// which the chosen rows go back to whoever opened the reference object.
//
// A book's list binds `cds` to its store in its constructor (the form
// description's DataStore), adds its fields and columns and calls
// Init(refName, obj, params, selectMode) from its object. The base loads the
// store (SetParamsDataStore before every load or refresh), applies the
// filters (InitFilterParams before every filtering) and shows the window.
#pragma once

#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdRefWindow.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace deskpack {

// The question before a row is deleted (flags 0x24).
inline constexpr const char* SDeleteRecordQuery = "Удалить текущую запись?";

class TStdListForm : public TStdCustomForm, public IAdvancedReferenceHandler, public TStdRefWindowParts {
public:
    explicit TStdListForm(vcl::TComponent* AOwner = nullptr);
    ~TStdListForm() override;

    // ---- the virtual operations, in slot order
    // Reads the saved window settings of the user and applies them
    // (SetFormParams). Runs in Init before the first load.
    virtual void LoadParams();
    // The window settings to save: name=value pairs (the filter controls
    // for which NeedSaveFilterControl answers true, by control name).
    virtual void GetFormParams(rtl::TStringList& List);
    // Applies saved settings (the filter controls named in the list).
    virtual void SetFormParams(const rtl::TStringList& List);
    // Event 0 from the list's own Insert/Edit card: the row is refreshed (or
    // added) from the card's record. Overrides call it first.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // Whether Init loads the rows (true).
    virtual bool GetAutoOpen();
    // Before every load or refresh: lists copy their filter panel into their
    // filter and the store's parameters.
    virtual void SetParamsDataStore();
    // Before every filtering and after the filter controls were reset:
    // lists put back the values that call parameters fixed.
    virtual void InitFilterParams();
    // Enables the actions from the access set and the current row.
    virtual void CheckActionsEnabled();
    // The element of a new record before its card opens; false stops.
    virtual bool NewRecordXML(xml::Element& Element);
    // Whether the restore-filter action clears the filter control.
    virtual bool IsControlClearable(vcl::TControl* Control);
    // Whether the filter control's value is saved with the window settings.
    virtual bool NeedSaveFilterControl(vcl::TControl* Control);
    // Several rows may be chosen: SetRefMultiSelect(true) or "MULTISELECT=1"
    // in the call parameters.
    virtual bool IsMultiselect();
    // Asks before a row is deleted (SDeleteRecordQuery, Yes/No).
    virtual bool DeleteRecordQuery();
    // The text sent as ref_name (the reference name).
    virtual std::string GetProcessorName();
    // The data set's field names joined by ";".
    virtual std::string GetFieldNames();
    // The field of the chosen rows (the current or marked ones until a
    // choice was made): the value for one row, a comma list for several,
    // Null for none.
    virtual rtl::Variant GetFieldValues(const std::string& FieldName);
    // The book's document object New and Edit open (the reference name).
    virtual std::string GetDocumentName();
    // IAdvancedReferenceHandler (declared here so that Init stays the last
    // slot):
    void SetRefReadOnly(bool Value) override;
    void SetRefMultiSelect(bool Value) override;
    // Keys by the store's key fields ("ID" when it has none): marks are
    // cleared first in a multi-select list; keys "0" are skipped.
    bool SelectRows(const rtl::Variant& Keys) override;
    rtl::Variant GetSelectedRows() override;
    // The window's OnShow handler: a new showing starts with no choice made.
    // Overrides call it first.
    virtual void FormShow(vcl::TObject* Sender);
    // Binds, loads and shows; selectMode opens the list for choosing rows.
    // A field of the data set that its store lacks raises EDataSetError
    // (SNoStoreField) before anything is loaded.
    // The last virtual operation of the base: books add theirs after it.
    virtual void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode);
    using TStdCustomForm::Init;

    // ---- operations
    // The data set's fields and the grid's columns from one table (see
    // deskpack::AddFields).
    void AddFields(std::initializer_list<TFieldSpec> Fields);
    // Re-applies the filter (InitFilterParams, SetParamsDataStore,
    // SoftRefresh). Filter controls call it; book code with no sender.
    void FilterControlClick(vcl::TObject* Sender);
    // Reloads the store from the server (SetParamsDataStore first).
    void RefreshData();
    // The filter controls: the input controls on pnl_StdListFilter.
    std::vector<vcl::TControl*> FilterControls() const;
    // Restores the filter controls to their defaults (those that
    // IsControlClearable allows), then InitFilterParams, and filters again.
    void RestoreFilter();
    // Whether RestoreFilter is running: the framework calls InitFilterParams
    // before every filtering too, and a book puts its own filter controls
    // back to their defaults only during a restore.
    bool RestoringFilter() const { return FRestoringFilter; }
    void SaveParams();

    // New/Edit/Delete/Select as the actions run them.
    void NewRecord();
    // Copy as new: the card of a new record holding the current row's
    // fields (a fresh ID, no VERSION, IsCopy="1"), as New would open it.
    void NewCopyRecord();
    void EditRecord();
    void DeleteRecord();
    // Hands the current (or marked) rows back through event 0 and closes.
    void SelectRecord();

    // ---- the reference object's questions (and GetFieldNames and
    // GetFieldValues above)
    // Preselects: field names joined by ";", values one variant (a comma list
    // for one key field of a multi-select list) or a variant array; true when
    // a row was found.
    bool SelectRows(const std::string& FieldNames, const rtl::Variant& Values);
    // The row IDs of the chosen rows.
    std::vector<std::int64_t> ChosenRowIDs() const;

    // ---- parts of the window (named as in the form description; the
    // reference panel, its buttons, the actions and the popup menu are
    // TStdRefWindowParts')
    nucpack::TNDataSet* cds;
    nucpack::TNDBGrid* Grid;
    vcl::TPanel* pnl_StdListFilter;
    vcl::TAction* act_RestoreFilter;
    vcl::TAction* FilterPnlAction;
    // Copy as new: hidden unless the book shows it.
    vcl::TAction* CopyAction;

    // Actions the window's description turns off: disabled whatever the
    // rights and the current row say (and hidden, with their menu items,
    // when Hide is set).
    void KeepActionsOff(std::initializer_list<vcl::TAction*> Actions, bool Hide = false);
    // A list that only shows its rows: New, Edit and Delete hidden and off,
    // copy as new, restore filter and the filter panel switch off.
    void KeepViewOnly();

    // The key the window settings are saved under (per user, through the
    // user settings).
    std::string SettingsKey() const;

protected:
    // Takes a card's record into the store: the row with its ID is updated,
    // or the record is added; the row becomes current.
    void RefreshRowFromRecord(const xml::Element& Record);

private:
    bool FRestoringFilter = false;
    // InitFilterParams, SetParamsDataStore, then opens the store or reloads
    // it (from the server, or only re-filtered); false without a store.
    bool Load(bool FromServer = false);
    void ApplyFilterPanelVisible(bool Visible);
    std::string ControlValue(vcl::TControl* Control) const;
    void SetControlValue(vcl::TControl* Control, const std::string& Value);
    void ClearControl(vcl::TControl* Control);

    bool FMultiSelect = false;
    std::vector<std::int64_t> FChosen;
    std::vector<vcl::TAction*> FActionsOff;
};

} // namespace deskpack
