/*
 * Checks the shared data stores that are found by module and name, and the caption lookups,
 * account search, user settings and grid layouts that work on server data. Kernel plays the
 * server: a test sets an answer for a service and object, runs the code, then counts the requests
 * to see when a load really took place. Stores are reached through the single TDataModuleStores
 * instance, so whoever asks for the same name shares one store and its rows.
 */
#include "DeskTestSupport.h"

#include "platform/deskpack/CacheManager.h"

#include <gtest/gtest.h>

using namespace deskpack;

namespace {

class DataModulesTest : public ::testing::Test, public desktest::TDeskTest {};

TEST_F(DataModulesTest, AStoreIsMadeOnceAndLoadedWhenFirstOpened)
{
    Kernel.Answer("DATASTORE/REFINRATE", R"(<DATA RECORD_COUNT="2"><ROW ID="1" VERSION="1" RATE="7.5"/>)"
                                         R"(<ROW ID="2" VERSION="1" RATE="8"/></DATA>)");
    // Counts runs of define, which shows whether the second request for the store set it up again.
    int defined = 0;
    const auto define = [&](nucpack::TNDataStore& s) {
        ++defined;
        s.SetProviderName("REFINRATE");
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        s.AddField("RATE", nucpack::ftFloat);
        s.SetKeyFields("ID");
    };
    nucpack::TNDataStore& a = DataModuleStore("ClientDM", "RefinRates", define);
    // The names differ from the first call only in letter case. The same store comes back, and the
    // define passed here is not run.
    nucpack::TNDataStore& b = DataModuleStore("clientdm", "REFINRATES", define);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(defined, 1);
    // Defining a store costs no server request; the first dataset that opens on it causes the
    // load.
    EXPECT_FALSE(a.Active());
    EXPECT_TRUE(Kernel.Requests.empty());

    nucpack::TNDataSet ds1, ds2;
    ds1.SetDataStore(&a);
    ds2.SetDataStore(&a);
    ds1.Open();
    ds2.Open(); // shared: no second load
    EXPECT_EQ(ds2.RecordCount(), 2);
    EXPECT_EQ(Kernel.Count("DATASTORE/REFINRATE"), 1);
    EXPECT_DOUBLE_EQ(a.GetValue(0, "RATE").AsDouble(), 7.5);

    // A refresh reloads, keeping the row IDs of rows that came back.
    const std::int64_t rowId = a.GetRowID(1);
    // The row with ID 2 was at index 1 and is now the only one, at index 0. Its row ID must still
    // match, so rows are paired by key and not by position.
    Kernel.Answer("DATASTORE/REFINRATE", R"(<DATA RECORD_COUNT="1"><ROW ID="2" VERSION="2" RATE="9"/></DATA>)");
    RefreshDataModuleStore("ClientDM", "RefinRates");
    ASSERT_EQ(a.GetRecordCount(), 1);
    EXPECT_EQ(a.GetRowID(0), rowId);
    EXPECT_EQ(Kernel.Count("DATASTORE/REFINRATE"), 2);
}

TEST_F(DataModulesTest, ABooksFlatTableHasItsKeyVersionAndFieldsInOrder)
{
    Kernel.Answer("DATASTORE/SPECNOTE", R"(<DATA RECORD_COUNT="2"><ROW ID="5" VERSION="2" CODE="05" RATE="1.5"/>)"
                                        R"(<ROW ID="7" VERSION="1" CODE="07"/></DATA>)");
    // Only CODE and RATE are listed here; TableStore puts ID and VERSION in front, which makes
    // four fields, and sets ID as the key. The 100 arrives as the packet size. OpenStore loads at
    // once, so the rows can be read without a dataset.
    nucpack::TNDataStore& store = TDataModuleStores::Instance().OpenStore(
        "ClientDM", "SpecNote",
        TableStore("SPECNOTE", {{"CODE", nucpack::ftString, 2}, {"RATE", nucpack::ftFloat}}, 100));
    EXPECT_EQ(store.ProviderName(), "SPECNOTE");
    EXPECT_EQ(store.PacketSize(), 100);
    // Stops the test on a wrong count, since the loop below indexes four field definitions.
    ASSERT_EQ(store.FieldCount(), 4);
    const char* names[] = {"ID", "VERSION", "CODE", "RATE"};
    const nucpack::TNFieldType types[] = {nucpack::ftLargeint, nucpack::ftLargeint, nucpack::ftString,
                                          nucpack::ftFloat};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store.FieldDefs(i).Name, names[i]);
        EXPECT_EQ(store.FieldDefs(i).DataType, types[i]) << names[i];
    }
    EXPECT_EQ(store.FieldDefs(2).Size, 2);
    ASSERT_EQ(store.GetRecordCount(), 2);
    EXPECT_EQ(store.KeyFields(), "ID");
    // The leading zero survives because CODE is a string field.
    EXPECT_EQ(store.GetAsString(1, "CODE"), "07");
}

TEST_F(DataModulesTest, RegisteredDefinitionsAndFieldsFromTheFirstLoad)
{
    TDataModuleStores& stores = TDataModuleStores::Instance();
    // This only registers the definition. FindStore therefore still returns null, and the first
    // call of Store creates the store and applies it.
    stores.DefineStore("QEL2StdDM", "Org", [](nucpack::TNDataStore& s) {
        s.SetProviderName("ORG");
        s.AddField("ID", nucpack::ftLargeint);
    });
    EXPECT_EQ(stores.FindStore("QEL2StdDM", "Org"), nullptr);
    EXPECT_EQ(stores.Store("QEL2StdDM", "Org").ProviderName(), "ORG");
    EXPECT_EQ(stores.Store("QEL2StdDM", "Org").FieldCount(), 1);

    // Without a definition: the provider is the store's name and the fields
    // come from the rows.
    Kernel.Answer("DATASTORE/ORGSTATUS", R"(<DATA><ROW ID="1" CAPTION="Действует"/></DATA>)");
    // The row has the attributes ID and CAPTION, hence the two fields expected.
    nucpack::TNDataStore& status = stores.OpenStore("QEL2StdDM", "ORGSTATUS");
    EXPECT_EQ(status.FieldCount(), 2);
    EXPECT_EQ(status.GetAsString(0, "CAPTION"), "Действует");

    // Refreshing does not create a store on demand as Store does: a name that was never used is an
    // error.
    EXPECT_THROW(stores.RefreshStore("QEL2StdDM", "Nothing"), nucpack::EDataStoreError);
    EXPECT_THROW(stores.Store("QEL2StdDM", ""), nucpack::EDataStoreError);
}

TEST_F(DataModulesTest, ResetFreesStoresAndTheirDataSetsLetGo)
{
    nucpack::TNDataSet ds;
    // The dataset is declared before the reset and outlives the store, so freeing the store has to
    // clear the dataset's pointer to it.
    ds.SetDataStore(&DataModuleStore("StdDM", "Local"));
    TDataModuleStores::Instance().Reset();
    EXPECT_EQ(ds.DataStore(), nullptr);
    EXPECT_TRUE(TDataModuleStores::Instance().StoreNames().empty());
}

TEST_F(DataModulesTest, CacheManagerGivesOneStorePerName)
{
    // FindStore creates the store if needed, takes the name as provider and ignores case.
    // FindExisting only looks, so it gives null for a name nobody has asked for.
    nucpack::TNDataStore* a = CacheManager.FindStore("KBK");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CacheManager.FindStore("kbk"), a);
    EXPECT_EQ(a->ProviderName(), "KBK");
    EXPECT_EQ(CacheManager.FindExisting("KFSR"), nullptr);
}

TEST_F(DataModulesTest, StdDMLooksUpCaptionsByID)
{
    Kernel.Answer("DATASTORE/ORG", R"(<DATA><ROW ID="1" CAPTION="Департамент финансов"/>)"
                                   R"(<ROW ID="20" CAPTION="Школа № 5"/></DATA>)");
    Kernel.Answer("DATASTORE/ORGACCOUNT", R"(<DATA><ROW ID="5" ACCOUNT_NUMBER="40702810000000000001"/></DATA>)");
    EXPECT_EQ(StdDM().GetOrgCaption(20), "Школа № 5");
    EXPECT_EQ(StdDM().GetOrgCaption(1), "Департамент финансов");
    // ID 2 has no row, although 20 begins with the same digit: IDs are compared whole.
    EXPECT_EQ(StdDM().GetOrgCaption(2), "");
    EXPECT_EQ(StdDM().GetOrgAccountCaption(5), "40702810000000000001");
    // Three captions were looked up, the missing one included, with a single load of the table.
    EXPECT_EQ(Kernel.Count("DATASTORE/ORG"), 1);

    nucpack::TNDataSet& org = StdDM().cds_Org_();
    EXPECT_TRUE(org.Active());
    EXPECT_EQ(org.RecordCount(), 2);
    EXPECT_EQ(&StdDM().cds_Org_(), &org);
}

TEST_F(DataModulesTest, UserSettingsGoThroughTheServerAndSurviveItsFailure)
{
    // The answer depends on the KEY attribute, so the test also fixes the format of GridLayoutKey:
    // form "TOrgListForm" and grid "Grid" must give "grid/TOrgListForm/Grid".
    Kernel.Answers["SYSTEM/load_layout"] = [](const xml::Element& r) {
        return r.getAttribute("KEY") == "grid/TOrgListForm/Grid" ? std::string(R"(<RESULT VALUE="ID:0;NAME:120"/>)")
                                                                 : std::string(R"(<RESULT VALUE=""/>)");
    };
    std::string saved;
    Kernel.Answers["SYSTEM/save_layout"] = [&](const xml::Element& r) {
        saved = r.getAttribute("KEY") + "=" + r.getAttribute("VALUE");
        return std::string("<RESULT/>");
    };
    EXPECT_EQ(LoadUserSetting(GridLayoutKey("TOrgListForm", "Grid")), "ID:0;NAME:120");
    // The server holds nothing for this key, so the caller's default is returned.
    EXPECT_EQ(LoadUserSetting("filter/TOrgListForm", "none"), "none");
    EXPECT_EQ(LoadUserSetting(GridLayoutKey("TOrgListForm", "Grid")), "ID:0;NAME:120");
    // Three loads used two different keys; the repeated grid key was answered from memory.
    EXPECT_EQ(Kernel.Count("SYSTEM/load_layout"), 2); // each key asked once

    EXPECT_TRUE(SaveUserSetting("filter/TOrgListForm", "A=1"));
    // The first equals sign is added by the handler above, the second belongs to the value "A=1".
    EXPECT_EQ(saved, "filter/TOrgListForm=A=1");

    // A server that refuses: the value stays for this process.
    Kernel.Refuse("SYSTEM/save_layout", "Нет доступа");
    // The result false reports that the server did not store the value, yet the next load returns
    // it from memory.
    EXPECT_FALSE(SaveUserSetting("form/TOrgListForm", "W=800"));
    EXPECT_EQ(LoadUserSetting("form/TOrgListForm"), "W=800");

    // Grid layouts kept through the same service.
    TServerGridLayoutStorage storage;
    std::string text;
    // The form and grid names lead to the same setting as GridLayoutKey above. A grid with no
    // stored layout gives false.
    EXPECT_TRUE(storage.LoadLayout({"user", "TOrgListForm", "Grid"}, text));
    EXPECT_EQ(text, "ID:0;NAME:120");
    EXPECT_FALSE(storage.LoadLayout({"user", "TOrgListForm", "Other"}, text));
}

} // namespace

TEST_F(DataModulesTest, StdDMFindsTheOneAccountOfAnOrganizationAndTheAccountMasks)
{
    // Organization 2 has one account, 3 has three of different types, and 23 is there to catch a
    // search that takes 2 for the start of 23.
    Kernel.Answer("DATASTORE/ORGACCOUNT", R"(<DATA>)"
                                          R"(<ROW ID="101" ORG_ID="2" ORGACCTYPE_ID="2"/>)"
                                          R"(<ROW ID="102" ORG_ID="3" ORGACCTYPE_ID="2"/>)"
                                          R"(<ROW ID="103" ORG_ID="3" ORGACCTYPE_ID="4"/>)"
                                          R"(<ROW ID="104" ORG_ID="3" ORGACCTYPE_ID="5"/>)"
                                          R"(<ROW ID="105" ORG_ID="23" ORGACCTYPE_ID="2"/></DATA>)");
    struct Case {
        std::int64_t Org;
        std::vector<int> Types;
        std::int64_t Found;
    };
    // An account is found only if exactly one fits. Organization 3 with types 2 and 4 matches 102
    // and 103, so the result is 0; with type 4 alone it is 103. Type 9 matches nothing and does
    // not spoil 104. Organization 4 has no accounts, which also gives 0.
    const Case cases[] = {
        {2, {2, 4}, 101}, {2, {2}, 101},    {2, {4}, 0},    {3, {2, 4}, 0},
        {3, {4}, 103},    {3, {5, 9}, 104}, {4, {2, 4}, 0}, {23, {2}, 105},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StdDM().GetOrgAccountIfOrgHasOneAccount(c.Org, c.Types), c.Found) << "organization " << c.Org;

    // Each doubled backslash is one in the mask itself, where it makes the dot after it a literal
    // character.
    const std::string bank = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    const std::string treasury = "!cc\\.cc\\.c\\.cccccc;0;_";
    // Types -1 to 9.
    const std::string masks[] = {"", "", "", bank, bank, bank, treasury, "", treasury, treasury, treasury};
    // The table starts at type -1, hence the shift by one: type 5 reads index 6, a treasury mask,
    // and type 9 reads index 10, the last entry. Type 10 lies past the table and is checked
    // separately.
    for (int type = -1; type <= 9; ++type)
        EXPECT_EQ(TStdDM::GetAccountMask(type), masks[type + 1]) << "type " << type;
    EXPECT_EQ(TStdDM::GetAccountMask(10), "");
}
