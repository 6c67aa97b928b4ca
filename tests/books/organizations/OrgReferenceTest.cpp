// The organizations reference as other books use it: preselecting with its
// fallbacks, finding records under the reference's own filter, and picking
// an organization through the host's interfaces.
#include "books/organizations/OrgList_Form.h"
#include "tests/books/organizations/OrgTestData.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/ClientObject.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using organizations::TOrgListForm;
using organizations::TOrgReference;
using ::testing::HasSubstr;
using testsupport::WindowOf;

// Tests work on one object from two sides: the concrete TOrgReference that Open returns, and the
// host interface kept in ref.
class OrgReferenceTest : public testsupport::TBookSession {
protected:
    void SetUp() override { orgtest::LoadOrgData(server.AppServer()); }
    void TearDown() override
    {
        // The fixture gives up its own pointer first, so it holds no reference object while the
        // kernel closes everything and the base class tears the session down.
        ref = nullptr;
        kernel->CloseAll();
        TBookSession::TearDown();
    }

    // The fixture's hold on the object is ref, so a second Open releases the first object. Don't
    // use an earlier result after calling Open again; the one-line checks below use each result
    // within its own statement.
    TOrgReference& Open(const std::string& params = {})
    {
        ref = OpenReference("ORG", params);
        auto* core = deskpack::TClientObjectCore::FromInterface(ref.As<host::IClientObject>().Get());
        auto* object = dynamic_cast<TOrgReference*>(core);
        // A wrong class gives a null cast here. It is reported by throwing, because the fatal
        // ASSERT macros need a function that returns void.
        if (!object)
            throw std::runtime_error("ORG reference is no TOrgReference");
        return *object;
    }

    // Turns "nothing found" into the text "Null", so hits and misses can be compared in the same
    // string column.
    static std::string Found(const rtl::Variant& v) { return rtl::VarIsClear(v) ? "Null" : rtl::VarToStr(v); }

    // Builds the value array for a two-field key; values match field names by position, so
    // "TAXCODE;KPP" takes the INN first.
    static rtl::Variant Pair(const char* a, const char* b)
    {
        return rtl::Variant(rtl::VariantArray{rtl::Variant(a), rtl::Variant(b)});
    }

    com::ComPtr<host::IReference> ref;
};

TEST_F(OrgReferenceTest, TwoCreationsGiveTwoObjectsWithTwoWindows)
{
    com::ComPtr<host::IReference> first = OpenReference("ORG");
    com::ComPtr<host::IReference> second = OpenReference("ORG");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    ASSERT_EQ(first->Show(), com::S_OK);
    ASSERT_EQ(second->Show(), com::S_OK);
    // A cast to a reference throws when the window is of another class, so a wrong form fails the
    // test here.
    auto& a = dynamic_cast<TOrgListForm&>(WindowOf(first.Get()));
    auto& b = dynamic_cast<TOrgListForm&>(WindowOf(second.Get()));
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.SelectButton->Visible()) << "a reference's list is in selection mode";
    // Each window follows its own object: moving one leaves the other.
    ASSERT_GT(a.cds->RecordCount(), 1);
    // The two lists start on different rows, which needs the check for more than one record above.
    // With two rows, a stands on 1 and b on 2.
    a.cds->First();
    b.cds->Last();
    EXPECT_NE(a.cds->GetRowID(), b.cds->GetRowID());
    a.cds->Next();
    EXPECT_EQ(b.cds->RecNo(), b.cds->RecordCount()) << "the other window kept its row (RecNo counts from 1)";
}

TEST_F(OrgReferenceTest, UnreadableCallParametersFailTheHostsInit)
{
    // An opening quote that never closes: the list cannot read the text, and
    // the reference is refused by Init rather than only when shown.
    com::ComPtr<host::IReference> failed;
    EXPECT_TRUE(com::FAILED(kernel->CreateReference("ORG", nullptr, "OrgRef", "\"ROLEMASK=4,TAXCODE=77", &failed)));
    EXPECT_EQ(vcl::Screen().FindForm<TOrgListForm>(), nullptr) << "no window is left open";
    // The same text reaches the list by another route: opening the class reports the failure as an
    // exception, not as a failed result code.
    EXPECT_THROW(OpenClass("OrgModule", "\"ROLEMASK=4,TAXCODE=77"), rtl::Exception);
    EXPECT_EQ(vcl::Screen().FindForm<TOrgListForm>(), nullptr);
    // The same parameters well quoted open the list.
    ASSERT_TRUE(OpenReference("ORG", "\"ROLEMASK=4\",TAXCODE=77"));
    // This also gives the two null checks above their meaning: FindForm does see the list when it
    // is open.
    EXPECT_NE(vcl::Screen().FindForm<TOrgListForm>(), nullptr);
}

TEST_F(OrgReferenceTest, FindRecordUnderTheReferencesFilter)
{
    TOrgReference& orgs = Open();
    struct TCase {
        const char* Name;
        const char* Fields;
        rtl::Variant Values;
        const char* Expected;
    };
    // Expected is the ID as text. Code 01015 belongs to both 15 and 26, so the answer is Null and
    // not the first match. The last key, 1099511627776, is 2 to the power 40: it doesn't fit 32
    // bits and arrives as text.
    const std::vector<TCase> cases = {
        {"INN and KPP of an open organization", "TAXCODE;KPP", Pair("7702000029", "770201001"), "5"},
        {"a closed one is not found", "TAXCODE;KPP", Pair("3525000077", "352501001"), "Null"},
        {"one closing after the working date is", "TAXCODE;KPP", Pair("3525000084", "352501001"), "22"},
        {"a code held by two organizations is ambiguous", "NAME", rtl::Variant("01015"), "Null"},
        {"a unique code", "NAME", rtl::Variant("01051"), "51"},
        {"extra values are ignored", "NAME", Pair("01051", "x"), "51"},
        {"more names than values", "TAXCODE;KPP", rtl::Variant("7702000029"), "Null"},
        {"no INN: not found while an INN is required", "NAME", rtl::Variant("01023"), "Null"},
        {"no access: not found", "NAME", rtl::Variant("01024"), "Null"},
        {"the zero line is accepted (but has no INN)", "NAME", rtl::Variant("0"), "Null"},
        {"a value the field cannot hold", "ROLEMASK", rtl::Variant("many"), "Null"},
        {"ID is the framework's lookup", "ID", rtl::Variant(21LL), "21"},
        {"an integer key", "ROLEMASK", rtl::Variant("1099511627776"), "51"},
    };
    for (const TCase& c : cases) {
        // The checks in this loop don't stop the test, so the trace tells which case failed.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Found(orgs.FindRecord(c.Fields, c.Values)), c.Expected);
    }
    // The rows a key finds follow changes of the store.
    nucpack::TNDataStore& store = *orgs.DataStore();
    int row = -1;
    for (int i = 0; i < store.GetRecordCount(); ++i)
        if (store.GetAsString(i, "ID") == "51")
            row = i;
    // Stops the test if ID 51 is missing, before -1 could be used as a row number.
    ASSERT_GE(row, 0);
    // Code 01051 was already looked up in the cases above, so an answer remembered from then would
    // show up as a stale 51 in the next check.
    store.SetValue(row, "NAME", rtl::Variant("01052"));
    EXPECT_EQ(Found(orgs.FindRecord("NAME", rtl::Variant("01051"))), "Null");
    EXPECT_EQ(Found(orgs.FindRecord("NAME", rtl::Variant("01052"))), "51");
    store.SetValue(row, "NAME", rtl::Variant("01051"));
    try {
        // An unknown field name throws, unlike a value the field cannot hold, which just finds
        // nothing. TAXCODE is valid, and the message must name FOO.
        orgs.FindRecord("TAXCODE;FOO", Pair("1", "2"));
        ADD_FAILURE() << "an unknown field was taken";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Не найдено поле \"FOO\"");
    }
}

TEST_F(OrgReferenceTest, FindRecordFollowsTheCallParameters)
{
    // DEFAULTROLEMASK is dropped: organizations of any role are found.
    EXPECT_EQ(Found(Open("DEFAULTROLEMASK=4").FindRecord("NAME", rtl::Variant("01001"))), "1");
    // Organization 1 is dropped by ROLEMASK=4 but was found under DEFAULTROLEMASK=4; organization
    // 5 passes the same mask.
    EXPECT_EQ(Found(Open("ROLEMASK=4").FindRecord("NAME", rtl::Variant("01001"))), "Null");
    EXPECT_EQ(Found(Open("ROLEMASK=4").FindRecord("NAME", rtl::Variant("01005"))), "5");
    EXPECT_EQ(Found(Open("TAXCODE=35").FindRecord("NAME", rtl::Variant("01005"))), "Null");
    EXPECT_EQ(Found(Open("SEC_ORG_ID=5").FindRecord("NAME", rtl::Variant("01005"))), "Null");
    EXPECT_EQ(Found(Open("FORCE_IGNORE_ORG_ACCESS=1").FindRecord("NAME", rtl::Variant("01024"))), "24");
    // With 26 excluded, code 01015 is left with one holder, so the lookup that was ambiguous
    // without parameters now gives 15.
    EXPECT_EQ(Found(Open("\"LIST_EXCEPT=26\"").FindRecord("NAME", rtl::Variant("01015"))), "15");
    // Dropping DEFAULTROLEMASK keeps the other pairs, a quoted list too.
    EXPECT_EQ(Found(Open("\"LIST_VIEW_ID=5,15\",DEFAULTROLEMASK=4").FindRecord("NAME", rtl::Variant("01015"))), "15");
    // Null proves that the quoted list survived: had it been lost with DEFAULTROLEMASK,
    // organization 1 would be found. The comma inside the quotes must not split the pair.
    EXPECT_EQ(Found(Open("DEFAULTROLEMASK=4,\"LIST_VIEW_ID=5,15\"").FindRecord("NAME", rtl::Variant("01001"))), "Null");
    EXPECT_EQ(Found(Open("KADM_CODE=803").FindRecord("NAME", rtl::Variant("01001"))), "1");
    EXPECT_EQ(Found(Open("KADM_CODE=803").FindRecord("NAME", rtl::Variant("01005"))), "Null");
}

TEST_F(OrgReferenceTest, FindRecordFindsTheOneMatchAmongManyRows)
{
    // Not a timing: a store of many rows with one match at its end is
    // answered, and the matching row is the one returned.
    TOrgReference& orgs = Open();
    nucpack::TNDataStore& store = *orgs.DataStore();
    store.Open();
    // The rows are added as one batch, which has to be closed by EndUpdate before the lookup.
    store.BeginUpdate();
    for (int i = 0; i < 5000; ++i) {
        const int row = store.AddRow();
        // IDs start at 100000 to stay clear of the small ones the other tests use. The last pass,
        // i = 4999, gives name G4999 and ID 104999.
        store.SetValue(row, "ID", rtl::Variant(static_cast<long long>(100000 + i)));
        store.SetValue(row, "NAME", rtl::Variant("G" + std::to_string(i)));
        // An INN and an access mode are filled in because the reference's filter hides rows
        // lacking them, as codes 01023 and 01024 show. All new rows share this INN, so the name
        // alone tells them apart.
        store.SetValue(row, "TAXCODE", rtl::Variant("3525000133"));
        store.SetValue(row, "ACCESS_MODE", rtl::Variant(3));
    }
    store.EndUpdate();
    EXPECT_EQ(Found(orgs.FindRecord("NAME", rtl::Variant("G4999"))), "104999");
}

TEST_F(OrgReferenceTest, SelectTriesTheCodeForAShortName)
{
    TOrgReference& orgs = Open();
    host::WordBool found = host::WordFalse;
    // 01005 is a code, not a short name, so the match comes from the fallback to NAME.
    ASSERT_EQ(ref->Select("CAPTION", rtl::Variant("01005"), &found), com::S_OK);
    EXPECT_NE(found, host::WordFalse);
    auto& list = dynamic_cast<TOrgListForm&>(*orgs.Window());
    EXPECT_EQ(list.cdsID->AsLargeInt(), 5);
    ASSERT_EQ(ref->Select("CAPTION", rtl::Variant("Школа № 1"), &found), com::S_OK);
    EXPECT_NE(found, host::WordFalse);
    EXPECT_EQ(list.cdsID->AsLargeInt(), 1);
    // A miss is not an error: Select still returns S_OK and reports it in found, which was true
    // after the previous call and so must be rewritten.
    ASSERT_EQ(ref->Select("CAPTION", rtl::Variant("нет такой"), &found), com::S_OK);
    EXPECT_EQ(found, host::WordFalse);
    // A closed organization is not offered, so it is not selected.
    ASSERT_EQ(ref->Select("NAME", rtl::Variant("01021"), &found), com::S_OK);
    EXPECT_EQ(found, host::WordFalse);
}

TEST_F(OrgReferenceTest, SelectTriesInnAndKppForAnInn)
{
    Open();
    host::WordBool found = host::WordFalse;
    ASSERT_EQ(ref->Select("TAXCODE", Pair("7702000029", "770201001"), &found), com::S_OK);
    EXPECT_NE(found, host::WordFalse);
    ASSERT_EQ(ref->Select("TAXCODE", rtl::Variant::Null(), &found), com::S_OK);
    EXPECT_EQ(found, host::WordFalse);
}

TEST_F(OrgReferenceTest, SelectFallsBackOnlyForExactlyOneOfTheTwoNames)
{
    TOrgReference& orgs = Open();
    struct TCase {
        const char* Name;
        const char* Fields;
        rtl::Variant Values;
        std::int64_t Found; // 0: not found
    };
    // In the first case both values fit organization 5, yet nothing is found: the code is tried
    // only when CAPTION is the whole key.
    const std::vector<TCase> cases = {
        {"a code with the short name's ID", "CAPTION;ID", Pair("01005", "5"), 0},
        {"no fallback for a Null short name", "CAPTION", rtl::Variant::Null(), 0},
        {"an INN alone", "TAXCODE", rtl::Variant("7701000019"), 1},
        {"a code given as the short name", "CAPTION", rtl::Variant("01051"), 51},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        host::WordBool found = host::WordFalse;
        ASSERT_EQ(ref->Select(c.Fields, c.Values, &found), com::S_OK);
        EXPECT_EQ(found != host::WordFalse, c.Found != 0);
        // The list's current row is compared only after a hit; a miss promises nothing about where
        // it stands.
        if (c.Found) {
            auto& list = dynamic_cast<TOrgListForm&>(*orgs.Window());
            EXPECT_EQ(list.cdsID->AsLargeInt(), c.Found);
        }
    }
}

TEST_F(OrgReferenceTest, ListKeepsItsOwnFilterPanelInSelection)
{
    TOrgReference& orgs = Open();
    ASSERT_EQ(ref.As<host::IClientObject>()->Show(), com::S_OK);
    auto& list = dynamic_cast<TOrgListForm&>(*orgs.Window());
    testsupport::TypeInto(list, "SearchEdit", "школа");
    // The typed text is expected to take effect once the test clock has moved on, so this comes
    // before the count.
    clock.Advance(300);
    ASSERT_EQ(list.cds->RecordCount(), 1);
    EXPECT_EQ(list.cdsID->AsLargeInt(), 1);
}

TEST_F(OrgReferenceTest, ChosenOrganizationGoesBackToTheOpener)
{
    // Another book's window opens the reference as its child and reads the
    // choice after event 0.
    TOrgReference& orgs = Open();
    ASSERT_EQ(ref.As<host::IClientObject>()->Show(), com::S_OK);
    auto& list = dynamic_cast<TOrgListForm&>(*orgs.Window());
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(15LL)));
    // The row must be current before the action is pressed, since the values read back below are
    // those of the chosen row.
    testsupport::Press(list, "SelectAction");
    std::string names;
    ASSERT_EQ(ref->Get_FieldNames(&names), com::S_OK);
    EXPECT_THAT(names, HasSubstr("CAPTION"));
    rtl::Variant caption, id;
    ASSERT_EQ(ref->Get_FieldValues("CAPTION", &caption), com::S_OK);
    ASSERT_EQ(ref->Get_FieldValues("ID", &id), com::S_OK);
    EXPECT_EQ(rtl::VarToStr(caption), "Детский сад № 15");
    EXPECT_EQ(rtl::VarToStr(id), "15");
}

} // namespace
