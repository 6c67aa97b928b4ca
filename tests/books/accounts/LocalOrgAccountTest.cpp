// The accounts of local organizations: the account card's checks (the
// duplicate question and the key table of this book), a record without a
// bank, and the list: its filters, its fixed organization, and the records
// it has the card's document store.
#include "books/accounts/LocalOrgAccountDocument_Form.h"
#include "books/accounts/LocalOrgAccountList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace accounts;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// The stored account whose key does not match its bank's BIC.
const char* const WrongKey = R"(<LOCALORGACCOUNT DocAction="Edit" ID="19025" VERSION="1" LOCALORG_ID="19001")"
                             R"( BANK_ID="23" ACCOUNT_NUMBER="40702810000000019234" NAME="Старый")"
                             R"( Org_Name="Расчётный центр"/>)";
// A new account of 19001 with a right key.
const char* const NewAccount = R"(<LOCALORGACCOUNT DocAction="Insert" ID="-7" LOCALORG_ID="19001" BANK_ID="20")"
                               R"( ACCOUNT_NUMBER="40702810100000019204" Org_Name="Расчётный центр"/>)";

// Passes means Validate returned, Error that it threw an exception carrying a text, Stops that it
// threw EAbort, which carries no text for the test to compare.
enum class TOutcome { Passes, Error, Stops };

// The opened card or list is held through doc or module, while OpenCard and OpenList hand back
// plain references to its window. Such a reference is good only until the document is closed, and
// a second OpenCard replaces doc, so the loops below close everything at the end of a round and
// take a new reference in the next.
class LocalOrgAccountTest : public testsupport::TBookSession {
protected:
    void TearDown() override
    {
        // The held pointers go first, then CloseAll closes what is still open; the base fixture
        // comes last because the kernel is still used here.
        doc = nullptr;
        module = nullptr;
        kernel->CloseAll();
        TBookSession::TearDown();
    }
    TLocalOrgAccountForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("LOCALORGACCOUNT", record);
        // A window of another class makes this reference cast throw std::bad_cast, so the test
        // ends here and no check runs on the wrong form.
        return dynamic_cast<TLocalOrgAccountForm&>(WindowOf(doc.Get()));
    }
    TLocalOrgAccountList& OpenList(const std::string& params = {})
    {
        module = OpenModule("LOCALORGACCOUNT", params);
        return dynamic_cast<TLocalOrgAccountList&>(WindowOf(module.Get()));
    }
    // Goes over the rows by handle, without moving the list to another record: cds gives the
    // number of rows and their handles, the store beneath it gives the ID of each. An ID that is
    // no number comes out as -1. The result is a set, so a caller can see neither the order of the
    // rows nor an ID shown twice.
    static std::set<std::int64_t> ShownIDs(TLocalOrgAccountList& list)
    {
        std::set<std::int64_t> ids;
        nucpack::TNDataStore& store = *list.cds->DataStore();
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.insert(rtl::VarToInt64Def(store.HandleValue(list.cds->HandleAt(i), store.FieldIndexByName("ID")), -1));
        return ids;
    }
    // Turns the ways Validate can end into one value to compare. The message is written only for
    // Error and otherwise keeps what it held, so callers pass a new string each time. EAbort has
    // its own handler ahead of the general one, so that a silent stop is told apart from a refusal
    // with a text.
    static TOutcome Run(TLocalOrgAccountForm& card, std::string& message)
    {
        try {
            card.Validate();
        } catch (const rtl::EAbort&) {
            return TOutcome::Stops;
        } catch (const std::exception& e) {
            message = e.what();
            return TOutcome::Error;
        }
        return TOutcome::Passes;
    }
    // Parameters and abilities are set on the server, so this has to follow each change and come
    // before the card is opened; otherwise the card could still work with the earlier values.
    void Refresh() { deskpack::SysDM().Refresh(); }

    com::ComPtr<host::IDocument> doc;
    com::ComPtr<host::IClientObject> module;
};

// Three things decide the outcome: the length of the number, payorder.ctrl_type and the ability
// IgnoreAllException. A question appears only in the cases with type 0 and the ability; the others
// are refused without one.
TEST_F(LocalOrgAccountTest, AWrongKeyIsAskedAboutOrRefusedAsThisBookWants)
{
    const std::string wrongKeyText =
        "Неверный ключ счета 40702810000000019234 для БИК 040349602: ключ (9-й разряд) должен быть 1";
    struct TCase {
        const char* What;
        const char* Number;
        const char* CtrlType;
        bool Ability;
        int Answer; // 0: no question
        const char* Question;
        TOutcome Outcome;
    };
    // The first three cases use 40702810000000019234 without its last digit, 19 digits in all, and
    // get the SLocalAccountIgnoreKey question. The full 20 digits have 0 in the ninth place where
    // the bank needs 1, and get SLocalAccountSaveWrongKey instead. Type 1 refuses that same number
    // even though the ability is granted.
    const TCase cases[] = {
        {"soft kind, the user may ignore it: OK", "4070281000000001923", "0", true, vcl::IDOK, SLocalAccountIgnoreKey,
         TOutcome::Passes},
        {"soft kind, the user may ignore it: Cancel", "4070281000000001923", "0", true, vcl::IDCANCEL,
         SLocalAccountIgnoreKey, TOutcome::Stops},
        {"soft kind, the user may not", "4070281000000001923", "0", false, 0, "", TOutcome::Error},
        {"a wrong key under the strict control, even for the user who may ignore", "40702810000000019234", "1", true, 0,
         "", TOutcome::Error},
        {"a wrong key, the user may ignore it", "40702810000000019234", "0", true, vcl::IDOK, SLocalAccountSaveWrongKey,
         TOutcome::Passes},
        {"a wrong key, the user may not", "40702810000000019234", "", false, 0, "", TOutcome::Error},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        server.AppServer().SetParam("payorder.ctrl_type", c.CtrlType);
        server.AppServer().SetAbility("IgnoreAllException", c.Ability);
        Refresh();
        TLocalOrgAccountForm& card = OpenCard(WrongKey);
        card.edtAccountNumber->SetText(c.Number);
        // The answer has to be waiting before Run, since the question comes up inside Validate.
        if (c.Answer)
            ExpectMessage(c.Question, c.Answer);
        std::string message;
        EXPECT_EQ(Run(card, message), c.Outcome);
        // A refusal is worded as a statement: it ends with a full stop and holds no question mark,
        // so the text of a question must not be reused for it.
        if (c.Outcome == TOutcome::Error) {
            EXPECT_EQ(message.back(), '.');
            EXPECT_EQ(message.find("?"), std::string::npos) << message;
        }
        if (c.Outcome == TOutcome::Stops) {
            EXPECT_EQ(card.ActiveControl(), card.edtAccountNumber);
        }
        // Checked in each round, so that a question missed or left over is reported under its own
        // case. The ASSERT form leaves the test at once and keeps it out of the next round.
        ASSERT_NO_THROW(user.Verify());
        kernel->CloseAll();
        doc = nullptr;
    }
    // The message names what is wrong with the key.
    server.AppServer().SetAbility("IgnoreAllException", false);
    Refresh();
    std::string message;
    // The number is left as the record brings it, so this also shows that a stored account is
    // checked again when nothing was typed.
    EXPECT_EQ(Run(OpenCard(WrongKey), message), TOutcome::Error);
    EXPECT_EQ(message, wrongKeyText + ".");
}

// Validate asks the server whether the account exists, and only a reply with exists="1" leads to
// the question. A reply without that attribute counts as no duplicate, so the account passes
// unasked.
TEST_F(LocalOrgAccountTest, TheDuplicateQuestionFollowsTheServersAnswer)
{
    struct TCase {
        const char* What;
        const char* Reply; // nullptr: the server's own answer
        int Answer;        // 0: no question
        TOutcome Outcome;
    };
    const TCase cases[] = {
        {"no such account", nullptr, 0, TOutcome::Passes},
        {"exists, saved anyway", R"(<RESULT exists="1"/>)", vcl::IDOK, TOutcome::Passes},
        {"exists, cancelled", R"(<RESULT exists="1"/>)", vcl::IDCANCEL, TOutcome::Stops},
        {"a reply that does not tell", R"(<RESULT/>)", 0, TOutcome::Passes},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLocalOrgAccountForm& card = OpenCard(NewAccount);
        // Without a prepared reply the server searches its own accounts and finds none with the
        // number of NewAccount, which has a right key and so gets past the key check.
        if (c.Reply)
            server.Reply("LOCALORGACCOUNT", "get_exists", c.Reply);
        if (c.Answer)
            ExpectMessage("Локальный счет с номером 40702810100000019204 уже существует у организации \"Расчётный "
                          "центр\"\r\nСохранить дублирующий счет?",
                          c.Answer);
        std::string message;
        EXPECT_EQ(Run(card, message), c.Outcome) << message;
        if (c.Outcome == TOutcome::Stops) {
            EXPECT_EQ(card.ActiveControl(), card.edtAccountNumber);
        }
        ASSERT_NO_THROW(user.Verify());
        kernel->CloseAll();
        doc = nullptr;
    }
    // The request names the record twice; the server's own answer finds a
    // stored account of the same organization, bank and number.
    server.ClearRequests();
    // Organization 19001, bank 2 and this number belong to a stored account, while the ID -9 is
    // new, so the match cannot come from the ID.
    TLocalOrgAccountForm& card = OpenCard(
        R"(<LOCALORGACCOUNT DocAction="Insert" ID="-9" LOCALORG_ID="19001" BANK_ID="2" Org_Name="Расчётный центр")"
        R"( ACCOUNT_NUMBER="40702810600000019020"/>)");
    ExpectMessage("уже существует у организации", vcl::IDCANCEL);
    std::string message;
    EXPECT_EQ(Run(card, message), TOutcome::Stops);
    // The whole request is compared, so the order of the attributes counts too. ClearRequests
    // above makes this card's request the first one, and at(0) throws if none was sent.
    EXPECT_EQ(RequestsTo("LOCALORGACCOUNT", "get_exists").at(0),
              R"(<LOCALORGACCOUNT action="get_exists" ID="-9" LOCALORG_ID="19001" LOCALORGACCOUNT_ID="-9" )"
              R"(BANK_ID="2" ACCOUNT_NUMBER="40702810600000019020"/>)");
}

TEST_F(LocalOrgAccountTest, ARecordWithoutABankOffersTheOfficesOfBankMinusOneAndAsksForABic)
{
    TLocalOrgAccountForm& card =
        OpenCard(R"(<LOCALORGACCOUNT DocAction="Edit" ID="19030" VERSION="1" ACCOUNT_NUMBER="40702810600000019020")"
                 R"( Org_Name="Расчётный центр" LOCALORG_ID="19001"/>)");
    // The record has no BANK_ID, and the picker then holds -1 instead of being empty. The same -1
    // goes into the parameters of the office picker.
    EXPECT_EQ(rtl::VarToStr(card.edtBicEdit->KeyValue()), "-1");
    EXPECT_EQ(card.edtFilial->RefParams(), "BANK_ID=-1");
    EXPECT_EQ(card.edtCorrAccEdit->Text(), "");
    EXPECT_EQ(card.Caption(), "Локальный счет № 40702810600000019020 организации \"Расчётный центр\"");
    EXPECT_TRUE(card.edtOrg->ReadOnly());
    std::string message;
    EXPECT_EQ(Run(card, message), TOutcome::Error);
    EXPECT_EQ(message, SLocalAccountNoBic);
    // A bank chosen: its details, and the offices of that bank only.
    card.edtBicEdit->SetKeyValue(rtl::Variant(2LL));
    // The handler is called by hand after the key is set; the correspondent account and the office
    // parameters are checked only once it has run.
    card.edtBicEditClick(nullptr);
    EXPECT_EQ(card.edtCorrAccEdit->Text(), "30101810800000025101");
    EXPECT_EQ(card.edtFilial->RefParams(), "BANK_ID=2");
}

// The card is not opened with the bad picker left empty: opening throws, and the text names the
// attribute and quotes its value, as in BANK_ID: "x2".
TEST_F(LocalOrgAccountTest, APickerAttributeThatIsNoNumberRefusesTheRecord)
{
    for (const char* name : {"LOCALORG_ID", "BANK_ID", "FILIAL_ID"}) {
        SCOPED_TRACE(name);
        try {
            OpenDocument("LOCALORGACCOUNT",
                         std::string(R"(<LOCALORGACCOUNT DocAction="Edit" ID="19001" )") + name + R"(="x2"/>)");
            // ADD_FAILURE only records the failure and does not throw, so the handler below sees
            // nothing but the exception of the opening itself.
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Неверное значение атрибута ") + name + ": \"x2\"");
        }
        kernel->CloseAll();
    }
}

TEST_F(LocalOrgAccountTest, TheListFiltersByNumberPrefixOrganizationAndState)
{
    struct TCase {
        const char* What;
        const char* Number;
        int State;
        std::set<std::int64_t> Shown;
    };
    // State 0 shows open accounts, 1 closed ones and 2 both. The prefix 407028106 finds account
    // 19001, whose number is 40702810600000019020. The last two cases use one prefix: account
    // 19012 is hidden under state 0 and found under state 2, so it is the state and not the number
    // that hides it.
    const TCase cases[] = {
        {"numbers that begin with the text; ones holding it further on are hidden", "407028106", 2, {19001}},
        {"closed ones, one of them on the working date", "", 1, {19005, 19012, 19013}},
        {"the one closed on the working date is not open", "4070281020000001920", 0, {}},
        {"the same number among all", "4070281020000001920", 2, {19012}},
    };
    auto& list = OpenList();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // One list serves all the cases, so each round sets both the number and the state; a
        // filter left from the round before would narrow the result.
        list.edtAccountNumber->SetText(c.Number);
        list.cmbDate->SetItemIndex(c.State);
        list.FilterControlClick(nullptr);
        EXPECT_EQ(ShownIDs(list), c.Shown);
    }
}

TEST_F(LocalOrgAccountTest, AFixedOrganizationStaysWhenTheFilterIsRestored)
{
    auto& list = OpenList("ORG=19001");
    EXPECT_TRUE(list.edtOrg->ReadOnly());
    EXPECT_EQ(ShownIDs(list), (std::set<std::int64_t>{19001, 19002, 19025}));
    EXPECT_EQ(list.cdsORG_DESCRIPTION->AsString(),
              "Муниципальное казённое учреждение «Расчётный центр бюджетной сферы»");
    // Restoring the filter must not clear the organization given by the ORG parameter, or the list
    // would show accounts of other organizations. The same three IDs are therefore expected before
    // and after.
    Press(list, "act_RestoreFilter");
    EXPECT_EQ(rtl::VarToStr(list.edtOrg->KeyValue()), "19001");
    EXPECT_EQ(ShownIDs(list), (std::set<std::int64_t>{19001, 19002, 19025}));
}

TEST_F(LocalOrgAccountTest, TheListStoresANewAccountAndARefusedOneKeepsTheCardOpen)
{
    auto& list = OpenList("ORG=19002");
    Press(list, "NewAction");
    // The new card is found under the module by the name Insert, and it takes its organization
    // from the fixed filter of the list.
    auto& card = dynamic_cast<TLocalOrgAccountForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(rtl::VarToStr(card.edtOrg->KeyValue()), "19002");
    TypeInto(card, "edtAccountNumber", "40702810100000019204");
    TypeInto(card, "edtName", "Новый");
    card.edtBicEdit->SetKeyValue(rtl::Variant(20LL));
    card.edtBicEditClick(nullptr);

    // The server refuses: the card stays open with what was typed.
    server.Fail("REFERENCE", "insert", "Отказ сервера");
    ExpectMessage("Отказ сервера");
    Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.edtName->Text(), "Новый");
    ASSERT_NO_THROW(user.Verify());

    // Then it is stored: the list shows it with its organization.
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // The refused attempt may be among the insert requests as well, so the last one is taken.
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    EXPECT_NE(insert.find(R"(LOCALORG_ID="19002")"), std::string::npos) << insert;
    EXPECT_EQ(ShownIDs(list).size(), 4u);
    // Locate makes the new row the current one; the description field below is read from the
    // current row.
    ASSERT_TRUE(list.cds->Locate("ACCOUNT_NUMBER", rtl::Variant(std::string("40702810100000019204"))));
    EXPECT_EQ(list.cdsORG_DESCRIPTION->AsString(), "Общество с ограниченной ответственностью «Северный подряд»");
}

} // namespace
