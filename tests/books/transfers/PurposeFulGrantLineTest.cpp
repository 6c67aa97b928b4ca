// The paying and receiving line cards: the own budget, the counterpart
// budget by PPO, the checks in their order, the XML, pasting, the access
// to the governing organization and the budget-line pickers.
#include "books/transfers/PurposeFulGrantPayLine_Form.h"
#include "books/transfers/PurposeFulGrantRecLine_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/FakeObjects.h"

#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/Xmlutils.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Format.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::RecordAttr;
using testsupport::WindowOf;
using transfers::TPurposeFulGrantLineForm;
using transfers::TPurposeFulGrantPayLineForm;
using transfers::TPurposeFulGrantRecLineForm;

// Every code of both sides, as a saved line carries them.
constexpr const char* kCodes =
    R"( KFSR_CODE="0909" KCSR_CODE="0110100000" KVR_CODE="521" KESR_CODE="251" KADMR_CODE="813" KDF_CODE="0000")"
    R"( KDE_CODE="0000" KDR_CODE="0000" FROMRETKD_CODE="81321960010020000150" FROMRETKESD_CODE="150")"
    R"( KADMD_CODE="901" KD_CODE="90120225999040000150" KESD_CODE="150" KDD_CODE="0000")"
    R"( TORETKD_CODE="90121960010040000150" TORETKESD_CODE="150")";

// A reference that hands back one chosen row.
class TChosenLine : public testfakes::TFakeClientObject<host::IReference> {
public:
    // The chosen line, field name to value. A test fills it with the fields the card is to read.
    std::map<std::string, std::string> Row;
    std::string SelectedFields, SelectedValues; // the values joined by ","
    bool ReadOnly = false;
    // Records what the card asked to be selected and answers "not found", so the card has to carry
    // on without a matching row.
    com::HRESULT Select(const std::string& fields, const rtl::Variant& values, host::WordBool* found) override
    {
        SelectedFields = fields;
        SelectedValues.clear();
        // A flag marks the first value, because a test for an empty string would lose the comma
        // after an empty first value. Four values with just the second one filled give
        // ",90120225999040000150,,".
        bool first = true;
        for (const rtl::Variant& v : values.AsArray()) {
            SelectedValues += (first ? "" : ",") + rtl::VarToStr(v);
            first = false;
        }
        *found = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "ID";
        return com::S_OK;
    }
    com::HRESULT Get_FieldValues(const std::string& name, rtl::Variant* value) override
    {
        // A field missing from Row is answered with Null and success, which lets a test offer a
        // line that lacks a coordinate.
        auto it = Row.find(name);
        *value = it == Row.end() ? rtl::Variant::Null() : rtl::Variant(it->second);
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    // Keeps the mode the card sets, so that a test can read it from the ReadOnly field.
    com::HRESULT Set_ReadOnly(host::WordBool value) override
    {
        ReadOnly = value != host::WordFalse;
        return com::S_OK;
    }
};

// Opens line cards through the host, as a user's action would, and reads their fields back as
// text. The current budget is 12 unless a test changes it on the server.
class PurposeFulGrantLineTest : public testsupport::TBookSession {
protected:
    // Opens a document with the record and returns its window as TCard. The cast is to a
    // reference, so a window of another class throws and fails the test. TCard may be the common
    // base when a test covers both cards.
    template <class TCard>
    TCard& Open(const char* RefName, const std::string& Record)
    {
        document = OpenDocument(RefName, Record);
        return dynamic_cast<TCard&>(WindowOf(document.Get()));
    }
    // Attrs is spliced in straight after the DocAction attribute, so it must begin with a space,
    // as kCodes does.
    TPurposeFulGrantRecLineForm& NewRec(const std::string& Attrs = {})
    {
        return Open<TPurposeFulGrantRecLineForm>("PURPOSEFULGRANTRECLINE",
                                                 "<PURPOSEFULGRANT_AIMS DocAction=\"Insert\"" + Attrs + "/>");
    }
    TPurposeFulGrantPayLineForm& NewPay(const std::string& Attrs = {})
    {
        return Open<TPurposeFulGrantPayLineForm>("PURPOSEFULGRANTPAYLINE",
                                                 "<PURPOSEFULGRANT_AIMS DocAction=\"Insert\"" + Attrs + "/>");
    }
    // A stored line of the two organizations (sender, receiver).
    static std::string Stored(std::int64_t Pay, std::int64_t Rec)
    {
        return R"(<PURPOSEFULGRANT_AIMS DocAction="Edit" ID="25900" VERSION="1" PAY_BUDGET_ID="13" PAY_ID=")" +
               std::to_string(Pay) + R"(" REC_BUDGET_ID="12" REC_ID=")" + std::to_string(Rec) +
               R"(" PURPOSEFULGRANT_ID="24001")" + std::string(kCodes) + "/>";
    }
    // A Null field reads as an empty string, so a comparison with "" means that nothing has been
    // set.
    static std::string Id(TPurposeFulGrantLineForm& Card, const char* Field)
    {
        return Card.DocField(Field).IsNull() ? std::string() : Card.DocField(Field).AsString();
    }
    // Adds one row to a client-side store, opening the store first if needed. The ASSERT leaves
    // this helper alone on malformed XML; the calling test goes on.
    static void AddRow(nucpack::TNDataStore& Store, const std::string& Xml)
    {
        if (!Store.Active())
            Store.Open();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(Xml.c_str()));
        Store.AddXMLRow(doc.document_element(), false);
    }
    // Returns the parameters of each creation of that child in order of creation, so the size of
    // the result also tells how often it was made.
    std::vector<std::string> CreationParams(const std::string& ChildName)
    {
        std::vector<std::string> params;
        for (const testsupport::TCreation& c : kernel->Creations())
            if (c.ChildName == ChildName)
                params.push_back(c.Params);
        return params;
    }
    // The document of the card opened last. The card references handed out by Open belong to its
    // window and must not be used once it is closed.
    com::ComPtr<host::IDocument> document;
};

// ---- the own budget and the counterpart budget

TEST_F(PurposeFulGrantLineTest, ANewLineStartsInTheCurrentBudgetOfItsOwnSideWhichCannotBeTyped)
{
    TPurposeFulGrantRecLineForm& rec = NewRec();
    EXPECT_EQ(rec.Caption(), transfers::SRecLineCaption);
    EXPECT_EQ(Id(rec, "REC_BUDGET_ID"), "12");
    EXPECT_EQ(Id(rec, "PAY_BUDGET_ID"), "");
    EXPECT_TRUE(rec.edtRecBudget->ReadOnly());
    EXPECT_FALSE(rec.edtPayBudget->ReadOnly());
    // The counterpart's budget is chosen from the year of the current budget, so the list is
    // limited to 2026.
    EXPECT_EQ(rec.edtPayBudget->RefParams(), "FINYEAR=2026");
    // Input switched off and on again leaves the own budget read-only.
    rec.DisableInput();
    rec.EnableInput();
    EXPECT_TRUE(rec.edtRecBudget->ReadOnly());

    TPurposeFulGrantPayLineForm& pay = NewPay();
    EXPECT_EQ(pay.Caption(), transfers::SPayLineCaption);
    EXPECT_EQ(Id(pay, "PAY_BUDGET_ID"), "12");
    EXPECT_EQ(Id(pay, "REC_BUDGET_ID"), "");
    EXPECT_TRUE(pay.edtPayBudget->ReadOnly());
    EXPECT_FALSE(pay.edtRecBudget->ReadOnly());
}

TEST_F(PurposeFulGrantLineTest, TheSendersPpoPicksThePayingBudgetWhenItHasOneOrTwoInTheYear)
{
    // One card serves all the cases, so each case has to undo the choice of the one before.
    TPurposeFulGrantRecLineForm& card = NewRec();
    // Organizations of PPOs of their own and their budgets (the current
    // budget is 12 of 2026; PPO 1 has 12 and 16 in 2026).
    struct TCase {
        const char* What;
        std::int64_t Org;
        std::vector<std::pair<std::int64_t, int>> Budgets; // ID, year of the org's PPO
        const char* Picked;
    };
    // Budgets of another year do not count, which leaves 9052 alone for organization 9050. Of two
    // budgets the first is taken unless it is the current one: PPO 1 has 12 and 16, 12 is current,
    // so 16 is picked. With none or with three the choice is left to the user.
    const TCase cases[] = {
        {"no budget", 9010, {}, ""},
        {"one budget", 9020, {{9021, 2026}}, "9021"},
        {"two budgets", 9030, {{9031, 2026}, {9032, 2026}}, "9031"},
        {"three budgets", 9040, {{9041, 2026}, {9042, 2026}, {9043, 2026}}, ""},
        {"one of them of another year", 9050, {{9051, 2025}, {9052, 2026}}, "9052"},
        {"two, the first the current", 5, {}, "16"},
    };
    for (const TCase& c : cases) {
        // Organization 5 and its budgets are already in the test data; the ones from 9000 up are
        // added here.
        if (c.Org < 9000)
            continue;
        // The organization's number doubles as its PPO, so no two cases share budgets. The
        // administrator code is made from its last two digits: 9010 gets 810.
        const std::string ppo = std::to_string(c.Org);
        AddRow(product::OrgStore(), "<ROW ID=\"" + ppo + "\" VERSION=\"1\" DESCRIPTION=\"Орг " + ppo + "\" PPO_ID=\"" +
                                        ppo + "\" KADM_CODE=\"8" + ppo.substr(2) + "\"/>");
        for (const auto& [id, year] : c.Budgets)
            AddRow(product::ExpenseDM().Budgets(), "<ROW ID=\"" + std::to_string(id) + "\" VERSION=\"1\" FINYEAR=\"" +
                                                       std::to_string(year) + "\" PPO_ID=\"" + ppo +
                                                       "\" CAPTION=\"Бюджет " + std::to_string(id) + "\"/>");
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        card.edtPay->Clear();
        // A budget already present is not replaced, so without this the case of three budgets
        // would still show 9031 from the case before it.
        card.edtPayBudget->Clear();
        card.edtPay->SetKeyValue(rtl::Variant(static_cast<long long>(c.Org)));
        EXPECT_EQ(Id(card, "PAY_BUDGET_ID"), c.Picked);
    }
    // The sender's administrator code comes with it.
    EXPECT_EQ(card.frPayClassification->edtKADMR->Code(), "813");
    // A budget already there stays.
    card.edtPay->Clear();
    card.edtPayBudget->SetKeyValue(rtl::Variant(static_cast<long long>(13)));
    // Sender 9020 would bring in budget 9021 if the field were empty.
    card.edtPay->SetKeyValue(rtl::Variant(static_cast<long long>(9020)));
    EXPECT_EQ(Id(card, "PAY_BUDGET_ID"), "13");
    // The receiver does not pick on the receiving card.
    card.edtRec->SetKeyValue(rtl::Variant(static_cast<long long>(10)));
    // Organization 10 is of PPO 2, yet the receiving budget is the card's own and stays 12.
    EXPECT_EQ(Id(card, "REC_BUDGET_ID"), "12");
}

TEST_F(PurposeFulGrantLineTest, ASingleBudgetOfThePpoIsPickedEvenWhenItIsTheCurrentOne)
{
    // The budget is switched before the card is opened, because a new line takes its own budget
    // from the current one at that moment.
    server.AppServer().SetBudget(13); // PPO 2 has only budget 13 in 2026
    TPurposeFulGrantPayLineForm& card = NewPay();
    EXPECT_EQ(Id(card, "PAY_BUDGET_ID"), "13");
    // Passing over the current budget applies when there are two to choose from. Here 13 is the
    // sole candidate and is picked, although it is also the paying budget.
    card.edtRec->SetKeyValue(rtl::Variant(static_cast<long long>(11))); // PPO 2
    EXPECT_EQ(Id(card, "REC_BUDGET_ID"), "13") << "the save then refuses it";
}

TEST_F(PurposeFulGrantLineTest, ThePayingCardTakesTheReceiversKadmdUnlessItIsEmptyOrZero)
{
    // A KADMD of "0" counts as not filled in, so organization 1 has a row here and still falls
    // back on its KADM_CODE.
    server.AppServer().LoadDataText(R"(<DATA book="ORGKADMD"><ROW ID="1" VERSION="1" ORG_ID="10" KADMD_CODE="092"/>
        <ROW ID="2" VERSION="1" ORG_ID="1" KADMD_CODE="0"/></DATA>)",
                                    "orgkadmd");
    TPurposeFulGrantPayLineForm& card = NewPay();
    struct TCase {
        std::int64_t Receiver;
        const char* Kadmd;
    };
    // 10: its own KADMD; 1: KADMD "0", its KADM_CODE stays; 5: none, KADM_CODE.
    for (const TCase& c : {TCase{10, "092"}, TCase{1, "803"}, TCase{5, "813"}}) {
        SCOPED_TRACE(c.Receiver);
        // The code is replaced at each change of receiver without clearing the field first, unlike
        // the counterpart budget: 092 becomes 803 and then 813.
        card.edtRec->SetKeyValue(rtl::Variant(static_cast<long long>(c.Receiver)));
        EXPECT_EQ(card.frRecClassification->edtKADMD->Code(), c.Kadmd);
    }
    EXPECT_EQ(deskpack::StdDM().GetOrgKADMD(10), "092");
    // An organization without a KADMD gives an empty string and no error.
    EXPECT_EQ(deskpack::StdDM().GetOrgKADMD(777), "");
}

TEST_F(PurposeFulGrantLineTest, TheTransfersNameIsShownBesideIt)
{
    TPurposeFulGrantRecLineForm& card = NewRec(" PURPOSEFULGRANT_ID=\"24001\"");
    EXPECT_EQ(card.edtPurposefulGrantCaption->Text(), "Субсидии на развитие здравоохранения");
    EXPECT_TRUE(card.edtPurposefulGrantCaption->ReadOnly());
    // The caption follows the key: choosing another transfer replaces the name, and clearing the
    // key empties it.
    card.edtPurposefulGrant->SetKeyValue(rtl::Variant(static_cast<long long>(24004)));
    EXPECT_EQ(card.edtPurposefulGrantCaption->Text(), "Субвенции на образование");
    card.edtPurposefulGrant->Clear();
    EXPECT_EQ(card.edtPurposefulGrantCaption->Text(), "");
}

// ---- the checks

TEST_F(PurposeFulGrantLineTest, TheChecksRunInTheirOrderAndTheFirstFailureStopsTheSave)
{
    // A valid receiving line: paying budget 13 (PPO 2) of sender 10 (PPO 2),
    // receiving budget 12 (PPO 1) of receiver 5 (PPO 1).
    const std::string valid = R"( PAY_BUDGET_ID="13" PAY_ID="10" REC_ID="5" PURPOSEFULGRANT_ID="24001")";
    // One message in the order expected, with the button that answers it. IDOK closes a plain
    // refusal; IDYES and IDNO answer a question.
    struct TStep {
        const char* Message;
        int Button; // for a question
    };
    // Change spoils a valid line before the save, Steps are the messages that must then appear,
    // and Saved says whether the line reaches the server.
    struct TCase {
        const char* What;
        std::function<void(TPurposeFulGrantRecLineForm&)> Change;
        std::vector<TStep> Steps;
        bool Saved;
    };
    // Makes a change that clears one code. The paying frame is asked first and gives null for a
    // code it does not have, such as KDD, and then the receiving frame is asked. The code must
    // therefore exist in one of the two.
    const auto clear = [](const char* Code) {
        return [Code](TPurposeFulGrantRecLineForm& c) {
            product::TIBCodeEdit* edit = c.frPayClassification->EditOf(Code);
            if (!edit)
                edit = c.frRecClassification->EditOf(Code);
            edit->Clear();
        };
    };
    // Sets the paying budget. The number is captured by value because the returned change runs
    // long after this call has ended.
    const auto budget = [](std::int64_t Id) {
        return [Id](TPurposeFulGrantRecLineForm& c) {
            c.edtPayBudget->SetKeyValue(rtl::Variant(static_cast<long long>(Id)));
        };
    };
    // Joins two changes into one, run in the order given. It is used to break two rules at once
    // and see which is reported.
    const auto both = [](std::function<void(TPurposeFulGrantRecLineForm&)> a,
                         std::function<void(TPurposeFulGrantRecLineForm&)> b) {
        return [a, b](TPurposeFulGrantRecLineForm& c) {
            a(c);
            b(c);
        };
    };
    // The steps hold bare pointers to this text, so the string must outlive the table of cases.
    const std::string noSender = rtl::Format(deskpack::SRequiredFieldEmpty, "Отправитель");
    // The cases with two faults fix the order. The sender comes before KFSR, KD before the
    // comparison of budgets, that comparison before KDD, the PPO questions before KDR, and KDD
    // before KDR. A refusal ends the save at once. At a question, No ends it and Yes goes on to
    // the next check, so budget 16 with sender 10 asks first about the equal PPOs and then about
    // the sender's PPO.
    const TCase cases[] = {
        {"valid", [](TPurposeFulGrantRecLineForm&) {}, {}, true},
        {"no sender",
         [](TPurposeFulGrantRecLineForm& c) { c.edtPay->Clear(); },
         {{noSender.c_str(), vcl::IDOK}},
         false},
        {"no sender and no KFSR",
         both([](TPurposeFulGrantRecLineForm& c) { c.edtPay->Clear(); }, clear("KFSR")),
         {{noSender.c_str(), vcl::IDOK}},
         false},
        {"no KFSR", clear("KFSR"), {{"Необходимо заполнить поле \"КФСР\"", vcl::IDOK}}, false},
        {"no paying return KESD",
         clear("FROMRETKESD"),
         {{"Необходимо заполнить поле \"КОСГУ от возвратов\"", vcl::IDOK}},
         false},
        {"no receiving return KD",
         clear("TORETKD"),
         {{"Необходимо заполнить поле \"КД по возврату\"", vcl::IDOK}},
         false},
        {"no KD before equal budgets",
         both(budget(12), clear("KD")),
         {{"Необходимо заполнить поле \"КД\"", vcl::IDOK}},
         false},
        {"equal budgets before a missing KDD",
         both(budget(12), clear("KDD")),
         {{transfers::SLineBudgetsEqual, vcl::IDOK}},
         false},
        {"another year", budget(11), {{transfers::SLineYearsDiffer, vcl::IDOK}}, false},
        // Budget 16 is of PPO 1 as budget 12 is; sender 10 is of PPO 2.
        {"same PPO, No", budget(16), {{transfers::SLinePposEqual, vcl::IDNO}}, false},
        {"same PPO, Yes, sender's PPO, No",
         budget(16),
         {{transfers::SLinePposEqual, vcl::IDYES}, {transfers::SLineSenderPpo, vcl::IDNO}},
         false},
        {"all questions Yes",
         both(budget(16),
              [](TPurposeFulGrantRecLineForm& c) { c.edtRec->SetKeyValue(rtl::Variant(static_cast<long long>(10))); }),
         {{transfers::SLinePposEqual, vcl::IDYES},
          {transfers::SLineSenderPpo, vcl::IDYES},
          {transfers::SLineReceiverPpo, vcl::IDYES}},
         true},
        {"receiver's PPO, No",
         [](TPurposeFulGrantRecLineForm& c) { c.edtRec->SetKeyValue(rtl::Variant(static_cast<long long>(10))); },
         {{transfers::SLineReceiverPpo, vcl::IDNO}},
         false},
        {"KDR after the questions",
         both(budget(16), clear("KDR")),
         {{transfers::SLinePposEqual, vcl::IDYES},
          {transfers::SLineSenderPpo, vcl::IDYES},
          {"Необходимо заполнить поле \"Доп. КР\"", vcl::IDOK}},
         false},
        {"KDD first of the last four",
         both(clear("KDR"), clear("KDD")),
         {{"Необходимо заполнить поле \"Доп. КД\"", vcl::IDOK}},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The requests of earlier cases are dropped, so the count of inserts below belongs to this
        // case.
        server.ClearRequests();
        TPurposeFulGrantRecLineForm& card = NewRec(valid + kCodes);
        c.Change(card);
        // The answers are laid down before the click, because the messages come up while
        // ApplyClick is running.
        for (const TStep& step : c.Steps)
            ExpectMessage(step.Message, step.Button);
        EXPECT_EQ(card.ApplyClick(), c.Saved);
        // A refused line must not reach the server at all, so the requests are counted as well as
        // the result of the click.
        EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), c.Saved ? 1u : 0u);
        // Checking within the case ties a message that never came to the case that expected it.
        user.Verify();
        document.Reset();
        kernel->CloseAll();
    }
}

TEST_F(PurposeFulGrantLineTest, TheLineIsWrittenWithBothSidesCodesAndItsType)
{
    TPurposeFulGrantRecLineForm& rec =
        NewRec(std::string(R"( PAY_BUDGET_ID="13" PAY_ID="10" REC_ID="5" PURPOSEFULGRANT_ID="24001")") + kCodes);
    ASSERT_TRUE(rec.ApplyClick());
    const std::vector<std::string> inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), "PURPOSEFULGRANT_AIMS");
    // LINE_TYPE is 0 for a line written by the receiving card and 1 for one written by the paying
    // card. The codes of both frames go into the same record, the return codes among them.
    for (const auto& [attr, value] :
         std::vector<std::pair<const char*, const char*>>{{"LINE_TYPE", "0"},
                                                          {"PAY_BUDGET_ID", "13"},
                                                          {"REC_BUDGET_ID", "12"},
                                                          {"KFSR_CODE", "0909"},
                                                          {"FROMRETKESD_CODE", "150"},
                                                          {"KDD_CODE", "0000"},
                                                          {"TORETKD_CODE", "90121960010040000150"}}) {
        EXPECT_EQ(RecordAttr(inserts[0], attr), value) << attr;
    }
    // Stored and read back: the same codes, now a paying line of budget 13's view.
    const std::int64_t storedId = rec.ID();
    ASSERT_GT(storedId, 0) << "the server's ID";
    const std::string id = std::to_string(storedId);
    document.Reset();
    kernel->CloseAll();
    // Budget 13 is the paying side of the stored line, so making it the current budget turns the
    // paying card into the card of the line's own side. The client had already worked with budget
    // 12, hence the refresh after the switch.
    server.AppServer().SetBudget(13);
    deskpack::SysDM().Refresh();
    document = kernel->OpenDocument("PURPOSEFULGRANTPAYLINE");
    auto& pay = dynamic_cast<TPurposeFulGrantPayLineForm&>(WindowOf(document.Get()));
    // The card is opened without a record and reads the line by its ID, so the codes compared
    // below come from the server and not from the XML used above.
    pay.Load(storedId);
    EXPECT_EQ(pay.frPayClassification->edtFROMRETKD->Code(), "81321960010020000150");
    EXPECT_EQ(pay.frRecClassification->edtKESD->Code(), "150");
    EXPECT_EQ(Id(pay, "PAY_BUDGET_ID"), "13");
    ASSERT_TRUE(pay.ApplyClick());
    const std::vector<std::string> updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    // The other card updates the same record: the type changes from 0 to 1 and the ID stays.
    EXPECT_EQ(RecordAttr(updates[0], "LINE_TYPE"), "1");
    EXPECT_EQ(RecordAttr(updates[0], "ID"), id);
}

TEST_F(PurposeFulGrantLineTest, APastedLineKeepsTheCardsOwnBudget)
{
    // Neither budget is 12, so the result shows where each value came from: 12 can come from the
    // card alone, 16 and 13 from the pasted line alone.
    const std::string pasted = std::string(R"(<PURPOSEFULGRANT_AIMS ID="25900" VERSION="1" PAY_BUDGET_ID="16")"
                                           R"( PAY_ID="10" REC_BUDGET_ID="13" REC_ID="5" PURPOSEFULGRANT_ID="24004")") +
                               kCodes + "/>";
    {
        TPurposeFulGrantRecLineForm& rec = NewRec();
        xml::Document doc = xml::LoadXMLDocument(pasted);
        xml::Element element = doc.documentElement();
        rec.Paste(element);
        // The pasted receiving budget 13 gives way to the card's own 12, while the counterpart
        // budget, the transfer and the codes are taken over.
        EXPECT_EQ(Id(rec, "REC_BUDGET_ID"), "12");
        EXPECT_EQ(Id(rec, "PAY_BUDGET_ID"), "16");
        EXPECT_EQ(Id(rec, "PURPOSEFULGRANT_ID"), "24004");
        EXPECT_EQ(rec.frRecClassification->edtKD->Code(), "90120225999040000150");
    }
    TPurposeFulGrantPayLineForm& pay = NewPay();
    xml::Document doc = xml::LoadXMLDocument(pasted);
    xml::Element element = doc.documentElement();
    pay.Paste(element);
    // The same line pasted on the paying side: now 16 gives way to 12, and 13 is taken as the
    // counterpart.
    EXPECT_EQ(Id(pay, "PAY_BUDGET_ID"), "12");
    EXPECT_EQ(Id(pay, "REC_BUDGET_ID"), "13");
}

// ---- access

TEST_F(PurposeFulGrantLineTest, TheGoverningOrganizationsAccessDecidesTheMode)
{
    // Organization 4 may only be viewed, 10 and 5 changed.
    struct TCase {
        const char* What;
        const char* RefName;
        std::int64_t Pay, Rec;
        bool View;
    };
    // The receiver governs the receiving card and the sender the paying card. Organization 4
    // therefore forces view mode on its governing side and has no effect as the counterpart.
    const TCase cases[] = {
        {"receiving, receiver viewed", "PURPOSEFULGRANTRECLINE", 10, 4, true},
        {"receiving, sender viewed", "PURPOSEFULGRANTRECLINE", 4, 5, false},
        {"paying, sender viewed", "PURPOSEFULGRANTPAYLINE", 4, 5, true},
        {"paying, receiver viewed", "PURPOSEFULGRANTPAYLINE", 10, 4, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The common base class is enough here, since the cases mix both cards.
        auto& card = Open<TPurposeFulGrantLineForm>(c.RefName, Stored(c.Pay, c.Rec));
        EXPECT_EQ(card.CurMode() == deskpack::cmView, c.View);
        EXPECT_EQ(card.IsReadOnlyCard(), c.View);
        document.Reset();
        kernel->CloseAll();
    }
    // A new line is not checked.
    TPurposeFulGrantRecLineForm& card = NewRec(" REC_ID=\"4\"");
    EXPECT_EQ(card.CurMode(), deskpack::cmEdit);
}

TEST_F(PurposeFulGrantLineTest, ALineOfAnOrganizationWithoutAccessIsNotOpened)
{
    server.AppServer().SetAccess("ORG.12", 0);
    for (const char* refName : {"PURPOSEFULGRANTRECLINE", "PURPOSEFULGRANTPAYLINE"}) {
        SCOPED_TRACE(refName);
        // The document is opened empty and given its record by a separate call, so that the
        // failure can be read from the returned code.
        document = kernel->OpenDocument(refName);
        const bool rec = std::string(refName) == "PURPOSEFULGRANTRECLINE";
        // Organization 12 stands on the governing side: as receiver for the receiving card, as
        // sender for the paying one.
        const com::HRESULT hr = document->SetRecordXML(rec ? Stored(10, 12) : Stored(12, 5));
        EXPECT_TRUE(com::FAILED(hr));
        // The error is fetched directly after the failed call, before another call to the document
        // can replace it.
        const std::optional<com::TErrorInfo> error = com::GetErrorInfo();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Description, transfers::SLineNoAccess);
        auto& card = dynamic_cast<TPurposeFulGrantLineForm&>(WindowOf(document.Get()));
        EXPECT_FALSE(card.Visible());
        EXPECT_EQ(card.ID(), -1) << "the card holds no record";
        // The other side's organization does not matter.
        EXPECT_TRUE(com::SUCCEEDED(document->SetRecordXML(rec ? Stored(12, 10) : Stored(5, 12))));
        // A card in view mode refuses such a line too, and keeps its own.
        card.SetCurMode(deskpack::cmView);
        EXPECT_TRUE(com::FAILED(document->SetRecordXML(rec ? Stored(10, 12) : Stored(12, 5))));
        EXPECT_EQ(card.ID(), 25900);
        // Both lines carry the ID 25900, so the ID cannot tell them apart. The governing
        // organization can: 10 or 5 belongs to the line accepted before, 12 to the refused one.
        EXPECT_EQ(Id(card, rec ? "REC_ID" : "PAY_ID"), rec ? "10" : "5");
        EXPECT_EQ(card.CurMode(), deskpack::cmView);
        // The refusal must not leave the record half changed, so the data set is back to browsing.
        EXPECT_EQ(card.cds_Doc_->State(), nucpack::TDataSetState::dsBrowse);
        document.Reset();
        kernel->CloseAll();
    }
}

// ---- the budget-line pickers

TEST_F(PurposeFulGrantLineTest, ThePickersAreMadeOnceWithTheirProfileKeyAndTransferFilter)
{
    // The budget lines are another module's books: the host serves them.
    std::vector<com::ComPtr<TChosenLine>> pickers;
    // Keeps a second reference to each picker it hands out, so the test can look at what the card
    // did with it. It captures the list by reference, so the list must outlive its use by the
    // host.
    const auto serve = [&] {
        auto picker = com::MakeComObject<TChosenLine>();
        pickers.push_back(picker);
        return picker.As<host::IReference>();
    };
    kernel->ServeReference("INCBUDGET", serve);
    kernel->ServeReference("ESTIMATE", serve);
    TPurposeFulGrantRecLineForm& rec = NewRec(" PURPOSEFULGRANT_ID=\"24001\"");
    // The code is set before the picker is asked for, because the creation parameters are built
    // from the codes on the card at that moment.
    rec.frRecClassification->edtKD->SetCode("90120225999040000150");
    testsupport::Press(rec, "IncBudgetReferenceAction");
    // The second press must show the existing picker again and not create another.
    testsupport::Press(rec, "IncBudgetReferenceAction");
    // In the creation parameters an empty code is passed as 0. The income picker also gets
    // FILTERED=1, and its transfer filter has a name different from the one for the expenditure
    // picker below.
    EXPECT_EQ(CreationParams(transfers::IncBudgetChild),
              (std::vector<std::string>{"KADMD_CODE=0,KD_CODE=90120225999040000150,KESD_CODE=0,KDD_CODE=0,"
                                        "FILTERED=1,FILTER_PURPOSEFULGRANTD_ID=24001"}))
        << "made once";
    ASSERT_EQ(pickers.size(), 1u);
    // One picker was created and shown twice.
    EXPECT_EQ(pickers[0]->ShowCount, 2);
    EXPECT_EQ(pickers[0]->SelectedFields, "KADMD_CODE;KD_CODE;KESD_CODE;KDD_CODE");
    // In the selection, unlike in the creation parameters, an empty code stays empty. Four
    // coordinates therefore give three commas around the one KD.
    EXPECT_EQ(pickers[0]->SelectedValues, ",90120225999040000150,,") << "the own frame's line";
    EXPECT_FALSE(pickers[0]->ReadOnly);
    // The second press must not subscribe again, or one choice would be reported to the card
    // twice.
    EXPECT_EQ(pickers[0]->Sinks.size(), 1u) << "the card's object hears it";
    document.Reset();
    kernel->CloseAll();

    TPurposeFulGrantPayLineForm& pay = NewPay(" PURPOSEFULGRANT_ID=\"24004\"");
    testsupport::Press(pay, "ZuzIziduvReferenceAction");
    // The paying card passes its eight ordinary codes and leaves out the two return codes, which
    // are not part of a budget line.
    EXPECT_EQ(CreationParams(transfers::ZuzIziduvChild),
              (std::vector<std::string>{"KFSR_CODE=0,KCSR_CODE=0,KVR_CODE=0,KESR_CODE=0,KADMR_CODE=0,KDF_CODE=0,"
                                        "KDE_CODE=0,KDR_CODE=0,FILTER_PURPOSEFULGRANT_ID=24004"}));
    document.Reset();
    kernel->CloseAll();

    // Without a transfer: no transfer filter; the receiving picker still filters.
    TPurposeFulGrantRecLineForm& plain = NewRec();
    testsupport::Press(plain, "IncBudgetReferenceAction");
    // Creations of the earlier card are still in the list, so the last entry is the one for this
    // card.
    EXPECT_EQ(CreationParams(transfers::IncBudgetChild).back(),
              "KADMD_CODE=0,KD_CODE=0,KESD_CODE=0,KDD_CODE=0,FILTERED=1");
    document.Reset();
    kernel->CloseAll();

    // A card in view mode shows its picker read-only.
    auto& viewed = Open<TPurposeFulGrantRecLineForm>("PURPOSEFULGRANTRECLINE", Stored(10, 4));
    // Organization 4 is the receiver here and may just be viewed, which puts the card in view
    // mode. The check below depends on that.
    ASSERT_EQ(viewed.CurMode(), deskpack::cmView);
    testsupport::Press(viewed, "IncBudgetReferenceAction");
    EXPECT_TRUE(pickers.back()->ReadOnly);
}

TEST_F(PurposeFulGrantLineTest, APickerTheHostCannotMakeIsShownAsAnErrorAndTheCardStays)
{
    TPurposeFulGrantPayLineForm& pay = NewPay();
    // The book harness serves no ESTIMATE of its own.
    user.ExpectMessage("ESTIMATE");
    testsupport::Press(pay, "ZuzIziduvReferenceAction");
    // The failed creation leaves no child behind under the picker's name.
    EXPECT_FALSE(testsupport::FindChild(document.Get(), transfers::ZuzIziduvChild));
    EXPECT_TRUE(pay.Visible());
}

TEST_F(PurposeFulGrantLineTest, AChosenLineFillsTheOwnSideAndTheEmptyOrganizations)
{
    // The receiver is filled in beforehand and differs from the line's RECIPIENT_ID, to show that
    // the choice fills an organization only where the field is empty.
    TPurposeFulGrantPayLineForm& pay = NewPay(" PURPOSEFULGRANT_ID=\"24001\" REC_ID=\"12\"");
    pay.frPayClassification->edtFROMRETKD->SetCode("81321960010020000150");
    auto line = com::MakeComObject<TChosenLine>();
    // The card recognizes its picker by this name, so the event can be sent directly without
    // opening a picker.
    line->Name = transfers::ZuzIziduvChild;
    // KDR_CODE is left out on purpose: the card must turn the missing coordinate into 0 and not
    // keep an old value.
    line->Row = {{"ORG_ID", "5"},     {"RECIPIENT_ID", "10"}, {"KFSR_CODE", "0909"}, {"KCSR_CODE", "0110100000"},
                 {"KVR_CODE", "521"}, {"KESR_CODE", "251"},   {"KADMR_CODE", "813"}, {"KDF_CODE", "0000"},
                 {"KDE_CODE", "0000"}};
    bool handled = false;
    // On a saved event the card reads the chosen row from the sender: ORG_ID becomes the sender,
    // RECIPIENT_ID would become the receiver, and the codes go into the paying frame.
    pay.NotifyEvent(line->AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(Id(pay, "PAY_ID"), "5");
    EXPECT_EQ(Id(pay, "REC_ID"), "12") << "a receiver already there stays";
    EXPECT_EQ(pay.frPayClassification->edtKCSR->Code(), "0110100000");
    EXPECT_EQ(pay.frPayClassification->edtKDR->Code(), "0") << "a coordinate the line lacks";
    EXPECT_EQ(pay.frPayClassification->edtFROMRETKD->Code(), "81321960010020000150")
        << "the return codes are not the line's";
    EXPECT_EQ(pay.frRecClassification->edtKD->Code(), "") << "the other side is not touched";

    // Another sender's events and other events change nothing.
    line->Row["KFSR_CODE"] = "0101";
    handled = false;
    // An event other than EVENT_SAVED from the card's own picker counts as handled, but no values
    // are taken from it.
    pay.NotifyEvent(line->AsObject(), 5, rtl::Variant(), handled);
    EXPECT_TRUE(handled);
    auto other = com::MakeComObject<TChosenLine>();
    other->Name = "SomeoneElse";
    other->Row = line->Row;
    handled = false;
    // The same row under an unknown name is left unhandled, so that another listener could still
    // take the event.
    pay.NotifyEvent(other->AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(pay.frPayClassification->edtKFSR->Code(), "0909");
    // A read-only card ignores the reply.
    pay.SetCurMode(deskpack::cmView);
    // This is the event that filled the card before; view mode alone makes the difference.
    pay.NotifyEvent(line->AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_EQ(pay.frPayClassification->edtKFSR->Code(), "0909");
}

TEST_F(PurposeFulGrantLineTest, TheReceivingCardTakesItsReceiverFromTheChosenIncomeLine)
{
    TPurposeFulGrantRecLineForm& rec = NewRec();
    auto line = com::MakeComObject<TChosenLine>();
    line->Name = transfers::IncBudgetChild;
    // ORG_ID is the field from which the paying card takes its sender. It is present here to show
    // that the receiving card does not read it and takes RECEIVER_ORG_ID as its receiver.
    line->Row = {{"RECEIVER_ORG_ID", "1"}, {"KADMD_CODE", "803"}, {"KD_CODE", "80320225999020000150"},
                 {"KESD_CODE", "150"},     {"KDD_CODE", "0000"},  {"ORG_ID", "10"}};
    bool handled = false;
    rec.NotifyEvent(line->AsObject(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_EQ(Id(rec, "REC_ID"), "1");
    EXPECT_EQ(Id(rec, "PAY_ID"), "") << "the receiving card takes the receiver only";
    EXPECT_EQ(rec.frRecClassification->edtKD->Code(), "80320225999020000150");
    EXPECT_EQ(rec.frRecClassification->edtKADMD->Code(), "803");
}

} // namespace
