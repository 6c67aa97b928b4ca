// The row filter of the organization accounts list and of its reference
// object: which loaded accounts a window offers, from the caller's call
// parameters and the list's filter panel, decided on the client.
//
// Call parameters (comma text of name=value pairs; a text without any pair
// is one organization ID):
//   KEEPER_ID, BANK_ID        the account keeper (BANK_ID, when readable,
//                             replaces KEEPER_ID; rows are compared by
//                             KEEPER_ID)
//   ACCOUNT_NUMBER            the exact account number
//   SEC_ACC_ID                an account left out (the one being edited)
//   ACC_Types, ORG_ID         comma lists of account types, organizations
//                             (a single number sets the type or organization)
//   AccTypesReadOnly          1 (default) locks the type edit with ACC_Types
//   BUDGET_FLAG, CASH_FLAG, DISTRIBUTIVE_FLAG, HAS_PERMISSION,
//   CREDENTIALS_FLAG          integer switches, -1 (default) for no test
//   DISTRIBUTIVE_READONLY     not 0: the distributive combo is locked
//   ORGROLEMASK               64-bit decimal role mask of the organization
//   ORGROLEMASKREF            "1": the organization picker gets the mask
//   FOONLY                    "1": the current budget's organization
//   LIST_VIEW_ID, BIC         comma lists of shown IDs, of bank BICs
//   EMPTYORG                  "1": nothing is shown
//   ORGCHANGED                "1": the organization edit stays editable
//   IGNORE_ORG_ACCESS         "1" with "Contractors.All": no access test
//   FORCE_IGNORE_ORG_ACCESS   "1": no access test
#pragma once

#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NucUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace accounts {

// A role mask given as ORGROLEMASK that is not a decimal number (%s: the text).
inline constexpr const char* SBadOrgRoleMask = "Неверное значение параметра ORGROLEMASK: \"%s\"";

// The quick search of the window a filter belongs to.
class IOrgAccSearch {
public:
    // Whether the search text (if any) lets the row of the store through.
    virtual bool SearchAccepts(nucpack::TNDataStore& Store, nucpack::TNRowHandle Row) = 0;

protected:
    ~IOrgAccSearch() = default;
};

// Lookups of a row's organization and bank by ID, without scanning: the
// rows of the organizations and banks stores by their ID, made again only
// when a store has changed.
class TOrgAccLookups {
public:
    // The organization's row (NoRowHandle when not there) in the store.
    nucpack::TNRowHandle Org(std::int64_t OrgID);
    nucpack::TNRowHandle Bank(std::int64_t BankID);
    nucpack::TNDataStore& OrgStore();
    nucpack::TNDataStore& BankStore();
    // Positions of the fields read from them (-1 when missing).
    int OrgInspectorField();
    int OrgRoleMaskField();
    int BankBicField();

private:
    struct TTable {
        const nucpack::TNDataStore* Store = nullptr;
        std::uint64_t ChangeCount = 0;
        std::unordered_map<std::int64_t, nucpack::TNRowHandle> Rows;
    };
    static nucpack::TNRowHandle Find(TTable& Table, nucpack::TNDataStore& Store, std::int64_t ID);
    TTable FOrgs, FBanks;
    struct TFieldCache {
        const nucpack::TNDataStore* Store = nullptr;
        int Index = -1;
    };
    static int FieldOf(TFieldCache& Cache, nucpack::TNDataStore& Store, const char* Name);
    TFieldCache FInspector, FRoleMask, FBic;
};

// The accounts list's quick search: the upper-case text inside the
// account's number, name or currency, or its organization's caption, INN or
// code (the organization found by ID through the lookups).
class TOrgAccSearch : public IOrgAccSearch {
public:
    explicit TOrgAccSearch(TOrgAccLookups& Lookups) : FLookups(Lookups) {}
    // Upper case; "" lets every row through.
    std::string Text;
    bool SearchAccepts(nucpack::TNDataStore& Store, nucpack::TNRowHandle Row) override;

private:
    TOrgAccLookups& FLookups;
    const nucpack::TNDataStore* FStore = nullptr;
    std::uint64_t FStoreFields = 0;
    int FNumber = -1, FDescription = -1, FCurrency = -1, FOrg = -1;
    const nucpack::TNDataStore* FOrgStore = nullptr;
    int FCaption = -1, FTaxCode = -1, FName = -1;
};

class TOrgAccFilter : public deskpack::TFilter {
public:
    // Restore(Params), then the positions of the fifteen fields the test
    // reads: a store without one raises "Не найдено поле "<name>"".
    // DistributiveTest off leaves DISTRIBUTIVE_FLAG untested.
    TOrgAccFilter(const std::string& Params, bool SelectMode, const nucpack::TNDataStore& Store, bool DistributiveTest);
    ~TOrgAccFilter() override;

    // Resets every value and reads the call parameters. Text that is not
    // call parameters, or an ORGROLEMASK that is not a decimal number,
    // raises and leaves the filter as it was.
    void Restore(const std::string& Params);

    // The row test: nineteen tests in order, then the window's quick
    // search, the access test and the PPO test.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;
    // The same for a row handle.
    bool Accepts(nucpack::TNDataStore& Store, nucpack::TNRowHandle Row);

    // The window whose quick search applies (null: none).
    void SetSearch(IOrgAccSearch* Search) { FSearch = Search; }
    IOrgAccSearch* Search() const { return FSearch; }
    TOrgAccLookups& Lookups() { return FLookups; }

    // ---- what the test compares with (-1 or empty: not set)
    std::int64_t Org = -1;
    std::string OrgList;
    std::string AccTypeList;
    std::int64_t AccType = -1;
    std::int64_t Keeper = -1;
    bool ShowClosed = false;
    int BudgetFlag = -1;
    int CashFlag = -1;
    int DistributiveFlag = -1;
    bool InspectorOnly = false;
    bool PrimaryOnly = true;
    std::string AccountNumber;
    std::int64_t ExcludedAccount = -1;
    std::int64_t RoleMask = 0;
    std::string BicList;
    int Permission = -1;
    int Credentials = -1;
    std::string ShownIds;
    bool Empty = false;
    bool IgnoreAccess = false;
    // Absent: no PPO test.
    std::unique_ptr<nucpack::TInt64List> PpoList;

    // ---- values that only steer the window's controls
    int AccTypesReadOnly = 1;
    int DistributiveReadOnly = 0;
    bool OrgChangeable = false;
    bool PassRoleMask = false;

    bool SelectMode = false;
    bool DistributiveTest = true;

private:
    struct TField {
        int Index = -1;
        bool Numeric = false;
        bool Date = false;
    };
    // A comma list of IDs read once for the text it came from.
    struct TIdSet {
        const std::unordered_set<std::int64_t>& Of(const std::string& List);
        std::string From;
        bool Valid = false;
        std::unordered_set<std::int64_t> Ids;
    };
    TField FieldOf(const nucpack::TNDataStore& Store, std::string_view Name) const;
    std::int64_t Number(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field,
                        std::int64_t Bad) const;
    bool IsEmpty(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row, const TField& Field) const;
    bool ClosedByWorkingDate(const nucpack::TNDataStore& Store, nucpack::TNRowHandle Row) const;
    std::string_view BicOf(nucpack::TNDataStore& Store, nucpack::TNRowHandle Row);

    TField FID, FOrg, FPpo, FKeeper, FAccType, FCloseDate, FBudget, FCash, FDistributive, FPrimary, FNumber, FBank,
        FPermission, FCredentials, FAccess;
    IOrgAccSearch* FSearch = nullptr;
    TOrgAccLookups FLookups;
    TIdSet FOrgSet, FTypeSet, FShownSet;
    std::string FBicFrom, FBicFramed;
    double FWorkDate = 0;
    mutable std::string FScratch;
};

} // namespace accounts
