// The kernel's in-memory table: typed fields, rows with stable row IDs,
// unique and non-unique indexes, parameters, paged loading from the
// application server and XML row import and export.
//
// Rows are addressed two ways:
//  - by index, 0 .. GetRecordCount()-1, in the order the rows were added
//    (deleting a row moves the rows after it up by one);
//  - by row ID (GetRowID / GetByRowID): a positive 64-bit number given to a
//    row when it is added, never changed and never given to another row of
//    the store, not even after Clear.
// Data sets and indexes hold rows by handle (TNRowHandle), an internal slot
// number that stays with the row while it lives; a deleted row's handle may
// be reused by a later row.
//
// Values are Null or of the field's type. In XML a Null field is an absent
// attribute; an empty attribute is the empty text for text fields and Null
// for every other type. Every value has a text that reads back to it: a date
// field keeps the day, a date-time field the second, both within the years
// 1..9999; a float is finite; amounts span the whole 1/10000 range.
//
// Unique indexes follow the SQL rule for Null: a key holding Null in any of
// its fields never collides with another key.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}
namespace xml {
class Element;
}

namespace nucpack {

enum TNFieldType {
    ftUnknown,
    ftString,
    ftInteger,
    ftLargeint,
    ftFloat,
    ftCurrency,
    ftBoolean,
    ftDate,
    ftDateTime,
    ftMemo,
};

// "STRING", "INTEGER", ... as used in messages and descriptions.
const char* FieldTypeName(TNFieldType type);

struct TNFieldDef {
    std::string Name;
    TNFieldType DataType = ftString;
    int Size = 0; // characters; 0 = unlimited (text fields only)
    bool Required = false;
};

// Values of one row by field index (Null where the field is Null).
using TNRow = std::vector<rtl::Variant>;
using TNRowHandle = std::uint32_t;
constexpr TNRowHandle NoRowHandle = 0xFFFFFFFFu;

// Index options (bit set).
enum TNIndexOption : unsigned {
    ixUnique = 1,
    ixCaseInsensitive = 2, // text key fields compare without regard to case
    ixDescending = 4,      // every key field descending (see AddIndex for some)
};

class TNDataStore;

// A store index: an ordered set of the store's rows by one or more key
// fields. Null sorts before every value (after it in a descending field).
// Maintained on every add, change and delete in O(log n).
class TNIndex {
public:
    ~TNIndex();
    TNIndex(const TNIndex&) = delete;
    TNIndex& operator=(const TNIndex&) = delete;

    const std::string& Name() const;
    // Key field names joined by ";".
    std::string FieldNames() const;
    const std::vector<int>& Fields() const;
    int KeyCount() const { return static_cast<int>(Fields().size()); }
    bool Unique() const;
    bool CaseInsensitive() const;
    bool Descending(int keyPosition) const;
    std::size_t Count() const;

    // Rows whose first values.size() key fields equal the values (fewer
    // values than key fields: a partial key), in index order.
    std::vector<TNRowHandle> FindRange(const TNRow& values) const;
    // Rows from low to high, both inclusive, comparing the first
    // low.size() (high.size()) key fields.
    std::vector<TNRowHandle> FindRange(const TNRow& low, const TNRow& high) const;
    // The first row of FindRange(values), or NoRowHandle.
    TNRowHandle FindFirst(const TNRow& values) const;
    // Every row in index order; stops when the callback returns false.
    void ForEach(const std::function<bool(TNRowHandle)>& callback) const;
    // Compares two rows by this index's key (-1, 0, 1).
    int Compare(TNRowHandle a, TNRowHandle b) const;

private:
    friend class TNDataStore;
    struct Impl;
    explicit TNIndex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> FImpl;
};

// Raised when a row would break a unique index; the message is the one the
// store's OnIndexViolation handler supplied, or the store's own.
class EIndexViolation : public rtl::Exception {
public:
    EIndexViolation(std::string message, std::string indexName)
        : rtl::Exception(std::move(message)), FIndexName(std::move(indexName))
    {}
    const std::string& IndexName() const { return FIndexName; }

private:
    std::string FIndexName;
};

// Every other refusal of the store (unknown field, bad value, bad index).
class EDataStoreError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A store parameter: sent with every load as <PARAM NAME VALUE/>.
class TNParam {
public:
    TNParam(std::string name, TNFieldType type) : FName(std::move(name)), FDataType(type) {}
    const std::string& Name() const { return FName; }
    TNFieldType DataType() const { return FDataType; }
    const rtl::Variant& Value() const { return FValue; }
    void SetValue(const rtl::Variant& value) { FValue = value; }
    // Text sent to the server: Null/Empty give "".
    std::string AsString() const;
    void SetAsString(const std::string& value) { FValue = value; }
    bool IsNull() const { return rtl::VarIsClear(FValue); }
    void Clear() { FValue = rtl::Variant::Null(); }

private:
    std::string FName;
    TNFieldType FDataType;
    rtl::Variant FValue;
};

class TNParams {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TNParam& Items(int index) { return *FItems.at(static_cast<std::size_t>(index)); }
    const TNParam& Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    // Case-insensitive; nullptr when absent.
    TNParam* FindParam(std::string_view name) const;
    // Raises EDataStoreError when absent.
    TNParam& ParamByName(std::string_view name) const;
    // Adds a parameter (or gives the existing one of that name).
    TNParam& CreateParam(const std::string& name, TNFieldType type = ftString);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TNParam>> FItems;
};

enum class TNStoreChange {
    Reset,      // rows replaced, cleared, loaded or a batch of changes ended
    RowAdded,   // row: the new row
    RowChanged, // row: the changed row
    RowDeleted, // row: the handle the deleted row had (no longer valid)
    Structure,  // fields or indexes changed
    Active,     // the store was opened or closed
};

// Data sets and other views listen to their store.
class INDataStoreListener {
public:
    virtual void DataStoreChanged(TNDataStore& store, TNStoreChange change, TNRowHandle row) = 0;
    // The store is being freed; the listener must drop its pointer.
    virtual void DataStoreDestroying(TNDataStore& store) = 0;

protected:
    ~INDataStoreListener() = default;
};

// The handler gets the offending row's values and the store's message; it
// may replace the message (the store raises EIndexViolation with it), raise
// an exception of its own, or set Handled so that the row is silently not
// stored.
using TNIndexViolationEvent = std::function<void(TNDataStore& Store, const TNIndex& Index, const TNRow& Row,
                                                 std::string& Message, bool& Handled)>;

// Sends a request text to the server and gives the reply text.
using TNRequestHandler = std::function<std::string(const std::string& request)>;

class TNDataStore : public vcl::TComponent {
public:
    explicit TNDataStore(vcl::TComponent* AOwner = nullptr);
    ~TNDataStore() override;

    // ---- Fields
    int FieldCount() const;
    const TNFieldDef& FieldDefs(int field) const;
    // Adds a field; existing rows get Null in it. Raises when the name is
    // taken or empty.
    int AddField(const TNFieldDef& def);
    int AddField(const std::string& name, TNFieldType type, int size = 0, bool required = false);
    // Index of the field (names compare without regard to case); negative
    // when absent.
    int GetFieldIndex(std::string_view name) const;
    // As GetFieldIndex, raising EDataStoreError when absent.
    int FieldIndexByName(std::string_view name) const;
    // Removes every field and index; only while the store holds no rows.
    void ClearFields();
    // Keeps an upper-case copy of the field's text per row (case-insensitive
    // filters and indexes read it with HandleUpperText).
    void EnableUpperCache(int field);

    // Values of the reply's document element (RECORD_COUNT and the like).
    rtl::Variant GetHeadValue(std::string_view name) const;
    // RECORD_COUNT of the last load; -1 before one.
    std::int64_t ServerRecordCount() const;

    // ---- Indexes
    // fields: "F1;F2"; descFields: those of them that sort descending.
    TNIndex& AddIndex(const std::string& name, const std::string& fields, unsigned options = 0,
                      const std::string& descFields = "");
    void DeleteIndex(std::string_view name);
    int IndexCount() const;
    TNIndex& Indexes(int i) const;
    TNIndex* FindIndex(std::string_view name) const;
    // An index whose leading key fields are exactly these fields (ascending,
    // case rule as given); nullptr when none.
    TNIndex* FindIndexForFields(const std::vector<int>& fields, bool caseInsensitive) const;
    // As FindIndexForFields, creating a non-unique index when there is none.
    TNIndex& EnsureIndex(const std::vector<int>& fields, bool caseInsensitive);
    // The unique key of the rows ("ID" or "A;B"): adds the unique index
    // "KEY" on those fields.
    void SetKeyFields(const std::string& fields);
    const std::string& KeyFields() const;
    // The order data sets over this store follow when they set none.
    void SetIndexName(const std::string& name);
    const std::string& IndexName() const;
    // Index and partial-key lookup: the first row (index into the store) of
    // the index's rows matching the values.
    bool FindKey(std::string_view indexName, const TNRow& values, int& index) const;

    TNIndexViolationEvent OnIndexViolation;

    // ---- Parameters, provider, loading
    TNParams& Params() { return FParams; }
    const TNParams& Params() const { return FParams; }
    // The parameter of that name, created as a text parameter when absent.
    TNParam& GetParam(const std::string& name);

    const std::string& ProviderName() const;
    void SetProviderName(const std::string& value);
    // -1: all rows at once; n > 0: pages of n rows.
    int PacketSize() const;
    void SetPacketSize(int value);
    // The server call; by default the kernel's ExecXML.
    void SetRequestHandler(TNRequestHandler handler);

    vcl::TNotifyEvent OnBeforeLoad; // before every request (parameters may be set)
    vcl::TNotifyEvent OnAfterLoad;  // after the rows of a request are stored

    bool Active() const;
    // Opening loads the first packet (every row with PacketSize -1);
    // closing drops the rows.
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // Reloads from the server as many rows as were loaded. Rows that come
    // back with the same key (KeyFields) keep their row ID.
    void Refresh();
    // Drops the rows and loads the first packet again.
    void Refetch();
    // Loads the next packet when there are more rows on the server; gives
    // true when rows were added. A packet is added whole or not at all (a
    // refused one is asked for again by the next call). With reload, a store whose rows are all
    // loaded reloads them (Refresh) so that changes on the server show;
    // a closed store opens.
    bool FetchNextPacket(bool reload = false);
    // Loads every remaining packet.
    void FetchAll();
    // True while the server has rows not yet loaded.
    bool HasMore() const;
    // The load request text for the given offset (what Open sends).
    std::string BuildLoadRequest(std::int64_t offset) const;

    // ---- Rows
    int GetRecordCount() const;
    std::int64_t GetRowID(int index) const;
    // False when no row has that ID (a deleted row's ID included).
    bool GetByRowID(std::int64_t rowId, int& index) const;

    bool IsNull(int index, int field) const;
    rtl::Variant GetValue(int index, int field) const;
    rtl::Variant GetValue(int index, std::string_view fieldName) const;
    // Converts the value to the field's type (text by the wire rules);
    // Null/Empty store Null. Raises EIndexViolation (store unchanged) when a
    // unique index would be broken, EConvertError on a bad value.
    void SetValue(int index, int field, const rtl::Variant& value);
    void SetValue(int index, std::string_view fieldName, const rtl::Variant& value);
    // The wire text of the value ("" for Null).
    std::string GetAsString(int index, int field) const;
    std::string GetAsString(int index, std::string_view fieldName) const;
    void SetAsString(int index, int field, std::string_view text);

    // Appends an all-Null row; gives its index.
    int AddRow();
    // Appends a row of these values (by field index; missing ones Null).
    // Gives its index, or -1 when the violation handler set Handled.
    int AddRow(const TNRow& values);
    // Replaces a row's values in one step (unique indexes checked first);
    // false when the violation handler set Handled (row unchanged).
    bool SetRow(int index, const TNRow& values);
    void DeleteRow(int index);
    // A copy of the row's values that later changes of the store leave
    // alone; a row of Nulls when the index is out of range.
    TNRow GetSafeRow(int index) const;
    // Removes every row (fields, indexes and parameters stay).
    void Clear();

    // ---- XML
    // Appends a row from the element's attributes (unknown ones ignored;
    // text converted to the field types). With replaceExisting, a row with
    // the same unique key is updated instead. Gives the row's index, or -1
    // when the violation handler set Handled.
    int AddXMLRow(const xml::Element& element, bool replaceExisting = false);
    int AddXMLRow(const pugi::xml_node& element, bool replaceExisting = false);
    // Writes the row's non-Null fields as attributes.
    void GetXMLRow(int index, xml::Element& element) const;
    void GetXMLRow(int index, pugi::xml_node& element) const;
    // Overwrites the fields named by the element's attributes.
    void UpdateXMLRow(int index, const xml::Element& element);
    void UpdateXMLRow(int index, const pugi::xml_node& element);
    // Replaces every row by the element's child elements (nothing changes
    // when one of them is refused). A store without fields takes its fields
    // from the attributes of the rows (all text).
    void PutXMLData(const xml::Element& element);
    void PutXMLData(const pugi::xml_node& element);
    // The same from the text of the element: rows written as the server
    // writes them are read where they lie, without a tree of the whole text;
    // text that does not parse raises EDataStoreError.
    void PutXMLText(std::string_view text);
    // Appends one child element named rowName per row to parent.
    void GetXMLData(xml::Element& parent, const std::string& rowName) const;
    void GetXMLData(pugi::xml_node& parent, const std::string& rowName) const;

    // ---- Notifications
    // Changes between BeginUpdate and the matching EndUpdate reach the
    // listeners as one Reset.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const;
    void AddListener(INDataStoreListener* listener);
    void RemoveListener(INDataStoreListener* listener);

    // ---- Row handles (for data sets and indexes)
    TNRowHandle HandleOf(int index) const;
    // The row's index; -1 for a handle that is not a live row.
    int IndexOfHandle(TNRowHandle handle) const;
    bool IsLiveHandle(TNRowHandle handle) const;
    std::int64_t RowIdOfHandle(TNRowHandle handle) const;
    TNRowHandle HandleOfRowID(std::int64_t rowId) const; // NoRowHandle when absent
    bool HandleIsNull(TNRowHandle handle, int field) const;
    rtl::Variant HandleValue(TNRowHandle handle, int field) const;
    std::string HandleAsString(TNRowHandle handle, int field) const;
    // Raw text of a text field (empty for Null); valid until the next change
    // of the store.
    std::string_view HandleText(TNRowHandle handle, int field) const;
    // Upper-case text (EnableUpperCache for the field first, else computed
    // into scratch storage valid until the next call).
    std::string_view HandleUpperText(TNRowHandle handle, int field) const;
    // Numeric value of an integer, money (raw 1/10000), Boolean field.
    std::int64_t HandleInt(TNRowHandle handle, int field) const;
    // Numeric value of a float or date field.
    double HandleFloat(TNRowHandle handle, int field) const;
    // Orders two rows by the fields (-1, 0, 1); Null first.
    int CompareHandles(TNRowHandle a, TNRowHandle b, const std::vector<int>& fields,
                       const std::vector<bool>& descending, bool caseInsensitive) const;
    // The value converted to the field's type as the store would keep it
    // (EConvertError when it does not convert).
    rtl::Variant ConvertValue(int field, const rtl::Variant& value) const;
    // Compares a row's field with a value converted to the field's type.
    int CompareValue(TNRowHandle handle, int field, const rtl::Variant& value, bool caseInsensitive) const;

    // Bytes held by rows, texts and indexes.
    std::size_t MemoryUsage() const;
    // Raised by every change of rows, fields or indexes (also inside
    // BeginUpdate): equal counts mean nothing changed in between.
    std::uint64_t ChangeCount() const;

    struct Impl;

private:
    // Builds and keeps an index without announcing it.
    TNIndex& MakeIndex(const std::string& name, const std::string& fields, unsigned options,
                       const std::string& descFields);

    std::unique_ptr<Impl> FImpl;
    TNParams FParams;
};

} // namespace nucpack
