// The loads of the budget lines the transfer lines pick: the current
// budget's lines, narrowed by their filter parameters; the expense blanks.
#include "tests/host/server/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace appserver::test {
namespace {

// Builds load requests as XML text, sends them to an in-process server and compares the
// identifiers that come back. Load wraps the parameter fragments made by Param, and Ids sends the
// result and flattens the reply's rows into one string. The two filter tests are tables run
// against one server, while the last test goes through the reference insert and get instead.
// Server state such as the current budget lasts from one request to the next within a test.
std::string Load(const std::string& provider, const std::string& params)
{
    return "<DATASTORE action=\"load\" provider=\"" + provider + "\" packet_size=\"-1\" offset=\"0\">" + params +
           "</DATASTORE>";
}

// The value goes in unescaped, so it must not hold quotes, ampersands or angle brackets.
std::string Param(const std::string& name, const std::string& value)
{
    return "<PARAM NAME=\"" + name + "\" VALUE=\"" + value + "\"/>";
}

// Identifiers are joined in reply order, so a comparison such as "25201 25202 25203" checks the
// order of the rows as well as which ones came.
std::string Ids(TAppServer& server, const std::string& request)
{
    std::string ids;
    for (pugi::xml_node row : Ask(server, request).Rows())
        ids += std::string(ids.empty() ? "" : " ") + row.attribute("ID").value();
    return ids;
}

TEST(BudgetLineActionsTest, IncomeLinesOfTheBudgetAndOfOneCodeWhenFiltered)
{
    TAppServer server;
    struct TCase {
        const char* What;
        std::string Params;
        const char* Ids;
    };
    // The second and third rows send the same code and differ only in FILTERED: without it the
    // code is ignored and all three lines return.
    const TCase cases[] = {
        {"the current budget's", "", "25201 25202 25203"},
        {"of one code", Param("FILTERED", "1") + Param("FILTER_PURPOSEFULGRANTD_ID", "24001"), "25201"},
        {"the code without FILTERED", Param("FILTER_PURPOSEFULGRANTD_ID", "24001"), "25201 25202 25203"},
        {"a code without lines", Param("FILTERED", "1") + Param("FILTER_PURPOSEFULGRANTD_ID", "1"), ""},
        {"a line's coordinates do not filter", Param("FILTERED", "1") + Param("KD_CODE", "0"), "25201 25202 25203"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ids(server, Load("INCBUDGET", c.Params)), c.Ids) << c.What;
    // Switched only after the table, whose rows expect the first budget's lines.
    server.SetBudget(13);
    EXPECT_EQ(Ids(server, Load("INCBUDGET", "")), "25204");
}

TEST(BudgetLineActionsTest, ExpenseLinesOfTheBudgetByBlankAndCodeAndTheBlanksApart)
{
    TAppServer server;
    struct TCase {
        const char* What;
        std::string Params;
        const char* Ids;
    };
    // Unlike the income lines, the code filter works here without FILTERED. ESTIMATES=1 changes
    // what is listed: the blanks 1 and 2 instead of the 251xx lines.
    const TCase cases[] = {
        {"the current budget's lines", "", "25101 25102 25103"},
        {"of one code", Param("FILTER_PURPOSEFULGRANT_ID", "24001"), "25101"},
        {"of one blank", Param("ESTIMATE_ID", "2"), "25103"},
        {"of a blank and a code", Param("ESTIMATE_ID", "1") + Param("FILTER_PURPOSEFULGRANT_ID", "24004"), ""},
        {"the blanks", Param("ESTIMATES", "1"), "1 2"},
        {"coordinates do not filter", Param("KFSR_CODE", "0"), "25101 25102 25103"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ids(server, Load("ESTIMATE", c.Params)), c.Ids) << c.What;
}

TEST(BudgetLineActionsTest, ALineRecordIsStoredAndReadBackAsItCame)
{
    TAppServer server;
    const TReply saved =
        Ask(server, R"(<REFERENCE action="insert" ref_name="PURPOSEFULGRANT_AIMS">)"
                    R"(<PURPOSEFULGRANT_AIMS ID="-5" PAY_BUDGET_ID="13" PAY_ID="10" REC_BUDGET_ID="12")"
                    R"( REC_ID="1" PURPOSEFULGRANT_ID="24001" TORETKD_CODE="1" LINE_TYPE="0"/></REFERENCE>)");
    // The record was sent with ID -5; the read back must use the identifier from the reply.
    const std::string id = saved.Attr("ID");
    ASSERT_FALSE(id.empty());
    const TReply got = Ask(server, R"(<REFERENCE action="get" ref_name="PURPOSEFULGRANT_AIMS" ID=")" + id + R"("/>)");
    ASSERT_FALSE(got.IsError()) << got.Error();
    // Takes the record whether it comes wrapped in a root element or is the root itself.
    const pugi::xml_node record = got.Root.first_child() ? got.Root.first_child() : got.Root;
    EXPECT_STREQ(record.attribute("TORETKD_CODE").value(), "1");
    // A missing attribute reads as an empty string in pugixml, so comparing with "0" also proves
    // that the zero was stored.
    EXPECT_STREQ(record.attribute("LINE_TYPE").value(), "0");
    EXPECT_STREQ(record.attribute("REC_ID").value(), "1");
}

} // namespace
} // namespace appserver::test
