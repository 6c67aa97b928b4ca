// The groups of units of measure and the stock exchanges as a user works
// with them: the group tree under its root (children read before their
// parent first), the protected root and groups 0 and 1, moving a group by
// dragging, the group card; the one-field book of exchanges.
#include "books/goods/StockExchange.h"
#include "books/goods/UnitGroupDocument_Form.h"
#include "books/goods/UnitGroupTree_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TreeOutline.h"

#include "platform/product/SimpleReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using goods::TfrmUnitGroupDocumentForm;
using goods::TfrmUnitGroupTreeForm;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// The fixture keeps the opened module or reference in a member, because the open helpers return
// only a plain C++ reference to the window. The counted pointer holds the owning object for the
// rest of the test.
class UnitGroupTest : public testsupport::TBookSession {
protected:
    // The cast is to a reference, so a window of another form throws std::bad_cast and ends the
    // test instead of passing on a null pointer.
    TfrmUnitGroupTreeForm& OpenTree()
    {
        module = OpenModule("UNIT_GROUP");
        return dynamic_cast<TfrmUnitGroupTreeForm&>(WindowOf(module.Get()));
    }
    // Shows the same tree form as a picker, opened through the reference interface. Show comes
    // before the window is taken. EXPECT_EQ does not stop on failure, because ASSERT_EQ cannot be
    // used in a function that returns a value.
    TfrmUnitGroupTreeForm& OpenPicker(const std::string& params = {})
    {
        ref = OpenReference("UNIT_GROUP", params);
        EXPECT_EQ(ref->Show(), com::S_OK);
        return dynamic_cast<TfrmUnitGroupTreeForm&>(WindowOf(ref.Get()));
    }
    // Walks the direct children in sibling order, so comparing the result checks their order as
    // well as which groups are there. The id must be in the tree, as the found node is used at
    // once.
    static std::vector<std::int64_t> ChildIDs(TfrmUnitGroupTreeForm& tree, std::int64_t id)
    {
        std::vector<std::int64_t> ids;
        for (vcl::TTreeNode* n = tree.FindNode(id)->GetFirstChild(); n; n = n->GetNextSibling())
            ids.push_back(dynamic_cast<deskpack::TStdRefTreeNode*>(n)->ID());
        return ids;
    }
    // Selects the node, then updates the three actions by hand so that the Enabled state a test
    // reads next belongs to this selection. A failed ASSERT_TRUE leaves this helper only, and the
    // calling test goes on.
    static void Select(TfrmUnitGroupTreeForm& tree, std::int64_t id)
    {
        ASSERT_TRUE(tree.SelectItem(id));
        for (vcl::TAction* a : {tree.EditAction, tree.DeleteAction, tree.SelectAction})
            a->Update();
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IReference> ref;
};

TEST_F(UnitGroupTest, EveryGroupHangsUnderTheRootAndChildrenReadBeforeTheirParentComeFirst)
{
    auto& tree = OpenTree();
    // Checked with ASSERT because the following lines take the first node to be the single root.
    ASSERT_EQ(tree.TreeView->Items().RootCount(), 1);
    auto* root = dynamic_cast<deskpack::TStdRefTreeNode*>(tree.TreeView->Items().GetFirstNode());
    EXPECT_EQ(root->Text(), "Группы единиц измерения");
    EXPECT_EQ(root->ID(), -1);
    // 3 and 5 wait for 10 and are moved under it the one read last first;
    // 12, read after it, follows.
    EXPECT_EQ(ChildIDs(tree, 10), (std::vector<std::int64_t>{5, 3, 12}));
    // The group whose parent is missing is at the root, as are the top groups.
    EXPECT_EQ(ChildIDs(tree, -1), (std::vector<std::int64_t>{0, 1, 2, 10, 11, 1900031201}));
    EXPECT_TRUE(tree.FindNode(10)->Expanded());
    EXPECT_TRUE(root->Expanded());
}

TEST_F(UnitGroupTest, TheRootAndTheGroupsZeroAndOneAreNeitherEditedNorDeletedNorMoved)
{
    auto& tree = OpenTree();
    struct Case {
        std::int64_t Id;
        bool Changeable;
    };
    // The changeable cases cover both depths: group 2 is directly under the root and group 12 is
    // under group 10.
    const Case cases[] = {{-1, false}, {0, false}, {1, false}, {2, true}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        Select(tree, c.Id);
        EXPECT_EQ(tree.EditAction->Enabled(), c.Changeable);
        EXPECT_EQ(tree.DeleteAction->Enabled(), c.Changeable);
        if (!c.Changeable) {
            // Drops the requests of earlier steps, so the emptiness check below speaks only of
            // this drop.
            server.ClearRequests();
            ExpectMessage("Некорректный перенос");
            // The drop handler is called directly. The target is the ordinary group 2 each time,
            // so the refusal can come only from the dragged node.
            deskpack::RunShowingErrors([&] { tree.TreeViewDragDrop(tree.FindNode(c.Id), tree.FindNode(2)); });
            EXPECT_TRUE(RequestsTo("REFERENCE", "change_parent").empty());
        }
    }
    EXPECT_EQ(testsupport::TreeOutline(*tree.TreeView).find("Единицы массы("), std::string::npos);
}

TEST_F(UnitGroupTest, DraggingAGroupMovesItUnderTheTargetOrToTheTopOnTheRoot)
{
    auto& tree = OpenTree();
    // The first argument is the dragged node and the second the target, so here 12 goes from under
    // 10 to under 11.
    tree.TreeViewDragDrop(tree.FindNode(12), tree.FindNode(11));
    auto moves = RequestsTo("REFERENCE", "change_parent");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(moves[0], "PARENT_ID"), "11");
    EXPECT_EQ(ChildIDs(tree, 11), (std::vector<std::int64_t>{12}));
    tree.TreeViewDragDrop(tree.FindNode(12), tree.FindNode(-1));
    moves = RequestsTo("REFERENCE", "change_parent");
    // The requests are not cleared between the two drags, so the second move is the second entry,
    // moves[1].
    ASSERT_EQ(moves.size(), 2u);
    // The root's ID of -1 is not sent. A move to the top goes out with an empty PARENT_ID, while
    // in the tree the node hangs under the root node.
    EXPECT_EQ(testsupport::RequestAttr(moves[1], "PARENT_ID"), "");
    EXPECT_EQ(tree.FindNode(12)->Parent(), tree.FindNode(-1));
}

TEST_F(UnitGroupTest, InSelectionTheRootIsNeitherChosenNorTicked)
{
    auto& tree = OpenPicker("MULTISELECT=1");
    // Nothing is ticked yet, so only the selected root could be chosen and the action must be off.
    Select(tree, -1);
    EXPECT_FALSE(tree.SelectAction->Enabled());
    // The handler answers through this flag. It starts as true, so a false afterwards can only
    // have been set by the handler; it is set to true again before the next call for the same
    // reason.
    bool allow = true;
    tree.TreeViewBeforeClickCheck(tree.FindNode(-1), allow);
    EXPECT_FALSE(allow);
    allow = true;
    tree.TreeViewBeforeClickCheck(tree.FindNode(11), allow);
    EXPECT_TRUE(allow);
    // A double click on the root chooses nothing.
    tree.TreeViewDblClick(tree.TreeView);
    EXPECT_TRUE(tree.Visible());
    // With a ticked group the root's selection does not stop the choice.
    tree.FindNode(11)->SetChecked(true);
    // SetChecked ticks the root from code, past the refusal tested above. The result must still
    // leave it out: with -1 and 11 ticked, the ID is "11".
    tree.FindNode(-1)->SetChecked(true);
    Select(tree, -1);
    EXPECT_TRUE(tree.SelectAction->Enabled());
    Press(tree, "SelectAction");
    EXPECT_EQ(rtl::VarToStr(tree.GetFieldValues("ID")), "11");
}

TEST_F(UnitGroupTest, TheGroupCardNeedsANameAndKeepsTheParentItWasGiven)
{
    auto& tree = OpenTree();
    // The group selected when the new card is opened becomes its parent, here 10, which later goes
    // out as PARENT_ID.
    Select(tree, 10);
    Press(tree, "NewAction");
    // An open card is found as a child of the module by key: "Insert" for a new record, "Edit_"
    // and the ID for an existing one.
    auto& card = dynamic_cast<TfrmUnitGroupDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_EQ(card.Caption(), "Новая группа единиц измерения");
    EXPECT_EQ(card.edtParent->Text(), "Метрические единицы");
    EXPECT_TRUE(card.edtParent->ReadOnly());
    EXPECT_EQ(card.lblCaption->Caption(), "Наименование:");
    ExpectMessage("Наименование");
    Press(card, "OKButton");
    // The refused card stays open, and the same window then takes the name and is confirmed again.
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    TypeInto(card, "edtCaption", "Единицы массы (малые)");
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "PARENT_ID"), "10");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "CAPTION"), "Единицы массы (малые)");
    // Group 10 began with 5, 3 and 12, so the saved group makes four without the tree being opened
    // again.
    EXPECT_EQ(ChildIDs(tree, 10).size(), 4u);

    Select(tree, 12);
    Press(tree, "EditAction");
    auto& edit = dynamic_cast<TfrmUnitGroupDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Edit_12").Get()));
    EXPECT_EQ(edit.Caption(), "Редактирование группы единиц измерения");
    EXPECT_EQ(edit.edtCaption->Text(), "Упаковочные единицы");
}

TEST_F(UnitGroupTest, StockExchangesAreOneNameOfAtMost255Characters)
{
    auto list = OpenModule("STOCKEXCHANGE");
    auto& form = dynamic_cast<product::TfrmSimpleReferenceList&>(WindowOf(list.Get()));
    EXPECT_EQ(form.Caption(), "Биржи");
    EXPECT_EQ(form.cds->RecordCount(), 5);
    Press(form, "NewAction");
    auto& card =
        dynamic_cast<product::TfrmSimpleReferenceDocument&>(WindowOf(testsupport::Child(list.Get(), "Insert").Get()));
    EXPECT_EQ(card.Caption(), "Биржа");
    // The field itself cuts the input: 300 typed characters leave 255 in the box before anything
    // is saved.
    TypeInto(card, "edtValue", std::string(300, 'x'));
    EXPECT_EQ(card.edtValue->Text(), std::string(255, 'x'));
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The book's name is an attribute of the request, while NAME belongs to the record inside it,
    // hence the two different readers.
    EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), "STOCKEXCHANGE");
    // size() counts bytes. That equals the number of characters here only because the text is
    // plain ASCII.
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "NAME").size(), 255u);
}

} // namespace
