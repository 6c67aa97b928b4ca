// Hostile and absurd input to the application server: deep nesting, numbers
// at the edges of 64 bits, names that are no attribute names, databases of
// other programs. Each is refused (or answered soundly) and changes nothing.
#include "tests/host/server/TestSupport.h"

#include "host/server/XmlText.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include <unistd.h>

namespace appserver::test {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Builds the text in loops, so a depth of 200000 costs the test no stack. For example "<A>",
// "</A>", "x" and 2 give <A><A>x</A></A>; a depth of 0 gives the inner text alone.
std::string Nested(const std::string& open, const std::string& close, const std::string& inner, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(RobustnessTest, DeeplyNestedRequestsAreRefusedWithoutRecursingIntoThem)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    const std::string insert = R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="1"/></REFERENCE>)";
    const std::string tooDeep = "вложенность элементов больше " + std::to_string(kMaxElementDepth);
    // The insert is two elements deep by itself. Wrapped in kMaxElementDepth tasks it exceeds the
    // limit by two; wrapped in kMaxElementDepth - 3 it ends one level below the limit and is
    // accepted.
    struct TCase {
        std::string Request;
        std::string Error; // "" for an accepted request
    } cases[] = {
        // A task inside a task inside a task...: each level a dispatch of its own.
        {Nested("<TASK>", "</TASK>", insert, 200000), "Неверный запрос: " + tooDeep},
        // A record whose detail rows nest without end: copied, numbered and written recursively.
        {"<REFERENCE action=\"insert\" ref_name=\"BUDGET\"><BUDGET CAPTION=\"x\">" +
             Nested("<ROW ID=\"-1\">", "</ROW>", "", 200000) + "</BUDGET></REFERENCE>",
         "Неверный запрос: " + tooDeep},
        {Nested("<TASK>", "</TASK>", insert, kMaxElementDepth), "Неверный запрос: " + tooDeep},
        // Nesting a real request needs is well within the limit.
        {Nested("<TASK>", "</TASK>", insert, kMaxElementDepth - 3), ""},
    };
    for (const TCase& c : cases) {
        const TReply reply = Ask(server, c.Request);
        // The accepted case has to stay last: it adds a record, after which the snapshot taken at
        // the start no longer matches.
        if (c.Error.empty()) {
            EXPECT_EQ(reply.Name(), "RESULT") << reply.Error();
            continue;
        }
        EXPECT_EQ(reply.Error(), c.Error);
        EXPECT_EQ(Snapshot(server), before);
    }

    // Data files and a test hook's reply are read the same way.
    EXPECT_THROW(server.LoadDataText("<DATA book=\"REFINRATE\"><ROW ID=\"1\">" + Nested("<A>", "</A>", "", 200000) +
                                         "</ROW></DATA>",
                                     "deep.xml"),
                 EAppServerError);
    // The nested reply is refused when the hook is set, not later when a request would use it.
    EXPECT_THROW(server.ReplyOnce("REFINRATE", "get", Nested("<A>", "</A>", "", 200000)), EAppServerError);
    // The 18 sample rates and the one accepted insert; neither the refused data file nor the
    // refused hook added a record.
    EXPECT_EQ(server.RecordCount("REFINRATE"), 19);
}

TEST(RobustnessTest, ElementDepthCountsElementsOnly)
{
    // The root counts as 1, and text beside elements adds nothing. In the fourth case A, B and C
    // make 3, and the walk has to climb back out of C and past the text to reach D.
    struct TCase {
        const char* Text;
        int Depth;
    } cases[] = {
        {"<A/>", 1},
        {"<A>text</A>", 1},
        {"<A><B/><C><D/></C><E/></A>", 3},
        {"<A><B><C/></B>tail<D/></A>", 3},
        {"<A><!-- c --><B><![CDATA[x]]></B></A>", 2},
    };
    for (const TCase& c : cases) {
        pugi::xml_document doc;
        // With pugixml's default options the comment is dropped while parsing, but the CDATA
        // section stays as a node, so that one has to be left out of the count.
        ASSERT_TRUE(doc.load_string(c.Text));
        EXPECT_EQ(ElementDepth(doc.document_element()), c.Depth) << c.Text;
    }
}

TEST(RobustnessTest, PagingAtTheEdgesOf64Bits)
{
    TAppServer server;
    // The filtered path counts rows itself; the unfiltered one leaves paging to SQL.
    const std::string filter = R"(<PARAM NAME="VERSION" VALUE="1"/>)";
    // With a size of kMax and an offset of 1, adding the two would overflow; the right answer is
    // 18 - 1 = 17 rows. A negative size sets no limit, so an offset of 17 leaves one row.
    struct TCase {
        std::string PacketSize, Offset;
        std::size_t Rows;
    } cases[] = {
        {std::to_string(kMax), "1", 17},   {std::to_string(kMax), std::to_string(kMax), 0},
        {"2", std::to_string(kMax), 0},    {std::to_string(kMax), "0", 18},
        {"-9223372036854775808", "17", 1},
    };
    for (const TCase& c : cases) {
        // All the sample rates match the filter, so both ways of paging have to give the same
        // rows. The empty string stands for the unfiltered load.
        for (const std::string& params : {filter, std::string()}) {
            const TReply reply =
                Ask(server, "<DATASTORE action=\"load\" provider=\"REFINRATE\" packet_size=\"" + c.PacketSize +
                                "\" offset=\"" + c.Offset + "\">" + params + "</DATASTORE>");
            ASSERT_EQ(reply.Name(), "DATA") << reply.Error();
            // Every one of the 18 sample rates is at VERSION 1.
            EXPECT_EQ(reply.Attr("RECORD_COUNT"), "18");
            // The rows are those of the packet alone, while RECORD_COUNT stays at 18 even when the
            // offset lies past the end.
            EXPECT_EQ(reply.Rows().size(), c.Rows)
                << c.PacketSize << " " << c.Offset << (params.empty() ? " unfiltered" : " filtered");
        }
    }
}

TEST(RobustnessTest, AVersionAtItsLimitIsNotRaisedPastIt)
{
    TAppServer server;
    // Loaded from a data file, which keeps the VERSION it is given; reaching this number by
    // updates is out of the question.
    server.LoadDataText("<DATA book=\"LIMITS\"><ROW ID=\"1\" VERSION=\"" + std::to_string(kMax) +
                            "\" CODE=\"a\"/></DATA>",
                        "limits.xml");
    const std::string before = Snapshot(server);
    const std::string version = std::to_string(kMax);
    // The request sends the very version that is stored, so it is refused for the limit and not as
    // stale. Adding 1 to kMax would overflow a signed 64-bit number.
    EXPECT_EQ(Ask(server, "<REFERENCE action=\"update\" ref_name=\"LIMITS\"><LIMITS ID=\"1\" VERSION=\"" + version +
                              "\" CODE=\"b\"/></REFERENCE>")
                  .Error(),
              "Версия записи достигла предела: LIMITS ID=1");
    // Changing the parent raises the version as an update does, so it meets the same limit.
    EXPECT_EQ(Ask(server, "<REFERENCE action=\"change_parent\" ref_name=\"LIMITS\" ID=\"1\" VERSION=\"" + version +
                              "\" PARENT_ID=\"\"/>")
                  .Error(),
              "Версия записи достигла предела: LIMITS ID=1");
    EXPECT_EQ(Snapshot(server), before);
    // It can still be deleted.
    EXPECT_EQ(
        Ask(server, "<REFERENCE action=\"delete\" ref_name=\"LIMITS\" ID=\"1\" VERSION=\"" + version + "\"/>").Name(),
        "RESULT");
}

TEST(RobustnessTest, AbsurdCountsOfGeneratedRecordsAreRefusedUpFront)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    // The first two counts would overflow if added to a current ID. A billion is the count of all
    // IDs from 1000000000 to 1999999999, the whole of prefix 1.
    for (const std::int64_t count : {kMax, kMax - 1, std::int64_t{1'000'000'000}}) {
        for (const char* book : {"orgs", "refinrates"}) {
            try {
                server.Generate(book, count);
                ADD_FAILURE() << "generated " << count << " " << book;
            } catch (const EAppServerError& e) {
                // Both books give the same text, so for rates the range of IDs is checked ahead of
                // the calendar's limit on their number.
                EXPECT_EQ(std::string(e.what()), "Исчерпан диапазон идентификаторов префикса 1");
            }
        }
    }
    EXPECT_THROW(server.Generate("orgs", -1), EAppServerError);
    EXPECT_EQ(Snapshot(server), before);
    // A modest count still works after the refusals, so they used up no IDs of the range: 18
    // sample rates and 3 new ones make 21.
    EXPECT_EQ(server.Generate("refinrates", 3), 3);
    EXPECT_EQ(server.RecordCount("REFINRATE"), 21);
}

TEST(RobustnessTest, FilterNamesThatNoAttributeCanHaveMatchNothing)
{
    TAppServer server;
    // A value ending in " A" followed by B="v": the text ` A" B="v"` stands in the stored row.
    ASSERT_EQ(Ask(server, R"(<REFERENCE action="insert" ref_name="NOTES"><NOTES X="foo A" B="v"/></REFERENCE>)").Name(),
              "RESULT");
    // The name goes into an XML attribute, so a quote in it has to be written as &quot; and
    // reaches the server as a plain quote.
    const auto count = [&](const std::string& name, const std::string& value) {
        return Ask(server, "<DATASTORE action=\"load\" provider=\"NOTES\"><PARAM NAME=\"" + name + "\" VALUE=\"" +
                               value + "\"/></DATASTORE>")
            .Attr("RECORD_COUNT");
    };
    EXPECT_EQ(count("B", "v"), "1");
    EXPECT_EQ(count("X", "foo A"), "1");
    // A search of the stored text for the name followed by ="v" would find the first of these,
    // since A" B="v" stands there across two attributes. A name with a quote, a space or an equals
    // sign therefore has to match nothing.
    for (const char* name : {"A&quot; B", "A&quot; B=&quot;v", "&quot;", " B", "B=", "X=&quot;foo A&quot; B"})
        EXPECT_EQ(count(name, "v"), "0") << name;

    int visited = 0;
    // Called directly, so the quote is given raw. The comma expression counts the row and then
    // returns true to go on.
    server.ForEachRow("NOTES", [&](pugi::xml_node) { return ++visited, true; }, {{"A\" B", "v"}});
    EXPECT_EQ(visited, 0);
    // The same call with a proper name visits the row, which shows that the zero above comes from
    // the name and not from the way of calling.
    server.ForEachRow("NOTES", [&](pugi::xml_node) { return ++visited, true; }, {{"B", "v"}});
    EXPECT_EQ(visited, 1);
}

TEST(RobustnessTest, WholeNumbersAreWholeNumbers)
{
    // One sign is allowed, and nothing may stand before or after the number. The smallest value
    // needs care: its digits without the minus, 9223372036854775808, do not fit into 64 signed
    // bits, as the case without the sign shows.
    struct TCase {
        const char* Text;
        std::optional<std::int64_t> Value;
    } cases[] = {
        {"5", 5},
        {"+7", 7},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", kMax},
        {"9223372036854775808", std::nullopt},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseInt64(c.Text), c.Value) << '"' << c.Text << '"';

    TAppServer server;
    // The same strictness through a request: "+-2" must not be read as 2, which is an existing
    // rate, and the text is quoted back as it was sent.
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="+-2"/>)").Error(),
              "Неверное значение ID записи REFINRATE: \"+-2\"");
}

TEST(RobustnessTest, SessionValuesOutOfRangeAreRefusedOrIgnored)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    // 4294967299 is 2^32 + 3, so cut to 32 bits it would pass for access level 3. The number has
    // to be checked before it is narrowed.
    for (const char* level : {"4294967299", "-1", "x"}) {
        EXPECT_THROW(server.LoadDataText(std::string("<SYSTEM><ACCESS OBJECT=\"*\" LEVEL=\"") + level + "\"/></SYSTEM>",
                                         "system.xml"),
                     EAppServerError)
            << level;
        EXPECT_EQ(Snapshot(server), before);
    }
    EXPECT_THROW(server.SetRight(""), EAppServerError);
    EXPECT_THROW(server.SetAbility("", false), EAppServerError);
    EXPECT_THROW(server.SetAccess("", 1), EAppServerError);
    EXPECT_THROW(server.SetAccess("ORG", -2), EAppServerError);
    // A test hook refusing with no text would answer an ERROR without a message.
    EXPECT_THROW(server.FailOnce("REFINRATE", "get", ""), EAppServerError);
    EXPECT_EQ(Snapshot(server), before);

    // A budget's FINYEAR that is no year gives way to the year of the working date.
    server.LoadDataText(R"(<DATA book="BUDGET"><ROW ID="12" CAPTION="Б" FINYEAR="4294969322"/></DATA>)", "budgets.xml");
    // The FINYEAR loaded above is 2^32 + 2026 and would turn into the plausible year 2026 if it
    // were cut to 32 bits. The expected 2030 can come from the working date alone.
    server.SetWorkDate("2030-05-01");
    EXPECT_EQ(server.Session().FinYear, 2030);
    EXPECT_EQ(TReply(server.Handle(R"(<SYSTEM action="get_session"/>)")).Attr("FINYEAR"), "2030");
}

TEST(RobustnessTest, DefaultActionsOfAStoreDoNotCompareItsProviderName)
{
    TAppServer server;
    // The sample rate of 14.09.2012.
    EXPECT_EQ(Ask(server, R"(<DATASTORE action="check_uniq_date" provider="REFINRATE" ID="-1" RATEDATE="14.09.2012"/>)")
                  .Attr("EXISTS"),
              "1");
    // The counterpart of the check above, a day later, for which there is no rate. If the provider
    // attribute were compared as a field of the record, the check above would answer 0 as well, so
    // that one is what tells the difference.
    EXPECT_EQ(
        Ask(server, R"(<DATASTORE action="get_exists" provider="REFINRATE" RATEDATE="15.09.2012"/>)").Attr("EXISTS"),
        "0");
}

TEST(RobustnessTest, ADamagedStoredRecordIsReportedNotReadPast)
{
    TAppServer server;
    // From an empty text to a row that lacks nothing but its closing: a reader that trusts the
    // text to begin with a tag or to end with one would run past its end.
    for (const char* attrs : {"x", "", "<ROW", "garbage text here", "<ROW ID=\"2\" VERSION=\"1\""}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(server.Database().Handle(),
                                     "UPDATE record SET attrs = ? WHERE book = 'REFINRATE' AND id = 2", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite copy the text, and -1 lets it measure the length up to the
        // NUL.
        sqlite3_bind_text(st, 1, attrs, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="2"/>)").Error(),
                  "Повреждена запись справочника REFINRATE ID=2")
            << attrs;
        // The version sent is the right one, so the damage is what stops the change. Just the kind
        // of reply is checked here, not its text.
        EXPECT_EQ(
            Ask(server, R"(<REFERENCE action="change_parent" ref_name="REFINRATE" ID="2" VERSION="1" PARENT_ID=""/>)")
                .Name(),
            "ERROR")
            << attrs;
    }
}

TEST(RobustnessTest, ARefusedInsertOrUpdateLeavesNothingForAHandlerThatGoesOn)
{
    TAppServer server;
    // Fresh IDs are taken for the record and its new detail rows before the
    // repeated attribute refuses the record.
    server.RegisterAction("GOODS", "try", [](pugi::xml_node request, TAppServer& s) -> std::string {
        // The handler swallows the refusal and answers normally, so for the server the request has
        // succeeded and nothing is rolled back on its account. The insert or update has to undo
        // its own part before it throws.
        try {
            if (std::string_view(request.attribute("WHAT").value()) == "insert")
                s.InsertRecord("GOODS", request.first_child());
            else
                s.UpdateRecord("REFINRATE", request.first_child());
        } catch (const EAppServerError&) {
            // TRIED is set on this path alone. If the record were accepted, the reply would lack
            // it and the check for "1" would fail.
            return "<RESULT TRIED=\"1\"/>";
        }
        return "<RESULT/>";
    });
    const std::string before = Snapshot(server);
    // pugixml keeps a repeated attribute without an error, so the request is parsed and gets as
    // far as the handler.
    EXPECT_EQ(
        Ask(server,
            R"(<GOODS action="try" WHAT="insert"><GOODS ID="-1" A="1" A="2"><ITEMS><ROW ID="-2"/></ITEMS></GOODS></GOODS>)")
            .Attr("TRIED"),
        "1");
    // The record and its version are valid and the detail row is new, so the repeated A is the
    // sole reason for the refusal.
    EXPECT_EQ(
        Ask(server,
            R"(<GOODS action="try" WHAT="update"><REFINRATE ID="2" VERSION="1" A="1" A="2"><ITEMS><ROW ID="-2"/></ITEMS></REFINRATE></GOODS>)")
            .Attr("TRIED"),
        "1");
    EXPECT_EQ(Snapshot(server), before);
}

TEST(RobustnessTest, AnEmptyTextIsBoundAsTextNotAsNull)
{
    TDatabase db("");
    db.ExecScript("CREATE TABLE t(value TEXT NOT NULL)");
    TStatement insert(db, "INSERT INTO t(value) VALUES (?)");
    // A default string_view has a null data pointer, and sqlite3_bind_text binds NULL for a null
    // pointer, which the NOT NULL column would refuse. The second insert passes an empty view with
    // a real pointer; both have to store the same.
    insert.Bind(1, std::string_view()).Exec();
    insert.Bind(1, std::string_view("", 0)).Exec();
    TStatement count(db, "SELECT count(*) FROM t WHERE value = ''");
    ASSERT_TRUE(count.Step());
    // A NULL is not equal to '', so the count of 2 shows that both values were stored as text.
    EXPECT_EQ(count.Int(0), 2);
}

TEST(RobustnessTest, ADatabaseOfAnotherProgramIsLeftAlone)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("kadref_foreign_" + std::to_string(::getpid()) + ".db");
    // A file left over from an earlier run with the same process ID would make the CREATE TABLE
    // below fail.
    fs::remove(path);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES ('mine');", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Here user_version is left at SQLite's default of 0, as in a new database, so the table that
    // is already there has to give the file away.
    try {
        TAppServer server(path.string());
        ADD_FAILURE() << "opened a database of another program";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()), "База данных \"" + path.string() + "\" не является базой сервера Kadref");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string tables, journal;
    sqlite3_exec(
        db, "SELECT group_concat(name) FROM sqlite_master",
        [](void* out, int, char** values, char**) { return *static_cast<std::string*>(out) = values[0], 0; }, &tables,
        nullptr);
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) { return *static_cast<std::string*>(out) = values[0], 0; }, &journal,
        nullptr);
    sqlite3_close(db);
    // Just the foreign table is listed, so the server created none of its own before it refused
    // the file.
    EXPECT_EQ(tables, "notes");
    EXPECT_EQ(journal, "delete");
    fs::remove(path);

    // A file that is no database at all is refused and kept as it was.
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("plain text, not a database\n", f);
        std::fclose(f);
    }
    EXPECT_THROW(TAppServer(path.string()), EAppServerError);
    // The text written above is 26 characters and a line feed, 27 bytes. An unchanged size shows
    // that no database header or page was written over it.
    EXPECT_EQ(fs::file_size(path), 27u);
    fs::remove(path);
}

} // namespace
} // namespace appserver::test
