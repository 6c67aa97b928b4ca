// The tree of purpose codes: the merge that keeps nodes across rebuilds,
// orphans and selectability, the row filter, the delete rule and the detail
// tabs of the selected code.
#include "books/transfers/PurposefulGrantList_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TreeOutline.h"

#include "platform/deskpack/SysDM.h"
#include "platform/planning/PlanningDM.h"
#include "platform/product/ProductDM.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::Press;
using testsupport::TreeOutline;
using testsupport::WindowOf;
using transfers::TPurposefulGrantNode;
using transfers::TPurposefulGrantTreeForm;

// One row of a fixture: ID, parent, code, extra attributes, the EXPKBK pairs.
struct TRow {
    // Identifiers are chosen by the test and used again as the Parent of other rows and in Node().
    int ID;
    int Parent; // 0: top level
    const char* Code;
    // Ready XML attributes, such as PAY_FORM="1", put into the row's start tag unchanged.
    std::string Attrs = {};
    // Elements made by Pair(); when empty, the row gets no EXPKBK list at all.
    std::string Pairs = {};
};

// Turns the rows into the server's data text, all in budget 12. The row {5, 1, "15"} becomes ID 5
// under the parent 1 with the description "Код 15", which the outlines show as "15 Код 15".
// Nothing is escaped, so the codes must be free of markup characters.
std::string Data(const std::vector<TRow>& rows)
{
    std::string out = "<DATA book=\"PURPOSEFULGRANT\">";
    for (const TRow& r : rows) {
        out += "<ROW ID=\"" + std::to_string(r.ID) + "\" VERSION=\"1\" PARENT_ID=\"" +
               (r.Parent ? std::to_string(r.Parent) : std::string()) + "\" BUDGET_ID=\"12\" CODE=\"" + r.Code +
               "\" DESCRIPTION=\"Код " + r.Code + "\" " + r.Attrs + ">";
        if (!r.Pairs.empty())
            out += "<EXPKBK>" + r.Pairs + "</EXPKBK>";
        out += "</ROW>";
    }
    return out + "</DATA>";
}

std::string Pair(int id, const char* kcsr, const char* kvr)
{
    return "<EXPKBK ID=\"" + std::to_string(id) + "\" VERSION=\"1\" KCSR_CODE=\"" + kcsr + "\" KVR_CODE=\"" + kvr +
           "\"/>";
}

// Open puts rows on the server and shows a new window over them; Reload changes the rows under the
// window already open and refreshes it. The second is what exercises the merge, and Node finds a
// code's node again afterwards.
class PurposefulGrantTreeTest : public testsupport::TBookSession {
protected:
    // The tree over the rows with every filter at "all".
    TPurposefulGrantTreeForm& Open(const std::vector<TRow>& rows, const std::string& params = {}, bool select = false)
    {
        // The rows must be on the server before the window opens, because it reads them as it
        // opens.
        server.AppServer().LoadDataText(Data(rows), "purposefulgrants");
        // The choosing window and the browsing window are opened through different calls. In both
        // cases obj ends up holding the window's object, so the rest of the method is the same for
        // either.
        if (select) {
            ref = OpenReference("PURPOSEFULGRANT", params);
            obj = ref;
        } else {
            obj = OpenModule("PURPOSEFULGRANT", params);
        }
        auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
        tree.actRestoreFilterExecute(nullptr);
        return tree;
    }
    void Reload(TPurposefulGrantTreeForm& tree, const std::vector<TRow>& rows)
    {
        server.AppServer().LoadDataText(Data(rows), "purposefulgrants");
        Press(tree, "RefreshAction");
    }
    // Gives nullptr when no node has the identifier, as the cast of a null pointer is null again.
    // Tests use this to show that a code has left the tree.
    static TPurposefulGrantNode* Node(TPurposefulGrantTreeForm& tree, std::int64_t id)
    {
        return dynamic_cast<TPurposefulGrantNode*>(tree.FindNode(id));
    }
    com::ComPtr<host::IClientObject> obj;
    com::ComPtr<host::IReference> ref;
};

// ---- the merge -------------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTreeTest, ChildrenAreMergedByIDKeepingTheMatchedNodes)
{
    TPurposefulGrantTreeForm& tree = Open({{1, 0, "1"}, {5, 1, "15"}, {6, 1, "16"}, {9, 1, "19"}});
    ASSERT_EQ(TreeOutline(*tree.TreeView), "1 Код 1(15 Код 15 16 Код 16 19 Код 19)");
    // The nodes are remembered by address. Only rows that stay after the reload are held, since
    // the node of 6 is removed and a pointer to it would be left dangling.
    TPurposefulGrantNode* five = Node(tree, 5);
    TPurposefulGrantNode* nine = Node(tree, 9);
    Node(tree, 1)->SetExpanded(true);

    // The row 6 goes and 7 comes between 5 and 9, so one reload covers keeping, removing and
    // inserting.
    Reload(tree, {{1, 0, "1"}, {5, 1, "15"}, {7, 1, "17"}, {9, 1, "19"}});
    EXPECT_EQ(TreeOutline(*tree.TreeView), "1 Код 1(15 Код 15 17 Код 17 19 Код 19)");
    EXPECT_EQ(Node(tree, 5), five);
    EXPECT_EQ(Node(tree, 9), nine);
    EXPECT_EQ(Node(tree, 6), nullptr);
    // The new node is placed before the existing 9, not appended behind it.
    EXPECT_EQ(Node(tree, 7)->GetNextSibling(), nine);
    EXPECT_TRUE(Node(tree, 1)->Expanded());
}

TEST_F(PurposefulGrantTreeTest, TheOneRootIsReusedForAnotherFirstRow)
{
    TPurposefulGrantTreeForm& tree = Open({{1, 0, "1"}, {3, 1, "13"}});
    // The single root is kept across the reload although its row changes from 1 to 2: the same
    // node is filled with other data.
    vcl::TTreeNode* root = tree.TreeView->Items().GetFirstNode();

    Reload(tree, {{2, 0, "2"}, {4, 2, "24"}});
    EXPECT_EQ(tree.TreeView->Items().GetFirstNode(), root);
    EXPECT_EQ(static_cast<TPurposefulGrantNode*>(root)->ID(), 2);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "2 Код 2(24 Код 24)");

    // With several roots the top level is built anew.
    Reload(tree, {{2, 0, "2"}, {8, 0, "8"}});
    // Comparing addresses would not prove that the node is new, since a new one may take the place
    // in memory of the one just freed. A mark that disappears does prove it.
    tree.TreeView->Items().GetFirstNode()->SetBold(true); // a mark the rebuild does not set
    Reload(tree, {{2, 0, "2"}, {8, 0, "8"}});
    EXPECT_FALSE(tree.TreeView->Items().GetFirstNode()->Bold());
    EXPECT_EQ(TreeOutline(*tree.TreeView), "2 Код 2 8 Код 8");
}

TEST_F(PurposefulGrantTreeTest, AChildOfARefusedParentComesLastAtTheTopAndMayBeChosen)
{
    // Codes 2 and 3 both carry the pair "0"/"0"; the difference between them is that 2 has a
    // parent and 3 stands at the top.
    const std::vector<TRow> rows = {
        {1, 0, "1"},
        {2, 1, "12", "", Pair(901, "0", "0")},
        {3, 0, "3", "", Pair(902, "0", "0")},
    };
    TPurposefulGrantTreeForm& tree = Open(rows, {}, true);
    // In single selection a code with the pair "0"/"0" is grey and refused.
    EXPECT_FALSE(tree.CanSelectItem(Node(tree, 2)));
    EXPECT_FALSE(tree.CanSelectItem(Node(tree, 3)));
    EXPECT_TRUE(tree.CanSelectItem(Node(tree, 1)));
    // Only the difference from the tree's own font colour is checked, not a particular shade of
    // grey.
    EXPECT_NE(tree.TreeView->NodeFontColor(Node(tree, 3)), tree.TreeView->Font().Color);
    EXPECT_EQ(tree.TreeView->NodeFontColor(Node(tree, 1)), tree.TreeView->Font().Color);

    // The filter drops the parent 1, so its child moves to the top level and does not vanish with
    // it.
    testsupport::TypeInto(tree, "edtCode", "12");
    tree.FilterChanged(nullptr);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "12 Код 12");

    // The code filter is cleared before the description is used, so that the second filter alone
    // leaves the code 12.
    tree.edtCode->SetText("");
    tree.cbbCode->SetItemIndex(0);
    tree.edtDescrFlt->SetText("Код 12");
    tree.FilterChanged(nullptr);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "12 Код 12");
    // The same code was refused while it hung under its parent. At the top without the parent, it
    // may be chosen.
    EXPECT_TRUE(tree.CanSelectItem(Node(tree, 2)));

    tree.edtDescrFlt->SetText("Код 3");
    tree.FilterChanged(nullptr);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "3 Код 3");
    // This code was at the top from the start and lost no parent to the filter, so its pair
    // "0"/"0" still bars it.
    EXPECT_FALSE(tree.CanSelectItem(Node(tree, 3)));
}

TEST_F(PurposefulGrantTreeTest, EveryCodeMayBeChosenInMultiSelectionAndInTheBrowsingWindow)
{
    const std::vector<TRow> rows = {{3, 0, "3", "", Pair(902, "0", "0")}};
    {
        // The inner block ends the life of the reference along with the window it belongs to,
        // which is closed just below.
        TPurposefulGrantTreeForm& tree = Open(rows, "MULTISELECT=1", true);
        EXPECT_TRUE(tree.CanSelectItem(Node(tree, 3)));
        kernel->CloseAll();
    }
    TPurposefulGrantTreeForm& tree = Open(rows);
    EXPECT_TRUE(tree.CanSelectItem(Node(tree, 3)));
}

// ---- the row filter --------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTreeTest, TheRowFilterChecksEachControl)
{
    // The values are close on purpose: 101 begins 1010, and the source 5 ends 15, so a match on
    // part of a value would show up as an extra code. "Ab" serves the test of letter case, and the
    // code "0" carries the block and co-financing flags.
    const std::vector<TRow> rows = {
        {1, 0, "101", "KD_CODE=\"101\" PURPOSEFULGRANT_FSOURCE_ID=\"5\" PAY_FORM=\"1\""},
        {2, 0, "1010", "KD_CODE=\"1010\" PAY_FORM=\"3\" SEND_DATE=\"01.12.2026\""},
        {3, 0, "Ab", "KD_CODE=\"102\" PURPOSEFULGRANT_FSOURCE_ID=\"15\" ORDER_FORM=\"2\" CONTROLFK_FLAG=\"1\""},
        {4, 0, "0", "BLOCK_FLAG=\"1\" COFINANCING=\"1\""},
    };
    struct TCase {
        const char* What;
        std::function<void(TPurposefulGrantTreeForm&)> Set;
        const char* Codes; // the codes left, in order
    };
    // The codes are expected in sorted order, with "0" first although its row comes last. The list
    // filters match whole entries: the source "5" must not bring in the row with 15. The export
    // switch at 0 with no date given leaves nothing.
    const TCase cases[] = {
        {"nothing", [](auto&) {}, "0 101 1010 Ab"},
        {"KD list", [](auto& t) { t.edtKD->SetValue(rtl::Variant("101,102"), "101,102"); }, "101 Ab"},
        {"code equal", [](auto& t) { t.edtCode->SetText("101"); }, "101"},
        {"code begins",
         [](auto& t) {
             t.edtCode->SetText("101");
             t.cbbCode->SetItemIndex(1);
         },
         "101 1010"},
        {"code ends, longer text",
         [](auto& t) {
             // The text is longer than every code shorter than four characters, so a comparison of
             // endings must not reach back past the start of the code.
             t.edtCode->SetText("x101");
             t.cbbCode->SetItemIndex(2);
         },
         ""},
        {"code ends",
         [](auto& t) {
             // 1010 ends in "10", while 101 ends in "01" and is dropped, although it contains the
             // text.
             t.edtCode->SetText("10");
             t.cbbCode->SetItemIndex(2);
         },
         "1010"},
        {"code case",
         [](auto& t) {
             // "ab" must not find "Ab": letter case counts.
             t.edtCode->SetText("ab");
             t.cbbCode->SetItemIndex(3);
         },
         ""},
        {"description whole", [](auto& t) { t.edtDescrFlt->SetText("Код 10"); }, ""},
        {"source", [](auto& t) { t.edtFSource->SetValue(rtl::Variant("5"), "5"); }, "101"},
        {"source list", [](auto& t) { t.edtFSource->SetValue(rtl::Variant("15,7"), "15,7"); }, "Ab"},
        {"order", [](auto& t) { t.rgOrderForm->SetItemIndex(2); }, "Ab"},
        {"order not given", [](auto& t) { t.rgOrderForm->SetItemIndex(0); }, "0 101 1010"},
        {"control", [](auto& t) { t.rgControlFK->SetItemIndex(1); }, "Ab"},
        {"blocked no", [](auto& t) { t.rgBlock->SetItemIndex(2); }, "101 1010 Ab"},
        {"co-financed", [](auto& t) { t.rgCofinancing->SetItemIndex(1); }, "0"},
        {"exported", [](auto& t) { t.rgExport->SetItemIndex(1); }, "1010"},
        {"not exported", [](auto& t) { t.rgExport->SetItemIndex(2); }, "0 101 Ab"},
        {"export date, empty", [](auto& t) { t.rgExport->SetItemIndex(0); }, ""},
        {"form boxes",
         [](auto& t) {
             // Ticked boxes widen each other: forms 1 and 3 together leave both 101 and 1010. The
             // rows without a form are dropped as soon as a box is ticked.
             t.chkPayForm[1]->SetChecked(true);
             t.chkPayForm[3]->SetChecked(true);
         },
         "101 1010"},
    };
    TPurposefulGrantTreeForm& tree = Open(rows);
    for (const TCase& c : cases) {
        // One tree serves all the cases, so the filters are put back to "all" each time; otherwise
        // a case would inherit the controls set by those before it.
        tree.actRestoreFilterExecute(nullptr);
        c.Set(tree);
        tree.FilterChanged(nullptr);
        std::string codes;
        // Only the top level is walked, which is enough because each row of this fixture has no
        // parent.
        for (vcl::TTreeNode* n = tree.TreeView->Items().GetFirstNode(); n; n = n->GetNextSibling())
            codes += (codes.empty() ? "" : " ") + static_cast<TPurposefulGrantNode*>(n)->FieldText();
        EXPECT_EQ(codes, c.Codes) << c.What;
    }
}

TEST_F(PurposefulGrantTreeTest, TheFirstFilterIsTheFormsPresetAndParametersPresetTheSwitches)
{
    server.AppServer().LoadDataText(Data({{1, 0, "1"}}), "purposefulgrants");
    // The window is opened directly, because Open would put the filters to "all" and wipe out the
    // preset. A flag of 1 selects the position 1 and a flag of 0 the position 2, while the
    // unusable 7 leaves its switch at 0.
    obj = OpenModule("PURPOSEFULGRANT", "COFINANCING=1,FKCONTROL=7,BLOCK_FLAG=0,KD_CODE=101");
    auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
    EXPECT_EQ(tree.rgCofinancing->ItemIndex(), 1);
    EXPECT_EQ(tree.rgControlFK->ItemIndex(), 0);
    EXPECT_EQ(tree.rgBlock->ItemIndex(), 2);
    EXPECT_EQ(tree.edtKD->Text(), "101");
    EXPECT_EQ(tree.rgExport->ItemIndex(), 0);
    EXPECT_EQ(tree.rgOrderForm->ItemIndex(), 0);
    // The preset lets no row through: the export switch stands at 0 without a date, and the row is
    // not co-financed either.
    EXPECT_EQ(tree.TreeView->Items().Count(), 0);
}

TEST_F(PurposefulGrantTreeTest, AnotherBudgetsTreeReadsThatBudgetsRows)
{
    std::string data = Data({{1, 0, "1"}});
    // Data writes budget 12 only, so the row of budget 13 is inserted into the finished text
    // before its closing tag.
    data.insert(data.find("</DATA>"),
                "<ROW ID=\"2\" VERSION=\"1\" PARENT_ID=\"\" BUDGET_ID=\"13\" CODE=\"2\" DESCRIPTION=\"Код 2\"/>");
    server.AppServer().LoadDataText(data, "purposefulgrants");
    // An unreadable or negative budget falls back to the current one, 12, instead of giving an
    // empty tree.
    for (const auto& [params, outline, budget] : std::vector<std::tuple<std::string, std::string, std::int64_t>>{
             {"BUDGET_ID=13", "2 Код 2", 13}, {"BUDGET_ID=x", "1 Код 1", 12}, {"BUDGET_ID=-4", "1 Код 1", 12}}) {
        obj = OpenModule("PURPOSEFULGRANT", params);
        auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
        tree.actRestoreFilterExecute(nullptr);
        EXPECT_EQ(tree.Budget(), budget) << params;
        EXPECT_EQ(TreeOutline(*tree.TreeView), outline) << params;
        // The current budget's tree works on the shared store of the client module; the tree of
        // another budget must have a store of its own, so that foreign rows do not get into the
        // shared one.
        EXPECT_EQ(tree.cds->DataStore() == &product::ClientDM().PurposefulGrants(), budget == 12) << params;
        kernel->CloseAll();
    }
}

// ---- deleting --------------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTreeTest, OnlyALeafOfAnEditableWindowMayBeDeletedAndNeverTheCodeZero)
{
    const std::vector<TRow> rows = {{1, 0, "1"}, {2, 1, "12"}, {3, 0, "0"}};
    struct TCase {
        const char* Params;
        int Node;
        bool Allowed;
    };
    // Node 2 is the only leaf that may go: 1 has a child, and 3 is a leaf but has the code "0".
    // The window is locked by "FALSE" in capitals only; the lower-case spelling leaves it
    // editable.
    const TCase cases[] = {
        {"", 2, true}, {"", 1, false}, {"", 3, false}, {"EDITABLE=FALSE", 2, false}, {"EDITABLE=false", 2, true},
    };
    for (const TCase& c : cases) {
        TPurposefulGrantTreeForm& tree = Open(rows, c.Params);
        ASSERT_TRUE(tree.SelectItem(c.Node));
        // The update is called by hand, so that Enabled reflects the node just selected.
        tree.DeleteActionUpdate();
        EXPECT_EQ(tree.DeleteAction->Enabled(), c.Allowed) << c.Params << " node " << c.Node;
        kernel->CloseAll();
    }
    // With this access the leaf that could be deleted in the first case is refused too, so the
    // user's rights count beside the window's parameter.
    server.AppServer().SetAccess("PURPOSEFULGRANT", 2);
    deskpack::SysDM().Refresh();
    TPurposefulGrantTreeForm& tree = Open(rows);
    ASSERT_TRUE(tree.SelectItem(2));
    EXPECT_FALSE(tree.CanDeleteSelected());
}

TEST_F(PurposefulGrantTreeTest, DeletingALeafAsksAndSendsTheRequest)
{
    TPurposefulGrantTreeForm& tree = Open({{1, 0, "1"}, {2, 1, "12"}});
    ASSERT_TRUE(tree.SelectItem(2));
    // The question and its answer have to be registered before the button is pressed. The text is
    // made of the code and the description of the selected node.
    ExpectMessage("Удалить \"12 Код 12\"?", vcl::IDYES);
    Press(tree, "DeleteAction");
    EXPECT_EQ(RequestsTo("REFERENCE", "delete").size(), 1u);
    EXPECT_EQ(TreeOutline(*tree.TreeView), "1 Код 1");
}

// ---- the detail tabs -------------------------------------------------------------------------------------

TEST_F(PurposefulGrantTreeTest, TheActiveTabIsLoadedForTheSelectedCode)
{
    // The sample codes: 24001 with two acts and two pairs.
    obj = OpenModule("PURPOSEFULGRANT");
    auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
    tree.actRestoreFilterExecute(nullptr);
    // Opening the window may have sent requests of its own; clearing them leaves those that the
    // selection causes.
    server.ClearRequests();
    ASSERT_TRUE(tree.SelectItem(24001));
    EXPECT_EQ(tree.LawActIDList(), (std::vector<std::string>{"24101", "24102"}));
    EXPECT_EQ(tree.cdsLawAct_->RecordCount(), 2);
    // The amounts and the pairs belong to tabs that are not active, so selecting a code must not
    // ask the server for them.
    EXPECT_TRUE(RequestsTo("REFERENCE", "get_amounts").empty());
    EXPECT_TRUE(RequestsTo("REFERENCE", "get_exp_kbk_list").empty());

    tree.pg->SetActivePage(tree.tsKBK);
    tree.pgChange(nullptr);
    EXPECT_EQ(tree.cdsKBK->RecordCount(), 2);

    tree.pg->SetActivePage(tree.tsExecuting);
    tree.pgChange(nullptr);
    // The second call is deliberate: once the node is marked as loaded, returning to the tab sends
    // no further request.
    tree.pgChange(nullptr);
    EXPECT_EQ(RequestsTo("REFERENCE", "get_amounts").size(), 1u);
    EXPECT_TRUE(Node(tree, 24001)->AmountsLoaded);
    // A rebuild refills the node, so its amounts are read again.
    tree.FilterChanged(nullptr);
    EXPECT_EQ(RequestsTo("REFERENCE", "get_amounts").size(), 2u);
}

TEST_F(PurposefulGrantTreeTest, TheRemaindersAreComputedFromTheAmounts)
{
    server.AppServer().LoadDataText(
        R"(<DATA book="PURPOSEFULGRANTAMOUNT"><ROW ID="1" PURPOSEFULGRANT_ID="1" CHARGE_AMOUNT="500" )"
        R"(DISTRIB_RSV_AMOUNT="20" DISTRIB_AMOUNT="100" OUT_AMOUNT="50" OUT_RSV_AMOUNT="10"/></DATA>)",
        "amounts");
    TPurposefulGrantTreeForm& tree = Open({{1, 0, "1"}});
    // The tab is made active before the code is selected, because the amounts are read only for
    // the tab in front.
    tree.pg->SetActivePage(tree.tsExecuting);
    ASSERT_TRUE(tree.SelectItem(1));
    tree.pgChange(nullptr);
    // Charged less distributed and its reserve: 500 - 100 - 20 = 380.
    EXPECT_EQ(tree.eRemAmount->GetAsString(), "380");
    // Distributed with its reserve less paid out with its own: 100 + 20 - 50 - 10 = 60.
    EXPECT_EQ(tree.edtOutRemAmount->GetAsString(), "60");
    // Charged less paid out and its reserve: 500 - 50 - 10 = 440, which is also the sum of the
    // other two remainders.
    EXPECT_EQ(tree.edtChargeRemAmount->GetAsString(), "440");
}

TEST_F(PurposefulGrantTreeTest, ActsNameEveryIssuingBodyOfTheirOwnList)
{
    obj = OpenModule("PURPOSEFULGRANT");
    auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
    tree.actRestoreFilterExecute(nullptr);
    // 24004 holds the act 24103 issued by the bodies 1 and 2.
    ASSERT_TRUE(tree.SelectItem(24004));
    // The cursor has to stand on the act before its fields are read. A failed search ends the
    // test, so that the captions of some other act are not compared.
    ASSERT_TRUE(tree.cdsLawAct_->Locate("ID", rtl::Variant(24103LL)));
    EXPECT_EQ(tree.cdsLawAct_->FieldByName("PL_LAWWRITER_CAPTION").AsString(),
              planning::PlanningDM().LawWriterCaptions("1,2"));
}

// The legal acts' columns: the act's own date after its issuing bodies,
// apart from the dates it is in force.
TEST_F(PurposefulGrantTreeTest, AnActShowsTheDateItWasPassedBesideTheDatesItIsInForce)
{
    obj = OpenModule("PURPOSEFULGRANT");
    auto& tree = dynamic_cast<TPurposefulGrantTreeForm&>(WindowOf(obj.Get()));
    tree.actRestoreFilterExecute(nullptr);
    ASSERT_TRUE(tree.SelectItem(24001));
    ASSERT_TRUE(tree.cdsLawAct_->Locate("ID", rtl::Variant(24101LL)));
    // The act's own date and its start date differ in this sample, so a column bound to the wrong
    // one of them would be noticed.
    EXPECT_EQ(tree.cdsLawAct_->FieldByName("ACT_DATE").DisplayText(), "15.12.2025");
    EXPECT_EQ(tree.cdsLawAct_->FieldByName("START_DATE").DisplayText(), "01.01.2026");
    const grid::TGridColumns& columns = tree.fr_LawAct->Grid->Columns();
    std::vector<std::string> titles;
    // Hidden columns are passed over, so the list below fixes just what the user sees, including
    // the order from left to right.
    for (int i = 0; i < columns.Count(); ++i)
        if (columns[i].Visible())
            titles.push_back(columns[i].Title().Caption);
    EXPECT_EQ(titles, (std::vector<std::string>{"Тип", "Органы, издающие документ", "Дата", "Номер", "Заголовок",
                                                "Дата вступления в силу", "Срок действия"}));
}

} // namespace
