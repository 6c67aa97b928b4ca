// The state service card as a user fills it: the switches, the checks with
// the e-mail rule, the server's calculation with its warning, the chief
// administrator of every administrator chosen, the legal act's text and the
// layout without payment details.
#include "books/execution/StateServiceDocument_Form.h"
#include "books/execution/StateServiceList_Form.h"

#include "tests/books/execution/OneTableBookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/product/OrgEditUFK_Frame.h"
#include "platform/vcl/User.h"
#include "platform/rtl/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using execution::TStateServiceDocumentForm;
using execution::TStateServiceListForm;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TypeInto;

// The card is reached the way a user reaches it, from the register's list, and then driven through
// its controls. Payment details are switched on before each test because the layout depends on
// them. Most checks read the document's fields, and the save and calculation tests also compare
// the requests sent to the server.
class StateServiceDocumentTest : public onetable::TOneTableSession {
protected:
    void SetUp() override { Param("payment.details.module.enabled", "1"); }
    static void Param(const std::string& name, const std::string& value)
    {
        deskpack::SysDM().HasSysParam(name);
        deskpack::SysDM().SetSysParam(name, value);
    }
    // The register has to be open first, since a new card is started from its list.
    TStateServiceDocumentForm& New()
    {
        auto& list = OpenList<TStateServiceListForm>("STATESERVICE");
        return NewCard<TStateServiceDocumentForm>(list);
    }
    TStateServiceDocumentForm& Edit(std::int64_t id)
    {
        auto& list = OpenList<TStateServiceListForm>("STATESERVICE");
        return EditCard<TStateServiceDocumentForm>(list, id);
    }
    // Reads the document's field and not the control, so a check through it proves that the input
    // reached the record.
    static std::string Text(TStateServiceDocumentForm& card, const char* field)
    {
        return card.DocField(field).AsString();
    }
    // The refusal Validate raises ("" when it passes).
    static std::string Refusal(TStateServiceDocumentForm& card)
    {
        // Validate reports a refusal by throwing. Any standard exception from it becomes the
        // returned text, so an unexpected failure also shows up as a mismatch in the test.
        try {
            card.Validate();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

// The rule is a free function, so this test needs neither the session nor a window.
TEST(StateServiceEmailTest, TheRuleAcceptsOnlyPlainAddressesWithADottedDomain)
{
    struct Case {
        const char* Address;
        bool Valid;
    };
    for (const Case& c : {Case{"a@b.cd", true}, Case{"ivanov.p_1-x@mail.example.ru", true},
                          Case{"no-at-sign.ru", false}, Case{"@mail.ru", false}, Case{"a@b.c", false},
                          Case{"a@bcde", false}, Case{"a@bcd.e", false}, Case{"a@bc.de@f.gh", false},
                          Case{"a b@mail.ru", false}, Case{"иван@mail.ru", false}, Case{"a@почта.рф", false}}) {
        SCOPED_TRACE(c.Address);
        EXPECT_EQ(execution::IsValidEmail(c.Address), c.Valid);
    }
}

TEST_F(StateServiceDocumentTest, ChecksRunInOrderAndTheCardKeepsTheInput)
{
    struct Case {
        const char* What;
        std::function<void(TStateServiceDocumentForm&)> Fill;
        const char* Message; // "" passes
    };
    // The least input that passes: a code, a name and one kind of service. The cases built on it
    // change one thing, so a refusal can be traced to that change.
    const auto base = [](TStateServiceDocumentForm& card) {
        TypeInto(card, "edtCode", "101");
        TypeInto(card, "edtCaption", "Плата за справку");
        card.cbIsStateService->SetChecked(true);
    };
    // The last case does not call base, so the code and the name are both empty and the refusal
    // has to mention the code. The lambdas hold base by reference, so it must outlive this array.
    const Case cases[] = {
        {"complete", base, ""},
        {"empty e-mail passes",
         [&](auto& card) {
             base(card);
             TypeInto(card, "edtEmail", "");
         },
         ""},
        {"bad e-mail",
         [&](auto& card) {
             base(card);
             TypeInto(card, "edtEmail", "ivanov@mail");
         },
         execution::SBadEmail},
        {"receiver's INN without account",
         [&](auto& card) {
             base(card);
             // An organization without accounts of the kinds a payment goes to.
             card.DocField("REC_ID").SetAsLargeInt(13);
             // Confirms that setting REC_ID also brought the INN; without it the account check
             // would not be put to the test. A failed ASSERT leaves just this lambda, and the loop
             // goes on.
             ASSERT_FALSE(card.DocField("REC_TAXCODE").AsString().empty());
         },
         "Счет получателя"},
        {"only the portal box",
         [&](auto& card) {
             base(card);
             // Takes back the tick made by base. Sending to the portal does not count as a kind of
             // service, whereas the traffic code in the next case does.
             card.cbIsStateService->SetChecked(false);
             card.cbSendToRpgu->SetChecked(true);
         },
         execution::SNoServiceKind},
        {"traffic code alone passes",
         [&](auto& card) {
             base(card);
             card.cbIsStateService->SetChecked(false);
             card.cbIsTrafficCode->SetChecked(true);
         },
         ""},
        {"no name", [](auto& card) { card.cbIsTrafficCode->SetChecked(true); }, "Код"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto& card = New();
        c.Fill(card);
        const std::string refusal = Refusal(card);
        // The passing cases need an exact comparison: every text contains the empty string, so
        // HasSubstr would accept any refusal there.
        if (*c.Message)
            EXPECT_THAT(refusal, HasSubstr(c.Message));
        else
            EXPECT_EQ(refusal, "");
        // Each case works on a card of its own. The windows are closed first and the session's
        // module pointer is dropped after that, so input from one case cannot reach the next.
        kernel->CloseAll();
        module = nullptr;
    }
}

TEST_F(StateServiceDocumentTest, SwitchesFollowTheBoxesAndTheRecordIsSavedWithThem)
{
    auto& card = Edit(28003);
    EXPECT_EQ(card.Caption(), execution::SStateServiceEdit);
    EXPECT_FALSE(card.cbIsTrafficCode->Checked());
    card.cbIsTrafficCode->SetChecked(true);
    // The tick is in the document at once, before saving, as 1; the box left clear is held as 0.
    EXPECT_EQ(Text(card, "IS_TRAFFIC_CODE"), "1");
    EXPECT_EQ(Text(card, "IS_STATESERVICE"), "0");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    // ASSERT and not EXPECT, because the first element is read right below.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "IS_TRAFFIC_CODE"), "1");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "IS_STATESERVICE"), "0");
    // The whole request text is searched, so the field's name may not appear in it even with an
    // empty value.
    EXPECT_EQ(updates[0].find("UFK_NAME_DUMMY"), std::string::npos) << "a local field went to the server";
    // Looks at the record on the server's side, which shows that the update was applied and not
    // merely sent.
    EXPECT_THAT(Stored("STATESERVICE", 28003), HasSubstr("IS_TRAFFIC_CODE=\"1\""));
}

TEST_F(StateServiceDocumentTest, LoadingARecordAsksNothingChoosingAnAdministratorAsksForItsFounder)
{
    // Cleared before the card is opened, so that a calculation request made during loading would
    // be caught.
    server.ClearRequests();
    auto& card = Edit(28001);
    EXPECT_TRUE(RequestsTo("STATESERVICEPROCESSOR").empty());
    EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "1");
    EXPECT_EQ(Text(card, "LAWACT_ID"), "24101");
    EXPECT_EQ(card.refLawact->Text(),
              "Закон от 01.01.2026 № 145-ОЗ Об областном бюджете на 2026 год и плановый период");
    // Setting the key counts as the user's choice and asks the server for the founder at once,
    // unlike the same field being filled by loading.
    card.edtAdmin->SetKeyValue(rtl::Variant(static_cast<long long>(12)));
    const auto asked = RequestsTo("STATESERVICEPROCESSOR", "calculate_main_admin");
    ASSERT_EQ(asked.size(), 1u);
    // The whole request is compared: the chosen administrator's identifier is all it carries
    // besides the action.
    EXPECT_EQ(asked[0], "<STATESERVICEPROCESSOR action=\"calculate_main_admin\" INCOME_ADMIN_ORG_ID=\"12\"/>");
    // The answer replaces the loaded value 1 with 10. The next choice finds no founder and must
    // leave this 10, not go back to 1.
    EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "10");
    // An administrator without a known founder keeps the chief administrator.
    card.edtAdmin->SetKeyValue(rtl::Variant(static_cast<long long>(13)));
    EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "10");
}

TEST_F(StateServiceDocumentTest, TheCalculationFillsTheCardAndWarnsOfWhatItCouldNotFill)
{
    // MAIN_ADMIN_ID is 1 here on purpose: the separate founder request below answers 6, so the
    // final value tells which of the two answers was used.
    const std::string full =
        "<RESULT MAIN_ADMIN_ID=\"1\" MAIN_ADMIN_CAPTION=\"Департамент\" ADMIN_ID=\"5\" REC_ID=\"5\" "
        "SUPPLIER_NAME=\"ООО &quot;Ромашка&quot;\" SUPPLIER_POSTAL_ADDRESS=\"Вологда\" REC_NAME=\"Получатель\" "
        "REC_TAXCODE=\"3525012347\" REC_KPP=\"352501001\" REC_FACE_ACC=\"03301000050\" "
        "REC_ACCOUNT=\"40101810000000010002\" REC_BIC=\"044106001\" REC_B_NAME=\"РКЦ\" "
        "REC_CORACCOUNT=\"30101810800000025101\" DESCRIPTION=\"Оплата\" EMAIL=\"a@b.cd\"/>";
    struct Case {
        const char* What;
        std::string Reply;
        const char* Warning; // "" none
    };
    std::string partial = full;
    // The leading space belongs to the searched text, so the whole attribute goes. If an attribute
    // is no longer found in the reply, erase throws and the test fails instead of running with a
    // full reply.
    for (const char* attr : {" REC_KPP=\"352501001\"", " REC_BIC=\"044106001\""})
        partial.erase(partial.find(attr), std::string(attr).size());
    // The warning numbers the missing fields themselves from 1, in its own order, whatever their
    // place in the reply. A full reply gives no warning.
    const Case cases[] = {
        {"full", full, ""},
        {"no KPP, no BIC", partial,
         "1. Не удалось расcчитать поле \"КПП\".\r\n2. Не удалось расcчитать поле \"БИК\".\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto& card = Edit(28002);
        TypeInto(card, "edtEmail", "old@mail.ru");
        // Both answers are prepared before the press, because one press leads to both requests:
        // the calculation brings administrator 5, and the founder is then asked for.
        server.Reply("STATESERVICEPROCESSOR", "calculate", c.Reply);
        server.Reply("STATESERVICEPROCESSOR", "calculate_main_admin", "<RESULT MAIN_ADMIN_ID=\"6\"/>");
        if (*c.Warning)
            ExpectMessage(c.Warning);
        Press(card, "btnCalculate");
        // Fails if an announced warning did not appear.
        EXPECT_TRUE(user.AllDone());
        EXPECT_EQ(Text(card, "ADMIN_ID"), "5");
        EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "6") << "the founder's answer wins";
        // The reply holds the quotes as &quot; and the field must receive them decoded.
        EXPECT_EQ(Text(card, "SUPPLIER_NAME"), "ООО \"Ромашка\"");
        EXPECT_EQ(Text(card, "EMAIL"), "a@b.cd");
        // With REC_BIC missing from the reply the field ends up empty, in step with the second
        // line of the warning.
        EXPECT_EQ(Text(card, "REC_BIC"), *c.Warning ? "" : "044106001");
        kernel->CloseAll();
        module = nullptr;
    }

    // A reply without EMAIL clears it, one without REC_ID keeps the receiver.
    auto& card = Edit(28002);
    TypeInto(card, "edtEmail", "old@mail.ru");
    // An empty reply leaves every field unfilled, so the warning is a long list; the test names
    // just its twelfth line.
    server.Reply("STATESERVICEPROCESSOR", "calculate", "<RESULT/>");
    ExpectMessage("12. Не удалось расcчитать поле \"Назначение платежа\".");
    Press(card, "btnCalculate");
    EXPECT_EQ(Text(card, "EMAIL"), "");
    EXPECT_EQ(Text(card, "REC_ID"), "4");
}

TEST_F(StateServiceDocumentTest, TheRequestCarriesTheBoxesAndAnEncodedNameAndTheServerAnswersFromItsData)
{
    auto& card = New();
    // Quotes and angle brackets would break the request's XML if sent as typed. They must be
    // encoded on the way out and come back unchanged in the description below.
    TypeInto(card, "edtCaption", "Плата \"за\" <справку>");
    card.cbIsTrafficCode->SetChecked(true);
    // Choosing administrator 5 already asks for the founder, which is why the calculation request
    // below carries MAIN_ADMIN_ID 1. The choice is made before the requests are cleared.
    card.edtAdmin->SetKeyValue(rtl::Variant(static_cast<long long>(5)));
    server.ClearRequests();
    // No reply is prepared in this test, so the session's server calculates from its own rows and
    // cannot fill everything.
    ExpectMessage("Не удалось расcчитать поле");
    Press(card, "btnCalculate");
    const auto asked = RequestsTo("STATESERVICEPROCESSOR", "calculate");
    ASSERT_EQ(asked.size(), 1u);
    // The box never touched on this new card is sent as 0, not as an empty value, and the supplier
    // is sent although it is empty.
    EXPECT_EQ(asked[0], "<STATESERVICEPROCESSOR action=\"calculate\" MAIN_ADMIN_ID=\"1\" ADMIN_ID=\"5\" "
                        "SUPPLIER_NAME=\"\" IS_STATESERVICE=\"0\" IS_TRAFFIC_CODE=\"1\" "
                        "CAPTION=\"Плата &quot;за&quot; &lt;справку&gt;\" />");
    EXPECT_EQ(Text(card, "DESCRIPTION"), "Оплата: Плата \"за\" <справку>");
    EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "1");
    EXPECT_EQ(Text(card, "REC_FACE_ACC"), "01301000050");
    EXPECT_EQ(Text(card, "REC_ACCOUNT"), "40201810600000010001");
    EXPECT_EQ(Text(card, "REC_BIC"), "044106001");
    EXPECT_EQ(Text(card, "SUPPLIER_NAME"), "Департамент здравоохранения Вологодской области");
}

TEST_F(StateServiceDocumentTest, AServerRefusalIsShownAndTheCardKeepsWhatWasEntered)
{
    auto& card = Edit(28002);
    TypeInto(card, "edtEmail", "old@mail.ru");
    // The request itself fails here, so no field may change: the typed e-mail stays, and so does
    // administrator 4 from the record.
    server.Fail("STATESERVICEPROCESSOR", "calculate", "Сервер расчета недоступен");
    ExpectMessage("Сервер расчета недоступен");
    Press(card, "btnCalculate");
    EXPECT_TRUE(user.AllDone());
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(Text(card, "EMAIL"), "old@mail.ru");
    EXPECT_EQ(Text(card, "ADMIN_ID"), "4");

    // A reply identifier that is not a number stops the calculation after
    // what it took before.
    server.Reply("STATESERVICEPROCESSOR", "calculate", "<RESULT MAIN_ADMIN_ID=\"13\" ADMIN_ID=\"пять\"/>");
    ExpectMessage("пять");
    Press(card, "btnCalculate");
    EXPECT_TRUE(user.AllDone());
    // What was taken before the failure is not rolled back, while the administrator keeps its
    // earlier value.
    EXPECT_EQ(Text(card, "MAIN_ADMIN_ID"), "13");
    EXPECT_EQ(Text(card, "ADMIN_ID"), "4");
    // This reply has no EMAIL, and a finished calculation would have cleared the field. The old
    // address shows that the calculation stopped before that step.
    EXPECT_EQ(Text(card, "EMAIL"), "old@mail.ru");
}

TEST_F(StateServiceDocumentTest, AnEmptiedLegalActEditClearsTheAct)
{
    auto& card = Edit(28001);
    ASSERT_EQ(Text(card, "LAWACT_ID"), "24101");
    // Emptying the text must clear the stored identifier as well; otherwise the act would still be
    // saved with the card.
    TypeInto(card, "refLawact", "");
    EXPECT_EQ(Text(card, "LAWACT_ID"), "");
    EXPECT_EQ(card.refLawact->Text(), "");
}

TEST_F(StateServiceDocumentTest, WithoutPaymentDetailsTheCardShowsOnlyItsUpperPart)
{
    struct Case {
        const char* Value;
        bool Details;
    };
    // Only 0 hides the details here; an empty value and 2 both show them. The register's list
    // treats the same parameter differently and shows its part for 1 alone.
    for (const Case& c : {Case{"0", false}, Case{"", true}, Case{"1", true}, Case{"2", true}}) {
        SCOPED_TRACE(c.Value);
        // Set before the card is opened, since the layout is chosen at that point.
        Param("payment.details.module.enabled", c.Value);
        auto& card = New();
        EXPECT_EQ(card.pnlBottomContainer->Visible(), c.Details);
        EXPECT_EQ(card.Height(), c.Details ? 890 : 400);
        // In VCL constraints 0 means no limit. With details the window may grow but not shrink
        // below 890; without them it may shrink but not grow above 400.
        EXPECT_EQ(card.Constraints().MaxHeight, c.Details ? 0 : 400);
        EXPECT_EQ(card.Constraints().MinHeight, c.Details ? 890 : 0);
        kernel->CloseAll();
        module = nullptr;
    }
}

TEST_F(StateServiceDocumentTest, TheReceiverFrameIsSetUpForPaymentsToTheBudget)
{
    auto& card = Edit(28001);
    product::Tfr_OrgEditUFK& fr = *card.fr_ExpOrgEdit;
    EXPECT_EQ(fr.Name(), "fr_ExpOrgEdit");
    EXPECT_EQ(fr.edtINN->RefParams(), "ROLEMASK=795136");
    EXPECT_EQ(fr.edtINN->DataField(), "REC_TAXCODE");
    // Parameters are separated by commas, so a value that holds commas itself is put in quotes to
    // stay one parameter.
    EXPECT_EQ(fr.edtAccount->RefParams(), "\"ACC_Types=1,5,8\"");
    EXPECT_TRUE(fr.edtRecAccount->TypedText());
    EXPECT_EQ(fr.lblName->Caption(), "Наименование:");
    EXPECT_EQ(fr.lblAccount->Caption(), "Лицевой счет:");
    EXPECT_EQ(fr.lblRecAccount->Caption(), "Счет получателя:");
    EXPECT_FALSE(fr.edtFilial->Visible());
    EXPECT_FALSE(fr.lblFilial->Visible());
    EXPECT_FALSE(fr.pnlOKATO->Visible());
    EXPECT_FALSE(fr.pnlUFK->Visible()) << "the receiver's account stands in its place";
    EXPECT_TRUE(fr.AllowNearAccounts());
    EXPECT_FALSE(fr.FillUFKName());
    EXPECT_TRUE(fr.ClearAccountsOnOrgChange());
    // The same kinds as in the picker's parameters above; the two must be changed together, or the
    // picker would offer accounts the frame does not allow.
    EXPECT_EQ(fr.AllowedAccountTypes(), (std::vector<int>{1, 5, 8}));
    EXPECT_FALSE(fr.btnLocalOrg->Enabled());
    EXPECT_FALSE(fr.btnLocalOrgAccount->Enabled());
    // The receiver's account: in the left column, as wide as the e-mail.
    EXPECT_TRUE(fr.edtRecAccount->Visible() && fr.edtRecAccount->Enabled());
    EXPECT_FALSE(fr.edtRecAccount->ReadOnly());
    EXPECT_TRUE(fr.edtRecAccount->Button()->Enabled());
    EXPECT_TRUE(fr.lblRecAccount->Visible());
    // Positions are compared with neighbouring controls and not with fixed numbers, so the layout
    // may move as long as the columns stay aligned.
    EXPECT_EQ(fr.edtRecAccount->Left(), fr.edtAccount->Left());
    EXPECT_EQ(fr.edtRecAccount->Width(), card.edtEmail->Width());
    EXPECT_EQ(fr.lblRecAccount->Left(), fr.lblAccount->Left());
    // The stored requisites are shown as they are.
    EXPECT_EQ(fr.edtName->Text(), "Департамент здравоохранения Вологодской области");
    EXPECT_EQ(fr.edtAccount->Text(), "03301000050");
    EXPECT_EQ(fr.edtRecAccount->Text(), "40101810000000010002");
    EXPECT_EQ(fr.edtBIC->Text(), "044106001");
    EXPECT_TRUE(fr.edtBIC->ReadOnly()) << "the bank follows the account";
}

TEST_F(StateServiceDocumentTest, AReceiverAndItsPersonalAccountChosenAreSavedWithTheBank)
{
    auto& card = Edit(28003);
    product::Tfr_OrgEditUFK& fr = *card.fr_ExpOrgEdit;
    // Picks a row as a user does: press the edit's button, find the row in the list that opens,
    // select it. The picker hangs under the card's own child window, whose name is built from
    // 28003, so this helper fits only the card opened above.
    const auto choose = [&](deskpack::TReferenceEdit& edit, const char* child, std::int64_t id) {
        vcl::user::Click(*edit.Button());
        auto ref = testsupport::Child(module.Get(), deskpack::TStdListForm::EditChildName(28003));
        auto picker = testsupport::Child(ref.Get(), child);
        auto& list = dynamic_cast<deskpack::TStdListForm&>(testsupport::WindowOf(picker.Get()));
        // The selection takes the current row, so the list has to stand on the wanted one first. A
        // failed ASSERT leaves only the lambda, and the checks after the call still run.
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(id)))) << "no row " << id;
        Press(list, "SelectAction");
    };
    // The organization comes first. It fills the name and the INN but leaves the personal account
    // open, which the second choice then settles.
    choose(*fr.edtINN, "edtINN", 5);
    EXPECT_EQ(Text(card, "REC_ID"), "5");
    EXPECT_EQ(Text(card, "REC_NAME"), "Департамент здравоохранения Вологодской области");
    EXPECT_FALSE(Text(card, "REC_TAXCODE").empty());
    EXPECT_EQ(Text(card, "REC_FACE_ACC_ID"), "") << "the organization has several personal accounts";

    choose(*fr.edtAccount, "edtAccount", 121);
    // Gathers the parameters of each opening of the account picker. Comparing with a one-element
    // vector also proves that it was opened exactly once.
    std::vector<std::string> params;
    for (const testsupport::TCreation& c : kernel->Creations())
        if (c.ChildName == "edtAccount")
            params.push_back(c.Params);
    EXPECT_EQ(params, std::vector<std::string>{"\"ACC_Types=1,5,8\""}) << "the allowed types, any organization";
    EXPECT_EQ(Text(card, "REC_FACE_ACC"), "03301000050");
    // Choosing personal account 121 also brings the bank account with identifier 101, its number,
    // the BIC and the bank's name.
    EXPECT_EQ(Text(card, "REC_ACC_ID"), "101");
    EXPECT_EQ(Text(card, "REC_ACCOUNT"), "40101810000000010002");
    EXPECT_EQ(Text(card, "REC_BIC"), "044106001");
    EXPECT_EQ(Text(card, "REC_B_NAME"), "РКЦ Всеволожск");
    EXPECT_EQ(Text(card, "UFK_NAME_DUMMY"), "") << "the treasury body is not kept";

    // Saving needs a kind of service: with none of them ticked the checks refuse the card and no
    // update would be sent.
    card.cbIsStateService->SetChecked(true);
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    // Identifiers and their texts are both sent, so the saved record keeps the requisites as they
    // were when chosen.
    for (const auto& [attr, value] :
         std::vector<std::pair<const char*, const char*>>{{"REC_ID", "5"},
                                                          {"REC_FACE_ACC_ID", "121"},
                                                          {"REC_FACE_ACC", "03301000050"},
                                                          {"REC_ACC_ID", "101"},
                                                          {"REC_ACCOUNT", "40101810000000010002"},
                                                          {"REC_BIC", "044106001"},
                                                          {"REC_B_NAME", "РКЦ Всеволожск"}})
        EXPECT_EQ(testsupport::RecordAttr(updates[0], attr), value) << attr;
    EXPECT_THAT(Stored("STATESERVICE", 28003), HasSubstr("REC_FACE_ACC_ID=\"121\""));
}

} // namespace
