// The list of local organizations: its seven filter conditions (the search
// as the user types, upper-cased by the locale's rule, Cyrillic included),
// the filter edits filled from the call parameters, and the module and
// selection windows.
#include "books/accounts/LocalOrgList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace accounts;
using testsupport::TypeInto;
using testsupport::WindowOf;

class LocalOrgListTest : public testsupport::TBookSession {
protected:
    TLocalOrgList& OpenList(const std::string& params = {})
    {
        module = OpenModule("LOCALORG", params);
        return dynamic_cast<TLocalOrgList&>(WindowOf(module.Get()));
    }
    static std::set<std::int64_t> ShownIDs(TLocalOrgList& list)
    {
        std::set<std::int64_t> ids;
        nucpack::TNDataStore& store = *list.cds->DataStore();
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.insert(rtl::VarToInt64Def(store.HandleValue(list.cds->HandleAt(i), store.FieldIndexByName("ID")), -1));
        return ids;
    }

    com::ComPtr<host::IClientObject> module;
};

TEST_F(LocalOrgListTest, EachConditionOfThePanelNarrowsTheRows)
{
    using L = TLocalOrgList;
    struct TCase {
        const char* What;
        std::function<void(L&)> Input;
        std::set<std::int64_t> Shown;
    };
    const TCase cases[] = {
        {"the search finds БЮДЖЕТ for бюджет, in the official name only too",
         [](L& l) { TypeInto(l, "edtSearchEdit", "бюджет"); },
         {19001, 19004, 19005, 19015}},
        {"the search in short names", [](L& l) { TypeInto(l, "edtSearchEdit", "ооо «в"); }, {19009}},
        {"a part of the INN", [](L& l) { TypeInto(l, "edtTaxcode", "00246"); }, {19008}},
        {"a part of the KPP", [](L& l) { TypeInto(l, "edtKPP", "352801"); }, {19003, 19010}},
        {"a part of the short name, any case", [](L& l) { TypeInto(l, "edtCaption", "минск"); }, {19013}},
        {"non-residents", [](L& l) { vcl::user::Choose(*l.cmbPersonage, 3); }, {19012, 19013}},
        {"the blank personage sets no condition",
         [](L& l) { vcl::user::Choose(*l.cmbPersonage, 0); },
         {19001, 19002, 19003, 19004, 19005, 19006, 19007, 19008, 19009, 19010, 19011, 19012, 19013, 19014, 19015}},
        {"closed ones, one on the working date", [](L& l) { vcl::user::Choose(*l.cmbDate, 1); }, {19009, 19010}},
        {"open INN parts: closing later is open",
         [](L& l) {
             TypeInto(l, "edtTaxcode", "35250190");
             vcl::user::Choose(*l.cmbDate, 0);
         },
         {19001, 19002, 19003, 19004, 19005, 19006, 19008, 19011, 19013, 19014, 19015}},
        {"two territories",
         [](L& l) { l.edtTerritoryEdit->SetValue(rtl::Variant(std::string("12,15")), "две"); },
         {19011, 19013}},
        {"a row without territory counts as 0",
         [](L& l) { l.edtTerritoryEdit->SetValue(rtl::Variant(std::string("0")), "нет"); },
         {19012, 19015}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLocalOrgList& list = OpenList();
        c.Input(list);
        EXPECT_EQ(ShownIDs(list), c.Shown);
        kernel->CloseAll();
        module = nullptr;
    }
}

TEST_F(LocalOrgListTest, TerritoriesAreMatchedWholeNotByTheirDigits)
{
    nucpack::TNDataStore store;
    store.AddField("ID", nucpack::ftLargeint);
    store.AddField("TERRITORY_ID", nucpack::ftLargeint);
    store.Open();
    for (const char* row :
         {R"(<ROW ID="1" TERRITORY_ID="12"/>)", R"(<ROW ID="2" TERRITORY_ID="15"/>)",
          R"(<ROW ID="3" TERRITORY_ID="1"/>)", R"(<ROW ID="4" TERRITORY_ID="125"/>)", R"(<ROW ID="5"/>)"})
        store.AddXMLRow(xml::LoadXMLDocument(row).documentElement());
    TLocalOrgFilter filter;
    filter.Territories = "12,15";
    std::vector<bool> shown;
    for (int i = 0; i < store.GetRecordCount(); ++i) {
        bool accept = true;
        filter.Filter(store, i, accept);
        shown.push_back(accept);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(LocalOrgListTest, CallParametersFillTheInnAndKppFilters)
{
    TLocalOrgList& list = OpenList("TAXCODE=3525019,KPP=3528");
    EXPECT_EQ(list.edtTaxcode->Text(), "3525019");
    EXPECT_EQ(list.edtKPP->Text(), "3528");
    EXPECT_EQ(ShownIDs(list), (std::set<std::int64_t>{19003, 19010}));
    EXPECT_EQ(list.cmbDate->Text(), "Все");
    // A row shows its personage, status, country and territory by name.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(19010LL)));
    EXPECT_EQ(list.cdsPERSONAGE->DisplayText(), "Юр.лицо");
    EXPECT_EQ(list.cdsORGSTATUS_CAPTION->AsString(), "Исключена из ЕГРЮЛ");
    EXPECT_EQ(list.cdsCOUNTRY_CAPTION->AsString(), "Российская Федерация");
    EXPECT_EQ(list.cdsTERRITORY_CAPTION->AsString(), "город Череповец");
}

TEST_F(LocalOrgListTest, ADeletedOrganizationTakesItsAccountsAlong)
{
    const auto accountsOf = [this](const char* org) {
        int count = 0;
        server.AppServer().ForEachRow("LOCALORGACCOUNT",
                                      [&](pugi::xml_node) {
                                          ++count;
                                          return true;
                                      },
                                      {{"LOCALORG_ID", org}});
        return count;
    };
    ASSERT_EQ(accountsOf("19001"), 3);
    TLocalOrgList& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(19001LL)));
    ExpectMessage("Удалить текущую запись?", vcl::IDYES);
    testsupport::Press(list, "DeleteAction");
    EXPECT_FALSE(list.cds->Locate("ID", rtl::Variant(19001LL)));
    EXPECT_EQ(accountsOf("19001"), 0);
    EXPECT_EQ(accountsOf("19002"), 3);
}

TEST_F(LocalOrgListTest, TheModuleClosesWhereTheReferenceChooses)
{
    TLocalOrgList& list = OpenList();
    EXPECT_EQ(list.SelectButton, nullptr);
    EXPECT_EQ(list.RefCancelButton->Caption(), "Закрыть");
    EXPECT_EQ(list.Caption(), "Локальные организации");
    kernel->CloseAll();

    com::ComPtr<host::IReference> ref = OpenReference("LOCALORG");
    com::OleCheck(ref->Show());
    auto& chooser = dynamic_cast<TLocalOrgList&>(WindowOf(ref.Get()));
    EXPECT_NE(chooser.SelectButton, nullptr);
    EXPECT_EQ(chooser.ActiveControl(), chooser.edtSearchEdit);
    // Moving keys typed into the search go to the grid.
    chooser.cds->First();
    vcl::user::PressKey(*chooser.edtSearchEdit, vcl::VK_DOWN);
    ProcessMessages();
    EXPECT_EQ(chooser.cds->RecNo(), 2);
    vcl::user::PressKey(*chooser.edtSearchEdit, vcl::VK_END, vcl::ssCtrl);
    ProcessMessages();
    EXPECT_EQ(chooser.cds->RecNo(), chooser.cds->RecordCount());
}

TEST_F(LocalOrgListTest, ACardOpenedFromTheListHoldsTheOrganizationsAccounts)
{
    // The list's rows lack the accounts: a card opened with the row alone
    // would save the organization without them.
    const std::vector<std::function<void(TLocalOrgList&)>> ways = {
        [](TLocalOrgList& l) { testsupport::Press(l, "EditAction"); },
        [](TLocalOrgList& l) { vcl::user::DblClick(*l.Grid); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        TLocalOrgList& list = OpenList();
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(19001LL)));
        ways[i](list);
        auto& card = dynamic_cast<vcl::TCustomForm&>(WindowOf(testsupport::Child(module.Get(), "Edit_19001").Get()));
        auto& accounts = testsupport::Find<nucpack::TNDataStore>(card, "LocalAccountStore");
        EXPECT_EQ(accounts.GetRecordCount(), 3);
        kernel->CloseAll();
        module = nullptr;
    }
}

} // namespace
