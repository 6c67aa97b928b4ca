/*
 * Serves the reference data that cards share: each accessor hands a provider name to StoreOf,
 * which asks DataModuleStore for the store and passes along its field definition if
 * TypedDefinition has one. DataSetOf keeps one data set per name over those stores and opens it on
 * request. The lookup methods work on the stores directly and open them first, because a store
 * without a fixed definition gets its fields from its first load. Stores belong to the shared
 * module registry, data sets to the TStdDM object, so the two are freed separately.
 */
#include "platform/deskpack/StdDM.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

namespace {

// The bank record: identifiers and switches 64-bit, texts as wide as the
// server keeps them (REGION 40, though the card lets one type only 10).
void DefineBank(nucpack::TNDataStore& s)
{
    s.SetProviderName("BANK");
    s.SetPacketSize(-1);
    struct TSpec {
        const char* Name;
        int Size; // 0: a 64-bit integer
    };
    // The size also picks the type: {"BIC", 9} becomes a string field of 9, while {"ID", 0}
    // becomes a 64-bit integer. A text field listed here with size 0 would therefore turn into an
    // integer.
    for (const TSpec& f :
         {TSpec{"ID", 0},         TSpec{"VERSION", 0}, TSpec{"BIC", 9},           TSpec{"CORACCOUNT", 20},
          TSpec{"BANK_TYPE", 10}, TSpec{"STATUS", 10}, TSpec{"DESCRIPTION", 255}, TSpec{"CITY_TYPE", 10},
          TSpec{"CITY_NAME", 30}, TSpec{"ZIP", 6},     TSpec{"ADDRESS", 40},      TSpec{"REGION", 40},
          TSpec{"INTUSE", 0},     TSpec{"EXTUSE", 0},  TSpec{"IS_ACTIVE", 0},     TSpec{"PHONE", 40},
          TSpec{"FAX", 40},       TSpec{"EMAIL", 40},  TSpec{"REGN", 10},         TSpec{"CONTACTFIO", 50}})
        s.AddField(f.Name, f.Size ? nucpack::ftString : nucpack::ftLargeint, f.Size);
    s.SetKeyFields("ID");
    // The bank list's filter compares these upper-cased.
    for (const char* name : {"BIC", "CORACCOUNT", "DESCRIPTION", "CITY_TYPE", "CITY_NAME"})
        s.EnableUpperCache(s.FieldIndexByName(name));
    // BIC gets an index besides the key, so a bank can be found by its code as well as by ID.
    s.AddIndex("BIC", "BIC");
}

// The additional offices of banks.
void DefineFilial(nucpack::TNDataStore& s)
{
    s.SetProviderName("FILIAL");
    s.SetPacketSize(-1);
    s.AddField("ID", nucpack::ftLargeint);
    s.AddField("VERSION", nucpack::ftLargeint);
    s.AddField("BANK_ID", nucpack::ftLargeint);
    s.AddField("NAME", nucpack::ftString, 255);
    s.AddField("CODE", nucpack::ftString, 10);
    s.SetKeyFields("ID");
    // Gives access to the offices of one bank without walking the whole list.
    s.AddIndex("BANK_ID", "BANK_ID");
}

// The kinds of assets an account holds.
void DefineAssetKind(nucpack::TNDataStore& s)
{
    s.SetProviderName("ASSETKIND");
    s.SetPacketSize(-1);
    s.AddField("ID", nucpack::ftLargeint);
    s.AddField("VERSION", nucpack::ftLargeint);
    s.AddField("CODE", nucpack::ftString, 20);
    s.AddField("CAPTION", nucpack::ftString, 255);
    s.SetKeyFields("ID");
}

// The account types: a type's number is its ID.
void DefineOrgAccType(nucpack::TNDataStore& s)
{
    s.SetProviderName("ORGACCTYPE");
    s.SetPacketSize(-1);
    s.AddField("ID", nucpack::ftLargeint);
    s.AddField("VERSION", nucpack::ftLargeint);
    s.AddField("CAPTION", nucpack::ftString, 255);
    s.SetKeyFields("ID");
}

// The organization accounts, one store for every module that shows them
// (the accounts list filters all of them on the client).
void DefineOrgAccount(nucpack::TNDataStore& s)
{
    s.SetProviderName("ORGACCOUNT");
    s.SetPacketSize(-1);
    // The type is spelled out here because size 0 serves both integers and dates, so the size
    // alone could not tell ID from OPEN_DATE.
    struct TSpec {
        const char* Name;
        nucpack::TNFieldType Type;
        int Size;
    };
    constexpr nucpack::TNFieldType id = nucpack::ftLargeint;
    constexpr nucpack::TNFieldType date = nucpack::ftDate;
    constexpr nucpack::TNFieldType text = nucpack::ftString;
    for (const TSpec& f : {TSpec{"ID", id, 0},
                           TSpec{"VERSION", id, 0},
                           TSpec{"ORG_ID", id, 0},
                           TSpec{"KEEPER_ID", id, 0},
                           TSpec{"KEEPERACC_ID", id, 0},
                           TSpec{"BANK_ID", id, 0},
                           TSpec{"FILIAL_ID", id, 0},
                           TSpec{"ORGACCTYPE_ID", id, 0},
                           TSpec{"PRIMARY_ID", id, 0},
                           TSpec{"ASSETKIND_ID", id, 0},
                           TSpec{"PPO_ID", id, 0},
                           TSpec{"ACCESS_MODE", id, 0},
                           TSpec{"BUDGET_FLAG", id, 0},
                           TSpec{"DISTRIBUTIVE_FLAG", id, 0},
                           TSpec{"CASH_FLAG", id, 0},
                           TSpec{"HAS_PERMISSION", id, 0},
                           TSpec{"CREDENTIALS_FLAG", id, 0},
                           TSpec{"ACCOUNT_NUMBER", text, 35},
                           TSpec{"CAPTION", text, 255},
                           TSpec{"CURRENCY_NAME", text, 50},
                           TSpec{"DESCRIPTION", text, 255},
                           TSpec{"OPEN_DATE", date, 0},
                           TSpec{"CLOSE_DATE", date, 0},
                           TSpec{"RESTRUCT_DATE", date, 0}})
        s.AddField(f.Name, f.Type, f.Size);
    s.SetKeyFields("ID");
    // Serves finding the accounts of one organization; the ID key covers finding a single account.
    s.AddIndex("ORG_ID", "ORG_ID");
}

// The stores of the module whose fields are fixed here rather than taken
// from the rows of the first load.
TStoreDefinition TypedDefinition(const std::string& providerName)
{
    // The comparison ignores case, so "bank" and "BANK" get the same definition.
    if (rtl::SameText(providerName, "BANK"))
        return DefineBank;
    if (rtl::SameText(providerName, "FILIAL"))
        return DefineFilial;
    if (rtl::SameText(providerName, "ASSETKIND"))
        return DefineAssetKind;
    if (rtl::SameText(providerName, "ORGACCTYPE"))
        return DefineOrgAccType;
    if (rtl::SameText(providerName, "ORGACCOUNT"))
        return DefineOrgAccount;
    // ORG, ORGROLE, LICTYPE, BUDGET, APPOINTMENT and OPERKIND end here: an empty definition fixes
    // no fields, and code reading those stores must be ready for text values, IDs included.
    return {};
}

} // namespace

TStdDM::TStdDM() = default;
TStdDM::~TStdDM() = default;

// A new typed store needs its Define function listed in TypedDefinition; nothing has to change
// here.
nucpack::TNDataStore& TStdDM::StoreOf(const std::string& providerName)
{
    return DataModuleStore(ModuleName, providerName, TypedDefinition(providerName));
}

nucpack::TNDataStore& TStdDM::OrgRole()
{
    return StoreOf("ORGROLE");
}
nucpack::TNDataStore& TStdDM::LicType()
{
    return StoreOf("LICTYPE");
}
nucpack::TNDataStore& TStdDM::Bank()
{
    return StoreOf("BANK");
}
nucpack::TNDataStore& TStdDM::Filial()
{
    return StoreOf("FILIAL");
}
nucpack::TNDataStore& TStdDM::OrgAccType()
{
    return StoreOf("ORGACCTYPE");
}
nucpack::TNDataStore& TStdDM::Org()
{
    return StoreOf("ORG");
}
nucpack::TNDataStore& TStdDM::OrgAccount()
{
    return StoreOf("ORGACCOUNT");
}
nucpack::TNDataStore& TStdDM::Budget()
{
    return StoreOf("BUDGET");
}
nucpack::TNDataStore& TStdDM::Appointment()
{
    return StoreOf("APPOINTMENT");
}
nucpack::TNDataStore& TStdDM::OperKind()
{
    return StoreOf("OPERKIND");
}
nucpack::TNDataStore& TStdDM::AssetKind()
{
    return StoreOf("ASSETKIND");
}

// The name is both the cache key and the component name, so two data sets over one store need
// different names.
nucpack::TNDataSet& TStdDM::DataSetOf(const std::string& name, nucpack::TNDataStore& store)
{
    auto it = FDataSets.find(name);
    // A cached data set bound to another store object, as after the stores were reset and made
    // anew, is replaced. The replacement destroys the old data set, so references handed out
    // earlier for that name end with it.
    if (it == FDataSets.end() || !it->second || it->second->DataStore() != &store) {
        auto ds = vcl::MakeComponent<nucpack::TNDataSet>();
        ds->SetName(name);
        ds->SetDataStore(&store);
        it = FDataSets.insert_or_assign(name, std::move(ds)).first;
    }
    // Checked on every call, so a data set that some caller closed is open again when it is next
    // asked for.
    if (!it->second->Active())
        it->second->Open();
    return *it->second;
}

nucpack::TNDataSet& TStdDM::cds_Org_()
{
    return DataSetOf("cds_Org_", Org());
}
nucpack::TNDataSet& TStdDM::cds_Bank_()
{
    return DataSetOf("cds_Bank_", Bank());
}
nucpack::TNDataSet& TStdDM::cds_Filial_()
{
    return DataSetOf("cds_Filial_", Filial());
}
nucpack::TNDataSet& TStdDM::cds_OrgAccType_()
{
    return DataSetOf("cds_OrgAccType_", OrgAccType());
}
nucpack::TNDataSet& TStdDM::cds_OrgRole_()
{
    return DataSetOf("cds_OrgRole_", OrgRole());
}
nucpack::TNDataSet& TStdDM::cdsBudget_()
{
    return DataSetOf("cdsBudget_", Budget());
}

// Finds the row through an index on ID instead of scanning. GetOrgCaption and GetOrgAccountCaption
// both rest on it.
std::string TStdDM::LookupText(nucpack::TNDataStore& store, std::int64_t id, const std::string& fieldName)
{
    // Opening comes before the field positions are asked for, since the fields may be known only
    // after the load.
    if (!store.Active())
        store.Open();
    const int idField = store.GetFieldIndex("ID");
    const int valueField = store.GetFieldIndex(fieldName);
    if (idField < 0 || valueField < 0)
        return {};
    nucpack::TNIndex& index = store.EnsureIndex({idField}, false);
    // The key converts to the field's type (text when the fields came from
    // the rows of the load).
    rtl::Variant key;
    try {
        // For ID 42 the key becomes the text "42" in a store whose fields are text and stays a
        // number in one with a 64-bit ID. An ID that cannot be converted cannot match a row, so it
        // counts as not found.
        key = store.ConvertValue(idField, rtl::Variant(static_cast<long long>(id)));
    } catch (const rtl::Exception&) {
        return {};
    }
    const nucpack::TNRowHandle row = index.FindFirst(nucpack::TNRow{key});
    if (row == nucpack::NoRowHandle)
        return {};
    return store.HandleAsString(row, valueField);
}

std::string TStdDM::GetOrgCaption(std::int64_t orgId)
{
    return LookupText(Org(), orgId, "CAPTION");
}

nucpack::TNDataStore& TStdDM::OrgKADMD()
{
    // TypedDefinition has no entry for ORGKADMD; its layout is given here, so this method is the
    // one to reach the store by. TableStore returns a definition, which is applied to the store at
    // once, and the index is added after it because ORG_ID must exist by then.
    return DataModuleStore(ModuleName, "ORGKADMD", [](nucpack::TNDataStore& s) {
        TableStore("ORGKADMD", {{"ORG_ID", nucpack::ftLargeint}, {"KADMD_CODE", nucpack::ftString, 15}})(s);
        s.AddIndex("ORG_ID", "ORG_ID");
    });
}

std::string TStdDM::GetOrgKADMD(std::int64_t orgId)
{
    nucpack::TNDataStore& store = OrgKADMD();
    if (!store.Active())
        store.Open();
    // The search goes by ORG_ID, not by the row's own ID; a negative position means the
    // organization has no row.
    const int row = FindStoreRow(store, "ORG_ID", rtl::Variant(static_cast<long long>(orgId)));
    return row < 0 ? std::string() : rtl::Trim(store.GetAsString(row, "KADMD_CODE"));
}

std::string TStdDM::GetOrgAccountCaption(std::int64_t accountId)
{
    // LookupText would open the store too, but the choice between the two fields needs the field
    // list before that call.
    nucpack::TNDataStore& store = OrgAccount();
    if (!store.Active())
        store.Open();
    const bool hasNumber = store.GetFieldIndex("ACCOUNT_NUMBER") >= 0;
    return LookupText(store, accountId, hasNumber ? "ACCOUNT_NUMBER" : "CAPTION");
}

std::string TStdDM::GetAccountMask(int accType)
{
    // In these edit masks a backslash makes the dot a literal, 0 after the semicolon keeps
    // literals out of the text, and the underscore stands for a blank position. A full bank number
    // is thus stored as 20 characters and shown as 24 with its four dots; ">" turns its letters to
    // upper case.
    static const std::string bank = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    static const std::string treasury = "!cc\\.cc\\.c\\.cccccc;0;_";
    switch (accType) {
    case 2:
    case 3:
    case 4: return bank;
    case 5:
    case 7:
    case 8:
    case 9: return treasury;
    default: return {};
    }
}

// Walks the accounts and stops at the second match. Accounts 10 and 11 of one organization, both
// of type 2, give 0 for the list {2}, while account 10 alone gives 10.
std::int64_t TStdDM::GetOrgAccountIfOrgHasOneAccount(std::int64_t orgId, const std::vector<int>& accTypes)
{
    nucpack::TNDataStore& store = OrgAccount();
    if (!store.Active())
        store.Open();
    const int orgField = store.GetFieldIndex("ORG_ID");
    const int typeField = store.GetFieldIndex("ORGACCTYPE_ID");
    const int idField = store.GetFieldIndex("ID");
    if (orgField < 0 || typeField < 0 || idField < 0)
        return 0;
    // IDs and types are compared as trimmed text, which works whether the store holds them as
    // numbers or as strings.
    const std::string org = std::to_string(orgId);
    std::int64_t found = 0;
    int count = 0;
    for (int i = 0; i < store.GetRecordCount(); ++i) {
        if (rtl::Trim(store.GetAsString(i, orgField)) != org)
            continue;
        const std::string type = rtl::Trim(store.GetAsString(i, typeField));
        bool wanted = false;
        // An empty list matches no account, so the result is 0; a type listed twice still counts
        // an account once.
        for (int t : accTypes)
            wanted = wanted || type == std::to_string(t);
        if (!wanted)
            continue;
        if (++count > 1)
            return 0;
        found = rtl::StrToInt64Def(rtl::Trim(store.GetAsString(i, idField)), 0);
    }
    // An ID that is not a number became 0 above, and a negative one is turned into 0 here, so
    // callers can test the result for being positive.
    return found > 0 ? found : 0;
}

// A store that was not found or is closed is left alone: there are no loaded rows to renew, and
// its next opening loads them.
void TStdDM::RefreshStore(const std::string& providerName)
{
    if (nucpack::TNDataStore* store = TDataModuleStores::Instance().FindStore(ModuleName, providerName);
        store && store->Active())
        store->Refresh();
}

void TStdDM::Reset()
{
    // References returned by the cds_ methods are dead after this; the next call builds a new data
    // set.
    FDataSets.clear();
}

TStdDM& StdDM()
{
    // Created on the first call and kept until the program ends, so the data sets it caches are
    // shared by all callers.
    static TStdDM instance;
    return instance;
}

} // namespace deskpack
