// The organization card's questions: other organizations of an INN and the
// branch links that stored organizations state.
#include "tests/host/server/TestSupport.h"

#include <gmock/gmock.h>

namespace appserver::test {
namespace {

// Sends reference and organization requests to a server holding sample data and compares the
// counts, row lists and ID lists in its replies. RowIds turns a reply's child rows into the values
// of one attribute in reply order, so a test checks both which rows came and how they are sorted.
// The two tests build a server each, and the second walks a table of requests against the same
// stored links.
std::vector<std::string> RowIds(const TReply& reply, const char* attr)
{
    std::vector<std::string> ids;
    for (const pugi::xml_node row : reply.Root.children())
        ids.emplace_back(row.attribute(attr).value());
    return ids;
}

TEST(OrgActionsTest, TaxCodeInOtherEntitiesListsEveryOtherOrganizationOfTheInn)
{
    TAppServer server;
    // Sample organizations 20 (PPO 1) and 21 (PPO 2) share an INN.
    const TReply stranger =
        Ask(server, R"(<REFERENCE ref_name="ORG" action="check_taxcode_ppo" ID="-4" TAXCODE=" 3525301243 "/>)");
    // The INN was sent with a space on either side and still matches. ID -4 belongs to neither
    // organization, so both are counted.
    EXPECT_EQ(stranger.Attr("COUNT"), "2");
    EXPECT_THAT(RowIds(stranger, "ID"), ::testing::ElementsAre("20", "21"));
    EXPECT_THAT(RowIds(stranger, "PPO_ID"), ::testing::ElementsAre("1", "2"));
    // The organization itself is not counted.
    const TReply itself =
        Ask(server, R"(<REFERENCE ref_name="ORG" action="check_taxcode_ppo" ID="20" TAXCODE="3525301243"/>)");
    EXPECT_EQ(itself.Attr("COUNT"), "1");
    EXPECT_THAT(RowIds(itself, "ID"), ::testing::ElementsAre("21"));
    // An empty INN and an INN of nobody count nothing.
    for (const char* taxcode : {"", "7707083893", "352530124"}) {
        // 352530124 is the shared INN without its last digit: a prefix is no match.
        SCOPED_TRACE(taxcode);
        const TReply none =
            Ask(server, std::string(R"(<REFERENCE ref_name="ORG" action="check_taxcode_ppo" ID="-4" TAXCODE=")") +
                            taxcode + "\"/>");
        EXPECT_EQ(none.Attr("COUNT"), "0");
        EXPECT_TRUE(RowIds(none, "ID").empty());
    }
}

TEST(OrgActionsTest, SisterLinksFollowTheStoredRecords)
{
    TAppServer server;
    struct TCase {
        const char* Request;
        const char* Parent;
        // IDs of the sent list that the records contradict: 19 is listed for 16 but names 18. Sent
        // twice, it is still reported once.
        const char* Wrong;
        // IDs the records would add to the sent list: 18 names 16, so it is due until the list
        // holds it, as in the third case.
        const char* Add;
    };
    // 16 lists 17 and 19; 18 names 16 as its creator; 19 names 18.
    const TCase cases[] = {
        {R"(<ORG action="get_org_sister_link" ID="17" SISTER_ID_LIST=""/>)", "16", "", ""},
        {R"(<ORG action="get_org_sister_link" ID="16" SISTER_ID_LIST="17,19"/>)", "", "19", "18"},
        {R"(<ORG action="get_org_sister_link" ID="16" SISTER_ID_LIST="17,18, 19,19"/>)", "", "19", ""},
        {R"(<ORG action="get_org_sister_link" ID="18" SISTER_ID_LIST=""/>)", "", "", "19"},
        {R"(<ORG action="get_org_sister_link" ID="2" SISTER_ID_LIST="999"/>)", "", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Request);
        const TReply reply = Ask(server, c.Request);
        ASSERT_EQ(reply.Name(), "RESULT");
        EXPECT_EQ(reply.Attr("PARENT_ORG_ID"), c.Parent);
        EXPECT_EQ(reply.Attr("ERROR_PARENT_ORG_ID_LIST"), c.Wrong);
        EXPECT_EQ(reply.Attr("ADD_ORG_SISTER_ID_LIST"), c.Add);
    }
    // Without an ID there is no organization to answer for.
    EXPECT_TRUE(Ask(server, R"(<ORG action="get_org_sister_link" SISTER_ID_LIST="1"/>)").IsError());
}

} // namespace
} // namespace appserver::test
