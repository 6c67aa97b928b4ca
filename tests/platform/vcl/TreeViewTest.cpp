// Tree views: building, moving, deleting, selecting, sorting, node classes.
#include "VclTestSupport.h"

#include "platform/vcl/ComCtrls.h"

namespace vcl::test {
namespace {

// One dot per level before each text and a space after it, the last one included. Expected strings
// therefore end in a space.
std::string Outline(const TTreeNodes& items)
{
    std::string out;
    for (TTreeNode* n = items.GetFirstNode(); n; n = n->GetNext())
        out += std::string(static_cast<std::size_t>(n->Level()), '.') + n->Text() + " ";
    return out;
}

class Tree : public FormFixture {
protected:
    TTreeView* tree = nullptr;
    TTreeNode *russia = nullptr, *moscow = nullptr, *tver = nullptr, *kazakhstan = nullptr;
    void SetUp() override
    {
        FormFixture::SetUp();
        tree = Add<TTreeView>("tvTerritory");
        russia = tree->Items().AddObject(nullptr, "Россия", nullptr);
        russia->SetDataInt(643);
        moscow = tree->Items().AddChild(russia, "Москва");
        tver = tree->Items().AddChild(russia, "Тверь");
        // Add takes a sibling, not a parent: the new node goes to the end of the level that holds
        // the given one. The tests count on the resulting order of four nodes, with indexes 0 to
        // 3.
        kazakhstan = tree->Items().Add(russia, "Казахстан");
        kazakhstan->SetDataInt(398);
    }
};

TEST_F(Tree, BuildsInDepthFirstOrderWithCountsAndNavigation)
{
    EXPECT_EQ(Outline(tree->Items()), "Россия .Москва .Тверь Казахстан ");
    EXPECT_EQ(tree->Items().Count(), 4);
    EXPECT_EQ(tree->Items().Item(2), tver);
    EXPECT_EQ(tver->AbsoluteIndex(), 2);
    EXPECT_EQ(russia->Count(), 2);
    EXPECT_EQ(russia->GetFirstChild(), moscow);
    EXPECT_EQ(moscow->GetNextSibling(), tver);
    EXPECT_EQ(tver->GetNextSibling(), nullptr);
    EXPECT_EQ(tver->GetNext(), kazakhstan);
    EXPECT_EQ(kazakhstan->GetPrev(), tver);
    EXPECT_EQ(tver->Parent(), russia);
    EXPECT_EQ(tree->Items().FindNodeByDataInt(398), kazakhstan);
    EXPECT_EQ(tree->Items().FindNodeByText("Тверь"), tver);
    // Insert puts the new node directly before the given one, while AddChildFirst takes the given
    // one as parent.
    tree->Items().Insert(moscow, "Владимир");
    tree->Items().AddChildFirst(kazakhstan, "Алматы");
    EXPECT_EQ(Outline(tree->Items()), "Россия .Владимир .Москва .Тверь Казахстан .Алматы ");
}

TEST_F(Tree, MoveToEachModeAndRefusesItsOwnSubtree)
{
    struct Case {
        TNodeAttachMode mode;
        const char* outline;
    } cases[] = {
        {TNodeAttachMode::naAddChild, "Россия .Москва Казахстан .Тверь "},
        {TNodeAttachMode::naAddChildFirst, "Россия .Москва Казахстан .Тверь "},
        {TNodeAttachMode::naAdd, "Россия .Москва Казахстан Тверь "},
        {TNodeAttachMode::naAddFirst, "Тверь Россия .Москва Казахстан "},
        {TNodeAttachMode::naInsert, "Россия .Москва Тверь Казахстан "},
    };
    for (const auto& c : cases) {
        // Each round starts by undoing the one before, so the cases do not depend on their order.
        // The two child modes give the same outline because the target has no other children.
        tver->MoveTo(moscow, TNodeAttachMode::naAdd); // back under Россия, last
        tver->MoveTo(kazakhstan, c.mode);
        EXPECT_EQ(Outline(tree->Items()), c.outline) << static_cast<int>(c.mode);
        EXPECT_EQ(tree->Items().Count(), 4);
    }
    // The target is a child of the node being moved. The refusal must leave the tree whole, which
    // the count after it checks.
    EXPECT_THROW(russia->MoveTo(moscow, TNodeAttachMode::naAddChild), rtl::EInvalidOperation);
    EXPECT_EQ(tree->Items().Count(), 4);
}

TEST_F(Tree, SelectionFiresChangingAndChangeAndFollowsDeletion)
{
    std::vector<std::string> log;
    bool allow = true;
    tree->OnChanging = [&](TObject*, TTreeNode* n, bool& a) {
        log.push_back("changing " + n->Text());
        // Writing false to the reference parameter refuses the new selection: the old one stays
        // and OnChange is not called.
        a = allow;
    };
    tree->OnChange = [&](TObject*, TTreeNode* n) { log.push_back("change " + (n ? n->Text() : std::string("-"))); };
    tree->SetSelected(tver);
    EXPECT_TRUE(russia->Expanded()) << "selecting a node shows it";
    allow = false;
    tree->SetSelected(moscow);
    EXPECT_EQ(tree->Selected(), tver);
    allow = true;
    tver->Delete();
    EXPECT_EQ(tree->Selected(), moscow);
    // The third entry is the refused attempt, with no change after it. The fourth comes from the
    // deletion: the deleted node had no next sibling, so its previous one was selected, and that
    // is reported without asking OnChanging first.
    EXPECT_EQ(log, (std::vector<std::string>{"changing Тверь", "change Тверь", "changing Москва", "change Москва"}));
    log.clear();
    tree->Items().Clear();
    EXPECT_EQ(tree->Items().Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_TRUE(log.empty()) << "clearing reports no selection changes";
}

TEST_F(Tree, TheFrameworkMakesItsOwnNodeClass)
{
    // The inherited constructors let the factory below pass the owning list straight on to the
    // base class.
    struct TRefNode : TTreeNode {
        using TTreeNode::TTreeNode;
        std::int64_t ID = 0;
    };
    // The hook must be set before the node is added. The four nodes made in SetUp keep the class
    // they were created with.
    tree->OnCreateNodeClass = [](TTreeNodes* owner) { return std::make_unique<TRefNode>(owner); };
    auto* node = dynamic_cast<TRefNode*>(tree->Items().AddChild(moscow, "Зеленоград"));
    ASSERT_NE(node, nullptr);
    node->ID = 77;
    EXPECT_EQ(node->Parent(), moscow);
    // The search returns a base class pointer to the same object, so the cast succeeds again and
    // the added field still has its value.
    EXPECT_EQ(dynamic_cast<TRefNode*>(tree->Items().FindNodeByText("Зеленоград"))->ID, 77);
}

TEST_F(Tree, SortsByTextOrByTheCallersOrder)
{
    // True includes the child levels. Here the top level changes its order, while the two children
    // were already sorted.
    tree->AlphaSort(true);
    EXPECT_EQ(Outline(tree->Items()), "Казахстан Россия .Москва .Тверь ");
    // The signs are turned round, so a smaller text goes after a larger one. The call names no
    // depth, and the outline shows that child levels are sorted as well.
    tree->CustomSort(
        [](TTreeNode* a, TTreeNode* b) { return a->Text() < b->Text() ? 1 : (a->Text() == b->Text() ? 0 : -1); });
    EXPECT_EQ(Outline(tree->Items()), "Россия .Тверь .Москва Казахстан ");
}

TEST_F(Tree, ExpandingMayBeRefused)
{
    // The flag is set on each call, so only this one node is refused and others would be let
    // through.
    tree->OnExpanding = [](TObject*, TTreeNode* n, bool& allow) { allow = n->Text() != "Россия"; };
    russia->Expand();
    EXPECT_FALSE(russia->Expanded());
    tree->OnExpanding = nullptr;
    // With the handler removed the same node expands, so the earlier refusal left nothing behind.
    tree->FullExpand();
    EXPECT_TRUE(russia->Expanded());
    EXPECT_FALSE(moscow->Expanded()) << "a node without children does not expand";
}

} // namespace
} // namespace vcl::test
