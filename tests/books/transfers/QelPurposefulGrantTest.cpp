// The extended transfer card: the funding source, the form and order of
// provision, the switches and the upload date, the read-only states, the
// amount controls, the 53 amounts and 23 remainders, their visibility, and
// the receiving and paying lines.
#include "books/transfers/QelPurposefulGrantDocument_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/FakeObjects.h"

#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testsupport::TObjectKind;
using testsupport::WindowOf;
using transfers::TQelPurposefulGrantDocumentForm;

// Opens transfer cards in a test session and checks what they show, refuse and write. A record's
// XML goes in through OpenCard or OpenStored, amounts come from the get_amounts reply prepared by
// OpenWithAmounts, and results are read from the controls, from Written or from Refusal. Budget,
// parameters and replies have to be in place before a card opens. The fixture holds one document
// at a time, so table tests call CloseAll after each case. Expected amounts are parsed by this
// function into currency values and compared as such, without floating point.
rtl::Currency Money(const char* Text)
{
    return rtl::StrToCurr(Text);
}

class QelPurposefulGrantTest : public testsupport::TBookSession {
protected:
    // The document stays in the member because callers keep only a plain reference to its window.
    // Opening another card replaces the document, so an earlier card reference must not be used
    // after that.
    TQelPurposefulGrantDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("PURPOSEFULGRANT", record);
        return dynamic_cast<TQelPurposefulGrantDocumentForm&>(WindowOf(doc.Get()));
    }
    TQelPurposefulGrantDocumentForm& OpenStored(std::int64_t id)
    {
        // The opening record carries nothing but the id; the stored fields come with the Load that
        // follows. A test that needs particular attributes goes through OpenCard instead.
        auto& card = OpenCard("<PURPOSEFULGRANT DocAction=\"Edit\" ID=\"" + std::to_string(id) + "\"/>");
        card.Load(id);
        return card;
    }
    // A code shown with the server's amounts reply given.
    TQelPurposefulGrantDocumentForm& OpenWithAmounts(const std::string& reply)
    {
        // The reply has to be registered first, because the card asks for its amounts while it
        // opens. The record names budget 12, the current one, so the card stays open for input.
        server.Reply("PURPOSEFULGRANT", "get_amounts", reply);
        return OpenCard("<PURPOSEFULGRANT DocAction=\"Edit\" ID=\"26001\" CODE=\"500\" BUDGET_ID=\"12\"/>");
    }
    // Turns the exception by which Validate refuses into its text, and gives an empty string when
    // nothing was thrown. Cases that expect a pass therefore compare with "".
    static std::string Refusal(TQelPurposefulGrantDocumentForm& card)
    {
        try {
            card.Validate();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Lets the card fill an element that starts without attributes, so whatever a test finds there
    // was put there by FormToXML and not carried over from the input. The element refers into the
    // document, which is why returning the document is enough.
    static xml::Document Written(TQelPurposefulGrantDocumentForm& card)
    {
        xml::Document d;
        d.loadXML("<PURPOSEFULGRANT/>");
        xml::Element e = d.documentElement();
        card.FormToXML(e);
        return d;
    }
    // Has to run before the card opens: the session takes the new budget with Refresh, and the
    // tests look at cards opened after it.
    void UseBudget(std::int64_t budget)
    {
        server.AppServer().SetBudget(budget);
        deskpack::SysDM().Refresh();
    }
    void Param(const std::string& name, const std::string& value)
    {
        server.AppServer().SetParam(name, value);
        deskpack::SysDM().Refresh();
    }
    com::ComPtr<host::IDocument> doc;
};

// A new code of the current budget that passes the base card's checks, with
// the extra attributes given.
std::string NewCode(const std::string& attrs)
{
    // The attributes are pasted into the opening tag, so they must be well formed and must not
    // repeat CODE or DESCRIPTION. The record has no ID, no funding source and no order of
    // provision unless the caller adds them, which is why several cases are refused on just those
    // fields.
    return "<PURPOSEFULGRANT DocAction=\"Insert\" CODE=\"900\" DESCRIPTION=\"Новая субсидия\" " + attrs +
           "><EXPKBK><EXPKBK ID=\"9001\" KCSR_CODE=\"0990000000\" KVR_CODE=\"244\" BUDGET_ID=\"12\"/></EXPKBK>"
           "</PURPOSEFULGRANT>";
}

TEST_F(QelPurposefulGrantTest, TheHostOpensTheExtendedCardForPurposeCodes)
{
    TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
    // The base tab is hidden but keeps its place among the pages. The next checks count from its
    // index: the extended page stands directly after it, then the ExpKBK page, and the amount
    // controls come somewhere behind that.
    EXPECT_FALSE(card.tsExecuting->TabVisible()) << "the base's execution tab";
    EXPECT_TRUE(card.tsQELExecution->TabVisible());
    EXPECT_EQ(card.pcMain->ActivePage(), card.tsQELExecution);
    EXPECT_EQ(card.tsQELExecution->PageIndex(), card.tsExecuting->PageIndex() + 1);
    EXPECT_LT(card.tsQELExecution->PageIndex(), card.tsExpKBK->PageIndex());
    EXPECT_GT(card.tsAmountControl->PageIndex(), card.tsExpKBK->PageIndex());
    EXPECT_EQ(card.AmountAttributes().size(), 53u);
}

// ---- remainders ---------------------------------------------------------------------------------------------

TEST_F(QelPurposefulGrantTest, TheRemaindersFollowTheReportedAmounts)
{
    // Each case gives the attributes of one reply and only the results that differ from zero. An
    // edit missing from Expected is checked to be 0, so a remainder that changes by mistake fails
    // as well.
    struct TCase {
        const char* What;
        const char* Reply;
        // Remainders (and amounts) that are not 0; every other remainder is.
        std::map<std::string, const char*> Expected;
    };
    // Reserves count together with their amounts. In the second case 80 and 30 make 110
    // transferred, so the charge of 100 leaves -10, and edits without any distribution to draw on
    // show -110. In the third, 50 and 20 distributed less 60 transferred leave 10. In the fourth,
    // the limits 40 and 10 less 15 leave 35 on one page, and less 5 leave 45 on the other. In the
    // fifth, 0.1 and 0.2 less 0.3 is exactly 0, so edtQelOutRemAmount is not listed.
    const TCase cases[] = {
        {"charged alone",
         "CHARGE_AMOUNT=\"100\"",
         {{"edtQelChargeRemFOAmount", "100"},
          {"edtIncRemAmount", "-100"},
          {"edtQelGDistribRemAmount", "100"},
          {"edtQelGPlanLimitOut", "100"},
          {"edtQelDistribRemAmount", "100"},
          {"edtQelChargeRemAmount", "100"},
          {"edtQelPlanLimitRest", "100"}}},
        {"transferred beyond the charge",
         "CHARGE_AMOUNT=\"100\" OUT_AMOUNT=\"80\" OUT_RSV_AMOUNT=\"30\"",
         {{"edtQelChargeRemFOAmount", "100"},
          {"edtQelFinanceRemAmount", "-110"},
          {"edtIncRemAmount", "-100"},
          {"edtQelGDistribRemAmount", "100"},
          {"edtQelGPlanLimitOut", "100"},
          {"edtQelDistribRemAmount", "100"},
          {"edtQelChargeRemAmount", "-10"},
          {"edtQelOutRemAmount", "-110"},
          {"edtQelAssignOutRemAmount", "-110"},
          {"edtQelLimOutRemAmount", "-110"},
          {"edtQelOutRemExpCash", "-110"},
          {"edtQelPlanLimitOut", "-110"},
          {"edtQelPlanLimitRest", "100"}}},
        {"distributed on the ПБС page only",
         "DISTRIB_AMOUNT=\"50\" DISTRIB_RSV_AMOUNT=\"20\" OUT_AMOUNT=\"60\"",
         {{"edtQelFinanceRemAmount", "-60"},
          {"edtQelDistribRemAmount", "-70"},
          {"edtQelChargeRemAmount", "-60"},
          {"edtQelOutRemAmount", "10"},
          {"edtQelAssignDistribRemAmount", "-70"},
          {"edtQelAssignOutRemAmount", "-60"},
          {"edtQelLimDistribRemAmount", "-70"},
          {"edtQelLimOutRemAmount", "-60"},
          {"edtQelRemDistribExpCash", "-70"},
          {"edtQelOutRemExpCash", "-60"},
          {"edtQelPlanLimitDisrrib", "-70"},
          {"edtQelPlanLimitOut", "-60"},
          {"edtLimitInfoRestPbs", "-70"}}},
        {"the 14 л/с limits on both pages",
         "LIMITINFO_AMT=\"40\" LIMITINFO_ADV_AMT=\"10\" GRBS_DISTRIB_AMOUNT=\"15\" DISTRIB_AMOUNT=\"5\"",
         {{"edtQelGDistribRemAmount", "-15"},
          {"edtQelGAssignDistribRemAmount", "-15"},
          {"edtQelGLimDistribRemAmount", "-15"},
          {"edtQelGRemDistribExpCash", "-15"},
          {"edtQelGPlanLimitDisrrib", "-15"},
          {"edtQelDistribRemAmount", "-5"},
          {"edtQelOutRemAmount", "5"},
          {"edtQelAssignDistribRemAmount", "-5"},
          {"edtQelLimDistribRemAmount", "-5"},
          {"edtQelRemDistribExpCash", "-5"},
          {"edtQelPlanLimitDisrrib", "-5"},
          {"edtLimitInfoRest", "35"},
          {"edtLimitInfoRestPbs", "45"}}},
        {"four decimals add up exactly",
         "DISTRIB_AMOUNT=\"0.1\" DISTRIB_RSV_AMOUNT=\"0.2\" OUT_AMOUNT=\"0.3\" FINANCE_AMOUNT=\"0.0001\"",
         {{"edtQelChargeRemFOAmount", "-0.0001"},
          {"edtQelFinanceRemAmount", "-0.2999"},
          {"edtQelDistribRemAmount", "-0.3"},
          {"edtQelChargeRemAmount", "-0.3"},
          {"edtQelAssignDistribRemAmount", "-0.3"},
          {"edtQelAssignOutRemAmount", "-0.3"},
          {"edtQelLimDistribRemAmount", "-0.3"},
          {"edtQelLimOutRemAmount", "-0.3"},
          {"edtQelRemDistribExpCash", "-0.3"},
          {"edtQelOutRemExpCash", "-0.3"},
          {"edtQelPlanLimitDisrrib", "-0.3"},
          {"edtQelPlanLimitOut", "-0.3"},
          {"edtLimitInfoRestPbs", "-0.3"}}},
        {"unreadable amounts read 0", "CHARGE_AMOUNT=\"сто\" OUT_AMOUNT=\"\" LIMSCURYEAR=\"1e\"", {}},
    };
    // These are component names, looked up letter for letter, so their spelling has to follow the
    // form's, "Disrrib" included. A new remainder needs an entry here and a new count below.
    const char* remainders[] = {
        "edtQelChargeRemFOAmount",
        "edtQelFinanceRemAmount",
        "edtIncRemAmount",
        "edtQelGDistribRemAmount",
        "edtQelGAssignDistribRemAmount",
        "edtQelGLimDistribRemAmount",
        "edtQelGRemDistribExpCash",
        "edtQelGPlanLimitDisrrib",
        "edtQelGPlanLimitOut",
        "edtQelDistribRemAmount",
        "edtQelChargeRemAmount",
        "edtQelOutRemAmount",
        "edtQelAssignDistribRemAmount",
        "edtQelAssignOutRemAmount",
        "edtQelLimDistribRemAmount",
        "edtQelLimOutRemAmount",
        "edtQelRemDistribExpCash",
        "edtQelOutRemExpCash",
        "edtQelPlanLimitDisrrib",
        "edtQelPlanLimitOut",
        "edtQelPlanLimitRest",
        "edtLimitInfoRest",
        "edtLimitInfoRestPbs",
    };
    for (const TCase& c : cases) {
        // The card is opened anew for each reply, so no amount of the case before can slip into
        // the sums.
        TQelPurposefulGrantDocumentForm& card = OpenWithAmounts(std::string("<RESULT ") + c.Reply + "/>");
        int checked = 0;
        for (const char* name : remainders) {
            controls::TQzNumEdit* edit = card.RemainderEdit(name);
            // A fatal check, because the pointer is used directly afterwards. A renamed edit ends
            // the test with its name in the output.
            ASSERT_NE(edit, nullptr) << name;
            const auto it = c.Expected.find(name);
            // Both sides go through CurrToStr, so a failure prints readable amounts such as
            // -0.2999 next to the case and the edit.
            EXPECT_EQ(rtl::CurrToStr(edit->AsCurrency()),
                      rtl::CurrToStr(it == c.Expected.end() ? rtl::Currency() : Money(it->second)))
                << c.What << ": " << name;
            ++checked;
        }
        // Ties the list above to the full number of remainders; an entry dropped from it would
        // otherwise go unnoticed.
        EXPECT_EQ(checked, 23) << c.What;
        kernel->CloseAll();
    }
}

TEST_F(QelPurposefulGrantTest, TheTwiceShownLimitsFillBothEditsAndAReplyReplacesAll)
{
    // The reply names each limit once, and both pages must show it: one LIMITINFO_AMT of 40 goes
    // to the edit with the PBS ending and to the one without.
    TQelPurposefulGrantDocumentForm& card = OpenWithAmounts(
        "<RESULT LIMITINFO_AMT=\"40\" LIMITINFO_ADV_AMT=\"10\" CHARGE_AMOUNT=\"100\" INC_AMOUNT_YEAR2=\"7\"/>");
    // Looks the edit up by component name, since the twin edits share one attribute. A missing
    // edit gives -999, an amount no check here expects, so it fails the comparison and does not
    // crash the test.
    const auto value = [&](const char* name) {
        auto* edit = dynamic_cast<controls::TQzNumEdit*>(card.FindComponent(name));
        return edit ? edit->AsCurrency() : Money("-999");
    };
    EXPECT_EQ(value("edtLimitInfoAmt"), Money("40"));
    EXPECT_EQ(value("edtLimitInfoAmtPBS"), Money("40"));
    EXPECT_EQ(value("edtLimitInfoAdvAmt"), Money("10"));
    EXPECT_EQ(value("edtLimitInfoAdvAmtPBS"), Money("10"));
    EXPECT_EQ(card.eChargeAmount->AsCurrency(), Money("100")) << "the base's hidden edit reads it too";

    server.Reply("PURPOSEFULGRANT", "get_amounts", "<RESULT CHARGE_AMOUNT=\"3\"/>");
    // The second reply names the charge alone. Amounts it leaves out must go back to 0, and the
    // remainders must be worked out again: 3 charged with nothing transferred leaves 3.
    card.RequestAmounts();
    EXPECT_EQ(value("edtQelChargeAmount"), Money("3"));
    EXPECT_EQ(value("edtLimitInfoAmtPBS"), rtl::Currency()) << "nothing of the earlier reply survives";
    EXPECT_EQ(value("edtIncAmountYear2"), rtl::Currency());
    EXPECT_EQ(card.RemainderEdit("edtQelChargeRemAmount")->AsCurrency(), Money("3"));
}

// ---- visibility ---------------------------------------------------------------------------------------------

TEST_F(QelPurposefulGrantTest, TheBudgetsYearsAndTheLimitModuleDecideWhatIsShown)
{
    kernel->OverrideClass(TObjectKind::Module, transfers::DocumentListRefName, "RefinRateModule");
    // Two independent switches are crossed here: the budget decides the Years edits and the module
    // parameter decides the Forecast panels. Each is tried on and off while the other is on and
    // off.
    struct TCase {
        std::int64_t Budget; // 14 is planned for one year
        const char* LimModule;
        bool Years, Forecast;
    };
    // An empty module parameter counts as off, the same as "0".
    const TCase cases[] = {
        {12, "1", true, true}, {12, "0", true, false}, {14, "1", false, true}, {14, "", false, false}};
    for (const TCase& c : cases) {
        // Both settings come before the opening below, because the card under test has to be built
        // under them.
        UseBudget(c.Budget);
        Param(product::LimDocModuleParam, c.LimModule);
        // Values are given on purpose to amounts that some cases hide. The write-back checks at
        // the end of the loop need something to lose.
        TQelPurposefulGrantDocumentForm& card =
            OpenWithAmounts("<RESULT INC_AMOUNT_YEAR1=\"11\" SRC_AMOUNT_YEAR2=\"12\" PLANLIMIT_AMOUNT=\"13\" "
                            "GRBS_PLANLIMIT_RSV_AMOUNT=\"14\" CHARGE_AMOUNT=\"15\"/>");
        const std::string what = std::to_string(c.Budget) + "/" + c.LimModule;
        EXPECT_EQ(card.LimDocModuleEnabled(), c.Forecast) << what;
        for (const char* attr : {"INC_AMOUNT_YEAR1", "GRBS_ASSIGNCURYEAR2", "LIMSCURYEAR1", "SRC_AMOUNT_YEAR2"}) {
            controls::TQzNumEdit* edit = card.AmountEdit(attr);
            EXPECT_EQ(edit->Visible(), c.Years) << what << " " << attr;
            EXPECT_EQ(edit->Enabled(), c.Years) << what << " " << attr;
            // The label is found through a naming rule: "lbl" followed by the edit's own name. An
            // edit and its label have to be renamed together, or the label is no longer found.
            auto* label = dynamic_cast<vcl::TLabel*>(card.FindComponent("lbl" + edit->Name()));
            ASSERT_NE(label, nullptr) << attr;
            EXPECT_EQ(label->Visible(), c.Years) << what << " " << attr;
            // The document button goes with the edit: a hidden edit must have none, as it would
            // otherwise be left standing alone on the page.
            EXPECT_EQ(deskpack::EditButtons(edit).size(), c.Years ? 1u : 0u) << what << " " << attr;
        }
        EXPECT_EQ(card.pnlGPlanLimit->Visible(), c.Forecast) << what;
        EXPECT_EQ(card.pnlPlanLimit->Visible(), c.Forecast) << what;
        // The forecast amounts are hidden through their panels, so the buttons are checked
        // separately on edits of both panels.
        for (const char* attr : {"GRBS_PLANLIMIT_AMOUNT", "PLANLIMIT_RSV_AMOUNT"})
            EXPECT_EQ(deskpack::EditButtons(card.AmountEdit(attr)).size(), c.Forecast ? 1u : 0u) << what << attr;
        EXPECT_TRUE(deskpack::EditButtons(card.AmountEdit("FINANCE_AMOUNT")).empty()) << "a hidden amount";
        EXPECT_EQ(deskpack::EditButtons(card.AmountEdit("CHARGE_AMOUNT")).size(), 1u);
        // Remainders are computed, not reported, so there is no list of documents behind them to
        // open.
        EXPECT_TRUE(deskpack::EditButtons(card.RemainderEdit("edtQelChargeRemAmount")).empty());

        // Whatever is hidden is still written back as read.
        const xml::Document d = Written(card);
        // Compared as money and not as text, so the check does not depend on how many decimals the
        // card writes. Losing a hidden amount here would mean that saving a card wipes it.
        EXPECT_EQ(Money(d.documentElement().getAttribute("INC_AMOUNT_YEAR1").c_str()), Money("11")) << what;
        EXPECT_EQ(Money(d.documentElement().getAttribute("SRC_AMOUNT_YEAR2").c_str()), Money("12")) << what;
        EXPECT_EQ(Money(d.documentElement().getAttribute("PLANLIMIT_AMOUNT").c_str()), Money("13")) << what;
        EXPECT_EQ(Money(d.documentElement().getAttribute("GRBS_PLANLIMIT_RSV_AMOUNT").c_str()), Money("14")) << what;
        EXPECT_EQ(Money(d.documentElement().getAttribute("CHARGE_AMOUNT").c_str()), Money("15")) << what;
        kernel->CloseAll();
    }
}

TEST_F(QelPurposefulGrantTest, AnAmountsButtonListsItsDocumentsUnderItsCaption)
{
    // Lets the sample module open in place of the document list, so a click completes and leaves a
    // creation record to inspect.
    kernel->OverrideClass(TObjectKind::Module, transfers::DocumentListRefName, "RefinRateModule");
    TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
    const std::pair<const char*, const char*> cases[] = {
        {"CHARGE_AMOUNT", "Зачислено"},
        {"OUT_RSV_TRANSFER_AMOUNT", "Резерв перечисления при подкреплении"},
        {"EXP_IBDEBT_AMT", "Задолженность по предост. МБТ на н.г."},
    };
    for (const auto& [attr, caption] : cases) {
        // The button is taken through the edit it belongs to, as a user would find it. The fatal
        // size check keeps front() off an empty list.
        const std::vector<vcl::TSpeedButton*> buttons = deskpack::EditButtons(card.AmountEdit(attr));
        ASSERT_EQ(buttons.size(), 1u) << attr;
        buttons.front()->Click();
        // The click asks the host for the list at once, so the last creation on record is the one
        // it made.
        const testsupport::TCreation& made = kernel->Creations().back();
        EXPECT_EQ(made.ObjName, transfers::DocumentListRefName) << attr;
        const rtl::TCallParams params(made.Params);
        EXPECT_EQ(params.Value("FIELDNAME"), attr);
        // The caption joins the fixed text, the code and the amount's own caption, ending for the
        // first case in "500 (Зачислено)".
        EXPECT_EQ(params.Value("CAPTION"), std::string(transfers::SDocumentsCaption) + "500 (" + caption + ")");
    }
    // The ПБС edit of a twice shown limit lists the same amount.
    auto* twin = dynamic_cast<controls::TQzNumEdit*>(card.FindComponent("edtLimitInfoAdvAmtPBS"));
    // The twin is reached by component name, because the attribute alone does not tell which of
    // the two edits is meant.
    ASSERT_NE(twin, nullptr);
    ASSERT_EQ(deskpack::EditButtons(twin).size(), 1u);
    deskpack::EditButtons(twin).front()->Click();
    EXPECT_EQ(rtl::TCallParams(kernel->Creations().back().Params).Value("FIELDNAME"), "LIMITINFO_ADV_AMT");
}

// ---- the record ---------------------------------------------------------------------------------------------

TEST_F(QelPurposefulGrantTest, TheAttributesAreReadAndWrittenBack)
{
    // PayForm and OrderForm are item indexes, where -1 is no choice. Date and Written differ in
    // format: the edit shows day, month and year with dots, and the record gets year, month and
    // day with dashes.
    struct TCase {
        const char* Attrs;
        int PayForm, OrderForm;
        bool Cofinancing, Block;
        const char* Date;    // the edit's text
        const char* Written; // SEND_DATE written
    };
    // A missing form or order reads as 0, and so does the order "x"; a form of 7 becomes -1, and
    // blanks around 2 are ignored. COFINANCING takes "True" and 2 as set but not "yes", while
    // BLOCK_FLAG is set by "1" and not by "True" or "01". A date may carry a time and an offset,
    // which are dropped without moving the day. A dotted date or the impossible 30 February reads
    // as empty.
    const TCase cases[] = {
        {"PAY_FORM=\"5\" ORDER_FORM=\"0\" COFINANCING=\"True\" BLOCK_FLAG=\"True\"", 5, 0, true, false, "", ""},
        {"PAY_FORM=\"7\" ORDER_FORM=\"x\" COFINANCING=\"2\" BLOCK_FLAG=\"1\" SEND_DATE=\"2016-06-28\"", -1, 0, true,
         true, "28.06.2016", "2016-06-28"},
        {"PAY_FORM=\" 2 \" ORDER_FORM=\"3\" COFINANCING=\"0\" SEND_DATE=\"2016-06-28T00:00:00\"", 2, 3, false, false,
         "28.06.2016", "2016-06-28"},
        {"COFINANCING=\"yes\" BLOCK_FLAG=\"01\" SEND_DATE=\"2016-06-28T17:45:10+03:00\"", 0, 0, false, false,
         "28.06.2016", "2016-06-28"},
        {"SEND_DATE=\"28.06.2016\"", 0, 0, false, false, "", ""},
        {"SEND_DATE=\"2016-02-30\"", 0, 0, false, false, "", ""},
    };
    for (const TCase& c : cases) {
        TQelPurposefulGrantDocumentForm& card = OpenCard(NewCode(c.Attrs));
        EXPECT_EQ(card.cbPayForm->ItemIndex(), c.PayForm) << c.Attrs;
        EXPECT_EQ(card.cbxOrderForm->ItemIndex(), c.OrderForm) << c.Attrs;
        EXPECT_EQ(card.chkCofinancing->Checked(), c.Cofinancing) << c.Attrs;
        EXPECT_EQ(card.cbxBlock->Checked(), c.Block) << c.Attrs;
        EXPECT_EQ(card.edtSendDate->Text(), c.Date) << c.Attrs;
        const xml::Document d = Written(card);
        const xml::Element e = d.documentElement();
        EXPECT_EQ(e.getAttribute("SEND_DATE"), c.Written) << c.Attrs;
        // The index is written as it stands, so a form the list does not have comes back as -1 and
        // not as the 7 that was read.
        EXPECT_EQ(e.getAttribute("PAY_FORM"), std::to_string(c.PayForm)) << c.Attrs;
        EXPECT_EQ(e.getAttribute("ORDER_FORM"), std::to_string(c.OrderForm)) << c.Attrs;
        EXPECT_EQ(e.getAttribute("COFINANCING"), c.Cofinancing ? "1" : "0") << c.Attrs;
        EXPECT_EQ(e.getAttribute("BLOCK_FLAG"), c.Block ? "1" : "0") << c.Attrs;
        kernel->CloseAll();
    }

    // A stored code comes back as read; an emptied date is written empty.
    TQelPurposefulGrantDocumentForm& stored = OpenStored(26001);
    EXPECT_EQ(stored.edtSendDate->Text(), "28.06.2026");
    xml::Document d = Written(stored);
    EXPECT_EQ(d.documentElement().getAttribute("PURPOSEFULGRANT_FSOURCE_ID"), "15");
    EXPECT_EQ(d.documentElement().getAttribute("ORDER_FORM"), "3");
    EXPECT_EQ(d.documentElement().getAttribute("SEND_DATE"), "2026-06-28");
    // Both fields are emptied in different ways, the date by its text and the source by dropping
    // its key. Each must then be written as an empty attribute, so that the old value is not kept.
    stored.edtSendDate->SetText("");
    stored.edtFSource->Clear();
    d = Written(stored);
    EXPECT_EQ(d.documentElement().getAttribute("SEND_DATE"), "");
    EXPECT_EQ(d.documentElement().getAttribute("PURPOSEFULGRANT_FSOURCE_ID"), "");
}

TEST_F(QelPurposefulGrantTest, ACopyKeepsItsBlockAndItsMaskAndReadsNoAmounts)
{
    // The two cards in this test differ in IsCopy alone. The copy ignores the block and keeps the
    // mask 5; the new code does the opposite, taking the block and starting with the mask 0.
    const std::string attrs = "BLOCK_FLAG=\"1\" DISABLED_CHECKS=\"5\" IsCopy=\"1\"";
    TQelPurposefulGrantDocumentForm& copy = OpenCard(NewCode(attrs));
    EXPECT_TRUE(copy.IsCopy());
    EXPECT_FALSE(copy.cbxBlock->Checked()) << "not read from a copy";
    EXPECT_EQ(Written(copy).documentElement().getAttribute("DISABLED_CHECKS"), "5");
    // The copy must not even ask for amounts, and its remainders still show 0 instead of staying
    // blank.
    EXPECT_TRUE(RequestsTo("PURPOSEFULGRANT", "get_amounts").empty());
    EXPECT_EQ(copy.RemainderEdit("edtQelChargeRemAmount")->Text(), "0");
    kernel->CloseAll();

    TQelPurposefulGrantDocumentForm& fresh = OpenCard(NewCode("BLOCK_FLAG=\"1\" DISABLED_CHECKS=\"5\""));
    EXPECT_TRUE(fresh.cbxBlock->Checked());
    EXPECT_EQ(Written(fresh).documentElement().getAttribute("DISABLED_CHECKS"), "0") << "a new code";
}

TEST_F(QelPurposefulGrantTest, TheMaskIsKeptWithoutTheAbilityToChangeIt)
{
    // The ability decides only whether the tab is shown. The list behind it is filled in both
    // rounds, since a mask written from an unfilled list would clear the stored one.
    for (const bool ability : {true, false}) {
        deskpack::SysDM().HasAbility(transfers::AbilityAmountControls);
        deskpack::SysDM().SetAbility(transfers::AbilityAmountControls, ability);
        TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
        EXPECT_EQ(card.tsAmountControl->TabVisible(), ability);
        // The mask 5 is 1 + 4, that is bits 0 and 2, so the first and third items are ticked and
        // the second is not.
        EXPECT_TRUE(card.clbDisabledChecks->Checked(0));
        EXPECT_FALSE(card.clbDisabledChecks->Checked(1));
        EXPECT_TRUE(card.clbDisabledChecks->Checked(2));
        EXPECT_EQ(Written(card).documentElement().getAttribute("DISABLED_CHECKS"), "5") << ability;
        kernel->CloseAll();
    }
}

TEST_F(QelPurposefulGrantTest, AnotherBudgetOrTheCodeZeroMakeTheCardReadOnly)
{
    // Disabled and Mode are separate results: a code of another budget takes no input yet stays in
    // edit mode, whereas the code 0 puts the card into view mode.
    struct TCase {
        const char* Attrs;
        bool Disabled;
        int Mode;
    };
    // An empty or missing budget counts as the current one, but an unreadable "x" counts as
    // another. The id must be compared in 64 bits: cut to 32, 4294967308 would turn into 12 and
    // open the card. The code is compared as text, so "00" is not the code zero.
    const TCase cases[] = {
        {"BUDGET_ID=\"13\"", true, deskpack::cmEdit},
        {"BUDGET_ID=\"12\"", false, deskpack::cmEdit},
        {"BUDGET_ID=\"\"", false, deskpack::cmEdit},
        {"", false, deskpack::cmEdit},
        {"BUDGET_ID=\"4294967308\"", true, deskpack::cmEdit}, // 2^32 + 12, not 12
        {"BUDGET_ID=\"x\"", true, deskpack::cmEdit},
        {"CODE=\"0\"", true, deskpack::cmView}, // view mode takes no input either
        {"CODE=\"00\"", false, deskpack::cmEdit},
    };
    for (const TCase& c : cases) {
        TQelPurposefulGrantDocumentForm& card =
            OpenCard(std::string("<PURPOSEFULGRANT DocAction=\"Edit\" ID=\"26001\" ") + c.Attrs + "/>");
        EXPECT_EQ(card.InputDisabled(), c.Disabled) << c.Attrs;
        EXPECT_EQ(card.CurMode(), c.Mode) << c.Attrs;
        // The two boxes stay enabled even when input is off, whatever the case.
        EXPECT_TRUE(card.sbPBS->Enabled()) << c.Attrs;
        EXPECT_TRUE(card.sbGRBS->Enabled()) << c.Attrs;
        kernel->CloseAll();
    }
}

// ---- checks -------------------------------------------------------------------------------------------------

TEST_F(QelPurposefulGrantTest, TheSourceTheOrderAndTheFormOfProvisionAreChecked)
{
    // The form in brackets is the one chosen, and a record without PAY_FORM gets item 0, the
    // subsidy. That is why this text answers a case that names no form at all.
    const std::string subsidy = "Для указанной формы предоставления (Субсидия) порядок предоставления должен "
                                "принимать значение \"Авансирование\" или \"Компенсации\".";
    struct TCase {
        const char* Attrs;
        std::string Refusal;
    };
    // The rows also fix the order of the checks. The source comes first, and with order and form
    // both at -1 the message is about the order. Only then are the two weighed together: order 0
    // is refused for forms 0 and 3 but passes with form 5, and orders 1 to 3 pass with form 0. An
    // order of 4 is outside the list and counts as not filled.
    const TCase cases[] = {
        {"", "Заполните поле \"Источник средств\""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\"", subsidy},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"1\"", ""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"2\"", ""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"3\"", ""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" PAY_FORM=\"5\"", ""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" PAY_FORM=\"3\"",
         "Для указанной формы предоставления (Иные межбюджетные трансферты) порядок предоставления должен "
         "принимать значение \"Авансирование\" или \"Компенсации\"."},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" PAY_FORM=\"7\" ORDER_FORM=\"1\"",
         "Заполните поле \"Форма предоставления\""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"4\"", "Заполните поле \"Порядок предоставления\""},
        {"PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"-1\" PAY_FORM=\"-1\"",
         "Заполните поле \"Порядок предоставления\""},
    };
    for (const TCase& c : cases) {
        TQelPurposefulGrantDocumentForm& card = OpenCard(NewCode(c.Attrs));
        EXPECT_EQ(Refusal(card), c.Refusal) << c.Attrs;
        kernel->CloseAll();
    }
    // The base card's checks come first.
    TQelPurposefulGrantDocumentForm& card = OpenCard("<PURPOSEFULGRANT DocAction=\"Insert\"/>");
    // This record lacks the funding source too, so the message about the code shows which check
    // ran first.
    EXPECT_EQ(Refusal(card), "Заполните поле \"Код\"");
}

TEST_F(QelPurposefulGrantTest, ARefusalKeepsTheCardAndItsInput)
{
    TQelPurposefulGrantDocumentForm& card = OpenCard(NewCode("PURPOSEFULGRANT_FSOURCE_ID=\"15\""));
    // A part of the text is enough here; the full wording is compared in the test of the checks.
    ExpectMessage("Авансирование");
    EXPECT_FALSE(card.ApplyClick());
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    // A negative id marks a code that has not been saved, so the refused attempt must leave it
    // below zero.
    EXPECT_LT(card.ID(), 0);
    EXPECT_EQ(card.eCode->Text(), "900");
    // The same card is corrected and applied again without reopening, which works only if the
    // refusal left its input whole.
    card.cbxOrderForm->SetItemIndex(1);
    EXPECT_TRUE(card.ApplyClick());
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    // The leading blank in the searched text makes it match a whole attribute name and not the
    // tail of a longer one.
    EXPECT_NE(insert.find(" ORDER_FORM=\"1\""), std::string::npos) << insert;
    EXPECT_NE(insert.find(" PURPOSEFULGRANT_FSOURCE_ID=\"15\""), std::string::npos) << insert;
}

TEST_F(QelPurposefulGrantTest, ADuplicatePairIsRefusedWithTheCardsOwnText)
{
    TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
    xml::Document d;
    // The stored code already has a row with this KCSR and KVR. The new row has a different ID, so
    // the pair alone makes it a duplicate.
    d.loadXML("<EXPKBK ID=\"1\" KCSR_CODE=\"0410100000\" KVR_CODE=\"811\" BUDGET_ID=\"12\"/>");
    try {
        card.ndsKBK->AddXMLRow(d.documentElement());
        // Reached only when the row was accepted. Without it, a missing refusal would pass this
        // block silently.
        ADD_FAILURE() << "a second row of the pair";
    } catch (const nucpack::ENError& e) {
        EXPECT_STREQ(e.what(), transfers::SKbkPairInList);
    }
    // The refused row must not stay in the data set, so the count is still that of the stored
    // record.
    EXPECT_EQ(card.ndsKBK->GetRecordCount(), 1);
}

// ---- chosen codes -------------------------------------------------------------------------------------------

// A reference that hands back one chosen row.
class TChosenRow : public testfakes::TFakeClientObject<host::IReference> {
public:
    // Public, so a test can change the row between two choices on the same object.
    std::map<std::string, std::string> Row;
    // Reports nothing found and still succeeds: the row is handed over through the field values,
    // not through a selection made here.
    com::HRESULT Select(const std::string&, const rtl::Variant&, host::WordBool* found) override
    {
        *found = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "ID;CODE;CAPTION";
        return com::S_OK;
    }
    com::HRESULT Get_FieldValues(const std::string& name, rtl::Variant* value) override
    {
        // A field absent from the row reads as Null and not as an error. The KD rows below use
        // this, since they give CODE only although ID and CAPTION are listed as fields.
        auto it = Row.find(name);
        *value = it == Row.end() ? rtl::Variant::Null() : rtl::Variant(it->second);
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

TEST_F(QelPurposefulGrantTest, AChosenCodeShowsItsDescriptionAndASourceItsCode)
{
    TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
    auto kd = com::MakeComObject<TChosenRow>();
    // The row has no caption, so the hint checked below cannot come from it and must be looked up
    // by the code.
    kd->Row = {{"CODE", "09220202999020000150"}};
    card.edtKD->TakeChoice(kd.Get());
    EXPECT_EQ(rtl::VarToStr(card.edtKD->KeyValue()), "09220202999020000150");
    EXPECT_EQ(card.edtKD->Hint(), "Прочие субсидии бюджетам субъектов");
    kd->Row = {{"CODE", "00000000000000000000"}};
    // The second choice has to clear the hint; the description of the first code would otherwise
    // stay beside a different one.
    card.edtKD->TakeChoice(kd.Get());
    EXPECT_EQ(card.edtKD->Hint(), "") << "a code the book lacks";

    auto source = com::MakeComObject<TChosenRow>();
    // A source spreads over three places: ID becomes the key, CAPTION the text and CODE goes to
    // the edit beside it. The record then gets the ID.
    source->Row = {{"ID", "25001"}, {"CODE", "М"}, {"CAPTION", "Средства местного бюджета"}};
    card.edtFSource->TakeChoice(source.Get());
    EXPECT_EQ(card.edtFSourceCode->Text(), "М");
    EXPECT_EQ(rtl::VarToStr(card.edtFSource->KeyValue()), "25001");
    EXPECT_EQ(card.edtFSource->Text(), "Средства местного бюджета");
    EXPECT_EQ(Written(card).documentElement().getAttribute("PURPOSEFULGRANT_FSOURCE_ID"), "25001");
}

// ---- lines --------------------------------------------------------------------------------------------------

TEST_F(QelPurposefulGrantTest, TheLinesOpenOnceForASavedCodeOnly)
{
    // Both kinds of line list open as the sample module, while the creation record keeps the name
    // the host was asked for, which is what the search below goes by.
    kernel->OverrideClass(TObjectKind::Module, transfers::PayLineRefName, "RefinRateModule");
    kernel->OverrideClass(TObjectKind::Module, transfers::RecLineRefName, "RefinRateModule");
    // The lists made for the code, by the name the host was asked for.
    const auto made = [&](const char* name, const std::string& id) {
        std::vector<std::string> params;
        // Creations pile up over the whole test, so they are filtered by list name and by code id.
        // This keeps the new code's window apart from those of the stored one.
        for (const testsupport::TCreation& c : kernel->Creations())
            if (c.ObjName == name && rtl::TCallParams(c.Params).Value("PURPOSEFULGRANT_ID") == id)
                params.push_back(c.Params);
        return params;
    };

    TQelPurposefulGrantDocumentForm& fresh = OpenCard(NewCode("PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"1\""));
    EXPECT_FALSE(fresh.ShowPayAimsAction->Execute()) << "an unsaved code has no lines";
    EXPECT_FALSE(fresh.ShowRecAimsAction->Execute());
    EXPECT_TRUE(kernel->Creations().empty() || kernel->Creations().back().ObjName != transfers::PayLineRefName);
    // The apply is fatal on failure because the next step needs a saved code. The same action on
    // the same card, refused a moment ago, must now work without reopening.
    ASSERT_TRUE(fresh.ApplyClick());
    EXPECT_TRUE(fresh.ShowPayAimsAction->Execute()) << "saved, it has";
    EXPECT_EQ(made(transfers::PayLineRefName, std::to_string(fresh.ID())).size(), 1u);
    kernel->CloseAll();

    TQelPurposefulGrantDocumentForm& card = OpenStored(26001);
    // The commas, quotes and outer blanks are picked to upset a comma separated parameter string.
    // The values must arrive trimmed but otherwise whole, as the checks below show.
    card.eCode->SetText(" 5,0\"0 ");
    card.eDescription->SetText(" Субсидии, \"малые\" ");
    ASSERT_TRUE(card.ShowPayAimsAction->Execute());
    ASSERT_TRUE(card.ShowPayAimsAction->Execute());
    ASSERT_EQ(made(transfers::PayLineRefName, "26001").size(), 1u) << "the second click shows the same window";
    // The list is a child of the document under a name that ends in the code's id, so each code
    // has its own window name.
    EXPECT_TRUE(testsupport::FindChild(doc.Get(), "PurposefulGrantPayLineList_26001"));
    const rtl::TCallParams params(made(transfers::PayLineRefName, "26001").back());
    // Exactly three parameters: an unquoted comma in the description or the code would split a
    // value and raise the count.
    EXPECT_EQ(params.List().Count(), 3);
    EXPECT_EQ(params.Value("PURPOSEFULGRANT_ID"), "26001");
    EXPECT_EQ(params.Value("PURPOSEFULGRANT_CAPTION"), "Субсидии, \"малые\"");
    EXPECT_EQ(params.Value("CAPTION"), std::string(transfers::SPayLinesCaption) + "5,0\"0");

    // The receiving lines open next to the paying ones, under their own child name and caption,
    // for the same code.
    ASSERT_TRUE(card.ShowRecAimsAction->Execute());
    ASSERT_EQ(made(transfers::RecLineRefName, "26001").size(), 1u);
    EXPECT_TRUE(testsupport::FindChild(doc.Get(), "PurposefulGrantRecLineList_26001"));
    EXPECT_EQ(rtl::TCallParams(made(transfers::RecLineRefName, "26001").back()).Value("CAPTION"),
              std::string(transfers::SRecLinesCaption) + "5,0\"0");
}

} // namespace

namespace {

TEST_F(QelPurposefulGrantTest, AStoredCodeShowsItsFundingSourceByNameAndCode)
{
    auto& card = OpenStored(26001);
    // No choice is made in this test, so the name and the code beside it must be filled from the
    // stored key 15 when the card loads.
    EXPECT_EQ(rtl::VarToStr(card.edtFSource->KeyValue()), "15");
    EXPECT_EQ(card.edtFSource->Text(), "Средства областного бюджета");
    EXPECT_EQ(card.edtFSourceCode->Text(), "О");
}

} // namespace

namespace {

// ---- the name's hint ----------------------------------------------------------------------------------------

// A name of count letters: the Cyrillic alphabet over and over, a blank
// after every nine.
std::string CyrillicName(int count)
{
    std::u32string name;
    // Every tenth place is a blank and the rest run through the 32 letters from U+0430, so the
    // name starts with nine letters, а to и, then a blank, then к. With a count of 2000 the last
    // place is a blank as well.
    for (int i = 0; i < count; ++i)
        name += i % 10 == 9 ? U' ' : static_cast<char32_t>(U'а' + i % 32);
    return vcl::detail::ToUtf8(name);
}

TEST_F(QelPurposefulGrantTest, TheMouseOverTheNameShowsTheWholeNameAtTheMousePoint)
{
    const std::string longName = CyrillicName(2000);
    // Counts characters and not bytes: 1800 letters at two bytes and 200 blanks make 3800 bytes in
    // UTF-8. A limit applied to bytes would cut the name short.
    ASSERT_EQ(vcl::detail::CharCount(longName), 2000);
    for (const char* code : {"500", "0"}) { // "0": a card in view mode too
        SCOPED_TRACE(code);
        TQelPurposefulGrantDocumentForm& card =
            OpenCard(std::string("<PURPOSEFULGRANT DocAction=\"Edit\" ID=\"26001\" CODE=\"") + code +
                     "\" DESCRIPTION=\"" + longName + "\"/>");
        // Makes sure the edit took the name whole, its closing blank included, before the hint is
        // compared with the same string.
        ASSERT_EQ(card.eDescription->Text(), longName);
        // Fixed bounds make the expected screen point independent of the form's default place and
        // of the layout around the edit.
        card.SetBounds(200, 120, 700, 600);
        card.eDescription->SetBounds(110, 64, 400, 21);
        // Where the edit stands on the screen, added up by hand.
        int left = 0, top = 0;
        // The walk ends at the control without a parent and adds the offset of every container on
        // the way, the card's own included.
        for (const vcl::TControl* c = card.eDescription; c; c = c->Parent()) {
            left += c->Left();
            top += c->Top();
        }
        // The card's 200 and the edit's 110 already make 310, and the containers between can only
        // add to it. A smaller sum would mean the walk stopped before reaching the card.
        ASSERT_GE(left, 310);

        vcl::user::MouseMove(*card.eDescription, 17, 9);
        const vcl::TApplication& app = vcl::Application();
        ASSERT_TRUE(app.HintShown());
        EXPECT_EQ(app.HintControl(), card.eDescription);
        EXPECT_EQ(app.HintText(), longName);
        // The hint stands at the mouse itself, with no offset: the edit's screen corner plus the
        // 17 and 9 of the move.
        EXPECT_EQ(app.HintPos(), (vcl::TPoint{left + 17, top + 9}));
        EXPECT_EQ(card.eDescription->Hint(), "") << "the edit keeps no hint";

        // Every move brings up the name as it reads now.
        card.eDescription->SetText("Короткое имя");
        // A held left button must not suppress the hint. The point moves with the mouse too, so
        // text and place are both taken afresh.
        vcl::user::MouseMove(*card.eDescription, 40, 2, vcl::ssLeft);
        EXPECT_EQ(app.HintText(), "Короткое имя");
        EXPECT_EQ(app.HintPos(), (vcl::TPoint{left + 40, top + 2}));
        // An empty name brings up none.
        card.eDescription->SetText("");
        // The hint of the previous move is still up at this moment, so it has to be taken down and
        // not merely left unrenewed.
        vcl::user::MouseMove(*card.eDescription, 40, 2);
        EXPECT_FALSE(app.HintShown());
        kernel->CloseAll();
    }
}

} // namespace
