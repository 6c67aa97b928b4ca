// The account card's linked accounting accounts: the close date carried
// over to them after the record is saved, accounting accounts spawned on the
// server with the values its parameter dialog asks for, and the links the
// client cannot show.
#include "books/accounts/OrgAccountDocument_Form.h"
#include "books/accounts/SpawnAccParam_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdListForm.h"
#include "platform/product/ProductDM.h"
#include "platform/vcl/User.h"
#include "platform/xml/XmlDom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using accounts::TfrmSpawnAccParam;
using accounts::TOrgAccountDocumentForm;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::Press;
using testsupport::RequestAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Accounting accounts of the sample data: 1 (book 1, type 1), 2 (book 1,
// type 2) and 3 (book 2, type 1) are open, 5 (book 2, type 2) is closed.
std::string Links(const std::vector<int>& accounts)
{
    std::string text = "<BUDGACCOUNTS>";
    int id = 1;
    for (int account : accounts)
        text += "<BUDGACCOUNTS ID=\"" + std::to_string(id++) + "\" ACCOUNT_ID=\"" + std::to_string(account) + "\"/>";
    return text + "</BUDGACCOUNTS>";
}

class OrgAccountLinksTest : public testsupport::TBookSession {
protected:
    // Stored account 102 (a budget account of type 2) with the links.
    TOrgAccountDocumentForm& OpenCard(const std::vector<int>& accounts, const std::string& closeDate = {})
    {
        const std::string version = std::to_string(server.AppServer().FindRecord("ORGACCOUNT", 102)->Version);
        doc = OpenDocument("ORGACCOUNT", "<ORGACCOUNT ID=\"102\" VERSION=\"" + version +
                                             "\" ORG_ID=\"1\" ORGACCTYPE_ID=\"2\" BANK_ID=\"12\" "
                                             "ACCOUNT_NUMBER=\"40201810600000010001\" BUDGET_FLAG=\"1\" CLOSE_DATE=\"" +
                                             closeDate + "\" DocAction=\"Edit\">" + Links(accounts) + "</ORGACCOUNT>");
        return dynamic_cast<TOrgAccountDocumentForm&>(WindowOf(doc.Get()));
    }
    static std::vector<std::string> LinkedAccounts(TOrgAccountDocumentForm& card)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < card.strBudgAccount->GetRecordCount(); ++i)
            ids.push_back(card.strBudgAccount->GetAsString(i, "ACCOUNT_ID"));
        return ids;
    }
    // The ID and CLOSE_DATE of each REFERENCE of a TASK.
    static std::vector<std::string> TaskUpdates(const std::string& task)
    {
        std::vector<std::string> out;
        const xml::Document d = xml::LoadXMLDocument(task);
        for (const xml::Element& ref : d.documentElement().childNodes()) {
            EXPECT_EQ(ref.getAttribute("ref_name"), "ACCACTION");
            EXPECT_EQ(ref.getAttribute("action"), "update");
            EXPECT_EQ(ref.getAttribute("VERSION"), "1");
            out.push_back(ref.getAttribute("ID") + "=" + ref.getAttribute("CLOSE_DATE"));
        }
        return out;
    }
    std::string StoredCloseDate(std::int64_t account)
    {
        const std::string attrs = server.AppServer().FindRecord("ACCOUNT", account)->Attrs;
        return RequestAttr(attrs, "CLOSE_DATE");
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(OrgAccountLinksTest, TheCloseDateIsCarriedOverAfterTheSaveWhenSetOrCleared)
{
    struct Case {
        const char* Name;
        std::vector<int> Accounts;
        const char* Loaded; // close date as loaded
        const char* Typed;  // close date typed
        std::vector<std::pair<const char*, int>> Questions;
        std::vector<std::string> Sent; // the TASK's ID=CLOSE_DATE, empty: none sent
    };
    const char* set = accounts::SSetLinkedCloseDate;
    const char* cleared = accounts::SClearLinkedCloseDate;
    const Case cases[] = {
        {"set", {1, 2}, "", "01.12.2026", {{set, vcl::IDYES}}, {"1=01.12.2026", "2=01.12.2026"}},
        {"the first link already closed",
         {5, 1},
         "",
         "01.12.2026",
         {{set, vcl::IDYES}},
         {"5=01.12.2026", "1=01.12.2026"}},
        {"cleared", {5, 1}, "01.11.2026", "", {{cleared, vcl::IDYES}}, {"5=", "1="}},
        {"changed to another date", {5, 1}, "01.11.2026", "02.11.2026", {}, {}},
        {"No, then Yes",
         {1, 2},
         "",
         "01.12.2026",
         {{set, vcl::IDNO}, {set, vcl::IDYES}},
         {"1=01.12.2026", "2=01.12.2026"}},
        {"No at every link", {1, 2}, "", "01.12.2026", {{set, vcl::IDNO}, {set, vcl::IDNO}}, {}},
        {"no link open to close", {5}, "", "01.12.2026", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& card = OpenCard(c.Accounts, c.Loaded);
        TypeInto(card, "CloseEdit", c.Typed);
        for (const auto& [text, answer] : c.Questions)
            user.ExpectExactMessage(text, answer);
        server.ClearRequests();
        Press(card, "OKButton");
        const auto tasks = RequestsTo("TASK");
        ASSERT_EQ(tasks.size(), c.Sent.empty() ? 0u : 1u);
        if (!c.Sent.empty()) {
            EXPECT_EQ(TaskUpdates(tasks[0]), c.Sent);
            // The record was stored first.
            const auto all = Requests();
            const auto update = std::find_if(all.begin(), all.end(), [](const std::string& r) {
                return testsupport::RequestMatches(r, "REFERENCE", "update");
            });
            const auto task = std::find(all.begin(), all.end(), tasks[0]);
            EXPECT_LT(update - all.begin(), task - all.begin());
            EXPECT_EQ(StoredCloseDate(c.Accounts.back()), c.Typed);
        }
        user.Verify();
        kernel->CloseAll();
        server.AppServer().LoadSampleData();
        product::ClientDM().Refresh("ACCOUNT");
    }
}

TEST_F(OrgAccountLinksTest, ARefusedSaveChangesNoLinkAndAsksAgain)
{
    auto& card = OpenCard({1, 2});
    TypeInto(card, "CloseEdit", "01.12.2026");
    server.Fail("REFERENCE", "update", "Нет связи с сервером");
    ExpectMessage("Нет связи с сервером");
    server.ClearRequests();
    Press(card, "OKButton");
    EXPECT_TRUE(RequestsTo("TASK").empty());
    EXPECT_EQ(StoredCloseDate(1), "");
    // The next save asks, and carries the date over.
    user.ExpectExactMessage(accounts::SSetLinkedCloseDate, vcl::IDYES);
    Press(card, "OKButton");
    EXPECT_EQ(RequestsTo("TASK").size(), 1u);
    EXPECT_EQ(StoredCloseDate(1), "01.12.2026");
}

TEST_F(OrgAccountLinksTest, ASpawnAddsTheServersAccountAndCarriesNothingOver)
{
    auto& card = OpenCard({1});
    TypeInto(card, "CloseEdit", "01.12.2026");
    server.Reply("ACCACTION", "spawn_account", "<RESULT ACCACTION_ID=\"3\"/>");
    server.ClearRequests();
    Press(card, "actSpawnAcc");
    const auto spawns = RequestsTo("ACCACTION", "spawn_account");
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(RequestAttr(spawns[0], "ORGACCOUNT_ID"), "102");
    EXPECT_EQ(RequestAttr(spawns[0], "CLOSE_DATE"), "01.12.2026") << "the record as the card holds it";
    EXPECT_THAT(spawns[0], HasSubstr("<BUDGACCOUNTS ID=\"1\" ACCOUNT_ID=\"1\"/>"));
    EXPECT_TRUE(RequestsTo("TASK").empty());
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty()) << "the spawn saves nothing";
    EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("1", "3"));
    // The save still asks, at both open links.
    user.ExpectExactMessage(accounts::SSetLinkedCloseDate, vcl::IDNO);
    user.ExpectExactMessage(accounts::SSetLinkedCloseDate, vcl::IDNO);
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_THAT(updates[0], HasSubstr("ACCOUNT_ID=\"3\""));
}

TEST_F(OrgAccountLinksTest, TheServersParametersAreAskedForAndSentBack)
{
    auto& card = OpenCard({});
    server.Reply("ACCACTION", "spawn_account",
                 "<RESULT><PARAMS><PARAM NAME=\"A\" CAPTION=\"Код\"/><PARAM NAME=\"B\" CAPTION=\"Номер\"/></PARAMS>"
                 "</RESULT>");
    server.Reply("ACCACTION", "spawn_account", "<RESULT ACCACTION_ID=\"77\"/>");
    int shown = 0;
    user.OnModal("frmSpawnAccParam", [&](vcl::TCustomForm& form) {
        ++shown;
        auto& dialog = dynamic_cast<TfrmSpawnAccParam&>(form);
        EXPECT_EQ(dialog.Caption(), "Параметры порождения счета");
        const auto& params = dialog.ParamEditors();
        EXPECT_EQ(params.size(), 2u);
        if (params.size() != 2)
            return vcl::mrCancel;
        const auto& label1 = testsupport::Find<vcl::TLabel>(form, "lblParam1");
        const auto& label2 = testsupport::Find<vcl::TLabel>(form, "lblParam2");
        EXPECT_EQ(label1.Caption(), "Код:");
        EXPECT_EQ(label2.Caption(), "Номер:");
        vcl::TEdit* a = params[0].second;
        vcl::TEdit* b = params[1].second;
        // Each label above its edit, the second pair below the first.
        EXPECT_EQ(label1.Left(), dialog.Bevel->Left() + 10);
        EXPECT_EQ(label1.Top(), dialog.Bevel->Top() + 10);
        EXPECT_EQ(a->Top(), label1.Top() + label1.Height() + 3);
        EXPECT_EQ(label2.Top(), a->Top() + a->Height() + 10);
        EXPECT_EQ(b->Top(), label2.Top() + label2.Height() + 3);
        EXPECT_EQ(a->Width(), dialog.Bevel->Width() - 20);
        EXPECT_EQ(a->TabOrder(), 0);
        EXPECT_EQ(b->TabOrder(), 1);
        TypeInto(form, "edtParam1", "К-1");
        TypeInto(form, "edtParam2", "42");
        Press(form, "OKButton");
        return vcl::mrNone;
    });
    server.ClearRequests();
    Press(card, "actSpawnAcc");
    EXPECT_EQ(shown, 1);
    const auto spawns = RequestsTo("ACCACTION", "spawn_account");
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(RequestAttr(spawns[0], "A"), "");
    EXPECT_EQ(RequestAttr(spawns[1], "A"), "К-1");
    EXPECT_EQ(RequestAttr(spawns[1], "B"), "42");
    // Nothing of the dialog's own record goes on the request.
    EXPECT_EQ(RequestAttr(spawns[1], "ID"), "102");
    EXPECT_EQ(RequestAttr(spawns[1], "action"), "spawn_account");
    EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("77"));
    EXPECT_FALSE(testsupport::FindChild(doc.Get(), accounts::SpawnParamsChildName)) << "the dialog is gone";
}

TEST_F(OrgAccountLinksTest, ACancelledOrIncompleteDialogSpawnsNothing)
{
    const std::string twoParams =
        "<RESULT><PARAMS><PARAM NAME=\"A\" CAPTION=\"Код\"/><PARAM NAME=\"B\" CAPTION=\"Номер\"/></PARAMS></RESULT>";
    struct Case {
        const char* Name;
        std::function<int(vcl::TCustomForm&)> User;
    };
    const Case cases[] = {
        {"cancelled", [](vcl::TCustomForm&) { return vcl::mrCancel; }},
        {"an empty edit",
         [this](vcl::TCustomForm& form) {
             TypeInto(form, "edtParam1", "К-1");
             ExpectMessage(accounts::SFillRequiredFields);
             Press(form, "OKButton");
             EXPECT_EQ(form.ActiveControl(), &testsupport::Find<vcl::TEdit>(form, "edtParam2"));
             EXPECT_EQ(form.ModalResult(), vcl::mrNone) << "the dialog stays";
             return vcl::mrCancel;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& card = OpenCard({1});
        server.Reply("ACCACTION", "spawn_account", twoParams);
        user.OnModal("frmSpawnAccParam", c.User);
        server.ClearRequests();
        Press(card, "actSpawnAcc");
        EXPECT_EQ(RequestsTo("ACCACTION", "spawn_account").size(), 1u);
        EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("1"));
        user.Verify();
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountLinksTest, AnswersWithoutAnAccountOrParametersAreRefused)
{
    struct Case {
        std::string Reply;
        std::string Message;
    };
    const std::string nothing = accounts::SNothingSpawned;
    const std::string bad = accounts::SBadSpawnParamName;
    const Case cases[] = {
        {"<RESULT/>", nothing},
        {"<RESULT><PARAMS/></RESULT>", nothing},
        {"<RESULT ACCACTION_ID=\"x7\"/>", nothing},
        {"<RESULT ACCACTION_ID=\"0\"/>", nothing},
        {"<RESULT ACCACTION_ID=\"1\"/>", accounts::SAccountAlreadyLinked},
        {"<RESULT><PARAMS><P NAME=\"action\" CAPTION=\"Действие\"/></PARAMS></RESULT>", bad + "action"},
        {"<RESULT><PARAMS><P NAME=\"OK\" CAPTION=\"a\"/><P NAME=\"ORGACCOUNT_ID\" CAPTION=\"b\"/></PARAMS></RESULT>",
         bad + "ORGACCOUNT_ID"},
        {"<RESULT><PARAMS><P NAME=\"ID\" CAPTION=\"Ключ\"/></PARAMS></RESULT>", bad + "ID"},
        {"<RESULT><PARAMS><P NAME=\"1A\" CAPTION=\"Цифра\"/></PARAMS></RESULT>", bad + "1A"},
        {"<RESULT><PARAMS><P NAME=\"A B\" CAPTION=\"Пробел\"/></PARAMS></RESULT>", bad + "A B"},
        {"<RESULT><PARAMS><P CAPTION=\"Без имени\"/></PARAMS></RESULT>", bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reply);
        auto& card = OpenCard({1});
        server.Reply("ACCACTION", "spawn_account", c.Reply);
        user.ExpectExactMessage(c.Message);
        server.ClearRequests();
        Press(card, "actSpawnAcc");
        EXPECT_EQ(RequestsTo("ACCACTION", "spawn_account").size(), 1u);
        EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("1"));
        EXPECT_TRUE(user.ModalForms().empty()) << "no dialog";
        user.Verify();
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountLinksTest, TheRulesOfTheBudgetSpawnThroughTheDialog)
{
    // Account 102 is a budget account: its rule asks for a string of the user.
    auto& card = OpenCard({1});
    user.OnModal("frmSpawnAccParam", [](vcl::TCustomForm& form) {
        TypeInto(form, "edtParam1", "15");
        Press(form, "OKButton");
        return vcl::mrNone;
    });
    Press(card, "actSpawnAcc");
    const std::vector<std::string> links = LinkedAccounts(card);
    ASSERT_EQ(links.size(), 2u);
    card.cdsBudgAccount_->Last();
    EXPECT_EQ(card.cdsBudgAccount_ACCOUNT_NUMBER->AsString(), "20111.15");
    EXPECT_EQ(card.cdsBudgAccount_ACCBOOK_CAPTION->AsString(), "Книга учета операций с наличными денежными средствами");
}

TEST_F(OrgAccountLinksTest, ALinkOfAnUnknownBookIsKeptUnseenAndLeftOutOfTheChecks)
{
    // 998 and 999 are no accounting accounts the client knows (the same
    // book and type, 0 and 0, would be refused if compared).
    auto& card = OpenCard({998, 1, 999});
    EXPECT_EQ(card.strBudgAccount->GetRecordCount(), 3);
    EXPECT_EQ(card.cdsBudgAccount_->RecordCount(), 1);
    card.cdsBudgAccount_->First();
    EXPECT_EQ(card.cdsBudgAccount_ACCOUNT_NUMBER->AsString(), "120211000");
    TypeInto(card, "CloseEdit", "01.12.2026");
    user.ExpectExactMessage(accounts::SSetLinkedCloseDate, vcl::IDYES);
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_THAT(updates[0], HasSubstr("ACCOUNT_ID=\"998\""));
    EXPECT_THAT(updates[0], HasSubstr("ACCOUNT_ID=\"999\""));
    const auto tasks = RequestsTo("TASK");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(TaskUpdates(tasks[0]), std::vector<std::string>{"1=01.12.2026"});
}

TEST_F(OrgAccountLinksTest, AnAccountingAccountIsPickedIntoTheListOnce)
{
    // The accounting-account book stands in through a list of this module.
    kernel->OverrideClass(testsupport::TObjectKind::Reference, "ACCOUNT", "BankReference");
    auto& card = OpenCard({1});
    const auto pick = [&](int id) {
        Press(*card.frAccounts, "NewAction");
        auto ref = testsupport::Child(doc.Get(), "frAccounts_Insert");
        auto& list = dynamic_cast<deskpack::TStdListForm&>(WindowOf(ref.Get()));
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id))));
        Press(list, "SelectAction");
    };
    pick(3);
    EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("1", "3"));
    ExpectMessage(accounts::SAccountAlreadyLinked);
    pick(3);
    EXPECT_THAT(LinkedAccounts(card), ::testing::ElementsAre("1", "3"));
    const auto row = card.strBudgAccount->GetAsString(1, "ID");
    EXPECT_LT(std::stoll(row), 0) << "a new link gets a fresh identifier";
}

TEST_F(OrgAccountLinksTest, ALinkedAccountsCardTheHostCannotOpenIsDropped)
{
    auto& card = OpenCard({1});
    card.cdsBudgAccount_->First();
    // The Edit action and a double click on the row alike.
    ExpectMessage("ACCACTION");
    Press(*card.frAccounts, "EditAction");
    ExpectMessage("ACCACTION");
    vcl::user::DblClick(*card.frAccounts->Grid);
    EXPECT_FALSE(testsupport::FindChild(doc.Get(), "ACCACTION\\Edit_1"));
}

} // namespace
