/*
 * Decides which organization accounts a list shows, from call parameters, the window's quick
 * search and the user's rights. Restore turns a parameter string into conditions, and Accepts
 * checks one row against them, stopping at the first that fails. Facts that are not in the account
 * row, such as an organization's roles or a bank's BIC, come from TOrgAccLookups, which indexes
 * the organization and bank stores by ID. Parsed lists, field positions and ID tables are cached,
 * because the checks run for every row; each cache remembers what it was built from and is rebuilt
 * when that changes.
 */
#include "books/accounts/OrgAccFilter.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <cmath>

namespace accounts {

using nucpack::TNDataStore;
using nucpack::TNRowHandle;

namespace {

// Reads trimmed text as a number and gives def when it cannot be parsed, so callers pick a def
// that means "not set" or matches nothing.
std::int64_t Int64Or(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return nucpack::nd::ParseInt64(rtl::Trim(text), value) ? value : def;
}

bool IsIntegerType(nucpack::TNFieldType type)
{
    return type == nucpack::ftInteger || type == nucpack::ftLargeint;
}

} // namespace

// ---- lookups

TNDataStore& TOrgAccLookups::OrgStore()
{
    return product::OrgStore();
}

TNDataStore& TOrgAccLookups::BankStore()
{
    return product::QEL2StdDM().Banks();
}

// The cache is keyed by the store alone, not by the name, so each cache must serve a single field
// name. A negative index for an absent field is remembered too.
int TOrgAccLookups::FieldOf(TFieldCache& Cache, TNDataStore& Store, const char* Name)
{
    if (Cache.Store != &Store) {
        Cache.Index = Store.GetFieldIndex(Name);
        Cache.Store = &Store;
    }
    return Cache.Index;
}

int TOrgAccLookups::OrgInspectorField()
{
    return FieldOf(FInspector, OrgStore(), "INSPECTOR_ID");
}

int TOrgAccLookups::OrgRoleMaskField()
{
    return FieldOf(FRoleMask, OrgStore(), "ROLEMASK");
}

int TOrgAccLookups::BankBicField()
{
    return FieldOf(FBic, BankStore(), "BIC");
}

// Finds a row by ID through a hash table, rebuilt in full when the store is another one or its
// change count has moved. Between changes a lookup does not scan the store.
TNRowHandle TOrgAccLookups::Find(TTable& Table, TNDataStore& Store, std::int64_t ID)
{
    if (Table.Store != &Store || Table.ChangeCount != Store.ChangeCount()) {
        Table.Rows.clear();
        const int idField = Store.GetFieldIndex("ID");
        if (idField >= 0) {
            const bool numeric = IsIntegerType(Store.FieldDefs(idField).DataType);
            Table.Rows.reserve(static_cast<std::size_t>(Store.GetRecordCount()));
            for (int i = 0; i < Store.GetRecordCount(); ++i) {
                const TNRowHandle h = Store.HandleOf(i);
                // Rows without an ID cannot be looked up and stay out of the table.
                if (Store.HandleIsNull(h, idField))
                    continue;
                // An ID kept as text is converted, so both kinds of store share one numeric key.
                // For a repeated ID, emplace keeps the first row.
                Table.Rows.emplace(
                    numeric ? Store.HandleInt(h, idField) : Int64Or(Store.HandleAsString(h, idField), -1), h);
            }
        }
        // Recorded even if the store has no ID field, so the empty table is not rebuilt at each
        // lookup.
        Table.Store = &Store;
        Table.ChangeCount = Store.ChangeCount();
    }
    const auto it = Table.Rows.find(ID);
    // NoRowHandle stands for "not found", and callers test for it before reading the row.
    return it == Table.Rows.end() ? nucpack::NoRowHandle : it->second;
}

TNRowHandle TOrgAccLookups::Org(std::int64_t OrgID)
{
    TNDataStore& store = OrgStore();
    // The store is opened on first use and before Find, which indexes the rows present at that
    // moment. The field getters above do not open it, so callers ask for the row first and for the
    // field position afterwards.
    if (!store.Active())
        store.Open();
    return Find(FOrgs, store, OrgID);
}

TNRowHandle TOrgAccLookups::Bank(std::int64_t BankID)
{
    TNDataStore& store = BankStore();
    if (!store.Active())
        store.Open();
    return Find(FBanks, store, BankID);
}

// ---- the quick search

bool TOrgAccSearch::SearchAccepts(TNDataStore& Store, TNRowHandle Row)
{
    // An empty search accepts every row. Otherwise Text must already be in upper case, as it is
    // searched for in upper-cased field text.
    if (Text.empty())
        return true;
    // The positions are found again when the store or its number of fields changes, since either
    // can move them.
    if (FStore != &Store || FStoreFields != static_cast<std::uint64_t>(Store.FieldCount())) {
        FNumber = Store.GetFieldIndex("ACCOUNT_NUMBER");
        FDescription = Store.GetFieldIndex("DESCRIPTION");
        FCurrency = Store.GetFieldIndex("CURRENCY_NAME");
        FOrg = Store.GetFieldIndex("ORG_ID");
        FStore = &Store;
        FStoreFields = static_cast<std::uint64_t>(Store.FieldCount());
    }
    // A field that the store lacks has a negative index and simply does not match, so the search
    // works on stores with fewer fields.
    const auto holds = [&](const TNDataStore& store, TNRowHandle h, int field) {
        return field >= 0 && store.HandleUpperText(h, field).find(Text) != std::string_view::npos;
    };
    // The account's own fields are tried first; the organization is looked up only when none of
    // them matches.
    if (holds(Store, Row, FNumber) || holds(Store, Row, FDescription) || holds(Store, Row, FCurrency))
        return true;
    if (FOrg < 0 || Store.HandleIsNull(Row, FOrg))
        return false;
    const bool numeric = IsIntegerType(Store.FieldDefs(FOrg).DataType);
    // Must come before the organization's field positions are read, because Org opens the store if
    // it is closed.
    const TNRowHandle org =
        FLookups.Org(numeric ? Store.HandleInt(Row, FOrg) : Int64Or(Store.HandleAsString(Row, FOrg), -1));
    if (org == nucpack::NoRowHandle)
        return false;
    TNDataStore& orgs = FLookups.OrgStore();
    if (FOrgStore != &orgs) {
        FCaption = orgs.GetFieldIndex("CAPTION");
        FTaxCode = orgs.GetFieldIndex("TAXCODE");
        FName = orgs.GetFieldIndex("NAME");
        FOrgStore = &orgs;
    }
    return holds(orgs, org, FCaption) || holds(orgs, org, FTaxCode) || holds(orgs, org, FName);
}

// ---- the filter

const std::unordered_set<std::int64_t>& TOrgAccFilter::TIdSet::Of(const std::string& List)
{
    // Parses the list only when its text differs from the last one. Valid is needed because From
    // starts out empty and could not tell an unparsed empty list from a parsed one.
    if (!Valid || From != List) {
        Ids.clear();
        rtl::TStringList items;
        items.SetCommaText(List);
        for (int i = 0; i < items.Count(); ++i) {
            std::int64_t id = 0;
            // Items that are not numbers are skipped: "5,x,7" gives 5 and 7. A non-empty list with
            // no number in it gives an empty set, so the condition using it refuses every row.
            if (nucpack::nd::ParseInt64(rtl::Trim(items[i]), id))
                Ids.insert(id);
        }
        From = List;
        Valid = true;
    }
    return Ids;
}

TOrgAccFilter::TField TOrgAccFilter::FieldOf(const TNDataStore& Store, std::string_view Name) const
{
    TField f;
    // Unlike the quick search, the filter requires its fields: a missing one raises an error here
    // rather than later during filtering.
    f.Index = nucpack::FieldIndexOrRaise(Store, Name);
    const nucpack::TNFieldType type = Store.FieldDefs(f.Index).DataType;
    f.Numeric = IsIntegerType(type);
    f.Date = type == nucpack::ftDate || type == nucpack::ftDateTime;
    return f;
}

// Resolves all field positions once, against this store. The rows later given to Accepts must
// therefore come from a store with the same field layout.
TOrgAccFilter::TOrgAccFilter(const std::string& Params, bool SelectMode_, const TNDataStore& Store,
                             bool DistributiveTest_)
{
    SelectMode = SelectMode_;
    Restore(Params);
    DistributiveTest = DistributiveTest_;
    FID = FieldOf(Store, "ID");
    FOrg = FieldOf(Store, "ORG_ID");
    FPpo = FieldOf(Store, "PPO_ID");
    FKeeper = FieldOf(Store, "KEEPER_ID");
    FAccType = FieldOf(Store, "ORGACCTYPE_ID");
    FCloseDate = FieldOf(Store, "CLOSE_DATE");
    FBudget = FieldOf(Store, "BUDGET_FLAG");
    FCash = FieldOf(Store, "CASH_FLAG");
    FDistributive = FieldOf(Store, "DISTRIBUTIVE_FLAG");
    FPrimary = FieldOf(Store, "PRIMARY_ID");
    FNumber = FieldOf(Store, "ACCOUNT_NUMBER");
    FBank = FieldOf(Store, "BANK_ID");
    FPermission = FieldOf(Store, "HAS_PERMISSION");
    FCredentials = FieldOf(Store, "CREDENTIALS_FLAG");
    FAccess = FieldOf(Store, "ACCESS_MODE");
}

TOrgAccFilter::~TOrgAccFilter() = default;

// Replaces the conditions with those of Params, from either a bare organization ID or a list of
// named values. Settings changed since the last call are lost, among them ShowClosed,
// InspectorOnly and the PPO list.
void TOrgAccFilter::Restore(const std::string& Params)
{
    // Everything is read first, so that bad text changes nothing.
    const rtl::TStringList list = rtl::ParseCallParams(Params);
    // Text whose first item has no name is a bare ID: "125" sets Org to 125 and leaves the other
    // conditions at their defaults, while "ORG_ID=125" is read by name.
    const bool bare = list.Count() == 0 || list.Names(0).empty();
    const auto has = [&](const char* name) { return !bare && list.IndexOfName(name) >= 0; };
    const auto value = [&](const char* name) { return has(name) ? list.Values(name) : std::string(); };
    // For IDs, -1 means the condition is not set; an absent name and unreadable text both give it.
    const auto id = [&](const char* name) { return has(name) ? Int64Or(value(name), -1) : std::int64_t{-1}; };
    const auto integer = [&](const char* name, int def) {
        return has(name) ? static_cast<int>(Int64Or(value(name), def)) : def;
    };

    std::int64_t org = -1;
    std::string orgList;
    std::string typeList;
    std::int64_t type = -1;
    std::int64_t keeper = -1;
    std::int64_t roleMask = 0;
    if (bare) {
        org = Int64Or(Params, -1);
    } else {
        keeper = id("KEEPER_ID");
        // When both are given, BANK_ID wins: KEEPER_ID=3 with BANK_ID=9 filters by keeper 9.
        if (const std::int64_t bank = id("BANK_ID"); bank != -1)
            keeper = bank;
        typeList = rtl::Trim(value("ACC_Types"));
        type = Int64Or(typeList, -1);
        // Kept both as text and as a number. "5" sets both, and the two tests agree; text that
        // does not parse as one number leaves org at -1, and the list alone decides.
        orgList = rtl::Trim(value("ORG_ID"));
        org = Int64Or(orgList, -1);
        const std::string mask = rtl::Trim(value("ORGROLEMASK"));
        // A bad mask is the one value that raises an error instead of falling back to a default.
        // It does so before any member is assigned, so the old conditions survive.
        if (!mask.empty() && !nucpack::nd::ParseInt64(mask, roleMask))
            throw rtl::EConvertError(rtl::Format(SBadOrgRoleMask, mask));
    }
    deskpack::TSysDM& sys = deskpack::SysDM();
    // In a bare call value() gives an empty string, so only the user's abilities can switch the
    // access test off.
    const bool ignoreAccess = (sys.HasAbility("OrgAccounts.All") && sys.HasAbility("Ppo.All")) ||
                              (value("IGNORE_ORG_ACCESS") == "1" && sys.HasAbility("Contractors.All")) ||
                              value("FORCE_IGNORE_ORG_ACCESS") == "1";
    // The current budget's organization is used only when ORG_ID was left out or blank, so a given
    // list is never replaced. If the budget has no organization, the list stays unrestricted.
    if (!bare && org == -1 && orgList.empty() && value("FOONLY") == "1") {
        const rtl::Variant budgetOrg = product::ExpenseDM().CurrentBudgetValue("ORG_ID");
        if (!rtl::VarIsNull(budgetOrg) && !rtl::VarIsClear(budgetOrg)) {
            org = Int64Or(rtl::VarToStr(budgetOrg), -1);
            if (org != -1)
                orgList = std::to_string(org);
        }
    }

    // The members are assigned only from here on. The helpers used below fall back to defaults on
    // unreadable numbers instead of raising an error.
    Org = org;
    OrgList = orgList;
    AccTypeList = typeList;
    AccType = type;
    Keeper = keeper;
    ShowClosed = false;
    BudgetFlag = integer("BUDGET_FLAG", -1);
    CashFlag = integer("CASH_FLAG", -1);
    DistributiveFlag = integer("DISTRIBUTIVE_FLAG", -1);
    InspectorOnly = false;
    // Set regardless of Params, so accounts with a primary account are hidden until the owner of
    // the filter clears this flag.
    PrimaryOnly = true;
    AccountNumber = value("ACCOUNT_NUMBER");
    ExcludedAccount = id("SEC_ACC_ID");
    RoleMask = roleMask;
    BicList = rtl::Trim(value("BIC"));
    Permission = integer("HAS_PERMISSION", -1);
    Credentials = integer("CREDENTIALS_FLAG", -1);
    ShownIds = rtl::Trim(value("LIST_VIEW_ID"));
    Empty = value("EMPTYORG") == "1";
    IgnoreAccess = ignoreAccess;
    // The PPO restriction does not come from Params and has to be set again after each call.
    PpoList.reset();
    AccTypesReadOnly = integer("AccTypesReadOnly", 1);
    DistributiveReadOnly = integer("DISTRIBUTIVE_READONLY", 0);
    OrgChangeable = value("ORGCHANGED") == "1";
    PassRoleMask = value("ORGROLEMASKREF") == "1";
}

// Gives Bad for a null or unreadable value, so one comparison in Accepts also covers rows without
// a value, provided Bad is a number the condition cannot ask for.
std::int64_t TOrgAccFilter::Number(const TNDataStore& Store, TNRowHandle Row, const TField& Field,
                                   std::int64_t Bad) const
{
    if (Store.HandleIsNull(Row, Field.Index))
        return Bad;
    if (Field.Numeric)
        return Store.HandleInt(Row, Field.Index);
    return Int64Or(Store.HandleAsString(Row, Field.Index), Bad);
}

// For text, blanks alone count as empty. A zero in a numeric field does not, so a numeric
// PRIMARY_ID of 0 still counts as set.
bool TOrgAccFilter::IsEmpty(const TNDataStore& Store, TNRowHandle Row, const TField& Field) const
{
    if (Store.HandleIsNull(Row, Field.Index))
        return true;
    if (Field.Numeric || Field.Date)
        return false;
    return rtl::Trim(Store.HandleAsString(Row, Field.Index)).empty();
}

bool TOrgAccFilter::ClosedByWorkingDate(const TNDataStore& Store, TNRowHandle Row) const
{
    double closeDate = 0;
    if (FCloseDate.Date) {
        closeDate = Store.HandleFloat(Row, FCloseDate.Index);
    } else {
        rtl::TDateTime value = 0;
        // A close date kept as text that cannot be read leaves the account open.
        if (!nucpack::TryNStringToDateTime(rtl::Trim(Store.HandleAsString(Row, FCloseDate.Index)), value))
            return false;
        closeDate = value;
    }
    // Whole days are compared: a close date of 45000.9 and a working date of 45000.3 both become
    // 45000, so the account is closed on that day. The caller has already ruled out an empty date.
    return std::floor(closeDate) <= std::floor(deskpack::SysDM().WorkingDate());
}

// The returned view points into FScratch and holds only until the next call. It is empty when the
// bank is not found or its store has no BIC field.
std::string_view TOrgAccFilter::BicOf(TNDataStore& Store, TNRowHandle Row)
{
    FScratch.clear();
    const std::int64_t bank = Number(Store, Row, FBank, -1);
    const TNRowHandle h = FLookups.Bank(bank);
    if (h == nucpack::NoRowHandle)
        return FScratch;
    TNDataStore& banks = FLookups.BankStore();
    const int bicField = FLookups.BankBicField();
    if (bicField >= 0)
        FScratch = rtl::Trim(banks.HandleAsString(h, bicField));
    return FScratch;
}

void TOrgAccFilter::Filter(TNDataStore& Store, int Row, bool& Accept)
{
    // Accept is only lowered, never raised, so a refusal by an earlier filter stands.
    if (!Accepts(Store, Store.HandleOf(Row)))
        Accept = false;
}

// All conditions that are set must hold. The lookups into other stores happen only if their
// condition is on and the earlier tests have passed.
bool TOrgAccFilter::Accepts(TNDataStore& Store, TNRowHandle h)
{
    // 1. Nothing at all.
    if (Empty)
        return false;
    // Read once for the organization tests and the two lookups further down. A row without an
    // organization gives -1 and fails any test for a real one.
    const std::int64_t org = Number(Store, h, FOrg, -1);
    // 2-3. The organization, or one of the organizations.
    if (Org != -1 && org != Org)
        return false;
    if (!OrgList.empty() && !FOrgSet.Of(OrgList).contains(org))
        return false;
    // 4-5. The account types.
    const std::int64_t type = Number(Store, h, FAccType, -1);
    if (!AccTypeList.empty() && !FTypeSet.Of(AccTypeList).contains(type))
        return false;
    if (AccType != -1 && type != AccType)
        return false;
    // 6. The keeper (a bank given as BANK_ID too).
    if (Keeper != -1 && Number(Store, h, FKeeper, -1) != Keeper)
        return false;
    // 7. Closed by the working date; closing later is still open.
    if (!ShowClosed && !IsEmpty(Store, h, FCloseDate) && ClosedByWorkingDate(Store, h))
        return false;
    // 8-10. The switches.
    if (BudgetFlag != -1 && Number(Store, h, FBudget, std::int64_t{-1} << 40) != BudgetFlag)
        return false;
    // The fallback, minus 2 to the power of 40, lies outside the range of a 32-bit int, so a row
    // without the flag cannot equal a value that was asked for.
    if (CashFlag != -1 && Number(Store, h, FCash, std::int64_t{-1} << 40) != CashFlag)
        return false;
    // The test also depends on DistributiveTest from the constructor. A row without the flag reads
    // as -1 and cannot equal the non-negative value wanted.
    if (DistributiveFlag >= 0 && DistributiveTest && Number(Store, h, FDistributive, -1) != DistributiveFlag)
        return false;
    // 11. Only organizations that are actual (have an inspector).
    if (InspectorOnly) {
        // The row is asked for first because that opens the store the field position is then read
        // from.
        const TNRowHandle o = FLookups.Org(org);
        TNDataStore& orgs = FLookups.OrgStore();
        const int inspector = FLookups.OrgInspectorField();
        if (o == nucpack::NoRowHandle || inspector < 0 || orgs.HandleIsNull(o, inspector))
            return false;
    }
    // 12. Primary accounts only.
    if (PrimaryOnly && !IsEmpty(Store, h, FPrimary))
        return false;
    // 13. The exact number.
    if (!AccountNumber.empty() && Store.HandleAsString(h, FNumber.Index) != AccountNumber)
        return false;
    // 14. The account left out.
    const std::int64_t id = Number(Store, h, FID, -1);
    // A row without an ID reads as -1 and is never the one left out, since only values from 0 up
    // are compared.
    if (ExcludedAccount >= 0 && id == ExcludedAccount)
        return false;
    // 15. The organization's roles (64 bits).
    if (RoleMask > 0) {
        const TNRowHandle o = FLookups.Org(org);
        TNDataStore& orgs = FLookups.OrgStore();
        const int maskField = FLookups.OrgRoleMaskField();
        // Stays 0 when the organization, the field or its value is absent, which makes the test
        // below refuse the row.
        std::int64_t mask = 0;
        if (o != nucpack::NoRowHandle && maskField >= 0 && !orgs.HandleIsNull(o, maskField))
            mask = IsIntegerType(orgs.FieldDefs(maskField).DataType) ? orgs.HandleInt(o, maskField)
                                                                     : Int64Or(orgs.HandleAsString(o, maskField), 0);
        // One shared role is enough: a mask of 6 against RoleMask 3 leaves 2 and passes, while 4
        // against 3 leaves 0 and fails. RoleMask is positive here, so the result cannot be
        // negative.
        if ((mask & RoleMask) <= 0)
            return false;
    }
    // 16. The bank's BIC.
    if (!BicList.empty()) {
        // The framed form of the list is kept between rows and made again only when BicList
        // changes.
        if (FBicFrom != BicList) {
            FBicFrom = BicList;
            FBicFramed = deskpack::FrameCommaList(BicList);
        }
        if (!deskpack::IsInFramedList(FBicFramed, BicOf(Store, h)))
            return false;
    }
    // 17-18. Permission and credentials.
    if (Permission == 1 && Number(Store, h, FPermission, -1) != 1)
        return false;
    // Only the value 1 filters; 0 has the same effect as -1 and shows accounts with and without
    // credentials.
    if (Credentials == 1 && Number(Store, h, FCredentials, -1) != 1)
        return false;
    // 19. Only the listed accounts.
    if (!ShownIds.empty() && !FShownSet.Of(ShownIds).contains(id))
        return false;
    // 20. The window's quick search.
    if (FSearch && !FSearch->SearchAccepts(Store, h))
        return false;
    // 21. The user's access to the account.
    if (!IgnoreAccess && Number(Store, h, FAccess, -1) <= 0)
        return false;
    // 22. The PPO, searched by halves.
    if (PpoList && !PpoList->Find(Number(Store, h, FPpo, -1)))
        return false;
    // By now the access test has also passed: without IgnoreAccess a row needs an ACCESS_MODE
    // above 0, and a null one reads as -1 and is refused. With no PPO list set, the PPO is not
    // tested.
    return true;
}

} // namespace accounts
