/*
 * Checks the building of a tree view from data set rows that name their parent by ID. Rows may
 * arrive in any order: a row whose parent has not been read yet waits, and moves with its subtree
 * once the parent appears. A fixture ties a store, a data set and a tree together, and most
 * results are compared as a bracketed outline. Other tests cover what the nodes carry, the state
 * in which the data set and the tree are left, and the behaviour on missing fields or null
 * arguments.
 */
#include "frame/PlanningUtils.h"

#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TreeOutline.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using frame::BuildTreeFromDataSet;

namespace {

struct TTreeFixture {
    // Declared before Set, which reads from it, so that the data set is destroyed first.
    vcl::TOwnedPtr<nucpack::TNDataStore> Store = vcl::MakeComponent<nucpack::TNDataStore>();
    vcl::TOwnedPtr<nucpack::TNDataSet> Set = vcl::MakeComponent<nucpack::TNDataSet>();
    vcl::TOwnedPtr<vcl::TTreeView> Tree = vcl::MakeComponent<vcl::TTreeView>();

    // Without withVersion the store has three columns; without refNodes the tree creates its
    // default node class, which carries no ID or version to check.
    explicit TTreeFixture(bool withVersion = true, bool refNodes = true)
    {
        Store->AddField("ID", nucpack::ftString);
        Store->AddField("PARENT_ID", nucpack::ftString);
        Store->AddField("CAPTION", nucpack::ftString);
        if (withVersion)
            Store->AddField("VERSION", nucpack::ftString);
        Set->SetDataStore(Store.get());
        // Set before any build, because the tree asks this hook for the object behind a new node.
        if (refNodes)
            Tree->OnCreateNodeClass = [](vcl::TTreeNodes* owner) {
                return std::make_unique<deskpack::TStdRefTreeNode>(owner);
            };
    }
    // Caption defaults to "N<id>".
    void Row(const std::string& id, const std::string& parent, std::string caption = {}, std::string version = "1")
    {
        if (caption.empty())
            caption = "N" + id;
        // An empty parent is stored as Null, the form in which the data says that a row has no
        // parent.
        nucpack::TNRow row{rtl::Variant(id), parent.empty() ? rtl::Variant::Null() : rtl::Variant(parent),
                           rtl::Variant(caption)};
        // The row must have as many values as the store has columns, so a version is added only
        // where the fourth column exists. An empty one is stored as Null.
        if (Store->FieldCount() == 4)
            row.push_back(version.empty() ? rtl::Variant::Null() : rtl::Variant(version));
        Store->AddRow(row);
    }
    // Does not open the data set first; the build does that when it is closed.
    void Build(const std::string& root = {})
    {
        BuildTreeFromDataSet(Tree.get(), Set.get(), "ID", "PARENT_ID", "CAPTION", "UNIT_GROUP", root);
    }

    // "A(B(C) D) E": each node's text, its children in brackets.
    std::string Outline() const { return testsupport::TreeOutline(*Tree); }
    // Gives null for a node of another class too, which the test with plain nodes relies on.
    deskpack::TStdRefTreeNode* Node(const std::string& text) const
    {
        return dynamic_cast<deskpack::TStdRefTreeNode*>(Tree->Items().FindNodeByText(text));
    }
};

// Rows in data order and the tree they make; every row becomes a node (and
// the root caption one more).
struct TTreeRow {
    std::string ID, Parent;
    std::string Caption = {}; // "" for "N<id>"
};
// Parent is empty for a row without one, and Root is empty for a build without a root caption.
struct TOutlineCase {
    const char* Name;
    std::vector<TTreeRow> Rows;
    std::string Root;
    std::string Outline;
};

// Cases print as their names (test listings, failure messages).
void PrintTo(const TOutlineCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Worked example for the reverse order: 5 waits for 3 and 4 for 2; row 3 takes 5, row 2 takes 4,
// and both wait for 1. Row 1 takes the latest waiting child first, so N2 ends up before N3. A move
// that would put a node under its own descendant is skipped, which keeps cyclic rows in the tree.
const TOutlineCase kOutlineCases[] = {
    {"RowsInParentOrderHangUnderTheirParents",
     {{"1", ""}, {"2", "1"}, {"3", "2"}, {"4", "1"}, {"5", ""}},
     "",
     "N1(N2(N3) N4) N5"},
    // The waiting children come first, the most recent first; then the one
    // that found its parent.
    {"LateParentTakesItsWaitingChildrenInReverseRowOrder",
     {{"2", "1"}, {"3", "1"}, {"1", ""}, {"4", "1"}},
     "",
     "N1(N3 N2 N4)"},
    {"RowsInReverseOrderBuildTheWholeTree",
     {{"5", "3"}, {"4", "2"}, {"3", "1"}, {"2", "1"}, {"1", ""}},
     "",
     "N1(N2(N4) N3(N5))"},
    {"WaitingChildMovesWithItsSubtree",
     {{"2", "1"},  // waits for 1
      {"3", "2"},  // under 2 at once
      {"10", "2"}, // under 2 as well
      {"1", ""}},  // takes 2 with 3 and 10
     "",
     "N1(N2(N3 N10))"},
    {"CycleNeitherHangsNorLosesRows",
     {{"1", "3"},
      {"2", "1"},
      {"3", "2"}, // 1 -> 3 would close the ring: skipped
      {"4", "4"}, // its own parent
      {"5", "6"},
      {"6", "5"}}, // 5 moves under 6? 6 is already under 5: skipped
     "Root",
     "Root(N1(N2(N3)) N4 N5(N6))"},
    {"DuplicateIDsKeepTheFirstAsParentAndTheLastTakesTheWaiting",
     {{"1", "", "A"},
      {"2", "1", "B"},  // under A
      {"3", "9", "C"},  // waits for 9
      {"9", "", "D"},   // takes C
      {"1", "", "A2"},  // takes B, which waited for a "1" as well
      {"4", "1", "E"}}, // under the first "1"
     "",
     "A(E) D(C) A2(B)"},
};

class BuildTreeOutline : public ::testing::TestWithParam<TOutlineCase> {};

} // namespace

TEST_P(BuildTreeOutline, RowsHangUnderTheirParents)
{
    const TOutlineCase& c = GetParam();
    TTreeFixture f;
    for (const TTreeRow& r : c.Rows)
        f.Row(r.ID, r.Parent, r.Caption);
    f.Build(c.Root);
    EXPECT_EQ(f.Outline(), c.Outline);
    EXPECT_EQ(f.Tree->Items().Count(), static_cast<int>(c.Rows.size()) + (c.Root.empty() ? 0 : 1))
        << "every row is a node";
}

INSTANTIATE_TEST_SUITE_P(BuildTreeFromDataSet, BuildTreeOutline, ::testing::ValuesIn(kOutlineCases),
                         [](const ::testing::TestParamInfo<TOutlineCase>& info) { return info.param.Name; });

// A row whose parent is absent from the data is treated like one without a parent: N3 goes under
// the root caption, or to the top level when there is none.
TEST(BuildTreeFromDataSet, RootCaptionTakesRowsWithoutAParent)
{
    TTreeFixture f;
    f.Row("1", "");
    f.Row("2", "1");
    f.Row("3", "99"); // parent missing from the data
    f.Build("Группы единиц");
    EXPECT_EQ(f.Outline(), "Группы единиц(N1(N2) N3)");
    auto* root = dynamic_cast<deskpack::TStdRefTreeNode*>(f.Tree->Items().GetFirstNode());
    ASSERT_NE(root, nullptr);
    // The root caption comes from no row, so ID and version are -1 and the field text is empty.
    EXPECT_EQ(root->ID(), -1);
    EXPECT_EQ(root->VarID().AsInt64(), -1);
    EXPECT_EQ(root->Version(), -1);
    EXPECT_EQ(root->FieldText(), "");

    // No root caption: the same rows stay at the top level.
    f.Build();
    EXPECT_EQ(f.Outline(), "N1(N2) N3");
}

// ID and version are parsed from text: "17" gives 17, while "abc" and "x" give -1. A Null version
// is not parsed at all, so the node keeps its initial 0.
TEST(BuildTreeFromDataSet, NodesCarryIDVersionAndNodeType)
{
    TTreeFixture f;
    f.Row("17", "", "Штуки", "4");
    f.Row("abc", "17", "Bad id", "x");
    f.Row("18", "17", "No version", "");
    f.Build();
    auto* n = f.Node("Штуки");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->ID(), 17);
    EXPECT_EQ(n->VarID().AsInt64(), 17);
    EXPECT_EQ(n->DataInt(), 17);
    EXPECT_EQ(n->Version(), 4);
    EXPECT_EQ(n->FieldText(), "UNIT_GROUP");
    auto* bad = f.Node("Bad id");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->ID(), -1);
    EXPECT_EQ(bad->Version(), -1);
    auto* none = f.Node("No version");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Version(), 0) << "an empty VERSION leaves the version as it is";
}

// The VERSION field and the reference node class are both optional; the hierarchy is built without
// them, including the move of a waiting child.
TEST(BuildTreeFromDataSet, WithoutVersionFieldAndWithPlainNodes)
{
    TTreeFixture f(false, false);
    f.Row("2", "1");
    f.Row("1", "");
    f.Build();
    EXPECT_EQ(f.Outline(), "N1(N2)");
    EXPECT_EQ(f.Node("N1"), nullptr) << "the tree's own node class";
    EXPECT_EQ(f.Tree->Items().Count(), 2);
}

TEST(BuildTreeFromDataSet, ClearsTheOldNodesAndLeavesTheDataSetAtItsEnd)
{
    TTreeFixture f;
    f.Tree->Items().AddChild(nullptr, "old");
    f.Row("1", "");
    f.Row("2", "");
    f.Set->Open();
    // Starts at the first of two rows, so the Eof below is the work of the build.
    f.Set->First();
    f.Build();
    EXPECT_EQ(f.Outline(), "N1 N2");
    EXPECT_TRUE(f.Set->Eof());
    // The disabling of the controls and the tree's update block must both be undone by the end of
    // the build.
    EXPECT_FALSE(f.Set->ControlsDisabled());
    EXPECT_FALSE(f.Tree->Items().Updating());
}

TEST(BuildTreeFromDataSet, ReadsEveryRowWithTheControlsDisabled)
{
    TTreeFixture f;
    for (int i = 1; i <= 5; ++i)
        f.Row(std::to_string(i), i > 1 ? "1" : "");
    f.Set->Open();
    f.Set->Last(); // so that going to the first row is a move as well
    int scrolls = 0;
    int scrollsWithControlsOn = 0;
    // Runs on each move of the cursor and notes the moves made while attached controls would still
    // follow along.
    f.Set->AfterScroll = [&](nucpack::TNDataSet* set) {
        ++scrolls;
        if (!set->ControlsDisabled())
            ++scrollsWithControlsOn;
    };
    f.Build();
    // The handler refers to local counters that are destroyed before the fixture, so it must not
    // outlive this point.
    f.Set->AfterScroll = nullptr;
    // A lower bound, because a move past the last row or back to the first may be reported as
    // well.
    EXPECT_GE(scrolls, 5) << "every row is visited, from the first";
    EXPECT_EQ(scrollsWithControlsOn, 0);
    EXPECT_FALSE(f.Set->ControlsDisabled());
    EXPECT_EQ(f.Outline(), "N1(N2 N3 N4 N5)");
}

TEST(BuildTreeFromDataSet, ClosedDataSetIsOpened)
{
    TTreeFixture f;
    f.Row("1", "");
    f.Set->Close();
    // Confirms the starting state; with an open data set the test would prove nothing.
    ASSERT_FALSE(f.Set->Active());
    f.Build();
    EXPECT_TRUE(f.Set->Active());
    EXPECT_EQ(f.Outline(), "N1");
}

// The fields are tested in the order ID, parent, caption, and the first one missing names the
// message. With all three wrong the complaint is therefore about the ID field.
TEST(BuildTreeFromDataSet, MissingFieldRaisesBeforeTheTreeIsCleared)
{
    const struct {
        const char* ID;
        const char* Parent;
        const char* Caption;
        const char* Message;
    } cases[] = {
        {"NOPE", "NOPE", "NOPE", "IDField not assigned!"},
        {"", "PARENT_ID", "CAPTION", "IDField not assigned!"},
        {"ID", "NOPE", "CAPTION", "ParentIDField not assigned!"},
        {"ID", "NOPE", "NOPE", "ParentIDField not assigned!"}, // the parent field is tested before the caption
        {"ID", "PARENT_ID", "NOPE", "CaptionField not assigned!"},
    };
    for (const auto& c : cases) {
        TTreeFixture f;
        f.Row("1", "");
        f.Tree->Items().AddChild(nullptr, "kept");
        try {
            // The root caption would show up in the outline if the tree were touched before the
            // field checks.
            BuildTreeFromDataSet(f.Tree.get(), f.Set.get(), c.ID, c.Parent, c.Caption, "", "Root");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no assertion for " << c.Message;
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(f.Outline(), "kept");
        // An exception must not leave the controls disabled.
        EXPECT_FALSE(f.Set->ControlsDisabled());
    }
}

// A null data set returns before the tree is cleared, so the old node survives even though a root
// caption is passed.
TEST(BuildTreeFromDataSet, NoDataSetOrNoTreeDoesNothing)
{
    TTreeFixture f;
    f.Tree->Items().AddChild(nullptr, "kept");
    EXPECT_NO_THROW(BuildTreeFromDataSet(f.Tree.get(), nullptr, "ID", "PARENT_ID", "CAPTION", "", "Root"));
    EXPECT_EQ(f.Outline(), "kept");
    EXPECT_NO_THROW(BuildTreeFromDataSet(nullptr, f.Set.get(), "ID", "PARENT_ID", "CAPTION", "", "Root"));
}

TEST(BuildTreeFromDataSet, NumericFieldsAndALongReverseChain)
{
    // Numeric IDs read as text; a chain of 3000 rows, each child before its
    // parent, ends as one path.
    vcl::TOwnedPtr<nucpack::TNDataStore> store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("PARENT_ID", nucpack::ftLargeint);
    store->AddField("CAPTION", nucpack::ftString);
    const int n = 3000;
    // Counts down, so row 3000 comes first and waits for 2999, which then takes it and waits for
    // 2998. The subtree being moved grows by one node per row until row 1, whose parent is Null,
    // ends the chain.
    for (int i = n; i >= 1; --i)
        store->AddRow({rtl::Variant(static_cast<long long>(i)),
                       i > 1 ? rtl::Variant(static_cast<long long>(i - 1)) : rtl::Variant::Null(),
                       rtl::Variant("C" + std::to_string(i))});
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(store.get());
    auto tree = vcl::MakeComponent<vcl::TTreeView>();
    BuildTreeFromDataSet(tree.get(), set.get(), "ID", "PARENT_ID", "CAPTION", "", "");
    ASSERT_EQ(tree->Items().RootCount(), 1);
    int depth = 0;
    // Follows first children from the single root. With at most one child per node, reaching depth
    // n shows that the rows form one unbranched path, and the texts show that they are in order.
    for (vcl::TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetFirstChild()) {
        ++depth;
        EXPECT_EQ(node->Text(), "C" + std::to_string(depth));
        EXPECT_LE(node->Count(), 1);
    }
    EXPECT_EQ(depth, n);
}
