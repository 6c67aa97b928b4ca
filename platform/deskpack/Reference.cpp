/*
 * Carries a choice of rows from a list window, or straight from a store, to the caller. Select
 * marks rows through the window where it can and otherwise matches them in the store; on
 * EVENT_SAVED the choice is copied out of the window before the event goes on, and the getters
 * answer from that copy. FChosenNames, FChosenRows and FWindowValues describe one choice and are
 * replaced together. Window and filter are made on demand, and the filter has to outlive the
 * window whose data set calls it.
 */
#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdReferenceForm.h"

#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace deskpack {

namespace {

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names) {
        if (!text.empty())
            text += ';';
        text += n;
    }
    return text;
}

// The key sets Select and FindRecord look for: one per row wanted. Several
// fields take one value each (a variant array); one field may be given
// several keys as a variant array or as a comma list.
std::vector<std::vector<rtl::Variant>> KeySets(const std::vector<std::string>& fields, const rtl::Variant& values)
{
    std::vector<std::vector<rtl::Variant>> sets;
    // Several fields give exactly one set, padded with Null or cut to the number of fields,
    // because MatchRows refuses unequal counts. Fields A;B with the single value 5 give {5, Null}.
    if (fields.size() > 1) {
        std::vector<rtl::Variant> set;
        if (values.IsArray())
            set = values.AsArray();
        else
            set.push_back(values);
        set.resize(fields.size(), rtl::Variant::Null());
        sets.push_back(std::move(set));
        return sets;
    }
    // For one field, an array of 3 and 7 and the text "3,7" both give two sets. Array elements are
    // not split, so a text key that contains a comma has to be passed inside an array.
    if (values.IsArray()) {
        for (const rtl::Variant& v : values.AsArray())
            sets.push_back({v});
    } else if (values.Type() == rtl::VarType::String && values.AsString().find(',') != std::string::npos) {
        for (std::string& item : rtl::SplitList(values.AsString(), ','))
            sets.push_back({rtl::Variant(std::move(item))});
    } else if (!rtl::VarIsClear(values)) {
        sets.push_back({values});
    }
    return sets;
}

// Null for other kinds of window and for no window at all (dynamic_cast passes null through), so
// RowsStore can call it unchecked.
nucpack::TNDataSet* WindowDataSet(TStdCustomForm* window)
{
    if (auto* list = dynamic_cast<TStdListForm*>(window))
        return list->cds;
    if (auto* tree = dynamic_cast<TStdItemsTreeReferenceForm*>(window))
        return tree->cds;
    return nullptr;
}

int NameIndex(const std::vector<std::string>& names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (rtl::SameText(names[i], name))
            return static_cast<int>(i);
    return -1;
}

} // namespace

TStdAbstractReference::~TStdAbstractReference()
{
    // The window goes before the filter its data set calls; transient
    // references taken meanwhile must not free the object again.
    InternalAddRef();
    FreeWindow();
    // A virtual call from a destructor stays in this class, so this runs the base DestroyFilter
    // even when a book overrides it.
    DestroyFilter();
}

std::string TStdAbstractReference::KeyFieldName() const
{
    // The result may list several fields joined by ";". FindRecordAmong and TakeChoiceFromWindow
    // split it; Select compares it whole with a single field name.
    if (nucpack::TNDataStore* store = RowsStore(); store && !store->KeyFields().empty())
        return store->KeyFields();
    return "ID";
}

nucpack::TNDataStore* TStdAbstractReference::RowsStore() const
{
    // The window's store comes first because row indexes and keys must refer to the rows the
    // window shows, which need not be those of FDataStore.
    if (nucpack::TNDataSet* ds = WindowDataSet(Window()); ds && ds->DataStore())
        return ds->DataStore();
    return FDataStore;
}

void TStdAbstractReference::InternalInit()
{
    TClientObjectT::InternalInit();
    // A null form is accepted here and leaves the object without a window; EnsureWindow raises for
    // the same result once a window is needed.
    if (!Window() && MakesListWindow())
        if (vcl::TOwnedPtr<TStdCustomForm> form = CreateListForm())
            SetWindow(std::move(form));
    if (Window())
        AttachWindow();
}

TStdCustomForm* TStdAbstractReference::EnsureWindow()
{
    if (!Window() && MakesListWindow()) {
        vcl::TOwnedPtr<TStdCustomForm> form = CreateListForm();
        if (!form)
            throw rtl::EInvalidOperation(SAbstractCreateListForm);
        SetWindow(std::move(form));
        AttachWindow();
    } else if (Window() && Window() != FAttachedWindow) {
        // Reached when the window was set from outside, for instance by a book after the base's
        // InternalInit. The comparison with FAttachedWindow keeps a window already set up from
        // being attached again.
        AttachWindow();
    }
    // Still null when MakesListWindow is false and the book has set no window; Select then works
    // on the store alone.
    return Window();
}

void TStdAbstractReference::AttachWindow()
{
    TStdCustomForm* window = Window();
    FAttachedWindow = window;
    // FReadOnlySet tells "never asked" from "asked for false": until Set_ReadOnly is called the
    // window keeps its own setting.
    if (FReadOnlySet)
        if (auto* handler = dynamic_cast<IAdvancedReferenceHandler*>(window))
            handler->SetRefReadOnly(FReadOnly);
    if (TFilter* filter = EnsureFilter())
        if (auto* parts = dynamic_cast<TStdRefWindowParts*>(window))
            parts->SetReferenceRowFilter(filter);
}

TFilter* TStdAbstractReference::EnsureFilter()
{
    if (!FFilterMade) {
        // A flag rather than a test of FFilter, since CreateFilter may return null and would
        // otherwise be called again for every row tested.
        FFilterMade = true;
        FFilter = CreateFilter();
    }
    return FFilter.get();
}

bool TStdAbstractReference::FilterAccepts(nucpack::TNDataStore& Store, int Row)
{
    TFilter* filter = EnsureFilter();
    // Starts as true, so a row passes when there is no filter or when the filter leaves the flag
    // alone.
    bool accept = true;
    if (filter)
        filter->Filter(Store, Row, accept);
    return accept;
}

std::unique_ptr<TFilter> TStdAbstractReference::CreateFilter()
{
    return nullptr;
}

void TStdAbstractReference::DestroyFilter()
{
    if (!FFilter)
        return;
    // The filter is taken off the window only if it is still this one, so a filter set there by
    // others stays. A window already being destroyed is not touched.
    if (TStdCustomForm* window = Window(); window && !window->Destroying())
        if (auto* parts = dynamic_cast<TStdRefWindowParts*>(window);
            parts && parts->ReferenceRowFilter() == FFilter.get())
            parts->SetReferenceRowFilter(nullptr);
    // Must follow the detaching above, or the data set would keep a pointer to a freed filter.
    // FFilterMade stays true, so EnsureFilter answers null from here on.
    FFilter.reset();
}

vcl::TOwnedPtr<TStdCustomForm> TStdAbstractReference::CreateListForm()
{
    return nullptr;
}

// Looks the key up through an index on the given fields. A count mismatch, an unknown field or an
// unconvertible value gives an empty list and no error. Though const itself, it may open the
// store.
std::vector<int> TStdAbstractReference::MatchRows(nucpack::TNDataStore& Store, const std::vector<std::string>& Fields,
                                                  const std::vector<rtl::Variant>& Values) const
{
    std::vector<int> rows;
    if (Fields.empty() || Fields.size() != Values.size())
        return rows;
    if (!Store.Active())
        Store.Open();
    std::vector<int> fieldIndexes;
    nucpack::TNRow key;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const int f = Store.GetFieldIndex(Fields[i]);
        if (f < 0)
            return rows;
        fieldIndexes.push_back(f);
        try {
            // Converting to the field's type lets the text "12", cut from a comma list, match a
            // numeric field.
            key.push_back(Store.ConvertValue(f, Values[i]));
        } catch (const rtl::Exception&) {
            return rows; // a value the field cannot hold matches no row
        }
    }
    nucpack::TNIndex& index = Store.EnsureIndex(fieldIndexes, false);
    // Handles that have no row index in the store are passed over.
    for (nucpack::TNRowHandle h : index.FindRange(key))
        if (const int row = Store.IndexOfHandle(h); row >= 0)
            rows.push_back(row);
    // Puts the hits in store order, whatever order the index returned them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Keeps copies of all field values instead of row indexes, which could point at other rows once
// the store changes.
void TStdAbstractReference::ChooseStoreRows(nucpack::TNDataStore& Store, const std::vector<int>& Rows)
{
    std::vector<std::string> names;
    for (int f = 0; f < Store.FieldCount(); ++f)
        names.push_back(Store.FieldDefs(f).Name);
    std::vector<std::vector<rtl::Variant>> values;
    for (int row : Rows) {
        std::vector<rtl::Variant> v;
        for (int f = 0; f < Store.FieldCount(); ++f)
            v.push_back(Store.GetValue(row, f));
        values.push_back(std::move(v));
    }
    SetChosenRows(std::move(names), std::move(values));
}

bool TStdAbstractReference::Select(const std::string& FieldNames, const rtl::Variant& Values)
{
    // A dialog of fixed values presets its choice itself, whatever it is
    // given.
    if (auto* dialog = dynamic_cast<TStdReferenceForm*>(Window()))
        return dialog->Select(FieldNames, Values);
    const std::vector<std::string> fields = rtl::SplitList(FieldNames, ';');
    if (fields.empty())
        return false;
    TStdCustomForm* window = EnsureWindow();
    // A list window does its own matching, so it gets names and values unsplit, for any fields.
    if (auto* list = dynamic_cast<TStdListForm*>(window))
        return list->SelectRows(JoinNames(fields), Values);
    // This kind of window is given bare key values without field names, so it can serve the
    // request only if the one field asked for is the key field.
    if (auto* handler = dynamic_cast<IAdvancedReferenceHandler*>(window);
        handler && fields.size() == 1 && rtl::SameText(fields[0], KeyFieldName()))
        return handler->SelectRows(Values);

    nucpack::TNDataStore* store = RowsStore();
    if (!store)
        return false;
    // Rows are collected in the order of the keys, each once: "7,3,7" gives the row of 7, then the
    // row of 3.
    std::vector<int> found;
    for (const std::vector<rtl::Variant>& set : KeySets(fields, Values))
        for (int row : MatchRows(*store, fields, set))
            if (std::find(found.begin(), found.end(), row) == found.end())
                found.push_back(row);
    // Only a reference without a window takes the matches as its choice, and an empty result then
    // replaces the former choice too. With a window, the choice comes from TakeChoiceFromWindow.
    if (!window)
        ChooseStoreRows(*store, found);
    return !found.empty();
}

void TStdAbstractReference::SetChosenRows(std::vector<std::string> Names, std::vector<std::vector<rtl::Variant>> Rows)
{
    FChosenNames = std::move(Names);
    FChosenRows = std::move(Rows);
    // Each row gets exactly one value per name, so the getters can use a name's index on a row
    // unchecked. With three names, a row of two values gets a Null as its third.
    for (auto& row : FChosenRows)
        row.resize(FChosenNames.size(), rtl::Variant::Null());
    // These belong to the former choice and would take precedence over the new rows in
    // Get_FieldValues.
    FWindowValues.clear();
    FCurrent = FChosenRows.empty() ? -1 : 0;
}

void TStdAbstractReference::ClearChoice()
{
    FChosenNames.clear();
    FChosenRows.clear();
    FWindowValues.clear();
    FCurrent = -1;
}

// Gathers names, rows and window values in locals and stores them only at the end, so an early
// return keeps the former choice. Each kind of window reports its selection differently: row IDs,
// "ID" keys, plain field values, or values of the key field.
void TStdAbstractReference::TakeChoiceFromWindow()
{
    TStdCustomForm* window = Window();
    std::vector<std::string> names;
    std::vector<rtl::Variant> windowValues;
    std::vector<std::vector<rtl::Variant>> rows;

    // Captures names by reference, so each branch has to fill names before calling it. A name the
    // store lacks gives Null, which keeps the values in step with the names.
    const auto rowValues = [&](nucpack::TNDataStore& store, int index) {
        std::vector<rtl::Variant> v;
        for (const std::string& name : names)
            v.push_back(store.GetFieldIndex(name) >= 0 ? store.GetValue(index, name) : rtl::Variant::Null());
        return v;
    };

    if (auto* list = dynamic_cast<TStdListForm*>(window)) {
        names = rtl::SplitList(list->GetFieldNames(), ';');
        for (const std::string& name : names)
            windowValues.push_back(list->GetFieldValues(name));
        // The rows need a store, the window values above do not: without one, Get_FieldValues
        // still answers while ChosenCount is 0. Row IDs no longer in the store are skipped.
        if (nucpack::TNDataStore* store = list->cds ? list->cds->DataStore() : nullptr)
            for (std::int64_t rowId : list->ChosenRowIDs())
                if (int index = -1; store->GetByRowID(rowId, index))
                    rows.push_back(rowValues(*store, index));
    } else if (auto* tree = dynamic_cast<TStdItemsTreeReferenceForm*>(window)) {
        names = rtl::SplitList(tree->GetFieldNames(), ';');
        for (const std::string& name : names)
            windowValues.push_back(tree->GetFieldValues(name));
        // The tree's selection is looked up by "ID", whatever KeyFieldName says. KeySets evens out
        // a single key, a comma list and an array.
        if (nucpack::TNDataStore* store = RowsStore())
            for (const std::vector<rtl::Variant>& key : KeySets({"ID"}, tree->GetSelectedRows()))
                for (int index : MatchRows(*store, {"ID"}, key))
                    rows.push_back(rowValues(*store, index));
    } else if (auto* dialog = dynamic_cast<TStdReferenceForm*>(window)) {
        // One row: the dialog's values of its fields.
        names = rtl::SplitList(dialog->GetFieldNames(), ';');
        for (const std::string& name : names)
            windowValues.push_back(dialog->GetFieldValues(name));
        // Copied, not moved, because the same values also become FWindowValues at the end.
        rows.push_back(windowValues);
    } else if (auto* handler = dynamic_cast<IAdvancedReferenceHandler*>(window)) {
        nucpack::TNDataStore* store = RowsStore();
        if (!store)
            return;
        for (int f = 0; f < store->FieldCount(); ++f)
            names.push_back(store->FieldDefs(f).Name);
        const std::vector<std::string> keyFields = rtl::SplitList(KeyFieldName(), ';');
        // With a key of several fields KeySets reads the whole answer as one key, not as a list of
        // keys.
        for (const std::vector<rtl::Variant>& key : KeySets(keyFields, handler->GetSelectedRows()))
            for (int index : MatchRows(*store, keyFields, key))
                rows.push_back(rowValues(*store, index));
    } else {
        return;
    }
    SetChosenRows(std::move(names), std::move(rows));
    // Has to come after SetChosenRows, which clears FWindowValues.
    FWindowValues = std::move(windowValues);
}

void TStdAbstractReference::DispatchEvent(std::uint32_t Event, const rtl::Variant& Data)
{
    // Taken before the base passes the event on, so that a caller reading the fields while
    // handling it gets the new rows.
    if (Event == host::EVENT_SAVED)
        TakeChoiceFromWindow();
    TClientObjectT::DispatchEvent(Event, Data);
}

std::string TStdAbstractReference::Get_FieldNames()
{
    return JoinNames(FChosenNames);
}

rtl::Variant TStdAbstractReference::Get_FieldValues(const std::string& FieldName)
{
    const int i = NameIndex(FChosenNames, FieldName);
    if (i < 0)
        return rtl::Variant::Null();
    // What the window answered goes first. The list is empty when the choice came from the store
    // or from SetChosenRows directly, and then the rows below are used.
    if (static_cast<std::size_t>(i) < FWindowValues.size())
        return FWindowValues[static_cast<std::size_t>(i)];
    if (FChosenRows.empty())
        return rtl::Variant::Null();
    if (FChosenRows.size() == 1)
        return FChosenRows.front()[static_cast<std::size_t>(i)];
    // One row keeps the type of its value; several become text, so rows with 3 and 7 give the
    // string "3,7".
    std::string text;
    for (std::size_t r = 0; r < FChosenRows.size(); ++r) {
        if (r > 0)
            text += ',';
        text += rtl::VarToStr(FChosenRows[r][static_cast<std::size_t>(i)]);
    }
    return rtl::Variant(text);
}

bool TStdAbstractReference::Get_ReadOnly()
{
    return FReadOnly;
}

void TStdAbstractReference::Set_ReadOnly(bool Value)
{
    FReadOnly = Value;
    FReadOnlySet = true;
    if (auto* handler = dynamic_cast<IAdvancedReferenceHandler*>(Window()))
        handler->SetRefReadOnly(Value);
}

// Unlike Get_FieldValues, reads only the row at FCurrent and ignores FWindowValues. Unknown names,
// or no current row, give Null in their place.
rtl::Variant TStdAbstractReference::GetFieldValues(const std::string& FieldNames)
{
    const std::vector<std::string> names = rtl::SplitList(FieldNames, ';');
    const auto value = [&](const std::string& name) {
        const int i = NameIndex(FChosenNames, name);
        if (i < 0 || FCurrent < 0 || FCurrent >= ChosenCount())
            return rtl::Variant::Null();
        return FChosenRows[static_cast<std::size_t>(FCurrent)][static_cast<std::size_t>(i)];
    };
    if (names.size() == 1)
        return value(names.front());
    rtl::VariantArray values;
    for (const std::string& name : names)
        values.push_back(value(name));
    return rtl::Variant(std::move(values));
}

rtl::Variant TStdAbstractReference::FindRecord(const std::string& FieldNames, const rtl::Variant& Values)
{
    return FindRecordAmong(FieldNames, Values, false);
}

rtl::Variant TStdAbstractReference::FindFilteredRecord(const std::string& FieldNames, const rtl::Variant& Values)
{
    return FindRecordAmong(FieldNames, Values, true);
}

// Unlike Select, takes a text with commas as one value, since a single record is wanted.
rtl::Variant TStdAbstractReference::FindRecordAmong(const std::string& FieldNames, const rtl::Variant& Values,
                                                    bool Filtered)
{
    nucpack::TNDataStore* store = RowsStore();
    const std::vector<std::string> fields = rtl::SplitList(FieldNames, ';');
    if (!store || fields.empty())
        return rtl::Variant::Null();
    std::vector<rtl::Variant> key;
    if (Values.IsArray())
        key = Values.AsArray();
    else
        key.push_back(Values);
    if (key.size() < fields.size())
        return rtl::Variant::Null();
    key.resize(fields.size());
    int found = -1;
    for (int row : MatchRows(*store, fields, key)) {
        // Rejected rows are dropped before counting: of two matches with one refused by the
        // filter, the other is still a unique find.
        if (Filtered && !FilterAccepts(*store, row))
            continue;
        if (found >= 0)
            return rtl::Variant::Null(); // ambiguous
        found = row;
    }
    if (found < 0)
        return rtl::Variant::Null();
    const std::vector<std::string> keys = rtl::SplitList(KeyFieldName(), ';');
    const auto keyValue = [&](const std::string& name) {
        return store->GetFieldIndex(name) >= 0 ? store->GetValue(found, name) : rtl::Variant::Null();
    };
    if (keys.size() == 1)
        return keyValue(keys.front());
    rtl::VariantArray values;
    for (const std::string& name : keys)
        values.push_back(keyValue(name));
    return rtl::Variant(std::move(values));
}

bool TStdAbstractReference::SelectRecord()
{
    FCurrent = FChosenRows.empty() ? -1 : 0;
    return FCurrent == 0;
}

bool TStdAbstractReference::HasNext()
{
    // With three rows this holds at positions 0 and 1, not at 2.
    return FCurrent >= 0 && FCurrent + 1 < ChosenCount();
}

bool TStdAbstractReference::SelectNext()
{
    // At the last row FCurrent stays put, so GetFieldValues goes on answering for that row.
    if (!HasNext())
        return false;
    ++FCurrent;
    return true;
}

// The IReference methods forward to the virtual overloads of the same name, so a book's override
// is reached from the host too. Found may be null; the getters below answer a null out pointer
// with E_POINTER before doing anything.
com::HRESULT TStdAbstractReference::Select(const std::string& FieldNames, const rtl::Variant& Values,
                                           host::WordBool* Found)
{
    return com::SafeCall([&] {
        const bool found = Select(FieldNames, Values);
        if (Found)
            *Found = found ? host::WordTrue : host::WordFalse;
    });
}

com::HRESULT TStdAbstractReference::Get_FieldNames(std::string* Names)
{
    if (!Names)
        return com::E_POINTER;
    return com::SafeCall([&] { *Names = Get_FieldNames(); });
}

com::HRESULT TStdAbstractReference::Get_FieldValues(const std::string& FieldName, rtl::Variant* Value)
{
    if (!Value)
        return com::E_POINTER;
    return com::SafeCall([&] { *Value = Get_FieldValues(FieldName); });
}

com::HRESULT TStdAbstractReference::Get_ReadOnly(host::WordBool* ReadOnly)
{
    if (!ReadOnly)
        return com::E_POINTER;
    return com::SafeCall([&] { *ReadOnly = Get_ReadOnly() ? host::WordTrue : host::WordFalse; });
}

com::HRESULT TStdAbstractReference::Set_ReadOnly(host::WordBool ReadOnly)
{
    // Any non-zero value counts as true, not just WordTrue.
    return com::SafeCall([&] { Set_ReadOnly(ReadOnly != 0); });
}

std::string TStdReferenceEx::KeyFieldName() const
{
    // A name set by the book outranks the store's own key fields, in Select and FindRecord alike.
    return FKeyFieldName.empty() ? TStdAbstractReference::KeyFieldName() : FKeyFieldName;
}

void TStdReferenceEx::InternalInit()
{
    // Opened before the base's InternalInit, which may create the list window, so the window is
    // made over an open store.
    if (nucpack::TNDataStore* store = DataStore(); store && !store->Active())
        store->Open();
    TStdAbstractReference::InternalInit();
}

} // namespace deskpack
