// The organization accounts row filter against a small set of accounts:
// which rows each call-parameter text and each panel setting lets through,
// in the order of the tests, and how bad parameters and stores are refused.
#include "books/accounts/OrgAccFilter.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/OrgStores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using accounts::TOrgAccFilter;
using ::testing::ElementsAreArray;

using Ids = std::vector<std::int64_t>;

// Organizations: 1 actual (an inspector) with role 4; 2 not actual with role
// 40 only (above 32 bits); 3 with role 5. Working date 01.12.2026.
constexpr const char* Orgs = R"(<DATA book="ORG">
  <ROW ID="1" VERSION="1" CAPTION="Первая" ROLEMASK="16" INSPECTOR_ID="1"/>
  <ROW ID="2" VERSION="1" CAPTION="Вторая" ROLEMASK="1099511627776"/>
  <ROW ID="3" VERSION="1" CAPTION="Третья" ROLEMASK="32" INSPECTOR_ID="1"/>
</DATA>)";

// Banks 2 (BIC 044525101) and 12 (044106001) are the sample's.
constexpr const char* Accounts = R"(<DATA book="ORGACCOUNT">
  <ROW ID="1" VERSION="1" ORG_ID="1" ORGACCTYPE_ID="1" KEEPER_ID="10" ACCOUNT_NUMBER="01301000050" BUDGET_FLAG="1" CASH_FLAG="0" DISTRIBUTIVE_FLAG="1" PPO_ID="1" HAS_PERMISSION="1" CREDENTIALS_FLAG="0" ACCESS_MODE="3"/>
  <ROW ID="2" VERSION="1" ORG_ID="2" ORGACCTYPE_ID="2" KEEPER_ID="20" BANK_ID="2" ACCOUNT_NUMBER="40702810000000000002" BUDGET_FLAG="0" CASH_FLAG="1" DISTRIBUTIVE_FLAG="0" PPO_ID="2" HAS_PERMISSION="0" CREDENTIALS_FLAG="1" ACCESS_MODE="2"/>
  <ROW ID="3" VERSION="1" ORG_ID="3" ORGACCTYPE_ID="5" BANK_ID="12" ACCOUNT_NUMBER="03301000030" CLOSE_DATE="01.12.2026" PPO_ID="1" ACCESS_MODE="3"/>
  <ROW ID="4" VERSION="1" ORG_ID="3" ORGACCTYPE_ID="10" ACCOUNT_NUMBER="99" CLOSE_DATE="02.12.2026" ACCESS_MODE="0"/>
  <ROW ID="5" VERSION="1" ORG_ID="1" ORGACCTYPE_ID="4" ACCOUNT_NUMBER="40204810500000000005" PRIMARY_ID="1" ACCESS_MODE="3"/>
  <ROW ID="6" VERSION="1" ORG_ID="2" ORGACCTYPE_ID="1" ACCOUNT_NUMBER="01301000060" CLOSE_DATE="30.11.2026" ACCESS_MODE="1"/>
</DATA>)";

class OrgAccFilterTest : public testsupport::TBookSession {
protected:
    void SetUp() override
    {
        server.AppServer().LoadDataText(Orgs, "orgs.xml");
        server.AppServer().LoadDataText(Accounts, "orgaccounts.xml");
        store = &deskpack::StdDM().OrgAccount();
        store->Open();
    }

    Ids Accepted(TOrgAccFilter& filter)
    {
        Ids ids;
        for (int row = 0; row < store->GetRecordCount(); ++row) {
            bool accept = true;
            filter.Filter(*store, row, accept);
            if (accept)
                ids.push_back(store->HandleInt(store->HandleOf(row), store->FieldIndexByName("ID")));
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    nucpack::TNDataStore* store = nullptr;
};

struct TCase {
    const char* Name;
    const char* Params;
    std::function<void(TOrgAccFilter&)> Panel; // the list's panel, after the parameters
    Ids Expected;
    bool DistributiveTest = true;
};

TEST_F(OrgAccFilterTest, RowsAgainstParametersAndPanel)
{
    const auto showClosed = [](TOrgAccFilter& f) { f.ShowClosed = true; };
    const std::vector<TCase> cases = {
        {"no parameters: open primary accounts the user may see", "", {}, {1, 2}},
        {"a bare number is the organization",
         "3",
         [](TOrgAccFilter& f) { f.IgnoreAccess = f.ShowClosed = true; },
         {3, 4}},
        {"organization list, quoted whole", "\"ORG_ID=1,3\"", showClosed, {1, 3}},
        {"one organization in ORG_ID", "ORG_ID=2", showClosed, {2, 6}},
        {"account-type list", "\"ACC_Types=1,2\"", {}, {1, 2}},
        {"one account type", "ACC_Types=2", {}, {2}},
        {"type list 10 does not take type 1", "ACC_Types=10", [](TOrgAccFilter& f) { f.IgnoreAccess = true; }, {4}},
        {"keeper", "KEEPER_ID=10", {}, {1}},
        {"BANK_ID replaces the keeper and is compared with KEEPER_ID", "KEEPER_ID=10,BANK_ID=20", {}, {2}},
        {"closed on the working date are hidden, after it shown", "FORCE_IGNORE_ORG_ACCESS=1", {}, {1, 2, 4}},
        {"show closed", "", showClosed, {1, 2, 3, 6}},
        {"budget flag", "BUDGET_FLAG=0", {}, {2}},
        {"cash flag", "CASH_FLAG=1", {}, {2}},
        {"distributive flag", "DISTRIBUTIVE_FLAG=1", {}, {1}},
        {"distributive flag untested in the reference", "DISTRIBUTIVE_FLAG=1", {}, {1, 2}, false},
        {"actual organizations only", "", [](TOrgAccFilter& f) { f.InspectorOnly = true; }, {1}},
        {"not only primary", "", [](TOrgAccFilter& f) { f.PrimaryOnly = false; }, {1, 2, 5}},
        {"exact account number", "ACCOUNT_NUMBER=01301000050", {}, {1}},
        {"a prefix of a number is not the number", "ACCOUNT_NUMBER=0130100005", {}, {}},
        {"the account being edited is left out", "SEC_ACC_ID=1", {}, {2}},
        {"role mask of role 4", "ORGROLEMASK=16", {}, {1}},
        {"role mask of role 40 (above 32 bits)", "ORGROLEMASK=1099511627776", {}, {2}},
        {"role mask 0 tests nothing", "ORGROLEMASK=0", {}, {1, 2}},
        {"BIC list", "\"BIC=044106001,044525101\"", showClosed, {2, 3}},
        {"permission", "HAS_PERMISSION=1", {}, {1}},
        {"credentials", "CREDENTIALS_FLAG=1", {}, {2}},
        {"shown IDs", "\"LIST_VIEW_ID=2,5\"", {}, {2}},
        {"empty wins over everything", "EMPTYORG=1,FORCE_IGNORE_ORG_ACCESS=1", showClosed, {}},
        {"ignore access with Contractors.All", "IGNORE_ORG_ACCESS=1", {}, {1, 2, 4}},
        {"PPO list searched by halves",
         "",
         [](TOrgAccFilter& f) {
             f.ShowClosed = true;
             f.PpoList = std::make_unique<nucpack::TInt64List>();
             f.PpoList->Add(1);
         },
         {1, 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrgAccFilter filter(c.Params, false, *store, c.DistributiveTest);
        if (c.Panel)
            c.Panel(filter);
        EXPECT_THAT(Accepted(filter), ElementsAreArray(c.Expected));
    }
}

TEST_F(OrgAccFilterTest, AbilitiesDecideTheAccessTest)
{
    struct TAccessCase {
        const char* Name;
        const char* Params;
        std::function<void()> Session;
        bool Ignored;
    };
    deskpack::TSysDM& sys = deskpack::SysDM();
    const std::vector<TAccessCase> cases = {
        {"nothing asked", "", {}, false},
        {"IGNORE_ORG_ACCESS without Contractors.All", "IGNORE_ORG_ACCESS=1",
         [&] { sys.SetAbility("Contractors.All", false); }, false},
        {"a flag other than 1", "FORCE_IGNORE_ORG_ACCESS=yes", {}, false},
        {"both abilities", "",
         [&] {
             sys.SetAbility("OrgAccounts.All");
             sys.SetAbility("Ppo.All");
         },
         true},
        {"FORCE_IGNORE_ORG_ACCESS whatever the abilities", "FORCE_IGNORE_ORG_ACCESS=1",
         [&] { sys.SetAbility("Contractors.All", false); }, true},
    };
    for (const TAccessCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sys.SetAbility("Contractors.All");
        sys.SetAbility("OrgAccounts.All", false);
        sys.SetAbility("Ppo.All", false);
        if (c.Session)
            c.Session();
        TOrgAccFilter filter(c.Params, false, *store, true);
        EXPECT_EQ(filter.IgnoreAccess, c.Ignored);
    }
}

TEST_F(OrgAccFilterTest, ParametersSetTheValuesTheControlsTake)
{
    TOrgAccFilter filter("\"ORG_ID=5,7\",AccTypesReadOnly=0,DISTRIBUTIVE_READONLY=1,ORGCHANGED=1,ORGROLEMASKREF=1",
                         true, *store, true);
    EXPECT_EQ(filter.Org, -1);
    EXPECT_EQ(filter.OrgList, "5,7");
    EXPECT_EQ(filter.AccTypesReadOnly, 0);
    EXPECT_EQ(filter.DistributiveReadOnly, 1);
    EXPECT_TRUE(filter.OrgChangeable);
    EXPECT_TRUE(filter.PassRoleMask);
    // The budget's finance organ with FOONLY, when nothing else names one.
    TOrgAccFilter budgetOrg("FOONLY=1", true, *store, true);
    EXPECT_EQ(budgetOrg.Org, 1) << "the current budget 12 belongs to organization 1";
    TOrgAccFilter named("FOONLY=1,ORG_ID=3", true, *store, true);
    EXPECT_EQ(named.Org, 3);
}

TEST_F(OrgAccFilterTest, BadRoleMaskAndMissingFieldsAreRefused)
{
    TOrgAccFilter filter("ORG_ID=1", false, *store, true);
    EXPECT_THAT([&] { filter.Restore("ORGROLEMASK=12abc,ORG_ID=2"); },
                ::testing::ThrowsMessage<std::exception>(
                    ::testing::HasSubstr("Неверное значение параметра ORGROLEMASK: \"12abc\"")));
    EXPECT_EQ(filter.Org, 1) << "a refused text leaves the filter as it was";

    nucpack::TNDataStore bare;
    bare.AddField("ID", nucpack::ftLargeint);
    bare.AddField("ORG_ID", nucpack::ftLargeint);
    EXPECT_THAT([&] { TOrgAccFilter(std::string(), false, bare, true); },
                ::testing::ThrowsMessage<std::exception>(::testing::HasSubstr("Не найдено поле \"PPO_ID\"")));
}

} // namespace
