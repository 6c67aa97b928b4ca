// The write-off of balances from the accounts list: which accounts go,
// which types are refused before anything is asked, the questions and
// reports for one account and for marked ones, the parameter dialog, the
// server's counts and errors, and the log of budgets - a new file only the
// user may read, never one that was there.
#include "books/accounts/CopyRest.h"
#include "books/accounts/OrgAccountList_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TempFolder.h"

#include "platform/deskpack/SysDM.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using accounts::Tfrm_OrgAccountList;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testsupport::Press;
using testsupport::RequestAttr;
using testsupport::WindowOf;

namespace fs = std::filesystem;

// The first line of the question breaks off here with a carriage return and line feed, so this
// text is joined to the end of a question. The tests that give just a piece of the question leave
// it out, as ExpectMessage accepts a part of the message.
constexpr const char* Warning = "\r\nВНИМАНИЕ! Эта операция может занять несколько минут.";
constexpr const char* Budget = "Областной бюджет Вологодской области на 2026 год";

// Each test starts with the accounts list already open and TEMP led to a folder of its own, so the
// logs written can be counted and read back.
class CopyRestTest : public testsupport::TBookSession {
protected:
    void SetUp() override { list = &Open(); }
    Tfrm_OrgAccountList& Open()
    {
        module = OpenModule("ORGACCOUNT");
        // A window of another class makes this cast throw std::bad_cast, so a wrong module fails
        // at the opening and not later through a bad reference.
        return dynamic_cast<Tfrm_OrgAccountList&>(WindowOf(module.Get()));
    }
    // The grid marks rows by the store's row ids, not by account IDs. This walks the store from
    // index to handle, compares the ID field and turns the matching handle into its row id; an
    // unknown account gives -1.
    std::int64_t RowOf(std::int64_t id)
    {
        nucpack::TNDataStore& store = *list->cds->DataStore();
        for (int i = 0; i < store.GetRecordCount(); ++i)
            if (store.HandleInt(store.HandleOf(i), store.FieldIndexByName("ID")) == id)
                return store.RowIdOfHandle(store.HandleOf(i));
        return -1;
    }
    // ASSERT_TRUE in a helper leaves only the helper. If the account is not found, the failure is
    // recorded but the calling test runs on with the row it had.
    void Current(std::int64_t id) { ASSERT_TRUE(list->cds->Locate("ID", rtl::Variant(static_cast<long long>(id)))); }
    // Adds to the marks already there; a test that marks again has to clear SelectedRows first.
    // Repeated ids are passed on as they come.
    void Mark(std::initializer_list<std::int64_t> ids)
    {
        for (std::int64_t id : ids)
            list->Grid->SelectedRows().Add(RowOf(id));
    }
    // The log files the folder holds.
    std::vector<std::string> Logs() const
    {
        std::vector<std::string> names;
        // rfind from position 0 is a test of the beginning. The closing underscore of the prefix
        // keeps copy_rest_budg_log.txt, the file of the old fixed name, out of the count.
        for (const std::string& name : temp.Entries())
            if (name.rfind("copy_rest_budg_log_", 0) == 0)
                names.push_back(name);
        return names;
    }

    // Must stay above env: members are built in the order they are declared, and env takes this
    // folder's path.
    TempFolder temp;
    TempEnv env{"TEMP", temp.Path().c_str()};
    com::ComPtr<host::IClientObject> module;
    // Not owned. It is set once in SetUp and is not renewed when a test opens another module.
    Tfrm_OrgAccountList* list = nullptr;
};

TEST_F(CopyRestTest, OneAccountIsWrittenOffAndItsBudgetsGoToANewPrivateFile)
{
    // A file of the old fixed name is left as it was.
    temp.Write("copy_rest_budg_log.txt", "чужой");
    Current(113);
    // The dialog's answer and the expected messages are set up before Press, because the press
    // runs the whole write-off and the checks follow at once.
    kernel->QueueProcessorAnswer("AUBURESTPARAMS", R"(<PARAMS OPER_DATE="01.12.2026"/>)");
    ExpectMessage(std::string("Вы действительно хотите списать остаток для выбранного счета?") + Warning, vcl::IDYES);
    // No reply is prepared here, so the counts come from the test server's own handling of account
    // 113: one document in one budget.
    ExpectMessage(std::string("Остатки по счету списаны. Справки по операциям БУ/АУ сформированы в количестве: 1 шт. "
                              "Всего бюджетов, где были сформированы Справки: 1. Список бюджетов будет выведен в "
                              "отдельно окне."));
    Press(*list, "actCopyRest");
    user.Verify();

    const std::vector<std::string> sent = RequestsTo("FINORGACCOUNT", "copy_rest");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(RequestAttr(sent[0], "ACC_ID_LIST"), "113");
    EXPECT_EQ(RequestAttr(sent[0], "OPER_DATE"), "01.12.2026");
    ASSERT_EQ(kernel->ProcessorCalls().size(), 1u);
    EXPECT_EQ(kernel->ProcessorCalls()[0].Name, "AUBURESTPARAMS");
    // The dialog's object is looked up by the child name recorded with the call; it must be gone
    // from the module once the action is over.
    EXPECT_FALSE(testsupport::FindChild(module.Get(), kernel->ProcessorCalls()[0].ChildName)) << "detached again";

    const std::vector<std::string> logs = Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(temp.Read(logs[0]), std::string(Budget) + "\n");
    struct stat info {};
    // lstat does not follow a symbolic link, so a link put in place of the log would fail the
    // regular-file check below.
    ASSERT_EQ(::lstat(temp.File(logs[0]).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask drops the file type bits and leaves the permissions: 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(temp.Read("copy_rest_budg_log.txt"), "чужой");
    // ElementsAre also fixes the number: one file is opened for the user, and it is the new log,
    // not the old one.
    EXPECT_THAT(user.ShellOpened(), ElementsAre(temp.File(logs[0])));
}

// Runs the same press against prepared replies, so each row of the table shows how one set of
// counts becomes messages and a log.
TEST_F(CopyRestTest, RepliesAreReportedAsTheyCount)
{
    struct TCase {
        const char* Name;
        std::vector<std::int64_t> Marked; // empty: the current row 113
        const char* Reply;
        std::vector<std::string> Reports; // after the question
        const char* Log;                  // nullptr: no file
    };
    const std::string failed = "Не удалось сформировать Справки по операциям БУ/АУ. Не было сформировано: ";
    // The reply's numbers are read leniently: "x" and "-" lead to the same zero-balance report as
    // 0 and 0, and a missing BUDGET_COUNT is reported as 1 even when the caption holds two
    // budgets. For the unmarked account the server's own text "не читается" is replaced by a
    // pointer to the log, while marked accounts show it. The caption's line ends are character
    // references because an XML parser turns bare ones in an attribute into spaces; in the log
    // they become single line feeds.
    const std::vector<TCase> cases = {
        {"nothing made, nothing failed",
         {},
         R"(<RESULT DOC_COUNT="0" ERR_CREATE_DOC="0"/>)",
         {"Не удалось сформировать Справки по операциям БУ/АУ. Остатки выбранных счетов нулевые."},
         nullptr},
        {"counts that are no numbers take their defaults",
         {},
         R"(<RESULT DOC_COUNT="x" ERR_CREATE_DOC="-"/>)",
         {"Остатки выбранных счетов нулевые."},
         nullptr},
        {"no budget count names one budget",
         {},
         R"(<RESULT DOC_COUNT="3" BUDGET_CAPTION="Бюджет А&#13;&#10;Бюджет Б"/>)",
         {"Остатки по счету списаны. Справки по операциям БУ/АУ сформированы в количестве: 3 шт. Всего бюджетов, где "
          "были сформированы Справки: 1."},
         "Бюджет А\nБюджет Б\n"},
        {"made, but no budgets listed",
         {},
         R"(<RESULT DOC_COUNT="2" BUDGET_COUNT="2"/>)",
         {"сформированы в количестве: 2 шт. Всего бюджетов, где были сформированы Справки: 2."},
         nullptr},
        {"one failed, none made",
         {},
         R"(<RESULT DOC_COUNT="0" ERR_CREATE_DOC="1" ERR_CREATE_DOC_MSG="не читается"/>)",
         {failed + "1 шт. Во время создания документов произошла серверная ошибка. См. лог."},
         nullptr},
        {"marked rows: the server's message, then the success, then the log",
         {113, 121},
         R"(<RESULT DOC_COUNT="5" BUDGET_COUNT="2" ERR_CREATE_DOC="2" ERR_CREATE_DOC_MSG="Нет периода" BUDGET_CAPTION="Б1"/>)",
         {failed + "2 шт. Во время создания документов произошла серверная ошибка:\r\nНет периода",
          "Остатки по счетам списаны. Справки по операциям БУ/АУ сформированы в количестве: 5 шт."},
         "Б1\n"},
        {"marked rows without the server's message",
         {121},
         R"(<RESULT DOC_COUNT="0" ERR_CREATE_DOC="1"/>)",
         {"произошла серверная ошибка:\r\nСм. лог."},
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The folder lasts for the whole test, so the logs of the row before are removed;
        // otherwise the count of one below would fail.
        for (const std::string& name : Logs())
            fs::remove(temp.File(name));
        // Marks outlive a press. Without this, a row with an empty Marked would be handled as
        // marked accounts instead of the current row.
        list->Grid->SelectedRows().Clear();
        Current(113);
        for (std::int64_t id : c.Marked)
            list->Grid->SelectedRows().Add(RowOf(id));
        kernel->QueueProcessorAnswer("AUBURESTPARAMS", "");
        server.Reply("FINORGACCOUNT", "copy_rest", c.Reply);
        // The wording depends on whether anything is marked, not on how many: the row with 121
        // alone still expects "(выделено 1 счетов)?".
        ExpectMessage(c.Marked.empty() ? "для выбранного счета?"
                                       : "(выделено " + std::to_string(c.Marked.size()) + " счетов)?",
                      vcl::IDYES);
        for (const std::string& report : c.Reports)
            ExpectMessage(report);
        Press(*list, "actCopyRest");
        user.Verify();
        const std::vector<std::string> logs = Logs();
        if (!c.Log) {
            EXPECT_TRUE(logs.empty());
            continue;
        }
        // Guards logs[0]. A failure here ends the whole test, so the later rows of the table are
        // not run.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(temp.Read(logs[0]), c.Log);
    }
}

// The first half lets a marked set through and looks at the request; the second half gives sets
// with a type that is refused and checks that nothing follows the message.
TEST_F(CopyRestTest, MarkedAccountsGoSortedOnceAndOtherTypesAreRefusedFirst)
{
    // Out of order and with 121 twice on purpose: the question must count 2 accounts and the
    // request must carry "113,121".
    Mark({121, 113, 121});
    kernel->QueueProcessorAnswer("AUBURESTPARAMS", "");
    ExpectMessage(std::string("Вы действительно хотите списать остатки для выделенных счетов (выделено 2 счетов)?") +
                      Warning,
                  vcl::IDYES);
    ExpectMessage("Остатки по счетам списаны.");
    Press(*list, "actCopyRest");
    user.Verify();
    const std::vector<std::string> sent = RequestsTo("FINORGACCOUNT", "copy_rest");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(RequestAttr(sent[0], "ACC_ID_LIST"), "113,121");

    struct TCase {
        const char* Name;
        std::vector<std::int64_t> Marked;
        std::int64_t Current;
        const char* Message;
    };
    // Account 113 is one that can be written off, so in the first two rows the refusal has to come
    // from the marked rows, not from the current one. 105 is of type 2 and 119 of type 3. A single
    // marked row already gets the plural wording; the singular belongs to the current row.
    const std::vector<TCase> cases = {
        {"a bank account among the marked", {113, 105}, 113, "Действие недоступно для выбранных типов счетов."},
        {"one marked row counts as marked", {119}, 113, "Действие недоступно для выбранных типов счетов."},
        {"the current row of type 3", {}, 119, "Действие недоступно для выбранного типа счета."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The write-off of the first half is still on record and would spoil the check for no
        // requests.
        server.ClearRequests();
        // The recorded dialog calls are not cleared, as the first half made one, so the check
        // compares with the count before the press.
        const std::size_t asked = kernel->ProcessorCalls().size();
        list->Grid->SelectedRows().Clear();
        Current(c.Current);
        for (std::int64_t id : c.Marked)
            list->Grid->SelectedRows().Add(RowOf(id));
        ExpectMessage(c.Message);
        Press(*list, "actCopyRest");
        user.Verify();
        EXPECT_TRUE(RequestsTo("FINORGACCOUNT").empty());
        EXPECT_EQ(kernel->ProcessorCalls().size(), asked) << "refused before the dialog";
    }
}

// One list goes through four presses, each stopped or turned at a later step: the question, the
// dialog, the server's error, the action named by the dialog. The order matters, since the
// confirmation is switched off halfway and stays off.
TEST_F(CopyRestTest, NoCancelAndTheServersErrorsSendOrWriteNothing)
{
    Current(113);
    // No to the question: not even the dialog.
    ExpectMessage("для выбранного счета?", vcl::IDNO);
    Press(*list, "actCopyRest");
    user.Verify();
    // This holds only before the first accepted question, as the calls add up over the test.
    EXPECT_TRUE(kernel->ProcessorCalls().empty());
    // The dialog cancelled.
    kernel->QueueProcessorAnswer("AUBURESTPARAMS", std::nullopt);
    ExpectMessage("для выбранного счета?", vcl::IDYES);
    Press(*list, "actCopyRest");
    user.Verify();
    // A cancelled dialog is std::nullopt, an answer that never came, and it must stop the
    // write-off before the server hears of it.
    EXPECT_TRUE(RequestsTo("FINORGACCOUNT").empty());
    // Without the confirmation setting no question is asked; the server's
    // error is shown and nothing is written.
    deskpack::SysDM().SetSysParam("client.require_confirm_alone_action", "0");
    kernel->QueueProcessorAnswer("AUBURESTPARAMS", "");
    server.Fail("FINORGACCOUNT", "copy_rest", "Закрыт операционный день");
    ExpectMessage("Закрыт операционный день");
    Press(*list, "actCopyRest");
    user.Verify();
    EXPECT_TRUE(Logs().empty());
    // The dialog may name the action itself (the host's parameters).
    kernel->QueueProcessorAnswer("AUBURESTPARAMS", R"(<PARAMS action="copy_rest_preview"/>)");
    // The reply is filed under the action from the dialog's answer, so the expected message
    // appears only if that name replaces copy_rest in the request.
    server.Reply("FINORGACCOUNT", "copy_rest_preview", R"(<RESULT DOC_COUNT="0"/>)");
    ExpectMessage("Остатки выбранных счетов нулевые.");
    Press(*list, "actCopyRest");
    user.Verify();
    EXPECT_EQ(RequestsTo("FINORGACCOUNT", "copy_rest_preview").size(), 1u);
}

TEST_F(CopyRestTest, AnEmptyListDisablesTheActionAndAMissingTempFolderIsNamed)
{
    // The return type is spelled out because a lambda without it would return the window by value
    // instead of a reference to it.
    Tfrm_OrgAccountList& empty = [&]() -> Tfrm_OrgAccountList& {
        // module now holds the second list, so from here the test works with empty and leaves the
        // fixture's list alone.
        module = OpenModule("ORGACCOUNT", "EMPTYORG=1");
        return dynamic_cast<Tfrm_OrgAccountList&>(WindowOf(module.Get()));
    }();
    // Update is called directly so that the enabled state is worked out for the empty list before
    // it is read.
    empty.actCopyRest->Update();
    EXPECT_FALSE(empty.actCopyRest->Enabled());

    // Only a path is made: the folder is never created, so writing the log there has to fail.
    const std::string missing = temp.File("нет");
    // Takes the place of the fixture's TEMP until the end of this test, which covers both calls
    // below.
    TempEnv gone("TEMP", missing.c_str());
    xml::Document reply = nucpack::ParseResult(R"(<RESULT BUDGET_CAPTION="Б"/>)");
    EXPECT_THAT([&] { accounts::ShowCopyRestBudgetLog(reply.documentElement()); },
                ::testing::ThrowsMessage<std::exception>(
                    HasSubstr("Не удалось записать список бюджетов в папку временных файлов \"" + missing + "\"")));
    // TEMP still names the missing folder, yet nothing is thrown: a reply without budgets returns
    // before any file is tried.
    EXPECT_EQ(accounts::ShowCopyRestBudgetLog(nucpack::ParseResult("<RESULT/>").documentElement()), "");
}

} // namespace

namespace {

// Speaks to the test server directly, without the form, since the form refuses the other types
// itself and would never send them.
TEST_F(CopyRestTest, TheServerWritesOffOnlyStoredAccountsOfTypesOneAndFive)
{
    struct TCase {
        const char* List;
        const char* Reply; // a part of the answer
    };
    // Two accounts of one budget give two documents but a budget count of 1 and the caption once.
    // In the refused lists the first ID is good, so the check has to reach the second; the comma
    // at the end of "113," leaves an empty ID, which is an error and is not skipped.
    const std::vector<TCase> cases = {
        {"113,121",
         R"(DOC_COUNT="2" BUDGET_COUNT="1" BUDGET_CAPTION="Областной бюджет Вологодской области на 2026 год")"},
        {"113", R"(DOC_COUNT="1")"},
        {"113,999999", "Счет не найден: ORGACCOUNT ID=999999"},
        {"121,105", "Остаток не списывается со счета ID=105 типа 2"},
        {"113,", "Неверный идентификатор счета"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.List);
        const std::string reply =
            server.Handle(std::string(R"(<FINORGACCOUNT action="copy_rest" ACC_ID_LIST=")") + c.List + "\"/>");
        EXPECT_THAT(reply, HasSubstr(c.Reply));
    }
    // The accounts load gives each account the user's level to it.
    const std::string load =
        server.Handle(R"(<DATASTORE action="load" provider="ORGACCOUNT" packet_size="-1" offset="0"/>)");
    EXPECT_THAT(load, HasSubstr(R"(ACCOUNT_NUMBER="02302000121")"));
    for (const auto& [id, level] :
         std::vector<std::pair<std::string, std::string>>{{"18005", "0"}, {"18006", "1"}, {"113", "3"}}) {
        // The closing quote belongs to the search: without it, 113 would also match an ID that
        // merely begins with 113. ID has to be the row's first attribute.
        const std::size_t at = load.find("<ROW ID=\"" + id + "\"");
        ASSERT_NE(at, std::string::npos) << id;
        // The text is cut at the end of this row's tag, so the level of a later account cannot
        // satisfy the check.
        EXPECT_THAT(load.substr(at, load.find("/>", at) - at), HasSubstr("ACCESS_MODE=\"" + level + "\"")) << id;
    }
}

} // namespace
