// The standard data module: shared stores of organization roles, licence
// types, banks and bank offices, account types, organizations and their
// accounts, budgets and a few small lists, each with a lookup data set, and
// the captions of organizations and accounts by ID.
//
// The stores are named shared stores of the module "StdDM" (DataModules.h),
// loaded from the server by provider name on first opening. Their fields
// come from the rows of the first load (every field text), except the typed
// stores BANK and FILIAL below; a book that needs other typed fields defines
// the store before it is first used (TDataModuleStores::DefineStore("StdDM",
// name, ...)).
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace deskpack {

class TStdDM {
public:
    TStdDM();
    ~TStdDM();
    TStdDM(const TStdDM&) = delete;
    TStdDM& operator=(const TStdDM&) = delete;

    static constexpr const char* ModuleName = "StdDM";

    // Stores (not opened; a data set bound to one opens it).
    nucpack::TNDataStore& OrgRole(); // ORGROLE
    nucpack::TNDataStore& LicType(); // LICTYPE
    // BANK, every row at once; key ID, index BIC: ID, VERSION, INTUSE,
    // EXTUSE, IS_ACTIVE (64-bit); BIC (9), CORACCOUNT (20, without dots),
    // BANK_TYPE (10), STATUS (10), DESCRIPTION (255), CITY_TYPE (10),
    // CITY_NAME (30), ZIP (6), ADDRESS (40), REGION (40), PHONE, FAX, EMAIL
    // (40 each), REGN (10), CONTACTFIO (50). BIC, CORACCOUNT, DESCRIPTION,
    // CITY_TYPE and CITY_NAME keep their upper-case texts for filtering.
    nucpack::TNDataStore& Bank();
    // FILIAL, the additional offices of banks, every row at once; key ID,
    // index BANK_ID: ID, VERSION, BANK_ID (64-bit), NAME (255), CODE (10).
    nucpack::TNDataStore& Filial();
    // ORGACCTYPE, every row at once; key ID: ID (the type's number),
    // VERSION (64-bit), CAPTION (255).
    nucpack::TNDataStore& OrgAccType();
    nucpack::TNDataStore& Org(); // ORG
    // ORGACCOUNT, the organization accounts, every row at once; key ID,
    // index ORG_ID. The one accounts store of the product: QEL2StdDM's is
    // this one (product::OrgAccountStore). ID, VERSION, ORG_ID, KEEPER_ID,
    // KEEPERACC_ID (the keeper's account a personal account is kept on),
    // BANK_ID, FILIAL_ID, ORGACCTYPE_ID, PRIMARY_ID, ASSETKIND_ID, PPO_ID,
    // ACCESS_MODE (the user's access level to the account), BUDGET_FLAG,
    // DISTRIBUTIVE_FLAG, CASH_FLAG, HAS_PERMISSION, CREDENTIALS_FLAG (64-bit);
    // ACCOUNT_NUMBER (35), CAPTION (255), CURRENCY_NAME (50), DESCRIPTION
    // (255); OPEN_DATE, CLOSE_DATE, RESTRUCT_DATE (dates).
    nucpack::TNDataStore& OrgAccount();
    nucpack::TNDataStore& Budget();      // BUDGET
    nucpack::TNDataStore& Appointment(); // APPOINTMENT
    nucpack::TNDataStore& OperKind();    // OPERKIND
    // ASSETKIND, every row at once; key ID: ID, VERSION (64-bit), CODE (20),
    // CAPTION (255).
    nucpack::TNDataStore& AssetKind();
    // Any store of the module by its provider name.
    nucpack::TNDataStore& StoreOf(const std::string& providerName);

    // Lookup data sets over the stores, opened on first use.
    nucpack::TNDataSet& cds_Org_();
    nucpack::TNDataSet& cds_Bank_();
    nucpack::TNDataSet& cds_Filial_();
    nucpack::TNDataSet& cds_OrgAccType_();
    nucpack::TNDataSet& cds_OrgRole_();
    nucpack::TNDataSet& cdsBudget_();

    // The field of the row with that ID in the store (opened when closed);
    // "" when there is no such row or field.
    std::string LookupText(nucpack::TNDataStore& store, std::int64_t id, const std::string& fieldName);
    // CAPTION of the organization; "" when unknown.
    std::string GetOrgCaption(std::int64_t orgId);
    // ORGKADMD, every row at once; key ID, index ORG_ID: ID, VERSION, ORG_ID
    // (64-bit), KADMD_CODE (15): the code of the income administrator an
    // organization is in the budgets that receive from it.
    nucpack::TNDataStore& OrgKADMD();
    // The organization's KADMD_CODE (its first row in OrgKADMD); "" when it
    // has none.
    std::string GetOrgKADMD(std::int64_t orgId);
    // ACCOUNT_NUMBER of the organization account (its CAPTION when the
    // store has no account number); "" when unknown.
    std::string GetOrgAccountCaption(std::int64_t accountId);

    // The edit mask of the numbers of organization accounts of a type (one
    // table for the account card and the accounts list): the bank mask
    // (20 characters as 5.3.1.4.7, the group of three letters or digits)
    // for types 2, 3 and 4, the treasury mask (11 characters as 2.2.1.6)
    // for 5, 7, 8 and 9, none ("") for the others. Masks keep the dots out
    // of the stored text.
    static std::string GetAccountMask(int accType);
    // The organization's one account of those types: its ID when the
    // ORGACCOUNT store holds exactly one account of the organization whose
    // ORGACCTYPE_ID is in the list, else 0.
    std::int64_t GetOrgAccountIfOrgHasOneAccount(std::int64_t orgId, const std::vector<int>& accTypes);

    // Reloads a store of the module that is open (by provider name).
    void RefreshStore(const std::string& providerName);

    // Frees the data sets (tests; the stores go with TDataModuleStores::Reset).
    void Reset();

private:
    nucpack::TNDataSet& DataSetOf(const std::string& name, nucpack::TNDataStore& store);

    std::map<std::string, vcl::TOwnedPtr<nucpack::TNDataSet>> FDataSets;
};

TStdDM& StdDM();

} // namespace deskpack
