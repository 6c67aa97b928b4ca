// The organization row filter against the test organizations: which rows
// each call-parameter text (and each panel setting) lets through, and how
// bad parameters and stores are refused.
#include "books/organizations/OrgFilter.h"
#include "tests/books/organizations/OrgTestData.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/OrgStores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using organizations::TOrgFilter;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using Ids = std::vector<std::int64_t>;

// Fixture for driving the filter straight over the store, without a list window. The tests build
// their own TOrgFilter and compare what Accepted returns with a list of expected IDs.
class OrgFilterTest : public testsupport::TBookSession {
protected:
    void SetUp() override
    {
        // The rows go to the server before the store is opened, so that Open reads the test
        // organizations.
        orgtest::LoadOrgData(server.AppServer());
        store = &product::OrgStore();
        store->Open();
    }

    // The IDs the filter accepts, in ascending order.
    Ids Accepted(TOrgFilter& filter)
    {
        Ids ids;
        for (int row = 0; row < store->GetRecordCount(); ++row) {
            // The flag starts at true for every row, because Filter reports through this reference
            // and a refusal of one row must not carry over to the next.
            bool accept = true;
            filter.Filter(*store, row, accept);
            // An ID that does not convert comes out as -99 and shows up in the comparison instead
            // of ending the walk.
            if (accept)
                ids.push_back(rtl::VarToInt64Def(store->GetValue(row, "ID"), -99));
        }
        // ElementsAreArray compares position by position, so the store's own row order has to be
        // taken out here.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Every non-negative ID but those given.
    static Ids AllBut(std::set<std::int64_t> left)
    {
        // An ID in the argument that is not among the test organizations is simply ignored, so a
        // mistyped exclusion has no effect here and shows only as a failing comparison.
        Ids ids;
        for (std::int64_t id : orgtest::AllIds)
            if (!left.count(id))
                ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Not owned: it points at the shared organization store and is set again in SetUp for each
    // test.
    nucpack::TNDataStore* store = nullptr;
};

// One row of the table below. An empty Before or Setup is skipped, and Params goes to the filter's
// constructor unchanged.
struct TFilterCase {
    const char* Name;
    const char* Params;
    bool SelectMode;
    std::function<void()> Before;           // the session, before the filter is made
    std::function<void(TOrgFilter&)> Setup; // the panel's settings
    // Must be in ascending order, as Accepted returns its IDs sorted.
    Ids Expected;
};

TEST_F(OrgFilterTest, RowsAgainstParameterTexts)
{
    // What a browsing list without parameters shows: no zero line, no
    // negative ID, nothing the user has no access to.
    const Ids browse = AllBut({0, 24});
    // A parameter whose value contains commas is quoted as a whole, since a bare comma separates
    // parameters. Role masks hold one bit per role ID: 1 is role 0, 4 is role 2, and 1099511627776
    // is 1 << 40, role 40, which needs 64 bits. ROLEGISGMP takes a list of numbers instead: "2,3"
    // accepts 1 as well as 5, where "2" accepts 5 only.
    const std::vector<TFilterCase> cases = {
        {"no parameters, all roles: an organization without roles too", "", false, {}, {}, browse},
        {"zero line on demand", "SHOW_ZERO_LINE=1", false, {}, {}, AllBut({24})},
        {"zero line only for 1", "SHOW_ZERO_LINE=0", false, {}, {}, browse},
        {"selection: open ones only, and an INN is required", "", true, {}, {}, AllBut({0, 21, 23, 24})},
        {"selection without the INN rule",
         "",
         true,
         [] { deskpack::SysDM().SetSysParam("org.require_taxcode", "0"); },
         {},
         AllBut({0, 21, 24})},
        {"INN prefix", "TAXCODE=77", false, {}, {}, {1, 5}},
        {"INN prefix in a selection", "TAXCODE=77", true, {}, {}, {1, 5}},
        {"INN prefix of several", "TAXCODE=35250000", false, {}, {}, {15, 20, 21, 22, 51}},
        {"KPP prefix", "KPP=7701", false, {}, {}, {1}},
        {"an additional KPP counts only with the flag", "KPP=770301001", false, {}, {}, {}},
        {"additional KPP", "KPP=770301001,USE_ADDITIONAL_KPP=1", false, {}, {}, {15}},
        {"KADM list", "KADM_CODE=803", false, {}, {}, {1}},
        {"KADM list, all but the listed codes (WO_KADM)",
         "\"KADM_CODE=803,999\"",
         false,
         {},
         [](TOrgFilter& f) { f.AllKadmExcept = true; },
         {5}},
        {"view list 5 and 15: not 1 or 51", "\"LIST_VIEW_ID=5,15\"", false, {}, {}, {5, 15}},
        {"except list", "\"LIST_EXCEPT=5, 15\"", false, {}, {}, AllBut({0, 5, 15, 24})},
        {"allowed roles", "ROLEMASK=1", false, {}, {}, {1, 15, 21, 22, 23, 25, 26}},
        {"allowed role 40", "ROLEMASK=1099511627776", false, {}, {}, {51}},
        {"allowed roles not a number: all roles", "ROLEMASK=x", false, {}, {}, browse},
        {"default roles are the chosen ones", "DEFAULTROLEMASK=4", false, {}, {}, {5}},
        {"left out organization", "SEC_ORG_ID=5", false, {}, {}, AllBut({0, 5, 24})},
        {"not actual", "CONTRACTOR=1", false, {}, {}, {25}},
        {"actual", "CONTRACTOR=2", false, {}, {}, AllBut({0, 24, 25})},
        {"no access test, forced", "FORCE_IGNORE_ORG_ACCESS=1", false, {}, {}, AllBut({0})},
        {"no access test with the ability", "IGNORE_ORG_ACCESS=1", false, {}, {}, AllBut({0})},
        {"no access test asked without the ability",
         "IGNORE_ORG_ACCESS=1",
         false,
         [] { deskpack::SysDM().SetAbility("Contractors.All", false); },
         {},
         browse},
        {"both abilities skip the access test",
         "",
         false,
         [] {
             deskpack::SysDM().SetAbility("Orgs.All");
             deskpack::SysDM().SetAbility("Ppo.All");
         },
         {},
         AllBut({0})},
        {"GIS GMP roles", "ROLEGISGMP=2", false, {}, {}, {5}},
        {"GIS GMP roles, any of the list", "\"ROLEGISGMP=2,3\"", false, {}, {}, {1, 5}},
        {"search in the short name (upper case)",
         "",
         false,
         {},
         [](TOrgFilter& f) { f.SearchText = nucpack::nd::UpperText("школа"); },
         {1}},
        {"search in the full name",
         "",
         false,
         {},
         [](TOrgFilter& f) { f.SearchText = nucpack::nd::UpperText("ОБЩЕОБРАЗОВАТЕЛЬНОЕ"); },
         {1}},
        {"search in the code", "", false, {}, [](TOrgFilter& f) { f.SearchText = "0100"; }, {1, 5}},
        {"territory set",
         "",
         false,
         {},
         [](TOrgFilter& f) {
             // The filter owns its sets through unique_ptr. The cases that leave a set null are
             // not narrowed by it.
             f.TerritorySet = std::make_unique<nucpack::TInt64List>();
             f.TerritorySet->Add(2);
         },
         {5, 15}},
        {"domain and PPO sets",
         "",
         false,
         {},
         [](TOrgFilter& f) {
             f.DomainSet = std::make_unique<nucpack::TInt64List>();
             f.DomainSet->Add(1);
             f.PpoSet = std::make_unique<nucpack::TInt64List>();
             f.PpoSet->Add(1);
         },
         {1}},
        {"GRBS set",
         "",
         false,
         {},
         [](TOrgFilter& f) {
             f.GrbsSet = std::make_unique<nucpack::TInt64List>();
             f.GrbsSet->Add(1);
         },
         {51}},
        {"personage", "", false, {}, [](TOrgFilter& f) { f.PersonageIndex = 2; }, {51}},
        {"NUBP", "", false, {}, [](TOrgFilter& f) { f.NubpIndex = 3; }, {5}},
        {"not primary", "", false, {}, [](TOrgFilter& f) { f.PrimaryState = 1; }, {15}},
        {"primary", "", false, {}, [](TOrgFilter& f) { f.PrimaryState = 2; }, AllBut({0, 15, 24})},
        {"closed by the working date", "", false, {}, [](TOrgFilter& f) { f.ClosedState = 1; }, {21}},
        {"OKTMO prefix", "", false, {}, [](TOrgFilter& f) { f.OktmoText = "45"; }, {1, 5}},
        {"no roles chosen", "", false, {}, [](TOrgFilter& f) { f.ChosenRoleMask = 0; }, {}},
        {"one role chosen: rows without roles go",
         "",
         false,
         {},
         [](TOrgFilter& f) { f.ChosenRoleMask = organizations::AllRoles & ~std::int64_t{4}; },
         AllBut({0, 5, 20, 24})},
    };
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The order matters: Reset drops what the case before set, Before then prepares the
        // session, the filter is made, and Setup changes it last. Without Reset, the abilities
        // given in the "both abilities" case would still be there for "primary", which expects 24
        // to be hidden again.
        deskpack::SysDM().Reset();
        if (c.Before)
            c.Before();
        TOrgFilter filter(c.Params, c.SelectMode, *store);
        if (c.Setup)
            c.Setup(filter);
        EXPECT_THAT(Accepted(filter), ElementsAreArray(c.Expected));
    }
}

TEST_F(OrgFilterTest, ClosedStateFollowsTheWorkingDate)
{
    // The day after the working date, the organization closing then is
    // closed as well.
    server.AppServer().SetWorkDate("02.12.2026");
    // The session is reset after the server's date has changed and before the filter is made, so
    // that the filter works with the new date. Compared with the selection case of the table, 22
    // now drops out too.
    deskpack::SysDM().Reset();
    TOrgFilter selection("", true, *store);
    EXPECT_THAT(Accepted(selection), ElementsAreArray(AllBut({0, 21, 22, 23, 24})));
}

// ParseOrgRefParams has to be all or nothing: a text that fails on one key may not leave the
// values of other keys changed or cleared.
TEST_F(OrgFilterTest, BadCallParametersLeaveTheFilterAsItWas)
{
    // The two keys narrow each other: the view list allows 5 and 15, the INN prefix 77 allows 1
    // and 5, so only 5 is left.
    TOrgFilter filter("\"LIST_VIEW_ID=5,15\",TAXCODE=77", false, *store);
    // Each text is paired with the key name its error message has to contain. In "1;2" the
    // semicolon is no separator, so the whole piece counts as one bad ID.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"\"ROLEMASK=1", ""},                     // an open quote
        {"\"LIST_VIEW_ID=5,x\"", "LIST_VIEW_ID"}, // an ID that is not a number
        {"\"LIST_EXCEPT=1;2\"", "LIST_EXCEPT"},
        {"ROLEGISGMP=two", "ROLEGISGMP"},
    };
    for (const auto& [text, named] : bad) {
        SCOPED_TRACE(text);
        // ADD_FAILURE does not leave the test, so the state checks below run whether or not the
        // text was refused.
        try {
            filter.ParseOrgRefParams(text);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(named));
        }
        // The same filter goes through all the bad texts, so damage done by one of them would also
        // show in the rounds after it.
        EXPECT_EQ(filter.ViewList, "5,15");
        EXPECT_EQ(filter.InnText, "77");
        EXPECT_THAT(Accepted(filter), ElementsAreArray(Ids{5}));
    }
    // In the constructor the same bad ID escapes as a convert error, so no half-read filter comes
    // into being.
    EXPECT_THROW(TOrgFilter("\"LIST_VIEW_ID=5,x\"", false, *store), rtl::EConvertError);
}

TEST_F(OrgFilterTest, CodeKeysAreTakenAsTheCallerWroteThem)
{
    // The keys' texts are the filter's as given (the list's edits
    // upper-case what they take); administrative codes compare exactly.
    for (int row = 0; row < store->GetRecordCount(); ++row)
        if (store->GetAsString(row, "ID") == "5")
            store->SetValue(row, "KADM_CODE", rtl::Variant("80б"));
    struct TCase {
        const char* Params;
        const char* Inn;
        const char* Kpp;
        const char* Kadm;
        Ids Expected;
    };
    // Organization 5 now carries "80б" in lower case: the same text finds it, while "80Б" finds
    // nothing. With TAXCODE=77 and KPP=7702 the prefix 77 allows 1 and 5, and the KPP leaves 5.
    const std::vector<TCase> cases = {
        {"KADM_CODE=80б", "", "", "80б", {5}},
        {"KADM_CODE=80Б", "", "", "80Б", {}},
        {"\"KADM_CODE=803,80б\"", "", "", "803,80б", {1, 5}},
        {"TAXCODE=77,KPP=7702", "77", "7702", "", {5}},
        {"TAXCODE=ab", "ab", "", "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Params);
        TOrgFilter filter(c.Params, false, *store);
        EXPECT_EQ(filter.InnText, c.Inn);
        EXPECT_EQ(filter.KppText, c.Kpp);
        EXPECT_EQ(filter.KadmText, c.Kadm);
        EXPECT_THAT(Accepted(filter), ElementsAreArray(c.Expected));
    }
}

TEST_F(OrgFilterTest, KeysAreReadByExactName)
{
    // Keys in another letter case are passed over without an error: the constructor succeeds and
    // both values stay at their defaults.
    TOrgFilter filter("taxcode=77,Show_Zero_Line=1", false, *store);
    EXPECT_EQ(filter.InnText, "");
    EXPECT_FALSE(filter.ShowZeroLine);
}

TEST_F(OrgFilterTest, StoreWithoutAFieldIsRefusedByName)
{
    // The store gets 19 fields and lacks only ACCESS_MODE, so the message can name no other field.
    // It is never opened: the constructor looks the fields up before there is any row to filter.
    nucpack::TNDataStore bare;
    for (const char* name : {"ID", "TERRITORY_ID", "DOMEN_ID", "PPO_ID", "MAIN_ADMIN_ID", "MANAGER_ID", "ROLEMASK",
                             "TAXCODE", "KPP", "OKATO", "PERSONAGE", "NUBP", "KADM_CODE", "CLOSE_DATE", "INSPECTOR_ID",
                             "PRIMARY_ID", "DESCRIPTION", "CAPTION", "NAME"})
        bare.AddField(name, nucpack::ftString);
    try {
        TOrgFilter filter("", false, bare);
        FAIL() << "made without ACCESS_MODE";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Не найдено поле \"ACCESS_MODE\"");
    }
    EXPECT_THROW(nucpack::FieldIndexOrRaise(bare, "FOO"), rtl::Exception);
    // Indexes count from 0 in the order of adding, so NAME, the nineteenth field, is 18.
    EXPECT_EQ(nucpack::FieldIndexOrRaise(bare, "NAME"), 18);
}

TEST_F(OrgFilterTest, TextFieldsReadTheSameAsTypedOnes)
{
    // A store whose fields are all text filters alike.
    nucpack::TNDataStore text;
    // With this provider name Open fetches the same book as the typed store, while the field types
    // stay the text types added below.
    text.SetProviderName("ORG");
    for (int f = 0; f < store->FieldCount(); ++f)
        text.AddField(store->FieldDefs(f).Name, nucpack::ftString);
    text.Open();
    // Stops here if the row counts differ, since two short or empty results could otherwise agree
    // by chance.
    ASSERT_EQ(text.GetRecordCount(), store->GetRecordCount());
    // Selection mode brings in the closing date and the INN rule, so dates held as text are tested
    // along with the numeric IDs and masks.
    TOrgFilter typed("\"LIST_EXCEPT=5\"", true, *store);
    TOrgFilter untyped("\"LIST_EXCEPT=5\"", true, text);
    Ids fromText;
    for (int row = 0; row < text.GetRecordCount(); ++row) {
        bool accept = true;
        untyped.Filter(text, row, accept);
        // The ID is text in this store, hence the parse; std::stoll throws if a row has no number
        // there.
        if (accept)
            fromText.push_back(std::stoll(text.GetAsString(row, "ID")));
    }
    std::sort(fromText.begin(), fromText.end());
    EXPECT_EQ(fromText, Accepted(typed));
}

} // namespace
