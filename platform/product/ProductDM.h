// The product's data modules: ClientDM, QEL2StdDM, Qel2SysDM, ExpenseDM and
// BudgetDM.
//
// Each module is a process-wide object (ClientDM(), QEL2StdDM(), ...) whose
// stores are named shared stores of the framework (deskpack/DataModules.h)
// under the module's name: one store per process, created with its fields on
// first use and loaded from the application server when first opened (by a
// data set bound to it, or by Open). A store that a later book needs is
// either added here as a named accessor or defined by the book with
// TDataModuleStores::DefineStore(module, name, ...) before its first use.
//
// Each module also keeps lookup data sets over its stores (LookupSet),
// opened on first use, for lookup fields and for finding rows by ID.
#pragma once

#include "platform/deskpack/DataModules.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Numbers.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace product {

// What every product data module has.
class TProductDM {
public:
    explicit TProductDM(std::string moduleName);
    virtual ~TProductDM();
    TProductDM(const TProductDM&) = delete;
    TProductDM& operator=(const TProductDM&) = delete;

    const std::string& ModuleName() const { return FModuleName; }

    // The module's store of that name (created on first use with the
    // definition given, or the one registered, or only its provider = name).
    nucpack::TNDataStore& Store(const std::string& storeName, const deskpack::TStoreDefinition& definition = {});
    // The same, loaded from the server when it is not open.
    nucpack::TNDataStore& Open(const std::string& storeName, const deskpack::TStoreDefinition& definition = {});
    // Reloads an open store (rows with the same key keep their row IDs).
    void Refresh(const std::string& storeName);
    // A data set over the store, open, owned by the module.
    nucpack::TNDataSet& LookupSet(const std::string& storeName);
    // The field of the row whose ID is id (the store opened when closed);
    // Null when there is no such row or field.
    rtl::Variant LookupValue(const std::string& storeName, std::int64_t id, const std::string& fieldName);
    std::string LookupText(const std::string& storeName, std::int64_t id, const std::string& fieldName);

    // Frees the lookup data sets (tests; the stores go with
    // TDataModuleStores::Reset).
    void Reset();

protected:
    // The module's own shape of a store, used whenever the store is made
    // without a definition given and the register's books define none (so
    // every caller gets the same typed store); none by default.
    virtual deskpack::TStoreDefinition DefinitionOf(const std::string& storeName) const;

private:
    deskpack::TStoreDefinition ShapeOf(const std::string& storeName,
                                       const deskpack::TStoreDefinition& definition) const;

    std::string FModuleName;
    std::map<std::string, vcl::TOwnedPtr<nucpack::TNDataSet>> FLookupSets; // by upper-case store name
};

// The client data module: territories, PPOs, tax inspectorates, accounting
// books and the other shared lists of the client; the refinancing rates.
class TClientDM : public TProductDM {
public:
    TClientDM() : TProductDM("ClientDM") {}
    // Provider "REFINRATE": ID, VERSION (64-bit), RATEDATE (date and time),
    // RATE (float), DESCRIPTION (255 characters); key ID.
    nucpack::TNDataStore& RefinRates();
    // Provider "PERMISSION_TYPE": ID, VERSION, CAPTION (100), DESCRIPTION
    // (255), ESTKIND_ID (255, comma list), ACCOUNT_TYPE (integer), REMARK
    // (255); key ID. Its lookup set is cds_Permission_Type_.
    nucpack::TNDataStore& PermissionType();
    nucpack::TNDataSet& cds_Permission_Type_();
    // Provider "KDT": ID, VERSION, CODE (15), DESCRIPTION (255); the income
    // types. Its lookup set is cds_KDT_.
    nucpack::TNDataStore& Kdt();
    nucpack::TNDataSet& cds_KDT_();
    // Provider "CURRENCY", every row at once: ID, VERSION, IS_DEFAULT
    // (64-bit), NAME (10, the key other records name a currency by), CODE
    // (3), CAPTION (255); key ID, index NAME.
    nucpack::TNDataStore& Currencies();
    // Provider "ACCBOOK", the accounting books (AccBookStore of
    // RegisterStores.h: CAPTION, ACCOUNT_EDITMASK, CURRENCY_ID).
    nucpack::TNDataStore& AccBooks();
    // Provider "ACCOUNT", the accounting accounts: ID, VERSION, ACCBOOK_ID,
    // ACCTYPE_ID, ORGACCOUNT_ID (64-bit), ACCOUNT_NUMBER (30), CAPTION (255),
    // CLOSE_DATE (date); key ID.
    nucpack::TNDataStore& Accounts();
    // The lookup data sets over Accounts and AccBooks.
    nucpack::TNDataSet& cds_Account_();
    nucpack::TNDataSet& cds_AccBook_();
    // The currency new records get: the NAME of the first currency (in stored
    // order) whose IS_DEFAULT is 1, kept by the server in the CURRENCY book;
    // "" when none is marked.
    std::string GetDefaultCurrencyName();
    // The asset kind (ASSETKIND_ID) of an asset of the ASSET book; -1 when
    // the client knows no such asset.
    std::int64_t GetAssetKind(std::int64_t assetId);
    // The CAPTION of the public-law entity (its "PPO" row); "" when unknown.
    std::string GetPpoCaption(std::int64_t ppoId);
    // The name (DESCRIPTION) of the purpose code of an earmarked transfer
    // (PurposefulGrants, opened when closed); "" when unknown.
    std::string GetPurposefulgrantCaption(std::int64_t purposefulGrantId);
    // The TYPE of the payment ground (store "PAYGROUND": ID, VERSION, CODE,
    // CAPTION, TYPE); 0 when there is no such ground.
    int GetPayGroundType(std::int64_t groundId);
    // The edit mask of the account numbers of an accounting book (its
    // ACCOUNT_EDITMASK); "" when the book is unknown or has none.
    std::string GetBookAccountMask(std::int64_t accBookId);

    // Provider "GOODS": the goods and services hierarchy. ID, VERSION,
    // PARENT_ID (64-bit), CAPTION (512), CODE (50), DESCRIPTION (255),
    // UNIT_ID (text), GOODS_FLAG, IS_ACTUAL, GOODS_KIND (64-bit),
    // SHIPPING_RULE, DEALING_RULE (255); key ID, index PARENT_ID;ID.
    nucpack::TNDataStore& Goods();
    // Provider "UNIT" (units of measure): ID, VERSION, UNITGROUP_ID (64-bit),
    // NAME (100), CAPTION (256, the description), OKEI (4); key ID.
    nucpack::TNDataStore& Units();
    // The units as a lookup data set (cds_Unit_).
    nucpack::TNDataSet& cds_Unit_()
    {
        Units();
        return LookupSet("Units");
    }
    // Provider "UNIT_GROUP" (groups of units): ID, VERSION, PARENT_ID
    // (64-bit), CAPTION, DESCRIPTION (255); key ID.
    nucpack::TNDataStore& UnitGroups();
    // The groups as a lookup data set (cds_UnitGroup_).
    nucpack::TNDataSet& cds_UnitGroup_()
    {
        UnitGroups();
        return LookupSet("UnitGroups");
    }
    // Provider "STOCKEXCHANGE": ID, VERSION (64-bit), NAME (255); key ID.
    nucpack::TNDataStore& StockExchanges();
    // Provider "GOODSREAL" (products): ID, VERSION, UNIT_ID, GOODS_ID (64-bit),
    // CODE (50), CAPTION (512), DESCRIPTION (255), CHECK_PRICE,
    // CHECK_BUDGET_PRICE (money); key ID, parameter GOODS_ID.
    nucpack::TNDataStore& GoodsReal();

    // The check price of a goods record or a product (FieldName "GOODS_ID" or
    // "GOODSREAL_ID"): the general price book's price of the latest date not
    // after the working date, as the server reads it; 0 when there is none.
    // The own-budget book's price for the current budget likewise.
    rtl::Currency GetGoodsCheckPrice(const std::string& FieldName, std::int64_t Value);
    rtl::Currency GetGoodsCheckBudgetPrice(const std::string& FieldName, std::int64_t Value);

    // Provider "IBINC": income codes of transfer receivers: ID, VERSION,
    // BUDGET_ID (64-bit), DESCRIPTION (2000 characters); key ID. The
    // coordinates come from the book's profile.
    nucpack::TNDataStore& IBInc();

    // Provider "PURPOSEFULGRANT", every row at once: the purpose codes of the
    // earmarked transfers of all budgets. ID, VERSION, PARENT_ID, BUDGET_ID
    // (64-bit), CODE (20), DESCRIPTION (2000), KD_CODE, KDF_CODE, KCSR_CODE,
    // KVR_CODE (20), CONTROLFK_FLAG (integer), BLOCK_FLAG,
    // PURPOSEFULGRANT_FSOURCE_ID, PAY_FORM, ORDER_FORM, COFINANCING,
    // DISABLED_CHECKS (64-bit), SEND_DATE (date and time); key ID.
    nucpack::TNDataStore& PurposefulGrants();
    // Provider "PURPOSEFULGRANT_FSOURCE", every row at once: the sources of
    // funds of the transfers. ID, VERSION (64-bit), CODE (1), CAPTION (100);
    // key ID.
    nucpack::TNDataStore& PurposefulGrantFSources();
    // The same rows of one budget (provider "PURPOSEFULGRANT", parameter
    // BUDGET_ID), for a tree of another budget than the current one.
    nucpack::TNDataStore& PurposefulGrantsOfBudget();
    // Provider "PURPOSEFULGRANTKBK", every row at once: the expense-code
    // pairs of the transfers, one row per pair of a transfer's EXPKBK list.
    // ID, VERSION, PURPOSEFULGRANT_ID, BUDGET_ID (64-bit), KCSR_CODE,
    // KVR_CODE (15); key ID.
    nucpack::TNDataStore& PurposefulGrantKbk();
    // Whether the transfer passes the expense-code filter of the transfer
    // tree: true when both comma lists are empty, otherwise when one of its
    // pairs (PurposefulGrantKbk) has a KCSR of the KCSR list (any when that
    // is empty) and a KVR of the KVR list (likewise).
    bool filterPG(std::int64_t PurposefulGrantID, const std::string& KcsrList, const std::string& KvrList);
    // The first row (in store order, the store opened when closed) of a
    // shared store whose fields equal the values (compared as text) and whose
    // BUDGET_ID is the budget; -1 when none.
    static int FindBudgetRow(nucpack::TNDataStore& Store, std::int64_t BudgetID,
                             std::initializer_list<std::pair<const char*, std::string>> Values);
    // Whether any row of the budget with those values has a different field
    // OwnerField than OwnerID (the rows of another owner share the values).
    static bool HasForeignBudgetRow(nucpack::TNDataStore& Store, std::int64_t BudgetID,
                                    std::initializer_list<std::pair<const char*, std::string>> Values,
                                    const char* OwnerField, std::int64_t OwnerID);

protected:
    deskpack::TStoreDefinition DefinitionOf(const std::string& storeName) const override;
};

// The product's standard data module: organizations and their accounts,
// with the user's access to them.
class TQEL2StdDM : public TProductDM {
public:
    TQEL2StdDM() : TProductDM("QEL2StdDM") {}

    // The user's access level to an organization or to an organization
    // account: 0 none, 1 view, 2 and more edit. Asked of the server as the
    // access to the objects "ORG.<id>" and "ORGACCOUNT.<id>" (the server
    // gives the level of "*" for an object it has no level for), once per
    // object until SysDM().Refresh().
    int GetOrgAccessToOrg(std::int64_t orgId);
    int GetOrgAccessToOrgAccount(std::int64_t accountId);
    // The PPO_ID of the budget (ExpenseDM's "BUDGET" row); 0 when unknown.
    std::int64_t GetBudgetPPOId(std::int64_t budgetId);
    // The MANAGER_ID (founder) of the organization's "ORG" row; 0 when the
    // organization is unknown or has none.
    std::int64_t GetManagerId(std::int64_t orgId);

    // Provider "ORGKPP": ID, ORG_ID, KPP (9); the additional KPPs of the
    // organizations, indexed by ORG_ID.
    nucpack::TNDataStore& OrgKPP();
    // The organization's additional KPPs as comma text in stored order
    // ("" when none); with includeMain the organization's own KPP (the KPP of
    // its row in StdDM's ORG store) comes first. Duplicates are left out.
    std::string GetOrgKPPList(std::int64_t orgId, bool includeMain = false);

    // The bank store: StdDM's BANK (one store for the bank book and for
    // every lookup of a bank by ID or BIC).
    nucpack::TNDataStore& Banks();
    // Provider "BANKVALUE": ID, KIND (20), VALUE (40); key ID. The values
    // the bank card and the bank list offer, one row per value, KIND naming
    // its list: "BANK_TYPE", "STATUS", "CITY_TYPE" or "REGION".
    nucpack::TNDataStore& BankValues();
    // The four lists of BankValues (opened when closed), each in stored
    // order, blank values and repeats left out.
    std::vector<std::string> BankTypes();
    std::vector<std::string> BankStatuses();
    std::vector<std::string> CityTypes();
    std::vector<std::string> Regions();
    // The list of one KIND.
    std::vector<std::string> BankValueList(const std::string& kind);

    // Provider "LOCALORG", every row at once: the local organizations. ID,
    // VERSION, PERSONAGE, COUNTRY_ID, ORGSTATUS_ID, TERRITORY_ID (64-bit),
    // OPEN_DATE, CLOSE_DATE (dates), TAXCODE (12), KPP (9), CAPTION (255),
    // DESCRIPTION (2000), LAW_ADDRESS, POSTAL_ADDRESS (300), PHONE (100),
    // WEBSITE, EMAIL (2000), PROP_FORM (200), OKPO, OKONH, OKOPF (20),
    // ORGSTATUS_CAPTION (255); key ID.
    nucpack::TNDataStore& LocalOrgs();
    // Provider "LOCALORGACCOUNT", every row at once: the accounts of the
    // local organizations. ID, VERSION, LOCALORG_ID, BANK_ID, FILIAL_ID
    // (64-bit), ACCOUNT_NUMBER (35), NAME (100), ORG_DESCRIPTION (2000, the
    // organization's official name), OPEN_DATE, CLOSE_DATE (dates); key ID.
    nucpack::TNDataStore& LocalOrgAccount();
};

// The product's system data module: the user's domain and the domain tree.
class TQel2SysDM : public TProductDM {
public:
    TQel2SysDM() : TProductDM("Qel2SysDM") {}

    // Provider "USERS": ID, NAME (255), LOGIN (100), DOMEN_ID; key ID.
    nucpack::TNDataStore& Users();
    // The DOMEN_ID of the user; 0 when the user or the domain is unknown.
    std::int64_t GetUserDomen(std::int64_t userId);
    // True when the domain is the current user's domain or lies below it in
    // the domain tree (SysDM().Domen(), by PARENT_ID). A user without a
    // domain sees every domain as below; a domain that is not in the tree
    // is not below. Loops in the tree end the walk.
    bool IsLowerDomen(std::int64_t domenId);
    // The limit-documents module is on: the system parameter
    // LimDocModuleParam is "1".
    bool LimDocModuleEnabled();
};

inline constexpr const char* LimDocModuleParam = "planning.limdoc.module.enabled";

// The budget type of a planning budget (BUDGET_TYPE of the budget record).
inline constexpr const char* PlanningBudgetType = "1";

// The expense data module (stores come with their books).
class TExpenseDM : public TProductDM {
public:
    TExpenseDM() : TProductDM("ExpenseDM") {}
    // The code mask of the code type (a code book or a code field's name),
    // "" when the server supplies none.
    std::string getCodetypeMask(const std::string& codeType);
    // Provider "BUDGET", every row at once: ID, VERSION, FINYEAR, PPO_ID,
    // BUDGLEVEL_ID, ORG_ID (the budget's finance organ), MAINBOOK70N_ID (its
    // main accounting book), DEF_INDUSTRYCODE_ID (its default industry code)
    // (64-bit), CAPTION (255), BUDGET_TYPE (10), IS_ONE_YEAR (integer); key ID.
    nucpack::TNDataStore& Budgets();
    // The budget's default industry code (DEF_INDUSTRYCODE_ID of its
    // "BUDGET" row, an INDUSTRYCODE ID); 0 when unknown or none.
    std::int64_t GetDefIndustryCode(std::int64_t budgetId);
    // Provider "GRANTINVESTMENT", every row at once: the subsidy codes. ID,
    // VERSION, ORG_ID (64-bit), CODE (20), CAPTION (255), FTYPE (integer:
    // the subsidy's type); key ID.
    nucpack::TNDataStore& GrantInvestments();
    // The FTYPE of the subsidy code; none when the code is not in the store
    // or has no type.
    std::optional<int> GrantInvestmentType(std::int64_t grantInvestmentId);
    // Provider "INDUSTRYCODE", every row at once: ID, VERSION (64-bit), CODE
    // (20), CAPTION (255); key ID.
    nucpack::TNDataStore& IndustryCodes();
    // A field of the current budget's row (SysDM); Null without a current
    // budget or when its row or the field is missing.
    rtl::Variant CurrentBudgetValue(const std::string& fieldName);
    // The PPO_ID of the budget's "BUDGET" row; 0 when unknown.
    std::int64_t GetBudgetPpo(std::int64_t budgetId);

    // Whether the budget (the current one of the system data module when
    // none is given) is a planning budget: its record in StdDM's BUDGET has
    // the BUDGET_TYPE PlanningBudgetType. No budget, or an unknown one, is
    // not.
    bool IsPlanningBudget(std::int64_t budgetId = 0);
    // Whether the budget is planned for one year only (the IS_ONE_YEAR flag
    // of its "BUDGET" row is a number other than 0); an unknown budget is not.
    bool IsBudgetOneYear(std::int64_t budgetId);

protected:
    deskpack::TStoreDefinition DefinitionOf(const std::string& storeName) const override;
};

// The budget data module: code masks and budget profiles as the server
// supplies them.
class TBudgetDM : public TProductDM {
public:
    TBudgetDM() : TProductDM("BudgetDM") {}
    // The current budget's ID (0 when there is none).
    std::int64_t GetBudgetID();
    // Provider "CODEMASK": NAME (100), MASK (100), CAPTION (255); index NAME.
    nucpack::TNDataStore& CodeMasks();
    // Provider "BUDGETPROFILE": NAME (100), FIELDS (2000, ";"-list),
    // CAPTIONS (2000, ";"-list of display labels), CAPTION (255); index NAME.
    nucpack::TNDataStore& BudgetProfiles();
    // The store of a code book (provider = the book's name, fields from the
    // rows: CODE and CAPTION or DESCRIPTION), for code descriptions.
    nucpack::TNDataStore& CodeBook(const std::string& bookName);
};

TClientDM& ClientDM();
TQEL2StdDM& QEL2StdDM();
TQel2SysDM& Qel2SysDM();
TExpenseDM& ExpenseDM();
TBudgetDM& BudgetDM();

// Frees the lookup data sets of every product module (tests).
void ResetProductModules();

} // namespace product
