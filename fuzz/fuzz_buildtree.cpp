// BuildTreeFromDataSet on random ID/parent tables (few distinct IDs, so
// duplicates, self-parents, rings and late parents are common): the tree is
// the one the plain algorithm builds (add under the first node of the parent
// ID, then take every earlier node waiting for this ID, the most recent
// first, skipping a move into the node's own subtree), with every row once.
#include "frame/PlanningUtils.h"

#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// IDs may repeat. A row with an empty Parent is still looked up, so it can go under an earlier row
// whose ID is empty, but it never waits for a later one.
struct TRow {
    std::string ID, Parent;
};

// Node 0 is the top; row r is node r + 1. Returns the outline text.
std::string Reference(const std::vector<TRow>& rows, const std::string& rootCaption)
{
    const int n = static_cast<int>(rows.size());
    std::vector<int> parentOf(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::vector<int>> children(static_cast<std::size_t>(n) + 1);
    std::map<std::string, int> first;
    std::vector<std::pair<int, std::string>> pending;
    // True also when a equals b. The climb ends at node 0, so it needs parentOf to be free of
    // rings, which the test before each move ensures.
    const auto isAncestor = [&](int a, int b) {
        for (int p = b; p; p = parentOf[static_cast<std::size_t>(p)])
            if (p == a)
                return true;
        return false;
    };
    for (int r = 0; r < n; ++r) {
        const int node = r + 1;
        const TRow& row = rows[static_cast<std::size_t>(r)];
        // The lookup comes before the row's own ID is entered, so a row that names itself as
        // parent does not find itself and goes to the first earlier holder of that ID, or to the
        // top.
        auto it = first.find(row.Parent);
        const int parent = it != first.end() ? it->second : 0;
        parentOf[static_cast<std::size_t>(node)] = parent;
        children[static_cast<std::size_t>(parent)].push_back(node);
        // emplace keeps an existing entry, so among duplicates the first row stays the one later
        // children go to.
        first.emplace(row.ID, node);
        // Rows that already found a parent wait too: with (1,""), (2,"1"), (1,"") the second row
        // starts under the first and moves under the third.
        if (!row.Parent.empty())
            pending.emplace_back(node, row.Parent);
        // Running backwards takes the latest first and keeps the lower positions valid when an
        // entry is erased.
        for (int i = static_cast<int>(pending.size()) - 1; i >= 0; --i) {
            if (pending[static_cast<std::size_t>(i)].second != row.ID)
                continue;
            const int w = pending[static_cast<std::size_t>(i)].first;
            // Erased before the ring test, so a skipped move is not tried again for a later
            // duplicate of the ID.
            pending.erase(pending.begin() + i);
            // With (1,"2"), (2,"1") the second row goes under the first; moving the first under
            // the second would close a ring, so it stays at the top.
            if (isAncestor(w, node))
                continue;
            auto& from = children[static_cast<std::size_t>(parentOf[static_cast<std::size_t>(w)])];
            for (std::size_t j = 0; j < from.size(); ++j)
                if (from[j] == w) {
                    from.erase(from.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            parentOf[static_cast<std::size_t>(w)] = node;
            children[static_cast<std::size_t>(node)].push_back(w);
        }
    }
    std::string out;
    std::vector<std::pair<int, int>> stack; // node, next child index
    const auto open = [&](int node) {
        out += '(';
        stack.emplace_back(node, 0);
    };
    if (!rootCaption.empty())
        out += rootCaption;
    open(0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const auto& kids = children[static_cast<std::size_t>(node)];
        if (next >= static_cast<int>(kids.size())) {
            out += ')';
            stack.pop_back();
            continue;
        }
        // next is advanced before open, because open grows the stack and may leave the references
        // node and next dangling.
        const int child = kids[static_cast<std::size_t>(next++)];
        out += 'r' + std::to_string(child - 1);
        open(child);
    }
    return out;
}

std::string Outline(const vcl::TTreeView& tree, const std::string& rootCaption)
{
    std::string out;
    std::vector<vcl::TTreeNode*> stack;
    vcl::TTreeNode* first = tree.Items().GetFirstNode();
    if (!rootCaption.empty()) {
        if (!first || first->GetNextSibling() || first->Text() != rootCaption)
            std::abort();
        out += rootCaption;
        first = first->GetFirstChild();
    }
    // The same shape as Reference writes: "(" child "(" ... ")" ... ")".
    out += '(';
    // Holds, for each open level, the next sibling to visit; a null entry means the level is
    // finished and gets its closing bracket.
    std::vector<vcl::TTreeNode*> next{first};
    while (!next.empty()) {
        vcl::TTreeNode* n = next.back();
        if (!n) {
            out += ')';
            next.pop_back();
            continue;
        }
        next.back() = n->GetNextSibling();
        out += n->Text();
        out += '(';
        next.push_back(n->GetFirstChild());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 600)
        return 0;
    const bool withRoot = data[0] & 1;
    // Gives 2 to 25 IDs. A first byte of 7 asks for the root and 5 IDs; a later byte 8 then reads
    // as "2" (8 % 6) and 12 as empty.
    const int ids = 2 + (data[0] >> 1) % 24;
    std::vector<TRow> rows;
    const auto text = [&](std::uint8_t b) {
        return b % (ids + 1) == 0 ? std::string() : std::to_string(b % (ids + 1));
    };
    // Two bytes make one row; a single byte left at the end is dropped.
    for (std::size_t i = 1; i + 1 < size; i += 2)
        rows.push_back({text(data[i]), text(data[i + 1])});

    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftString);
    store->AddField("PARENT_ID", nucpack::ftString);
    store->AddField("CAPTION", nucpack::ftString);
    // Captions carry the row number, so the outlines tell rows with equal IDs apart.
    for (std::size_t r = 0; r < rows.size(); ++r)
        store->AddRow({rtl::Variant(rows[r].ID), rtl::Variant(rows[r].Parent), rtl::Variant("r" + std::to_string(r))});
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(store.get());
    auto tree = vcl::MakeComponent<vcl::TTreeView>();
    tree->OnCreateNodeClass = [](vcl::TTreeNodes* owner) { return std::make_unique<deskpack::TStdRefTreeNode>(owner); };
    const std::string root = withRoot ? "root" : "";
    frame::BuildTreeFromDataSet(tree.get(), set.get(), "ID", "PARENT_ID", "CAPTION", "T", root);

    if (tree->Items().Count() != static_cast<int>(rows.size()) + (withRoot ? 1 : 0))
        std::abort();
    if (Outline(*tree, root) != Reference(rows, root))
        std::abort();
    return 0;
}
