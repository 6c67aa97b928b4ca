// Store loads: paging, RECORD_COUNT and parameter filtering.
#include "tests/host/server/TestSupport.h"

namespace appserver::test {
namespace {

std::vector<std::string> Ids(const TReply& reply)
{
    std::vector<std::string> ids;
    for (const pugi::xml_node row : reply.Rows())
        ids.push_back(row.attribute("ID").value());
    return ids;
}

// Values are pasted in unescaped: tests can send bad text such as "ten", but params must already
// be XML and the other arguments must not contain quotes or markup.
std::string Load(const std::string& provider, const std::string& packet, const std::string& offset,
                 const std::string& params = {})
{
    return "<DATASTORE action=\"load\" provider=\"" + provider + "\" packet_size=\"" + packet + "\" offset=\"" +
           offset + "\">" + params + "</DATASTORE>";
}

TEST(StoreLoadTest, PacketSizeAndOffsetPageTheRowsInStoredOrder)
{
    TAppServer server;
    // The 18 sample refinancing rates carry IDs 1..18 in file order.
    struct TCase {
        const char* Packet;
        const char* Offset;
        // The IDs the page should hold. From offset 15 a packet of 5 finds just 16, 17 and 18, and
        // an offset of 18 or more gives an empty page, not an error.
        std::vector<std::string> Ids;
    } cases[] = {
        {"5", "0", {"1", "2", "3", "4", "5"}},
        {"5", "15", {"16", "17", "18"}},
        {"5", "18", {}},
        {"5", "100", {}},
        {"1", "17", {"18"}},
        {"0", "16", {"17", "18"}}, // 0 asks for every row from the offset
        {"-1", "16", {"17", "18"}},
        {"", "", {}}, // filled in below: every row
    };
    for (const TCase& c : cases) {
        const TReply reply = Ask(server, Load("REFINRATE", c.Packet, c.Offset));
        ASSERT_EQ(reply.Name(), "DATA") << reply.Error();
        EXPECT_EQ(reply.Attr("RECORD_COUNT"), "18") << "all matching rows, whatever the page";
        // The case with an empty packet and offset compares the number of rows alone, since its
        // Ids list is left empty.
        if (*c.Packet)
            EXPECT_EQ(Ids(reply), c.Ids) << c.Packet << "/" << c.Offset;
        else
            EXPECT_EQ(Ids(reply).size(), 18u);
    }
}

TEST(StoreLoadTest, RowsCarryEveryStoredAttributeButNoDetailContainers)
{
    TAppServer server;
    ASSERT_EQ(
        Ask(server,
            R"(<REFERENCE action="insert" ref_name="NOTE"><NOTE ID="5" A="1" B="два"><LINES><LINE X="1"/></LINES></NOTE></REFERENCE>)")
            .Name(),
        "RESULT");
    const TReply reply = Ask(server, LoadAll("NOTE"));
    const auto rows = reply.Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The stored NOTE comes back as ROW, with a VERSION the request did not give. The null
    // first_child at the end shows that LINES was left out.
    EXPECT_STREQ(rows[0].name(), "ROW");
    EXPECT_STREQ(rows[0].attribute("ID").value(), "5");
    EXPECT_STREQ(rows[0].attribute("VERSION").value(), "1");
    EXPECT_STREQ(rows[0].attribute("A").value(), "1");
    EXPECT_STREQ(rows[0].attribute("B").value(), "два");
    EXPECT_FALSE(rows[0].first_child());
}

TEST(StoreLoadTest, ParamsFilterByAttributeEquality)
{
    TAppServer server;
    // Expected counts computed from the full load, so the test follows the sample data.
    const TReply all = Ask(server, LoadAll("ORG"));
    const auto count = [&](auto pred) {
        std::size_t n = 0;
        for (const pugi::xml_node row : all.Rows())
            n += pred(row) ? 1 : 0;
        return std::to_string(n);
    };
    const auto is = [](pugi::xml_node row, const char* name, const char* value) {
        return std::string(row.attribute(name).value()) == value;
    };
    struct TCase {
        std::string Params;
        std::string Count;
    } cases[] = {
        {R"(<PARAM NAME="TERRITORY_ID" VALUE="2"/>)", count([&](auto r) { return is(r, "TERRITORY_ID", "2"); })},
        {R"(<PARAM NAME="TERRITORY_ID" VALUE="2"/><PARAM NAME="PPO_ID" VALUE="2"/>)",
         count([&](auto r) { return is(r, "TERRITORY_ID", "2") && is(r, "PPO_ID", "2"); })},
        {R"(<PARAM NAME="TERRITORY_ID" VALUE=""/>)", all.Attr("RECORD_COUNT")}, // empty value: no limit
        {R"(<PARAM NAME="TERRITORY_ID" VALUE="2 "/>)", "0"},                    // equality, not a prefix or a trim
        {R"(<PARAM NAME="TERRITORY"  VALUE="2"/>)", "0"},                       // a name, not a suffix of one
        {R"(<PARAM NAME="NO_SUCH_FIELD" VALUE="1"/>)", "0"},
        {R"(<PARAM NAME="CAPTION" VALUE="ООО «Северный лес»"/>)", "1"},
    };
    // Guards the table itself: the first filter has to match something and adding PPO_ID has to
    // narrow it; otherwise a server that ignored the second PARAM would pass.
    ASSERT_NE(cases[0].Count, "0");
    ASSERT_NE(cases[1].Count, cases[0].Count);
    for (const TCase& c : cases) {
        const TReply reply = Ask(server, Load("ORG", "-1", "0", c.Params));
        EXPECT_EQ(reply.Attr("RECORD_COUNT"), c.Count) << c.Params;
        EXPECT_EQ(std::to_string(reply.Rows().size()), c.Count) << c.Params;
    }
    // Paging applies to the filtered rows.
    const TReply page = Ask(server, Load("ORG", "2", "1", R"(<PARAM NAME="TERRITORY_ID" VALUE="2"/>)"));
    // RECORD_COUNT covers the filtered rows before paging. Two rows from offset 1 mean that the
    // sample needs at least three organizations in territory 2.
    EXPECT_EQ(page.Attr("RECORD_COUNT"), cases[0].Count);
    ASSERT_EQ(page.Rows().size(), 2u);
    for (const pugi::xml_node row : page.Rows())
        EXPECT_STREQ(row.attribute("TERRITORY_ID").value(), "2");
}

TEST(StoreLoadTest, BadPagingIsRefused)
{
    TAppServer server;
    // A packet of -1 is valid and asks for every row, but an offset of -1 is refused, as is a
    // packet size that is not a number.
    EXPECT_EQ(Ask(server, Load("REFINRATE", "ten", "0")).Error(), "Неверный размер пакета: \"ten\"");
    EXPECT_EQ(Ask(server, Load("REFINRATE", "10", "-1")).Error(), "Неверное смещение пакета: \"-1\"");
}

TEST(StoreLoadTest, AnEmptyBookLoadsNoRows)
{
    TAppServer server;
    // A book without records is not an error: the reply is an ordinary DATA with a count of 0.
    const TReply reply = Ask(server, LoadAll("NOTHING_HERE"));
    EXPECT_EQ(reply.Name(), "DATA");
    EXPECT_EQ(reply.Attr("RECORD_COUNT"), "0");
    EXPECT_TRUE(reply.Rows().empty());
}

TEST(StoreLoadTest, ProviderHandlerGivesAParameterItsOwnMeaning)
{
    TAppServer server;
    // ONLY_RATES_ABOVE is not an attribute: the provider reads it itself; other PARAMs still filter.
    server.RegisterAction("REFINRATE", "load", [](pugi::xml_node request, TAppServer& s) {
        // Stays 0 if the parameter is absent, which lets any positive rate through. If it is
        // repeated, the last one counts.
        double above = 0;
        for (const pugi::xml_node p : request.children("PARAM"))
            if (std::string(p.attribute("NAME").value()) == "ONLY_RATES_ABOVE")
                above = std::stod(p.attribute("VALUE").value());
        // The third argument names parameters that the built-in filter leaves alone. Without it
        // ONLY_RATES_ABOVE would be compared with an attribute no row has, and nothing would
        // match. The predicate does that filtering instead, with a strict comparison: a rate of
        // exactly 17 is out.
        return s.StoreLoad("REFINRATE", request, {"ONLY_RATES_ABOVE"},
                           [above](pugi::xml_node row) { return std::stod(row.attribute("RATE").value()) > above; });
    });
    const TReply reply = Ask(server, Load("REFINRATE", "2", "0", R"(<PARAM NAME="ONLY_RATES_ABOVE" VALUE="17"/>)"));
    // Sample rates above 17: 20 (2022), 18 (2024), 21, 20 (2025), 18 (2025).
    EXPECT_EQ(reply.Attr("RECORD_COUNT"), "5");
    // Five rates match but the packet is 2, so the predicate has to work before counting and
    // paging, not on the finished page.
    ASSERT_EQ(reply.Rows().size(), 2u);
    EXPECT_STREQ(reply.Rows()[0].attribute("RATE").value(), "20");
}

// The reply of the row form put back together: its head with the rows inside.
std::string Joined(const std::string& head, const std::vector<std::string>& rows)
{
    if (rows.empty())
        return head;
    // The head is a self-closing element. Cutting its last two characters, slash and bracket, and
    // adding the bracket back turns it into an opening tag for the rows.
    std::string text = head.substr(0, head.size() - 2) + ">";
    for (const std::string& row : rows)
        text += row;
    return text + "</DATA>";
}

TEST(StoreLoadTest, RowFormAnswersWhatTheTextAnswers)
{
    TAppServer server;
    const std::vector<std::string> requests = {
        LoadAll("REFINRATE"),
        Load("REFINRATE", "5", "15"),
        Load("REFINRATE", "5", "100"),
        Load("ORG", "-1", "0", R"(<PARAM NAME="TERRITORY_ID" VALUE="2"/>)"),
        Load("ORG", "2", "1", R"(<PARAM NAME="TERRITORY_ID" VALUE="2"/>)"),
        Load("ORG", "-1", "0", R"(<PARAM NAME="1BAD" VALUE="2"/>)"),
        LoadAll("NOTHING_HERE"),
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        std::vector<std::string> rows;
        // Stays -1 unless the server announces a row count, which it need not do, so it is
        // compared below only when it came. It is the number of rows handed out, not RECORD_COUNT:
        // 3 and 18 for a packet of 5 from offset 15.
        std::int64_t expected = -1;
        std::string head;
        const auto result = server.HandleRows(
            request,
            [&](std::string_view row) {
                rows.emplace_back(row);
                return true;
            },
            head, [&](std::int64_t count) { expected = count; });
        ASSERT_EQ(result, TAppServer::TRowsReply::Rows) << head;
        // An exact comparison of the text, attribute order and spacing included.
        EXPECT_EQ(Joined(head, rows), server.Handle(request));
        if (expected >= 0) {
            EXPECT_EQ(expected, static_cast<std::int64_t>(rows.size()));
        }
    }
}

TEST(StoreLoadTest, RowFormLeavesOtherRequestsToTheText)
{
    TAppServer server;
    server.KeepRequests(100);
    std::string head;
    int rows = 0;
    const auto count = [&](std::string_view) { return ++rows, true; };
    // Not a load, not XML, a hook, a book's own load: nothing done, nothing logged.
    server.TakeRequests();
    EXPECT_EQ(server.HandleRows(R"(<SYSTEM action="get_session"/>)", count, head), TAppServer::TRowsReply::NotRows);
    EXPECT_EQ(server.HandleRows("<DATASTORE", count, head), TAppServer::TRowsReply::NotRows);
    server.ReplyOnce("REFINRATE", "load", R"(<DATA RECORD_COUNT="0"/>)");
    // The row form declines without using up the prepared reply: the Handle on the next line still
    // gets it.
    EXPECT_EQ(server.HandleRows(LoadAll("REFINRATE"), count, head), TAppServer::TRowsReply::NotRows);
    EXPECT_EQ(server.Handle(LoadAll("REFINRATE")), R"(<DATA RECORD_COUNT="0"/>)");
    // A registered text load makes the row form decline even if it does nothing but call
    // StoreLoad.
    server.RegisterAction("ORG", "load",
                          [](pugi::xml_node request, TAppServer& s) { return s.StoreLoad("ORG", request); });
    EXPECT_EQ(server.HandleRows(LoadAll("ORG"), count, head), TAppServer::TRowsReply::NotRows);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(server.TakeRequests().size(), 1u); // the Handle above
    // A refused load fails with the text's ERROR; a visitor that stops ends it.
    EXPECT_EQ(server.HandleRows(Load("REFINRATE", "ten", "0"), count, head), TAppServer::TRowsReply::Failed);
    EXPECT_EQ(head, server.Handle(Load("REFINRATE", "ten", "0")));
    EXPECT_EQ(server.HandleRows(
                  LoadAll("REFINRATE"), [&](std::string_view) { return ++rows < 3; }, head),
              TAppServer::TRowsReply::Stopped);
    // The visitor returned true for rows 1 and 2 and false for row 3, and none came after that. As
    // the counter stood at 0 before, the refused load above visited no rows either.
    EXPECT_EQ(rows, 3);
}

} // namespace
} // namespace appserver::test
