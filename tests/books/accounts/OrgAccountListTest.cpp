// The organization accounts list as a user and a calling book meet it: what
// it shows over the sample accounts, the quick search's one delay per burst
// of typing, the caption and locked controls of a selection, the keeper
// picker's default roles, the rights on editing and deleting, and the
// reference object's second try without the mask's dots.
#include "books/accounts/OrgAccountList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accounts::Tfrm_OrgAccountList;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

using Ids = std::vector<std::int64_t>;

// Counts changes of the whole row set and ignores other dataset events, so a test can tell how
// many times the list was re-filtered.
class TChangeCounter : public nucpack::INDataSetLink {
public:
    void DataEvent(nucpack::TNDataSet&, nucpack::TDataEvent event, nucpack::TNField*) override
    {
        if (event == nucpack::TDataEvent::deDataSetChange)
            ++Count;
    }
    void DataSetDestroying(nucpack::TNDataSet&) override {}
    int Count = 0;
};

// The fixture holds the opened window through module or reference, while the form reference a test
// receives owns nothing. Opening another window with the same helper overwrites that pointer, so
// checks on the earlier form have to come first.
class OrgAccountListTest : public testsupport::TBookSession {
protected:
    Tfrm_OrgAccountList& OpenList(const std::string& params = {})
    {
        module = OpenModule("ORGACCOUNT", params);
        return dynamic_cast<Tfrm_OrgAccountList&>(WindowOf(module.Get()));
    }
    Tfrm_OrgAccountList& OpenChooser(const std::string& params = {})
    {
        reference = OpenReference("ORGACCOUNT", params);
        return dynamic_cast<Tfrm_OrgAccountList&>(WindowOf(reference.Get()));
    }
    // Reads column 0, the ID, by row index through the data store instead of walking the cursor.
    // Sorting lets the expected lists be written in ascending order whatever order the grid has.
    static Ids Shown(Tfrm_OrgAccountList& list)
    {
        Ids ids;
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.push_back(list.cds->DataStore()->HandleInt(list.cds->HandleAt(i), 0));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // ASSERT_TRUE needs a void function and returns from this helper alone: after a failed Locate
    // the test is marked failed but goes on with whatever row is current.
    static void Go(Tfrm_OrgAccountList& list, std::int64_t id)
    {
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id))));
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IReference> reference;
};

TEST_F(OrgAccountListTest, TheListShowsOpenPrimaryAccountsTheUserMaySee)
{
    Tfrm_OrgAccountList& list = OpenList();
    EXPECT_EQ(list.Caption(), "Счета организаций");
    const Ids shown = Shown(list);
    EXPECT_THAT(shown, Contains(18003)) << "closes the day after the working date";
    EXPECT_THAT(shown, Contains(18006)) << "view only is still seen";
    for (std::int64_t hidden : {18001, 18002, 18004, 18005})
        EXPECT_THAT(shown, Not(Contains(hidden))) << hidden;
    EXPECT_TRUE(list.Grid->MultiSelect()) << "the browsing list marks several rows";
    // The form's field objects read the current row, so each check of them follows a Go to its
    // account.
    Go(list, 119);
    EXPECT_EQ(list.cdsKeeper_Name_CLC->AsString(), "УФК по Вологодской области") << "a treasury account's keeper";
    Go(list, 105);
    // The shown text is the 20-digit number 40702810000000000105 cut by dots into groups of 5, 3,
    // 1, 4 and 7.
    EXPECT_EQ(list.cdsACCOUNT_NUMBER->DisplayText(), "40702.810.0.0000.0000105");
    EXPECT_EQ(list.cdsKeeper_Name_CLC->AsString(), "АКБ «Северный кредит» (ПАО)") << "a bank account's bank";
}

TEST_F(OrgAccountListTest, FiveKeystrokesWithin300msRefilterOnce)
{
    Tfrm_OrgAccountList& list = OpenList();
    clock.Advance(1000);
    TChangeCounter counter;
    list.cds->AddLink(&counter);
    TypeInto(list, "edtSearchFilter", "4070");
    // Four keys come at 0 ms and the fifth at 250. At 299 nothing has changed; at 300 the list is
    // re-filtered once with all five digits. A delay restarted by each key would end at 550.
    clock.Advance(250);
    vcl::user::Type(*list.edtSearchFilter, "2");
    clock.Advance(49);
    EXPECT_EQ(counter.Count, 0);
    clock.Advance(1);
    EXPECT_EQ(counter.Count, 1) << "300 ms after the first key, not the last";
    EXPECT_EQ(list.SearchText(), "40702");
    EXPECT_EQ(Shown(list), (Ids{105, 106, 107, 108}));
    clock.Advance(1000);
    EXPECT_EQ(counter.Count, 1);
    // A key after the re-filter starts a new wait; the organization's INN counts too.
    TypeInto(list, "edtSearchFilter", "3527008515");
    clock.Advance(299);
    EXPECT_EQ(counter.Count, 1);
    clock.Advance(1);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(Shown(list), (Ids{105, 106}));
    // The counter is a local and the list outlives it, so the link is cut here. An ASSERT added
    // above would return early and leave the dataset a dangling pointer.
    list.cds->RemoveLink(&counter);
}

TEST_F(OrgAccountListTest, ASelectionForOneOrganizationNamesItAndLocksTheControls)
{
    // The quotes enclose the name and value of ACC_Types together, because its value holds a
    // comma, which otherwise parts one parameter from the next.
    Tfrm_OrgAccountList& chooser = OpenChooser("ORG_ID=13,\"ACC_Types=2,4\",BUDGET_FLAG=0");
    EXPECT_EQ(chooser.Caption(), "Счета организации \"ООО «Северный лес»\"");
    EXPECT_TRUE(chooser.reOrg->ReadOnly());
    EXPECT_TRUE(chooser.reOrgAccType->ReadOnly());
    EXPECT_FALSE(chooser.cmbBudgetFlag->Enabled());
    EXPECT_EQ(chooser.cmbBudgetFlag->ItemIndex(), 1);
    EXPECT_EQ(Shown(chooser), (Ids{105, 106}));
    EXPECT_FALSE(chooser.Grid->MultiSelect());

    // The role mask reaches the organization picker only when asked to.
    EXPECT_EQ(OpenChooser("ORGROLEMASK=16,ORGROLEMASKREF=1").reOrg->RefParams(), "ROLEMASK=16");
    EXPECT_EQ(OpenChooser("ORGROLEMASK=16").reOrg->RefParams(), "MULTISELECT=1");

    Tfrm_OrgAccountList& browse = OpenList("ORG_ID=13");
    EXPECT_EQ(browse.Caption(), "Счета организаций") << "only a selection names the organization";
    EXPECT_TRUE(browse.NewAction->Enabled()) << "one organization chosen";
    // Accounts 105 and 106 belong to organization 13, as the selection above shows, so 107 and 108
    // come from 14.
    Tfrm_OrgAccountList& several = OpenList("\"ORG_ID=13,14\"");
    EXPECT_EQ(Shown(several), (Ids{105, 106, 107, 108}));
    EXPECT_FALSE(several.NewAction->Enabled()) << "several organizations";
}

TEST_F(OrgAccountListTest, KeeperPickerRolesFollowTheAccountTypes)
{
    // Types 1 and 5 together give 48, which is 16 and 32 combined, while 1 with 6 gives just 16.
    // Types 2,4 add no parameter at all; type 4 alone adds one with an empty value.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},    {"1,5", "DEFAULTROLEMASK=48"}, {"6", "DEFAULTROLEMASK=16"},   {"3", "DEFAULTROLEMASK=32"},
        {"2,4", ""}, {"4", "DEFAULTROLEMASK="},     {"1,6", "DEFAULTROLEMASK=16"},
    };
    for (const auto& [types, expected] : cases) {
        SCOPED_TRACE(types);
        EXPECT_EQ(accounts::DefaultKeeperRoleMask(types), expected);
    }
    // AccTypesReadOnly=0 goes with the types because the test then changes the choice; in the
    // selection above, types passed without it left the picker read-only.
    Tfrm_OrgAccountList& list = OpenList("\"ACC_Types=1,5\",AccTypesReadOnly=0");
    EXPECT_EQ(list.reKeeper->RefParams(), "DEFAULTROLEMASK=48");
    list.reOrgAccType->SetKeyValue(rtl::Variant("3"));
    EXPECT_EQ(list.reKeeper->RefParams(), "DEFAULTROLEMASK=32") << "a new choice of types";
}

TEST_F(OrgAccountListTest, EditRefusesAnAccountWithoutAccessAndDeleteNeedsFullAccess)
{
    // Account 18005 is missing from the ordinary list, so access filtering is switched off to get
    // a row on which editing can be refused.
    Tfrm_OrgAccountList& list = OpenList("FORCE_IGNORE_ORG_ACCESS=1");
    Go(list, 18005);
    ExpectMessage("Нет прав для просмотра счета организации");
    Press(list, "EditAction");
    user.Verify();
    EXPECT_FALSE(testsupport::FindChild(module.Get(), "Edit_" + std::to_string(list.cds->RecordCount())));
    EXPECT_TRUE(RequestsTo("ORGACCOUNT", "get").empty());

    // The user's own level is a precondition: if it were too low, Delete could be disabled on
    // 18006 for a reason that has nothing to do with the account.
    ASSERT_EQ(list.AccessLevel(), 3);
    Go(list, 18006);
    EXPECT_FALSE(list.DeleteAction->Enabled()) << "view-only account";
    Go(list, 105);
    EXPECT_TRUE(list.DeleteAction->Enabled());
}

TEST_F(OrgAccountListTest, ABadRoleMaskStopsTheWindow)
{
    EXPECT_THAT([&] { OpenList("ORGROLEMASK=4x"); }, ::testing::ThrowsMessage<std::exception>(::testing::HasSubstr(
                                                         "Неверное значение параметра ORGROLEMASK: \"4x\"")));
    // A mask with roles above 31 is read whole.
    Tfrm_OrgAccountList& list = OpenList("ORGROLEMASK=" + std::to_string(std::int64_t{1} << 40 | 16));
    // The mask is 1099511627792. Cut to 32 bits it would be just 16, so this comparison shows any
    // such loss.
    EXPECT_EQ(list.OrgAccFilter()->RoleMask, (std::int64_t{1} << 40) | 16);
}

TEST_F(OrgAccountListTest, SelectTriesAMaskedNumberAgainWithoutItsDots)
{
    struct TCase {
        const char* Fields;
        const char* Value;
        bool Found;
    };
    // The second number without its dots becomes the first, 40702810000000000105. The third has no
    // match in either form, and a dot in a description must not lead to a match.
    const std::vector<TCase> cases = {
        {"ACCOUNT_NUMBER", "40702810000000000105", true},
        {"ACCOUNT_NUMBER", "40702.810.0.0000.0000105", true},
        {"ACCOUNT_NUMBER", "40702.810.0.0000.0000999", false},
        {"DESCRIPTION", "Расчетный.счет", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        auto ref = OpenReference("ORGACCOUNT");
        host::WordBool found = host::WordFalse;
        // Finding nothing is no error: Select returns S_OK in each case and tells the outcome
        // through found.
        ASSERT_EQ(ref->Select(c.Fields, rtl::Variant(c.Value), &found), com::S_OK);
        EXPECT_EQ(static_cast<bool>(found), c.Found);
    }
}

TEST_F(OrgAccountListTest, GeneratedAccountsAreListedWithTheirOrganizationsAndTypes)
{
    ASSERT_EQ(server.AppServer().Generate("orgaccounts", 400), 400);
    Tfrm_OrgAccountList& list = OpenList("FORCE_IGNORE_ORG_ACCESS=1");
    int generated = 0;
    for (int i = 0; i < list.cds->RecordCount(); ++i) {
        nucpack::TNDataStore& store = *list.cds->DataStore();
        const nucpack::TNRowHandle h = list.cds->HandleAt(i);
        if (store.HandleInt(h, store.FieldIndexByName("ID")) < 1000000000)
            continue;
        ++generated;
        const std::int64_t type = store.HandleInt(h, store.FieldIndexByName("ORGACCTYPE_ID"));
        const std::string number = store.HandleAsString(h, store.FieldIndexByName("ACCOUNT_NUMBER"));
        EXPECT_EQ(number.size(), type == 2 || type == 4 ? 20u : 11u) << number;
        EXPECT_FALSE(deskpack::StdDM().GetOrgCaption(store.HandleInt(h, store.FieldIndexByName("ORG_ID"))).empty());
    }
    // With one in twenty closed, about 380 of the 400 remain. The bounds are wide, but the upper
    // one still demands that at least one is left out.
    EXPECT_GT(generated, 300) << "one in twenty is closed";
    EXPECT_LT(generated, 400);
}

TEST_F(OrgAccountListTest, TheRowsOrganizationOpensAsTheChildOrgAndAFailedOpeningLeavesNone)
{
    Tfrm_OrgAccountList& list = OpenList();
    Go(list, 105);
    Press(list, "OrgEditAction");
    com::ComPtr<host::IClientObject> org = testsupport::FindChild(module.Get(), "ORG");
    ASSERT_TRUE(org);
    EXPECT_THAT(WindowOf(org.Get()).Caption(), ::testing::HasSubstr("Северный лес"));
    // The card is closed, the test's own pointer released and the waiting messages run, in that
    // order, so the closing can finish before the second list opens.
    org->Close();
    org = nullptr;
    ProcessMessages();

    Tfrm_OrgAccountList& other = [&]() -> Tfrm_OrgAccountList& {
        auto second = OpenModule("ORGACCOUNT");
        module = second;
        return dynamic_cast<Tfrm_OrgAccountList&>(WindowOf(module.Get()));
    }();
    Go(other, 107);
    // The failure is set up once the list is open and before the press, so it strikes the request
    // for the organization's card.
    server.Fail("ORG", "get", "Организация недоступна");
    ExpectMessage("Организация недоступна");
    Press(other, "OrgEditAction");
    user.Verify();
    EXPECT_FALSE(testsupport::FindChild(module.Get(), "ORG")) << "the failed card is not kept";
}

} // namespace
