// The responsible persons, served from the organizations' records: one set
// of persons whether saved through the book or with the organization.
#include "tests/host/server/TestSupport.h"

namespace appserver::test {
namespace {

// Gives the stored XML of an organization, or an empty string when no record is found. A find()
// for non-empty text in that empty string yields npos, so the checks for absence below hold for a
// missing record as well.
std::string OrgText(TAppServer& server, std::int64_t id)
{
    const auto record = server.FindRecord("ORG", id);
    return record ? record->Xml() : std::string();
}

TEST(ResppersonActionsTest, TheBookLoadsThePersonsOfTheOrganizationsWithTheUsersAccess)
{
    TAppServer server;
    // Lowers one organization to access 1 before the load. Its persons must then show ACCESS_MODE
    // 1, while those of the organizations left alone show 3.
    server.SetAccess("ORG.12", 1);
    const TReply all = Ask(server, R"(<DATASTORE action="load" provider="RESPPERSON"/>)");
    ASSERT_EQ(all.Rows().size(), 3u);
    EXPECT_EQ(all.Attr("RECORD_COUNT"), "3");
    for (const pugi::xml_node row : all.Rows())
        EXPECT_STREQ(row.attribute("ACCESS_MODE").value(),
                     std::string(row.attribute("ORG_ID").value()) == "12" ? "1" : "3");
    const TReply one =
        Ask(server, R"(<DATASTORE action="load" provider="RESPPERSON"><PARAM NAME="ORG_ID" VALUE="7"/></DATASTORE>)");
    // The count is asserted, not just expected, since the checks after it index the first row.
    ASSERT_EQ(one.Rows().size(), 1u);
    EXPECT_STREQ(one.Rows()[0].attribute("FIO").value(), "Козлов Петр Андреевич");
    EXPECT_TRUE(one.Rows()[0].children().empty()) << "rows of a load carry no documents";
}

TEST(ResppersonActionsTest, InsertUpdateMoveAndDeleteWorkOnTheOrganizationsRecords)
{
    TAppServer server;
    const TReply inserted = Ask(
        server,
        R"(<REFERENCE action="insert" ref_name="RESPPERSON"><RESPPERSON ID="-4" ORG_ID="7" FIO="Новиков" FROM_MENU="True"><RESPPERSONDOCS><RESPPERSONDOCS ID="-1" NAME="Паспорт"/></RESPPERSONDOCS></RESPPERSON></REFERENCE>)");
    ASSERT_FALSE(inserted.IsError()) << inserted.Error();
    // The ID is taken from the reply, not from the -4 that was sent, and the later requests for
    // this person are built from it.
    const std::string id = inserted.Attr("ID");
    EXPECT_EQ(inserted.Attr("VERSION"), "1");
    // Kept as the reference for the refused update below: the whole text of the organization has
    // to stay equal, not just the person's name.
    std::string org7 = OrgText(server, 7);
    EXPECT_NE(org7.find("FIO=\"Новиков\""), std::string::npos);
    EXPECT_EQ(org7.find("FROM_MENU"), std::string::npos) << "the card's switches are not stored";
    EXPECT_NE(org7.find("RESPPERSON_ID=\"" + id + "\""), std::string::npos);

    const TReply got = Ask(server, "<REFERENCE action=\"get\" ref_name=\"RESPPERSON\" ID=\"" + id + "\"/>");
    EXPECT_EQ(got.Attr("ORG_ID"), "7");
    EXPECT_STREQ(got.Root.child("RESPPERSONDOCS").child("RESPPERSONDOCS").attribute("NAME").value(), "Паспорт");

    // A stale version is refused and changes nothing.
    const std::string stale = "<REFERENCE action=\"update\" ref_name=\"RESPPERSON\"><RESPPERSON ID=\"" + id +
                              "\" VERSION=\"5\" ORG_ID=\"7\" FIO=\"X\"/></REFERENCE>";
    // VERSION 5 does not match the stored 1, so the update is refused although its ID and ORG_ID
    // are right.
    EXPECT_FALSE(Ask(server, stale).Error().empty());
    EXPECT_EQ(OrgText(server, 7), org7);

    // Moved to another organization.
    const TReply moved = Ask(server, "<REFERENCE action=\"update\" ref_name=\"RESPPERSON\"><RESPPERSON ID=\"" + id +
                                         "\" VERSION=\"1\" ORG_ID=\"12\" FIO=\"Новиков\"/></REFERENCE>");
    ASSERT_FALSE(moved.IsError()) << moved.Error();
    // A move counts as one update, 1 to 2, although it changes two organizations. The requests
    // below rely on it: a delete with VERSION 1 is stale by then, and the last delete has to send
    // 2.
    EXPECT_EQ(moved.Attr("VERSION"), "2");
    EXPECT_EQ(OrgText(server, 7).find("Новиков"), std::string::npos);
    EXPECT_NE(OrgText(server, 12).find("Новиков"), std::string::npos);

    struct TCase {
        std::string Request;
        const char* Refusal;
    };
    const TCase refusals[] = {
        {R"(<REFERENCE action="insert" ref_name="RESPPERSON"><RESPPERSON ID="-4" FIO="Без организации"/></REFERENCE>)",
         "Не указана организация ответственного лица"},
        {R"(<REFERENCE action="insert" ref_name="RESPPERSON"><RESPPERSON ID="-4" ORG_ID="999" FIO="Ф"/></REFERENCE>)",
         "Запись не найдена: ORG ID=999"},
        {"<REFERENCE action=\"delete\" ref_name=\"RESPPERSON\" ID=\"" + id + "\" VERSION=\"1\"/>",
         "Запись была изменена другим пользователем. Обновите данные."},
        {R"(<REFERENCE action="get" ref_name="RESPPERSON" ID="42"/>)", "Запись не найдена: RESPPERSON ID=42"},
    };
    // These run while the person still exists, so the delete among them is refused for its version
    // and not for a missing record.
    for (const TCase& c : refusals)
        EXPECT_EQ(Ask(server, c.Request).Error(), c.Refusal) << c.Request;

    const TReply deleted =
        Ask(server, "<REFERENCE action=\"delete\" ref_name=\"RESPPERSON\" ID=\"" + id + "\" VERSION=\"2\"/>");
    ASSERT_FALSE(deleted.IsError()) << deleted.Error();
    EXPECT_EQ(OrgText(server, 12).find("Новиков"), std::string::npos);
    // Back to the three persons the test began with: neither the move nor the refused inserts left
    // a copy behind.
    EXPECT_EQ(Ask(server, R"(<DATASTORE action="load" provider="RESPPERSON"/>)").Rows().size(), 3u);
}

} // namespace
} // namespace appserver::test
