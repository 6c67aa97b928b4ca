// Tree nodes at scale and against a plain model: wide and deep trees built,
// read, moved and freed; random edits compared with a list-of-lists model.
#include "VclTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>

#include "platform/vcl/ComCtrls.h"

namespace vcl::test {
namespace {

// Large enough to expose a linear search behind each index lookup: 200000 lookups of about 100000
// steps each would be some 20 billion steps.
constexpr int Wide = 200000;
// A method that recurses per level would need 100000 nested calls on such a chain and could
// exhaust the stack.
constexpr int Deep = 100000;

// A tree view of its own (no form), so that the test decides when it dies.
TOwnedPtr<TTreeView> NewTree()
{
    auto tree = MakeComponent<TTreeView>(nullptr);
    tree->SetName("tvScale");
    return tree;
}

// A chain: every node the only child of the one before. Returns the deepest.
TTreeNode* Chain(TTreeNodes& items, TTreeNode* top, int length)
{
    // A null start makes the first new node a top-level one, and a length of 0 returns the start
    // itself. Texts count from "0" and do not include the start node.
    TTreeNode* n = top;
    for (int i = 0; i < length; ++i)
        n = items.AddChild(n, std::to_string(i));
    return n;
}

TEST(TreeNodesScale, AWideLevelIsReadByIndexAndClearedLastFirst)
{
    auto tree = NewTree();
    TTreeNodes& items = tree->Items();
    items.BeginUpdate();
    for (int i = 0; i < Wide; ++i)
        items.Add(nullptr, std::to_string(i))->SetDataInt(i);
    items.EndUpdate();
    ASSERT_EQ(items.Count(), Wide);
    ASSERT_EQ(items.RootCount(), Wide);

    // Forwards, backwards and by node: index, Item and the node agree.
    for (int i = 0; i < Wide; ++i)
        ASSERT_EQ(items.Item(i)->DataInt(), i);
    // Steps of seven downwards, so that successive lookups are neither neighbours nor in rising
    // order.
    for (int i = Wide - 1; i >= 0; i -= 7)
        ASSERT_EQ(items[i]->DataInt(), i);
    int walked = 0;
    // On a flat level the next node in tree order is also the next sibling, so the number of steps
    // taken equals the node's index.
    for (TTreeNode* n = items.GetFirstNode(); n; n = n->GetNext(), ++walked)
        ASSERT_EQ(n->Index(), walked);
    EXPECT_EQ(walked, Wide);

    // Deleting the selected node in the middle selects its next sibling.
    std::vector<std::string> changes;
    tree->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n ? n->Text() : "-"); };
    tree->SetSelected(items.Item(Wide / 2));
    items.Item(Wide / 2)->Delete();
    // The first entry comes from SetSelected, the second from the deletion: "100000", then
    // "100001".
    EXPECT_EQ(changes, (std::vector<std::string>{std::to_string(Wide / 2), std::to_string(Wide / 2 + 1)}));
    // The gap closes: position 100000 now holds the node made as number 100001, and its index
    // follows the position, not the number.
    EXPECT_EQ(items.Item(Wide / 2)->DataInt(), Wide / 2 + 1);
    EXPECT_EQ(items.Item(Wide / 2)->Index(), Wide / 2);
    EXPECT_EQ(items.Count(), Wide - 1);

    std::int64_t expected = Wide - 1, wrong = 0, reported = 0;
    // Checks the order while it happens. The expected number starts at 199999 and falls by one per
    // node; after 100001 it would be 100000, the node already deleted, so it skips to 99999. A
    // next sibling still present would mean that the node was not the last of its level.
    tree->OnDeletion = [&](TObject*, TTreeNode* n) {
        ++reported;
        if (expected == Wide / 2)
            --expected; // deleted above
        if (n->DataInt() != expected-- || n->GetNextSibling())
            ++wrong;
    };
    items.Clear();
    EXPECT_EQ(reported, Wide - 1);
    EXPECT_EQ(wrong, 0) << "the last node goes first";
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.GetFirstNode(), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    // A node was still selected before the clearing, so the selection does become null, but
    // without a call of OnChange.
    EXPECT_EQ(changes.size(), 2u) << "clearing reports no selection change";
}

TEST(TreeNodesScale, ADeepChainIsBuiltWalkedMovedAndFreed)
{
    auto tree = NewTree();
    TTreeNodes& items = tree->Items();
    TTreeNode* top = items.AddChild(nullptr, "top");
    TTreeNode* deepest = Chain(items, top, Deep);
    // The start node counts too: 1 + 100000 nodes, with the start at level 0 and the deepest at
    // level 100000.
    ASSERT_EQ(items.Count(), Deep + 1);
    EXPECT_EQ(deepest->Level(), Deep);
    EXPECT_EQ(items.Item(Deep), deepest);
    EXPECT_EQ(deepest->AbsoluteIndex(), Deep);
    EXPECT_TRUE(deepest->HasAsParent(top));
    EXPECT_EQ(deepest->GetNext(), nullptr);

    // The middle of the chain, with the half below it, to the top level.
    TTreeNode* middle = items.Item(Deep / 2);
    ASSERT_EQ(middle->Level(), Deep / 2);
    // The destination lies inside the subtree being moved, which would close the chain into a
    // ring. The move must be refused before any link changes, since the same nodes are moved
    // properly next.
    EXPECT_THROW(middle->MoveTo(deepest, TNodeAttachMode::naAddChild), rtl::EInvalidOperation);
    middle->MoveTo(nullptr, TNodeAttachMode::naAdd);
    EXPECT_EQ(items.Count(), Deep + 1);
    EXPECT_EQ(items.RootCount(), 2);
    EXPECT_EQ(middle->Level(), 0);
    EXPECT_EQ(middle->Index(), 1);
    // The moved part holds nodes 50000 to 100000. Its top is now at level 0, so the deepest node
    // is at 100000 - 50000 = 50000.
    EXPECT_EQ(deepest->Level(), Deep - Deep / 2);
    // The absolute index of the moved node does not change: 50000 nodes, 0 to 49999, still come
    // before it in tree order, now as a separate root's subtree.
    EXPECT_EQ(items.Item(Deep / 2), middle) << "the upper half comes first";
    EXPECT_EQ(items.Item(Deep / 2)->GetPrev()->Level(), Deep / 2 - 1);

    // And back under the upper half's deepest node: one chain again.
    TTreeNode* upperEnd = middle->GetPrev();
    // The new parent has no children, so adding first or last gives the same place here.
    middle->MoveTo(upperEnd, TNodeAttachMode::naAddChildFirst);
    EXPECT_EQ(items.RootCount(), 1);
    EXPECT_EQ(deepest->Level(), Deep);
    EXPECT_EQ(deepest->AbsoluteIndex(), Deep);

    // Walks over the whole chain that must not recurse.
    tree->FullExpand();
    // The parent is asked because a node without children does not expand. The deepest node is
    // visible only if its whole line of ancestors is expanded.
    EXPECT_TRUE(deepest->Parent()->Expanded());
    EXPECT_TRUE(deepest->IsVisible());
    tree->FullCollapse();
    EXPECT_FALSE(deepest->Parent()->Expanded());
    // Each level of the chain has a single node, so sorting with all levels included has nothing
    // to reorder and must leave the deepest node where it was.
    EXPECT_TRUE(tree->AlphaSort(true));
    EXPECT_EQ(items.Item(Deep), deepest);

    // Deleting the lower half reports the deepest node first, its top last.
    TTreeNode* cut = items.Item(Deep / 2);
    std::vector<TTreeNode*> order;
    tree->OnDeletion = [&](TObject*, TTreeNode* n) {
        // A child still present at this moment means the parent was reported too early. The null
        // entry records that, and both the size check and the count of nulls below then fail.
        if (n->GetFirstChild())
            order.push_back(nullptr); // a node reported before its children
        order.push_back(n);
    };
    cut->Delete();
    // The cut node and everything below it: 100000 - 50000 + 1 = 50001.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(Deep - Deep / 2 + 1));
    EXPECT_EQ(order.front(), deepest);
    EXPECT_EQ(order.back(), cut);
    EXPECT_EQ(std::count(order.begin(), order.end(), nullptr), 0);
    EXPECT_EQ(items.Count(), Deep / 2);
    // The node above the cut is now the last one and must have dropped its link to the freed
    // child.
    EXPECT_EQ(items.Item(Deep / 2 - 1)->GetFirstChild(), nullptr);

    // The rest goes with the tree, and a second chain with its Items cleared.
    tree->OnDeletion = nullptr;
    // Grows the remaining 50000 nodes to a chain of 150000, so that the tree's destruction has a
    // deep chain to free.
    Chain(items, items.Item(Deep / 2 - 1), Deep);
    EXPECT_EQ(items.Count(), Deep / 2 + Deep);
    tree.reset();

    auto other = NewTree();
    Chain(other->Items(), nullptr, Deep);
    // The same depth, freed through Clear this time while the tree itself lives on.
    other->Items().Clear();
    EXPECT_EQ(other->Items().Count(), 0);
}

// ---- against the model ----

// The same tree as plain lists: each node's children in order (nullptr holds
// the top level).
struct TModel {
    // Reading a missing key makes an empty list, so leaves and the null key for the top level need
    // no set-up.
    std::map<TTreeNode*, std::vector<TTreeNode*>> Kids;
    // Top-level nodes map to null. The entry must agree with the list that holds the node, because
    // Take uses it to find that list.
    std::map<TTreeNode*, TTreeNode*> Parent;

    std::vector<TTreeNode*>& List(TTreeNode* parent) { return Kids[parent]; }
    // The sibling modes use the relative's parent, the child modes the relative itself, and a null
    // relative means the top level. For relative b in [a, b, c], naAdd gives [a, b, c, n],
    // naAddFirst [n, a, b, c] and naInsert [a, n, b, c]. Inserting without a relative appends.
    void Place(TTreeNode* node, TTreeNode* relative, TNodeAttachMode mode)
    {
        TTreeNode* parent = relative;
        if (mode == TNodeAttachMode::naAdd || mode == TNodeAttachMode::naAddFirst || mode == TNodeAttachMode::naInsert)
            parent = relative ? Parent[relative] : nullptr;
        auto& list = List(parent);
        auto pos = list.end();
        if (mode == TNodeAttachMode::naAddFirst || mode == TNodeAttachMode::naAddChildFirst)
            pos = list.begin();
        else if (mode == TNodeAttachMode::naInsert && relative)
            pos = std::find(list.begin(), list.end(), relative);
        list.insert(pos, node);
        Parent[node] = parent;
    }
    // Removes the node from its parent's list only. Its own children stay recorded, so a move
    // carries the whole subtree along, but Place or Forget must follow to bring the parent entry
    // up to date. The node has to be in the list: erasing at end() is undefined.
    void Take(TTreeNode* node)
    {
        auto& list = List(Parent[node]);
        list.erase(std::find(list.begin(), list.end(), node));
    }
    // The deletion order: the deepest last child first.
    void Deleting(TTreeNode* node, std::vector<TTreeNode*>& order)
    {
        // Only collects the order and removes nothing from the model. For a node with children a
        // and b, where a has a child x, the order is b, x, a, node.
        auto kids = List(node);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            Deleting(*it, order);
        order.push_back(node);
    }
    void Forget(const std::vector<TTreeNode*>& gone)
    {
        // Children must come before their parents in this list. Once a parent's entry is erased,
        // Take on its child would search a new, empty list. Within one round Take comes first, as
        // it reads the parent entry erased after it.
        for (TTreeNode* n : gone) {
            Take(n);
            Kids.erase(n);
            Parent.erase(n);
        }
    }
    // A node is put out before its children, which is the order of GetNext. The recursion may add
    // empty lists to the map while this loop runs over one of them; std::map keeps references to
    // existing entries valid when it grows.
    void Outline(TTreeNode* parent, std::vector<TTreeNode*>& out)
    {
        for (TTreeNode* n : List(parent)) {
            out.push_back(n);
            Outline(n, out);
        }
    }
    // A node counts as inside itself, so a caller that treats that case differently has to test
    // for it separately.
    bool Inside(TTreeNode* node, TTreeNode* root)
    {
        for (TTreeNode* p = node; p; p = Parent[p])
            if (p == root)
                return true;
        return false;
    }
};

// An ASSERT that fails here returns from this function only, so the caller has to ask
// HasFatalFailure. The generator is the one that picks the edits: calling this more or less often
// changes all edits that follow.
void ExpectSameTree(TTreeNodes& items, TModel& model, std::mt19937& rng)
{
    std::vector<TTreeNode*> outline;
    model.Outline(nullptr, outline);
    ASSERT_EQ(items.Count(), static_cast<int>(outline.size()));
    ASSERT_EQ(items.RootCount(), static_cast<int>(model.List(nullptr).size()));
    std::vector<TTreeNode*> walked;
    for (TTreeNode* n = items.GetFirstNode(); n; n = n->GetNext())
        walked.push_back(n);
    ASSERT_EQ(walked, outline);
    std::vector<TTreeNode*> back;
    // Starts from the model's last node, and the empty case is split off because back() on an
    // empty vector is undefined.
    for (TTreeNode* n = outline.empty() ? nullptr : outline.back(); n; n = n->GetPrev())
        back.push_back(n);
    ASSERT_EQ(back, std::vector<TTreeNode*>(outline.rbegin(), outline.rend()));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        TTreeNode* n = outline[i];
        const auto& kids = model.List(n);
        const auto& siblings = model.List(model.Parent[n]);
        // The node's position among its siblings, taken from the model. The index and both sibling
        // links are checked against it, with null expected at either end.
        const auto at = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), n) - siblings.begin());
        ASSERT_EQ(n->Parent(), model.Parent[n]);
        ASSERT_EQ(n->Index(), static_cast<int>(at));
        ASSERT_EQ(n->GetNextSibling(), at + 1 < siblings.size() ? siblings[at + 1] : nullptr);
        ASSERT_EQ(n->GetPrevSibling(), at > 0 ? siblings[at - 1] : nullptr);
        ASSERT_EQ(n->Count(), static_cast<int>(kids.size()));
        for (std::size_t k = 0; k < kids.size(); ++k)
            ASSERT_EQ(n->Item(static_cast<int>(k)), kids[k]);
        ASSERT_EQ(n->AbsoluteIndex(), static_cast<int>(i));
        ASSERT_EQ(n->IsFirstNode(), i == 0);
    }
    // Item() in random order, then in runs from a random start.
    for (std::size_t k = 0; k < outline.size(); ++k) {
        // No division by zero for an empty tree, because the loop then has no rounds.
        const std::size_t i = rng() % outline.size();
        ASSERT_EQ(items.Item(static_cast<int>(i)), outline[i]) << i;
        // The same node or one of the next two, held to the last index. This puts a lookup right
        // after one close by, where a remembered position would be used.
        const std::size_t j = std::min(outline.size() - 1, i + rng() % 3);
        ASSERT_EQ(items.Item(static_cast<int>(j)), outline[j]) << j;
    }
    // The first index past the end must throw. For an empty tree that is index 0.
    EXPECT_THROW(items.Item(static_cast<int>(outline.size())), rtl::EInvalidOperation);
}

TEST(TreeNodesModel, RandomEditsKeepOrderIndexesAndDeletionOrder)
{
    auto tree = NewTree();
    TTreeNodes& items = tree->Items();
    TModel model;
    std::vector<TTreeNode*> nodes; // alive, in order of making
    // The fixed seed gives the same sequence of numbers in each run, so a failure at some step can
    // be repeated.
    std::mt19937 rng(20240611u);
    std::vector<TTreeNode*> deleted;
    tree->OnDeletion = [&](TObject*, TTreeNode* n) { deleted.push_back(n); };
    std::vector<TTreeNode*> changes;
    tree->OnChange = [&](TObject*, TTreeNode* n) { changes.push_back(n); };
    const TNodeAttachMode modes[] = {TNodeAttachMode::naAdd, TNodeAttachMode::naAddFirst, TNodeAttachMode::naAddChild,
                                     TNodeAttachMode::naAddChildFirst, TNodeAttachMode::naInsert};
    int made = 0;
    // Null about one time in eight, meaning the top level. The test for an empty list stands
    // first, so that there is no remainder by zero.
    auto any = [&]() -> TTreeNode* { return nodes.empty() || rng() % 8 == 0 ? nullptr : nodes[rng() % nodes.size()]; };
    for (int step = 0; step < 1500; ++step) {
        // Out of ten: 0 to 4 add, 5 to 7 move, 8 deletes and 9 sorts. With no nodes left the step
        // adds whatever was drawn.
        const unsigned op = rng() % 10;
        if (op < 5 || nodes.empty()) {
            TTreeNode* relative = any();
            const TNodeAttachMode mode = modes[rng() % 5];
            TTreeNode* n = nullptr;
            // Each node's text is a number of its own. The sort below needs that: it converts the
            // text back and has no ties to settle.
            const std::string text = std::to_string(made++);
            switch (mode) {
            case TNodeAttachMode::naAdd: n = items.Add(relative, text); break;
            case TNodeAttachMode::naAddFirst: n = items.AddFirst(relative, text); break;
            case TNodeAttachMode::naAddChild: n = items.AddChild(relative, text); break;
            case TNodeAttachMode::naAddChildFirst: n = items.AddChildFirst(relative, text); break;
            case TNodeAttachMode::naInsert: n = items.Insert(relative, text); break;
            }
            model.Place(n, relative, mode);
            nodes.push_back(n);
        } else if (op < 8) {
            TTreeNode* n = nodes[rng() % nodes.size()];
            TTreeNode* destination = any();
            const TNodeAttachMode mode = modes[rng() % 5];
            // Only a destination strictly below the node is refused, and the model then stays
            // untouched. The node itself as destination is accepted and must change nothing.
            if (destination && destination != n && model.Inside(destination, n)) {
                EXPECT_THROW(n->MoveTo(destination, mode), rtl::EInvalidOperation);
            } else {
                n->MoveTo(destination, mode);
                if (destination != n) {
                    // Taking comes before placing: Place overwrites the parent entry that Take
                    // needs, and within one level the node would otherwise be listed twice.
                    model.Take(n);
                    model.Place(n, destination, mode);
                }
            }
        } else if (op < 9) {
            // Deleting, with the selection on a random node: the selection
            // moves to the next sibling, else the previous one, else the
            // parent, of each selected node as it goes.
            TTreeNode* n = nodes[rng() % nodes.size()];
            std::vector<TTreeNode*> order;
            model.Deleting(n, order);
            // One third each: no selection, a node inside the subtree to be deleted, or any node
            // of the tree, which may lie outside it.
            const unsigned pick = rng() % 3;
            tree->SetSelected(pick == 0   ? nullptr
                              : pick == 1 ? order[rng() % order.size()]
                                          : nodes[rng() % nodes.size()]);
            TTreeNode* selected = tree->Selected();
            std::vector<TTreeNode*> expectedChanges;
            // Replays the deletion node by node, as each step changes the siblings the next one
            // sees. If p with children a and b is deleted while b is selected, the order is b, a,
            // p: the selection goes to a, then to p, then to p's neighbour or parent, three
            // changes in all.
            for (TTreeNode* d : order) {
                if (d == selected) {
                    const auto& siblings = model.List(model.Parent[d]);
                    const auto at = std::find(siblings.begin(), siblings.end(), d) - siblings.begin();
                    selected = at + 1 < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[at + 1]
                               : at > 0                                              ? siblings[at - 1]
                                                                                     : model.Parent[d];
                    expectedChanges.push_back(selected);
                }
                // Only after the new selection is worked out, since that needs the node still in
                // its place among its siblings.
                model.Forget({d});
            }
            // SetSelected above may have reported a change of its own, which does not belong to
            // the deletion.
            deleted.clear();
            changes.clear();
            items.Delete(n);
            ASSERT_EQ(deleted, order);
            ASSERT_EQ(changes, expectedChanges);
            ASSERT_EQ(tree->Selected(), selected);
            // The nodes are freed by now, so the pointers are compared but never followed. They
            // must leave the list before another step picks from it.
            std::erase_if(nodes, [&](TTreeNode* x) { return std::find(order.begin(), order.end(), x) != order.end(); });
        } else {
            // Sort one level by the number in the text, backwards.
            TTreeNode* n = any();
            // Larger numbers come first: for 7 and 3 the result is 3 - 7 = -4, which puts 7 ahead.
            // At most 1500 nodes are made, so the subtraction cannot overflow.
            auto byNumber = [](TTreeNode* a, TTreeNode* b) { return std::stoi(b->Text()) - std::stoi(a->Text()); };
            auto& list = model.List(n);
            std::stable_sort(list.begin(), list.end(), [&](TTreeNode* a, TTreeNode* b) { return byNumber(a, b) < 0; });
            // The flag is false in both calls because the model sorts a single list; sorting
            // deeper levels as well would make the two differ.
            if (n)
                n->CustomSort(byNumber, false);
            else
                tree->CustomSort(byNumber, false);
        }
        // The full comparison visits the whole tree, so it runs at each fiftieth step and at each
        // of the last 49, 1451 to 1499.
        if (step % 50 == 0 || step > 1450)
            ExpectSameTree(items, model, rng);
        // Ends the test once a comparison has failed, because further edits would start from a
        // tree and a model that already differ.
        if (HasFatalFailure())
            return;
    }
    ExpectSameTree(items, model, rng);
}

TEST(TreeNodesModel, NodesOfAnotherTreeAreRefusedAndChangeNothing)
{
    auto tree = NewTree();
    auto other = NewTree();
    TTreeNode* mine = tree->Items().Add(nullptr, "mine");
    TTreeNode* theirs = other->Items().Add(nullptr, "theirs");
    other->Items().AddChild(theirs, "child");
    int deletions = 0;
    tree->OnDeletion = [&](TObject*, TTreeNode*) { ++deletions; };
    EXPECT_THROW(tree->Items().Delete(theirs), rtl::EInvalidOperation);
    EXPECT_THROW(tree->Items().AddChild(theirs, "lost"), rtl::EInvalidOperation);
    EXPECT_THROW(tree->Items().Insert(theirs, "lost"), rtl::EInvalidOperation);
    EXPECT_THROW(mine->MoveTo(theirs, TNodeAttachMode::naAddChild), rtl::EInvalidOperation);
    // A node made but never placed is in no tree either.
    std::unique_ptr<TTreeNode> loose = tree->NewNode();
    // The unique_ptr still owns the node after the refusals, so it can be placed in the tree
    // further down.
    EXPECT_THROW(tree->Items().Delete(loose.get()), rtl::EInvalidOperation);
    EXPECT_THROW(loose->MoveTo(mine, TNodeAttachMode::naAdd), rtl::EInvalidOperation);
    EXPECT_THROW(mine->MoveTo(loose.get(), TNodeAttachMode::naInsert), rtl::EInvalidOperation);
    // -1 marks a node that is in no list of siblings.
    EXPECT_EQ(loose->Index(), -1);
    // The refusals must come before any work is done: no deletion reported, and both trees with
    // the counts they had.
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(tree->Items().Count(), 1);
    EXPECT_EQ(other->Items().Count(), 2);
    EXPECT_EQ(theirs->Count(), 1);
    EXPECT_EQ(mine->Index(), 0);
    // Placed, it counts like any other.
    TTreeNode* placed = tree->Items().AddNode(std::move(loose), mine, TNodeAttachMode::naAddChild);
    // The moved-from pointer is empty now and the tree owns the node, so the test goes on with the
    // pointer AddNode returned.
    EXPECT_EQ(placed->Parent(), mine);
    EXPECT_EQ(tree->Items().Count(), 2);
}

TEST(TreeNodesModel, RecursiveExpandVisitsChildrenAddedOnExpanding)
{
    auto tree = NewTree();
    TTreeNodes& items = tree->Items();
    TTreeNode* top = items.Add(nullptr, "top");
    // The node has no children yet. The flag announces some, so that expanding it asks
    // OnExpanding, which then adds them.
    top->SetHasChildren(true);
    std::vector<std::string> log;
    tree->OnExpanding = [&](TObject*, TTreeNode* n, bool&) {
        log.push_back("expanding " + n->Text());
        // Levels 0 and 1 get two children each, which makes 1 + 2 + 4 = 7 expanding events. Level
        // 2 is flagged but stays empty, which ends the recursion. The test for a first child keeps
        // a node from being filled twice.
        if (n->Level() < 2 && !n->GetFirstChild()) // lazy loading: two children
            for (const char* name : {"a", "b"}) {
                TTreeNode* c = items.AddChild(n, n->Text() + "." + name);
                c->SetHasChildren(true);
            }
    };
    tree->OnCollapsing = [&](TObject*, TTreeNode* n, bool&) { log.push_back("collapsing " + n->Text()); };
    top->Expand(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"expanding top", "expanding top.a", "expanding top.a.a", "expanding top.a.b",
                                        "expanding top.b", "expanding top.b.a", "expanding top.b.b"}));
    log.clear();
    // In tree order the nodes are top, top.a, top.a.a, top.a.b, top.b, so index 1 is top.a and
    // index 4 below is its sibling top.b.
    items.Item(1)->Collapse(true);
    EXPECT_EQ(log, (std::vector<std::string>{"collapsing top.a", "collapsing top.a.a", "collapsing top.a.b"}));
    EXPECT_TRUE(top->Expanded());
    EXPECT_TRUE(items.Item(4)->Expanded()) << "a sibling's subtree is not collapsed";
}

} // namespace
} // namespace vcl::test
