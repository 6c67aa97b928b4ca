// Book actions: the registry, the plain defaults and the test hooks.
#include "tests/host/server/TestSupport.h"

#include <string_view>

namespace appserver::test {
namespace {

// Goes through the ways a registered handler can end: a reply, a throw, a reply that is not well
// formed, and an ERROR reply. The handlers that insert a record before failing show that their
// writes are undone.
TEST(ActionsTest, RegisteredHandlerAnswersAndItsFailureRollsBack)
{
    TAppServer server;
    server.RegisterAction("GOODS", "get_amounts", [](pugi::xml_node request, TAppServer&) {
        return std::string("<RESULT ID=\"") + request.attribute("ID").value() + "\" AMOUNT=\"12.50\"/>";
    });
    // Handle is compared as raw text here, so the handler's reply must reach the caller unchanged,
    // without a wrapper or other formatting.
    EXPECT_EQ(server.Handle(R"(<GOODS action="get_amounts" ID="7"/>)"), R"(<RESULT ID="7" AMOUNT="12.50"/>)");

    // Registered under a book name, a handler also serves REFERENCE requests with that ref_name.
    server.RegisterAction("PURPOSEFULGRANT", "get_lawact_id_list",
                          [](pugi::xml_node, TAppServer&) { return std::string("<RESULT LAWACT_ID_LIST=\"3,7\"/>"); });
    EXPECT_EQ(Ask(server, R"(<REFERENCE ref_name="PURPOSEFULGRANT" action="get_lawact_id_list" ID="1"/>)")
                  .Attr("LAWACT_ID_LIST"),
              "3,7");

    // A handler that writes and then fails leaves nothing behind.
    const std::int64_t goods = server.RecordCount("GOODS");
    server.RegisterAction("GOODS", "copy", [](pugi::xml_node, TAppServer& s) -> std::string {
        pugi::xml_document doc;
        doc.load_string(R"(<GOODS CAPTION="Копия"/>)");
        // The insert itself succeeds. The throw on the next line is what makes the server take it
        // back, and the text of the exception becomes the error of the reply.
        s.InsertRecord("GOODS", doc.document_element());
        throw EAppServerError("Копирование запрещено");
    });
    EXPECT_EQ(Ask(server, R"(<GOODS action="copy"/>)").Error(), "Копирование запрещено");
    EXPECT_EQ(server.RecordCount("GOODS"), goods);

    // Replies must be one element; an ERROR reply refuses like a throw.
    server.RegisterAction("GOODS", "bad", [](pugi::xml_node, TAppServer&) { return std::string("<A><B></A>"); });
    // rfind with position 0 tests for a prefix: the rest of the message is left open. The reply is
    // refused because B is never closed.
    EXPECT_EQ(Ask(server, R"(<GOODS action="bad"/>)").Error().rfind("Неверный ответ сервера:", 0), 0u);
    // This handler returns normally, so the server has to look at the reply itself to see the
    // refusal and undo the insert.
    server.RegisterAction("GOODS", "refuse", [](pugi::xml_node, TAppServer& s) {
        pugi::xml_document doc;
        doc.load_string(R"(<GOODS CAPTION="Копия"/>)");
        s.InsertRecord("GOODS", doc.document_element());
        return std::string(R"(<ERROR MESSAGE="Нельзя"/>)");
    });
    EXPECT_EQ(Ask(server, R"(<GOODS action="refuse"/>)").Error(), "Нельзя");
    EXPECT_EQ(server.RecordCount("GOODS"), goods);
}

// A handler may call Handle again while its own request is still open. The nested task must be
// undone to the point where it began, not to the start of the outer request.
TEST(ActionsTest, ARequestHandledFromAHandlerFailsAlone)
{
    TAppServer server;
    server.RegisterAction("GOODS", "import", [](pugi::xml_node, TAppServer& s) {
        pugi::xml_document doc;
        doc.load_string(R"(<GOODS ID="1" CAPTION="Первый"/>)");
        s.InsertRecord("GOODS", doc.document_element());
        // The nested task inserts record 2 and then tries to delete record 1 with VERSION 7, which
        // a record just inserted does not have. The failed delete undoes the insert before it,
        // while record 1, written before the nested call, stays.
        const std::string nested =
            s.Handle(R"(<TASK><REFERENCE action="insert" ref_name="GOODS"><GOODS ID="2"/></REFERENCE>)"
                     R"(<REFERENCE action="delete" ref_name="GOODS" ID="1" VERSION="7"/></TASK>)");
        // A nested failure comes back as an ERROR text and not as an exception, so the handler
        // finds it by the prefix and can carry on.
        return std::string("<RESULT NESTED=\"") + (nested.rfind("<ERROR", 0) == 0 ? "failed" : "done") + "\"/>";
    });
    EXPECT_EQ(Ask(server, R"(<GOODS action="import"/>)").Attr("NESTED"), "failed");
    EXPECT_TRUE(server.FindRecord("GOODS", 1)) << "the handler's own change is kept";
    EXPECT_FALSE(server.FindRecord("GOODS", 2)) << "the failed nested task is undone";
}

// The ID in the request is the record being edited and is left out of the comparison; -1 stands
// for a new one that matches no stored record. CODE="2" is therefore taken for ID -1 but free for
// ID 2.
TEST(ActionsTest, CheckUniqComparesTheGivenAttributesWithOtherRecords)
{
    TAppServer server;
    // Sample statuses: ID 1 CODE "1", ID 2 CODE "2".
    struct TCase {
        const char* Request;
        const char* Exists;
    } cases[] = {
        {R"(<ORGSTATUS action="check_uniq_code" ID="-1" CODE="2"/>)", "1"},
        {R"(<ORGSTATUS action="check_uniq_code" ID="2" CODE="2"/>)", "0"},                 // the record itself
        {R"(<ORGSTATUS action="check_uniq_code" id="2" code="2"/>)", "0"},                 // names in any case
        {R"(<ORGSTATUS action="check_uniq_code" ID="-1" CODE="2" CAPTION="Иная"/>)", "0"}, // all given must agree
        {R"(<ORGSTATUS action="check_uniq_code" ID="-1" CODE="9"/>)", "0"},
        {R"(<REFERENCE ref_name="ORGSTATUS" action="check_uniq_code" ID="-1" CODE="1"/>)", "1"},
        {R"(<ORGSTATUS action="check_uniq_code" ID="-1"/>)", "0"}, // nothing to compare
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ask(server, c.Request).Attr("EXISTS"), c.Exists) << c.Request;
}

// A duplicate must agree in tax code, KPP and full name, and must not be the organization being
// checked. Each of the two accepted requests changes one thing against the refused one.
TEST(ActionsTest, CheckUniqOrgRefusesADuplicateOrganization)
{
    TAppServer server;
    // Sample organization 14.
    const char* duplicate = R"(<ORG action="check_uniq_org" id="-3" taxcode="3525168425" kpp="352501001" )"
                            R"(name="Акционерное общество «Вологодская строительная компания»" close_date=""/>)";
    // The message names the organization found, by its caption and ID, and not the one that was
    // sent.
    EXPECT_EQ(Ask(server, duplicate).Error(),
              "Организация с такими ИНН, КПП и полным наименованием уже есть в справочнике: "
              "\"АО «Вологодская строительная компания»\" (ID=14)");
    // The same three values as before, now with the ID of the stored organization, so the only
    // match is the record itself.
    const char* itself = R"(<ORG action="check_uniq_org" id="14" taxcode="3525168425" kpp="352501001" )"
                         R"(name="Акционерное общество «Вологодская строительная компания»" close_date=""/>)";
    EXPECT_EQ(Ask(server, itself).Name(), "RESULT");
    // One digit of the KPP differs, and that is enough to make it another organization.
    const char* otherKpp = R"(<ORG action="check_uniq_org" id="-3" taxcode="3525168425" kpp="352502001" )"
                           R"(name="Акционерное общество «Вологодская строительная компания»" close_date=""/>)";
    EXPECT_EQ(Ask(server, otherKpp).Name(), "RESULT");
}

TEST(ActionsTest, GetExistsAndUsedInDocs)
{
    TAppServer server;
    // Needed first: the two checks below look for this account, once from a new record and once
    // from the record itself.
    ASSERT_EQ(
        Ask(server,
            R"(<REFERENCE action="insert" ref_name="LOCALORGACCOUNT"><LOCALORGACCOUNT ID="501" LOCALORG_ID="9" BANK_ID="3" ACCOUNT_NUMBER="40702810900000000001"/></REFERENCE>)")
            .Name(),
        "RESULT");
    // ID -4 is not stored, so record 501 with the same organization, bank and number counts as
    // another record.
    const TReply same = Ask(
        server,
        R"(<LOCALORGACCOUNT action="get_exists" ID="-4" LOCALORG_ID="9" LOCALORGACCOUNT_ID="-4" BANK_ID="3" ACCOUNT_NUMBER="40702810900000000001"/>)");
    // The flag must be readable under both spellings, since callers may ask for either.
    EXPECT_EQ(same.Attr("exists"), "1");
    EXPECT_EQ(same.Attr("EXISTS"), "1");
    // With its own ID 501 the record is not compared with itself, and nothing else matches.
    EXPECT_EQ(
        Ask(server,
            R"(<LOCALORGACCOUNT action="get_exists" ID="501" LOCALORG_ID="9" LOCALORGACCOUNT_ID="501" BANK_ID="3" ACCOUNT_NUMBER="40702810900000000001"/>)")
            .Attr("exists"),
        "0");

    struct TCase {
        const char* Request;
        const char* Used;
    } cases[] = {
        {R"(<TERRITORY action="used_in_docs" ID="2"/>)", "1"}, // organizations name TERRITORY_ID="2"
        {R"(<TERRITORY action="used_in_docs" ID="8"/>)", "0"},
        {R"(<ORGACCOUNT action="used_in_docs" ORGACCOUNT_ID="42"/>)", "0"},
    };
    // Account 42 is unused at this point; the payment order inserted afterwards is what turns the
    // same request from 0 to 1.
    for (const auto& c : cases)
        EXPECT_EQ(Ask(server, c.Request).Attr("USED"), c.Used) << c.Request;
    // A reference inside another record's detail rows counts too.
    ASSERT_EQ(
        Ask(server,
            R"(<REFERENCE action="insert" ref_name="PAYORDER"><PAYORDER><LINES><LINE ORGACCOUNT_ID="42"/></LINES></PAYORDER></REFERENCE>)")
            .Name(),
        "RESULT");
    EXPECT_EQ(Ask(server, R"(<ORGACCOUNT action="used_in_docs" ORGACCOUNT_ID="42"/>)").Attr("USED"), "1");
    // Account 4 must not be found inside "42": the whole value is compared, not a part of it.
    EXPECT_EQ(Ask(server, R"(<ORGACCOUNT action="used_in_docs" ORGACCOUNT_ID="4"/>)").Attr("USED"), "0");
}

// Hooks stand in for the server's own answer to one matching request and are then gone. The same
// check is sent again after each hook, to show that the real answer, EXISTS="1", comes back.
TEST(ActionsTest, ReplyOnceAndFailOnceServeOneRequestEach)
{
    TAppServer server;
    const char* check = R"(<ORGSTATUS action="check_uniq_code" ID="-1" CODE="2"/>)";
    // The planted reply differs from the real one twice, in EXISTS and in the extra NOTE, so it
    // cannot be mistaken for a computed answer.
    server.ReplyOnce("ORGSTATUS", "check_uniq_code", R"(<RESULT EXISTS="0" NOTE="подмена"/>)");
    EXPECT_EQ(Ask(server, check).Attr("NOTE"), "подмена");
    EXPECT_EQ(Ask(server, check).Attr("EXISTS"), "1") << "the hook is used up";

    server.FailOnce("ORGSTATUS", "check_uniq_code", "Сервер недоступен");
    EXPECT_EQ(Ask(server, check).Error(), "Сервер недоступен");
    EXPECT_EQ(Ask(server, check).Attr("EXISTS"), "1");

    // Matched by ref_name as well as by element; hooks queue in order.
    server.ReplyOnce("REFINRATE", "get", R"(<REFINRATE ID="1" RATE="99"/>)");
    // The first request below fits both hooks and takes the one queued earlier. The second is for
    // ORG, so it fits this one alone. By the third both are used up and the stored rate 8.25 is
    // returned.
    server.FailOnce("REFERENCE", "get", "второй");
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="1"/>)").Attr("RATE"), "99");
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="ORG" ID="1"/>)").Error(), "второй");
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="get" ref_name="REFINRATE" ID="1"/>)").Attr("RATE"), "8.25");

    // Inside a task a refused child undoes the whole task.
    server.FailOnce("REFERENCE", "delete", "Удаление запрещено");
    EXPECT_EQ(Ask(server, R"(<TASK><REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="1"/></REFERENCE>)"
                          R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="1" VERSION="1"/></TASK>)")
                  .Error(),
              "Удаление запрещено");
    // The sample has 18 rates, so neither the insert nor the delete left a trace.
    EXPECT_EQ(server.RecordCount("REFINRATE"), 18);

    // A replaced reply that is an ERROR refuses; a reply that is not XML is refused at once.
    server.ReplyOnce("REFINRATE", "load", R"(<ERROR MESSAGE="Нет связи"/>)");
    EXPECT_EQ(Ask(server, LoadAll("REFINRATE")).Error(), "Нет связи");
    // The text is checked when the hook is queued, so a mistake in a test shows at this call and
    // not at some later request.
    EXPECT_THROW(server.ReplyOnce("ORG", "get", "<RESULT"), EAppServerError);
}

TEST(ActionsTest, TakeRequestsReturnsTheTextsReceivedAndClears)
{
    TAppServer server;
    // The log must be switched on first; the limit of 10 is well above the three texts sent, so
    // nothing is dropped here.
    server.KeepRequests(10);
    EXPECT_TRUE(server.TakeRequests().empty()) << "seeding sends no requests";
    // The middle text is not XML. It is logged all the same, since the log holds what was received
    // and not what could be parsed.
    const std::vector<std::string> sent = {R"(<SYSTEM action="get_session"/>)", "broken <", LoadAll("ORG")};
    for (const std::string& text : sent)
        server.Handle(text);
    EXPECT_EQ(server.TakeRequests(), sent);
    EXPECT_TRUE(server.TakeRequests().empty());
}

// The log holds the latest texts up to the limit and counts those it had to let go. Taking the log
// empties it and sets the count back to 0.
TEST(ActionsTest, TheRequestLogIsKeptOnlyWhenAskedForAndThenOnlyTheLatest)
{
    TAppServer server;
    const std::vector<std::string> sent = {R"(<SYSTEM action="get_session"/>)", LoadAll("REFINRATE"),
                                           R"(<SYSTEM action="get_params"/>)", LoadAll("ORG")};
    server.Handle(sent[0]);
    EXPECT_TRUE(server.TakeRequests().empty()) << "nothing is kept unless asked for";
    EXPECT_EQ(server.DroppedRequests(), 0u);

    server.KeepRequests(2);
    for (const std::string& text : sent)
        server.Handle(text);
    // Four texts against a limit of 2: the first two are dropped and the last two kept, in the
    // order they came.
    EXPECT_EQ(server.DroppedRequests(), 2u);
    EXPECT_EQ(server.TakeRequests(), std::vector<std::string>(sent.begin() + 2, sent.end()));
    EXPECT_EQ(server.DroppedRequests(), 0u) << "taking the log starts the count again";

    // A lower limit lets the earliest kept texts go at once; 0 keeps none.
    server.Handle(sent[0]);
    server.Handle(sent[1]);
    // Two texts are kept at this point. Lowering the limit to 1 drops the earlier one at once,
    // without waiting for another request, and it is counted as dropped.
    server.KeepRequests(1);
    EXPECT_EQ(server.DroppedRequests(), 1u);
    EXPECT_EQ(server.TakeRequests(), std::vector<std::string>{sent[1]});
    server.KeepRequests(0);
    server.Handle(sent[2]);
    EXPECT_TRUE(server.TakeRequests().empty());
}

// Deleting a territory also deletes what lies below it, while the request names the version of the
// top record alone. The refused cases come first, because the successful delete changes the counts
// they are compared with.
TEST(ActionsTest, ATerritoryIsDeletedWithEverythingBelowItOrNotAtAll)
{
    TAppServer server;
    // The sample's district 5 has two settlements (10, 11) below it.
    ASSERT_TRUE(server.FindRecord("TERRITORY", 10).has_value());
    const std::int64_t before = server.RecordCount("TERRITORY");
    struct Case {
        const char* Request;
        const char* Error;
    };
    // In turn: a version that is not the one held, no version, and an unknown ID. Record 5 is
    // still there for the second case, because the first one was refused.
    const Case refused[] = {
        {R"(<REFERENCE action="delete" ref_name="TERRITORY" ID="5" VERSION="7"/>)",
         "Запись была изменена другим пользователем. Обновите данные."},
        {R"(<REFERENCE action="delete" ref_name="TERRITORY" ID="5"/>)", "Не указана версия записи: TERRITORY ID=5"},
        {R"(<REFERENCE action="delete" ref_name="TERRITORY" ID="404" VERSION="1"/>)",
         "Запись не найдена: TERRITORY ID=404"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Ask(server, c.Request).Error(), c.Error) << c.Request;
        // Checked after every refusal, so that a delete which removed the settlements before
        // failing on the district would be caught.
        EXPECT_EQ(server.RecordCount("TERRITORY"), before);
    }
    const TReply deleted = Ask(server, R"(<REFERENCE action="delete" ref_name="TERRITORY" ID="5" VERSION="1"/>)");
    EXPECT_EQ(deleted.Attr("ID"), "5");
    for (std::int64_t id : {5, 10, 11})
        EXPECT_FALSE(server.FindRecord("TERRITORY", id).has_value()) << id;
    // Exactly three records go: district 5 and its settlements 10 and 11.
    EXPECT_EQ(server.RecordCount("TERRITORY"), before - 3);
    EXPECT_TRUE(server.FindRecord("TERRITORY", 4).has_value()) << "a sibling stays";
    // Another book's delete takes only its record.
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="1" VERSION="1"/>)").Attr("ID"), "1");
}

// A level stored in a row wins. Rows without one get the level set for that record, or else the
// general one.
TEST(ActionsTest, OrganizationRowsWithoutAnAccessLevelGetTheUsersLevel)
{
    TAppServer server(std::string(), false);
    server.LoadDataText(R"(<DATA book="ORG">
  <ROW ID="1" CAPTION="Своя" ACCESS_MODE="3"/>
  <ROW ID="2" CAPTION="Сохранена карточкой"/>
  <ROW ID="3" CAPTION="Только просмотр"/>
  <ROW ID="4" CAPTION="Своя, но закрыта" ACCESS_MODE="0"/>
</DATA>)",
                        "orgs.xml");
    // The general level comes first, then one for each of two records. Level 3 for ORG.4 is higher
    // than the 0 stored in its row, to show that the row's own value is not raised.
    server.SetAccess("*", 2);
    server.SetAccess("ORG.3", 1);
    server.SetAccess("ORG.4", 3);
    std::vector<std::string> levels;
    for (const pugi::xml_node row : Ask(server, LoadAll("ORG")).Rows())
        levels.push_back(row.attribute("ACCESS_MODE").value());
    // Row 1 keeps its 3 although the general level is 2, row 2 takes the 2, row 3 takes its own
    // setting of 1, and row 4 keeps its 0.
    EXPECT_EQ(levels, (std::vector<std::string>{"3", "2", "1", "0"}));
    // Paged loads and their count are the store load's.
    const TReply page = Ask(server, R"(<DATASTORE action="load" provider="ORG" packet_size="2" offset="1"/>)");
    // The count covers the whole book and not the two rows of the page.
    EXPECT_EQ(page.Attr("RECORD_COUNT"), "4");
    // Offset 1 skips one row, so the page holds rows 2 and 3. Its second row is ID 3 with level 1:
    // levels are filled in for paged loads too, and for the right record.
    ASSERT_EQ(page.Rows().size(), 2u);
    EXPECT_STREQ(page.Rows()[1].attribute("ACCESS_MODE").value(), "1");
}

// The stored attribute stands first after the ID, last or in the middle of a row, and in row 2 its
// name appears merely inside a caption. The server must take the first three as levels and the
// last as plain text.
TEST(ActionsTest, AnOrganizationRowKeepsItsOwnAccessLevelWhereverItStands)
{
    TAppServer server(std::string(), false);
    server.LoadDataText(R"(<DATA book="ORG">
  <ROW ID="1" ACCESS_MODE="1" CAPTION="Уровень в начале строки, далеко от её конца" NAME="0001"/>
  <ROW ID="2" CAPTION="Текст ACCESS_MODE=3 в значении" NAME="0002"/>
  <ROW ID="3" NAME="0003" ACCESS_MODE="0"/>
  <ROW ID="4" NAME="0004" ACCESS_MODE="3" CAPTION="x"/>
</DATA>)",
                        "orgs.xml");
    server.SetAccess("*", 2);
    std::vector<std::string> levels;
    for (const pugi::xml_node row : Ask(server, LoadAll("ORG")).Rows()) {
        levels.push_back(row.attribute("ACCESS_MODE").value());
        // Reading an attribute by name gives the first one found, so a second ACCESS_MODE added to
        // a row would go unseen. Going through all the attributes catches it.
        int count = 0;
        for (const pugi::xml_attribute a : row.attributes())
            count += std::string_view(a.name()) == "ACCESS_MODE";
        EXPECT_EQ(count, 1) << row.attribute("ID").value();
    }
    // Row 2 gets the general level 2: the "ACCESS_MODE=3" in its caption counts for nothing.
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "0", "3"}));
}

} // namespace
} // namespace appserver::test
