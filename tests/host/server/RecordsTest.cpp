// Record requests, tasks and malformed input of the application server.
#include "tests/host/server/TestSupport.h"

namespace appserver::test {
namespace {

// Sends record requests as XML text to a server with sample data and checks the replies, the
// versions and what stays stored. Insert and Get wrap the two commonest requests; the others are
// written out in the tests. An update, delete or move must name the VERSION last seen, and a
// success raises it by one unless the record is deleted. Tests of refusals take a Snapshot first
// and compare it at the end, so a request that answers with an error but still writes something is
// caught.
const char* const kStale = "Запись была изменена другим пользователем. Обновите данные.";

// googletest makes a new fixture for each test, so every test starts from the untouched sample
// records and may rely on their IDs and versions.
class RecordsTest : public ::testing::Test {
protected:
    TAppServer Server;

    // The record text goes into the request as it stands, so callers must escape attribute values
    // themselves.
    TReply Insert(const std::string& record, const std::string& ref = "REFINRATE")
    {
        return Ask(Server, "<REFERENCE action=\"insert\" ref_name=\"" + ref + "\">" + record + "</REFERENCE>");
    }
    // Checks nothing itself, so a test can also use it to read the error for a record that is
    // gone.
    TReply Get(std::int64_t id, const std::string& ref = "REFINRATE")
    {
        return Ask(Server, "<REFERENCE action=\"get\" ref_name=\"" + ref + "\" ID=\"" + std::to_string(id) + "\"/>");
    }
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // namespace function.
    std::string Snapshot() { return test::Snapshot(Server); }
};

TEST_F(RecordsTest, InsertGetUpdateDeleteCycleTracksVersion)
{
    // The negative ID marks the record as new, and the reply tells the ID it was given.
    const TReply inserted =
        Insert(R"(<REFINRATE ID="-7" RATEDATE="01.02.2026" RATE="15.5" DESCRIPTION="Новая ставка"/>)");
    // Stops the test before stoll, which would throw on an empty ID and hide the server's error
    // text.
    ASSERT_EQ(inserted.Name(), "RESULT") << inserted.Error();
    const std::int64_t id = std::stoll(inserted.Attr("ID"));
    // Prefix 1 of the sample installation: IDs 1 * 10^9 + sequence (ID div 10^9 is the prefix).
    EXPECT_GT(id, 1'000'000'000);
    EXPECT_LT(id, 2'000'000'000);
    EXPECT_EQ(inserted.Attr("VERSION"), "1");

    const TReply got = Get(id);
    EXPECT_EQ(got.Name(), "REFINRATE");
    EXPECT_EQ(got.Attr("ID"), std::to_string(id));
    EXPECT_EQ(got.Attr("VERSION"), "1");
    EXPECT_EQ(got.Attr("RATE"), "15.5");
    EXPECT_EQ(got.Attr("DESCRIPTION"), "Новая ставка");

    const std::string ids = "ID=\"" + std::to_string(id) + "\"";
    // Leaves out DESCRIPTION on purpose: what the update does not send must be gone afterwards,
    // not kept from version 1.
    const TReply updated = Ask(Server, "<REFERENCE action=\"update\" ref_name=\"REFINRATE\"><REFINRATE " + ids +
                                           " VERSION=\"1\" RATEDATE=\"01.02.2026\" RATE=\"16\"/></REFERENCE>");
    ASSERT_EQ(updated.Name(), "RESULT") << updated.Error();
    EXPECT_EQ(updated.Attr("VERSION"), "2");
    const TReply after = Get(id);
    EXPECT_EQ(after.Attr("RATE"), "16");
    EXPECT_EQ(after.Attr("VERSION"), "2");
    EXPECT_FALSE(after.Root.attribute("DESCRIPTION")) << "an update replaces the whole record";

    // The update made version 2, so a delete with VERSION 1 would be refused here.
    const TReply deleted =
        Ask(Server, "<REFERENCE action=\"delete\" ref_name=\"REFINRATE\" " + ids + " VERSION=\"2\"/>");
    ASSERT_EQ(deleted.Name(), "RESULT") << deleted.Error();
    EXPECT_EQ(Get(id).Error(), "Запись не найдена: REFINRATE ID=" + std::to_string(id));
}

TEST_F(RecordsTest, StaleVersionIsRefusedAndChangesNothing)
{
    const std::string before = Snapshot();
    // The sample rate ID=2 is stored with VERSION 1.
    struct TCase {
        const char* Request;
        const char* Error;
    } cases[] = {
        {R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="2" VERSION="5" RATE="1"/></REFERENCE>)",
         kStale},
        {R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="2" VERSION="0" RATE="1"/></REFERENCE>)",
         kStale},
        {R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="2" VERSION="3"/>)", kStale},
        {R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="2" RATE="1"/></REFERENCE>)",
         "Не указана версия записи: REFINRATE ID=2"},
        {R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="2"/>)", "Не указана версия записи: REFINRATE ID=2"},
        {R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="999" VERSION="1"/></REFERENCE>)",
         "Запись не найдена: REFINRATE ID=999"},
        {R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="999" VERSION="1"/>)",
         "Запись не найдена: REFINRATE ID=999"},
        {R"(<REFERENCE action="get" ref_name="REFINRATE" ID="abc"/>)",
         "Неверное значение ID записи REFINRATE: \"abc\""},
        {R"(<REFERENCE action="insert" ref_name="REFINRATE"/>)",
         "В запросе нет записи: REFERENCE action=\"insert\" ref_name=\"REFINRATE\""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ask(Server, c.Request).Error(), c.Error) << c.Request;
    // One comparison after the loop covers all the cases, as none of them may write.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RecordsTest, TwoEditorsOfOneRecord)
{
    // Both read VERSION 1; the first save wins, the second is refused and loses nothing silently.
    const char* first =
        R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="3" VERSION="1" RATE="10.75"/></REFERENCE>)";
    const char* second =
        R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="3" VERSION="1" RATE="9"/></REFERENCE>)";
    // This save moves the record from version 1 to 2, so the second request, still carrying 1, no
    // longer fits.
    EXPECT_EQ(Ask(Server, first).Attr("VERSION"), "2");
    EXPECT_EQ(Ask(Server, second).Error(), kStale);
    EXPECT_EQ(Get(3).Attr("RATE"), "10.75");
}

TEST_F(RecordsTest, InsertKeepsPositiveIdsAndNumbersNewNestedRows)
{
    const TReply kept = Insert(R"(<COUNTRY ID="4" CAPTION="Афганистан"/>)", "COUNTRY");
    EXPECT_EQ(kept.Attr("ID"), "4");
    // An ID that is already taken is refused; the stored record is not replaced.
    EXPECT_EQ(Insert(R"(<COUNTRY ID="4" CAPTION="Другая"/>)", "COUNTRY").Error(),
              "Запись с таким ID уже существует: COUNTRY ID=4");

    // The record and its first account carry negative IDs and need new ones, while account 77
    // keeps its own. The empty LICENCES element is there to see that it is stored too.
    const TReply org =
        Insert(R"(<ORG ID="-1" CAPTION="Тест"><ACCOUNTS><ACCOUNT ID="-5" ACCOUNT_NUMBER="40102810445370000022"/>)"
               R"(<ACCOUNT ID="77" ACCOUNT_NUMBER="03100643000000013000"/></ACCOUNTS><LICENCES/></ORG>)",
               "ORG");
    ASSERT_EQ(org.Name(), "RESULT") << org.Error();
    const TReply got = Get(std::stoll(org.Attr("ID")), "ORG");
    const pugi::xml_node accounts = got.Root.child("ACCOUNTS");
    ASSERT_TRUE(accounts);
    EXPECT_TRUE(got.Root.child("LICENCES")) << "empty containers are kept";
    // Relies on nested rows keeping their order: the account sent as -5 is first and 77 follows.
    const pugi::xml_node first = accounts.first_child();
    EXPECT_GT(std::stoll(first.attribute("ID").value()), 1'000'000'000) << "a new nested row gets a fresh ID";
    // The record and its nested row are numbered in the same insert and must not get the same
    // number.
    EXPECT_NE(first.attribute("ID").value(), org.Attr("ID"));
    EXPECT_STREQ(first.attribute("ACCOUNT_NUMBER").value(), "40102810445370000022");
    EXPECT_STREQ(first.next_sibling().attribute("ID").value(), "77");
}

TEST_F(RecordsTest, FreshIdsDoNotCollideWithStoredOnes)
{
    Server.SetPrefix(0); // sample records use small IDs in the range of prefix 0
    // No ID at all is treated like a negative one: the server assigns it.
    const TReply inserted = Insert(R"(<REFINRATE RATEDATE="01.03.2026" RATE="15"/>)");
    const std::int64_t id = std::stoll(inserted.Attr("ID"));
    EXPECT_GT(id, 15) << "above every stored ID of the prefix (organizations go up to 15)";
    const TReply next = Insert(R"(<REFINRATE RATEDATE="02.03.2026" RATE="15"/>)");
    // Numbers are handed out one after another, so the second insert gets exactly the next one.
    EXPECT_EQ(std::stoll(next.Attr("ID")), id + 1);
}

TEST_F(RecordsTest, TaskAppliesAllOrNothing)
{
    const std::string before = Snapshot();
    // The fourth request fails, as record 3 is at version 1 and not 9. The three before it are
    // valid and must be undone; the fifth must leave no trace either.
    const TReply failed = Ask(Server, R"(<TASK>
        <REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE ID="-1" RATEDATE="01.04.2026" RATE="14"/></REFERENCE>
        <REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="1" VERSION="1" RATE="8"/></REFERENCE>
        <REFERENCE action="delete" ref_name="REFINRATE" ID="2" VERSION="1"/>
        <REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="3" VERSION="9" RATE="1"/></REFERENCE>
        <REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE ID="-2" RATEDATE="02.04.2026" RATE="13"/></REFERENCE>
      </TASK>)");
    EXPECT_EQ(failed.Error(), kStale);
    EXPECT_EQ(Snapshot(), before) << "neither the insert, the update nor the delete before the failure is kept";

    // Record 1 is updated with VERSION 1 again, which works only because the failed task left its
    // version alone.
    const TReply done = Ask(Server, R"(<TASK>
        <REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE ID="-1" RATEDATE="01.04.2026" RATE="14"/></REFERENCE>
        <REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="1" VERSION="1" RATE="8"/></REFERENCE>
        <REFERENCE action="get" ref_name="REFINRATE" ID="1"/>
      </TASK>)");
    ASSERT_EQ(done.Name(), "RESULT") << done.Error();
    const auto replies = done.Rows();
    // One reply for each request, in their order. The size is asserted because the lines below
    // index into the list.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_STREQ(replies[0].name(), "RESULT");
    EXPECT_STREQ(replies[0].attribute("VERSION").value(), "1");
    EXPECT_STREQ(replies[1].attribute("VERSION").value(), "2");
    // A get answers with the record itself, so this element bears the book's name where the writes
    // answer RESULT.
    EXPECT_STREQ(replies[2].name(), "REFINRATE");
    EXPECT_STREQ(replies[2].attribute("RATE").value(), "8") << "a later request of a task sees the earlier ones";
}

TEST_F(RecordsTest, MalformedRequestsAreRefused)
{
    const std::string before = Snapshot();
    // Besides text that is empty, cut off or wrongly closed, two cases have a second root element.
    // The one starting with a TASK holds a delete that could run by itself, so the whole text must
    // be checked before anything is carried out.
    const char* texts[] = {
        "",
        "not xml",
        "<REFERENCE action=\"get\"",
        "<REFERENCE action=\"get\" ref_name=\"REFINRATE\" ID=\"1\"/><EXTRA/>",
        "<TASK><REFERENCE action=\"delete\" ref_name=\"REFINRATE\" ID=\"1\" VERSION=\"1\"/></TASK><TASK/>",
        "<REFERENCE action=\"get\" ref_name=\"REFINRATE\" ID=\"1\"></REFERENCE2>",
    };
    for (const char* text : texts) {
        const std::string error = Ask(Server, text).Error();
        // rfind from position 0 returns 0 only if the error begins with this text; what follows it
        // may differ from case to case.
        EXPECT_EQ(error.rfind("Неверный запрос:", 0), 0u) << text << " -> " << error;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RecordsTest, RecordsThatDoNotParseAreRefused)
{
    const std::string before = Snapshot();
    // 99999999999999999999 has twenty digits and is beyond the 64-bit maximum of
    // 9223372036854775807, so it must be refused and not cut to fit. A missing ref_name and an
    // empty one give the same message, while 1BAD is a name but a wrong one.
    struct TCase {
        const char* Request;
        const char* Error;
    } cases[] = {
        {R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="1" RATE="2"/></REFERENCE>)",
         "Атрибут RATE повторяется в записи REFINRATE"},
        {R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE ID="x1" RATE="1"/></REFERENCE>)",
         "Неверное значение ID записи REFINRATE: \"x1\""},
        {R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE ID="99999999999999999999"/></REFERENCE>)",
         "Неверное значение ID записи REFINRATE: \"99999999999999999999\""},
        {R"(<REFERENCE action="update" ref_name="REFINRATE"><REFINRATE ID="1" VERSION="one"/></REFERENCE>)",
         "Неверное значение VERSION записи REFINRATE: \"one\""},
        {R"(<REFERENCE action="get" ref_name="" ID="1"/>)", "Не указано имя справочника"},
        {R"(<REFERENCE action="get" ID="1"/>)", "Не указано имя справочника"},
        {R"(<REFERENCE action="get" ref_name="1BAD" ID="1"/>)", "Неверное имя справочника: \"1BAD\""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ask(Server, c.Request).Error(), c.Error) << c.Request;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RecordsTest, UnknownRequestsNameElementAndAction)
{
    // The message repeats the element and its action, empty if there was none, and then ref_name
    // or provider if the request had it. Other attributes, such as the ID of GOODS, are left out.
    struct TCase {
        const char* Request;
        const char* Error;
    } cases[] = {
        {R"(<GOODS action="get_amounts" ID="1"/>)", "Неизвестный запрос: GOODS action=\"get_amounts\""},
        {R"(<ORG/>)", "Неизвестный запрос: ORG action=\"\""},
        {R"(<SYSTEM action="reboot"/>)", "Неизвестный запрос: SYSTEM action=\"reboot\""},
        {R"(<REFERENCE action="get_limit_list" ref_name="PURPOSEFULGRANT" ID="1"/>)",
         "Неизвестный запрос: REFERENCE action=\"get_limit_list\" ref_name=\"PURPOSEFULGRANT\""},
        {R"(<DATASTORE action="save" provider="REFINRATE"/>)",
         "Неизвестный запрос: DATASTORE action=\"save\" provider=\"REFINRATE\""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Ask(Server, c.Request).Error(), c.Error) << c.Request;
}

TEST_F(RecordsTest, SqlInjectionThroughNamesAndValuesIsInert)
{
    const std::string before = Snapshot();
    // Has no double quote, ampersand or angle bracket that would need escaping, so it can stand in
    // an attribute as it is.
    const char* hostile = "x'); DROP TABLE record; --";
    // As a book name it is refused before any statement runs.
    EXPECT_EQ(Ask(Server, std::string("<REFERENCE action=\"get\" ref_name=\"") + hostile + "\" ID=\"1\"/>").Error(),
              std::string("Неверное имя справочника: \"") + hostile + "\"");
    EXPECT_EQ(Ask(Server, std::string("<DATASTORE action=\"load\" provider=\"REFINRATE' OR '1'='1\"/>")).Error(),
              "Неверное имя справочника: \"REFINRATE' OR '1'='1\"");
    // As a filter value it matches nothing, and a value cannot reach into another attribute.
    EXPECT_EQ(
        Ask(Server,
            R"(<DATASTORE action="load" provider="REFINRATE"><PARAM NAME="RATE" VALUE="1' OR 1=1 --"/></DATASTORE>)")
            .Attr("RECORD_COUNT"),
        "0");
    // The value unescapes to a quote, a space and ID="1. Put unescaped after CAPTION=" it would
    // read as an empty CAPTION followed by ID="1", and so could match record 1.
    EXPECT_EQ(
        Ask(Server,
            R"(<DATASTORE action="load" provider="ORG"><PARAM NAME="CAPTION" VALUE="&quot; ID=&quot;1"/></DATASTORE>)")
            .Attr("RECORD_COUNT"),
        "0");
    EXPECT_EQ(Snapshot(), before);

    // As a stored value it is kept verbatim.
    const std::string value = "O'Brien\"; DELETE FROM record; -- <&> \n\tend";
    // An XML parser turns a raw line break or tab in an attribute into a space, so these two go as
    // character references to come back unchanged. The apostrophe needs none, as the attribute is
    // in double quotes.
    std::string escaped;
    for (const char c : value)
        escaped += c == '"'    ? std::string("&quot;")
                   : c == '<'  ? std::string("&lt;")
                   : c == '&'  ? std::string("&amp;")
                   : c == '>'  ? std::string("&gt;")
                   : c == '\n' ? std::string("&#10;")
                   : c == '\t' ? std::string("&#9;")
                               : std::string(1, c);
    const TReply inserted = Insert("<REFINRATE RATE=\"1\" DESCRIPTION=\"" + escaped + "\"/>");
    ASSERT_EQ(inserted.Name(), "RESULT") << inserted.Error();
    EXPECT_EQ(Get(std::stoll(inserted.Attr("ID"))).Attr("DESCRIPTION"), value);
    // Searching with the same escaped text must find the record, so stored and asked values have
    // to be brought to one form before they are compared.
    const TReply found =
        Ask(Server, "<DATASTORE action=\"load\" provider=\"REFINRATE\"><PARAM NAME=\"DESCRIPTION\" VALUE=\"" + escaped +
                        "\"/></DATASTORE>");
    EXPECT_EQ(found.Attr("RECORD_COUNT"), "1");
    // The 18 sample rates and the one inserted above: the DELETE inside the stored text removed
    // nothing.
    EXPECT_EQ(Server.RecordCount("REFINRATE"), 19);
}

TEST_F(RecordsTest, ChangeParentMovesARecordAndRefusesItsOwnBranch)
{
    // Adds a territory under the given parent and returns its new ID; an empty parent makes it a
    // top one.
    auto insert = [&](const std::string& parent) {
        const TReply r = Insert("<TERRITORY CAPTION=\"t\" PARENT_ID=\"" + parent + "\"/>", "TERRITORY");
        return std::stoll(r.Attr("ID"));
    };
    // Builds a chain of three, top over mid over leaf, each at version 1.
    const std::int64_t top = insert("");
    const std::int64_t mid = insert(std::to_string(top));
    const std::int64_t leaf = insert(std::to_string(mid));
    // The version is text so that a test can send a stale one, and an empty parent takes the
    // record out of its branch.
    auto move = [&](std::int64_t id, const std::string& version, const std::string& parent) {
        return Ask(Server, "<REFERENCE action=\"change_parent\" ref_name=\"TERRITORY\" ID=\"" + std::to_string(id) +
                               "\" VERSION=\"" + version + "\" PARENT_ID=\"" + parent + "\"/>");
    };

    // Leaf goes from mid up to top, so both now lie directly under top.
    const TReply moved = move(leaf, "1", std::to_string(top));
    ASSERT_EQ(moved.Name(), "RESULT") << moved.Error();
    EXPECT_EQ(moved.Attr("VERSION"), "2");
    EXPECT_EQ(Get(leaf, "TERRITORY").Attr("PARENT_ID"), std::to_string(top));

    // Mid still lies under top, so this move would make top its own ancestor and leave the branch
    // without a root.
    const TReply cycle = move(top, "1", std::to_string(mid));
    EXPECT_EQ(cycle.Name(), "ERROR");
    EXPECT_EQ(Get(top, "TERRITORY").Attr("VERSION"), "1") << "a refused move changes nothing";
    EXPECT_EQ(move(mid, "7", "").Name(), "ERROR") << "a stale version is refused";
    // The refused move did not touch mid, and neither did leaf's departure, so VERSION 1 is still
    // current.
    EXPECT_EQ(move(mid, "1", "").Name(), "RESULT");
    EXPECT_EQ(Get(mid, "TERRITORY").Attr("PARENT_ID"), "");
}

} // namespace
} // namespace appserver::test
