// Copying purpose codes into other budgets and deleting them there.
#include "tests/host/server/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace appserver::test {
namespace {

// Copies purpose codes into other budgets and deletes them there, then judges the result by
// loading the codes again. Task builds the request, CodesOf turns one budget's codes into a single
// text in which a wrong parent shows up, and Messages gathers what the reply reports for parts it
// refused. A refusal for one budget is not an ERROR reply, so the tests check IsError and Messages
// separately.
std::string Task(const std::string& action, const std::string& id, const std::string& budgets,
                 const std::string& switches = {})
{
    // The switches are raw attribute text placed just before the closing "/>", and the budgets are
    // a comma-separated list such as "13,14". The version sent is always 1.
    return "<TASK><PURPOSEFULGRANTCODECOPY action=\"" + action + "\" ID=\"" + id + "\" VERSION=\"1\" ref_name=\"" +
           "PURPOSEFULGRANT\" BUDGET_ID_LIST=\"" + budgets + "\" " + switches + "/></TASK>";
}

// The codes of the budget as "CODE<parent CODE" in stored order.
std::string CodesOf(TAppServer& server, const std::string& budget)
{
    // Parent codes are looked up only after all rows are read, so a child stored before its parent
    // still finds it. Only this budget's ids are kept: a parent in another budget would show as
    // "101<;" instead of "101<100;".
    std::map<std::string, std::string> codeOf;
    std::vector<std::pair<std::string, std::string>> rows;
    for (pugi::xml_node row : Ask(server, LoadAll("PURPOSEFULGRANT")).Rows()) {
        if (std::string(row.attribute("BUDGET_ID").value()) != budget)
            continue;
        codeOf[row.attribute("ID").value()] = row.attribute("CODE").value();
        rows.emplace_back(row.attribute("CODE").value(), row.attribute("PARENT_ID").value());
    }
    std::string out;
    for (const auto& [code, parent] : rows)
        out += code + (parent.empty() ? "" : "<" + codeOf[parent]) + ";";
    return out;
}

// The MESSAGE texts of the answer's children and grandchildren.
std::vector<std::string> Messages(const TReply& reply)
{
    std::vector<std::string> texts;
    for (pugi::xml_node child : reply.Root.children()) {
        // A missing attribute reads as "", so testing the first character skips nodes without a
        // message. The root's own MESSAGE is not gathered, hence an ERROR reply could look like
        // one without complaints.
        if (*child.attribute("MESSAGE").value())
            texts.push_back(child.attribute("MESSAGE").value());
        for (pugi::xml_node grandchild : child.children())
            if (*grandchild.attribute("MESSAGE").value())
                texts.push_back(grandchild.attribute("MESSAGE").value());
    }
    return texts;
}

TEST(TransferCopyActionsTest, ACodeGoesWithTheCodesBelowItAndWhatTheSwitchesSay)
{
    TAppServer server;
    // Budget 14 must start empty, since the later checks compare its whole list of codes.
    ASSERT_EQ(CodesOf(server, "14"), "");
    const TReply reply =
        Ask(server, Task("copy_code_other_budget", "24001", "14", "IS_NPA=\"1\" IS_KD=\"0\" IS_KCSR_KVR=\"0\""));
    ASSERT_FALSE(reply.IsError()) << reply.Error();
    EXPECT_TRUE(Messages(reply).empty());
    EXPECT_EQ(CodesOf(server, "14"), "100;101<100;102<100;");
    // Position 0 means that budget 12's list still begins with the three originals.
    EXPECT_EQ(CodesOf(server, "12").find("100;101<100;102<100;"), 0u) << "the originals stay";

    for (pugi::xml_node row : Ask(server, LoadAll("PURPOSEFULGRANT")).Rows()) {
        // The copy has an id of its own, so it is found by budget and code. The list checked above
        // already contains code 100, so the checks below do run.
        if (std::string(row.attribute("BUDGET_ID").value()) != "14" ||
            std::string(row.attribute("CODE").value()) != "100")
            continue;
        const TReply record = Ask(server, std::string(R"(<REFERENCE action="get" ref_name="PURPOSEFULGRANT" ID=")") +
                                              row.attribute("ID").value() + "\"/>");
        EXPECT_EQ(record.Attr("KD_CODE"), "") << "КВД left behind";
        EXPECT_EQ(record.Attr("DESCRIPTION"), "Субсидии на развитие здравоохранения");
        // The inner element has the same name as its container, so this asks for at least one
        // entry, not just for the container.
        EXPECT_TRUE(record.Root.child("LAWACT_ID_LIST").child("LAWACT_ID_LIST")) << "the acts went along";
        EXPECT_FALSE(record.Root.child("EXPKBK").child("EXPKBK")) << "the pairs did not";
    }

    // With the pairs: they take the target budget.
    ASSERT_FALSE(Ask(server, Task("copy_code_other_budget", "24006", "14", "IS_KCSR_KVR=\"1\" IS_KD=\"1\"")).IsError());
    std::string pairs;
    for (pugi::xml_node row : Ask(server, LoadAll("PURPOSEFULGRANTKBK")).Rows())
        if (std::string(row.attribute("BUDGET_ID").value()) == "14")
            pairs += std::string(row.attribute("KCSR_CODE").value()) + ";";
    // The first copy was sent with IS_KCSR_KVR="0", so the pairs now in budget 14 come from the
    // second one.
    EXPECT_EQ(pairs, "0310100000;0310100030;");
}

TEST(TransferCopyActionsTest, ACodeAlreadyThereIsRefusedForThatBudgetOnly)
{
    TAppServer server;
    const TReply reply = Ask(server, Task("copy_code_other_budget", "24001", "13,14"));
    ASSERT_FALSE(reply.IsError()) << reply.Error();
    // Budget 13 already has code 100 and gives one message, while budget 14 in the same request
    // still gets the code and both codes below it.
    EXPECT_EQ(Messages(reply), std::vector<std::string>{"Код 100 уже есть в бюджете 13"});
    EXPECT_EQ(CodesOf(server, "14"), "100;101<100;102<100;");

    // A child copied alone goes under its parent's code there.
    ASSERT_FALSE(Ask(server, Task("copy_code_other_budget", "24005", "13")).IsError());
    EXPECT_NE(CodesOf(server, "13").find("201<200;"), std::string::npos) << CodesOf(server, "13");

    // An empty budget list or one with a non-number fails the request as a whole, unlike a code
    // that is already there.
    for (const char* budgets : {"", "13,x"})
        EXPECT_TRUE(Ask(server, Task("copy_code_other_budget", "24001", budgets)).IsError()) << budgets;
    EXPECT_TRUE(Ask(server, Task("copy_code_other_budget", "99999", "14")).IsError());
}

TEST(TransferCopyActionsTest, DeletingTakesTheCodesBelowAndLeavesCodesWithLines)
{
    TAppServer server;
    const std::string before13 = CodesOf(server, "13");
    ASSERT_NE(before13.find("200;201<200;"), std::string::npos) << before13;

    // A line on the child keeps it, and its parent, in budget 13.
    const std::string child = [&] {
        for (pugi::xml_node row : Ask(server, LoadAll("PURPOSEFULGRANT")).Rows())
            if (std::string(row.attribute("BUDGET_ID").value()) == "13" &&
                std::string(row.attribute("CODE").value()) == "201")
                return std::string(row.attribute("ID").value());
        return std::string();
    }();
    ASSERT_FALSE(Ask(server, R"(<REFERENCE action="insert" ref_name="PURPOSEFULGRANTPAYLINE">)"
                             R"(<PURPOSEFULGRANTPAYLINE ID="-1" PURPOSEFULGRANT_ID=")" +
                                 child + R"("/></REFERENCE>)")
                     .IsError());
    TReply kept = Ask(server, Task("delete_code_other_budget", "24004", "12,13"));
    ASSERT_FALSE(kept.IsError()) << kept.Error();
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_EQ(Messages(kept).size(), 1u);
    EXPECT_NE(Messages(kept).front().find("201"), std::string::npos) << Messages(kept).front();
    // The line hangs on 201 alone, yet 200 stays too: the whole list must equal the one taken
    // before the request.
    EXPECT_EQ(CodesOf(server, "13"), before13);
    EXPECT_NE(CodesOf(server, "12").find("200;"), std::string::npos) << "the chosen code stays in its own budget";

    // Without the line both go.
    for (pugi::xml_node row : Ask(server, LoadAll("PURPOSEFULGRANTPAYLINE")).Rows())
        ASSERT_FALSE(Ask(server, std::string(R"(<REFERENCE action="delete" ref_name="PURPOSEFULGRANTPAYLINE" ID=")") +
                                     row.attribute("ID").value() + "\" VERSION=\"" + row.attribute("VERSION").value() +
                                     "\"/>")
                         .IsError());
    // The id 24004 belongs to budget 12, yet the codes that go are 200 and 201 of budget 13.
    const TReply gone = Ask(server, Task("delete_code_other_budget", "24004", "13"));
    ASSERT_FALSE(gone.IsError()) << gone.Error();
    EXPECT_TRUE(Messages(gone).empty());
    EXPECT_EQ(CodesOf(server, "13").find("200;"), std::string::npos) << CodesOf(server, "13");
    EXPECT_EQ(CodesOf(server, "13").find("201"), std::string::npos) << CodesOf(server, "13");
}

} // namespace
} // namespace appserver::test
