// The record keys the checks find their candidates by: what is keyed, and
// the key table following every write, refusal and reopening.
#include "host/server/RecordKeys.h"
#include "host/server/XmlText.h"
#include "tests/host/server/TestSupport.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace appserver::test {
namespace {

namespace fs = std::filesystem;

// Whether the key table holds exactly the keys of the stored records.
::testing::AssertionResult KeysMatchRecords(TAppServer& server)
{
    // Counts the stored keys, the keys record_keys computes from the records, and the computed
    // keys that have no row in record_key under their record's seq. json_each turns one record's
    // key list into rows, so a record with two keys counts twice and one without keys adds
    // nothing.
    TStatement st(server.Database(),
                  "SELECT (SELECT count(*) FROM record_key), "
                  "(SELECT count(*) FROM record r, json_each(record_keys(r.attrs, r.children))), "
                  "(SELECT count(*) FROM record r, json_each(record_keys(r.attrs, r.children)) j "
                  " WHERE NOT EXISTS (SELECT 1 FROM record_key k WHERE k.key = j.value AND k.seq = r.seq))");
    if (!st.Step())
        return ::testing::AssertionFailure() << "no answer";
    // Equal totals are not enough: a stray key could make up for a missing one, and the third
    // number catches that.
    if (st.Int(0) != st.Int(1) || st.Int(2) != 0)
        return ::testing::AssertionFailure()
               << st.Int(0) << " keys stored, " << st.Int(1) << " due, " << st.Int(2) << " missing";
    return ::testing::AssertionSuccess();
}

// get_exists answers in EXISTS and used_in_docs in USED, so joining the two serves both requests.
// The error text is appended as well, so a refused request cannot pass for a plain 0 or 1.
std::string Exists(TAppServer& server, const std::string& request)
{
    const TReply reply = Ask(server, request);
    return reply.Attr("EXISTS") + reply.Attr("USED") + reply.Error();
}

TEST(RecordKeysTest, TheRecordsReferencesAndIdentifyingAttributesAreKeyed)
{
    // Takes the value unescaped. Expected keys are computed rather than written as numbers, so the
    // table fixes what is keyed and not how a key is derived.
    const auto key = [](std::string_view name, std::string_view value) { return RecordKey(AttrText(name, value)); };
    // The first case keys the INN and the territory reference but not ID, VERSION or KPP. The last
    // shows that _ID with nothing before it does not count as a reference.
    struct TCase {
        const char* Attrs;
        const char* Children;
        std::vector<std::int64_t> Keys;
    } cases[] = {
        {R"(<ROW ID="5" VERSION="2" TAXCODE="3525168425" KPP="352501001" TERRITORY_ID="2"/>)",
         "",
         {key("TAXCODE", "3525168425"), key("TERRITORY_ID", "2")}},
        // A value is keyed as the request names it, unescaped; an empty one too.
        {R"(<ROW ID="1" VERSION="1" DESCRIPTION="ООО &quot;Ромашка&quot; &amp; К" PARENT_ID=""/>)",
         "",
         {key("DESCRIPTION", "ООО \"Ромашка\" & К"), key("PARENT_ID", "")}},
        // Detail rows: references only, each key once.
        {R"(<ROW ID="3" VERSION="1"/>)",
         R"(<LINES><LINE ID="7" ORGACCOUNT_ID="42" CODE="1"/><LINE ORGACCOUNT_ID="42"/></LINES>)",
         {key("ORGACCOUNT_ID", "42")}},
        // Text that is no row has no keys, and the ID is not a reference.
        {"garbage", "", {}},
        {R"(<ROW ID="9" VERSION="1" _ID="1" CAPTION="x"/>)", "", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int64_t> expected = c.Keys;
        // RecordKeys gives its keys in ascending order, while the table lists them by attribute.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(RecordKeys(c.Attrs, c.Children), expected) << c.Attrs << c.Children;
    }
}

TEST(RecordKeysTest, TheKeysFollowEveryWriteAndRefusal)
{
    TAppServer server;
    ASSERT_TRUE(KeysMatchRecords(server));
    // These three questions are repeated after each step. ID -1 matches no stored organization, so
    // none is left out as the asker itself.
    const std::string inn = R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000001"/>)";
    const std::string other = R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000002"/>)";
    const std::string used = R"(<PARTNER action="used_in_docs" ID="77"/>)";
    // The steps build on each other and can't be reordered. The update brings 900 to version 2;
    // the refused task would bring it to 3, but its stale delete undoes that, so the later delete
    // must still send 2.
    struct TStep {
        const char* What;
        const char* Request; // nothing: the server's own call
        std::string Inn, Other, Used;
    } steps[] = {
        {"insert", R"(<REFERENCE action="insert" ref_name="ORG"><ORG ID="900" TAXCODE="7700000001"/></REFERENCE>)", "1",
         "0", "0"},
        {"update",
         R"(<REFERENCE action="update" ref_name="ORG"><ORG ID="900" VERSION="1" TAXCODE="7700000002"/></REFERENCE>)",
         "0", "1", "0"},
        {"refused task",
         R"(<TASK><REFERENCE action="update" ref_name="ORG"><ORG ID="900" VERSION="2" TAXCODE="7700000001"/></REFERENCE>)"
         R"(<REFERENCE action="delete" ref_name="ORG" ID="900" VERSION="1"/></TASK>)",
         "0", "1", "0"},
        {"detail row",
         R"(<REFERENCE action="insert" ref_name="DEAL"><DEAL ID="901"><LINES><LINE PARTNER_ID="77"/></LINES></DEAL></REFERENCE>)",
         "0", "1", "1"},
        {"delete", R"(<REFERENCE action="delete" ref_name="ORG" ID="900" VERSION="2"/>)", "0", "0", "1"},
        {"data replaced", nullptr, "0", "0", "0"},
    };
    for (const TStep& step : steps) {
        // The last step has no request: loading DEAL data replaces that book, so deal 901 goes and
        // with it the reference to partner 77.
        if (step.Request)
            Ask(server, step.Request);
        else
            server.LoadDataText(R"(<DATA book="DEAL"><ROW ID="5" TAXCODE="7700000001"/></DATA>)", "deal.xml");
        // Checked besides the questions, since a leftover key need not change any of their
        // answers.
        EXPECT_TRUE(KeysMatchRecords(server)) << step.What;
        EXPECT_EQ(Exists(server, inn), step.Inn) << step.What;
        EXPECT_EQ(Exists(server, other), step.Other) << step.What;
        EXPECT_EQ(Exists(server, used), step.Used) << step.What;
    }
    // The DEAL record of the data text is not an organization.
    EXPECT_EQ(Exists(server, R"(<DEAL action="get_exists" ID="-1" TAXCODE="7700000001"/>)"), "1");
    server.ClearData();
    EXPECT_TRUE(KeysMatchRecords(server));
    // KeysMatchRecords would hold even if nothing had been cleared, so the table itself is counted
    // too.
    TStatement count(server.Database(), "SELECT count(*) FROM record_key");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 0);
}

TEST(RecordKeysTest, GeneratedRecordsAreKeyedAndLaterOnesToo)
{
    TAppServer server;
    ASSERT_EQ(server.Generate("orgs", 300), 300);
    EXPECT_TRUE(KeysMatchRecords(server));
    Ask(server, R"(<REFERENCE action="insert" ref_name="ORG"><ORG TAXCODE="7700000001"/></REFERENCE>)");
    EXPECT_TRUE(KeysMatchRecords(server));
    EXPECT_EQ(Exists(server, R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000001"/>)"), "1");
    // A generated organization's INN is found as well.
    TStatement st(server.Database(), "SELECT attrs FROM record WHERE book = 'ORG' ORDER BY seq DESC LIMIT 1 OFFSET 1");
    // The newest ORG is the one inserted above; OFFSET 1 steps over it to the last generated one.
    ASSERT_TRUE(st.Step());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(st.Text(0).c_str()));
    const std::string inn = doc.document_element().attribute("TAXCODE").value();
    EXPECT_EQ(Exists(server, "<ORG action=\"get_exists\" ID=\"-1\" TAXCODE=\"" + inn + "\"/>"), "1");
}

TEST(RecordKeysTest, StoreLoadsByKeyedParamsAnswerWhatTheScanAnswers)
{
    TAppServer server;
    // Stored order is not ID order.
    server.LoadDataText(R"(<DATA book="ACCT">)"
                        R"(<ROW ID="4" OWNER_ID="9" CODE="A" KIND="x"/><ROW ID="2" OWNER_ID="8" CODE="A" KIND="x"/>)"
                        R"(<ROW ID="3" OWNER_ID="9" CODE="B" KIND="y"/><ROW ID="1" OWNER_ID="9" CODE="A" KIND="y"/>)"
                        R"(<ROW ID="5" OWNER_ID="90" CODE="A&amp;B" KIND="x"/></DATA>)",
                        "acct.xml");
    // This record has no KIND, so the load by KIND must leave it out.
    Ask(server, R"(<REFERENCE action="insert" ref_name="ACCT"><ACCT ID="6" OWNER_ID="9" CODE="A"/></REFERENCE>)");
    // All params must match: owner 9 gives 4, 3, 1 and 6, and adding CODE A takes out 3. Owner 90
    // must not turn up under 9. RECORD_COUNT is taken before paging: with offset 1 and a packet of
    // two it stays 4 while the rows are 3 and 1.
    struct TCase {
        const char* Params;
        const char* Paging;
        const char* Count;
        const char* Ids;
    } cases[] = {
        {R"(<PARAM NAME="OWNER_ID" VALUE="9"/>)", "", "4", "4,3,1,6,"},
        {R"(<PARAM NAME="OWNER_ID" VALUE="9"/><PARAM NAME="CODE" VALUE="A"/>)", "", "3", "4,1,6,"},
        {R"(<PARAM NAME="KIND" VALUE="x"/><PARAM NAME="OWNER_ID" VALUE="9"/>)", "", "1", "4,"},
        {R"(<PARAM NAME="KIND" VALUE="y"/>)", "", "2", "3,1,"},
        {R"(<PARAM NAME="CODE" VALUE="A&amp;B"/>)", "", "1", "5,"},
        {R"(<PARAM NAME="OWNER_ID" VALUE="9"/>)", R"( packet_size="2" offset="1")", "4", "3,1,"},
        {R"(<PARAM NAME="OWNER_ID" VALUE="7"/>)", "", "0", ""},
    };
    for (const TCase& c : cases) {
        const TReply reply = Ask(server, std::string(R"(<DATASTORE action="load" provider="ACCT")") + c.Paging + ">" +
                                             c.Params + "</DATASTORE>");
        std::string ids;
        for (const pugi::xml_node row : reply.Rows())
            ids += std::string(row.attribute("ID").value()) + ",";
        EXPECT_EQ(reply.Attr("RECORD_COUNT"), c.Count) << c.Params << c.Paging;
        // Order is part of the check: records found by key must come in stored order, not sorted
        // by ID.
        EXPECT_EQ(ids, c.Ids) << c.Params << c.Paging;
    }
}

TEST(RecordKeysTest, ADatabaseWrittenWithoutKeysGetsThemWhenOpened)
{
    // The process ID keeps test programs that run at the same time off each other's file.
    const fs::path path = fs::temp_directory_path() / ("kadref_keys_" + std::to_string(::getpid()) + ".db");
    const auto remove = [&] {
        // SQLite can leave a write-ahead log, its shared memory file or a rollback journal beside
        // the database, and these must go with it. Removing a file that does not exist is no
        // error.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(path.string() + suffix);
    };
    remove();
    {
        // The braces end each server's life before the next one opens the same path, since the key
        // table is repaired on opening.
        TAppServer server(path.string());
        Ask(server, R"(<REFERENCE action="insert" ref_name="ORG"><ORG ID="900" TAXCODE="7700000001"/></REFERENCE>)");
        // As a database of the first schema: records without keys.
        server.Database().ExecScript("DROP TRIGGER record_key_insert; DROP TRIGGER record_key_delete; "
                                     "DROP TRIGGER record_key_update; DROP TABLE record_key;");
        // With the triggers gone this record is stored without keys, so the next server finds it
        // only if it fills the table.
        Ask(server, R"(<REFERENCE action="insert" ref_name="ORG"><ORG ID="901" TAXCODE="7700000002"/></REFERENCE>)");
    }
    {
        TAppServer server(path.string());
        EXPECT_TRUE(KeysMatchRecords(server));
        EXPECT_EQ(Exists(server, R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000002"/>)"), "1");
        // A key table that lost a trigger is filled anew.
        server.Database().ExecScript("DROP TRIGGER record_key_update;");
        // Without the update trigger 901 stays keyed by its old INN, so the next opening has both
        // a key to add and one to drop.
        Ask(server,
            R"(<REFERENCE action="update" ref_name="ORG"><ORG ID="901" VERSION="1" TAXCODE="7700000003"/></REFERENCE>)");
    }
    {
        TAppServer server(path.string());
        EXPECT_TRUE(KeysMatchRecords(server));
        EXPECT_EQ(Exists(server, R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000003"/>)"), "1");
        EXPECT_EQ(Exists(server, R"(<ORG action="get_exists" ID="-1" TAXCODE="7700000002"/>)"), "0");
    }
    remove();
}

} // namespace
} // namespace appserver::test
