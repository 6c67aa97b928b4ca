/*
 * Checks how rows with an ID and a parent ID become a tree, and how ancestry is read straight from
 * the store. The fixture fills a store, and BuildTree reads it through a data set. Rows whose
 * parent is Null, unknown or the row itself become roots, and a cycle is broken at its first row,
 * so no row is lost. Bad arguments must leave the tree as it was.
 */
#include "platform/nucpack/NucTreeUtils.h"
#include "tests/support/TreeOutline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace nucpack;

namespace {

// Holds a store, a closed data set on top of it and a tree. Tests add their rows first and then
// build, since BuildTree opens the data set itself.
struct TreeFixture {
    vcl::TOwnedPtr<TNDataStore> Store = vcl::MakeComponent<TNDataStore>();
    vcl::TOwnedPtr<TNDataSet> Set = vcl::MakeComponent<TNDataSet>();
    vcl::TOwnedPtr<vcl::TTreeView> Tree = vcl::MakeComponent<vcl::TTreeView>();

    TreeFixture()
    {
        Store->AddField("ID", ftLargeint);
        Store->AddField("PARENT_ID", ftLargeint);
        Store->AddField("CAPTION", ftString);
        Set->SetDataStore(Store.get());
    }
    // Without a parent the row gets a Null PARENT_ID, which makes it a root.
    void Row(std::int64_t id, std::optional<std::int64_t> parent, const std::string& caption)
    {
        Store->AddRow({rtl::Variant(static_cast<long long>(id)),
                       parent ? rtl::Variant(static_cast<long long>(*parent)) : rtl::Variant::Null(), caption});
    }
    void Build() { Nuctreeutils::BuildTree(Tree.get(), Set.get(), "ID", "PARENT_ID", "CAPTION", "UNIT"); }

    // "A(B(C) D) E" style outline of the tree.
    std::string Outline() const { return testsupport::TreeOutline(*Tree); }
};

} // namespace

TEST(NucTreeUtils, RowsHangUnderTheirParentsInDataOrder)
{
    TreeFixture f;
    // C comes before its parent A, so a build that needs parents first would fail here. It also
    // stays ahead of B, because siblings keep the row order.
    f.Row(3, 1, "C");
    f.Row(1, std::nullopt, "A");
    f.Row(2, 1, "B");
    f.Row(4, 2, "D");
    f.Row(5, 99, "Orphan");
    f.Row(6, 6, "Self");
    f.Tree->Items().AddChild(nullptr, "old node");
    // Records the callback once per node. A is reported first although C is the first row, so the
    // callback does not simply follow the row order.
    std::vector<std::string> seen;
    Nuctreeutils::BuildTree(f.Tree.get(), f.Set.get(), "ID", "PARENT_ID", "CAPTION", "UNIT",
                            [&](vcl::TTreeNode& node, TNDataSet& ds, int pos, const std::string& type) {
                                seen.push_back(type + ":" + ds.DisplayTextAt(pos, ds.FieldByName("CAPTION")));
                            });
    EXPECT_EQ(f.Outline(), "A(C B(D)) Orphan Self");
    // Six rows give six nodes, so the old node was cleared before the build.
    EXPECT_EQ(f.Tree->Items().Count(), 6);
    vcl::TTreeNode* d = f.Tree->Items().FindNodeByText("D");
    ASSERT_NE(d, nullptr);
    // Each node carries its row's ID as data. D is at level 2 because A is at level 0 and B at
    // level 1.
    EXPECT_EQ(d->DataInt(), 4);
    EXPECT_EQ(d->Level(), 2);
    for (int i = 0; i < f.Tree->Items().Count(); ++i) {
        if (f.Tree->Items()[i]->HasChildren()) {
            EXPECT_TRUE(f.Tree->Items()[i]->Expanded()) << f.Tree->Items()[i]->Text();
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.front(), "UNIT:A");
    EXPECT_TRUE(f.Set->Active()); // opened for the build
}

TEST(NucTreeUtils, CyclesEndWithoutLoopingAndLiftTheirFirstRow)
{
    TreeFixture f;
    // X, Y and Z form a ring through parents 30, 10 and 20, so none of them is a natural root. X
    // is the first row of the ring and is lifted to the top; W hangs below Z without being part of
    // the ring.
    f.Row(10, 30, "X");
    f.Row(20, 10, "Y");
    f.Row(30, 20, "Z");
    f.Row(40, 30, "W");
    f.Row(50, 60, "P");
    f.Row(60, 50, "Q");
    f.Build();
    EXPECT_EQ(f.Outline(), "X(Y(Z(W))) P(Q)");
}

TEST(NucTreeUtils, DeepAndWideTreesBuildCompletely)
{
    TreeFixture f;
    // The first loop makes one chain of 2,000 levels, the second hangs 20,000 leaves on its first
    // seven nodes. Leaf IDs start at 100000 to stay clear of the chain's IDs.
    const int depth = 2000, wide = 20000;
    for (int i = 1; i <= depth; ++i)
        f.Row(i, i == 1 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(i - 1), "n" + std::to_string(i));
    for (int i = 0; i < wide; ++i)
        f.Row(100000 + i, 1 + i % 7, "w");
    f.Build();
    EXPECT_EQ(f.Tree->Items().Count(), depth + wide);
    EXPECT_EQ(f.Tree->Items().RootCount(), 1);
    vcl::TTreeNode* last = f.Tree->Items().FindNodeByDataInt(depth);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Level(), depth - 1);
}

TEST(NucTreeUtils, MissingArgumentsAreRefusedBeforeTheTreeChanges)
{
    TreeFixture f;
    f.Row(1, std::nullopt, "A");
    f.Tree->Items().AddChild(nullptr, "kept");
    // Named is the text the error must contain: the parameter's name when a field name is empty,
    // the field's own name when the store has no such field.
    struct Case {
        const char *Id, *Parent, *Text, *Named;
    } cases[] = {
        {"", "PARENT_ID", "CAPTION", "IDField"},     {"ID", "", "CAPTION", "ParentIDField"},
        {"ID", "PARENT_ID", "", "TextField"},        {"NO_ID", "PARENT_ID", "CAPTION", "NO_ID"},
        {"ID", "NO_PARENT", "CAPTION", "NO_PARENT"}, {"ID", "PARENT_ID", "NO_TEXT", "NO_TEXT"},
    };
    for (const Case& c : cases) {
        try {
            Nuctreeutils::BuildTree(f.Tree.get(), f.Set.get(), c.Id, c.Parent, c.Text);
            ADD_FAILURE() << "no error for " << c.Named;
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
        }
        // Checked after each refusal, so a case that cleared the tree before failing is caught at
        // once.
        EXPECT_EQ(f.Outline(), "kept");
    }
    // A null tree or data set is no error: the call returns without touching anything.
    Nuctreeutils::BuildTree(nullptr, f.Set.get(), "ID", "PARENT_ID", "CAPTION");
    Nuctreeutils::BuildTree(f.Tree.get(), nullptr, "ID", "PARENT_ID", "CAPTION");
    EXPECT_EQ(f.Outline(), "kept");
}

TEST(NucTreeUtils, IsDescendantFollowsTheParentsUpAndStopsAtALoop)
{
    TreeFixture f;
    f.Row(1, std::nullopt, "A");
    f.Row(2, 1, "B");
    f.Row(3, 2, "C");
    f.Row(7, 8, "Loop 1");
    f.Row(8, 7, "Loop 2");
    f.Row(9, 99, "Orphan");
    // From 7 the walk goes to 8, which matches at once; looking for 1 it comes back to 7 and must
    // stop. Row 9 counts as below 99 although 99 has no row, because the parent ID itself is
    // compared.
    const struct {
        std::int64_t Id, Ancestor;
        bool Below;
    } cases[] = {
        {3, 1, true},  {3, 2, true},  {2, 1, true},   {1, 3, false}, {2, 2, false}, // not below itself
        {7, 8, true},  {7, 1, false},                                               // a loop ends the walk
        {9, 99, true}, {9, 1, false}, {42, 1, false},                               // unknown rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(Nuctreeutils::IsDescendant(*f.Store, c.Id, c.Ancestor), c.Below) << c.Id << " below " << c.Ancestor;
}
