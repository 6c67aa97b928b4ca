// Copying purpose codes to other budgets and deleting them there: the
// dialog of budgets and options, its processor object and the exchange the
// tree runs.
#include "books/transfers/PurposefulgrantCodeSelect_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::TObjectKind;
using testsupport::WindowOf;
using transfers::TfrmPurposefulgrantCodeSelect;

// Drives the dialog in two ways. The first tests open the selector object directly, set its
// controls, press OK and read the window or its result XML. The later ones go through
// RunCodeCopyTask, with a handler registered beforehand to answer the modal dialog, and then read
// the TASK request the server got. Server parameters have to be set and refreshed before a dialog
// opens, and budget 12 is the current one throughout.
const std::string kCopyParams = "action=copy_code_other_budget,ref_name=PURPOSEFULGRANT";
const std::string kDeleteParams = "action=delete_code_other_budget,ref_name=PURPOSEFULGRANT";

class PurposefulgrantCodeSelectTest : public testsupport::TBookSession {
protected:
    PurposefulgrantCodeSelectTest()
    {
        // From here on the kernel gives the selector class to whoever asks for the processor by
        // its registered name. The exchange tests rest on this, since Run passes no class name;
        // OpenDialog names the class itself.
        kernel->OverrideClass(TObjectKind::Processor, transfers::CodeSelectProcessorName,
                              "PurposefulgrantCodeSelectObject");
    }
    TfrmPurposefulgrantCodeSelect& OpenDialog(const std::string& params)
    {
        // The member keeps the object referenced after the return, as the caller goes on with a
        // plain reference to its window. The cast throws on a window of another type, so the test
        // stops here.
        selector = OpenClass("PurposefulgrantCodeSelectObject", params);
        return dynamic_cast<TfrmPurposefulgrantCodeSelect&>(WindowOf(selector.Get()));
    }
    // OK, which shows the refusal, or closes the dialog with OK when there is none.
    void PressOK(TfrmPurposefulgrantCodeSelect& dialog, const std::string& refusal)
    {
        // An accepted press leaves mrOk behind. In the budget cases "13" follows the accepted
        // "112,5", and without this reset a refused "13" would still compare as accepted.
        dialog.SetModalResult(vcl::mrNone);
        // The expectation has to stand before the action runs, because the message comes up inside
        // it.
        if (!refusal.empty())
            ExpectMessage(refusal);
        dialog.OKActionExecute(nullptr);
        EXPECT_EQ(dialog.ModalResult() == vcl::mrOk, refusal.empty()) << refusal;
    }
    void Param(const std::string& name, const std::string& value)
    {
        // The value goes to the server first and Refresh then brings it to the client side, so the
        // order of the two calls matters.
        server.AppServer().SetParam(name, value);
        deskpack::SysDM().Refresh();
    }
    com::ComPtr<host::IClientObject> selector;
};

TEST_F(PurposefulgrantCodeSelectTest, TheModeShapesTheDialog)
{
    TfrmPurposefulgrantCodeSelect& copy = OpenDialog(kCopyParams);
    EXPECT_TRUE(copy.CopyMode());
    EXPECT_EQ(copy.Caption(), "Выбор бюджетов для копирования кодов");
    EXPECT_EQ(copy.Height(), 220);
    EXPECT_EQ(copy.Constraints().MinHeight, 220);
    EXPECT_TRUE(copy.pnlCopyOptions->Visible());
    EXPECT_TRUE(copy.edtBudget->IsEmpty());
    EXPECT_EQ(copy.edtBudget->RefParams(), "MULTISELECT=1,CURFINYEAR");
    EXPECT_TRUE(copy.cbSubmittingMBT->Enabled()) << "References.All";
    // The copy reference is not used past this point: its window is closed, and the next
    // OpenDialog replaces the selector.
    kernel->CloseAll();

    TfrmPurposefulgrantCodeSelect& del = OpenDialog(kDeleteParams);
    EXPECT_FALSE(del.CopyMode());
    EXPECT_EQ(del.Caption(), "Выбор бюджетов для удаления кодов (и всех нижестоящих)");
    EXPECT_EQ(del.Height(), 165);
    EXPECT_EQ(del.Constraints().MinHeight, 165);
    EXPECT_FALSE(del.pnlCopyOptions->Visible());
    EXPECT_EQ(rtl::VarToStr(del.edtBudget->KeyValue()), "12") << "the current budget preset";
    PressOK(del, ""); // the current budget may stay
}

TEST_F(PurposefulgrantCodeSelectTest, TheParametersTickTheCopyOptions)
{
    struct TCase {
        const char* Kd;
        const char* Kbk;
        bool KdTicked, KbkTicked;
    };
    // The two switches are read by different rules. KBK counts as a number, ticked by 1 and 2 but
    // not by 0 or -1; KD is ticked by "1" and not by "2", as the third row shows.
    const TCase cases[] = {
        {"1", "1", true, true}, {"0", "0", false, false}, {"2", "2", false, true}, {"", "-1", false, false}};
    for (const TCase& c : cases) {
        Param("purposefulgrant.ignore.fill.KD", c.Kd);
        Param("purposefulgrant.ignore.fill.KBK", c.Kbk);
        TfrmPurposefulgrantCodeSelect& dialog = OpenDialog(kCopyParams);
        EXPECT_EQ(dialog.cbKD->Checked(), c.KdTicked) << c.Kd;
        EXPECT_EQ(dialog.cbKCSRKVR->Checked(), c.KbkTicked) << c.Kbk;
        EXPECT_FALSE(dialog.cbNPA->Checked());
        EXPECT_FALSE(dialog.cbKDF->Checked());
        kernel->CloseAll();
    }
    // A KBK switch that is not a number fails the opening.
    Param("purposefulgrant.ignore.fill.KBK", "да");
    EXPECT_ANY_THROW(OpenDialog(kCopyParams));
}

TEST_F(PurposefulgrantCodeSelectTest, OKRefusesNoBudgetAndTheCurrentOneWhenCopying)
{
    TfrmPurposefulgrantCodeSelect& dialog = OpenDialog(kCopyParams);
    PressOK(dialog, "Не заполнено обязательное поле \"Бюджет\"");
    // The list is matched by whole ids: "112,5" holds the characters 12 but is accepted, while "5,
    // 12" is refused in spite of the blank after the comma.
    const std::pair<const char*, const char*> cases[] = {
        {"12,5", transfers::SCurrentBudgetChosen},
        {"5, 12", transfers::SCurrentBudgetChosen},
        {"112,5", ""},
        {"13", ""},
    };
    for (const auto& [budgets, refusal] : cases) {
        dialog.edtBudget->SetValue(rtl::Variant(budgets), budgets);
        SCOPED_TRACE(budgets);
        PressOK(dialog, refusal);
    }
}

TEST_F(PurposefulgrantCodeSelectTest, TheAnswerCarriesTheParametersBudgetsAndSwitches)
{
    // FLAG has no value and must still reach the answer, so it is looked for by its presence and
    // not by its text.
    TfrmPurposefulgrantCodeSelect& dialog = OpenDialog(kCopyParams + ",FLAG");
    // The key makes up BUDGET_ID_LIST; the shown text does not go into the answer.
    dialog.edtBudget->SetValue(rtl::Variant("13,14"), "два бюджета");
    dialog.cbNPA->SetChecked(true);
    xml::Document d;
    ASSERT_TRUE(d.loadXML(dialog.ResultXML()));
    const xml::Element e = d.documentElement();
    EXPECT_EQ(e.nodeName(), "PARAMS");
    EXPECT_EQ(e.getAttribute("action"), "copy_code_other_budget");
    EXPECT_EQ(e.getAttribute("ref_name"), "PURPOSEFULGRANT");
    EXPECT_TRUE(e.hasAttribute("FLAG"));
    EXPECT_EQ(e.getAttribute("BUDGET_ID_LIST"), "13,14");
    EXPECT_EQ(e.getAttribute("IS_NPA"), "1");
    EXPECT_EQ(e.getAttribute("IS_KCSR_KVR"), "1") << "ticked by the sample parameter";
    // A clear switch is written as 0, not left out.
    for (const char* off : {"IS_SUBMITTING_MBT", "IS_KD", "IS_KDF"})
        EXPECT_EQ(e.getAttribute(off), "0") << off;
}

// ---- the exchange ---------------------------------------------------------------------------------------------

class CodeCopyTaskTest : public PurposefulgrantCodeSelectTest {
protected:
    // The two rows differ in version, 3 and 7, which lets a test see that a code got the version
    // of its own row.
    CodeCopyTaskTest()
    {
        owner = OpenModule("REFINRATE");
        store.AddField("ID", nucpack::ftLargeint);
        store.AddField("VERSION", nucpack::ftLargeint);
        store.AddIndex("ID", "ID");
        xml::Document d;
        for (const char* row : {"<R ID=\"24001\" VERSION=\"3\"/>", "<R ID=\"24004\" VERSION=\"7\"/>"}) {
            d.loadXML(row);
            store.AddXMLRow(d.documentElement());
        }
    }
    // Registers the reply to the modal dialog, so it has to be called before Run. An empty list
    // stands for Cancel.
    void Answer(const std::string& budgets)
    {
        // The list is captured by value because the handler runs after this function has returned.
        user.OnModal("frmPurposefulgrantCodeSelect", [budgets](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmPurposefulgrantCodeSelect&>(form);
            if (budgets.empty())
                return static_cast<int>(vcl::mrCancel);
            dialog.edtBudget->SetValue(rtl::Variant(budgets), budgets);
            dialog.OKActionExecute(nullptr);
            // No result is forced here: the OK action sets the dialog's own, so a refused choice
            // is not turned into an accepted one.
            return static_cast<int>(vcl::mrNone);
        });
    }
    // No value means the dialog was cancelled; an empty string means the task ran and brought no
    // messages.
    std::optional<std::string> Run(const char* action, const rtl::Variant& rows)
    {
        return transfers::RunCodeCopyTask(owner.Get(), "PURPOSEFULGRANT", action, rows, store);
    }
    com::ComPtr<host::IClientObject> owner;
    nucpack::TNDataStore store;
};

TEST_F(CodeCopyTaskTest, OneTaskCarriesEveryChosenCodeWithTheOptions)
{
    Answer("14");
    // Chosen in the reverse of the store's order. The items must come as 24004 then 24001, and
    // versions 7 then 3 show that rows are matched by ID and not by position.
    const rtl::Variant rows(rtl::VariantArray{rtl::Variant(24004LL), rtl::Variant(24001LL)});
    const std::optional<std::string> messages = Run(transfers::ActionCopyCodes, rows);
    ASSERT_TRUE(messages.has_value());
    EXPECT_EQ(*messages, "");
    const std::vector<std::string> tasks = RequestsTo("TASK");
    ASSERT_EQ(tasks.size(), 1u);
    xml::Document d;
    ASSERT_TRUE(d.loadXML(tasks.front()));
    const std::vector<xml::Element> items = d.documentElement().childNodes();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nodeName(), transfers::CodeCopyElement);
    EXPECT_EQ(items[0].getAttribute("ID"), "24004");
    EXPECT_EQ(items[0].getAttribute("VERSION"), "7");
    EXPECT_EQ(items[1].getAttribute("ID"), "24001");
    EXPECT_EQ(items[1].getAttribute("VERSION"), "3");
    for (const xml::Element& item : items) {
        EXPECT_EQ(item.getAttribute("action"), transfers::ActionCopyCodes);
        EXPECT_EQ(item.getAttribute("ref_name"), "PURPOSEFULGRANT");
        EXPECT_EQ(item.getAttribute("BUDGET_ID_LIST"), "14");
        EXPECT_EQ(item.getAttribute("IS_KCSR_KVR"), "1") << "the sample switch";
    }
    const testsupport::TCreation& made = kernel->Creations().back();
    EXPECT_EQ(made.ChildName, std::string(transfers::CodeSelectProcessorName) + deskpack::ObjectName(owner.Get()));
    EXPECT_EQ(made.Params, "action=copy_code_other_budget,ref_name=PURPOSEFULGRANT");
}

TEST_F(CodeCopyTaskTest, CancelSendsNothingAndNoRowsSendABareTask)
{
    Answer("");
    EXPECT_FALSE(Run(transfers::ActionCopyCodes, rtl::Variant::Null()).has_value());
    EXPECT_TRUE(RequestsTo("TASK").empty());

    Answer("13");
    ASSERT_TRUE(Run(transfers::ActionDeleteCodes, rtl::Variant::Null()).has_value());
    // One request in all, so the cancelled run before it added none.
    ASSERT_EQ(RequestsTo("TASK").size(), 1u);
    EXPECT_EQ(RequestsTo("TASK").front(), "<TASK/>");
}

TEST_F(CodeCopyTaskTest, TheMessagesOfChildrenAndGrandchildrenComeInDocumentOrder)
{
    // Elements without a MESSAGE add nothing, not even an empty line: in the first reply C and D
    // are silent, and two line breaks join A, B and E.
    const std::pair<const char*, const char*> cases[] = {
        {"<RESULT><A MESSAGE=\"A\"><B MESSAGE=\"B\"/><C/></A><D><E MESSAGE=\"E\"/></D></RESULT>", "A\r\nB\r\nE"},
        {"<RESULT><A><B MESSAGE=\"B\"/></A></RESULT>", "B"},
        {"<RESULT><A/></RESULT>", ""},
        {"<RESULT/>", ""},
    };
    for (const auto& [reply, messages] : cases) {
        Answer("14");
        server.Reply("TASK", "", reply);
        // A single id is passed as a plain value here, not as an array of one.
        const std::optional<std::string> got = Run(transfers::ActionCopyCodes, rtl::Variant(24001LL));
        ASSERT_TRUE(got.has_value()) << reply;
        EXPECT_EQ(*got, messages) << reply;
    }
    // The dialog is accepted, so the exception comes from the failed exchange and is not reported
    // as a cancel or a message.
    Answer("14");
    server.Fail("TASK", "", "Нет связи");
    EXPECT_ANY_THROW(Run(transfers::ActionCopyCodes, rtl::Variant(24001LL)));
}

TEST_F(CodeCopyTaskTest, TheActionsFollowTheBudgetsParameterAndTheRight)
{
    struct TCase {
        const char* Value;
        bool Right, Editable, Allowed;
    };
    // A parameter of 0, with or without blanks around it, forbids the actions whatever else holds.
    // With the other values the right or the editable flag is enough: an empty parameter with the
    // right alone is allowed, with neither it is not.
    const TCase cases[] = {
        {"0", true, true, false}, {"", true, false, true},  {"", false, true, true},    {"", false, false, false},
        {"x", false, true, true}, {"2", true, false, true}, {" 0 ", true, true, false},
    };
    for (const TCase& c : cases) {
        // The parameter is kept per budget: its name ends in the id that CodeCopyAllowed is asked
        // about.
        server.AppServer().SetParam(std::string(transfers::ParamCodeAccessPrefix) + "12", c.Value);
        server.AppServer().SetRight("References.All", c.Right);
        deskpack::SysDM().Refresh();
        EXPECT_EQ(transfers::CodeCopyAllowed(12, c.Editable), c.Allowed)
            << "\"" << c.Value << "\" " << c.Right << c.Editable;
    }
}

} // namespace
