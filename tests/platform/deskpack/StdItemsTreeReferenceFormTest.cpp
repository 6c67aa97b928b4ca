// The tree window: nodes from the rows, selection by ID, moving a node
// under another parent through the server, choosing nodes.
#include "WindowTestSupport.h"

#include "platform/nucpack/NError.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// Smallest tree that can be filled: the base class does the loading, selecting and moving, and
// this one only says which column is the node text and which node is barred. Fills counts the
// FillTree calls, so a test can tell a refill from a mere change of selection.
class TTestTree : public deskpack::TStdItemsTreeReferenceForm {
public:
    // The store has to be attached before Init, because Init already loads and fills: Fills is 1
    // right after it.
    explicit TTestTree(nucpack::TNDataStore* store) { cds->SetDataStore(store); }
    int Fills = 0;
    // The fixture's IDs run from 1 to 4, so the initial 0 bars none of them and the base class
    // alone decides.
    std::int64_t Unselectable = 0;
    void FillTree() override
    {
        ++Fills;
        BuildTreeFromDataSet("NAME");
    }
    // The override can only narrow the base answer. The cast gives null for a null or foreign
    // node, and the check of n comes before ID() is read, so such a node is refused.
    bool CanSelectItem(vcl::TTreeNode* node) override
    {
        auto* n = dynamic_cast<deskpack::TStdRefTreeNode*>(node);
        return TStdItemsTreeReferenceForm::CanSelectItem(node) && n && n->ID() != Unselectable;
    }
    using TStdItemsTreeReferenceForm::CanSelectItem;
};

// The constructor prepares the schema and the canned rows, and OpenTree then creates the window. A
// test that needs other answers sets them on Kernel before the step that asks for them.
class TreeTest : public ::testing::Test, public TWindowTest {
protected:
    TreeTest()
    {
        store->SetProviderName("TERR");
        store->AddField("ID", nucpack::ftLargeint);
        store->AddField("PARENT_ID", nucpack::ftLargeint);
        store->AddField("VERSION", nucpack::ftLargeint);
        store->AddField("NAME", nucpack::ftString, 100);
        store->SetKeyFields("ID");
        // Two roots: the chain 1 > 2 > 3, and 4 alone. A row without PARENT_ID becomes a root.
        // Versions 3 and 2 on rows 2 and 4 make a node that took another row's version stand out.
        Kernel.Answer("DATASTORE/TERR", R"(<DATA>
            <ROW ID="1" VERSION="1" NAME="Россия"/>
            <ROW ID="2" PARENT_ID="1" VERSION="3" NAME="Москва"/>
            <ROW ID="3" PARENT_ID="2" VERSION="1" NAME="Тверской"/>
            <ROW ID="4" VERSION="2" NAME="Казахстан"/>
        </DATA>)");
    }
    // The form works on the fixture's store through a plain pointer, so it is destroyed here while
    // the store surely exists, not whenever the last count on the reference goes. The reference is
    // null in a test that never opened the tree.
    ~TreeTest() override
    {
        if (reference)
            reference->Window.reset();
    }
    void OpenTree(const std::string& params = {})
    {
        // The reference takes ownership of the form below, so tree is a borrowed pointer, valid as
        // long as reference->Window holds the form.
        auto form = vcl::CreateForm<TTestTree>(store.get());
        tree = form.get();
        reference = com::MakeComObject<TFakeReference>();
        reference->Init(&Kernel, opener->AsObject(), "TERR", "TerrRef", params);
        reference->Window = std::move(form);
        // The form is already in reference->Window when it loads. Both Init calls get the same
        // params, so window and reference agree on a setting such as MULTISELECT=1.
        tree->Init("TERR", reference->AsObject(), params, true);
    }

    vcl::TOwnedPtr<nucpack::TNDataStore> store = vcl::MakeComponent<nucpack::TNDataStore>();
    com::ComPtr<TFakeModule> opener = MakeModule("OPENER");
    com::ComPtr<TFakeReference> reference;
    TTestTree* tree = nullptr;
};

TEST_F(TreeTest, InitFillsNodesKeepingIDAndVersionUnderTheirParents)
{
    OpenTree();
    EXPECT_EQ(tree->Fills, 1);
    // PARENT_ID comes first in the index, which keeps the children of one parent together, ordered
    // by ID.
    EXPECT_EQ(tree->cds->IndexFields(), "PARENT_ID;ID");
    ASSERT_EQ(tree->TreeView->Items().Count(), 4);
    deskpack::TStdRefTreeNode* moscow = tree->FindNode(2);
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->Text(), "Москва");
    EXPECT_EQ(moscow->Version(), 3);
    EXPECT_EQ(moscow->VarID().AsInt64(), 2);
    ASSERT_TRUE(moscow->Parent());
    EXPECT_EQ(static_cast<deskpack::TStdRefTreeNode*>(moscow->Parent())->ID(), 1);
    EXPECT_FALSE(tree->FindNode(4)->Parent());
    // An unknown ID gives null and no exception; the delete test relies on this to see that a node
    // is gone.
    EXPECT_EQ(tree->FindNode(99), nullptr);
}

TEST_F(TreeTest, SelectItemSelectsByIDAndRefreshKeepsIt)
{
    OpenTree();
    EXPECT_EQ(tree->GetID(), 0);
    // Node 1 is collapsed on purpose: selecting its grandchild 3 has to open it again.
    tree->FindNode(1)->SetExpanded(false);
    EXPECT_TRUE(tree->SelectItem(3));
    EXPECT_EQ(tree->GetID(), 3);
    EXPECT_TRUE(tree->FindNode(1)->Expanded()) << "parents are expanded";
    // A failed search returns false and leaves the earlier selection, here 3, in place.
    EXPECT_FALSE(tree->SelectItem(42));
    EXPECT_EQ(tree->GetID(), 3);
    tree->RefreshTree();
    // The second fill shows that the tree was filled anew, so the selection had to be found again
    // by its ID.
    EXPECT_EQ(tree->Fills, 2);
    EXPECT_EQ(tree->GetID(), 3);
    EXPECT_NE(tree->TreeView->Selected(), nullptr);
}

TEST_F(TreeTest, ChangeParentMovesTheNodeThroughTheServer)
{
    OpenTree();
    Kernel.Answer("REFERENCE/change_parent", R"(<RESULT ID="3" VERSION="2"/>)");
    // The request carries the version the row was loaded with, 1. The answer's version, 2, must
    // reach both the node and the store row; otherwise the next change would send an outdated one.
    tree->ChangeParent(tree->FindNode(3), tree->FindNode(4));
    auto requests = Kernel.RequestsOf("REFERENCE/change_parent");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].getAttribute("ref_name"), "TERR");
    EXPECT_EQ(requests[0].getAttribute("ID"), "3");
    EXPECT_EQ(requests[0].getAttribute("VERSION"), "1");
    EXPECT_EQ(requests[0].getAttribute("PARENT_ID"), "4");
    deskpack::TStdRefTreeNode* node = tree->FindNode(3);
    EXPECT_EQ(node->Version(), 2);
    EXPECT_EQ(static_cast<deskpack::TStdRefTreeNode*>(node->Parent())->ID(), 4);
    int index = -1;
    ASSERT_TRUE(store->FindKey("KEY", {rtl::Variant(3)}, index));
    EXPECT_EQ(store->GetAsString(index, "PARENT_ID"), "4");
    EXPECT_EQ(store->GetAsString(index, "VERSION"), "2");

    // To the top level: PARENT_ID empty.
    Kernel.Answer("REFERENCE/change_parent", R"(<RESULT ID="2" VERSION="4"/>)");
    // A null parent means the top level. It travels as an empty attribute but is stored as a real
    // null, as in a root that came from the server.
    tree->ChangeParent(tree->FindNode(2), nullptr);
    EXPECT_EQ(Kernel.RequestsOf("REFERENCE/change_parent").back().getAttribute("PARENT_ID"), "");
    EXPECT_FALSE(tree->FindNode(2)->Parent());
    ASSERT_TRUE(store->FindKey("KEY", {rtl::Variant(2)}, index));
    EXPECT_TRUE(store->IsNull(index, store->GetFieldIndex("PARENT_ID")));
}

TEST_F(TreeTest, ChangeParentRefusesACycleAndTheServersRefusalLeavesTheTree)
{
    OpenTree();
    // Node 3 lies under 2, and 2 under 1, so putting 1 under 3 would close a ring. A node as its
    // own parent is the shortest such ring.
    EXPECT_THROW(tree->ChangeParent(tree->FindNode(1), tree->FindNode(3)), nucpack::ENError);
    EXPECT_THROW(tree->ChangeParent(tree->FindNode(2), tree->FindNode(2)), nucpack::ENError);
    // The cycle check runs before the server is asked, so neither attempt sent a request.
    EXPECT_TRUE(Kernel.RequestsOf("REFERENCE/change_parent").empty());

    Kernel.Refuse("REFERENCE/change_parent", "Запись была изменена другим пользователем. Обновите данные.");
    EXPECT_THROW(tree->ChangeParent(tree->FindNode(3), tree->FindNode(4)), rtl::Exception);
    // Parent 2 and version 1 are the loaded values: nothing in the tree may change before the
    // server has agreed.
    EXPECT_EQ(static_cast<deskpack::TStdRefTreeNode*>(tree->FindNode(3)->Parent())->ID(), 2);
    EXPECT_EQ(tree->FindNode(3)->Version(), 1);
}

TEST_F(TreeTest, SelectHandsTheSelectedNodeBackUnlessItMayNotBeChosen)
{
    OpenTree();
    tree->Unselectable = 1;
    tree->SelectItem(1);
    vcl::user::Execute(*tree->SelectAction);
    EXPECT_TRUE(opener->Received.empty()) << "CanSelectItem refused the node";
    tree->SelectItem(2);
    vcl::user::Execute(*tree->SelectAction);
    ASSERT_EQ(opener->Received.size(), 1u);
    EXPECT_EQ(opener->Received[0].SenderName, "TerrRef");
    EXPECT_FALSE(tree->Visible());
    // The reference still answers for the chosen row after the window has been hidden, which is
    // when an opener reads it.
    rtl::Variant name;
    com::OleCheck(reference->Get_FieldValues("NAME", &name));
    EXPECT_EQ(rtl::VarToStr(name), "Москва");
}

TEST_F(TreeTest, MultiSelectChecksPreselectedNodesAndHandsBackTheChecked)
{
    OpenTree("MULTISELECT=1");
    EXPECT_TRUE(tree->GetIsRefMultiSelect());
    EXPECT_TRUE(tree->TreeView->CheckBoxes());
    // ID 77 is not in the tree. It is passed over, and the result is true because the other two
    // were found.
    EXPECT_TRUE(tree->SelectRows(rtl::VarArrayOf({rtl::Variant(4), rtl::Variant(2), rtl::Variant(77)})));
    EXPECT_TRUE(tree->FindNode(4)->Checked());
    EXPECT_TRUE(tree->FindNode(2)->Checked());
    EXPECT_FALSE(tree->FindNode(1)->Checked());
    // Node 4 stays checked but is now barred, so of the checked nodes 4 and 2 only 2 is handed
    // back: the check is repeated when the rows are collected.
    tree->Unselectable = 4;
    const rtl::Variant rows = tree->GetSelectedRows();
    ASSERT_EQ(rows.AsArray().size(), 1u);
    EXPECT_EQ(rows.AsArray()[0].AsInt64(), 2);
    // A new preselection unchecks the earlier one.
    EXPECT_TRUE(tree->SelectRows(rtl::Variant("3")));
    EXPECT_FALSE(tree->FindNode(2)->Checked());
    tree->Unselectable = 0;
    vcl::user::Execute(*tree->SelectAction);
    rtl::Variant ids;
    com::OleCheck(reference->Get_FieldValues("ID", &ids));
    EXPECT_EQ(rtl::VarToStr(ids), "3");
}

TEST_F(TreeTest, NewRecordGetsTheSelectedNodeAsParentAndTheAnswerRebuildsTheTree)
{
    OpenTree();
    tree->SelectItem(2);
    // The empty handler gives the document no window, so the test plays the card itself.
    Kernel.OnNewDocument = [](TFakeDocument&) {};
    tree->NewRecord();
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ChildName, "Insert");
    xml::Element rec = xml::LoadXMLDocument(Kernel.LastDocument->Records.at(0)).documentElement();
    EXPECT_EQ(rec.getAttribute("PARENT_ID"), "2");
    EXPECT_EQ(rec.getAttribute("DocAction"), "Insert");

    // The card answers with the saved record.
    Kernel.LastDocument->Records.push_back(R"(<TERR ID="5" PARENT_ID="2" VERSION="1" NAME="Арбат"/>)");
    // The event makes the tree take the last record put on the document: row 5 joins the store,
    // appears under node 2 and becomes the selected one.
    Kernel.LastDocument->DispatchEvent(0, rtl::Variant());
    ASSERT_TRUE(tree->FindNode(5));
    EXPECT_EQ(tree->GetID(), 5);
    EXPECT_EQ(static_cast<deskpack::TStdRefTreeNode*>(tree->FindNode(5)->Parent())->ID(), 2);
}

TEST_F(TreeTest, DeleteAsksWithTheNodesTextAndRemovesItsRow)
{
    OpenTree();
    tree->SelectItem(3);
    Kernel.Answer("REFERENCE/delete", "<RESULT/>");
    // The question quotes the node's text, and the expected answer has to be queued before
    // DeleteRecord asks.
    User.ExpectMessage("Удалить \"Тверской\"?", vcl::IDYES);
    tree->DeleteRecord();
    User.Verify();
    auto deletes = Kernel.RequestsOf("REFERENCE/delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].getAttribute("VERSION"), "1");
    EXPECT_EQ(tree->FindNode(3), nullptr);
    EXPECT_EQ(store->GetRecordCount(), 3);
}

TEST_F(TreeTest, DraggingMovesANodeOnlyWhenTheTreeAllowsIt)
{
    OpenTree();
    EXPECT_FALSE(tree->AllowDrag()) << "off unless the book allows it";
    // With dragging off the drop is turned down with false, not with an exception, and no request
    // is sent.
    EXPECT_FALSE(tree->DragDropNode(tree->FindNode(3), tree->FindNode(4)));
    EXPECT_TRUE(Kernel.RequestsOf("REFERENCE/change_parent").empty());

    tree->SetAllowDrag(true);
    Kernel.Answer("REFERENCE/change_parent", R"(<RESULT ID="3" VERSION="2"/>)");
    EXPECT_TRUE(tree->DragDropNode(tree->FindNode(3), tree->FindNode(4)));
    EXPECT_EQ(static_cast<deskpack::TStdRefTreeNode*>(tree->FindNode(3)->Parent())->ID(), 4);
    EXPECT_FALSE(tree->DragDropNode(tree->FindNode(4), tree->FindNode(4))) << "onto itself is no move";
    // Node 3 now hangs under 4, so dropping 4 on 3 would make a cycle. That raises, while a drop
    // onto itself merely returns false.
    EXPECT_THROW(tree->DragDropNode(tree->FindNode(4), tree->FindNode(3)), nucpack::ENError);
    EXPECT_EQ(Kernel.RequestsOf("REFERENCE/change_parent").size(), 1u);
}

TEST_F(TreeTest, TheFilterPanelShowsOnlyForATreeThatFiltersAndRestoringEmptiesIt)
{
    OpenTree();
    EXPECT_FALSE(tree->pnl_StdListFilter->Visible());
    EXPECT_FALSE(tree->act_RestoreFilter->Visible());
    EXPECT_FALSE(tree->FilterPnlAction->Visible());
    // The tree owns the edit and frees it; SetParent puts it on the panel, where restoring the
    // filter looks for controls to empty.
    auto* edit = new vcl::TEdit(tree);
    edit->SetParent(tree->pnl_StdListFilter);
    tree->ShowFilterPanel();
    EXPECT_TRUE(tree->pnl_StdListFilter->Visible());
    EXPECT_TRUE(tree->FilterPnlAction->Checked());
    vcl::user::Execute(*tree->FilterPnlAction);
    EXPECT_FALSE(tree->pnl_StdListFilter->Visible());
    vcl::user::Execute(*tree->FilterPnlAction);
    EXPECT_TRUE(tree->pnl_StdListFilter->Visible());

    edit->SetText("Моск");
    // Only the difference counts: one restore must cause exactly one more fill, whatever happened
    // before.
    const int fills = tree->Fills;
    vcl::user::Execute(*tree->act_RestoreFilter);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(tree->Fills, fills + 1) << "the filter is applied again";
}

} // namespace
