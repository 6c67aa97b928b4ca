// The server's 20-digit code books: one row per history line, filtered by
// the names, the lines' dates, the coordinates as comma lists and unloading;
// the book's kind and bad dates refused; the history tasks on these books.
#include "tests/host/server/TestSupport.h"

namespace appserver::test {
namespace {

// Code 1: two lines; code 2: one unloaded line; code 3: no lines; code 4 of
// another budget.
constexpr const char* kCodes = R"(<DATA book="KBK_EXP_BUDGET">
  <ROW ID="1" VERSION="1" BUDGET_ID="12" KADMR_CODE="010" KFSR_CODE="0901" KCSR_CODE="0110100000" KVR_CODE="111"><KBK_EXP_BUDGET_LINE>
    <KBK_EXP_BUDGET_LINE ID="11" CAPTION="Фонд 2025" DESCRIPTION="Фонд оплаты 2025" BEGIN_DATE="01.01.2025" END_DATE="31.12.2025" CHANGE_DATE="20.12.2024" UNAPPROVED="0"/>
    <KBK_EXP_BUDGET_LINE ID="12" CAPTION="Фонд" DESCRIPTION="Фонд оплаты труда" BEGIN_DATE="01.01.2026" CHANGE_DATE="20.12.2025" UNAPPROVED="0"/>
  </KBK_EXP_BUDGET_LINE></ROW>
  <ROW ID="2" VERSION="1" BUDGET_ID="12" KADMR_CODE="020" KFSR_CODE="0702" KCSR_CODE="0210100000" KVR_CODE="244"><KBK_EXP_BUDGET_LINE>
    <KBK_EXP_BUDGET_LINE ID="21" CAPTION="Закупка" DESCRIPTION="Прочая закупка" BEGIN_DATE="01.01.2026" UNLOAD_DATE="15.01.2026" UNAPPROVED="1"/>
  </KBK_EXP_BUDGET_LINE></ROW>
  <ROW ID="3" VERSION="1" BUDGET_ID="12" KADMR_CODE="020" KFSR_CODE="0702" KCSR_CODE="0210100000" KVR_CODE="111"/>
  <ROW ID="4" VERSION="1" BUDGET_ID="13" KADMR_CODE="010" KFSR_CODE="0901" KCSR_CODE="0110100000" KVR_CODE="111"><KBK_EXP_BUDGET_LINE>
    <KBK_EXP_BUDGET_LINE ID="41" CAPTION="Фонд" DESCRIPTION="Фонд" BEGIN_DATE="01.01.2026" UNAPPROVED="0"/>
  </KBK_EXP_BUDGET_LINE></ROW>
</DATA>)";

// Holds a server loaded with the four codes above and turns filter lists into comparable rows.
// GoogleTest builds a new fixture object for each test, so the history cleared in one test is back
// in the next.
class KbkCodesTest : public ::testing::Test {
protected:
    // The codes must be in place before a test body sends its first request, so they are loaded
    // here.
    KbkCodesTest() : server("", false) { server.LoadDataText(kCodes, "kbk"); }

    // Adds the given parameters, in their order, to a load that is fixed to budget 12. Code 4
    // belongs to budget 13 and so must never show up in the rows.
    TReply Load(const std::vector<std::pair<const char*, const char*>>& params)
    {
        std::string text =
            "<DATASTORE action=\"load\" provider=\"KBK_EXP_BUDGET\"><PARAM NAME=\"BUDGET_ID\" VALUE=\"12\"/>";
        for (const auto& [name, value] : params)
            text += std::string("<PARAM NAME=\"") + name + "\" VALUE=\"" + value + "\"/>";
        return Ask(server, text + "</DATASTORE>");
    }
    // The rows: ID and the line's begin date.
    std::vector<std::string> Rows(const std::vector<std::pair<const char*, const char*>>& params)
    {
        const TReply reply = Load(params);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and
        // cannot be used in a method that returns one.
        EXPECT_FALSE(reply.IsError()) << reply.Error();
        std::vector<std::string> rows;
        // A code without history lines still gives a row, with nothing after the colon: code 3
        // becomes "3:".
        for (pugi::xml_node row : reply.Rows())
            rows.push_back(std::string(row.attribute("ID").value()) + ":" + row.attribute("BEGIN_DATE").value());
        return rows;
    }

    TAppServer server;
};

TEST_F(KbkCodesTest, EachHistoryLineIsARowAndTheFiltersNarrowThem)
{
    using P = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        P Params;
        std::vector<std::string> Rows;
    } cases[] = {
        {{}, {"1:01.01.2025", "1:01.01.2026", "2:01.01.2026", "3:"}},
        {{{"MODE", "1"}}, {"1:01.01.2025", "1:01.01.2026", "2:01.01.2026", "3:"}},
        {{{"CAPTION", "Фонд"}}, {"1:01.01.2025", "1:01.01.2026"}},
        {{{"DESCRIPTION", "труда"}}, {"1:01.01.2026"}},
        {{{"BEGIN_DATE_FROM", "01.06.2025"}}, {"1:01.01.2026", "2:01.01.2026"}},
        {{{"END_DATE_TO", "31.12.2025"}}, {"1:01.01.2025"}},
        {{{"CHANGE_DATE_FROM", "01.01.2025"}, {"CHANGE_DATE_TO", "31.12.2025"}}, {"1:01.01.2026"}},
        {{{"UNLOAD", "1"}}, {"2:01.01.2026"}},
        {{{"KVR_CODE", "244, 999"}}, {"2:01.01.2026"}},
        {{{"KCSR_CODE", "0210100000"}, {"KVR_CODE", "111"}}, {"3:"}},
        {{{"KADMR_CODE", ""}}, {"1:01.01.2025", "1:01.01.2026", "2:01.01.2026", "3:"}},
    };
    for (const Case& c : cases) {
        // Joins the parameters into a label, so that a failure in the table tells which filters it
        // came from.
        std::string label;
        for (const auto& [name, value] : c.Params)
            label += std::string(name) + "=" + value + " ";
        EXPECT_EQ(Rows(c.Params), c.Rows) << label;
    }
}

TEST_F(KbkCodesTest, AnotherBooksKindOrABadDateIsRefused)
{
    // The message repeats the parameter's name and the value as sent. 31.02.2026 has the right
    // form but is no calendar day, so the form alone is not enough to pass.
    struct Case {
        const char* Name;
        const char* Value;
        const char* Error;
    } cases[] = {
        {"MODE", "2", "Неверное значение MODE: 2"},
        {"MODE", "x", "Неверное значение MODE: x"},
        {"BEGIN_DATE_FROM", "31.02.2026", "Неверная дата BEGIN_DATE_FROM: 31.02.2026"},
        {"UNLOAD_DATE_TO", "завтра", "Неверная дата UNLOAD_DATE_TO: завтра"},
    };
    for (const Case& c : cases) {
        const TReply reply = Load({{c.Name, c.Value}});
        // Stops at the first request that was not refused, as there would be no error text to
        // compare.
        ASSERT_TRUE(reply.IsError()) << c.Name << "=" << c.Value;
        EXPECT_EQ(reply.Error(), c.Error);
    }
}

TEST_F(KbkCodesTest, TheHistoryTasksServeTheBooks)
{
    const TReply reply = Ask(server, "<TASK><REFERENCE ref_name=\"KBK_EXP_BUDGET\" action=\"clear_history\" ID=\"1\" "
                                     "VERSION=\"1\"/></TASK>");
    ASSERT_FALSE(reply.IsError()) << reply.Error();
    EXPECT_EQ(Rows({}), (std::vector<std::string>{"1:01.01.2026", "2:01.01.2026", "3:"}));
    // Sends version 1 once more. The clear has moved the record past it, so this task must be
    // refused; the check depends on running after the clear.
    const TReply stale = Ask(server, "<TASK><REFERENCE ref_name=\"KBK_EXP_BUDGET\" action=\"fill_caption\" ID=\"1\" "
                                     "VERSION=\"1\"/></TASK>");
    ASSERT_TRUE(stale.IsError());
    EXPECT_EQ(stale.Error(), "Запись была изменена другим пользователем. Обновите данные.");
}

} // namespace
} // namespace appserver::test
