/*
 * Serves the product's server tables as named stores grouped into data modules, with lookups and
 * checks built on them. An accessor passes a name and perhaps a definition to TProductDM, which
 * settles the shape of the store and asks the process-wide TDataModuleStores for it; the module
 * itself keeps just the data sets made for lookups. The shape must be settled when the store is
 * first made, so several methods call the accessor before they look up by name. Lookups open their
 * store on demand and answer a missing row with a default such as 0, -1, an empty text or Null.
 */
#include "platform/product/ProductDM.h"

#include "platform/product/OrgStores.h"
#include "platform/product/RegisterStores.h"

#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"
#include "platform/controls/Qzutils.h"
#include "platform/product/Budgetcodeutils.h"

#include <algorithm>
#include <initializer_list>
#include <vector>
#include <set>

namespace product {

using deskpack::TDataModuleStores;
using nucpack::TNDataStore;

// ---------------------------------------------------------------- TProductDM

TProductDM::TProductDM(std::string moduleName) : FModuleName(std::move(moduleName)) {}

TProductDM::~TProductDM() = default;

namespace {

// The definition given, else the one the register's books give their store.
const deskpack::TStoreDefinition* RegisterDefinition(const std::string& moduleName, const std::string& storeName,
                                                     const deskpack::TStoreDefinition& definition)
{
    // The pointer refers to the caller's own object here, so it is good only as long as that
    // argument lives. ShapeOf copies the definition at once for this reason.
    if (definition)
        return &definition;
    return RegisterStoreDefinition(moduleName, storeName);
}

} // namespace

// Picks the shape of a store in a fixed order: the definition given by the caller, then the one
// the register books have for this module and name, then the module's own DefinitionOf. The result
// may be empty, and then the store has no declared fields and takes them from the rows of its
// load.
deskpack::TStoreDefinition TProductDM::ShapeOf(const std::string& storeName,
                                               const deskpack::TStoreDefinition& definition) const
{
    if (const deskpack::TStoreDefinition* known = RegisterDefinition(FModuleName, storeName, definition))
        return *known;
    return DefinitionOf(storeName);
}

// Gives the store without opening it, so a caller that reads rows has to check Active and open it
// first. Open below does both in one call.
TNDataStore& TProductDM::Store(const std::string& storeName, const deskpack::TStoreDefinition& definition)
{
    return TDataModuleStores::Instance().Store(FModuleName, storeName, ShapeOf(storeName, definition));
}

TNDataStore& TProductDM::Open(const std::string& storeName, const deskpack::TStoreDefinition& definition)
{
    return TDataModuleStores::Instance().OpenStore(FModuleName, storeName, ShapeOf(storeName, definition));
}

// The base module knows no shapes. TClientDM and TExpenseDM override this for stores that are
// asked for by name alone, so those need no accessor call before a lookup.
deskpack::TStoreDefinition TProductDM::DefinitionOf(const std::string&) const
{
    return {};
}

void TProductDM::Refresh(const std::string& storeName)
{
    TDataModuleStores::Instance().RefreshStore(FModuleName, storeName);
}

// Keeps one open data set for each store name and hands out the same one on later calls. Callers
// share it, so its position and state are shared too. The reference is good until Reset.
nucpack::TNDataSet& TProductDM::LookupSet(const std::string& storeName)
{
    TNDataStore& store = Store(storeName);
    // The upper-case key makes "Account" and "ACCOUNT" share one data set.
    auto& slot = FLookupSets[rtl::UpperCase(storeName)];
    // A kept data set is used again only while it is bound to the very store found under the name.
    // If the name now leads to another store object, a new data set is made for that one.
    if (!slot || slot->DataStore() != &store) {
        slot = vcl::MakeComponent<nucpack::TNDataSet>();
        slot->SetDataStore(&store);
    }
    // Someone may have closed the shared data set since the last call, so it is opened again
    // before it is given out.
    if (!slot->Active())
        slot->Open();
    return *slot;
}

// Finds one field of the row with this ID, opening the store if needed. Null comes back for an
// unknown field, an ID that does not convert and a missing row, and also when the stored value is
// itself null, so a caller cannot tell these cases apart.
rtl::Variant TProductDM::LookupValue(const std::string& storeName, std::int64_t id, const std::string& fieldName)
{
    TNDataStore& store = Open(storeName);
    const int idField = store.GetFieldIndex("ID");
    const int field = store.GetFieldIndex(fieldName);
    if (idField < 0 || field < 0)
        return rtl::Variant::Null();
    // The index on ID is made if the store has none yet. That lets the lookup work on stores whose
    // definition declares no key, such as the ones shaped by their load.
    const nucpack::TNIndex& index = store.EnsureIndex({idField}, false);
    // The key converts to the field's type (text when the fields came from
    // the rows of the load).
    rtl::Variant key;
    try {
        key = store.ConvertValue(idField, rtl::Variant(static_cast<long long>(id)));
    } catch (const rtl::Exception&) {
        // An ID that cannot be expressed in the type of the key field cannot be in the store
        // either, so this counts as a missing row and not as an error.
        return rtl::Variant::Null();
    }
    const nucpack::TNRowHandle h = index.FindFirst(nucpack::TNRow{key});
    if (h == nucpack::NoRowHandle)
        return rtl::Variant::Null();
    return store.HandleValue(h, field);
}

// A missing row or field gives an empty text here, because the Null of LookupValue turns into an
// empty string.
std::string TProductDM::LookupText(const std::string& storeName, std::int64_t id, const std::string& fieldName)
{
    return rtl::VarToStr(LookupValue(storeName, id, fieldName));
}

// Drops the lookup data sets but not the stores, which belong to TDataModuleStores. References got
// from LookupSet must not be used after this; the next LookupSet call makes a new data set.
void TProductDM::Reset()
{
    FLookupSets.clear();
}

// ------------------------------------------------------------------ ClientDM

TNDataStore& TClientDM::PermissionType()
{
    // The store name differs from the table name: lookups have to ask for "PermissionType", while
    // PERMISSION_TYPE is the table it reads.
    return Store("PermissionType", deskpack::TableStore("PERMISSION_TYPE", {{"CAPTION", nucpack::ftString, 100},
                                                                            {"DESCRIPTION", nucpack::ftString, 255},
                                                                            {"ESTKIND_ID", nucpack::ftString, 255},
                                                                            {"ACCOUNT_TYPE", nucpack::ftInteger},
                                                                            {"REMARK", nucpack::ftString, 255}}));
}

TNDataStore& TClientDM::Kdt()
{
    return Store(
        "KDT", deskpack::TableStore("KDT", {{"CODE", nucpack::ftString, 15}, {"DESCRIPTION", nucpack::ftString, 255}}));
}

nucpack::TNDataSet& TClientDM::cds_Permission_Type_()
{
    // Called for its effect: the store gets its typed fields now. LookupSet passes no definition,
    // and DefinitionOf has none for this name, so on its own it could make the store without them.
    // The same holds for cds_KDT_ below.
    PermissionType();
    return LookupSet("PermissionType");
}

nucpack::TNDataSet& TClientDM::cds_KDT_()
{
    Kdt();
    return LookupSet("KDT");
}

TNDataStore& TClientDM::RefinRates()
{
    return Store("RefinRates", [](TNDataStore& s) {
        s.SetProviderName("REFINRATE");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("RATEDATE", nucpack::ftDateTime);
        s.AddField("RATE", nucpack::ftFloat);
        s.AddField("DESCRIPTION", nucpack::ftString, 255);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TClientDM::IBInc()
{
    return Store("IBInc", [](TNDataStore& s) {
        s.SetProviderName("IBINC");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("BUDGET_ID", nucpack::ftLargeint);
        s.AddField("DESCRIPTION", nucpack::ftString, 2000);
        s.SetKeyFields("ID");
    });
}

namespace {

// The fields of a transfer the tree filters by.
void AddPurposefulGrantFlags(TNDataStore& s)
{
    for (const char* name :
         {"BLOCK_FLAG", "PURPOSEFULGRANT_FSOURCE_ID", "PAY_FORM", "ORDER_FORM", "COFINANCING", "DISABLED_CHECKS"})
        s.AddField(name, nucpack::ftLargeint);
    s.AddField("SEND_DATE", nucpack::ftDateTime);
}

} // namespace

TNDataStore& TClientDM::PurposefulGrants()
{
    return Store("PurposefulGrants", [](TNDataStore& s) {
        s.SetProviderName("PURPOSEFULGRANT");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("PARENT_ID", nucpack::ftLargeint);
        s.AddField("BUDGET_ID", nucpack::ftLargeint);
        s.AddField("CODE", nucpack::ftString, 20);
        s.AddField("DESCRIPTION", nucpack::ftString, 2000);
        s.AddField("KD_CODE", nucpack::ftString, 20);
        s.AddField("KDF_CODE", nucpack::ftString, 20);
        s.AddField("KCSR_CODE", nucpack::ftString, 20);
        s.AddField("KVR_CODE", nucpack::ftString, 20);
        s.AddField("CONTROLFK_FLAG", nucpack::ftInteger);
        AddPurposefulGrantFlags(s);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TClientDM::PurposefulGrantFSources()
{
    return Store("PurposefulGrantFSources", [](TNDataStore& s) {
        s.SetProviderName("PURPOSEFULGRANT_FSOURCE");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("CODE", nucpack::ftString, 1);
        s.AddField("CAPTION", nucpack::ftString, 100);
        s.SetKeyFields("ID");
    });
}

// A second store over the provider of PurposefulGrants, meant for the rows of one budget. It has a
// name of its own, so loading it leaves the full list untouched.
TNDataStore& TClientDM::PurposefulGrantsOfBudget()
{
    return Store("PurposefulGrantsOfBudget", [this](TNDataStore& s) {
        // The fields are copied from the full store when this one is made, so a field added to
        // PurposefulGrants appears here without a second list to maintain. Asking for that store
        // here also makes it if it did not exist yet.
        const TNDataStore& all = PurposefulGrants();
        s.SetProviderName("PURPOSEFULGRANT");
        s.SetPacketSize(-1);
        for (int i = 0; i < all.FieldCount(); ++i)
            s.AddField(all.FieldDefs(i));
        s.SetKeyFields("ID");
        // The parameter is created without a value. The caller has to set the budget's ID before
        // opening the store, and again before loading it for another budget.
        s.Params().CreateParam("BUDGET_ID", nucpack::ftLargeint);
    });
}

// Tells whether a transfer may be used with the given codes. A pair row of the transfer has to
// satisfy both lists at once: with rows (A, 1) and (B, 2), the lists "A" and "2" give false,
// although each code occurs in some row. A list left empty sets no condition.
bool TClientDM::filterPG(std::int64_t PurposefulGrantID, const std::string& KcsrList, const std::string& KvrList)
{
    const std::string kcsr = rtl::Trim(KcsrList);
    const std::string kvr = rtl::Trim(KvrList);
    // With no condition at all the answer is true even for a transfer that has no pairs, and the
    // pairs are not loaded for it.
    if (kcsr.empty() && kvr.empty())
        return true;
    TNDataStore& pairs = PurposefulGrantKbk();
    if (!pairs.Active())
        pairs.Open();
    const int grant = pairs.FieldIndexByName("PURPOSEFULGRANT_ID");
    const int kcsrField = pairs.FieldIndexByName("KCSR_CODE");
    const int kvrField = pairs.FieldIndexByName("KVR_CODE");
    // The ID is turned into text once, as the rows are compared by their text.
    const std::string id = std::to_string(PurposefulGrantID);
    // Commas around both the list and the code make the search match whole entries. For the list
    // "01,0102" the framed text is ",01,0102,": the code 01 is found as ",01,", but 010 is not,
    // though it is a part of 0102. Only the ends of the list were trimmed, so its entries must be
    // joined by a comma without spaces.
    const std::string kcsrFramed = "," + kcsr + ",";
    const std::string kvrFramed = "," + kvr + ",";
    for (int row = 0; row < pairs.GetRecordCount(); ++row) {
        if (pairs.GetAsString(row, grant) != id)
            continue;
        // A row whose code is empty looks for ",," and so does not match an ordinary list. An
        // empty code in a pair does not mean "any code".
        if (!kcsr.empty() && kcsrFramed.find("," + pairs.GetAsString(row, kcsrField) + ",") == std::string::npos)
            continue;
        if (!kvr.empty() && kvrFramed.find("," + pairs.GetAsString(row, kvrField) + ",") == std::string::npos)
            continue;
        return true;
    }
    return false;
}

TNDataStore& TClientDM::PurposefulGrantKbk()
{
    return Store("PurposefulGrantKbk", [](TNDataStore& s) {
        s.SetProviderName("PURPOSEFULGRANTKBK");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("PURPOSEFULGRANT_ID", nucpack::ftLargeint);
        s.AddField("BUDGET_ID", nucpack::ftLargeint);
        s.AddField("KCSR_CODE", nucpack::ftString, 15);
        s.AddField("KVR_CODE", nucpack::ftString, 15);
        s.SetKeyFields("ID");
    });
}

namespace {

// Calls Visit with each row of the budget whose fields hold the values, in
// store order, until it answers false.
template <class F>
void ForEachBudgetRow(TNDataStore& Store, std::int64_t BudgetID,
                      std::initializer_list<std::pair<const char*, std::string>> Values, const F& Visit)
{
    // The store is opened before the field names are resolved, because a store without declared
    // fields gets them from its load.
    if (!Store.Active())
        Store.Open();
    const int budgetField = Store.GetFieldIndex("BUDGET_ID");
    std::vector<std::pair<int, std::string>> fields;
    for (const auto& [name, value] : Values) {
        const int index = Store.GetFieldIndex(name);
        // A field the store does not have ends the walk with no row visited, so the callers below
        // report that nothing was found. The condition is not dropped, which would have matched
        // too many rows.
        if (index < 0 || budgetField < 0)
            return;
        fields.emplace_back(index, value);
    }
    // Budget and values are compared as exact text, with no trimming and no folding of case.
    // Callers must pass the values in the form in which the store gives them.
    const std::string budget = std::to_string(BudgetID);
    for (int row = 0; row < Store.GetRecordCount(); ++row) {
        if (Store.GetAsString(row, budgetField) != budget)
            continue;
        bool equal = true;
        for (const auto& [index, value] : fields)
            equal = equal && Store.GetAsString(row, index) == value;
        // Visit runs only for a row that matched every value; a false from it ends the walk, while
        // rows that do not match are passed over without asking it.
        if (equal && !Visit(row))
            return;
    }
}

} // namespace

// Gives the position of the first matching row in store order, or -1. The number is a position and
// not an ID, so it should be used before the rows of the store change.
int TClientDM::FindBudgetRow(TNDataStore& Store, std::int64_t BudgetID,
                             std::initializer_list<std::pair<const char*, std::string>> Values)
{
    int found = -1;
    ForEachBudgetRow(Store, BudgetID, Values, [&](int row) {
        found = row;
        // False stops the walk at the first match; going on would leave the last match in found.
        return false;
    });
    return found;
}

// Tells whether a matching row of the budget belongs to an owner other than OwnerID, as needed for
// checking that a set of values is not taken. With owners 5, 5, 7 on the matching rows and OwnerID
// 5, the first two rows let the walk go on and the third gives true. It is also false when the
// store lacks the owner field.
bool TClientDM::HasForeignBudgetRow(TNDataStore& Store, std::int64_t BudgetID,
                                    std::initializer_list<std::pair<const char*, std::string>> Values,
                                    const char* OwnerField, std::int64_t OwnerID)
{
    const int owner = Store.GetFieldIndex(OwnerField);
    if (owner < 0)
        return false;
    const std::string own = std::to_string(OwnerID);
    bool foreign = false;
    ForEachBudgetRow(Store, BudgetID, Values, [&](int row) {
        foreign = Store.GetAsString(row, owner) != own;
        // The walk must end at the first foreign row, because a later row of the same owner would
        // set foreign back to false.
        return !foreign;
    });
    return foreign;
}

namespace {

// Lies in the unnamed namespace, as does the type of the same name in the organizations stores, so
// the two do not clash.
struct TFieldSpec {
    const char* Name;
    nucpack::TNFieldType Type;
    int Size;
};

// A store of every row at once, keyed by ID.
deskpack::TStoreDefinition WholeStore(const char* Provider, std::initializer_list<TFieldSpec> Fields)
{
    // The list is copied into a vector because an initializer_list does not keep its elements
    // alive, while the returned definition runs later. Provider is kept as a bare pointer, so it
    // has to be a string literal or other text that lives as long as the definition.
    std::vector<TFieldSpec> fields(Fields);
    return [Provider, fields](TNDataStore& s) {
        s.SetProviderName(Provider);
        s.SetPacketSize(-1);
        for (const TFieldSpec& f : fields)
            s.AddField(f.Name, f.Type, f.Size);
        s.SetKeyFields("ID");
    };
}

} // namespace

TNDataStore& TClientDM::Goods()
{
    return Store("Goods", [](TNDataStore& s) {
        s.SetProviderName("GOODS");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("PARENT_ID", nucpack::ftLargeint);
        s.AddField("CAPTION", nucpack::ftString, 512);
        s.AddField("CODE", nucpack::ftString, 50);
        s.AddField("DESCRIPTION", nucpack::ftString, 255);
        s.AddField("UNIT_ID", nucpack::ftString);
        s.AddField("GOODS_FLAG", nucpack::ftLargeint);
        s.AddField("IS_ACTUAL", nucpack::ftLargeint);
        s.AddField("GOODS_KIND", nucpack::ftLargeint);
        s.AddField("SHIPPING_RULE", nucpack::ftString, 255);
        s.AddField("DEALING_RULE", nucpack::ftString, 255);
        s.SetKeyFields("ID");
        // Goods form a tree through PARENT_ID; this index gives the children of one node as a
        // range ordered by ID.
        s.AddIndex("PARENT_ID;ID", "PARENT_ID;ID");
    });
}

TNDataStore& TClientDM::Units()
{
    return Store("Units", [](TNDataStore& s) {
        s.SetProviderName("UNIT");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 100);
        s.AddField("CAPTION", nucpack::ftString, 256);
        s.AddField("UNITGROUP_ID", nucpack::ftLargeint);
        s.AddField("OKEI", nucpack::ftString, 4);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TClientDM::UnitGroups()
{
    return Store("UnitGroups", [](TNDataStore& s) {
        s.SetProviderName("UNIT_GROUP");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("PARENT_ID", nucpack::ftLargeint);
        s.AddField("CAPTION", nucpack::ftString, 255);
        s.AddField("DESCRIPTION", nucpack::ftString, 255);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TClientDM::StockExchanges()
{
    return Store("StockExchanges", [](TNDataStore& s) {
        s.SetProviderName("STOCKEXCHANGE");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 255);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TClientDM::GoodsReal()
{
    return Store("GoodsReal", [](TNDataStore& s) {
        s.SetProviderName("GOODSREAL");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("CODE", nucpack::ftString, 50);
        s.AddField("UNIT_ID", nucpack::ftLargeint);
        s.AddField("CAPTION", nucpack::ftString, 512);
        s.AddField("DESCRIPTION", nucpack::ftString, 255);
        s.AddField("GOODS_ID", nucpack::ftLargeint);
        s.AddField("CHECK_PRICE", nucpack::ftCurrency);
        s.AddField("CHECK_BUDGET_PRICE", nucpack::ftCurrency);
        s.SetKeyFields("ID");
        s.GetParam("GOODS_ID");
    });
}

namespace {

// The price the server reads for the owner ("read_price", "read_budget_price"):
// the reply's attribute as the server writes money ("." separated); 0 when empty.
rtl::Currency ReadCheckPrice(const char* Action, const char* ReplyAttr, const std::string& FieldName,
                             std::int64_t Value)
{
    // One request for both prices: the two callers differ only in the action and in the reply
    // attribute they pass. FieldName and Value say for which record the price is read, and the
    // server is asked anew on each call, with no result kept here.
    xml::Element request = nucpack::NewRequest("GOODS", Action);
    request.setAttribute("FIELD_NAME", FieldName);
    request.setAttribute("FIELD_VALUE", std::to_string(Value));
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(request));
    const std::string text = reply.documentElement().getAttribute(ReplyAttr);
    if (text.empty())
        return rtl::Currency();
    // The separator is set by hand because the user's regional settings may use a comma, and then
    // "12.50" from the server would not be read as twelve and a half.
    rtl::TFormatSettings wire;
    wire.DecimalSeparator = '.';
    return rtl::StrToCurr(text, wire);
}

} // namespace

// The typed stores of the client module.
deskpack::TStoreDefinition TClientDM::DefinitionOf(const std::string& storeName) const
{
    // Names are compared without regard to case. This branch wraps WholeStore, which sets just the
    // provider, packet size, fields and key, and then adds the index on NAME; the fields must
    // exist before the index is added.
    if (rtl::SameText(storeName, "CURRENCY"))
        return [](TNDataStore& s) {
            WholeStore("CURRENCY", {{"ID", nucpack::ftLargeint, 0},
                                    {"VERSION", nucpack::ftLargeint, 0},
                                    {"IS_DEFAULT", nucpack::ftLargeint, 0},
                                    {"NAME", nucpack::ftString, 10},
                                    {"CODE", nucpack::ftString, 3},
                                    {"CAPTION", nucpack::ftString, 255}})(s);
            s.AddIndex("NAME", "NAME");
        };
    if (rtl::SameText(storeName, "ACCOUNT"))
        return WholeStore("ACCOUNT", {{"ID", nucpack::ftLargeint, 0},
                                      {"VERSION", nucpack::ftLargeint, 0},
                                      {"ACCBOOK_ID", nucpack::ftLargeint, 0},
                                      {"ACCTYPE_ID", nucpack::ftLargeint, 0},
                                      {"ORGACCOUNT_ID", nucpack::ftLargeint, 0},
                                      {"ACCOUNT_NUMBER", nucpack::ftString, 30},
                                      {"CAPTION", nucpack::ftString, 255},
                                      {"CLOSE_DATE", nucpack::ftDateTime, 0}});
    // An empty definition means the shape is not known here. It is no error: the store is then
    // made without declared fields.
    return {};
}

TNDataStore& TClientDM::Currencies()
{
    return Store("CURRENCY");
}

TNDataStore& TClientDM::AccBooks()
{
    return Store("ACCBOOK");
}

TNDataStore& TClientDM::Accounts()
{
    // No definition is passed, as DefinitionOf has the shape for this name. For the same reason
    // cds_Account_ can ask for its data set without calling this first.
    return Store("ACCOUNT");
}

nucpack::TNDataSet& TClientDM::cds_Account_()
{
    return LookupSet("ACCOUNT");
}

nucpack::TNDataSet& TClientDM::cds_AccBook_()
{
    return LookupSet("ACCBOOK");
}

// The answer is -1, not 0, when the asset is not found or has no kind.
std::int64_t TClientDM::GetAssetKind(std::int64_t assetId)
{
    return rtl::VarToInt64Def(LookupValue("ASSET", assetId, "ASSETKIND_ID"), -1);
}

// Takes the first currency in store order marked with IS_DEFAULT equal to 1. If none is marked the
// name is empty, and callers have to allow for that.
std::string TClientDM::GetDefaultCurrencyName()
{
    TNDataStore& s = Currencies();
    if (!s.Active())
        s.Open();
    // The null test comes first so that a row with no flag is passed over before its text is read.
    for (int i = 0; i < s.GetRecordCount(); ++i)
        if (!s.IsNull(i, s.FieldIndexByName("IS_DEFAULT")) && s.GetAsString(i, "IS_DEFAULT") == "1")
            return s.GetAsString(i, "NAME");
    return {};
}

// ----------------------------------------------------------------- ExpenseDM

deskpack::TStoreDefinition TExpenseDM::DefinitionOf(const std::string& storeName) const
{
    // Budgets, grant investments and industry codes are shaped by name here, so each can be
    // reached through LookupValue directly. A field that a lookup below asks for has to be in
    // these lists: without IS_ONE_YEAR, for example, IsBudgetOneYear would get Null and answer
    // false.
    if (rtl::SameText(storeName, "BUDGET"))
        return WholeStore("BUDGET", {{"ID", nucpack::ftLargeint, 0},
                                     {"VERSION", nucpack::ftLargeint, 0},
                                     {"FINYEAR", nucpack::ftLargeint, 0},
                                     {"PPO_ID", nucpack::ftLargeint, 0},
                                     {"BUDGLEVEL_ID", nucpack::ftLargeint, 0},
                                     {"ORG_ID", nucpack::ftLargeint, 0},
                                     {"MAINBOOK70N_ID", nucpack::ftLargeint, 0},
                                     {"CAPTION", nucpack::ftString, 255},
                                     {"BUDGET_TYPE", nucpack::ftString, 10},
                                     {"DEF_INDUSTRYCODE_ID", nucpack::ftLargeint, 0},
                                     {"IS_ONE_YEAR", nucpack::ftInteger, 0}});
    if (rtl::SameText(storeName, "GRANTINVESTMENT"))
        return WholeStore("GRANTINVESTMENT", {{"ID", nucpack::ftLargeint, 0},
                                              {"VERSION", nucpack::ftLargeint, 0},
                                              {"CODE", nucpack::ftString, 20},
                                              {"CAPTION", nucpack::ftString, 255},
                                              {"FTYPE", nucpack::ftInteger, 0},
                                              {"ORG_ID", nucpack::ftLargeint, 0}});
    if (rtl::SameText(storeName, "INDUSTRYCODE"))
        return WholeStore("INDUSTRYCODE", {{"ID", nucpack::ftLargeint, 0},
                                           {"VERSION", nucpack::ftLargeint, 0},
                                           {"CODE", nucpack::ftString, 20},
                                           {"CAPTION", nucpack::ftString, 255}});
    return {};
}

TNDataStore& TExpenseDM::Budgets()
{
    return Store("BUDGET");
}

TNDataStore& TExpenseDM::GrantInvestments()
{
    return Store("GRANTINVESTMENT");
}

TNDataStore& TExpenseDM::IndustryCodes()
{
    return Store("INDUSTRYCODE");
}

std::int64_t TExpenseDM::GetDefIndustryCode(std::int64_t budgetId)
{
    // An ID of 0 or less stands for no budget, and the budgets are not loaded for it.
    if (budgetId <= 0)
        return 0;
    Budgets();
    return rtl::VarToInt64Def(LookupValue("BUDGET", budgetId, "DEF_INDUSTRYCODE_ID"), 0);
}

// Keeps "no type" apart from a type of 0: an unknown grant investment or an empty FTYPE gives
// nullopt, while a stored 0 comes back as 0.
std::optional<int> TExpenseDM::GrantInvestmentType(std::int64_t grantInvestmentId)
{
    GrantInvestments();
    const rtl::Variant type = LookupValue("GRANTINVESTMENT", grantInvestmentId, "FTYPE");
    if (rtl::VarIsNull(type) || rtl::VarIsClear(type))
        return std::nullopt;
    return static_cast<int>(rtl::VarToInt64Def(type, 0));
}

// Gives Null when no budget is current, just as for an unknown field, so callers need one check
// for both.
rtl::Variant TExpenseDM::CurrentBudgetValue(const std::string& fieldName)
{
    const std::int64_t budget = deskpack::SysDM().CurrentBudgetID();
    if (budget <= 0)
        return rtl::Variant::Null();
    Budgets();
    return LookupValue("BUDGET", budget, fieldName);
}

std::string TClientDM::GetPpoCaption(std::int64_t ppoId)
{
    return LookupText("PPO", ppoId, "CAPTION");
}

std::string TClientDM::GetPurposefulgrantCaption(std::int64_t purposefulGrantId)
{
    if (purposefulGrantId <= 0)
        return {};
    // The lookup below goes by name alone and DefinitionOf does not know this name, so the store
    // has to get its typed fields here first.
    PurposefulGrants();
    // The caption is read from DESCRIPTION, as the definition of this store has no CAPTION field.
    return LookupText("PurposefulGrants", purposefulGrantId, "DESCRIPTION");
}

int TClientDM::GetPayGroundType(std::int64_t groundId)
{
    // This store has no accessor, so its shape is given at the place of use. The lookup on the
    // next step finds the same store by the name "PayGround"; the two names must stay equal. An
    // unknown ground gives type 0.
    Store("PayGround", deskpack::TableStore("PAYGROUND", {{"CODE", nucpack::ftString, 10},
                                                          {"CAPTION", nucpack::ftString, 255},
                                                          {"TYPE", nucpack::ftInteger}}));
    return static_cast<int>(rtl::VarToInt64Def(LookupValue("PayGround", groundId, "TYPE"), 0));
}

std::string TClientDM::GetBookAccountMask(std::int64_t accBookId)
{
    // The mask is empty when the book is not found or has no mask, so an empty result does not
    // tell which of the two it was.
    AccBooks();
    return LookupText("ACCBOOK", accBookId, "ACCOUNT_EDITMASK");
}

rtl::Currency TClientDM::GetGoodsCheckPrice(const std::string& FieldName, std::int64_t Value)
{
    return ReadCheckPrice("read_price", "CHECK_PRICE", FieldName, Value);
}

rtl::Currency TClientDM::GetGoodsCheckBudgetPrice(const std::string& FieldName, std::int64_t Value)
{
    return ReadCheckPrice("read_budget_price", "CHECK_BUDGET_PRICE", FieldName, Value);
}

// ----------------------------------------------------------------- QEL2StdDM

std::int64_t TQEL2StdDM::GetBudgetPPOId(std::int64_t budgetId)
{
    // The budgets belong to ExpenseDM, so the question is passed there and no second store of
    // budgets is made under this module.
    return ExpenseDM().GetBudgetPpo(budgetId);
}

std::int64_t TQEL2StdDM::GetManagerId(std::int64_t orgId)
{
    if (orgId <= 0)
        return 0;
    product::OrgStore(); // made with its fields before the lookup opens it
    return rtl::VarToInt64Def(LookupValue("ORG", orgId, "MANAGER_ID"), 0);
}

int TQEL2StdDM::GetOrgAccessToOrg(std::int64_t orgId)
{
    // Access is asked for by an object name made of the kind and the ID: organization 42 becomes
    // "ORG.42". Accounts use the prefix "ORGACCOUNT." in the same way, so equal IDs of the two
    // kinds do not mix.
    return deskpack::SysDM().ObjectAccessLevel("ORG." + std::to_string(orgId));
}

int TQEL2StdDM::GetOrgAccessToOrgAccount(std::int64_t accountId)
{
    return deskpack::SysDM().ObjectAccessLevel("ORGACCOUNT." + std::to_string(accountId));
}

TNDataStore& TQEL2StdDM::OrgKPP()
{
    return Store("OrgKPP", [](TNDataStore& s) {
        s.SetProviderName("ORGKPP");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("ORG_ID", nucpack::ftLargeint);
        s.AddField("KPP", nucpack::ftString, 9);
        s.SetKeyFields("ID");
        // GetOrgKPPList finds this index by its name and uses it at once, so neither the name nor
        // the index may be dropped without changing that method.
        s.AddIndex("ORG_ID", "ORG_ID");
    });
}

TNDataStore& TQEL2StdDM::Banks()
{
    return deskpack::StdDM().Bank();
}

TNDataStore& TQEL2StdDM::LocalOrgs()
{
    return Store("LocalOrgs", [](TNDataStore& s) {
        s.SetProviderName("LOCALORG");
        s.SetPacketSize(-1);
        // Names and lengths of the text fields, kept as a table so that the loop below can add
        // them all as strings. They come after the ID, version and dates in the field order of the
        // store.
        const std::pair<const char*, int> texts[] = {
            {"TAXCODE", 12},      {"KPP", 9},
            {"CAPTION", 255},     {"DESCRIPTION", 2000},
            {"LAW_ADDRESS", 300}, {"POSTAL_ADDRESS", 300},
            {"PHONE", 100},       {"WEBSITE", 2000},
            {"EMAIL", 2000},      {"PROP_FORM", 200},
            {"OKPO", 20},         {"OKONH", 20},
            {"OKOPF", 20},        {"ORGSTATUS_CAPTION", 255},
        };
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("OPEN_DATE", nucpack::ftDate);
        s.AddField("CLOSE_DATE", nucpack::ftDate);
        for (const auto& [name, size] : texts)
            s.AddField(name, nucpack::ftString, size);
        for (const char* name : {"PERSONAGE", "COUNTRY_ID", "ORGSTATUS_ID", "TERRITORY_ID"})
            s.AddField(name, nucpack::ftLargeint);
        s.SetKeyFields("ID");
    });
}

TNDataStore& TQEL2StdDM::LocalOrgAccount()
{
    return Store("LocalOrgAccount", [](TNDataStore& s) {
        s.SetProviderName("LOCALORGACCOUNT");
        s.SetPacketSize(-1);
        // All the links to other records are 64-bit IDs, like the key itself.
        for (const char* name : {"ID", "VERSION", "LOCALORG_ID", "BANK_ID", "FILIAL_ID"})
            s.AddField(name, nucpack::ftLargeint);
        s.AddField("ACCOUNT_NUMBER", nucpack::ftString, 35);
        s.AddField("NAME", nucpack::ftString, 100);
        s.AddField("ORG_DESCRIPTION", nucpack::ftString, 2000);
        s.AddField("OPEN_DATE", nucpack::ftDate);
        s.AddField("CLOSE_DATE", nucpack::ftDate);
        s.SetKeyFields("ID");
    });
}

// One store holds the choice lists for several bank fields, told apart by KIND. BankValueList
// takes one list out of it.
TNDataStore& TQEL2StdDM::BankValues()
{
    return Store("BankValues", [](TNDataStore& s) {
        s.SetProviderName("BANKVALUE");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("KIND", nucpack::ftString, 20);
        s.AddField("VALUE", nucpack::ftString, 40);
        s.SetKeyFields("ID");
    });
}

// Gives the different values of one kind in store order. Rows B, A, B of that kind give B, A. The
// kind is compared exactly, so the callers below have to spell it as the store does.
std::vector<std::string> TQEL2StdDM::BankValueList(const std::string& kind)
{
    TNDataStore& store = BankValues();
    if (!store.Active())
        store.Open();
    const int kindField = store.FieldIndexByName("KIND");
    const int valueField = store.FieldIndexByName("VALUE");
    std::vector<std::string> values;
    std::set<std::string> seen;
    for (int row = 0; row < store.GetRecordCount(); ++row) {
        const nucpack::TNRowHandle h = store.HandleOf(row);
        if (store.HandleAsString(h, kindField) != kind)
            continue;
        std::string value = store.HandleAsString(h, valueField);
        // Trim serves only to leave out blank values; the text itself is kept as stored, so "A"
        // and "A " count as two values. insert reports whether the value is new, and it copies the
        // text, so value can still be moved into the result afterwards.
        if (!rtl::Trim(value).empty() && seen.insert(value).second)
            values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::string> TQEL2StdDM::BankTypes()
{
    return BankValueList("BANK_TYPE");
}
std::vector<std::string> TQEL2StdDM::BankStatuses()
{
    return BankValueList("STATUS");
}
std::vector<std::string> TQEL2StdDM::CityTypes()
{
    return BankValueList("CITY_TYPE");
}
std::vector<std::string> TQEL2StdDM::Regions()
{
    return BankValueList("REGION");
}

// Joins the organization's KPP values into one comma text, without blanks or repeats. With a main
// KPP of A and further rows B, A, C the list holds A, B, C. An organization with no values gives
// an empty list.
std::string TQEL2StdDM::GetOrgKPPList(std::int64_t orgId, bool includeMain)
{
    controls::Qzutils::TStringValueList list;
    std::set<std::string> seen;
    // The value is trimmed before it is checked against seen, so values that differ only in outer
    // spaces are taken as one.
    const auto add = [&](const std::string& kpp) {
        const std::string k = rtl::Trim(kpp);
        if (!k.empty() && seen.insert(k).second)
            list.Add(k);
    };
    // The main KPP is added before the others, which puts it first and makes a repeat of it among
    // the further rows drop out.
    if (includeMain) {
        deskpack::TStdDM& std = deskpack::StdDM();
        TNDataStore& org = std.Org();
        if (!org.Active())
            org.Open();
        add(std.LookupText(org, orgId, "KPP"));
    }
    TNDataStore& store = OrgKPP();
    if (!store.Active())
        store.Open();
    // The store is opened above so that the index covers the loaded rows; on a closed store the
    // range would have nothing to find.
    const nucpack::TNIndex* index = store.FindIndex("ORG_ID");
    const int kpp = store.FieldIndexByName("KPP");
    std::vector<nucpack::TNRowHandle> rows = index->FindRange({rtl::Variant(static_cast<long long>(orgId))});
    // Stored order, not the index's (equal keys keep no particular order).
    std::sort(rows.begin(), rows.end(), [&](nucpack::TNRowHandle a, nucpack::TNRowHandle b) {
        return store.RowIdOfHandle(a) < store.RowIdOfHandle(b);
    });
    for (nucpack::TNRowHandle h : rows)
        add(store.HandleAsString(h, kpp));
    return list.CommaText();
}

// ----------------------------------------------------------------- Qel2SysDM

TNDataStore& TQel2SysDM::Users()
{
    return Store("Users", [](TNDataStore& s) {
        s.SetProviderName("USERS");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 255);
        s.AddField("LOGIN", nucpack::ftString, 100);
        s.AddField("DOMEN_ID", nucpack::ftLargeint);
        s.SetKeyFields("ID");
    });
}

// A result of 0 means that the user is not found or has no domain, and IsLowerDomen relies on that
// meaning.
std::int64_t TQel2SysDM::GetUserDomen(std::int64_t userId)
{
    Users();
    return rtl::VarToInt64Def(LookupValue("Users", userId, "DOMEN_ID"), 0);
}

// Tells whether a domain is the current user's own or lies below it, by walking up from domenId
// through the parents. If 5 lies under 2 and 2 under 1, a user of domain 1 gets true for 5 by way
// of 5, 2, 1; a user of domain 5 gets false for 2, as the walk passes 2 and 1 and ends at the
// root.
bool TQel2SysDM::IsLowerDomen(std::int64_t domenId)
{
    const std::int64_t userDomen = GetUserDomen(deskpack::SysDM().CurrentUserID());
    // A user with no domain is not restricted, so every domain counts as lower, even one that is
    // not in the tree.
    if (userDomen == 0)
        return true;
    TNDataStore& tree = deskpack::SysDM().Domen();
    if (!tree.Active())
        tree.Open();
    const int idField = tree.FieldIndexByName("ID");
    const int parentField = tree.FieldIndexByName("PARENT_ID");
    const nucpack::TNIndex& byId = tree.EnsureIndex({idField}, false);
    std::set<std::int64_t> visited;
    std::int64_t current = domenId;
    // insert gives false for a domain seen before, so a loop among the parents ends the walk with
    // false and does not run forever.
    while (visited.insert(current).second) {
        // The row is looked for before the comparison with the user's domain. A domain missing
        // from the tree is therefore refused even when it equals the user's own.
        const nucpack::TNRowHandle h = byId.FindFirst({rtl::Variant(static_cast<long long>(current))});
        if (h == nucpack::NoRowHandle)
            return false;
        if (current == userDomen)
            return true;
        // A row without a parent is the top of its branch, and the user's domain was not met on
        // the way up to it.
        if (tree.HandleIsNull(h, parentField))
            return false;
        current = tree.HandleInt(h, parentField);
    }
    return false;
}

// ----------------------------------------------------------------- ExpenseDM

std::int64_t TExpenseDM::GetBudgetPpo(std::int64_t budgetId)
{
    // Budgets need not be called before the lookup here, since DefinitionOf gives the shape of
    // BUDGET by name.
    if (budgetId <= 0)
        return 0;
    return rtl::VarToInt64Def(LookupValue("BUDGET", budgetId, "PPO_ID"), 0);
}

// ------------------------------------------------------------------ BudgetDM

std::int64_t TBudgetDM::GetBudgetID()
{
    return deskpack::SysDM().CurrentBudgetID();
}

TNDataStore& TBudgetDM::CodeMasks()
{
    return Store("CodeMasks", [](TNDataStore& s) {
        s.SetProviderName("CODEMASK");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 100);
        s.AddField("MASK", nucpack::ftString, 100);
        s.AddField("CAPTION", nucpack::ftString, 255);
        // Masks can be found by name in any letter case through this index. Unlike most
        // definitions here, this one and BudgetProfiles declare no key field.
        s.AddIndex("NAME", "NAME", nucpack::ixCaseInsensitive);
    });
}

TNDataStore& TBudgetDM::BudgetProfiles()
{
    return Store("BudgetProfiles", [](TNDataStore& s) {
        s.SetProviderName("BUDGETPROFILE");
        s.SetPacketSize(-1);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("NAME", nucpack::ftString, 100);
        s.AddField("FIELDS", nucpack::ftString, 2000);
        s.AddField("CAPTIONS", nucpack::ftString, 2000);
        s.AddField("CAPTION", nucpack::ftString, 255);
        s.AddIndex("NAME", "NAME", nucpack::ixCaseInsensitive);
    });
}

// Each code book gets a store of its own. The name "kcsr" gives the store "CodeBook.KCSR" over the
// provider KCSR, and any other letter case leads to the same one. No fields are declared, so they
// come from the rows of the load and are not known before the store is opened.
TNDataStore& TBudgetDM::CodeBook(const std::string& bookName)
{
    // bookName is captured by copy, because a reference to the caller's string could be gone by
    // the time the definition runs.
    return Store("CodeBook." + rtl::UpperCase(bookName), [bookName](TNDataStore& s) {
        s.SetProviderName(rtl::UpperCase(bookName));
        s.SetPacketSize(-1);
    });
}

// ------------------------------------------------------------------ instances

TClientDM& ClientDM()
{
    // The module is made on the first call, not at program start, so it does not depend on the
    // order in which static objects of different sources are made. The accessors of the other
    // modules work the same way.
    static TClientDM instance;
    return instance;
}

TQEL2StdDM& QEL2StdDM()
{
    static TQEL2StdDM instance;
    return instance;
}

TQel2SysDM& Qel2SysDM()
{
    static TQel2SysDM instance;
    return instance;
}

bool TExpenseDM::IsPlanningBudget(std::int64_t budgetId)
{
    // An ID of 0 stands for the current budget. If no budget is current either, the answer is
    // false.
    if (budgetId == 0)
        budgetId = deskpack::SysDM().CurrentBudgetID();
    if (budgetId == 0)
        return false;
    // The type is read from StdDM's budgets, not from the BUDGET store of this module, so
    // refreshing one of the two does not by itself change the other's answer.
    return deskpack::StdDM().LookupText(deskpack::StdDM().Budget(), budgetId, "BUDGET_TYPE") == PlanningBudgetType;
}

bool TExpenseDM::IsBudgetOneYear(std::int64_t budgetId)
{
    if (budgetId <= 0)
        return false;
    Budgets();
    // An unknown budget and an empty flag both count as 0, so they are not one-year budgets; any
    // other number than 0 is a yes.
    return rtl::VarToInt64Def(LookupValue("BUDGET", budgetId, "IS_ONE_YEAR"), 0) != 0;
}

bool TQel2SysDM::LimDocModuleEnabled()
{
    // Only the exact text "1" switches the module on; a value such as "true" leaves it off.
    return deskpack::SysDM().GetSysParamValue(LimDocModuleParam, false, "0") == "1";
}

TExpenseDM& ExpenseDM()
{
    static TExpenseDM instance;
    return instance;
}

TBudgetDM& BudgetDM()
{
    static TBudgetDM instance;
    return instance;
}

// Drops the lookup data sets of the modules and leaves the shared stores alone. A module that gets
// lookup sets has to be listed here, or its data sets outlive the reset. A module not used so far
// is made by this call.
void ResetProductModules()
{
    ClientDM().Reset();
    QEL2StdDM().Reset();
    Qel2SysDM().Reset();
    ExpenseDM().Reset();
    BudgetDM().Reset();
}

std::string TExpenseDM::getCodetypeMask(const std::string& codeType)
{
    return Budgetcodeutils::GetCodeMask(codeType);
}

} // namespace product
