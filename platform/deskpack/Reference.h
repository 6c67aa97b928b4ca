// The reference objects of books: a book's rows opened for choosing. The
// caller may preselect (Select), shows the object and, when the object
// reports event 0, reads the chosen rows' fields (Get_FieldNames,
// Get_FieldValues).
//
//   TStdAbstractReference  the base: the book's store (DataStore), the list
//                          window its InternalInit takes from CreateListForm,
//                          the row filter made by CreateFilter, the chosen
//                          rows.
//   TStdReferenceObject    what most books derive from (they override
//                          CreateListForm, unless their InternalInit makes
//                          the window itself).
//
// The reference's filter and the list's own row filter meet on the window's
// data set (TStdRefWindowParts::SetReferenceRowFilter): the list's own filter
// governs the rows shown, the reference's serves a list without one. A book
// whose FindRecord must find only the rows its filter accepts answers it with
// FindFilteredRecord.
//   TStdReference          a reference without a store whose book makes its
//                          window itself in InternalInit.
//   TStdReferenceEx        with a key field name, opening its store in
//                          InternalInit.
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deskpack {

class TStdAbstractReference : public TClientObjectT<host::IReference> {
public:
    explicit TStdAbstractReference(com::TComServer* Server = nullptr) noexcept : TClientObjectT(Server) {}
    ~TStdAbstractReference() override;

    // ---- the virtual operations after TClientObject's eight
    // Preselects rows (field names joined by ";", values one variant, a
    // comma list of keys, or a variant array): through the window (made
    // when there is none yet), else by looking the values up in DataStore.
    // True when a row matched.
    virtual bool Select(const std::string& FieldNames, const rtl::Variant& Values);
    // The chosen rows' field names joined by ";".
    virtual std::string Get_FieldNames();
    // The field of the chosen rows: the value for one row, a comma list for
    // several, Null for none (or a field not offered).
    virtual rtl::Variant Get_FieldValues(const std::string& FieldName);
    virtual bool Get_ReadOnly();
    // Makes the list read-only (now, and for a window made later).
    virtual void Set_ReadOnly(bool Value);
    // The fields of the current chosen row (see SelectRecord): one value
    // for one name, a variant array for names joined by ";".
    virtual rtl::Variant GetFieldValues(const std::string& FieldNames);
    // The key value(s) of the one row of the store (the window's, else
    // DataStore) whose fields equal the values; Null when no row or more
    // than one row matches (FindFilteredRecord: see there). The values are
    // one variant, or a variant array of one value per field in order
    // (values beyond the fields are ignored; fewer values than fields find
    // nothing).
    virtual rtl::Variant FindRecord(const std::string& FieldNames, const rtl::Variant& Values);
    // The book's row filter (none by default); made once, when the window
    // is made or a row is first tested.
    virtual std::unique_ptr<TFilter> CreateFilter();
    // Frees the filter (after taking it off the window's data set).
    virtual void DestroyFilter();
    // Makes the list window, initialised for selection; InternalInit of the
    // base calls it when the object has no window yet. The base makes none:
    // books whose window the base makes override it (a reference left
    // without a window raises SAbstractCreateListForm when it needs one).
    virtual vcl::TOwnedPtr<TStdCustomForm> CreateListForm();
    // Walks the chosen rows: SelectRecord goes to the first (false when
    // none), HasNext tells whether another follows, SelectNext goes to it.
    virtual bool SelectRecord();
    virtual bool HasNext();
    virtual bool SelectNext();

    // ---- state
    nucpack::TNDataStore* DataStore() const { return FDataStore; }
    void SetDataStore(nucpack::TNDataStore* Store) { FDataStore = Store; }
    // The filter made so far (null before, or when the book has none).
    TFilter* Filter() const { return FFilter.get(); }
    // The filter, made by CreateFilter the first time.
    TFilter* EnsureFilter();
    // Whether the reference's filter (when there is one) accepts the row.
    bool FilterAccepts(nucpack::TNDataStore& Store, int Row);
    // FindRecord among the rows the reference's filter accepts (all rows
    // when the book has no filter).
    rtl::Variant FindFilteredRecord(const std::string& FieldNames, const rtl::Variant& Values);
    // The key field(s) rows are told apart by: the store's key fields, "ID"
    // when it has none.
    virtual std::string KeyFieldName() const;

    // Takes the list window from CreateListForm when the object has none
    // yet, gives it the read-only switch and puts the reference's filter on
    // it. A failure of the window's Init fails the host's Init.
    void InternalInit() override;
    // The window; made again by CreateListForm when the object has none
    // (it was freed), raising SAbstractCreateListForm when none is made.
    // A window the book set itself gets the filter and read-only switch here.
    TStdCustomForm* EnsureWindow() override;
    // Event 0 of the window: the chosen rows are kept, then reported.
    void DispatchEvent(std::uint32_t Event, const rtl::Variant& Data) override;

    // The chosen rows (names and one value per name and row).
    const std::vector<std::string>& ChosenFieldNames() const { return FChosenNames; }
    int ChosenCount() const { return static_cast<int>(FChosenRows.size()); }
    void SetChosenRows(std::vector<std::string> Names, std::vector<std::vector<rtl::Variant>> Rows);
    void ClearChoice();
    // Takes the choice from the window now (what event 0 does).
    void TakeChoiceFromWindow();

    using TClientObjectT::Get_Children;
    using TClientObjectT::NotifyEvent;
    using TClientObjectT::Set_Children;

    // ---- IReference
    com::HRESULT Select(const std::string& FieldNames, const rtl::Variant& Values, host::WordBool* Found) override;
    com::HRESULT Get_FieldNames(std::string* Names) override;
    com::HRESULT Get_FieldValues(const std::string& FieldName, rtl::Variant* Value) override;
    com::HRESULT Get_ReadOnly(host::WordBool* ReadOnly) override;
    com::HRESULT Set_ReadOnly(host::WordBool ReadOnly) override;

protected:
    // Whether EnsureWindow may make the window through CreateListForm.
    virtual bool MakesListWindow() const { return true; }
    // The store the window shows (its data set's), else DataStore.
    nucpack::TNDataStore* RowsStore() const;
    // Rows of the store whose fields equal the values (indexes of the store).
    std::vector<int> MatchRows(nucpack::TNDataStore& Store, const std::vector<std::string>& Fields,
                               const std::vector<rtl::Variant>& Values) const;
    void ChooseStoreRows(nucpack::TNDataStore& Store, const std::vector<int>& Rows);

private:
    // The window takes the read-only switch and the reference's filter.
    void AttachWindow();
    rtl::Variant FindRecordAmong(const std::string& FieldNames, const rtl::Variant& Values, bool Filtered);

    nucpack::TNDataStore* FDataStore = nullptr;
    std::unique_ptr<TFilter> FFilter;
    bool FFilterMade = false;
    TStdCustomForm* FAttachedWindow = nullptr;
    bool FReadOnly = false;
    bool FReadOnlySet = false;
    std::vector<std::string> FChosenNames;
    std::vector<std::vector<rtl::Variant>> FChosenRows;
    // What the window answered per field (comma lists for several rows).
    std::vector<rtl::Variant> FWindowValues;
    int FCurrent = -1;
};

class TStdReferenceObject : public TStdAbstractReference {
public:
    using TStdAbstractReference::TStdAbstractReference;
};

// No store and no CreateListForm: the book makes its window in InternalInit
// after the base's (SetWindow).
class TStdReference : public TStdAbstractReference {
public:
    using TStdAbstractReference::TStdAbstractReference;

protected:
    bool MakesListWindow() const override { return false; }
};

class TStdReferenceEx : public TStdAbstractReference {
public:
    using TStdAbstractReference::TStdAbstractReference;

    std::string KeyFieldName() const override;
    void SetKeyFieldName(const std::string& Value) { FKeyFieldName = Value; }
    // Opens the store (when set and closed), then the base's.
    void InternalInit() override;

private:
    std::string FKeyFieldName;
};

} // namespace deskpack
