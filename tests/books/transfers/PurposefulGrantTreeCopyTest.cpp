// The purpose-code tree's copy of codes to other budgets and their deletion
// there.
#include "books/transfers/PurposefulGrantList_Form.h"
#include "books/transfers/PurposefulgrantCodeSelect_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

using testsupport::TObjectKind;
using testsupport::WindowOf;
using transfers::TfrmPurposefulgrantCodeSelect;
using transfers::TPurposefulGrantTreeForm;

// Open shows the tree, Answer prepares the reply to the budget dialog, and CodesIn counts the
// outcome in the server's rows. Answer has to be called before the action that opens the dialog.
class PurposefulGrantTreeCopyTest : public testsupport::TBookSession {
protected:
    PurposefulGrantTreeCopyTest()
    {
        kernel->OverrideClass(TObjectKind::Processor, transfers::CodeSelectProcessorName,
                              "PurposefulgrantCodeSelectObject");
    }
    TPurposefulGrantTreeForm& Open()
    {
        obj = OpenModule("PURPOSEFULGRANT");
        auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
        // Brings every filter to "all", since the form's preset can hide the codes that the tests
        // select.
        tree.actRestoreFilterExecute(nullptr);
        return tree;
    }
    void Answer(const std::string& budgets)
    {
        // The handler runs later, when the dialog opens, so the budgets are captured by value; a
        // reference to the argument would be gone by then.
        user.OnModal("frmPurposefulgrantCodeSelect", [budgets](vcl::TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmPurposefulgrantCodeSelect&>(form);
            dialog.edtBudget->SetValue(rtl::Variant(budgets), budgets);
            dialog.OKActionExecute(nullptr);
            return static_cast<int>(vcl::mrNone);
        });
    }
    int CodesIn(const std::string& budget)
    {
        // Counts on the server because the tree shows the codes of one budget only. Each
        // comparison adds 0 or 1.
        int n = 0;
        server.AppServer().ForEachRow("PURPOSEFULGRANT", [&](pugi::xml_node row) {
            n += std::string(row.attribute("BUDGET_ID").value()) == budget;
            return true;
        });
        return n;
    }
    com::ComPtr<host::IClientObject> obj;
};

TEST_F(PurposefulGrantTreeCopyTest, TheActionsFollowTheBudgetsParameter)
{
    // Only an explicit "0" disables the two actions; an unset parameter permits them.
    for (const char* value : {"", "0", "1"}) {
        server.AppServer().SetParam(std::string(transfers::ParamCodeAccessPrefix) + "12", value);
        deskpack::SysDM().Refresh();
        TPurposefulGrantTreeForm& tree = Open();
        tree.CopyOtherBudgetAction->Update();
        tree.DeleteOtherBudgetAction->Update();
        EXPECT_EQ(tree.CopyOtherBudgetAction->Enabled(), std::string(value) != "0") << value;
        EXPECT_EQ(tree.DeleteOtherBudgetAction->Enabled(), std::string(value) != "0") << value;
        kernel->CloseAll();
    }
}

TEST_F(PurposefulGrantTreeCopyTest, TheChosenCodeIsCopiedAndARefusalShownAfterTheTreeIsReadAgain)
{
    TPurposefulGrantTreeForm& tree = Open();
    ASSERT_TRUE(tree.SelectItem(24001));
    ASSERT_EQ(CodesIn("14"), 0);
    // Budget 13 already has the code and refuses it, but that must not stop the copy to 14, which
    // goes from no codes to three.
    Answer("13,14");
    ExpectMessage("Код 100 уже есть в бюджете 13");
    ASSERT_TRUE(tree.CopyOtherBudgetAction->Execute());
    EXPECT_EQ(CodesIn("14"), 3) << "the code and the two below it";
    EXPECT_FALSE(RequestsTo("DATASTORE", "load").empty());

    Answer("14");
    // Nothing is selected again here, so the choice of 24001 must have survived the reading of the
    // tree after the copy. The deletion takes all three codes away.
    ASSERT_TRUE(tree.DeleteOtherBudgetAction->Execute());
    EXPECT_EQ(CodesIn("14"), 0);

    // A refused task leaves the tree as it was.
    Answer("14");
    server.Fail("TASK", "", "Нет связи");
    ExpectMessage("Нет связи");
    tree.CopyOtherBudgetAction->Execute();
    EXPECT_EQ(CodesIn("14"), 0);
}

} // namespace
