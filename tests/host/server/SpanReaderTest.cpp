// Rows of a book read by several connections side by side: the rows and
// their order are those of one read, wherever the spans fall.
#include "host/server/SpanReader.h"

#include "tests/host/server/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace appserver::test {
namespace {

struct TRead {
    std::vector<std::string> Rows;
    std::vector<std::int64_t> Ids;
    std::vector<bool> Good;
};

// A file of notes with IDs 1..count, every tenth followed by a record of
// another book, so that a book's seq range has gaps.
void WriteNotes(const TTempDb& db, int count)
{
    TAppServer server(db.Path.string());
    TTransaction tx(server.Database());
    for (int i = 1; i <= count; ++i) {
        TStatement st(server.Database(), "INSERT INTO record(book, id, version, attrs) VALUES (?, ?, 1, ?)");
        const std::string row = "<ROW ID=\"" + std::to_string(i) + "\" NAME=\"Запись " + std::to_string(i) + "\"/>";
        st.Bind(1, std::string_view("NOTE")).Bind(2, i).Bind(3, row).Exec();
        if (i % 10 == 0) {
            TStatement other(server.Database(), "INSERT INTO record(book, id, version, attrs) VALUES (?, ?, 1, ?)");
            other.Bind(1, std::string_view("OTHER")).Bind(2, i).Bind(3, std::string_view("<ROW/>")).Exec();
        }
    }
    tx.Commit();
}

// The seq range of the book's records and their count.
std::vector<std::int64_t> Range(const TTempDb& db, const std::string& book)
{
    TAppServer server(db.Path.string(), false);
    TStatement st(server.Database(), "SELECT min(seq), max(seq), count(*) FROM record WHERE book = ?");
    st.Bind(1, book).Step();
    return {st.Int(0), st.Int(1), st.Int(2)};
}

TRead ReadAll(TSpanReader& reader)
{
    TRead out;
    std::string_view attrs;
    std::int64_t id = 0;
    bool good = false;
    while (reader.Next(attrs, id, good)) {
        out.Rows.emplace_back(attrs);
        out.Ids.push_back(id);
        out.Good.push_back(good);
    }
    return out;
}

TEST(SpanReaderTest, ReadersSideBySideHandOutTheRowsInStoredOrder)
{
    TTempDb db("spans");
    const int count = 5 * static_cast<int>(TSpanReader::kSpanRows) + 37;
    WriteNotes(db, count);
    const std::vector<std::int64_t> range = Range(db, "NOTE");
    ASSERT_EQ(range[2], count);
    std::vector<std::string> expected;
    for (int i = 1; i <= count; ++i)
        expected.push_back("<ROW ID=\"" + std::to_string(i) + "\" NAME=\"Запись " + std::to_string(i) + "\"/>");
    // Readers more than spans, as many, fewer; a count told too small or
    // too large only changes how the range is cut.
    struct TCase {
        std::size_t Readers;
        std::int64_t Told;
    } cases[] = {{1, count}, {2, count}, {3, count}, {64, count}, {3, 1}, {3, count * 40}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Readers) + " readers, told " + std::to_string(c.Told));
        TSpanReader reader(db.Path.string(), "NOTE", range[0], range[1], c.Told, c.Readers);
        const TRead read = ReadAll(reader);
        EXPECT_EQ(read.Rows, expected);
        ASSERT_EQ(read.Ids.size(), expected.size());
        EXPECT_EQ(read.Ids.front(), 1);
        EXPECT_EQ(read.Ids.back(), count);
        std::string_view attrs;
        std::int64_t id = 0;
        bool good = false;
        EXPECT_FALSE(reader.Next(attrs, id, good)) << "after the last row";
    }
    // An empty range reads nothing.
    TSpanReader none(db.Path.string(), "NOTE", 10, 9, 0, 3);
    EXPECT_TRUE(ReadAll(none).Rows.empty());
}

bool EndsWithSeven(std::string_view attrs)
{
    return attrs.find("7\"/>") == std::string_view::npos;
}

TEST(SpanReaderTest, TheCheckMarksRowsAndFailuresComeWhereTheirSpanDoes)
{
    TTempDb db("spans_check");
    WriteNotes(db, 3000);
    const std::vector<std::int64_t> range = Range(db, "NOTE");
    {
        TSpanReader reader(db.Path.string(), "NOTE", range[0], range[1], range[2], 3, EndsWithSeven);
        const TRead read = ReadAll(reader);
        ASSERT_EQ(read.Ids.size(), 3000u);
        for (std::size_t i = 0; i < read.Ids.size(); ++i)
            EXPECT_EQ(read.Good[i], read.Ids[i] % 10 != 7) << read.Ids[i];
    }
    // A file that cannot be read: the failure comes with the first row asked for.
    try {
        TSpanReader reader((db.Path.string() + ".missing"), "NOTE", range[0], range[1], range[2], 3);
        ReadAll(reader);
        FAIL() << "no error";
    } catch (const EAppServerError& e) {
        EXPECT_NE(std::string(e.what()).find("Ошибка базы данных (чтение строк)"), std::string::npos) << e.what();
    }
    // A reader left before its last row stops its connections.
    for (int taken : {0, 1, 700}) {
        TSpanReader reader(db.Path.string(), "NOTE", range[0], range[1], range[2], 3);
        std::string_view attrs;
        std::int64_t id = 0;
        bool good = false;
        for (int i = 0; i < taken; ++i)
            ASSERT_TRUE(reader.Next(attrs, id, good));
    }
}

TEST(SpanReaderTest, AServerLoadReadSideBySideIsTheLoadReadByOne)
{
    // Organizations with their access levels (the row load edits rows),
    // records of other books among them.
    TTempDb db("spans_orgs");
    {
        TAppServer server(db.Path.string());
        server.Generate("orgs", 1500);
        Ask(server, R"(<REFERENCE action="insert" ref_name="NOTE"><NOTE ID="5" A="1"/></REFERENCE>)");
        server.Generate("orgs", 700);
    }
    TAppServer server(db.Path.string(), false);
    const auto load = [&](const std::string& request) {
        std::vector<std::string> rows;
        std::string head;
        std::int64_t expected = -1;
        const auto result = server.HandleRows(
            request,
            [&](std::string_view row) {
                rows.emplace_back(row);
                return true;
            },
            head, [&](std::int64_t n) { expected = n; });
        EXPECT_EQ(result, TAppServer::TRowsReply::Rows) << head;
        rows.push_back(head + " " + std::to_string(expected));
        return rows;
    };
    server.SetParallelReads(0, 1);
    const std::vector<std::string> one = load(LoadAll("ORG"));
    ASSERT_GT(one.size(), 2200u);
    for (std::size_t readers : {1, 3}) {
        server.SetParallelReads(readers, 1);
        EXPECT_EQ(load(LoadAll("ORG")), one) << readers << " readers";
    }
    // A book's own load that writes before it reads sees what it wrote.
    bool written = false;
    server.RegisterRowLoad(
        "NOTE", [&written](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit, const TRowCount& expect) {
            if (!written) {
                TStatement st(srv.Database(), "INSERT INTO record(book, id, version, attrs) VALUES ('NOTE', 77, 1, ?)");
                st.Bind(1, std::string_view("<ROW ID=\"77\"/>")).Exec();
                written = true;
            }
            return srv.StoreLoadRows("NOTE", request, visit, {}, {}, expect);
        });
    server.SetParallelReads(3, 1);
    const std::vector<std::string> notes = load(LoadAll("NOTE"));
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1], R"(<ROW ID="77"/>)");
    EXPECT_EQ(notes[2], R"(<DATA RECORD_COUNT="2"/> 2)");
    // A stored row that is not one row element is refused as the single read refuses it.
    {
        TStatement st(server.Database(),
                      "UPDATE record SET attrs = '<ROW ID=\"9\"><X/></ROW>' WHERE seq = "
                      "(SELECT seq FROM record WHERE book = 'ORG' ORDER BY seq LIMIT 1 OFFSET 1000)");
        st.Exec();
    }
    std::vector<std::string> refusals;
    for (std::size_t readers : {0, 3}) {
        server.SetParallelReads(readers, 1);
        std::string head;
        EXPECT_EQ(server.HandleRows(
                      LoadAll("ORG"), [](std::string_view) { return true; }, head),
                  TAppServer::TRowsReply::Failed);
        refusals.push_back(head);
    }
    EXPECT_EQ(refusals[0], refusals[1]);
    EXPECT_NE(refusals[0].find("Повреждена запись справочника ORG ID="), std::string::npos) << refusals[0];
    // A visitor that stops ends the load, and the server goes on.
    int taken = 0;
    std::string head;
    EXPECT_EQ(server.HandleRows(
                  LoadAll("REFINRATE"), [&](std::string_view) { return ++taken < 3; }, head),
              TAppServer::TRowsReply::Stopped);
    EXPECT_EQ(Ask(server, LoadAll("NOTE")).Name(), "DATA");
}

} // namespace
} // namespace appserver::test
