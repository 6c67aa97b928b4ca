// The server's periodic code books: loads by date, approval and unloading,
// the history tasks and their refusals, copying into other budgets, and the
// classifiers' reads.
#include "tests/host/server/TestSupport.h"

namespace appserver::test {
namespace {

// Loads two budgets and three dated codes into a server, then sends it XML requests and checks the
// replies and the stored lines. A code keeps its history as rows in a container, and the row in
// effect on the asked date supplies the description and decides whether the filters pass. Load
// looks at the codes through the server's answer, Lines at the stored record, and Task runs one
// change. A change must send the code's current VERSION, which rises by one with each history task
// that succeeds.
constexpr const char* kBudgets = R"(<DATA book="BUDGET">
  <ROW ID="12" FINYEAR="2026" CAPTION="A"/><ROW ID="13" FINYEAR="2026" CAPTION="B"/>
</DATA>)";

// Code 1: an ended line and the current one; 2: approved and unloaded, with
// a new name waiting from November; 3: ended in June.
constexpr const char* kCodes = R"(<DATA book="KVR_BUDGET">
  <ROW ID="1" BUDGET_ID="12" KVR_CODE="111" DESCRIPTION="Фонд"><KVR_BUDGET_LINE>
    <KVR_BUDGET_LINE ID="11" CAPTION="Фонд 2025" DESCRIPTION="Фонд 2025" BEGIN_DATE="01.01.2025" END_DATE="31.12.2025" UNAPPROVED="0"/>
    <KVR_BUDGET_LINE ID="12" CAPTION="" DESCRIPTION="Фонд оплаты труда" BEGIN_DATE="01.01.2026" UNAPPROVED="0"/>
  </KVR_BUDGET_LINE></ROW>
  <ROW ID="2" BUDGET_ID="12" KVR_CODE="244" DESCRIPTION="Закупка"><KVR_BUDGET_LINE>
    <KVR_BUDGET_LINE ID="21" CAPTION="Закупка" DESCRIPTION="Закупка" BEGIN_DATE="01.01.2026" UNLOAD_DATE="20.01.2026" UNAPPROVED="0"/>
    <KVR_BUDGET_LINE ID="22" CAPTION="" DESCRIPTION="Прочая закупка" BEGIN_DATE="01.11.2026" UNAPPROVED="1"/>
  </KVR_BUDGET_LINE></ROW>
  <ROW ID="3" BUDGET_ID="12" KVR_CODE="800" DESCRIPTION="Иные"><KVR_BUDGET_LINE>
    <KVR_BUDGET_LINE ID="31" CAPTION="Иные" DESCRIPTION="Иные" BEGIN_DATE="01.01.2025" END_DATE="30.06.2026" UNAPPROVED="0"/>
  </KVR_BUDGET_LINE></ROW>
</DATA>)";

// googletest builds the fixture anew for each test, so IDs, versions and dates start from kBudgets
// and kCodes again.
class PeriodicCodesTest : public ::testing::Test {
protected:
    PeriodicCodesTest() : server("", false)
    {
        server.LoadDataText(kBudgets, "budgets");
        server.LoadDataText(kCodes, "codes");
    }
    // Asks for the codes of budget 12 and gives each as code:description in reply order. The
    // paging text goes straight into the opening tag, so it must begin with a space.
    std::vector<std::string> Load(const std::string& date, const std::string& unapproved, const std::string& unload,
                                  const std::string& paging = {})
    {
        const TReply reply =
            Ask(server, "<DATASTORE action=\"load\" provider=\"KVR_BUDGET\"" + paging +
                            "><PARAM NAME=\"BUDGET_ID\" VALUE=\"12\"/><PARAM NAME=\"ACTUAL_DATE\" VALUE=\"" + date +
                            "\"/><PARAM NAME=\"UNAPPROVED\" VALUE=\"" + unapproved +
                            "\"/><PARAM NAME=\"UNLOAD\" VALUE=\"" + unload + "\"/></DATASTORE>");
        // ASSERT macros need a void function, so a refused load is only recorded here and the
        // method still returns.
        EXPECT_FALSE(reply.IsError()) << reply.Error();
        std::vector<std::string> codes;
        for (pugi::xml_node row : reply.Rows())
            codes.push_back(std::string(row.attribute("KVR_CODE").value()) + ":" +
                            row.attribute("DESCRIPTION").value());
        return codes;
    }
    // The lines of the stored code: DESCRIPTION and the named attribute.
    std::vector<std::string> Lines(std::int64_t id, const char* attr)
    {
        pugi::xml_document doc;
        doc.load_string(server.FindRecord("KVR_BUDGET", id)->Xml().c_str());
        std::vector<std::string> lines;
        // The container and its rows are both named KVR_BUDGET_LINE: the first child is the
        // container, its children are the lines.
        for (pugi::xml_node line : doc.document_element().first_child().children())
            lines.push_back(std::string(line.attribute("DESCRIPTION").value()) + "=" + line.attribute(attr).value());
        return lines;
    }
    // Returns the error text of the reply, empty when the task went through. Extra attributes must
    // begin with a space.
    std::string Task(const std::string& action, std::int64_t id, std::int64_t version, const std::string& extra = {})
    {
        return Ask(server, "<TASK><REFERENCE ref_name=\"KVR_BUDGET\" action=\"" + action + "\" ID=\"" +
                               std::to_string(id) + "\" VERSION=\"" + std::to_string(version) + "\"" + extra +
                               "/></TASK>")
            .Error();
    }

    TAppServer server;
};

TEST_F(PeriodicCodesTest, ALoadShowsTheCodesWhoseLineActiveThatDayMatches)
{
    // On 01.12.2026 code 244 is on its unapproved line from November and 800 has ended, so
    // UNAPPROVED 0 leaves 111 and 1 leaves 244. On 01.03.2026 UNLOAD 0 passes all three codes, 1
    // only 244, whose line has an unload date, and 2 the other two. With neither date nor
    // UNAPPROVED each code comes with its last line, even 800, which ended in June.
    struct Case {
        const char* Date;
        const char* Unapproved;
        const char* Unload;
        std::vector<std::string> Codes;
    } cases[] = {
        {"01.12.2026", "0", "-1", {"111:Фонд оплаты труда"}},
        {"01.12.2026", "1", "0", {"244:Прочая закупка"}},
        {"01.03.2026", "0", "0", {"111:Фонд оплаты труда", "244:Закупка", "800:Иные"}},
        {"01.03.2026", "0", "1", {"244:Закупка"}},
        {"01.03.2026", "0", "2", {"111:Фонд оплаты труда", "800:Иные"}},
        {"01.06.2025", "0", "-1", {"111:Фонд 2025", "800:Иные"}},
        {"", "", "-1", {"111:Фонд оплаты труда", "244:Прочая закупка", "800:Иные"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.Date, c.Unapproved, c.Unload), c.Codes) << c.Date << " " << c.Unapproved << " " << c.Unload;
    // Three codes match; offset 1 skips 111 and a packet of one ends the page after 244.
    EXPECT_EQ(Load("01.03.2026", "0", "0", " packet_size=\"1\" offset=\"1\""), std::vector<std::string>{"244:Закупка"});
    EXPECT_EQ(Ask(server,
                  R"(<DATASTORE action="load" provider="KVR_BUDGET"><PARAM NAME="UNAPPROVED" VALUE="x"/></DATASTORE>)")
                  .Error(),
              "Неверное значение UNAPPROVED: x");
}

TEST_F(PeriodicCodesTest, HistoryTasksChangeTheLinesAndRaiseTheVersion)
{
    // The three tasks on code 2 form a chain: each success raises the version, so 1, 2 and 3 must
    // be sent in turn.
    EXPECT_EQ(Task("approve", 2, 1, " APPROVE_DATE=\"05.12.2026\""), "");
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(Lines(2, "UNAPPROVED"), (std::vector<std::string>{"Закупка=0", "Прочая закупка=0"}));
    // Only the line that was waiting is stamped with the approval date; the one approved earlier
    // still has no CHANGE_DATE.
    EXPECT_EQ(Lines(2, "CHANGE_DATE"), (std::vector<std::string>{"Закупка=", "Прочая закупка=05.12.2026"}));
    EXPECT_EQ(Task("set_end_date", 2, 2, " END_DATE=\"31.12.2026\""), "");
    EXPECT_EQ(Lines(2, "END_DATE"), (std::vector<std::string>{"Закупка=", "Прочая закупка=31.12.2026"}));
    EXPECT_EQ(Task("set_begin_date", 2, 3, " BEGIN_DATE=\"01.10.2026\""), "");
    EXPECT_EQ(Lines(2, "BEGIN_DATE"), (std::vector<std::string>{"Закупка=01.01.2026", "Прочая закупка=01.10.2026"}));
    EXPECT_EQ(Task("fill_caption", 1, 1), "");
    EXPECT_EQ(Lines(1, "CAPTION"),
              (std::vector<std::string>{"Фонд 2025=Фонд 2025", "Фонд оплаты труда=Фонд оплаты труда"}));
    // The ended 2025 line goes and the current one stays. As the second task on code 1, this
    // brings its version to 3.
    EXPECT_EQ(Task("clear_history", 1, 2), "");
    EXPECT_EQ(Lines(1, "BEGIN_DATE"), std::vector<std::string>{"Фонд оплаты труда=01.01.2026"});
    EXPECT_EQ(server.FindRecord("KVR_BUDGET", 1)->Version, 3);
}

TEST_F(PeriodicCodesTest, RefusedTasksChangeNothing)
{
    struct Case {
        const char* Action;
        std::int64_t Id, Version;
        const char* Extra;
        const char* Error;
    } cases[] = {
        {"approve", 2, 1, "", "Не указана дата утверждения"},
        {"approve", 2, 1, " APPROVE_DATE=\"35.13.2026\"", "Неверная дата APPROVE_DATE: 35.13.2026"},
        {"set_end_date", 1, 1, " END_DATE=\"01.01.2025\"", "Дата окончания действия раньше даты начала действия"},
        {"set_begin_date", 3, 1, " BEGIN_DATE=\"01.07.2026\"", "Дата начала действия позже даты окончания действия"},
        {"clear_history", 1, 7, "", "Запись была изменена другим пользователем. Обновите данные."},
        {"clear_history", 9, 1, "", "Запись не найдена: KVR_BUDGET ID=9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Task(c.Action, c.Id, c.Version, c.Extra), c.Error) << c.Action;
        EXPECT_EQ(server.FindRecord("KVR_BUDGET", 1)->Version, 1);
        EXPECT_EQ(server.FindRecord("KVR_BUDGET", 2)->Version, 1);
    }
    // One stale element undoes the whole task.
    const std::string reply =
        server.Handle(R"(<TASK><REFERENCE ref_name="KVR_BUDGET" action="fill_caption" ID="1" VERSION="1"/>)"
                      R"(<REFERENCE ref_name="KVR_BUDGET" action="fill_caption" ID="2" VERSION="5"/></TASK>)");
    EXPECT_NE(reply.find("ERROR"), std::string::npos);
    // The first element was valid and would have filled this caption, so finding it empty proves
    // the rollback.
    EXPECT_EQ(Lines(1, "CAPTION")[1], "Фонд оплаты труда=");
}

TEST_F(PeriodicCodesTest, CodesAreCopiedIntoListedBudgetsLackingThemAndDeletedThere)
{
    const auto inBudget13 = [&] {
        int count = 0;
        server.ForEachRow("KVR_BUDGET", [&](pugi::xml_node) { return ++count, true; }, {{"BUDGET_ID", "13"}});
        return count;
    };
    // Budget 12 has the code already, so only 13 gains a record. Copying leaves the source at
    // VERSION 1, which is why the same text can be sent twice.
    const char* copy = R"(<BUDGETCODECOPY action="copy_code_other_budget" ID="1" VERSION="1" BUDGET_ID_LIST="12,13"/>)";
    EXPECT_FALSE(Ask(server, copy).IsError());
    EXPECT_EQ(inBudget13(), 1);
    EXPECT_FALSE(Ask(server, copy).IsError());
    EXPECT_EQ(inBudget13(), 1) << "a budget that has the code gets no second one";
    EXPECT_EQ(server.RecordCount("KVR_BUDGET"), 4);
    // Budget 13 lacks code 244, but the unknown 99 refuses the whole request, so 13 gets nothing
    // either.
    EXPECT_EQ(
        Ask(server, R"(<BUDGETCODECOPY action="copy_code_other_budget" ID="2" VERSION="1" BUDGET_ID_LIST="13,99"/>)")
            .Error(),
        "Бюджет не найден: 99");
    EXPECT_EQ(inBudget13(), 1);
    EXPECT_EQ(
        Ask(server, R"(<BUDGETCODECOPY action="delete_code_other_budget" ID="1" VERSION="4" BUDGET_ID_LIST="13"/>)")
            .Error(),
        "Запись была изменена другим пользователем. Обновите данные.");
    // ID and VERSION are those of the code in budget 12, while the record removed is its copy in
    // 13.
    EXPECT_FALSE(
        Ask(server, R"(<BUDGETCODECOPY action="delete_code_other_budget" ID="1" VERSION="1" BUDGET_ID_LIST="13"/>)")
            .IsError());
    EXPECT_EQ(inBudget13(), 0);
}

TEST_F(PeriodicCodesTest, AClassifierReadAnswersTheRecordWithItsLines)
{
    server.LoadDataText(
        R"(<DATA book="KVR"><ROW ID="7" CODE="111"><KVR_LINE><KVR_LINE ID="70" UNAPPROVED="0"/></KVR_LINE></ROW></DATA>)",
        "kvr");
    const TReply reply = Ask(server, R"(<REFERENCE action="read" ref_name="KVR" ID="7"/>)");
    EXPECT_EQ(reply.Name(), "KVR");
    EXPECT_STREQ(reply.Root.child("KVR_LINE").child("KVR_LINE").attribute("ID").value(), "70");
    EXPECT_EQ(Ask(server, R"(<REFERENCE action="read" ref_name="KVR" ID="8"/>)").Error(),
              "Запись не найдена: KVR ID=8");
}

} // namespace
} // namespace appserver::test
