/*
 * Checks the product modules against a fake kernel: a test registers XML answers, calls a module,
 * and compares the results and often the number of requests too. TProductTest stands first in
 * every test, since its constructor resets the process-wide modules that ClientDM(), QEL2StdDM()
 * and the others return. Stores load on first use, so the answers must be registered before the
 * first lookup. The Budget_dm tests take profiles and masks from ServeBudgetData and follow them
 * into field lists, stores, data sets, grids and key texts.
 */
#include "platform/product/Budget_dm.h"
#include "platform/product/ProductDM.h"

#include "tests/platform/product/ProductTestSupport.h"

#include <gtest/gtest.h>

using namespace product;

TEST(ProductDM, RefinancingRatesAreOneTypedSharedStore)
{
    producttest::TProductTest t;
    // Row 2 has no DESCRIPTION, which the empty LookupText below relies on. Its RATEDATE carries a
    // time while that of row 1 is a bare date, so both forms go through loading.
    t.Kernel.Answer("DATASTORE/REFINRATE", R"(<DATA RECORD_COUNT="2">
        <ROW ID="1" VERSION="1" RATEDATE="14.09.2012" RATE="8.25" DESCRIPTION="Указание Банка России"/>
        <ROW ID="2" VERSION="3" RATEDATE="01.01.2016 10:30:00" RATE="11"/></DATA>)");
    nucpack::TNDataStore& rates = ClientDM().RefinRates();
    EXPECT_EQ(&rates, &ClientDM().RefinRates());
    EXPECT_EQ(&rates, &ClientDM().Store("REFINRATES")) << "found by name without regard to case";
    EXPECT_EQ(rates.ProviderName(), "REFINRATE");
    EXPECT_FALSE(rates.Active()) << "made, not loaded";
    // Making the store and reading its name and provider must cost no request.
    EXPECT_EQ(t.Kernel.Requests.size(), 0u);

    struct Field {
        const char* Name;
        nucpack::TNFieldType Type;
        int Size;
    } fields[] = {{"ID", nucpack::ftLargeint, 0},
                  {"VERSION", nucpack::ftLargeint, 0},
                  {"RATEDATE", nucpack::ftDateTime, 0},
                  {"RATE", nucpack::ftFloat, 0},
                  {"DESCRIPTION", nucpack::ftString, 255}};
    // The exact count catches an extra field, which the loop by name would not notice.
    ASSERT_EQ(rates.FieldCount(), 5);
    for (const Field& f : fields) {
        const int i = rates.GetFieldIndex(f.Name);
        ASSERT_GE(i, 0) << f.Name;
        EXPECT_EQ(rates.FieldDefs(i).DataType, f.Type) << f.Name;
        EXPECT_EQ(rates.FieldDefs(i).Size, f.Size) << f.Name;
    }

    // LookupSet turns the inactive store active and causes the one request. The lookups after it
    // read the loaded rows, so the count stays 1.
    nucpack::TNDataSet& set = ClientDM().LookupSet("RefinRates");
    EXPECT_TRUE(rates.Active());
    EXPECT_EQ(set.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(ClientDM().LookupValue("RefinRates", 1, "RATE").AsDouble(), 8.25);
    EXPECT_EQ(ClientDM().LookupText("RefinRates", 2, "DESCRIPTION"), "");
    // No row has ID 3: a lookup that misses gives a null Variant instead of throwing.
    EXPECT_TRUE(ClientDM().LookupValue("RefinRates", 3, "RATE").IsNull());
    EXPECT_EQ(t.Kernel.Count("DATASTORE/REFINRATE"), 1);

    ClientDM().Refresh("RefinRates");
    EXPECT_EQ(t.Kernel.Count("DATASTORE/REFINRATE"), 2);
    // The refresh has loaded the same two rows again, so ID 1 is taken and the key check refuses a
    // second one.
    EXPECT_THROW(rates.AddRow({rtl::Variant(1)}), nucpack::EIndexViolation) << "ID is the key";
}

TEST(ProductDM, AccessToOrganizationsAndAccounts)
{
    producttest::TProductTest t;
    std::vector<std::string> asked;
    // Gives level 1 for ORG.5 and level 3 for any other object, and logs each OBJECT, so that both
    // the order and the number of questions can be compared at the end.
    t.Kernel.Answers["SYSTEM/get_access"] = [&](const xml::Element& request) {
        asked.push_back(request.getAttribute("OBJECT"));
        return std::string(asked.back() == "ORG.5" ? R"(<RESULT LEVEL="1"/>)" : R"(<RESULT LEVEL="3"/>)");
    };
    EXPECT_EQ(QEL2StdDM().GetOrgAccessToOrg(5), 1);
    EXPECT_EQ(QEL2StdDM().GetOrgAccessToOrg(6), 3);
    // The same id but another kind of object: the question is ORGACCOUNT.5, and the level kept for
    // ORG.5 must not answer it.
    EXPECT_EQ(QEL2StdDM().GetOrgAccessToOrgAccount(5), 3);
    // Comes from the level kept by the first call, so asked gets no fourth entry.
    EXPECT_EQ(QEL2StdDM().GetOrgAccessToOrg(5), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"ORG.5", "ORG.6", "ORGACCOUNT.5"})) << "asked once per object";
}

TEST(ProductDM, KPPListOfAnOrganization)
{
    producttest::TProductTest t;
    t.Kernel.Answer("DATASTORE/ORGKPP", R"(<DATA RECORD_COUNT="4">
        <ROW ID="1" ORG_ID="5" KPP="352501001"/><ROW ID="2" ORG_ID="6" KPP="352502002"/>
        <ROW ID="3" ORG_ID="5" KPP="352503003"/><ROW ID="4" ORG_ID="5" KPP="352501001"/></DATA>)");
    t.Kernel.Answer("DATASTORE/ORG", R"(<DATA RECORD_COUNT="1"><ROW ID="5" KPP="352500000" CAPTION="Орг"/></DATA>)");
    // Rows 1, 3 and 4 belong to organization 5. Row 4 repeats the KPP of row 1 and is dropped; row
    // 2 belongs to organization 6.
    EXPECT_EQ(QEL2StdDM().GetOrgKPPList(5), "352501001,352503003");
    // With true, the KPP from the organization's own ORG row goes in front of those from ORGKPP.
    EXPECT_EQ(QEL2StdDM().GetOrgKPPList(5, true), "352500000,352501001,352503003");
    // No ORGKPP row has ORG_ID 7: the result is empty text, not an error.
    EXPECT_EQ(QEL2StdDM().GetOrgKPPList(7), "");
    // The filter's test: a KPP framed by commas in the list framed by commas.
    EXPECT_NE(("," + QEL2StdDM().GetOrgKPPList(5) + ",").find(",352503003,"), std::string::npos);
    // Four calls, one load: the list for each organization is picked from rows already in memory.
    EXPECT_EQ(t.Kernel.Count("DATASTORE/ORGKPP"), 1);
}

TEST(ProductDM, UserDomainAndDomainsBelowIt)
{
    producttest::TProductTest t;
    deskpack::TSysSession session;
    // The session's user decides where the domain checks start: user 2 belongs to domain 2.
    session.UserID = 2;
    deskpack::SysDM().SetSession(session);
    t.Kernel.Answer("DATASTORE/USERS", R"(<DATA RECORD_COUNT="3">
        <ROW ID="1" NAME="Иванова" DOMEN_ID="1"/><ROW ID="2" NAME="Петров" DOMEN_ID="2"/>
        <ROW ID="3" NAME="Без домена"/></DATA>)");
    // 1 - 2 - 4 - 5, 1 - 3; 7 and 8 point at each other.
    t.Kernel.Answer("DATASTORE/DOMEN", R"(<DATA RECORD_COUNT="7">
        <ROW ID="1" CAPTION="Область"/><ROW ID="2" PARENT_ID="1" CAPTION="Город"/>
        <ROW ID="3" PARENT_ID="1" CAPTION="Другой город"/><ROW ID="4" PARENT_ID="2" CAPTION="Район"/>
        <ROW ID="5" PARENT_ID="4" CAPTION="Поселение"/>
        <ROW ID="7" PARENT_ID="8" CAPTION="Петля"/><ROW ID="8" PARENT_ID="7" CAPTION="Петля"/></DATA>)");
    EXPECT_EQ(Qel2SysDM().GetUserDomen(1), 1);
    // 0 means no domain, both for a user whose row has no DOMEN_ID and for a user without a row.
    EXPECT_EQ(Qel2SysDM().GetUserDomen(3), 0);
    EXPECT_EQ(Qel2SysDM().GetUserDomen(99), 0);

    // Measured from domain 2, which counts as within its own reach. 4 has 2 as its parent and 5
    // gets there through 4. 1 lies above, 3 hangs beside it and 99 has no row. For 7 the parents
    // run 7 - 8 - 7 without reaching a root, so the walk must notice the loop and end with false.
    struct Case {
        std::int64_t Domen;
        bool Lower;
    } cases[] = {{2, true}, {4, true}, {5, true}, {1, false}, {3, false}, {7, false}, {99, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Qel2SysDM().IsLowerDomen(c.Domen), c.Lower) << c.Domen;

    session.UserID = 3; // no domain: every domain is within reach
    deskpack::SysDM().SetSession(session);
    EXPECT_TRUE(Qel2SysDM().IsLowerDomen(1));
}

// ------------------------------------------------------------------ profiles

TEST(Budget_dm, ProfileFieldsAndTheirKinds)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    using namespace Budget_dm;
    EXPECT_EQ(GetProfileFields("EXPENSE_KBK", ";"), "KADM_CODE;KFSR_CODE;KCSR_CODE;KVR_CODE");
    // KADM_CODE is in both profiles and keeps its first place. The type parts of KIF_ID:largeint
    // and NOTE:string:20 do not appear among the names.
    EXPECT_EQ(GetProfileFields("EXPENSE_KBK;SOURCE_LINE", ","), "KADM_CODE,KFSR_CODE,KCSR_CODE,KVR_CODE,KIF_ID,NOTE")
        << "each field once";
    EXPECT_EQ(GetProfileFields("#EXPENSE_LINE"), "KADM_CODE;KCSR_CODE") << "the server's own key row";
    EXPECT_EQ(GetProfileFields("#SOURCE_LINE"), "KADM_CODE;KIF_ID;NOTE") << "no key row: the profile";
    // An unknown profile and a field of an unknown type (A:decimal) both throw, so a caller does
    // not get a shortened list.
    EXPECT_THROW(GetProfileFields("NOSUCH"), nucpack::ENError);
    EXPECT_THROW(GetProfileFields("BAD"), nucpack::ENError);

    const auto fields = GetProfile("EXPENSE_KBK;SOURCE_LINE");
    ASSERT_EQ(fields.size(), 6u);
    // fields[2] is KCSR_CODE. Its mask 99.9.99.AAAAA has 2 + 1 + 2 + 5 = 10 positions, the dots
    // not counted.
    EXPECT_EQ(fields[2].Size, 10) << "a code as long as the positions of its mask";
    EXPECT_EQ(fields[2].Caption, "ЦСР");
    EXPECT_EQ(fields[4].DataType, nucpack::ftLargeint);
    // SOURCE_LINE has no CAPTIONS, so the field name serves as the caption.
    EXPECT_EQ(fields[4].Caption, "KIF_ID");
    EXPECT_EQ(fields[5].Size, 20);
}

TEST(Budget_dm, ApplyingAProfileAddsWhatIsMissing)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    using namespace Budget_dm;
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("KADM_CODE", nucpack::ftString, 3);
    // KADM_CODE is already in the store and must not be added again; the other three profile
    // fields join the two present, which makes 5.
    ApplyProfileToDataStoreFields(*store, "EXPENSE_KBK");
    ApplyProfileToDataStoreFields(*store, "EXPENSE_KBK"); // twice: nothing more
    EXPECT_EQ(store->FieldCount(), 5);
    EXPECT_EQ(store->FieldDefs(store->GetFieldIndex("KCSR_CODE")).Size, 10);

    // The parameters follow the key row, so there are two of them, KADM_CODE and KCSR_CODE,
    // although the store has five fields by now.
    ApplyProfileToDataStoreParamsAsList(*store, "#EXPENSE_LINE");
    ASSERT_NE(store->Params().FindParam("KCSR_CODE"), nullptr);
    EXPECT_EQ(store->Params().Count(), 2);

    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(store.get());
    // Called with false, this leaves KFSR_CODE hidden, while its label still comes from the
    // profile's CAPTIONS.
    ApplyProfileToDataSet(*set, "EXPENSE_KBK;SOURCE_LINE", false);
    EXPECT_GE(store->GetFieldIndex("KIF_ID"), 0) << "the store takes the fields the data set needs";
    EXPECT_EQ(set->FieldByName("KFSR_CODE").DisplayLabel(), "РзПр");
    EXPECT_FALSE(set->FieldByName("KFSR_CODE").Visible());

    auto grid = vcl::MakeComponent<nucpack::TNDBGrid>();
    grid->Columns().Add("ID", "Ид.");
    ApplyProfileToGrid(*grid, "EXPENSE_KBK");
    // Both fields of the key row already have columns from EXPENSE_KBK, so this call adds none: 1
    // + 4 = 5 columns, with KVR_CODE still last.
    ApplyProfileToGrid(*grid, "#EXPENSE_LINE");
    ASSERT_EQ(grid->Columns().Count(), 5);
    EXPECT_EQ(grid->Columns()[4].FieldName(), "KVR_CODE");
    EXPECT_EQ(grid->Columns()[4].Title().Caption, "ВР");
}

TEST(Budget_dm, LineValuesAndKeys)
{
    producttest::TProductTest t;
    t.ServeBudgetData();
    using namespace Budget_dm;
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    ApplyProfileToDataStoreFields(*store, "SOURCE_LINE");
    // Values go in field order: ID, then KADM_CODE, KIF_ID and NOTE as the profile added them. The
    // KIF_ID does not fit in 32 bits and NOTE is null, and both show in the texts below.
    store->AddRow({rtl::Variant(1), rtl::Variant("012"), rtl::Variant(12345678901234LL), rtl::Variant::Null()});
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(store.get());
    set->Open();
    // The null NOTE keeps its place as empty text, hence the comma at the end. In a key the same
    // null is written as 0.
    EXPECT_EQ(GetProfileValues("SOURCE_LINE", *set), "012,12345678901234,");
    EXPECT_EQ(GetProfileKey("SOURCE_LINE", *set), "KADM_CODE=012,KIF_ID=12345678901234,NOTE=0");

    xml::Document doc = xml::LoadXMLDocument(R"(<LINE KADM_CODE="007" NOTE="a b"/>)");
    EXPECT_EQ(GetProfileValues("SOURCE_LINE", doc.documentElement(), ";"), "007;;a b");
    // The third argument replaces the 0 written for a missing value. A pair holding a blank is
    // quoted as a whole, name included, so that the key can be read back as a list of pairs.
    EXPECT_EQ(GetProfileKey("SOURCE_LINE", doc.documentElement(), "-1"), R"(KADM_CODE=007,KIF_ID=-1,"NOTE=a b")");

    // Edit and Post frame the change, because the checks below read the store and not the data
    // set.
    set->Edit();
    SetValues(*set, GetProfileFields("SOURCE_LINE"), "0");
    set->Post();
    EXPECT_EQ(store->GetAsString(0, "KADM_CODE"), "0");
    EXPECT_EQ(store->GetAsString(0, "KIF_ID"), "0");

    xml::Document out = xml::LoadXMLDocument("<LINE/>");
    xml::Element line = out.documentElement();
    // A round trip: the key text made from doc is split into pairs and written to another element.
    // doc has no KIF_ID, so the key's default 0 arrives as an attribute, and NOTE arrives without
    // the quotes.
    SetValues(line, controls::Qzutils::TStringValueList(GetProfileKey("SOURCE_LINE", doc.documentElement())));
    EXPECT_EQ(line.getAttribute("KIF_ID"), "0");
    EXPECT_EQ(line.getAttribute("NOTE"), "a b");
}

TEST(ProductDM, AccountingStoresAreTypedForEveryCallerAndGiveTheDefaultCurrency)
{
    producttest::TProductTest t;
    t.Kernel.Answer("DATASTORE/CURRENCY", R"(<DATA RECORD_COUNT="3">
        <ROW ID="1" NAME="USD" IS_DEFAULT="0"/><ROW ID="2" NAME="RUB" IS_DEFAULT="1"/>
        <ROW ID="3" NAME="EUR" IS_DEFAULT="1"/></DATA>)");
    // Asked for by name only, as another book does: still the typed store.
    nucpack::TNDataStore& accounts = ClientDM().Store("ACCOUNT");
    // The order matters: the store is first made by name and then fetched through the typed
    // accessor, and both must give one object with its typed fields.
    EXPECT_EQ(&accounts, &ClientDM().Accounts());
    ASSERT_GE(accounts.GetFieldIndex("CLOSE_DATE"), 0);
    EXPECT_EQ(accounts.FieldDefs(accounts.GetFieldIndex("CLOSE_DATE")).DataType, nucpack::ftDateTime);
    EXPECT_EQ(accounts.FieldDefs(accounts.GetFieldIndex("ACCBOOK_ID")).DataType, nucpack::ftLargeint);
    EXPECT_GE(ClientDM().Store("ACCBOOK").GetFieldIndex("ACCOUNT_EDITMASK"), 0);
    EXPECT_EQ(ClientDM().GetDefaultCurrencyName(), "RUB") << "the first marked, in stored order";
    EXPECT_GE(ExpenseDM().Store("BUDGET").GetFieldIndex("MAINBOOK70N_ID"), 0);
}

TEST(ProductDM, NoCurrencyMarkedGivesNoDefault)
{
    producttest::TProductTest t;
    // The row has no IS_DEFAULT at all, which must count as not marked.
    t.Kernel.Answer("DATASTORE/CURRENCY", R"(<DATA RECORD_COUNT="1"><ROW ID="1" NAME="USD"/></DATA>)");
    EXPECT_EQ(ClientDM().GetDefaultCurrencyName(), "");
}
