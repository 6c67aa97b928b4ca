// The organizations list as a user works with it: opening from the module
// and the reference object, the filter panel and its combos, the role box,
// the delayed search, the display of rows, the access gate and bad call
// parameters.
#include "books/organizations/OrgList_Form.h"
#include "tests/books/organizations/OrgTestData.h"

#include "tests/support/BookSession.h"
#include "tests/support/FakeObjects.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/OrgStores.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using organizations::TOrgListForm;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testsupport::Find;
using testsupport::WindowOf;

using Ids = std::vector<std::int64_t>;

// Counts how often the list's rows are filtered again.
class TChangeCounter : public nucpack::INDataSetLink {
public:
    void DataEvent(nucpack::TNDataSet&, nucpack::TDataEvent event, nucpack::TNField*) override
    {
        // Other events, such as moving the current record, are left out, so Count stands for
        // re-filterings only.
        if (event == nucpack::TDataEvent::deDataSetChange)
            ++Count;
    }
    // Nothing is done here, so a test has to call RemoveLink itself before its local counter goes
    // out of scope.
    void DataSetDestroying(nucpack::TNDataSet&) override {}
    int Count = 0;
};

// Fixture for tests that open the real list window through the kernel. Tests reach the form's
// controls directly and read the result back with Shown, Ticked and Enabled.
class OrgListTest : public testsupport::TBookSession {
protected:
    void SetUp() override { orgtest::LoadOrgData(server.AppServer()); }
    void TearDown() override
    {
        // The test's own reference goes first, then the kernel closes its windows, and only then
        // does the base class take the session down.
        module = nullptr;
        kernel->CloseAll();
        TBookSession::TearDown();
    }

    TOrgListForm& OpenList(const std::string& params = {})
    {
        // The object is kept in the member because the returned form belongs to it; the reference
        // is good only until the window is closed. The cast to a reference throws if the module
        // opened some other form.
        module = OpenModule("ORG", params);
        return dynamic_cast<TOrgListForm&>(WindowOf(module.Get()));
    }

    // The IDs the list shows, ascending.
    static Ids Shown(TOrgListForm& list)
    {
        // Reads the rows through their handles, with field 0 as the ID, so the list's current
        // record is not moved by looking.
        Ids ids;
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.push_back(list.cds->DataStore()->HandleInt(list.cds->HandleAt(i), 0));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Ticked role IDs and enabled role IDs of the role box.
    static Ids Ticked(TOrgListForm& list)
    {
        // An item's tag is its role ID. Reading tags instead of positions keeps this right when
        // the role book has gaps.
        Ids ids;
        for (int i = 0; i < list.RoleBox->Items().Count(); ++i)
            if (list.RoleBox->Checked(i))
                ids.push_back(list.RoleBox->Items().Tags(i));
        return ids;
    }
    static Ids Enabled(TOrgListForm& list)
    {
        Ids ids;
        for (int i = 0; i < list.RoleBox->Items().Count(); ++i)
            if (list.RoleBox->ItemEnabled(i))
                ids.push_back(list.RoleBox->Items().Tags(i));
        return ids;
    }
    // Gives -1 when the box has no item for the role.
    static int ItemOfRole(TOrgListForm& list, std::int64_t role) { return list.RoleBox->Items().IndexOfTag(role); }

    // Holds the object opened by OpenList; the next OpenList replaces it. Lists opened as a
    // reference are held by the test's local pointers instead.
    com::ComPtr<host::IClientObject> module;
};

TEST_F(OrgListTest, BrowsingListShowsActualOrganizationsOfEveryState)
{
    TOrgListForm& list = OpenList();
    EXPECT_EQ(list.Caption(), "Организации");
    EXPECT_EQ(list.Constraints().MinWidth, 1000);
    EXPECT_EQ(list.Constraints().MinHeight, 600);
    EXPECT_FALSE(list.SelectMode());
    // Index 2 is "актуальные". It is this combo that hides 25, which the filter without parameters
    // would let through.
    EXPECT_EQ(list.cmbContractor->ItemIndex(), 2);
    EXPECT_EQ(list.cmbClose->ItemIndex(), 0);
    EXPECT_EQ(list.cmbPrimaryOnly->ItemIndex(), 0);
    // Not 0 (no zero line), 24 (no access) or 25 (not actual).
    EXPECT_THAT(Shown(list), ElementsAre(1, 5, 15, 20, 21, 22, 23, 26, 51));
    EXPECT_TRUE(list.ReferencePanel->Visible());
    EXPECT_EQ(list.RefCancelButton->Caption(), "&Закрыть");
    EXPECT_EQ(list.SelectButton, nullptr);
}

TEST_F(OrgListTest, ReferenceListStartsWithOpenOrganizationsHavingAnInn)
{
    com::ComPtr<host::IReference> ref = OpenReference("ORG");
    com::ComPtr<host::IClientObject> obj = ref.As<host::IClientObject>();
    // The window is taken from the object only after Show has succeeded, so a failure ends the
    // test here.
    ASSERT_EQ(obj->Show(), com::S_OK);
    auto& list = dynamic_cast<TOrgListForm&>(WindowOf(obj.Get()));
    EXPECT_TRUE(list.SelectMode());
    // Index 2 keeps to open organizations. The browsing list starts at 0 and therefore still shows
    // 21.
    EXPECT_EQ(list.cmbClose->ItemIndex(), 2);
    EXPECT_TRUE(list.SearchEdit->Focused());
    // 21 closes on the working date, 23 has no INN.
    EXPECT_THAT(Shown(list), ElementsAre(1, 5, 15, 20, 22, 26, 51));
}

TEST_F(OrgListTest, TerritoryTakesItsChildrenButNotGrandchildren)
{
    TOrgListForm& list = OpenList();
    // Setting the key only fills the edit; FilterControlClick then applies the panel at once,
    // without waiting for the delay timer.
    list.TerritoryEdit->SetKeyValue(rtl::Variant("1"));
    list.FilterControlClick(nullptr);
    // 1 and its children 2 and 3; 51 lies in territory 20, under 2.
    EXPECT_THAT(Shown(list), ElementsAre(1, 5, 15, 20));
    list.TerritoryEdit->SetKeyValue(rtl::Variant("2"));
    list.FilterControlClick(nullptr);
    EXPECT_THAT(Shown(list), ElementsAre(5, 15, 51));
    // A key value may list several territories. Organization 20 lies in territory 3 and
    // organization 51 in territory 20; the two uses of the number 20 have nothing to do with each
    // other.
    list.TerritoryEdit->SetKeyValue(rtl::Variant("3,20"));
    list.FilterControlClick(nullptr);
    EXPECT_THAT(Shown(list), ElementsAre(20, 51));
}

TEST_F(OrgListTest, BadIdInAKeyValueStopsTheLoadAndKeepsTheFilter)
{
    TOrgListForm& list = OpenList();
    list.TerritoryEdit->SetKeyValue(rtl::Variant("2"));
    list.FilterControlClick(nullptr);
    ASSERT_THAT(Shown(list), ElementsAre(5, 15, 51));
    // The first ID is good and the second is not, so a set filled in place would already have lost
    // its old contents when "x" fails.
    list.TerritoryEdit->SetKeyValue(rtl::Variant("2,x"));
    try {
        list.FilterControlClick(nullptr);
        FAIL() << "a territory 'x' was taken";
    } catch (const rtl::EConvertError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"x\""));
    }
    ASSERT_NE(list.OrgFilter()->TerritorySet, nullptr);
    // The set from the good key is still in force: territory 2 and its child 20. The error leaves
    // the filter's set and the rows shown untouched.
    EXPECT_EQ(list.OrgFilter()->TerritorySet->CommaText(), "2,20");
    EXPECT_THAT(Shown(list), ElementsAre(5, 15, 51));
}

TEST_F(OrgListTest, BadCallParametersKeepTheWindowClosed)
{
    // The first text fails on the quote that is never closed, the second on an ID that is not a
    // number. In both cases the error must come out of opening the module.
    for (const char* params : {"\"ROLEMASK=1", "\"LIST_VIEW_ID=5,x\""}) {
        SCOPED_TRACE(params);
        EXPECT_ANY_THROW(OpenModule("ORG", params));
    }
}

TEST_F(OrgListTest, ThePickersOwnPanelGovernsItsRowsNotTheReferencesFilter)
{
    com::ComPtr<host::IReference> ref = OpenReference("ORG");
    com::ComPtr<host::IClientObject> obj = ref.As<host::IClientObject>();
    ASSERT_EQ(obj->Show(), com::S_OK);
    auto& list = dynamic_cast<TOrgListForm&>(WindowOf(obj.Get()));
    // The reference's own filter keeps to open organizations; the user's
    // choice in the picker's panel still reaches the closed one.
    vcl::user::Choose(*list.cmbClose, "закрытые");
    // 21 is missing from the picker's opening rows, so it can appear here only if the combo
    // replaces the initial closed state instead of adding to it.
    EXPECT_THAT(Shown(list), ElementsAre(21));
}

TEST_F(OrgListTest, CombosFilterAtOnceWithEveryComboChoice)
{
    TOrgListForm& list = OpenList();
    TChangeCounter counter;
    list.cds->AddLink(&counter);
    // Closed ones, still actual only: the actuality combo is not lost.
    vcl::user::Choose(*list.cmbClose, "закрытые");
    // The clock has not been advanced, so this one re-filtering came from the combo itself and not
    // from the delay timer.
    EXPECT_EQ(counter.Count, 1);
    EXPECT_THAT(Shown(list), ElementsAre(21));
    // Each combo goes back to "все" before the next one is tried, because the choices add up:
    // closed and not actual together would show neither 21 nor 25.
    vcl::user::Choose(*list.cmbClose, "все");
    vcl::user::Choose(*list.cmbContractor, "неактуальные");
    EXPECT_THAT(Shown(list), ElementsAre(25));
    vcl::user::Choose(*list.cmbContractor, "все");
    vcl::user::Choose(*list.cmbPrimaryOnly, "не первичные");
    EXPECT_THAT(Shown(list), ElementsAre(15));
    vcl::user::Choose(*list.cmbPrimaryOnly, "все");
    vcl::user::Choose(*list.cmpPersonage, "Физ.лицо");
    EXPECT_THAT(Shown(list), ElementsAre(51));
    vcl::user::Choose(*list.cmpPersonage, 0);
    vcl::user::Choose(*list.cmbNUBP, "муниципальное имущество");
    EXPECT_THAT(Shown(list), ElementsAre(5));
    // The counter is a local object, so it is taken off the data set before it goes away.
    list.cds->RemoveLink(&counter);
}

TEST_F(OrgListTest, PersonageAndGrbsKeysFixTheirControls)
{
    // Both keys lead to the same row: organization 51 has personage 2 and manager 1.
    TOrgListForm& list = OpenList("PERSONAGE=2,MANAGER_ID=1,ContractorReadOnly=1");
    EXPECT_EQ(list.cmpPersonage->ItemIndex(), 2);
    EXPECT_FALSE(list.cmpPersonage->Enabled());
    // A control fixed by the caller is not clearable, which goes with its value surviving the
    // restore further down.
    EXPECT_FALSE(list.IsControlClearable(list.cmpPersonage));
    EXPECT_FALSE(list.edtGrbs->Enabled());
    EXPECT_EQ(rtl::VarToStr(list.edtGrbs->KeyValue()), "1");
    // The edit holds the key 1 but displays the manager's code.
    EXPECT_EQ(list.edtGrbs->Text(), "01001");
    EXPECT_FALSE(list.cmbContractor->Enabled());
    EXPECT_THAT(Shown(list), ElementsAre(51));
    // Restoring the filter keeps what the caller fixed.
    vcl::user::Execute(*list.act_RestoreFilter);
    EXPECT_EQ(list.cmpPersonage->ItemIndex(), 2);
    EXPECT_EQ(rtl::VarToStr(list.edtGrbs->KeyValue()), "1");
    EXPECT_THAT(Shown(list), ElementsAre(51));
}

TEST_F(OrgListTest, PersonageAndGrbsKeysThatAreNoNumbersGiveZero)
{
    struct TCase {
        const char* Params;
        int Personage;    // -1: the combo stays free
        const char* Grbs; // nullptr: the edit stays free
        Ids Shown;
    };
    const Ids browse = {1, 5, 15, 20, 21, 22, 23, 26, 51};
    // A key that is present fixes its control even when its value is no number. The outcome
    // differs: personage 0 is the combo's first item and restricts nothing, while manager key 0
    // matches no organization and empties the list.
    const std::vector<TCase> cases = {
        {"PERSONAGE=x", 0, nullptr, browse},
        {"PERSONAGE=", 0, nullptr, browse},
        {"PERSONAGE=1", 1, nullptr, {1, 5, 15}},
        {"MANAGER_ID=x", -1, "0", {}},
        {"MANAGER_ID=1", -1, "1", {51}},
        {"personage=2,manager_id=1", -1, nullptr, browse}, // names by exact case
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params);
        TOrgListForm& list = OpenList(c.Params);
        EXPECT_EQ(list.cmpPersonage->Enabled(), c.Personage < 0);
        if (c.Personage >= 0) {
            EXPECT_EQ(list.cmpPersonage->ItemIndex(), c.Personage);
        }
        EXPECT_EQ(list.edtGrbs->Enabled(), c.Grbs == nullptr);
        if (c.Grbs) {
            EXPECT_EQ(rtl::VarToStr(list.edtGrbs->KeyValue()), c.Grbs);
        }
        EXPECT_THAT(Shown(list), ElementsAreArray(c.Shown));
        // Closes the window before the next round opens its own; the list reference must not be
        // used after this.
        kernel->CloseAll();
    }
}

TEST_F(OrgListTest, InnAndKppKeysFillTheirEdits)
{
    // The three keys narrow step by step: the INN prefix 77 allows 1 and 5, the KPP prefix 7701
    // leaves 1, and 803 is the administrative code of 1. The values also appear in the panel, so
    // the user can see why the list is short.
    TOrgListForm& list = OpenList("TAXCODE=77,KPP=7701,KADM_CODE=803");
    EXPECT_EQ(list.edtTAXCODEEdit->Text(), "77");
    EXPECT_EQ(list.edtKPPEdit->Text(), "7701");
    EXPECT_EQ(rtl::VarToStr(list.edtKADM->KeyValue()), "803");
    EXPECT_THAT(Shown(list), ElementsAre(1));
}

TEST_F(OrgListTest, RoleBoxUnderEachMaskCombination)
{
    struct TCase {
        const char* Params;
        Ids Ticked;
        Ids Enabled;
    };
    // The role IDs 0 to 30, in the order of the items; this is what an unrestricted box shows.
    const Ids all = [] {
        Ids ids;
        for (int i = 0; i <= 30; ++i)
            ids.push_back(i);
        return ids;
    }();
    // ROLEMASK decides which items are enabled, DEFAULTROLEMASK which of those are ticked. In the
    // last case 5 is roles 0 and 2, 6 is roles 1 and 2, and 5 & 6 = 4 leaves only role 2 ticked.
    const std::vector<TCase> cases = {
        {"", all, all},
        {"ROLEMASK=5", {0, 2}, {0, 2}},
        {"DEFAULTROLEMASK=4", {2}, all},
        {"ROLEMASK=5,DEFAULTROLEMASK=1", {0}, {0, 2}},
        {"ROLEMASK=5,DEFAULTROLEMASK=6", {2}, {0, 2}}, // a default outside the allowed roles stays unticked
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params);
        TOrgListForm& list = OpenList(c.Params);
        ASSERT_EQ(list.RoleBox->Items().Count(), 31);
        EXPECT_THAT(Ticked(list), ElementsAreArray(c.Ticked));
        EXPECT_THAT(Enabled(list), ElementsAreArray(c.Enabled));
        kernel->CloseAll();
    }
}

TEST_F(OrgListTest, RoleItemsFollowTheirOwnRoleIdsInABookWithGaps)
{
    // User roles 40 and 41 follow the system roles 0..2; the items stand at
    // positions 3 and 4.
    server.AppServer().LoadDataText(R"(<DATA book="ORGROLE">
        <ROW ID="41" CAPTION="Роль пользователя 41"/>
        <ROW ID="0" CAPTION="Получатель"/>
        <ROW ID="1" CAPTION="Распорядитель"/>
        <ROW ID="2" CAPTION="Поставщик"/>
        <ROW ID="40" CAPTION="Роль пользователя 40"/>
    </DATA>)",
                                    "roles.xml");
    // 1099511627777 is (1 << 40) + 1. A mask cut to 32 bits would lose role 40, and one built from
    // item positions would set bit 3 instead of bit 40.
    TOrgListForm& list = OpenList("ROLEMASK=1099511627777"); // roles 0 and 40
    ASSERT_EQ(list.RoleBox->Items().Count(), 5);
    // The book was loaded with 41 first, so the position also shows that the items are ordered by
    // role ID.
    EXPECT_EQ(list.RoleBox->Items().Strings(3), "Роль пользователя 40");
    EXPECT_THAT(Enabled(list), ElementsAre(0, 40));
    EXPECT_THAT(Ticked(list), ElementsAre(0, 40));
    EXPECT_THAT(Shown(list), ElementsAre(1, 15, 21, 22, 23, 26, 51));
    // The role names of a row come from the same IDs.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(51LL)));
    // The role names belong to the current record, which is why the row is located first.
    EXPECT_EQ(list.cdsROLENAMES->AsString(), "Роль пользователя 40");
    // Unticking role 40 by hand reaches the filter at the next load.
    vcl::user::ClickCheck(*list.RoleBox, ItemOfRole(list, 40));
    // Only role 0 stays ticked, so the mask is 1 << 0 = 1.
    EXPECT_EQ(list.RoleMaskFromBox(), 1);
    list.FilterControlClick(nullptr);
    EXPECT_THAT(Shown(list), ElementsAre(1, 15, 21, 22, 23, 26));
}

TEST_F(OrgListTest, UntickingOneRoleHidesOrganizationsWithoutRoles)
{
    TOrgListForm& list = OpenList();
    // Organization 20 has no roles. It is listed only as long as all roles are chosen, because
    // then the role test sets no limit.
    ASSERT_THAT(Shown(list), ::testing::Contains(20));
    vcl::user::ClickCheck(*list.RoleBox, ItemOfRole(list, 2));
    EXPECT_THAT(Shown(list), ::testing::Contains(20)); // not before the next load
    list.FilterControlClick(nullptr);
    // Role 40 is not in the box, so it is not chosen either.
    EXPECT_THAT(Shown(list), ElementsAre(1, 15, 21, 22, 23, 26));
}

TEST_F(OrgListTest, SelectAllAndClearAllRoles)
{
    TOrgListForm& list = OpenList("ROLEMASK=5");
    // The menu item applies the new ticks at once, unlike a click on a single item, and an empty
    // choice of roles shows no rows.
    vcl::user::PopupClick(*list.pmRoles, *list.miUnselectAll, list.RoleBox);
    EXPECT_TRUE(Ticked(list).empty());
    EXPECT_TRUE(Shown(list).empty());
    vcl::user::PopupClick(*list.pmRoles, *list.miSelectAll, list.RoleBox);
    // "All" means the enabled items: with ROLEMASK=5 the mask goes back to 5 and not to all roles.
    // Organization 20, which has no roles, and 51, which has only role 40, therefore stay hidden.
    EXPECT_EQ(list.OrgFilter()->ChosenRoleMask, 5);
    EXPECT_THAT(Shown(list), ElementsAre(1, 5, 15, 21, 22, 23, 26));
}

TEST_F(OrgListTest, SearchRefiltersOnce300msAfterTheLastKey)
{
    TOrgListForm& list = OpenList();
    TChangeCounter counter;
    list.cds->AddLink(&counter);
    testsupport::TypeInto(list, "SearchEdit", "шко");
    // The second typing comes 200 ms into the first wait. After 299 ms more, 499 ms have passed
    // since the first key, so a timer that was not restarted would already have fired.
    clock.Advance(200);
    testsupport::TypeInto(list, "SearchEdit", "школа");
    clock.Advance(299);
    EXPECT_EQ(counter.Count, 0);
    // The filter takes the upper-cased text at the keystroke; only the pass over the rows waits
    // for the timer.
    EXPECT_EQ(list.OrgFilter()->SearchText, "ШКОЛА");
    clock.Advance(1);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_THAT(Shown(list), ElementsAre(1));
    // The timer switches itself off when it fires. Otherwise the further second below would bring
    // more re-filterings.
    EXPECT_FALSE(list.TimerDelayInput->Enabled());
    clock.Advance(1000);
    EXPECT_EQ(counter.Count, 1);
    list.cds->RemoveLink(&counter);
}

TEST_F(OrgListTest, EveryCodeFieldRestartsTheDelayTimer)
{
    // Each change stores the field's upper-cased text (where it has one)
    // and restarts the timer: one re-filter, 300 ms after the last change.
    struct TCase {
        const char* Control;
        // Makes one change to the control: by typing for plain edits, by setting the key value for
        // reference edits.
        std::function<void(TOrgListForm&, const char*)> Change;
        const char* First;
        const char* Last;
        std::function<std::string(TOrgListForm&)> Stored; // null: the field keeps no text
        const char* Expected;
    };
    const auto type = [](const char* name) {
        // The name is captured by value, so the returned function stays valid after the outer call
        // has ended.
        return [name](TOrgListForm& list, const char* text) { testsupport::TypeInto(list, name, text); };
    };
    // Takes a pointer to member, because each round opens a new form: the edit is looked up in the
    // list passed in, not in one captured earlier.
    const auto key = [](deskpack::TReferenceEdit* TOrgListForm::*edit) {
        return [edit](TOrgListForm& list, const char* text) { (list.*edit)->SetKeyValue(rtl::Variant(text)); };
    };
    // For edtKADM "80б" is stored as "80Б": a code entered in the panel is upper-cased, unlike the
    // same code given as a call parameter. The last two controls have no text to compare, so only
    // their timer is checked.
    const std::vector<TCase> cases = {
        {"SearchEdit", type("SearchEdit"), "ш", "школа", [](TOrgListForm& l) { return l.OrgFilter()->SearchText; },
         "ШКОЛА"},
        {"edtTAXCODEEdit", type("edtTAXCODEEdit"), "7", "77", [](TOrgListForm& l) { return l.OrgFilter()->InnText; },
         "77"},
        {"edtKPPEdit", type("edtKPPEdit"), "77", "7702", [](TOrgListForm& l) { return l.OrgFilter()->KppText; },
         "7702"},
        {"edtOKATOEdit", type("edtOKATOEdit"), "4", "45", [](TOrgListForm& l) { return l.OrgFilter()->OktmoText; },
         "45"},
        {"edtKADM", key(&TOrgListForm::edtKADM), "80", "80б", [](TOrgListForm& l) { return l.OrgFilter()->KadmText; },
         "80Б"},
        {"edtDomen", key(&TOrgListForm::edtDomen), "1", "2", {}, ""},
        {"edtMainAdmin", key(&TOrgListForm::edtMainAdmin), "1", "5", {}, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Control);
        TOrgListForm& list = OpenList();
        clock.Advance(1000); // what the opening itself started has run
        TChangeCounter counter;
        list.cds->AddLink(&counter);
        // Two changes 200 ms apart must end in a single re-filtering. First and Last differ, so
        // the stored text also shows that the later value won.
        c.Change(list, c.First);
        EXPECT_TRUE(list.TimerDelayInput->Enabled());
        EXPECT_EQ(list.TimerDelayInput->Interval(), 300u);
        clock.Advance(200);
        c.Change(list, c.Last);
        clock.Advance(299);
        EXPECT_EQ(counter.Count, 0) << "300 ms after the last change, not the first";
        clock.Advance(1);
        EXPECT_EQ(counter.Count, 1);
        EXPECT_FALSE(list.TimerDelayInput->Enabled());
        clock.Advance(1000);
        EXPECT_EQ(counter.Count, 1);
        // An empty function would throw when called, so the rows without a stored text skip this
        // check.
        if (c.Stored) {
            EXPECT_EQ(c.Stored(list), c.Expected);
        }
        list.cds->RemoveLink(&counter);
        kernel->CloseAll();
    }
}

TEST_F(OrgListTest, DelayTimerStartsOnlyOverAnOpenListWithAutomaticRefresh)
{
    TOrgListForm& list = OpenList();
    // Starting the timer depends on two conditions, automatic refresh and an open data set. They
    // are switched off one at a time, so each is seen to hold the timer back by itself.
    list.AutoFilterRefresh = false;
    testsupport::TypeInto(list, "SearchEdit", "школа");
    EXPECT_FALSE(list.TimerDelayInput->Enabled());
    EXPECT_EQ(list.OrgFilter()->SearchText, "ШКОЛА") << "the text is taken all the same";
    list.AutoFilterRefresh = true;
    list.cds->Close();
    testsupport::TypeInto(list, "SearchEdit", "сад");
    EXPECT_FALSE(list.TimerDelayInput->Enabled());
    // A running timer is stopped by a change that may not start it.
    list.cds->Open();
    testsupport::TypeInto(list, "SearchEdit", "са");
    // The timer has to be running here, otherwise finding it stopped below would prove nothing.
    ASSERT_TRUE(list.TimerDelayInput->Enabled());
    list.AutoFilterRefresh = false;
    testsupport::TypeInto(list, "SearchEdit", "сад");
    EXPECT_FALSE(list.TimerDelayInput->Enabled());
}

TEST_F(OrgListTest, DelayTimerDoesNotFilterWhileLoading)
{
    TOrgListForm& list = OpenList();
    TChangeCounter counter;
    list.cds->AddLink(&counter);
    testsupport::TypeInto(list, "edtTAXCODEEdit", "77");
    // Loading begins while the timer is already running, so the check has to be made when the
    // timer fires and not only when it starts.
    list.SetLoading(true);
    clock.Advance(300);
    EXPECT_EQ(counter.Count, 0);
    // The timer that fired during loading is spent, not put off: nothing is filtered until the
    // next change starts it again.
    EXPECT_FALSE(list.TimerDelayInput->Enabled());
    list.SetLoading(false);
    testsupport::TypeInto(list, "edtKPPEdit", "7702");
    clock.Advance(300);
    EXPECT_EQ(counter.Count, 1);
    // The INN typed before loading still counts: 77 allows 1 and 5, and the KPP 7702 leaves 5.
    EXPECT_THAT(Shown(list), ElementsAre(5));
    list.cds->RemoveLink(&counter);
}

TEST_F(OrgListTest, SearchEditPassesMovesToTheGrid)
{
    TOrgListForm& list = OpenList();
    list.cds->First();
    const std::int64_t first = list.cds->GetRowID();
    vcl::user::Focus(*list.SearchEdit);
    vcl::user::PressKey(*list.SearchEdit, vcl::VK_DOWN);
    // The key reaches the grid through the message queue, so the queue has to be emptied before
    // the current record is looked at.
    ProcessMessages();
    EXPECT_NE(list.cds->GetRowID(), first);
    // RecNo counts from 1, so one step down from the first record gives 2.
    EXPECT_EQ(list.cds->RecNo(), 2);
    vcl::user::PressKey(*list.SearchEdit, vcl::VK_END, vcl::ssCtrl);
    ProcessMessages();
    EXPECT_EQ(list.cds->RecNo(), list.cds->RecordCount());
}

TEST_F(OrgListTest, RowsShowTheirFlagsAndTheirManagersCode)
{
    TOrgListForm& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    EXPECT_EQ(list.cdsIS_LOCAL->DisplayText(), "Нет");
    EXPECT_EQ(list.cdsINSPECTOR_ID->DisplayText(), "Да");
    // Organization 1 has no manager, so the column stays blank. For 51 below it shows the
    // manager's code instead of the stored key.
    EXPECT_EQ(list.cdsMANAGER_ID->DisplayText(), "");
    EXPECT_EQ(list.cdsROLENAMES->AsString(), "Получатель бюджетных средств");
    EXPECT_EQ(list.cdsTerritory_Name->AsString(), "Вологодская область");
    EXPECT_EQ(list.cdsOrgStatus_Code->AsString(), "1");
    EXPECT_EQ(list.cdsOrgStatus_Name->AsString(), "Действующая");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(5LL)));
    EXPECT_EQ(list.cdsIS_LOCAL->DisplayText(), "Да");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(15LL)));
    // The name comes from the organization that 15 refers to as its primary one.
    EXPECT_EQ(list.cdsPrimary_Name->AsString(), "Школа № 1");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(51LL)));
    EXPECT_EQ(list.cdsMANAGER_ID->DisplayText(), "01001");
    // 25 is not actual, so with the combo's starting choice it is not in the list and Locate would
    // fail.
    vcl::user::Choose(*list.cmbContractor, "все");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(25LL)));
    EXPECT_EQ(list.cdsINSPECTOR_ID->DisplayText(), "Нет");
}

TEST_F(OrgListTest, EditingAnOrganizationWithoutRightsIsRefused)
{
    // The right is taken away before the list opens. Organization 5 stays listed all the same;
    // only opening its card is refused.
    server.AppServer().SetAccess("ORG.5", 0);
    TOrgListForm& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(5LL)));
    // The expected message is announced before the action that brings it up, and once for each of
    // the two attempts.
    ExpectMessage("Нет прав для просмотра организации");
    testsupport::Press(list, "EditAction");
    // A double click on the row goes through the same test.
    ExpectMessage("Нет прав для просмотра организации");
    vcl::user::DblClick(*list.Grid);
    EXPECT_TRUE(kernel->Creations().size() == 1); // the list only: no card was asked for
    EXPECT_EQ(testsupport::FindChild(module.Get(), TOrgListForm::EditChildName(5)), nullptr);
}

TEST_F(OrgListTest, FullRightsGateDeletingByTheRowsAccess)
{
    // The key brings 24 into the list in spite of its missing access. Seeing a row this way gives
    // no right to delete it.
    TOrgListForm& list = OpenList("FORCE_IGNORE_ORG_ACCESS=1");
    // With "все" chosen, the actuality of a row cannot hide it from the two Locate calls.
    vcl::user::Choose(*list.cmbContractor, "все");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    list.CheckActionsEnabled();
    EXPECT_TRUE(list.DeleteAction->Enabled());
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(24LL)));
    // CheckActionsEnabled is not called a second time: moving to another record has to update the
    // action by itself.
    EXPECT_FALSE(list.DeleteAction->Enabled());
}

TEST_F(OrgListTest, RoleNamesJoinTheRowsRolesInIdOrder)
{
    server.AppServer().LoadDataText(R"(<DATA book="ORGROLE">
        <ROW ID="41" CAPTION="Роль 41"/>
        <ROW ID="2" CAPTION="Поставщик"/>
        <ROW ID="0" CAPTION="Получатель"/>
        <ROW ID="40" CAPTION="Роль 40"/>
    </DATA>)",
                                    "roles.xml");
    TOrgListForm& list = OpenList();
    nucpack::TNDataStore& store = *list.cds->DataStore();
    // The handle is turned into a store row because values are written by row, while the ID is
    // kept to find the record again later.
    const int row = store.IndexOfHandle(list.cds->HandleAt(0));
    const std::int64_t id = store.HandleInt(list.cds->HandleAt(0), 0);
    // The names follow the bits from low to high, whatever the order in the book: (1 << 41) | (1
    // << 40) | 4 gives roles 2, 40 and 41. A bit without a role in the book adds neither a name
    // nor a comma.
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {0, ""},
        {1, "Получатель"},
        {(std::int64_t{1} << 40) | 1, "Получатель,Роль 40"},
        {(std::int64_t{1} << 41) | (std::int64_t{1} << 40) | 4, "Поставщик,Роль 40,Роль 41"},
        {std::int64_t{1} << 50, ""}, // no such role
    };
    for (const auto& [mask, names] : cases) {
        SCOPED_TRACE(mask);
        store.SetValue(row, "ROLEMASK", rtl::Variant(static_cast<long long>(mask)));
        // Applying the filter again makes the list take up the value written behind its back. The
        // row stays listed even with mask 0 or an unknown role, because all items are ticked and
        // so no role limit applies.
        list.FilterControlClick(nullptr);
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id))));
        EXPECT_EQ(list.cdsROLENAMES->AsString(), names);
    }
}

TEST_F(OrgListTest, RowsShowTheirCertificateAndMainAdministrator)
{
    server.AppServer().LoadDataText(R"(<DATA book="USERCERT">
        <ROW ID="3" SUBJECT="CN=Иванов Иван Иванович, O=Школа № 1" SERIAL="01AF" USER_ID="1"/>
    </DATA>)",
                                    "certs.xml");
    nucpack::TNDataStore& orgs = product::OrgStore();
    orgs.Open();
    // The links are written straight into the shared store before the list opens, so the list
    // finds them when it works out its first rows.
    for (int row = 0; row < orgs.GetRecordCount(); ++row)
        if (orgs.GetAsString(row, "ID") == "5") {
            orgs.SetValue(row, "CERT_ID", rtl::Variant(3LL));
            orgs.SetValue(row, "MAIN_ADMIN_ID", rtl::Variant(1LL));
        }
    TOrgListForm& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(5LL)));
    EXPECT_EQ(list.cdsCERT_SUBJECT->AsString(), "CN=Иванов Иван Иванович, O=Школа № 1");
    // MAIN_ADMIN_ID points at another organization, here 1, and the column shows that
    // organization's caption.
    EXPECT_EQ(list.cdsMainCaption->AsString(), "Школа № 1");
    // The certificates' store keeps its own field types for other users.
    nucpack::TNDataStore& certs = product::UserCertStore();
    EXPECT_EQ(certs.FieldDefs(certs.FieldIndexByName("ID")).DataType, nucpack::ftLargeint);
    EXPECT_EQ(certs.FieldDefs(certs.FieldIndexByName("SUBJECT")).Size, 500);
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    // A row without a certificate gives an empty subject and does not keep the one from the record
    // visited before.
    EXPECT_EQ(list.cdsCERT_SUBJECT->AsString(), "");
}

TEST_F(OrgListTest, SavedChildOfTheListFetchesTheAccounts)
{
    // Accounts edited in an organization card reach the account lists: an
    // event 0 from a child of the list's own object fetches the accounts'
    // next packet; other senders and events leave them.
    const auto accounts = [this](int count) {
        std::string rows = R"(<DATA book="ORGACCOUNT">)";
        for (int i = 1; i <= count; ++i)
            rows += "<ROW ID=\"" + std::to_string(900 + i) + "\" ORG_ID=\"1\" ACCOUNT_NUMBER=\"4070281000000000000" +
                    std::to_string(i) + "\"/>";
        server.AppServer().LoadDataText(rows + "</DATA>", "accounts.xml");
    };
    accounts(1);
    TOrgListForm& list = OpenList();
    nucpack::TNDataStore& store = product::OrgAccountStore();
    store.Open();
    ASSERT_EQ(store.GetRecordCount(), 1);
    auto own = com::MakeComObject<testfakes::TFakeClientObject<host::IClientObject>>();
    own->Parent = module.Get();
    auto stranger = com::MakeComObject<testfakes::TFakeClientObject<host::IClientObject>>();
    // The stranger is a grandchild of the list's object, which shows that only direct children
    // count as senders.
    stranger->Parent = own->AsObject();
    struct TCase {
        const char* Name;
        host::IClientObject* Sender;
        std::uint32_t Event;
        bool Fetches;
    };
    const std::vector<TCase> cases = {
        {"another object's child", stranger->AsObject(), host::EVENT_SAVED, false},
        {"no sender", nullptr, host::EVENT_SAVED, false},
        {"another event", own->AsObject(), host::EVENT_SAVED + 1, false},
        {"a saved child of the list's object", own->AsObject(), host::EVENT_SAVED, true},
    };
    // The number of rows the store should hold. Each round the server offers one more than that,
    // so a fetch that should not happen always shows as a higher count. The first three cases stay
    // at 1 and the last one reaches 2.
    int expected = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        accounts(expected + 1);
        bool handled = false;
        list.NotifyEvent(c.Sender, c.Event, rtl::Variant(), handled);
        if (c.Fetches)
            ++expected;
        EXPECT_EQ(store.GetRecordCount(), expected);
    }
}

TEST_F(OrgListTest, SearchEditHandsOnlyTheMovingKeysToTheGrid)
{
    TOrgListForm& list = OpenList();
    struct TCase {
        const char* Name;
        std::uint16_t Key;
        vcl::TShiftState Shift;
        bool ToGrid;
    };
    // Up, Down and the page keys move the grid only without modifiers, Home and End only with Ctrl
    // alone. The other combinations keep their meaning inside the edit.
    const std::vector<TCase> cases = {
        {"Up", vcl::VK_UP, 0, true},
        {"Down", vcl::VK_DOWN, 0, true},
        {"Page Up", vcl::VK_PRIOR, 0, true},
        {"Page Down", vcl::VK_NEXT, 0, true},
        {"Ctrl+Home", vcl::VK_HOME, vcl::ssCtrl, true},
        {"Ctrl+End", vcl::VK_END, vcl::ssCtrl, true},
        {"Shift+Down selects in the edit", vcl::VK_DOWN, vcl::ssShift, false},
        {"Ctrl+Down", vcl::VK_DOWN, vcl::ssCtrl, false},
        {"Home stays in the edit", vcl::VK_HOME, 0, false},
        {"End stays in the edit", vcl::VK_END, 0, false},
        {"Ctrl+Shift+End", vcl::VK_END, vcl::ssCtrl | vcl::ssShift, false},
        {"Left", vcl::VK_LEFT, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The handler takes the key by reference and sets it to 0 when it has passed it on, so it
        // gets a copy and the table stays as it is.
        std::uint16_t key = c.Key;
        list.SearchEditKeyDown(list.SearchEdit, key, c.Shift);
        EXPECT_EQ(key, c.ToGrid ? 0 : c.Key);
        // Lets a key that was passed on reach the grid now, so that it does not run into the next
        // case.
        ProcessMessages();
    }
}

TEST_F(OrgListTest, RestoringTheFilterPutsThePanelBack)
{
    // With a mask from the caller, the restored ticks must be the allowed roles 0 and 2 and not
    // the whole box.
    TOrgListForm& list = OpenList("ROLEMASK=5");
    testsupport::TypeInto(list, "SearchEdit", "школа");
    vcl::user::ClickCheck(*list.RoleBox, ItemOfRole(list, 2));
    vcl::user::Choose(*list.cmbContractor, "все");
    vcl::user::Choose(*list.cmbPrimaryOnly, "первичные");
    vcl::user::Choose(*list.cmbClose, "закрытые");
    vcl::user::Choose(*list.cmpPersonage, "Юр.лицо");
    vcl::user::Choose(*list.cmbNUBP, "муниципальное имущество");
    vcl::user::Execute(*list.act_RestoreFilter);
    EXPECT_EQ(list.SearchEdit->Text(), "");
    EXPECT_EQ(list.OrgFilter()->SearchText, "");
    EXPECT_THAT(Ticked(list), ElementsAre(0, 2));
    // Back to "актуальные", the starting choice: restoring does not mean index 0 for every combo.
    EXPECT_EQ(list.cmbContractor->ItemIndex(), 2);
    EXPECT_EQ(list.cmbPrimaryOnly->ItemIndex(), 0);
    EXPECT_EQ(list.cmbClose->ItemIndex(), 0);
    EXPECT_EQ(list.cmpPersonage->ItemIndex(), 0);
    EXPECT_EQ(list.cmbNUBP->ItemIndex(), 0);
    // The filter follows the panel at once.
    EXPECT_THAT(Shown(list), ElementsAre(1, 5, 15, 21, 22, 23, 26));
}

TEST_F(OrgListTest, ActualityComboUnderTheBudgetAndTheReadOnlyKey)
{
    // Without a current budget the combo is disabled; a disabled combo
    // comes up on "актуальные" when the window is shown.
    struct TCase {
        const char* Name;
        std::int64_t Budget;
        const char* Params;
        bool Enabled;
    };
    // Read before the loop, because the cases overwrite the server's budget and later ones need
    // the real value again.
    const std::int64_t budget = deskpack::SysDM().CurrentBudgetID();
    ASSERT_NE(budget, 0);
    // Only the text "1" makes the combo read-only; "true" has no effect. Whatever disables it, 25
    // stays hidden, since the choice is "актуальные" in every case.
    const std::vector<TCase> cases = {
        {"a budget", budget, "", true},
        {"no budget", 0, "", false},
        {"read only", budget, "ContractorReadOnly=1", false},
        {"read only by another text", budget, "ContractorReadOnly=true", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        server.AppServer().SetBudget(c.Budget);
        // The session reads the budget anew after the server has changed; without this the list
        // could open under the budget of the case before.
        deskpack::SysDM().Reset();
        TOrgListForm& list = OpenList(c.Params);
        EXPECT_EQ(list.cmbContractor->Enabled(), c.Enabled);
        EXPECT_EQ(list.cmbContractor->ItemIndex(), 2);
        EXPECT_THAT(Shown(list), ::testing::Not(::testing::Contains(25)));
        kernel->CloseAll();
    }
}

TEST_F(OrgListTest, ClosedStateIsNotSavedForASelection)
{
    // Collects what the form would save and looks for the combo by name; a negative index means it
    // was left out.
    const auto saved = [](TOrgListForm& list) {
        rtl::TStringList params;
        list.GetFormParams(params);
        return params.IndexOfName("cmbClose") >= 0;
    };
    TOrgListForm& browse = OpenList();
    EXPECT_TRUE(saved(browse));
    EXPECT_TRUE(browse.NeedSaveFilterControl(browse.cmbClose));
    // The browsing window is closed before the reference opens its own, so browse must not be used
    // from here on.
    kernel->CloseAll();
    com::ComPtr<host::IReference> ref = OpenReference("ORG");
    com::ComPtr<host::IClientObject> obj = ref.As<host::IClientObject>();
    ASSERT_EQ(obj->Show(), com::S_OK);
    auto& selection = dynamic_cast<TOrgListForm&>(WindowOf(obj.Get()));
    EXPECT_FALSE(saved(selection));
    EXPECT_FALSE(selection.NeedSaveFilterControl(selection.cmbClose));
    // The exception is for the closed state alone: the selection still saves its other combos.
    EXPECT_TRUE(selection.NeedSaveFilterControl(selection.cmbContractor));
}

TEST_F(OrgListTest, ChangedRoleOrStatusBookFillsTheRoleBoxAgain)
{
    // A role added meanwhile gets its item; it is ticked only where the
    // roles chosen so far are all roles.
    struct TCase {
        const char* DataSet;
        const char* Params;
        Ids Enabled;
        Ids Ticked;
    };
    // In the last case role 40 is allowed but was not in the box when the list opened, so only
    // role 0 was chosen. The new item therefore comes up enabled and unticked. The status book
    // refills the box just as the role book does.
    const std::vector<TCase> cases = {
        {"cdsOrgRole", "", {0, 2, 40}, {0, 2, 40}},
        {"cdsOrgStatus", "", {0, 2, 40}, {0, 2, 40}},
        {"cdsOrgRole", "ROLEMASK=1099511627777", {0, 40}, {0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + " " + c.Params);
        // Undoes the role book left by the case before. The shared role store is refreshed as
        // well, or it would still offer role 40 to the new list.
        server.AppServer().LoadSampleData();
        orgtest::LoadOrgData(server.AppServer());
        product::OrgRoleStore().Refresh();
        TOrgListForm& list = OpenList(c.Params);
        // Role 40 must not be in the box yet, or its appearing later would show nothing.
        ASSERT_EQ(ItemOfRole(list, 40), -1);
        server.AppServer().LoadDataText(R"(<DATA book="ORGROLE">
            <ROW ID="0" CAPTION="Получатель"/>
            <ROW ID="2" CAPTION="Поставщик"/>
            <ROW ID="40" CAPTION="Роль пользователя 40"/>
        </DATA>)",
                                        "roles.xml");
        // The shared store takes the new rows first; the refresh of the form's own data set is
        // then what makes it fill the box.
        product::OrgRoleStore().Refresh();
        Find<nucpack::TNDataSet>(list, c.DataSet).Refresh();
        ASSERT_EQ(list.RoleBox->Items().Count(), 3);
        EXPECT_THAT(Enabled(list), ElementsAreArray(c.Enabled));
        EXPECT_THAT(Ticked(list), ElementsAreArray(c.Ticked));
        // The list took the new box and names the new role.
        list.SetLoading(false);
        // With all three items ticked the result is AllRoles and not the sum of the three bits, so
        // organizations with no role or an unlisted one still pass. With role 0 alone it is 1.
        EXPECT_EQ(list.RoleMaskFromBox(), c.Ticked.size() == 3 ? organizations::AllRoles : 1);
        if (c.Ticked.size() == 3) {
            ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(51LL)));
            EXPECT_EQ(list.cdsROLENAMES->AsString(), "Роль пользователя 40");
        }
        kernel->CloseAll();
    }
}

TEST_F(OrgListTest, RefreshReadsTheSideBooksAgain)
{
    TOrgListForm& list = OpenList();
    // Counted before the book changes. The new text repeats the known territories and adds 30, so
    // exactly one more is expected afterwards.
    const int territories = list.cdsTerritory->RecordCount();
    server.AppServer().LoadDataText(R"(<DATA book="TERRITORY">
        <ROW ID="1" CAPTION="Вологодская область"/>
        <ROW ID="2" PARENT_ID="1" CAPTION="город Вологда"/>
        <ROW ID="3" PARENT_ID="1" CAPTION="город Череповец"/>
        <ROW ID="20" PARENT_ID="2" CAPTION="Заречный район города Вологды"/>
        <ROW ID="30" PARENT_ID="1" CAPTION="Сокольский район"/>
    </DATA>)",
                                    "territories.xml");
    // The action belongs to the list of organizations, yet it must also read the books behind its
    // columns and combos again.
    vcl::user::Execute(*list.RefreshAction);
    EXPECT_EQ(list.cdsTerritory->RecordCount(), territories + 1);
    EXPECT_TRUE(list.cdsTerritory->Locate("ID", rtl::Variant(30LL)));
}

} // namespace
