// The goods book's own requests: products, check prices, the record saved
// with its products, and the delete of a record with everything below it.
#include "tests/host/server/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace appserver::test {
namespace {

// Drives the goods requests against the server's sample records and checks both the replies and
// what is stored afterwards. Prices and product lists are read through GOODS requests, while saves
// and deletes go through REFERENCE requests that carry a VERSION. Refusals are checked twice: by a
// non-empty error and by stored data that has not moved. The literal identifiers, versions and
// prices must agree with the sample data the server starts with.
const std::string kPaperA4 = "1900000111";

// Gives the product codes in reply order, each closed by a semicolon, as in "A480;A490;". A reply
// without a GOODSREAL element gives the same empty text as a record without products, because
// pugixml iterates a missing node as an empty one.
std::string Products(TAppServer& server, const std::string& goodsId)
{
    std::string codes;
    const TReply reply = Ask(server, "<GOODS action=\"read_goodsreal\" ID=\"" + goodsId + "\"/>");
    for (pugi::xml_node row : reply.Root.child("GOODSREAL").children())
        codes += std::string(row.attribute("CODE").value()) + ";";
    return codes;
}

TEST(GoodsActionsTest, CheckPricesAreTheLatestNotAfterTheWorkingDateAndOfTheCurrentBudget)
{
    TAppServer server;
    struct Case {
        const char* Action;
        const char* Field;
        std::string Value;
        const char* Attr;
        const char* Price;
    };
    // Prices are compared as text, so the number of decimals counts: two for a check price, four
    // for a budget price. Goods 1900000112 shows that a missing price is an empty attribute in a
    // normal RESULT, not an error.
    const Case cases[] = {
        // 01.01.2027 lies after the working date 01.12.2026.
        {"read_price", "GOODS_ID", kPaperA4, "CHECK_PRICE", "365.50"},
        {"read_price", "GOODSREAL_ID", "1900000101", "CHECK_PRICE", "360.00"},
        {"read_price", "GOODS_ID", "1900000112", "CHECK_PRICE", ""},
        // Budget 12's, not budget 13's.
        {"read_budget_price", "GOODS_ID", kPaperA4, "CHECK_BUDGET_PRICE", "340.1250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Action) + " " + c.Field + "=" + c.Value);
        const TReply reply = Ask(server, std::string("<GOODS action=\"") + c.Action + "\" FIELD_NAME=\"" + c.Field +
                                             "\" FIELD_VALUE=\"" + c.Value + "\"/>");
        ASSERT_EQ(reply.Name(), "RESULT") << reply.Error();
        EXPECT_EQ(reply.Attr(c.Attr), c.Price);
    }
    // The same goods and the same request now give 330.0000 instead of 340.1250; only the server's
    // current budget has changed.
    server.SetBudget(13);
    EXPECT_EQ(
        Ask(server, "<GOODS action=\"read_budget_price\" FIELD_NAME=\"GOODS_ID\" FIELD_VALUE=\"" + kPaperA4 + "\"/>")
            .Attr("CHECK_BUDGET_PRICE"),
        "330.0000");
    // Only the owner fields name a price's owner.
    EXPECT_NE(Ask(server, "<GOODS action=\"read_price\" FIELD_NAME=\"PRICE\" FIELD_VALUE=\"1\"/>").Error(), "");
}

TEST(GoodsActionsTest, TheRecordIsSavedWithItsProductsAndKeepsTheContainersItWasNotSent)
{
    TAppServer server;
    // Only the GOODSREAL container is sent. It replaces the stored product list as a whole, while
    // containers left out of the request must survive. The new product carries a negative ID and
    // no VERSION.
    const TReply saved = Ask(server, "<REFERENCE action=\"update\" ref_name=\"GOODS\" ID=\"1900000211\" VERSION=\"1\" "
                                     "CAPTION=\"Системный блок\" PARENT_ID=\"1900000021\"><GOODSREAL>"
                                     "<GOODSREAL ID=\"-5\" CODE=\"СБ2\" CAPTION=\"Системный блок мощный\"/>"
                                     "</GOODSREAL></REFERENCE>");
    ASSERT_EQ(saved.Name(), "RESULT") << saved.Error();
    EXPECT_EQ(saved.Attr("VERSION"), "2");
    // The stored product СБ1 was not sent: it is gone; the new one is stored.
    EXPECT_EQ(Products(server, "1900000211"), "СБ2;");
    // Looks at the stored record directly. Its Children text must still hold the unsent
    // PERIOD_COUNT container but no GOODSREAL, since products are records of their own and not
    // part of the goods record's text.
    const auto record = server.FindRecord("GOODS", 1900000211);
    ASSERT_TRUE(record.has_value());
    EXPECT_NE(record->Children.find("PERIOD_COUNT=\"2\""), std::string::npos) << record->Children;
    EXPECT_EQ(record->Children.find("GOODSREAL"), std::string::npos);
}

TEST(GoodsActionsTest, AStaleProductOrARecordVersionIsRefusedAndNothingChanges)
{
    TAppServer server;
    // The goods version 1 is current and only the product's version 7 is wrong. The record's
    // version staying at 1 afterwards shows that the new caption was not saved ahead of the
    // refused product.
    const std::string stale = Ask(server, "<REFERENCE action=\"update\" ref_name=\"GOODS\" ID=\"" + kPaperA4 +
                                              "\" VERSION=\"1\" CAPTION=\"Бумага\"><GOODSREAL>"
                                              "<GOODSREAL ID=\"1900000101\" VERSION=\"7\" CODE=\"A481\"/>"
                                              "</GOODSREAL></REFERENCE>")
                                  .Error();
    EXPECT_NE(stale.find("изменена другим пользователем"), std::string::npos) << stale;
    EXPECT_EQ(Products(server, kPaperA4), "A480;A490;");
    EXPECT_EQ(server.FindRecord("GOODS", 1900000111)->Version, 1);

    // Here the goods version itself is wrong. The empty GOODSREAL would clear the product list if
    // it were applied, so the two codes still being there prove that nothing was.
    EXPECT_NE(Ask(server, "<REFERENCE action=\"update\" ref_name=\"GOODS\" ID=\"" + kPaperA4 +
                              "\" VERSION=\"3\"><GOODSREAL/></REFERENCE>")
                  .Error(),
              "");
    EXPECT_EQ(Products(server, kPaperA4), "A480;A490;");
}

TEST(GoodsActionsTest, DeletingARecordTakesTheRecordsBelowTheirProductsAndPrices)
{
    TAppServer server;
    // Counted beforehand so that the checks rest on the difference and not on the size of the
    // sample book.
    const std::int64_t goods = server.RecordCount("GOODS");
    // A delete with version 4 is refused and leaves the count alone; the same delete with version
    // 1 then succeeds.
    EXPECT_NE(Ask(server, R"(<REFERENCE action="delete" ref_name="GOODS" ID="1900000011" VERSION="4"/>)").Error(), "");
    EXPECT_EQ(server.RecordCount("GOODS"), goods);

    const TReply reply = Ask(server, R"(<REFERENCE action="delete" ref_name="GOODS" ID="1900000011" VERSION="1"/>)");
    ASSERT_EQ(reply.Name(), "RESULT") << reply.Error();
    // Four records go: the deleted one and three below it. The lookups that follow check that
    // products, prices and budget prices went with them.
    EXPECT_EQ(server.RecordCount("GOODS"), goods - 4);
    EXPECT_FALSE(server.FindRecord("GOODSREAL", 1900000101).has_value());
    EXPECT_FALSE(server.FindRecord("GOODSPRICE", 1900001001).has_value());
    EXPECT_FALSE(server.FindRecord("GOODSPRICE", 1900001004).has_value());
    EXPECT_FALSE(server.FindRecord("GOODSBUDGETPRICE", 1900002003).has_value());
    // What lies elsewhere stays.
    EXPECT_TRUE(server.FindRecord("GOODSREAL", 1900000105).has_value());
    EXPECT_TRUE(server.FindRecord("GOODSPRICE", 1900001005).has_value());
}

} // namespace
} // namespace appserver::test
