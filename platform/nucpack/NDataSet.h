// A view over a data store: a current row, local filters, a range and an
// order over the store's rows, fields with display properties, lookup and
// calculated fields, and editing that writes through to the store.
//
// The view follows its store: rows added, changed or deleted in the store
// appear, move or leave here at once (filters and range applied to them);
// SoftRefresh applies the filters again to every loaded row (for filters
// whose conditions live outside the store, such as a search text) without
// asking the server. The current row is kept by row ID whenever it stays
// visible.
//
// Data-aware controls follow the view through INDataSetLink.
#pragma once

#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/DB.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nucpack {

class TNDataSet;
class TNField;

// The state is that of the data-aware link (vcl/DB.h): a view is a
// vcl::TDataSetBase, so TDataSource and TDataLink work over it too.
using TDataSetState = vcl::TDataSetState;

// What INDataSetLink links hear (vcl data sources get the same as
// vcl::TDataEvent, plus deActiveChange on open and close).
enum class TDataEvent {
    deDataSetChange, // rows, order or filter changed (or the view opened/closed)
    deRecordChange,  // values of the current row changed (field: which; nullptr: several)
    deDataSetScroll, // another row became current
    deUpdateState,   // State changed
    deLayoutChange,  // fields added, removed or their display changed
    deFieldChange,   // a field value in the edit buffer changed
};
enum TFieldKind { fkData, fkLookup, fkCalculated };

enum TLocateOption : unsigned {
    loCaseInsensitive = 1,
    loPartialKey = 2, // text key fields match when they begin with the value
};

// Errors of the view: no current row, wrong state, a required field empty.
class EDataSetError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Data sources, grids and data-aware edits.
class INDataSetLink {
public:
    virtual void DataEvent(TNDataSet& dataSet, TDataEvent event, TNField* field) = 0;
    // The data set is being freed; the link must drop its pointer.
    virtual void DataSetDestroying(TNDataSet& dataSet) = 0;

protected:
    ~INDataSetLink() = default;
};

using TDataSetNotifyEvent = std::function<void(TNDataSet* DataSet)>;
using TFieldNotifyEvent = std::function<void(TNField* Sender)>;
// displayText: true for showing, false for editing.
using TFieldGetTextEvent = std::function<void(TNField* Sender, std::string& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TNField* Sender, const std::string& Text)>;
// The row filter of a view: store, row index in the store, accept.
using TNFilterEvent = std::function<void(TNDataStore& Store, int Row, bool& Accept)>;
// The view's own filter: reads the candidate row through the view's fields.
using TFilterRecordEvent = std::function<void(TNDataSet* DataSet, bool& Accept)>;

// A field of a view. Persistent fields are created by a form (owner: the
// form, SetDataSet binds them); a view with none gets one field per store
// field, and FindField/FieldByName create a field for a store field that has
// none yet.
class TNField : public vcl::TComponent {
public:
    explicit TNField(vcl::TComponent* AOwner = nullptr);
    ~TNField() override;

    TNDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TNDataSet* dataSet);

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& value);
    TFieldKind FieldKind() const { return FKind; }
    void SetFieldKind(TFieldKind value) { FKind = value; }
    // The store field's type for data fields; lookup and calculated fields
    // take what is set (ftString by default).
    TNFieldType DataType() const;
    void SetDataType(TNFieldType value) { FDataType = value; }
    // Index of the store field, -1 for lookup and calculated fields.
    int FieldNo() const;

    // ---- value of the current row (the edit buffer while editing)
    rtl::Variant Value() const;
    void SetValue(const rtl::Variant& value);
    bool IsNull() const;
    void Clear() { SetValue(rtl::Variant::Null()); }
    // Wire text; Null gives "".
    std::string AsString() const;
    void SetAsString(const std::string& value);
    // Null gives 0 / 0.0 / false.
    std::int32_t AsInteger() const;
    void SetAsInteger(std::int32_t value) { SetValue(rtl::Variant(value)); }
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value) { SetValue(rtl::Variant(static_cast<long long>(value))); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(rtl::Variant(value)); }
    rtl::Currency AsCurrency() const;
    void SetAsCurrency(rtl::Currency value) { SetValue(rtl::Variant(value)); }
    rtl::TDateTime AsDateTime() const;
    void SetAsDateTime(rtl::TDateTime value) { SetValue(rtl::Variant::Date(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(rtl::Variant(value)); }
    // The text to show: OnGetText, else DisplayFormat, else AsString
    // (dates as dd.mm.yyyy, Booleans "1"/"0").
    std::string DisplayText() const;
    // The text to edit: OnGetText (DisplayText false), else AsString.
    std::string Text() const;
    // OnSetText when assigned, else SetAsString.
    void SetText(const std::string& value);

    // ---- display and rules
    // DisplayLabel falls back to the field name.
    std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const std::string& value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& value);
    int DisplayWidth() const;
    void SetDisplayWidth(int value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    // Characters (text fields); 0 = the store field's size.
    int Size() const;
    void SetSize(int value) { FSize = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // ---- lookup fields: Value = LookupDataSet.Lookup(LookupKeyFields,
    // values of KeyFields of this row, LookupResultField)
    TNDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TNDataSet* value);
    const std::string& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const std::string& value) { FLookupKeyFields = value; }
    const std::string& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const std::string& value) { FLookupResultField = value; }
    const std::string& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const std::string& value) { FKeyFields = value; }

    // Runs after a value was set (edit buffer).
    TFieldNotifyEvent OnChange;
    // Runs before a value is set; raising refuses the value.
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

    // The value being validated (inside OnValidate).
    const rtl::Variant& NewValue() const { return FNewValue; }

private:
    friend class TNDataSet;
    TNDataSet* FDataSet = nullptr;
    std::string FFieldName;
    TFieldKind FKind = fkData;
    TNFieldType FDataType = ftUnknown;
    std::string FDisplayLabel;
    std::string FDisplayFormat;
    int FDisplayWidth = 0;
    bool FVisible = true;
    bool FRequired = false;
    int FSize = 0;
    bool FReadOnly = false;
    bool FDefault = false; // made by the view
    TNDataSet* FLookupDataSet = nullptr;
    std::string FLookupKeyFields;
    std::string FLookupResultField;
    std::string FKeyFields;
    rtl::Variant FNewValue;
    mutable int FFieldNo = -2; // -2: not looked up yet
};

class TNDataSet : public vcl::TComponent, public vcl::TDataSetBase, private INDataStoreListener {
public:
    explicit TNDataSet(vcl::TComponent* AOwner = nullptr);
    ~TNDataSet() override;

    // ---- store and state
    TNDataStore* DataStore() const { return FStore; }
    // Binds the view to a store (nullptr unbinds). A view over an open store
    // is open: it follows the store's Open and Close (Close of the view
    // alone also works).
    void SetDataStore(TNDataStore* store);
    bool Active() const override { return FActive; }
    // Opening opens the store when it is closed (loading it).
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const override { return FState; }

    // ---- rows
    int RecordCount() const override { return static_cast<int>(FRows.size()); }
    bool IsEmpty() const override { return FRows.empty(); }
    // 1-based number of the current row; 0 when there is none.
    int RecNo() const override;
    void SetRecNo(int value);
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    // The current row's row ID; 0 when there is none.
    std::int64_t GetRowID() const;
    // The current row's index in the store; -1 when there is none.
    int StoreIndex() const;
    TNRowHandle CurrentHandle() const;
    // The row ID as bookmark; GotoBookmark gives false when the row is
    // gone or not visible.
    std::int64_t Bookmark() const { return GetRowID(); }
    bool GotoBookmark(std::int64_t rowId);
    bool BookmarkValid(std::int64_t rowId) const;
    // Row handle at a 0-based position of the view.
    TNRowHandle HandleAt(int position) const;

    // ---- filters
    void SetOnFilter(TNFilterEvent filter);
    // The version of the row filter's values, read while a pass over the
    // rows runs: when it changes during a pass (the filter was given new
    // values meanwhile), the pass starts over with them, so that the view
    // never shows a result of values already replaced. None: not read.
    void SetFilterVersion(std::function<std::uint64_t()> version);
    TFilterRecordEvent OnFilterRecord;
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool value);
    // Applies filters, range and order again to the loaded rows.
    void SoftRefresh();
    // Reloads the store from the server, then SoftRefresh.
    void Refresh();

    // ---- order and range
    // "F1;F2": the rows in that order (ascending; Null first). Uses a store
    // index over those fields, creating one when there is none.
    void SetIndexFields(const std::string& fields);
    const std::string& IndexFields() const { return FIndexFields; }
    // A named store index.
    void SetIndexName(const std::string& name);
    const std::string& IndexName() const { return FIndexName; }
    // Limits the rows to the keys from low to high (inclusive) on the
    // current index; fewer values than key fields compare a leading part.
    // Null values match Null keys. The bounds are converted to the key
    // fields' types first: EConvertError (nothing changes) when one does not
    // convert.
    void SetRange(const TNRow& low, const TNRow& high);
    void CancelRange();
    bool HasRange() const { return FRangeSet; }

    // ---- searching (fields "F1;F2"; values: one value or a variant array)
    bool Locate(const std::string& fields, const rtl::Variant& values, unsigned options = 0);
    // The result field of the first visible row with the key; Null when
    // there is none. The current row does not move.
    rtl::Variant Lookup(const std::string& keyFields, const rtl::Variant& keyValues, const std::string& resultFields);
    bool HasRow(const std::string& fields, const rtl::Variant& values, unsigned options = 0);
    // The 0-based view position of the first visible row matching, or -1.
    int FindRow(const std::string& fields, const rtl::Variant& values, unsigned options = 0);

    // ---- fields
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TNField* Fields(int i) const { return FFields.at(static_cast<std::size_t>(i)); }
    TNField* FindField(std::string_view name);
    // As FindField, raising EDataSetError when there is no such field.
    TNField& FieldByName(std::string_view name);
    // A field of the view, owned by the view.
    TNField& AddField(const std::string& name, TFieldKind kind = fkData, TNFieldType type = ftUnknown);
    TDataSetNotifyEvent OnCalcFields;
    // The value of a field at a view position (grids), lookups and
    // calculated fields included.
    rtl::Variant FieldValueAt(int position, TNField& field);
    std::string DisplayTextAt(int position, TNField& field);

    // ---- editing
    void Edit();
    void Insert();
    void Append();
    // Writes the edit buffer to the store; raises when a required field is
    // empty or the store refuses the row (the view stays in its state and the
    // store is unchanged). EAbort when the store's violation handler dropped
    // the row.
    void Post();
    void Cancel();
    void Delete();
    // Posts when editing, so that a pending change is not lost.
    void CheckBrowseMode();
    // Switch off the required-field check of Post (for a while).
    void SetCheckRequired(bool value) { FCheckRequired = value; }
    bool CheckRequired() const { return FCheckRequired; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

    // ---- controls (INDataSetLink links and vcl::TDataSource alike)
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }
    void AddLink(INDataSetLink* link);
    void RemoveLink(INDataSetLink* link);

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    friend class TNField;
    void DataStoreChanged(TNDataStore& store, TNStoreChange change, TNRowHandle row) override;
    void DataStoreDestroying(TNDataStore& store) override;

    void Rebuild(bool keepCurrent);
    // The accepted rows of the whole index into FRows, in its order.
    void FilterInOrder(const TNIndex& ix);
    // The index's rows as a flat list, kept while the store does not change.
    const std::vector<TNRowHandle>& IndexRows(const TNIndex& ix);
    bool Accepts(TNRowHandle h);
    bool Accepts(TNRowHandle h, int storeIndex);
    bool InRange(TNRowHandle h) const;
    TNIndex* OrderIndex() const;
    int InsertPosition(TNRowHandle h) const;
    int ViewPos(TNRowHandle h) const;
    void ViewChanged(int from) const { FViewPosValid = std::min(FViewPosValid, static_cast<std::size_t>(from)); }
    void SetCurrent(int position, bool scrolled);
    void CheckActive() const;
    void CheckCurrent() const;
    void SetState(TDataSetState state);
    void Event(TDataEvent event, TNField* field = nullptr);
    void MakeDefaultFields();
    void RemoveDefaultFields();
    void RegisterField(TNField* field);
    void UnregisterField(TNField* field);
    std::vector<int> StoreFields(const std::string& fields) const;
    TNRow KeyValues(const std::string& fields, const rtl::Variant& values) const;
    int Find(const std::vector<int>& fields, const TNRow& values, unsigned options);
    // Values of the row being read (the edit buffer, a filtered or
    // calculated row, or the current row).
    rtl::Variant ReadField(const TNField& field);
    void WriteField(TNField& field, const rtl::Variant& value);
    void Calculate(TNRowHandle h);

    TNDataStore* FStore = nullptr;
    bool FActive = false;
    TDataSetState FState = TDataSetState::dsInactive;
    std::vector<TNRowHandle> FRows;
    mutable std::vector<std::uint32_t> FViewPos; // by handle
    mutable std::size_t FViewPosValid = 0;
    int FCur = -1;
    bool FEof = true;
    bool FBof = true;

    TNFilterEvent FOnFilter;
    std::function<std::uint64_t()> FFilterVersion;
    // Rows between two readings of the version, and passes started over at
    // most in one rebuild (a filter changing at every reading ends at last).
    static constexpr int kVersionRows = 4096;
    static constexpr int kMostRestarts = 8;
    // Whether the version moved since `since` (read anew into it), or a
    // rebuild was asked for while this one ran; true at most kMostRestarts
    // times a pass. In a SoftRefresh it is also a safe point for the input
    // queued meanwhile (a new search text typed), which may move it.
    bool FilterMoved(std::uint64_t& since, int& restarts);
    bool FSafePoints = false;   // the rebuild of a SoftRefresh runs
    bool FInRebuild = false;    // a rebuild runs: one asked for meanwhile...
    bool FRebuildAgain = false; // ...starts its pass over
    bool FFiltered = false;
    std::string FIndexFields;
    std::string FIndexName;
    TNIndex* FIndex = nullptr;
    std::vector<TNRowHandle> FIndexRows; // IndexRows of FIndexRowsOf at the store's FIndexRowsCount
    const TNIndex* FIndexRowsOf = nullptr;
    const TNDataStore* FIndexRowsStore = nullptr;
    std::uint64_t FIndexRowsCount = 0;
    bool FRangeSet = false;
    TNRow FRangeLow, FRangeHigh;

    std::vector<TNField*> FFields;
    TNRow FBuffer;                         // edit buffer by store field
    std::vector<rtl::Variant> FCalcValues; // by view field, for FCalcRow
    TNRowHandle FCalcRow = NoRowHandle;
    TNRowHandle FReadRow = NoRowHandle; // a row read outside the current one
    bool FCheckRequired = true;

    int FDisableCount = 0;
    bool FPendingChange = false;
    std::vector<INDataSetLink*> FLinks;
    int FStoreDestroyToken = 0;
};

} // namespace nucpack
