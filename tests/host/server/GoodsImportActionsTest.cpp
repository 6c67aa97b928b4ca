// The goods insert of the import: the unit found by name or made, the
// record matched by code and name under its parent and overwritten, the top
// level for an empty parent, the right to change the book; and the card's
// plain insert beside it.
#include "tests/host/server/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace appserver::test {
namespace {

// Sends the import's goods insert and reads the stored record back to see what became of it.
// Insert builds the request with fixed values for what the tests do not vary, such as budget 12
// and an empty DESCRIPTION, and Stored fetches one attribute through a separate get. A record's
// parent, caption and code decide between a new record and an overwrite, so tests that want new
// records must vary one of them. An EXISTS of "1" in the reply marks an overwrite. The last test
// uses the plain REFERENCE insert for contrast.
std::string Insert(const std::string& parent, const std::string& caption, const std::string& code,
                   const std::string& unitName, const std::string& unitDescription = {})
{
    return "<GOODS action=\"insert\" BUDGET_ID=\"12\" PARENT_ID=\"" + parent + "\" GOODS_FLAG=\"0\" CAPTION=\"" +
           caption + "\" CODE=\"" + code + "\" CHECK_PRICE=\"0\" DESCRIPTION=\"\" unit_name=\"" + unitName +
           "\" unit_description=\"" + unitDescription + "\" GOODS_KIND=\"1\"/>";
}

// Reads through a new request, so the checks see what was stored and not what the insert replied.
std::string Stored(TAppServer& server, const std::string& id, const char* attr)
{
    return Ask(server, "<REFERENCE action=\"get\" ref_name=\"GOODS\" ID=\"" + id + "\"/>").Attr(attr);
}

TEST(GoodsImportActionsTest, TheUnitIsFoundByNameInAnyCaseOrMadeWithItsDescription)
{
    TAppServer server;
    // Taken before any insert, to count at the end how many units the whole test added.
    const std::size_t units = Ask(server, "<DATASTORE action=\"load\" provider=\"UNIT\"/>").Rows().size();
    struct Case {
        const char* UnitName;
        const char* Expected; // "" a new unit
    };
    // The first three names find stored units whatever their case, Cyrillic letters included. An
    // empty name leaves the record's UNIT_ID empty.
    const Case cases[] = {{"шт", "1900000001"}, {"ШТ", "1900000001"}, {"Уп", "1900000005"}, {"", ""}};
    int code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UnitName);
        // The running number gives codes U1 to U4. With one code for all, the same caption at the
        // top level would match the earlier record and overwrite it.
        const TReply reply = Ask(server, Insert("", "Товар", "U" + std::to_string(++code), c.UnitName));
        ASSERT_EQ(reply.Name(), "RESULT") << reply.Error();
        EXPECT_EQ(Stored(server, reply.Attr("ID"), "UNIT_ID"), c.Expected);
    }
    const TReply made = Ask(server, Insert("", "Товар", "U9", "Рулон", "Рулон бумаги"));
    const std::string unitId = Stored(server, made.Attr("ID"), "UNIT_ID");
    const TReply unit = Ask(server, "<REFERENCE action=\"get\" ref_name=\"UNIT\" ID=\"" + unitId + "\"/>");
    EXPECT_EQ(unit.Attr("NAME"), "Рулон");
    EXPECT_EQ(unit.Attr("CAPTION"), "Рулон бумаги");
    // The next record of that unit, in another case, takes the same one.
    EXPECT_EQ(Stored(server, Ask(server, Insert("", "Товар", "U10", "РУЛОН")).Attr("ID"), "UNIT_ID"), unitId);
    // One unit more in all: "Рулон" was made once, "РУЛОН" reused it, and neither the known names
    // nor the empty one added any.
    EXPECT_EQ(Ask(server, "<DATASTORE action=\"load\" provider=\"UNIT\"/>").Rows().size(), units + 1);
}

TEST(GoodsImportActionsTest, TheSameCodeAndNameUnderTheSameParentIsOverwrittenAndAnsweredAsExisting)
{
    TAppServer server;
    // Inserted with an empty parent, so it lands at the top level; it then serves as the parent of
    // the record to be matched.
    const TReply top = Ask(server, Insert("", "Группа импорта", "77", ""));
    ASSERT_EQ(top.Attr("EXISTS"), "");
    EXPECT_EQ(Stored(server, top.Attr("ID"), "PARENT_ID"), "");
    const std::string parent = top.Attr("ID");
    const TReply first = Ask(server, Insert(parent, "Клей", "7701", "шт"));
    struct Case {
        std::string Parent, Caption, Code;
        bool Same;
    };
    // The first row repeats the stored parent, caption and code; the others change one of the
    // three and must each give a record of their own.
    const Case cases[] = {
        {parent, "Клей", "7701", true},        {parent, "Клей", "7702", false}, // another code
        {parent, "Клей ПВА", "7701", false},                                    // another name
        {"", "Клей", "7701", false},                                            // another parent
        {"1900000001", "Клей", "7701", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Parent + "/" + c.Caption + "/" + c.Code);
        const TReply reply = Ask(server, Insert(c.Parent, c.Caption, c.Code, "кг"));
        ASSERT_EQ(reply.Name(), "RESULT") << reply.Error();
        EXPECT_EQ(reply.Attr("EXISTS"), c.Same ? "1" : "");
        // Checks both directions: a match answers with the first record's ID, and anything else
        // must answer with a different one.
        EXPECT_EQ(reply.Attr("ID") == first.Attr("ID"), c.Same);
    }
    // Overwritten with the file's values: the unit now is kg.
    EXPECT_EQ(Stored(server, first.Attr("ID"), "UNIT_ID"), "1900000002");
    // Version 2 means a single overwrite: the four rows that did not match left this record alone.
    EXPECT_EQ(Stored(server, first.Attr("ID"), "VERSION"), "2");
}

TEST(GoodsImportActionsTest, AnOverwrittenRecordKeepsWhatTheFileDoesNotCarry)
{
    TAppServer server;
    // "Системный блок" keeps its control settings.
    const TReply reply = Ask(server, Insert("1900000021", "Системный блок", "020101", "шт"));
    // Without this check the reads below could pass on a record the import never touched.
    ASSERT_EQ(reply.Attr("EXISTS"), "1") << reply.Error();
    const TReply stored = Ask(server, "<REFERENCE action=\"get\" ref_name=\"GOODS\" ID=\"1900000211\"/>");
    // Insert sends an empty DESCRIPTION, and a sent value overwrites even when empty. The
    // GOODSCONTROL children are not in the request, so they stay.
    EXPECT_EQ(stored.Attr("DESCRIPTION"), "");
    EXPECT_TRUE(stored.Root.child("GOODSCONTROL").first_child());
}

TEST(GoodsImportActionsTest, WithoutTheRightOrWithAMissingParentNothingIsStored)
{
    TAppServer server;
    const std::int64_t goods = server.RecordCount("GOODS");
    const std::int64_t units = server.RecordCount("UNIT");
    // Run before the access is lowered, so this refusal comes from the missing parent and not from
    // the right.
    EXPECT_NE(Ask(server, Insert("1999999999", "Сирота", "1", "шт")).Error(), "");
    server.SetAccess("GOODS", 2);
    // The unit name is a new one on purpose: if the right were checked only after the unit step,
    // the unit count below would have grown.
    EXPECT_EQ(Ask(server, Insert("", "Товар", "1", "Новая ед")).Error(),
              "Недостаточно прав для изменения справочника товаров и услуг");
    EXPECT_EQ(server.RecordCount("GOODS"), goods);
    EXPECT_EQ(server.RecordCount("UNIT"), units);
}

TEST(GoodsImportActionsTest, TheCardsInsertOfTheBookKeepsThePlainAnswer)
{
    TAppServer server;
    // The card's insert nests the record in a REFERENCE element and sends ID -5; the record is
    // then read back under the identifier from the reply.
    const TReply reply =
        Ask(server, "<REFERENCE action=\"insert\" ref_name=\"GOODS\"><GOODS ID=\"-5\" CAPTION=\"Карточка\" "
                    "CODE=\"0107\" PARENT_ID=\"1900000001\"/></REFERENCE>");
    ASSERT_EQ(reply.Name(), "RESULT") << reply.Error();
    EXPECT_EQ(reply.Attr("EXISTS"), "");
    EXPECT_EQ(reply.Attr("VERSION"), "1");
    EXPECT_EQ(Stored(server, reply.Attr("ID"), "CAPTION"), "Карточка");
}

} // namespace
} // namespace appserver::test
