// The earmarked transfers' requests: a purpose code's execution amounts, the
// flat list of every transfer's expense-code pairs and the load of the lines.
#include "tests/host/server/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace appserver::test {
namespace {

// Sends request texts to a TAppServer and compares attributes of the parsed replies with fixed
// texts: a purpose code's amounts, the list of all expense-code pairs, one code's acts and pairs,
// and the transfer lines with their access levels. Each test builds its own server and relies on
// records present from the start, such as code 24001. Where a test updates or inserts a record, it
// asks the same server again afterwards, so the order of its requests matters.
std::string Amounts(const std::string& id)
{
    // The id goes in exactly as given, without a check or escaping, which lets a test send "x"
    // where a number belongs.
    return R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_amounts" ID=")" + id + "\"/>";
}

TEST(TransferActionsTest, TheAmountsOfACodeCarryItsCurrentVersion)
{
    TAppServer server;
    struct TCase {
        const char* Id;
        const char* Version;
        const char* Charge;
        const char* Year;
    };
    // An id with no stored record, such as -5 or 0, is still answered: the version is empty and
    // the amounts are "0". Only text that is not a number is an error, as the check after the loop
    // shows.
    const TCase cases[] = {
        {"24001", "1", "1500000.00", "1500000.00"}, // stored amounts
        {"24003", "1", "0", "0"},                   // a code without amounts
        {"-5", "", "0", "0"},                       // a record not saved yet
        {"0", "", "0", "0"},
    };
    for (const TCase& c : cases) {
        const TReply reply = Ask(server, Amounts(c.Id));
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the id in the
        // message tells which one stopped it.
        ASSERT_FALSE(reply.IsError()) << c.Id << ": " << reply.Error();
        EXPECT_EQ(reply.Attr("VERSION"), c.Version) << c.Id;
        EXPECT_EQ(reply.Attr("CHARGE_AMOUNT"), c.Charge) << c.Id;
        EXPECT_EQ(reply.Attr("ASSIGN_AMOUNT_YEAR"), c.Year) << c.Id;
        // Attr gives "" for a missing attribute as well as for an empty one, so this asks that the
        // attribute is there with some value.
        EXPECT_EQ(reply.Attr("ASSIGN_OUT_REM_AMOUNT").empty(), false) << c.Id;
    }
    // Error() gives the MESSAGE only when the root is ERROR and "" otherwise, so a match also
    // proves that the request was refused.
    EXPECT_EQ(Ask(server, Amounts("x")).Error(), "Не указан ID целевого назначения");

    // The extended card's amounts come in the same answer, absent ones as 0.
    const TReply extended = Ask(server, Amounts("26001"));
    // Amounts are compared as text: "7.5" would not match "7.50", and an absent amount is "0", not
    // "0.00".
    const std::pair<const char*, const char*> amounts[] = {
        {"LIMITINFO_AMT", "40"},   {"GRBS_PLANLIMIT_RSV_AMOUNT", "5"}, {"OUT_RSV_TRANSFER_AMOUNT", "7.5"},
        {"SRC_AMOUNT_YEAR2", "0"}, {"FO_EXP_ASSIGN_RSV_YEAR1", "0"},   {"CHARGE_AMOUNT", "100"},
    };
    for (const auto& [name, value] : amounts)
        EXPECT_EQ(extended.Attr(name), value) << name;

    // The record is read, not changed; a later update shows in the answer.
    const TReply before = Ask(server, R"(<REFERENCE action="get" ref_name="PURPOSEFULGRANT" ID="24001"/>)");
    ASSERT_FALSE(before.IsError());
    // The update below names VERSION="1", so the record must still be at 1 after the amounts were
    // asked for.
    EXPECT_EQ(before.Attr("VERSION"), "1");
    ASSERT_FALSE(Ask(server, R"(<REFERENCE action="update" ref_name="PURPOSEFULGRANT">)"
                             R"(<PURPOSEFULGRANT ID="24001" VERSION="1" CODE="100"/></REFERENCE>)")
                     .IsError());
    // The update raised the version from 1 to 2, and the amounts answer must show the new one
    // rather than what it gave before.
    EXPECT_EQ(Ask(server, Amounts("24001")).Attr("VERSION"), "2");
}

TEST(TransferActionsTest, ThePairsOfEveryTransferComeAsOneList)
{
    TAppServer server;
    const TReply all = Ask(server, R"(<DATASTORE action="load" provider="PURPOSEFULGRANTKBK" packet_size="-1"/>)");
    ASSERT_FALSE(all.IsError()) << all.Error();
    int rows = 0;
    std::string seen;
    for (pugi::xml_node row : all.Rows()) {
        ++rows;
        // Only one KCSR code is gathered, as "transfer/budget/KVR;", which keeps the expected text
        // short while the row count still covers the whole list.
        if (std::string(row.attribute("KCSR_CODE").value()) == "0210100000")
            seen += std::string(row.attribute("PURPOSEFULGRANT_ID").value()) + "/" +
                    row.attribute("BUDGET_ID").value() + "/" + row.attribute("KVR_CODE").value() + ";";
    }
    EXPECT_EQ(all.Attr("RECORD_COUNT"), std::to_string(rows));
    // One text checks values, order and duplicates together: 24004 has two pairs in budget 12, and
    // 24009 has one in budget 13 with the same codes as the first of them.
    EXPECT_EQ(seen, "24004/12/111;24004/12/119;24009/13/111;");

    // A transfer saved with new pairs lists them; one saved without any, none.
    ASSERT_FALSE(Ask(server, R"(<REFERENCE action="update" ref_name="PURPOSEFULGRANT">)"
                             R"(<PURPOSEFULGRANT ID="24004" VERSION="1" BUDGET_ID="12"><EXPKBK>)"
                             R"(<EXPKBK ID="-1" KCSR_CODE="0990000000" KVR_CODE="244" BUDGET_ID="12"/>)"
                             R"(</EXPKBK></PURPOSEFULGRANT></REFERENCE>)")
                     .IsError());
    ASSERT_FALSE(Ask(server, R"(<REFERENCE action="update" ref_name="PURPOSEFULGRANT">)"
                             R"(<PURPOSEFULGRANT ID="24009" VERSION="1" BUDGET_ID="13"/></REFERENCE>)")
                     .IsError());
    std::string after;
    for (pugi::xml_node row :
         Ask(server, R"(<DATASTORE action="load" provider="PURPOSEFULGRANTKBK" packet_size="-1"/>)").Rows()) {
        const std::string owner = row.attribute("PURPOSEFULGRANT_ID").value();
        if (owner == "24004" || owner == "24009")
            after += owner + "/" + row.attribute("KCSR_CODE").value() + ";";
    }
    // The single entry shows two things: the new pair replaced both old pairs of 24004 instead of
    // joining them, and 24009, saved without an EXPKBK element, lost its own.
    EXPECT_EQ(after, "24004/0990000000;");
}

TEST(TransferActionsTest, ACodesActsAndPairsComeFromItsRecord)
{
    TAppServer server;
    const auto ask = [&](const char* action, const std::string& id) {
        return Ask(server, std::string(R"(<REFERENCE ref_name="PURPOSEFULGRANT" action=")") + action + "\" ID=\"" + id +
                               "\"/>");
    };
    struct TCase {
        const char* Id;
        const char* Acts;
        std::size_t Pairs;
    };
    // An unknown code is no error for these two actions: 99999 gets an empty act list and no
    // pairs. An id that is not a number is refused, as checked at the end.
    const TCase cases[] = {
        {"24001", "24101,24102", 2}, // two of each
        {"24003", "", 1},            // an empty list of acts
        {"99999", "", 0},            // no such code
    };
    for (const TCase& c : cases) {
        const TReply acts = ask("get_lawact_id_list", c.Id);
        ASSERT_FALSE(acts.IsError()) << c.Id << ": " << acts.Error();
        EXPECT_EQ(acts.Attr("LAWACT_ID_LIST"), c.Acts) << c.Id;
        const TReply pairs = ask("get_exp_kbk_list", c.Id);
        ASSERT_FALSE(pairs.IsError()) << c.Id << ": " << pairs.Error();
        EXPECT_EQ(pairs.Rows().size(), c.Pairs) << c.Id;
    }
    const TRows first = ask("get_exp_kbk_list", "24001").Rows();
    // TRows::operator[] does not check its index, so the size has to be asserted before rows 0 and
    // 1 are read.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_STREQ(first[0].attribute("KCSR_CODE").value(), "0110100000");
    EXPECT_STREQ(first[0].attribute("KVR_CODE").value(), "244");
    EXPECT_STREQ(first[0].attribute("ID").value(), "24301");
    EXPECT_EQ(ask("get_lawact_id_list", "x").Error(), "Не указан ID целевого назначения");
}

// The lines carry each side's access by its organization and their
// transfer's code and name, whatever a stored row says of these.
TEST(TransferActionsTest, TheLinesCarryTheirSidesAccessAndTheirTransfer)
{
    TAppServer server;
    server.SetAccess("ORG.10", 1);
    // A line saved with access levels of its own, of a transfer that is gone.
    const TReply saved = Ask(server, R"(<REFERENCE action="insert" ref_name="PURPOSEFULGRANT_AIMS">)"
                                     R"(<PURPOSEFULGRANT_AIMS ID="-1" LINE_TYPE="1" PURPOSEFULGRANT_ID="99999" )"
                                     R"(PAY_ID="19" PAY_BUDGET_ID="12" REC_ID="5" REC_BUDGET_ID="13" )"
                                     R"(PAY_ACCESS_MODE="3" REC_ACCESS_MODE="0" PURPOSEFULGRANT_CODE="1"/>)"
                                     R"(</REFERENCE>)");
    ASSERT_FALSE(saved.IsError()) << saved.Error();
    for (const char* provider : {"PURPOSEFULGRANT_AIMS", "PURPOSEFULGRANTPAYLINE", "PURPOSEFULGRANTRECLINE"}) {
        const TReply all = Ask(server, LoadAll(provider));
        ASSERT_FALSE(all.IsError()) << provider << ": " << all.Error();
        // The 31 lines include the one just inserted, and all three providers must list it.
        EXPECT_EQ(all.Attr("RECORD_COUNT"), "31") << provider;
        // The nodes are only handles into the document owned by "all", so the map is good for this
        // pass of the loop and no longer.
        std::map<std::string, pugi::xml_node> byId;
        for (pugi::xml_node row : all.Rows())
            byId[row.attribute("ID").value()] = row;
        struct TCase {
            std::string Id;
            const char *PayAccess, *RecAccess, *Code, *Description;
        };
        const TCase cases[] = {
            {"25101", "3", "1", "100", "Субсидии на развитие здравоохранения"},  // ORG.10 set to 1 above
            {"25104", "2", "1", "102", "Субсидии на лекарственное обеспечение"}, // sender 9
            {"25107", "1", "1", "300", "Субсидии на культуру"},                  // sender 4
            {"25108", "0", "1", "301", "Субсидии на библиотеки"},                // sender 19
            {"25121", "3", "0", "201", "Субвенции на питание учащихся"},         // receiver 19
            {saved.Attr("ID"), "0", "3", "", ""},
        };
        for (const TCase& c : cases) {
            // Without this check byId[c.Id] would add an empty node for a missing line, and its
            // attributes would read as "", which is just what the last case expects of its code
            // and name.
            ASSERT_TRUE(byId.count(c.Id)) << provider << " " << c.Id;
            const pugi::xml_node row = byId[c.Id];
            EXPECT_STREQ(row.attribute("PAY_ACCESS_MODE").value(), c.PayAccess) << provider << " " << c.Id;
            EXPECT_STREQ(row.attribute("REC_ACCESS_MODE").value(), c.RecAccess) << provider << " " << c.Id;
            EXPECT_STREQ(row.attribute("PURPOSEFULGRANT_CODE").value(), c.Code) << provider << " " << c.Id;
            EXPECT_STREQ(row.attribute("PURPOSEFULGRANT_DESCRIPTION").value(), c.Description)
                << provider << " " << c.Id;
            EXPECT_NE(std::string(row.attribute("LINE_TYPE").value()), "") << provider << " " << c.Id;
        }
    }
    // What was stored is the line itself: the session's levels are not written back.
    const TReply line = Ask(server, std::string(R"(<REFERENCE action="get" ref_name="PURPOSEFULGRANT_AIMS" ID=")") +
                                        saved.Attr("ID") + "\"/>");
    // The loads showed 0 for this line's paying side, yet the record still holds the 3 it was
    // saved with.
    EXPECT_EQ(line.Attr("PAY_ACCESS_MODE"), "3");
}

} // namespace
} // namespace appserver::test
