// The organization account card: the layout of each account type, the
// record read and written by type, the type's defaults, the checks in their
// order with the server's answer on a used account and the key question,
// access, change-request mode, captions and the linked accounting accounts.
#include "books/accounts/OrgAccountDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/xml/XmlDom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using accounts::TOrgAccountDocumentForm;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Account 105 of the sample data: type 2 at bank 2 (044525101), a right key.
constexpr const char* kBankAccount = "40702810000000000105";
// The same number with its key one higher.
constexpr const char* kWrongKeyAccount = "40702810100000000105";

class OrgAccountDocumentTest : public testsupport::TBookSession {
protected:
    TOrgAccountDocumentForm& OpenCard(const std::string& record, const std::string& params = {})
    {
        doc = OpenDocument("ORGACCOUNT", record, params);
        return dynamic_cast<TOrgAccountDocumentForm&>(WindowOf(doc.Get()));
    }
    TOrgAccountDocumentForm& NewCard(const std::string& extra = {})
    {
        return OpenCard("<ORGACCOUNT DocAction=\"Insert\" ORG_ID=\"13\" ID=\"-7\" " + extra + "/>");
    }
    // A stored account of the type with the attributes given.
    TOrgAccountDocumentForm& StoredCard(int type, const std::string& number, const std::string& extra = {})
    {
        const std::string version = std::to_string(server.AppServer().FindRecord("ORGACCOUNT", 105)->Version);
        return OpenCard("<ACCOUNT ID=\"105\" VERSION=\"" + version +
                        "\" ORG_ID=\"13\" Org_Name=\"ООО «Северный лес»\" ORGACCTYPE_ID=\"" + std::to_string(type) +
                        "\" ACCOUNT_NUMBER=\"" + number + "\" " + extra + " DocAction=\"Edit\"/>");
    }
    static void SetType(TOrgAccountDocumentForm& card, int type)
    {
        if (type < 0)
            card.AccTypeEdit->Clear();
        else
            card.AccTypeEdit->SetKeyValue(rtl::Variant(static_cast<long long>(type)));
    }
    static std::map<std::string, std::string> Written(TOrgAccountDocumentForm& card)
    {
        xml::Document d;
        xml::Element e = d.appendChild(d.createElement("ORGACCOUNT"));
        card.FormToXML(e);
        std::map<std::string, std::string> attrs;
        for (const xml::Attribute& a : e.attributes())
            attrs[a.name()] = a.value();
        return attrs;
    }
    // The system parameter, the others as the server has them.
    static void Param(const std::string& name, const std::string& value)
    {
        deskpack::SysDM().HasSysParam(name);
        deskpack::SysDM().SetSysParam(name, value);
    }
    static void Ability(const std::string& name, bool granted)
    {
        deskpack::SysDM().HasAbility(name);
        deskpack::SysDM().SetAbility(name, granted);
    }
    static void NoBudget()
    {
        deskpack::TSysSession session = deskpack::SysDM().Session();
        session.BudgetID = 0;
        deskpack::SysDM().SetSession(session);
    }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(OrgAccountDocumentTest, EachTypeShowsItsGroupMaskAndPickers)
{
    const std::string bank = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    const std::string treasury = "!cc\\.cc\\.c\\.cccccc;0;_";
    struct Case {
        int Type;
        const char* Page; // nullptr: none
        std::string Mask;
        bool NumberEnabled, SpecialFunds, Income, DebitCards, Credentials;
    };
    const Case cases[] = {
        {1, "tshFace", "", true, false, false, false, true},
        {2, "tshBank", bank, true, false, false, false, false},
        {3, "tshUFK", bank, false, false, false, false, false},
        {4, "tshBank", bank, true, false, false, false, false},
        {5, "tshUFK", treasury, true, true, false, true, true},
        {6, "tshFace", "", true, false, false, false, false},
        {7, "tshUFK", treasury, true, false, true, false, false},
        {8, "tshUFK", treasury, true, false, true, false, false},
        {9, "tshUFK", treasury, true, true, false, false, false},
        {0, nullptr, "", true, false, false, false, false},
        {12, nullptr, "", true, false, false, false, false},
        {-1, nullptr, "", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        auto& card = NewCard();
        SetType(card, 1); // from another type, so that every change runs
        SetType(card, c.Type);
        EXPECT_EQ(card.AccType(), c.Type);
        vcl::TTabSheet* shown = card.ShownKeeperPage();
        EXPECT_EQ(shown ? shown->Name() : std::string("none"), c.Page ? c.Page : "none");
        if (c.Page) {
            vcl::TControl* group = shown == card.tshFace   ? static_cast<vcl::TControl*>(card.gbxFO)
                                   : shown == card.tshBank ? static_cast<vcl::TControl*>(card.gbxBank)
                                                           : static_cast<vcl::TControl*>(card.gbxUFK);
            EXPECT_EQ(group->Parent(), card.pnlKeeper);
            EXPECT_TRUE(group->IsShowing());
        }
        for (vcl::TGroupBox* other : {card.gbxFO, card.gbxBank, card.gbxUFK})
            if (other->Parent() != card.pnlKeeper) {
                EXPECT_FALSE(other->IsShowing());
            }
        EXPECT_EQ(card.AccountEdit->EditMask(), c.Mask);
        EXPECT_EQ(card.AccountEdit->MaxLength(), c.Mask.empty() ? 20 : 0);
        EXPECT_EQ(card.AccountEdit->Enabled(), c.NumberEnabled);
        EXPECT_EQ(card.AccountEdit->Color(), c.NumberEnabled ? vcl::clWindow : vcl::clBtnFace);
        EXPECT_EQ(card.lblAccount->Enabled(), c.NumberEnabled);
        if (c.Page && std::string(c.Page) == "tshUFK") {
            EXPECT_EQ(card.edtUFKSFAcc->Visible(), c.SpecialFunds);
            EXPECT_EQ(card.lblUFKSFAcc->Visible(), c.SpecialFunds);
            EXPECT_EQ(card.edtUFKIncAcc->Visible(), c.Income);
            EXPECT_EQ(card.edtDebcardsAcc->Visible(), c.DebitCards);
        }
        EXPECT_EQ(card.cbxCredentials->Enabled(), c.Credentials);
        EXPECT_FALSE(card.cbxCredentials->Checked());
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountDocumentTest, TheRecordIsReadAndWrittenByType)
{
    // Every attribute filled: each type keeps what applies to it.
    const std::string all =
        "KEEPER_ID=\"5\" KEEPERACC_ID=\"113\" BANK_ID=\"2\" FILIAL_ID=\"1\" EXECUTER_ID=\"2\" EXECUTERACC_ID=\"101\" "
        "SPECIALFUNDSACC_ID=\"102\" INCOMEACC_ID=\"104\" CREDENTIALS_FLAG=\"1\" CREDENTIALS_ID=\"6\" "
        "CREDENTIALS_CODE=\" 77 \" DEBCARDSACC_ID=\"119\" DESCRIPTION=\"Счет\" CURRENCY_NAME=\"USD\" "
        "ASSETKIND_ID=\"2\" OPEN_DATE=\"01.05.2016\" CLOSE_DATE=\"\" BUDGET_FLAG=\"1\" DISTRIBUTIVE_FLAG=\"1\" "
        "REMOTE=\"1\" PRIMARY_ID=\"107\"";
    struct Case {
        int Type;
        const char *Keeper, *KeeperAcc, *Bank, *Filial, *Executer, *ExecuterAcc, *Special, *Income, *Cred, *CredCode,
            *Debit;
    };
    const Case cases[] = {
        {1, "5", "113", "", "", "", "", "", "", "6", "77", ""},
        {6, "5", "113", "", "", "", "", "", "", "", "", ""},
        {2, "5", "", "2", "1", "", "", "", "", "", "", ""},
        {4, "5", "", "2", "1", "", "", "", "", "", "", ""},
        {3, "5", "113", "", "", "2", "101", "", "", "", "", ""},
        {5, "5", "113", "", "", "2", "101", "102", "", "6", "77", "119"},
        {7, "5", "113", "", "", "2", "101", "", "104", "", "", ""},
        {8, "5", "113", "", "", "2", "101", "", "104", "", "", ""},
        {9, "5", "113", "", "", "2", "101", "102", "", "", "", ""},
        {0, "", "", "", "", "", "", "", "", "", "", ""},
        {-1, "", "", "", "", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        auto& card = c.Type < 0 ? OpenCard("<ACCOUNT ID=\"105\" ORG_ID=\"13\" " + all + " DocAction=\"Edit\"/>")
                                : StoredCard(c.Type, c.Type == 2 || c.Type == 4 ? kBankAccount : "03301000050", all);
        auto w = Written(card);
        EXPECT_EQ(w["KEEPER_ID"], c.Keeper);
        EXPECT_EQ(w["KEEPERACC_ID"], c.KeeperAcc);
        EXPECT_EQ(w["BANK_ID"], c.Bank);
        EXPECT_EQ(w["FILIAL_ID"], c.Filial);
        EXPECT_EQ(w["EXECUTER_ID"], c.Executer);
        EXPECT_EQ(w["EXECUTERACC_ID"], c.ExecuterAcc);
        EXPECT_EQ(w["SPECIALFUNDSACC_ID"], c.Special);
        EXPECT_EQ(w["INCOMEACC_ID"], c.Income);
        EXPECT_EQ(w["CREDENTIALS_ID"], c.Cred);
        EXPECT_EQ(w["CREDENTIALS_CODE"], c.CredCode);
        EXPECT_EQ(w["DEBCARDSACC_ID"], c.Debit);
        // What every type writes.
        EXPECT_EQ(w["ORG_ID"], "13");
        EXPECT_EQ(w["ORGACCTYPE_ID"], c.Type < 0 ? "" : std::to_string(c.Type));
        EXPECT_EQ(w["DESCRIPTION"], "Счет");
        EXPECT_EQ(w["CURRENCY_NAME"], "USD");
        EXPECT_EQ(w["ASSETKIND_ID"], "2");
        EXPECT_EQ(w["OPEN_DATE"], "01.05.2016");
        EXPECT_EQ(w["CLOSE_DATE"], "");
        EXPECT_EQ(w["BUDGET_FLAG"], "1");
        EXPECT_EQ(w["DISTRIBUTIVE_FLAG"], "1");
        EXPECT_EQ(w["CASH_FLAG"], "0");
        EXPECT_EQ(w["CREDENTIALS_FLAG"], "1") << "ticked as read, whatever the type";
        EXPECT_EQ(w["REMOTE"], "1");
        EXPECT_EQ(w["PRIMARY_ID"], "107");
        if (c.Type == 2) {
            EXPECT_EQ(card.CorrAccEdit->Text(), "30101810800000025101");
            EXPECT_EQ(card.BankNameEdit->Text(), "АКБ «Северный кредит» (ПАО)");
            EXPECT_EQ(card.BicEdit->Text(), "044525101");
            EXPECT_EQ(card.edtFilial->RefParams(), "BANK_ID=2");
            EXPECT_EQ(w["ACCOUNT_NUMBER"], kBankAccount) << "stored without the dots";
        }
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountDocumentTest, TheWrittenRecordKeepsTheTablesOrderAndAnOwnerOfMinusOne)
{
    auto& card = OpenCard("<ORGACCOUNT DocAction=\"Insert\" ID=\"-3\"/>");
    xml::Document d;
    xml::Element e = d.appendChild(d.createElement("ORGACCOUNT"));
    card.FormToXML(e);
    std::vector<std::string> names;
    for (const xml::Attribute& a : e.attributes())
        if (std::string(a.name()) != "ID" && std::string(a.name()) != "VERSION")
            names.push_back(a.name());
    const std::vector<std::string> table = {"ORG_ID",           "ACCOUNT_NUMBER",
                                            "DESCRIPTION",      "CURRENCY_NAME",
                                            "ASSETKIND_ID",     "ORGACCTYPE_ID",
                                            "OPEN_DATE",        "CLOSE_DATE",
                                            "RESTRUCT_DATE",    "KEEPER_ID",
                                            "KEEPERACC_ID",     "BANK_ID",
                                            "FILIAL_ID",        "EXECUTER_ID",
                                            "EXECUTERACC_ID",   "SPECIALFUNDSACC_ID",
                                            "INCOMEACC_ID",     "CREDENTIALS_ID",
                                            "CREDENTIALS_CODE", "DEBCARDSACC_ID",
                                            "BUDGET_FLAG",      "DISTRIBUTIVE_FLAG",
                                            "CASH_FLAG",        "OTHER_RECEIVER_FLAG",
                                            "CREDENTIALS_FLAG", "REMOTE",
                                            "PRIMARY_ID"};
    EXPECT_EQ(names, table);
    EXPECT_EQ(e.getAttribute("ORG_ID"), "-1");
    EXPECT_EQ(e.getAttribute("ASSETKIND_ID"), "1") << "a new account's asset kind";
    EXPECT_EQ(e.getAttribute("CURRENCY_NAME"), "RUB") << "the main accounting book's currency";
    EXPECT_EQ(card.Caption(), "Новый счет организации");
    EXPECT_EQ(card.ActiveControl(), card.AccTypeEdit);
}

TEST_F(OrgAccountDocumentTest, CaptionsNameTheOwnerAndTheDotlessNumber)
{
    auto& fresh = NewCard();
    EXPECT_EQ(fresh.Caption(), "Новый счет организации \"ООО «Северный лес»\"") << "the name from the org store";
    kernel->CloseAll();
    auto& stored = StoredCard(2, kBankAccount, "BANK_ID=\"2\"");
    EXPECT_EQ(stored.Caption(), std::string("C") + "чет № 40702810000000000105 организации \"ООО «Северный лес»\"");
    EXPECT_EQ(stored.Caption().substr(0, 1), "C") << "a Latin C";
    EXPECT_EQ(stored.AccountEdit->EditText(), "40702.810.0.0000.0000105");
    EXPECT_EQ(stored.ActiveControl(), stored.AccountEdit);
}

TEST_F(OrgAccountDocumentTest, TheTypesDefaultsFollowTheChange)
{
    {
        SCOPED_TRACE("1 to 2: the number emptied, no finance organ for the bank group");
        auto& card = NewCard();
        SetType(card, 1);
        EXPECT_EQ(rtl::VarToStr(card.KeeperEdit->KeyValue()), "1") << "the current budget's finance organ";
        card.AccountEdit->SetText("12345");
        SetType(card, 2);
        EXPECT_EQ(card.AccountEdit->Text(), "");
        EXPECT_TRUE(card.BankKeeperEdit->IsEmpty());
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("4 with an empty finance organ");
        auto& card = NewCard();
        SetType(card, 4);
        EXPECT_EQ(rtl::VarToStr(card.BankKeeperEdit->KeyValue()), "1");
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("an empty card to 5: the treasury defaults");
        auto& card = NewCard();
        SetType(card, 5);
        EXPECT_EQ(rtl::VarToStr(card.edtUFK->KeyValue()), "2");
        EXPECT_EQ(rtl::VarToStr(card.edtUFKAcc->KeyValue()), "101");
        EXPECT_FALSE(card.edtUFKAcc->ReadOnly());
        EXPECT_EQ(card.edtUFKAcc->RefParams(), "\"ACC_Types=2,4\",ORG_ID=2");
        EXPECT_TRUE(card.edtDebcardsAcc->ReadOnly()) << "no organ yet";
        EXPECT_EQ(card.edtDebcardsAcc->RefParams(), "ACC_Types=2,ORG_ID=");
        // The credentials move into the treasury group.
        EXPECT_EQ(card.edtCredentials->Parent(), card.gbxUFK);
        EXPECT_EQ(card.edtCredentials->Top(), card.edtUFKIncAcc->Top());
        EXPECT_EQ(card.edtCredentials->Left(), card.edtUFK->Left());
        EXPECT_EQ(card.lblCredentials->Top(), card.edtCredentials->Top() - 17);
        EXPECT_EQ(card.edtCredentialsCode->Top(), card.edtDebcardsAcc->Top());
        // Another organ empties the cash account; both organizations offered.
        card.edtOFKAcc->SetKeyValue(rtl::Variant(101LL));
        card.edtOFK->SetKeyValue(rtl::Variant(2LL));
        EXPECT_TRUE(card.edtOFKAcc->IsEmpty());
        EXPECT_EQ(card.edtOFKAcc->RefParams(), "\"ACC_Types=2,4\",\"ORG_ID=2,2\"");
        EXPECT_FALSE(card.edtDebcardsAcc->ReadOnly());
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("1 with a finance organ to 5: no treasury defaults");
        auto& card = NewCard();
        SetType(card, 1);
        EXPECT_EQ(card.edtCredentials->Parent(), card.gbxFO);
        EXPECT_EQ(card.edtCredentials->Top(), card.edtAccount->Top() + card.edtAccount->Height() + 17);
        SetType(card, 5);
        EXPECT_TRUE(card.edtUFK->IsEmpty());
        SetType(card, 6);
        EXPECT_FALSE(card.cbxCredentials->Enabled());
        EXPECT_EQ(card.edtCredentials->Parent(), card.gbxUFK) << "stays where type 5 put it";
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("3: the number follows the single budget account");
        auto& card = NewCard();
        SetType(card, 3);
        EXPECT_FALSE(card.AccountEdit->Enabled());
        EXPECT_EQ(card.AccountEdit->Text(), "40101810000000010002");
        card.edtUFKAcc->SetKeyValue(rtl::Variant(102LL));
        EXPECT_EQ(card.AccountEdit->Text(), "40201810600000010001");
        // A department with one account of type 2 only: both accounts filled.
        card.edtUFK->SetKeyValue(rtl::Variant(2LL));
        card.edtUFKRefToEdit(card.edtUFK);
        EXPECT_EQ(rtl::VarToStr(card.edtUFKAcc->KeyValue()), "101");
        EXPECT_EQ(rtl::VarToStr(card.edtUFKSFAcc->KeyValue()), "101");
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("the finance organ's account picker and typing into the debit-card picker");
        auto& card = NewCard();
        SetType(card, 1);
        Ability(accounts::AbilityFaceAccountFKBank, true);
        card.edtAccountEnter(card.edtAccount);
        EXPECT_EQ(card.edtAccount->RefParams(), "ORG_ID=1,\"ACC_Types=2,5,8,9\",ORGROLEMASK=48,ORGCHANGED=1");
        card.KeeperEdit->SetKeyValue(rtl::Variant(10LL));
        EXPECT_TRUE(card.edtAccount->IsEmpty());
        std::u32string typed;
        for (vcl::TKeyChar key : std::u32string(U"12a3")) {
            card.edtDebcardsAccKeyPress(card.edtDebcardsAcc, key);
            if (key)
                typed.push_back(key);
        }
        EXPECT_EQ(typed, U"123");
    }
}

TEST_F(OrgAccountDocumentTest, TheChecksRefuseInTheirOrder)
{
    struct Case {
        const char* What;
        int Type;
        const char* Number;
        const char* Extra;
        const char* Message;
        const char* Focus;
    };
    const Case cases[] = {
        {"no type", -1, "", "", "Введите тип счета", "AccTypeEdit"},
        {"no number", 2, "", "", "Введите номер счета", "AccountEdit"},
        {"blanks as the number", 1, "   ", "", "Введите номер счета", "AccountEdit"},
        {"type 0 needs only a number", 0, "123", "", nullptr, nullptr},
        {"type 12 needs only a number", 12, "123", "", nullptr, nullptr},
        {"no bank", 2, kBankAccount, "", "Не заполнено обязательное поле \"БИК\"", "BicEdit"},
        {"no finance organ account", 1, "01301000130", "", "Не заполнено обязательное поле \"Счет организации\"",
         "edtAccount"},
        {"type 9 without special funds", 9, "05301000130", "KEEPER_ID=\"2\" EXECUTER_ID=\"2\" EXECUTERACC_ID=\"101\"",
         "Не заполнено обязательное поле \"Единый счет бюджета для учета спецсредств\"", "edtUFKSFAcc"},
        {"type 5 without special funds", 5, "03301000130", "KEEPER_ID=\"2\" EXECUTER_ID=\"2\" EXECUTERACC_ID=\"101\"",
         nullptr, nullptr},
        {"type 7 without the income account", 7, "04301000130",
         "KEEPER_ID=\"2\" EXECUTER_ID=\"2\" EXECUTERACC_ID=\"101\"",
         "Не заполнено обязательное поле \"Счет для учета поступлений\"", "edtUFKIncAcc"},
        {"equal dates", 2, kBankAccount, "BANK_ID=\"2\" OPEN_DATE=\"01.05.2016\" CLOSE_DATE=\"01.05.2016\"", nullptr,
         nullptr},
        {"closed before opened", 2, kBankAccount, "BANK_ID=\"2\" OPEN_DATE=\"02.05.2016\" CLOSE_DATE=\"01.05.2016\"",
         "Дата закрытия счета должна быть больше даты открытия", "CloseEdit"},
        {"credentials without the organ", 1, "01301000130",
         "KEEPER_ID=\"1\" KEEPERACC_ID=\"102\" CREDENTIALS_FLAG=\"1\"", accounts::SNoCredentialsOrg, "edtCredentials"},
        {"two linked accounts of one book and type", 2, kBankAccount,
         "BANK_ID=\"2\"><BUDGACCOUNTS><BUDGACCOUNTS ID=\"1\" ACCOUNT_ID=\"1\"/>"
         "<BUDGACCOUNTS ID=\"2\" ACCOUNT_ID=\"4\"/></BUDGACCOUNTS></ORGACCOUNT",
         accounts::SSameBookAndType, nullptr},
        {"linked accounts of two types", 2, kBankAccount,
         "BANK_ID=\"2\"><BUDGACCOUNTS><BUDGACCOUNTS ID=\"1\" ACCOUNT_ID=\"1\"/>"
         "<BUDGACCOUNTS ID=\"2\" ACCOUNT_ID=\"2\"/></BUDGACCOUNTS></ORGACCOUNT",
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string extra = c.Extra;
        const bool children = extra.find("</ORGACCOUNT") != std::string::npos;
        std::string record = "<ORGACCOUNT DocAction=\"Insert\" ORG_ID=\"13\" ID=\"-7\" " +
                             (c.Type >= 0 ? "ORGACCTYPE_ID=\"" + std::to_string(c.Type) + "\" " : std::string()) +
                             "ACCOUNT_NUMBER=\"" + c.Number + "\" " + extra + (children ? ">" : "/>");
        auto& card = OpenCard(record);
        if (children) {
            ASSERT_EQ(card.strBudgAccount->GetRecordCount(), 2);
        }
        server.ClearRequests();
        if (c.Message)
            ExpectMessage(c.Message);
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        EXPECT_TRUE(RequestsTo("ORGACCOUNT", "used_in_docs").empty()) << "a new account is not asked about";
        if (c.Message) {
            EXPECT_TRUE(card.Visible());
            if (c.Focus) {
                EXPECT_EQ(card.ActiveControl()->Name(), c.Focus);
            }
            EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
        } else {
            EXPECT_FALSE(card.Visible());
            EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
        }
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountDocumentTest, ARenumberedUsedAccountAsksTheServerOnce)
{
    struct Case {
        const char* What;
        const char* Control; // the parameter, nullptr: unset
        const char* Reply;
        int Answer;          // to the warning; 0: no warning
        const char* Refusal; // nullptr: none
        bool Saved;
    };
    const Case cases[] = {
        {"used, parameter unset", nullptr, "<RESULT USED=\"1\"/>", 0, accounts::SUsedAccountRefused, false},
        {"used, parameter 1", "1", "<RESULT USED=\"1\"/>", 0, accounts::SUsedAccountRefused, false},
        {"used, parameter 0, Cancel", "0", "<RESULT USED=\"1\"/>", vcl::IDCANCEL, nullptr, false},
        {"used, parameter 0, OK", "0", "<RESULT USED=\"1\"/>", vcl::IDOK, nullptr, true},
        {"not used", nullptr, "<RESULT USED=\"0\"/>", 0, nullptr, true},
        {"a reply without USED", nullptr, "<RESULT/>", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        deskpack::SysDM().Reset();
        if (c.Control)
            Param(accounts::ParamChangeControl, c.Control);
        auto& card = StoredCard(2, kBankAccount, "BANK_ID=\"2\"");
        TypeInto(card, "AccountEdit", "40702810300000000106");
        server.ClearRequests();
        server.Reply("ORGACCOUNT", "used_in_docs", c.Reply);
        if (c.Answer)
            ExpectMessage("Внимание! Вы пытаетесь изменить номер (тип) счета", c.Answer);
        if (c.Refusal)
            ExpectMessage(c.Refusal);
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        const auto asked = RequestsTo("ORGACCOUNT", "used_in_docs");
        ASSERT_EQ(asked.size(), 1u) << "once per save";
        EXPECT_EQ(testsupport::RequestAttr(asked[0], "ORGACCOUNT_ID"), "105");
        EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), c.Saved ? 1u : 0u);
        if (!c.Saved) {
            EXPECT_TRUE(card.Visible());
            EXPECT_EQ(card.AccountEdit->Text(), "40702810300000000106");
        }
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountDocumentTest, OnlyAChangeOfWhatWasLoadedAsksTheServer)
{
    {
        SCOPED_TRACE("an empty number as loaded: a new number is not asked about");
        auto& card = StoredCard(2, "", "BANK_ID=\"2\"");
        TypeInto(card, "AccountEdit", kBankAccount);
        server.ClearRequests();
        Press(card, "OKButton");
        EXPECT_TRUE(RequestsTo("ORGACCOUNT", "used_in_docs").empty());
        EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("the type changed: asked, the server's error shown and the input kept");
        auto& card = StoredCard(1, "01301000130", "KEEPER_ID=\"1\" KEEPERACC_ID=\"102\"");
        SetType(card, 6);
        TypeInto(card, "AccountEdit", "05301000130");
        server.ClearRequests();
        server.Fail("ORGACCOUNT", "used_in_docs", "Сервер недоступен");
        ExpectMessage("Сервер недоступен");
        Press(card, "OKButton");
        EXPECT_EQ(RequestsTo("ORGACCOUNT", "used_in_docs").size(), 1u);
        EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
        EXPECT_TRUE(card.Visible());
        EXPECT_EQ(card.AccountEdit->Text(), "05301000130");
        EXPECT_EQ(card.AccType(), 6);
    }
}

TEST_F(OrgAccountDocumentTest, AWrongKeyIsQuestionedOrRefusedAsTheParameterAndAbilitySay)
{
    struct Case {
        const char* What;
        const char* CtrlType;
        bool Ability;
        const char* Number;
        const char* Message;
        int Answer;
        bool Saved;
    };
    const std::string wrong =
        "Неверный ключ счета 40702810100000000105 для БИК 044525101: ключ (9-й разряд) должен быть 0";
    const Case cases[] = {
        {"a right key", "1", false, kBankAccount, nullptr, 0, true},
        {"hard control, no ability: refused", "1", false, kWrongKeyAccount, ".", vcl::IDOK, false},
        {"hard control, the ability: asked, OK", "1", true, kWrongKeyAccount, ". Сохранить счет с неправильным ключом?",
         vcl::IDOK, true},
        {"soft control: asked, Cancel", "0", false, kWrongKeyAccount, ". Сохранить счет с неправильным ключом?",
         vcl::IDCANCEL, false},
        {"unset control: asked, OK", "", false, kWrongKeyAccount, ". Сохранить счет с неправильным ключом?", vcl::IDOK,
         true},
        {"a number typed in part, hard control: every user may go on", "1", false, "407028101", nullptr, vcl::IDOK,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        deskpack::SysDM().Reset();
        Param(accounts::ParamCtrlType, c.CtrlType);
        Ability(accounts::AbilityIgnoreAll, c.Ability);
        auto& card = NewCard("ORGACCTYPE_ID=\"2\" BANK_ID=\"2\"");
        TypeInto(card, "AccountEdit", c.Number);
        if (c.Message)
            ExpectMessage(wrong + c.Message, c.Answer);
        else if (c.Answer)
            ExpectMessage("Номер счета должен состоять из 20 символов, ключ счета не проверен. Игнорировать?",
                          c.Answer);
        server.ClearRequests();
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), c.Saved ? 1u : 0u);
        if (!c.Saved) {
            EXPECT_EQ(card.ActiveControl(), card.AccountEdit);
            EXPECT_EQ(card.AccountEdit->Text(), c.Number);
        }
        kernel->CloseAll();
    }
}

TEST_F(OrgAccountDocumentTest, ASettlementCentresAccountIsCheckedWithoutItsLastDigits)
{
    // Bank 12 is a settlement centre without a correspondent account.
    auto& card = NewCard("ORGACCTYPE_ID=\"2\" BANK_ID=\"12\"");
    EXPECT_EQ(card.CorrAccEdit->Text(), "");
    TypeInto(card, "AccountEdit", "40201810600000010001");
    Press(card, "OKButton");
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
}

TEST_F(OrgAccountDocumentTest, AccessDecidesWhetherAndHowASavedAccountOpens)
{
    deskpack::SysDM().SetObjectAccessLevel("ORGACCOUNT.105", 0);
    try {
        StoredCard(2, kBankAccount);
        ADD_FAILURE() << "opened without access";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(accounts::SNoOrgAccountAccess));
    }
    kernel->CloseAll();

    deskpack::SysDM().SetObjectAccessLevel("ORGACCOUNT.105", 1);
    auto& viewed = StoredCard(2, kBankAccount, "BANK_ID=\"2\"");
    EXPECT_EQ(viewed.CurMode(), deskpack::cmView);
    kernel->CloseAll();

    doc = OpenDocument("ORGACCOUNT",
                       "<ACCOUNT ID=\"105\" ORG_ID=\"13\" ORGACCTYPE_ID=\"2\" BANK_ID=\"2\" ACCOUNT_NUMBER=\"" +
                           std::string(kBankAccount) + "\" DocAction=\"Edit\"/>",
                       "CHANGE_REQUEST=1");
    auto& request = dynamic_cast<TOrgAccountDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_TRUE(request.ChangeRequest());
    EXPECT_EQ(request.CurMode(), deskpack::cmEdit);
    request.actApply->Update();
    EXPECT_FALSE(request.actApply->Enabled());
    EXPECT_TRUE(request.actOK->Enabled());
    kernel->CloseAll();

    // The type's layout holds again once the view mode is lifted.
    doc = OpenDocument("ORGACCOUNT",
                       "<ACCOUNT ID=\"105\" ORG_ID=\"13\" ORGACCTYPE_ID=\"3\" KEEPER_ID=\"2\" EXECUTER_ID=\"2\" "
                       "EXECUTERACC_ID=\"101\" BUDGET_FLAG=\"1\" DocAction=\"Edit\"/>",
                       "CHANGE_REQUEST=1");
    auto& treasury = dynamic_cast<TOrgAccountDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_EQ(treasury.CurMode(), deskpack::cmEdit);
    EXPECT_FALSE(treasury.AccountEdit->Enabled());
    EXPECT_EQ(treasury.AccountEdit->Text(), "40101810000000010002");
    EXPECT_TRUE(treasury.DistributiveBox->Enabled());
    EXPECT_FALSE(treasury.edtUFKAcc->ReadOnly());
    EXPECT_FALSE(treasury.cbxCredentials->Enabled());
    kernel->CloseAll();

    // A new account in change-request mode gets no defaults.
    doc = OpenDocument("ORGACCOUNT", "<ORGACCOUNT DocAction=\"Insert\" ORG_ID=\"13\" ID=\"-9\"/>", "CHANGE_REQUEST=1");
    auto& fresh = dynamic_cast<TOrgAccountDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_TRUE(fresh.AssetKindEdit->IsEmpty());
    EXPECT_TRUE(fresh.CurrencyEdit->IsEmpty());
}

TEST_F(OrgAccountDocumentTest, LinkedAccountsAreReadAndWrittenWithABudgetAndKeptWithoutOne)
{
    const std::string links = "<BUDGACCOUNTS><BUDGACCOUNTS ID=\"11\" ACCOUNT_ID=\"1\"/>"
                              "<BUDGACCOUNTS ID=\"12\" ACCOUNT_ID=\"3\"/></BUDGACCOUNTS>";
    const std::string record = "<ORGACCOUNT ID=\"102\" VERSION=\"1\" ORG_ID=\"1\" ORGACCTYPE_ID=\"2\" BANK_ID=\"12\" "
                               "ACCOUNT_NUMBER=\"40201810600000010001\" DocAction=\"Edit\">" +
                               links + "</ORGACCOUNT>";
    {
        SCOPED_TRACE("with a budget: read into the list, written from it");
        auto& card = OpenCard(record);
        ASSERT_EQ(card.strBudgAccount->GetRecordCount(), 2);
        // Each link shows its accounting account's number, book and type.
        card.cdsBudgAccount_->First();
        EXPECT_EQ(card.cdsBudgAccount_ACCOUNT_NUMBER->AsString(), "120211000");
        EXPECT_EQ(card.cdsBudgAccount_ACCBOOK_CAPTION->AsString(), "План счетов бюджетного учета");
        EXPECT_EQ(card.cdsBudgAccount_ACCTYPE_ID->AsString(), "1");
        card.cdsBudgAccount_->Next();
        EXPECT_EQ(card.cdsBudgAccount_ACCBOOK_CAPTION->AsString(), "Забалансовые счета");
        card.strBudgAccount->DeleteRow(1);
        server.ClearRequests();
        Press(card, "OKButton");
        const auto updates = RequestsTo("REFERENCE", "update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_THAT(updates[0], HasSubstr("<BUDGACCOUNTS><BUDGACCOUNTS ID=\"11\" ACCOUNT_ID=\"1\"/></BUDGACCOUNTS>"));
        EXPECT_THAT(updates[0], ::testing::Not(HasSubstr("ACCOUNT_ID=\"3\"")));
        kernel->CloseAll();
    }
    {
        SCOPED_TRACE("without a budget: the links go back as they came");
        NoBudget();
        auto& card = OpenCard(rtl::StringReplace(record, "VERSION=\"1\"", "VERSION=\"2\""));
        EXPECT_EQ(card.strBudgAccount->GetRecordCount(), 0);
        EXPECT_TRUE(card.eCurrency->Visible());
        EXPECT_FALSE(card.CurrencyEdit->Visible());
        server.ClearRequests();
        Press(card, "OKButton");
        const auto updates = RequestsTo("REFERENCE", "update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_THAT(updates[0], HasSubstr(links));
    }
}

TEST_F(OrgAccountDocumentTest, UnreadableAttributesAndParametersTakeTheDefaults)
{
    auto& card = OpenCard("<ACCOUNT ID=\"105\" VERSION=\"1\" ORG_ID=\"x\" ORGACCTYPE_ID=\"два\" KEEPER_ID=\"abc\" "
                          "BUDGET_FLAG=\"yes\" REMOTE=\"2\" OPEN_DATE=\"31.02.2020\" ASSETKIND_ID=\"\" "
                          "DocAction=\"Edit\"/>");
    EXPECT_EQ(card.AccType(), -1);
    EXPECT_EQ(card.OwnerOrg(), -1);
    EXPECT_EQ(card.ShownKeeperPage(), nullptr);
    EXPECT_FALSE(card.BudgetBox->Checked());
    EXPECT_TRUE(card.chkRemote->Checked()) << "any number but 0 ticks";
    EXPECT_TRUE(card.OpenEdit->IsEmpty());
    auto w = Written(card);
    EXPECT_EQ(w["ORG_ID"], "-1");
    EXPECT_EQ(w["KEEPER_ID"], "");
    EXPECT_EQ(w["ASSETKIND_ID"], "");
    kernel->CloseAll();

    // A department parameter naming no organization leaves the picker empty.
    Param(accounts::ParamUfkOrg, "999");
    auto& fresh = NewCard();
    SetType(fresh, 5);
    EXPECT_TRUE(fresh.edtUFK->IsEmpty());
    EXPECT_TRUE(fresh.edtUFKAcc->ReadOnly());
    EXPECT_EQ(rtl::VarToStr(fresh.edtUFKAcc->KeyValue()), "101");
}

TEST_F(OrgAccountDocumentTest, AnAccountingAccountLinkedTwiceIsRefused)
{
    auto& card = NewCard();
    xml::Document d;
    xml::Element row = d.appendChild(d.createElement("BUDGACCOUNTS"));
    row.setAttribute("ID", "1");
    row.setAttribute("ACCOUNT_ID", "4");
    card.strBudgAccount->AddXMLRow(row);
    row.setAttribute("ID", "2");
    try {
        card.strBudgAccount->AddXMLRow(row);
        ADD_FAILURE() << "a second link to the same account";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), accounts::SAccountAlreadyLinked);
    }
    EXPECT_EQ(card.strBudgAccount->GetRecordCount(), 1);
}

} // namespace
