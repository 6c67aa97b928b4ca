// The reference objects of books: a book's rows opened for choosing. The
// caller may preselect (Select), shows the object and, when the object
// reports event 0, reads the chosen rows' fields (Get_FieldNames,
// Get_FieldValues).
//
//   TStdAbstractReference  the base: the book's store (DataStore), the list
//                          window made on demand by CreateListForm, the row
//                          filter made by CreateFilter, the chosen rows.
//   TStdReferenceObject    what most books derive from (CreateListForm must
//                          be overridden when the base makes the window).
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
    // The key value(s) of the one row of DataStore whose fields equal the
    // values; Null when no row or more than one row matches.
    virtual rtl::Variant FindRecord(const std::string& FieldNames, const rtl::Variant& Values);
    // The book's row filter (none by default); made when the window is.
    virtual std::unique_ptr<TFilter> CreateFilter();
    // Frees the filter (after taking it off the window's data set).
    virtual void DestroyFilter();
    // Makes the list window, initialised for selection. The base raises
    // SAbstractCreateListForm: books whose window the base makes override it.
    virtual vcl::TOwnedPtr<TStdCustomForm> CreateListForm();
    // Walks the chosen rows: SelectRecord goes to the first (false when
    // none), HasNext tells whether another follows, SelectNext goes to it.
    virtual bool SelectRecord();
    virtual bool HasNext();
    virtual bool SelectNext();

    // ---- state
    nucpack::TNDataStore* DataStore() const { return FDataStore; }
    void SetDataStore(nucpack::TNDataStore* Store) { FDataStore = Store; }
    TFilter* Filter() const { return FFilter.get(); }
    // The key field(s) rows are told apart by: the store's key fields, "ID"
    // when it has none.
    virtual std::string KeyFieldName() const;

    // The window, made by CreateListForm when there is none (the filter is
    // then made and installed on its data set).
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
    void InstallFilter();

    nucpack::TNDataStore* FDataStore = nullptr;
    std::unique_ptr<TFilter> FFilter;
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
