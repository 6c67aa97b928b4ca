// What trying to break the server found: text that is not UTF-8, IDs that
// used up the installation's range, a database of another program taken for
// ours, readers waiting behind a writer, and error texts that were cut or
// echoed whole.
#include "tests/host/server/TestSupport.h"

#include "host/server/XmlText.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace appserver::test {
namespace {

namespace fs = std::filesystem;

// Returns the first column of the last row, since the callback overwrites the text for each row.
// NULL becomes an empty string, and so does a statement that fails or has no rows, because the
// result code is not looked at.
std::string Query(sqlite3* db, const char* sql)
{
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* to, int, char** values, char**) {
            *static_cast<std::string*>(to) = values[0] ? values[0] : "";
            // Zero tells sqlite3_exec to go on; any other value would abort the statement.
            return 0;
        },
        &out, nullptr);
    return out;
}

TEST(RobustnessFindingsTest, AFullInMemoryDatabaseRefusesTheRequestAndKeepsWhatItHad)
{
    TAppServer server;
    sqlite3* db = server.Database().Handle();
    // Room for a few more pages only.
    sqlite3_int64 limit =
        std::stoll(Query(db, "PRAGMA page_count")) * std::stoll(Query(db, "PRAGMA page_size")) + 64 * 1024;
    // The limit is in bytes: the present size, pages times page size, plus 65536. With
    // descriptions of 20000 characters that leaves room for about three inserts, so the database
    // fills up within a few rounds.
    ASSERT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit), SQLITE_OK);
    const std::string insert = R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="1" DESCRIPTION=")" +
                               std::string(20000, 'x') + R"("/></REFERENCE>)";
    TReply reply = Ask(server, insert);
    std::string before;
    // The snapshot is taken ahead of each insert, so when the loop ends it holds the state right
    // before the refused one. At least one insert has to succeed, or the snapshot stays empty and
    // the comparison fails. The bound of 100 ends the loop if the limit never takes effect, and
    // the assertion after it then reports that.
    for (int i = 0; i < 100 && reply.Name() == "RESULT"; ++i) {
        before = Snapshot(server);
        reply = Ask(server, insert);
    }
    ASSERT_EQ(reply.Name(), "ERROR");
    // rfind with position 0 matches at the start of the text only, so the detail after the colon
    // is left open.
    EXPECT_EQ(reply.Error().rfind("База данных заполнена, изменение не сохранено: ", 0), 0u) << reply.Error();
    EXPECT_EQ(Snapshot(server), before);
    // SQLite is in autocommit mode exactly when no BEGIN is pending, so 1 shows that the failed
    // insert was rolled back completely.
    EXPECT_EQ(sqlite3_get_autocommit(db), 1) << "no transaction is left open";
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="1"/>)").Name(), "REFINRATE");
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="1" VERSION="1"/>)").Name(), "RESULT")
        << "what needs no more room still goes";
}

TEST(RobustnessFindingsTest, TextThatIsNotUtf8IsRefusedNamingTheBookAndAttribute)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    // The first literal is split after \xff because a hex escape swallows all hex digits that
    // follow, and b is one. In the others, c3 announces a continuation byte but 28 is a plain
    // parenthesis; ed a0 80 would decode to U+D800; c0 af spells the slash, U+002F, in two bytes
    // where one is enough; fe never occurs in UTF-8.
    const struct {
        std::string Request, Error;
    } cases[] = {
        {"<REFERENCE action=\"insert\" ref_name=\"REFINRATE\"><REFINRATE ID=\"-1\" DESCRIPTION=\"a\xff"
         "b\"/></REFERENCE>",
         "Текст не в кодировке UTF-8: справочник REFINRATE, атрибут DESCRIPTION элемента REFINRATE"},
        {"<REFERENCE action=\"update\" ref_name=\"REFINRATE\"><REFINRATE ID=\"2\" VERSION=\"1\"><ITEMS>"
         "<ROW NOTE=\"\xc3\x28\"/></ITEMS></REFINRATE></REFERENCE>",
         "Текст не в кодировке UTF-8: справочник REFINRATE, атрибут NOTE элемента ROW"},
        // A surrogate written in UTF-8 and an overlong form are no UTF-8 either.
        {"<TASK><REFERENCE action=\"insert\" ref_name=\"GOODS\"><GOODS CAPTION=\"\xed\xa0\x80\"/></REFERENCE></TASK>",
         "Текст не в кодировке UTF-8: справочник GOODS, атрибут CAPTION элемента GOODS"},
        {"<REFERENCE action=\"insert\" ref_name=\"GOODS\"><GOODS>\xc0\xaf</GOODS></REFERENCE>",
         "Текст не в кодировке UTF-8: справочник GOODS, текст элемента GOODS"},
        {"<SYSTEM action=\"save_layout\" KEY=\"grid\" VALUE=\"\xfe\"/>",
         "Текст не в кодировке UTF-8: справочник SYSTEM, атрибут VALUE элемента SYSTEM"},
    };
    for (const auto& c : cases) {
        const TReply reply = Ask(server, c.Request);
        EXPECT_EQ(reply.Error(), c.Error);
        // Compared after each case, so a refusal that stored something is reported with the
        // request that did it.
        EXPECT_EQ(Snapshot(server), before);
    }
    // Cyrillic and characters beyond the first plane are UTF-8.
    EXPECT_EQ(Ask(server, "<REFERENCE action=\"insert\" ref_name=\"GOODS\"><GOODS CAPTION=\"Ставка \xf0\x9f\x98\x80\"/>"
                          "</REFERENCE>")
                  .Name(),
              "RESULT");

    // A data file is refused the same way, and loads nothing.
    const std::string loaded = Snapshot(server);
    // Without an exception the flow reaches ADD_FAILURE, so a silent load fails the test. The
    // expected message puts the file name in front and the book and ID of the row behind.
    try {
        server.LoadDataText("<DATA book=\"REFINRATE\"><ROW ID=\"7\" DESCRIPTION=\"\xff\"/></DATA>", "refinrates.xml");
        ADD_FAILURE() << "loaded text that is not UTF-8";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()), "refinrates.xml: Текст не в кодировке UTF-8: справочник REFINRATE, атрибут "
                                         "DESCRIPTION элемента ROW (REFINRATE ID=7)");
    }
    EXPECT_EQ(Snapshot(server), loaded);
}

TEST(RobustnessFindingsTest, KeptIdsDoNotUseUpTheInstallationsRange)
{
    TAppServer server;
    // The ID is spliced in as text so that a case can send an empty one. A positive ID is kept as
    // typed; -1, -5, 0 and the empty ID each ask for a new one.
    const auto insert = [&](const std::string& id) {
        return Ask(server, "<REFERENCE action=\"insert\" ref_name=\"GOODS\"><GOODS ID=\"" + id +
                               "\" CAPTION=\"x\"/></REFERENCE>");
    };
    // The last ID of prefix 1, typed and loaded, and the next ones of the sequence.
    EXPECT_EQ(insert("1999999999").Attr("ID"), "1999999999");
    server.LoadDataText("<DATA book=\"UNITS\"><ROW ID=\"1999999998\"/></DATA>", "units.xml");
    const TReply first = insert("-1");
    ASSERT_EQ(first.Name(), "RESULT") << first.Error();
    const std::int64_t next = std::stoll(first.Attr("ID"));
    // The prefix is the billions digit: next / 1'000'000'000 is 1 for IDs from 1000000000 to
    // 1999999999. The comparison after it shows that the sequence did not jump to the kept IDs at
    // the top of the range.
    EXPECT_EQ(next / 1'000'000'000, 1);
    EXPECT_LT(next, 1999999998);
    // An ID the sequence reaches is stepped over, in any book.
    EXPECT_EQ(insert(std::to_string(next + 1)).Name(), "RESULT");
    server.LoadDataText("<DATA book=\"UNITS\"><ROW ID=\"" + std::to_string(next + 2) + "\"/></DATA>", "units.xml");
    // next + 1 is taken in GOODS and next + 2 in UNITS, yet an insert into GOODS skips both. IDs
    // are therefore unique across books, not just within one.
    EXPECT_EQ(insert("0").Attr("ID"), std::to_string(next + 3));
    EXPECT_EQ(insert("").Attr("ID"), std::to_string(next + 4));
    // A block of generated records steps over taken IDs too.
    EXPECT_EQ(insert(std::to_string(next + 7)).Name(), "RESULT");
    // The block is taken in one piece. After next + 4 a run of five would start at next + 5 and
    // hit the taken next + 7, so it moves to next + 8 through next + 12. The insert below then
    // gets next + 13; filling the gaps singly would have given next + 11.
    EXPECT_EQ(server.Generate("refinrates", 5), 5);
    EXPECT_EQ(insert("-5").Attr("ID"), std::to_string(next + 13));
}

TEST(RobustnessFindingsTest, DataFilesWithANegativeIdAreRefused)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    // The process ID in the name keeps test processes that run at the same time out of each
    // other's directory.
    const fs::path dir = fs::temp_directory_path() / ("kadref_negative_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Mode "w" truncates, so the second call replaces the first text and the directory holds one
    // data file throughout. ASSERT_TRUE needs a function returning void, and on failure it leaves
    // the lambda, not the test.
    const auto write = [&](const std::string& text) {
        std::FILE* f = std::fopen((dir / "units.xml").c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    // The sound row comes first on purpose: the unchanged snapshot shows that ID 5 is not kept
    // when a later row of the file is refused.
    write("<DATA book=\"UNITS\"><ROW ID=\"5\"/><ROW ID=\"-3\"/></DATA>");
    try {
        server.LoadDataDir(dir.string());
        ADD_FAILURE() << "loaded a row with a negative ID";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()), "units.xml: отрицательный ID у сохраненной записи: UNITS ID=-3");
    }
    EXPECT_EQ(Snapshot(server), before);
    write("<DATA book=\"UNITS\"><ROW ID=\"0\" NAME=\"нет\"/></DATA>");
    // An ID of 0 in a data file is kept as it stands, unlike in an insert request, where 0 asks
    // for a new ID.
    server.LoadDataDir(dir.string());
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="UNITS" ID="0"/>)").Attr("NAME"), "нет");
    fs::remove_all(dir);
}

TEST(RobustnessFindingsTest, AStoredRowThatIsNotOneElementIsReportedByAListLoad)
{
    TAppServer server;
    // In turn: two elements side by side, no XML at all, a tag that is not closed, an element of
    // another name, and a row with a child element. Each text overwrites the one before it in the
    // same record. They go in by plain SQL, which bypasses the server's own writing of records.
    for (const char* attrs : {"<ROW ID=\"2\" VERSION=\"1\"/><ROW ID=\"99\" VERSION=\"1\"/>", "garbage", "<ROW ID=\"2\"",
                              "<ROWS ID=\"2\"/>", "<ROW ID=\"2\"><X/></ROW>"}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(server.Database().Handle(),
                                     "UPDATE record SET attrs = ? WHERE book = 'REFINRATE' AND id = 2", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(st, 1, attrs, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        // Asked once for the full list and once in packets of three, so that neither way of
        // loading passes over the damaged row.
        for (const std::string& request :
             {LoadAll("REFINRATE"), std::string(R"(<DATASTORE action="load" provider="REFINRATE" packet_size="3"/>)")})
            EXPECT_EQ(Ask(server, request).Error(), "Повреждена запись справочника REFINRATE ID=2") << attrs;
    }
}

TEST(RobustnessFindingsTest, ErrorTextsShowABoundedReadableExcerpt)
{
    TAppServer server;
    // A junk element name of 1 MB is not echoed whole.
    const std::string junk(1'000'000, 'J');
    const TReply reply = Ask(server, "<" + junk + " action=\"x\"/>");
    ASSERT_TRUE(reply.IsError());
    // size() counts bytes, so the bound also covers the Cyrillic letters, which take two bytes
    // each.
    EXPECT_LT(reply.Error().size(), 1000u);
    EXPECT_TRUE(reply.Error().starts_with("Неизвестный запрос: JJJJ")) << reply.Error().substr(0, 100);
    EXPECT_NE(reply.Error().find("…"), std::string::npos);

    // Bytes that are no text are shown, not passed on: the reply stays one element of UTF-8.
    EXPECT_EQ(Excerpt(std::string("a\0b\xff", 4), 10), "a\\0b\\xFF");
    // The limit counts characters, not bytes: three Cyrillic letters are kept, which are six
    // bytes, and the ellipsis comes on top of them.
    EXPECT_EQ(Excerpt("Ставка", 3), "Ста…");
    const char text[] = "отказ\0 после NUL";
    // sizeof minus one drops the closing NUL but keeps the embedded one. Building the string from
    // the bare pointer would end it at that first NUL and test nothing.
    const std::string error = ErrorReply(std::string(text, sizeof text - 1));
    EXPECT_EQ(TReply(error).Error(), "отказ\\0 после NUL");
    EXPECT_TRUE(IsUtf8Text(ErrorReply("\xff\xfe")));
}

TEST(RobustnessFindingsTest, ADatabaseOfAnotherProgramWithOurSchemaVersionIsLeftAlone)
{
    // The file gets user_version 1 and a table of its own, so the number alone must not be enough
    // to take it for the server's database.
    TTempDb file("foreign1");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.Path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE notes(text TEXT); PRAGMA user_version = 1;", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // Measured after the connection is closed, when the table has been written to the file.
    const auto size = fs::file_size(file.Path);
    try {
        TAppServer server(file.Path.string());
        ADD_FAILURE() << "opened a database of another program";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()), "База данных \"" + file.Path.string() + "\" не является базой сервера Kadref");
    }
    EXPECT_EQ(fs::file_size(file.Path), size);
    EXPECT_FALSE(fs::exists(file.Path.string() + "-wal"));
    // Looked at through a plain connection, since the server refused the file. WAL mode is
    // recorded in the database file itself, so "delete" here shows that it was not switched over
    // before the refusal.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.Path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(Query(db, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Query(db, "PRAGMA application_id"), "0");
    EXPECT_EQ(Query(db, "SELECT group_concat(name) FROM sqlite_master"), "notes");
    sqlite3_close(db);
}

TEST(RobustnessFindingsTest, OurOwnDatabaseOpensAgainAlsoWhenWrittenBeforeTheApplicationId)
{
    TTempDb file("own");
    std::int64_t goods = 0; // the sample records, and the one written here
    {
        // Each server lives in its own block and is gone before the next one opens the file, so
        // what the next one counts was read from disk.
        TAppServer server(file.Path.string());
        Ask(server, R"(<REFERENCE action="insert" ref_name="GOODS"><GOODS CAPTION="свой"/></REFERENCE>)");
        goods = server.RecordCount("GOODS");
    }
    {
        TAppServer server(file.Path.string());
        // An equal count means that opening did not add the sample records a second time.
        EXPECT_EQ(server.RecordCount("GOODS"), goods);
        // As the first schema wrote it: no application id.
        server.Database().ExecScript("PRAGMA application_id = 0;");
    }
    TAppServer server(file.Path.string());
    EXPECT_EQ(server.RecordCount("GOODS"), goods);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.Path.c_str(), &db), SQLITE_OK);
    // The ID was cleared to 0 above, so another value here was put there by the last opening.
    EXPECT_NE(Query(db, "PRAGMA application_id"), "0");
    sqlite3_close(db);
}

TEST(RobustnessFindingsTest, ReadsDoNotWaitForAnotherConnectionsWrite)
{
    TTempDb file("busy");
    TAppServer first(file.Path.string());
    TAppServer second(file.Path.string());
    const std::int64_t goods = second.RecordCount("GOODS"); // the sample records
    // The first host is in the middle of a long write.
    first.Database().ExecScript("BEGIN IMMEDIATE");
    Ask(first, R"(<REFERENCE action="insert" ref_name="GOODS"><GOODS CAPTION="черновик"/></REFERENCE>)");

    const TReply list = Ask(second, LoadAll("REFINRATE"));
    EXPECT_EQ(list.Attr("RECORD_COUNT"), "18") << list.Error();
    EXPECT_EQ(Ask(second, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="2"/>)").Attr("ID"), "2");
    EXPECT_EQ(Ask(second, R"(<SYSTEM action="get_session"/>)").Name(), "SESSION");
    EXPECT_EQ(Ask(second, LoadAll("GOODS")).Attr("RECORD_COUNT"), std::to_string(goods)); // not yet committed
    // A write waits, and says in Russian why it gave up.
    EXPECT_EQ(Ask(second, R"(<REFERENCE action="insert" ref_name="GOODS"><GOODS CAPTION="x"/></REFERENCE>)").Error(),
              "База данных занята другим запросом (запись другого пользователя не завершилась за 5 с). Повторите "
              "действие позже.");
    // The count after this is one higher, not two: the draft is now visible, and the write that
    // gave up left nothing.
    first.Database().ExecScript("COMMIT");
    EXPECT_EQ(Ask(second, LoadAll("GOODS")).Attr("RECORD_COUNT"), std::to_string(goods + 1));
}

TEST(RobustnessFindingsTest, GeneratedRatesKeepToTheCalendarAndTheKernelsDates)
{
    TAppServer server;
    const std::string before = Snapshot(server);
    // One rate a day from 01.01.1990 to 31.12.9999 at most: 2923700 once reached "19.02.10000".
    try {
        // One more than the 2925592 days available, so the nearest wrong count is tested. It is
        // refused whole, not cut down to what fits.
        server.Generate("refinrates", 2925593);
        ADD_FAILURE() << "generated rates past 31.12.9999";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ставок по одной в день с 01.01.1990 не больше 2925592 (последняя дата 31.12.9999): 2925593");
    }
    EXPECT_EQ(Snapshot(server), before);

    // Day after day, 29 February of leap years included (1992, 2000).
    ASSERT_EQ(server.Generate("refinrates", 4000), 4000);
    std::vector<std::string> dates;
    // The book holds the sample rates too, so the generated ones are picked by the start of their
    // description. Returning true goes on to the next row. The checks by index below need the rows
    // to come in date order.
    server.ForEachRow("REFINRATE", [&](pugi::xml_node row) {
        if (std::string_view(row.attribute("DESCRIPTION").value()).starts_with("Ставка с "))
            dates.push_back(row.attribute("RATEDATE").value());
        return true;
    });
    ASSERT_EQ(dates.size(), 4000u);
    EXPECT_EQ(dates[0], "01.01.1990");
    // The index is the number of days after 01.01.1990. Two years of 365 days, 31 days of January
    // and 27 more make 788. The ten years to 2000 have 3652 days, and 59 more lead to index 3711,
    // 29.02.2000.
    EXPECT_EQ(dates[788], "28.02.1992");
    EXPECT_EQ(dates[789], "29.02.1992");
    EXPECT_EQ(dates[3711], "29.02.2000");
    EXPECT_EQ(dates[3712], "01.03.2000");
    EXPECT_EQ(dates[3999], "13.12.2000");
}

} // namespace
} // namespace appserver::test
