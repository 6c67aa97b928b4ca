#include "platform/nucpack/NucTreeUtils.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/nucpack/NDText.h"
#include "platform/rtl/SysUtils.h"

namespace nucpack::Nuctreeutils {

namespace {

// For rows given by their key and parent key texts, the parent row of each
// (-1 for the top level) and an order in which every parent comes before its
// children. A parent key that is empty, unknown or the row's own key puts the
// row at the top level; in a cycle the first row of the cycle (in data order)
// is lifted to the top level. Runs in O(n) expected time.
struct TTreeLinks {
    std::vector<int> Parent;
    std::vector<int> Order;
};

TTreeLinks LinkRows(const std::vector<std::string>& keys, const std::vector<std::string>& parents)
{
    const int n = static_cast<int>(keys.size());
    TTreeLinks links;
    links.Parent.assign(static_cast<std::size_t>(n), -1);
    std::unordered_map<std::string_view, int> byKey;
    byKey.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (!keys[i].empty())
            byKey.emplace(keys[i], i); // the first row of a key wins
    for (int i = 0; i < n; ++i) {
        const std::string& p = parents[i];
        if (p.empty())
            continue;
        auto it = byKey.find(p);
        if (it != byKey.end() && it->second != i)
            links.Parent[i] = it->second;
    }
    // Break cycles: walk up from every row not yet known to reach the top.
    enum : char { Unknown, OnPath, Rooted };
    std::vector<char> state(static_cast<std::size_t>(n), Unknown);
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        if (state[i] != Unknown)
            continue;
        path.clear();
        int j = i;
        while (j >= 0 && state[j] == Unknown) {
            state[j] = OnPath;
            path.push_back(j);
            j = links.Parent[j];
        }
        if (j >= 0 && state[j] == OnPath) {
            // j closes a cycle made of the path from j on: lift its first row.
            auto start = std::find(path.begin(), path.end(), j);
            int first = *std::min_element(start, path.end());
            links.Parent[first] = -1;
        }
        for (int k : path)
            state[k] = Rooted;
    }
    // Parents before children, siblings in data order.
    std::vector<int> childStart(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (links.Parent[i] >= 0)
            ++childStart[links.Parent[i] + 1];
    for (int i = 0; i < n; ++i)
        childStart[i + 1] += childStart[i];
    std::vector<int> children(static_cast<std::size_t>(childStart[n]));
    std::vector<int> fill(childStart.begin(), childStart.end() - 1);
    for (int i = 0; i < n; ++i)
        if (links.Parent[i] >= 0)
            children[fill[links.Parent[i]]++] = i;
    links.Order.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (links.Parent[i] < 0)
            links.Order.push_back(i);
    for (std::size_t q = 0; q < links.Order.size(); ++q) {
        int row = links.Order[q];
        for (int c = childStart[row]; c < childStart[row + 1]; ++c)
            links.Order.push_back(children[c]);
    }
    return links;
}

} // namespace

void BuildTree(vcl::TCustomTreeView* tree, TNDataSet* dataSet, const std::string& idField,
               const std::string& parentField, const std::string& textField, const std::string& nodeType,
               const TBuildTreeNodeEvent& onNode)
{
    if (!tree || !dataSet)
        return;
    rtl::Assert(!idField.empty(), "BuildTree: IDField is empty");
    rtl::Assert(!parentField.empty(), "BuildTree: ParentIDField is empty");
    rtl::Assert(!textField.empty(), "BuildTree: TextField is empty");
    if (!dataSet->Active())
        dataSet->Open();
    TNField* id = dataSet->FindField(idField);
    TNField* parent = dataSet->FindField(parentField);
    TNField* text = dataSet->FindField(textField);
    rtl::Assert(id != nullptr, "BuildTree: IDField \"" + idField + "\" not found");
    rtl::Assert(parent != nullptr, "BuildTree: ParentIDField \"" + parentField + "\" not found");
    rtl::Assert(text != nullptr, "BuildTree: TextField \"" + textField + "\" not found");

    const int n = dataSet->RecordCount();
    std::vector<std::string> keys(static_cast<std::size_t>(n)), parents(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        keys[i] = rtl::VarToStr(dataSet->FieldValueAt(i, *id));
        parents[i] = rtl::VarToStr(dataSet->FieldValueAt(i, *parent));
    }
    TTreeLinks links = LinkRows(keys, parents);

    vcl::TTreeNodes& items = tree->Items();
    items.BeginUpdate();
    try {
        items.Clear();
        std::vector<vcl::TTreeNode*> nodes(static_cast<std::size_t>(n), nullptr);
        for (int row : links.Order) {
            vcl::TTreeNode* parentNode = links.Parent[row] >= 0 ? nodes[links.Parent[row]] : nullptr;
            vcl::TTreeNode* node =
                items.AddNode(tree->NewNode(), parentNode,
                              parentNode ? vcl::TNodeAttachMode::naAddChild : vcl::TNodeAttachMode::naAdd);
            node->SetText(dataSet->DisplayTextAt(row, *text));
            std::int64_t value = 0;
            node->SetDataInt(nd::ParseInt64(keys[row], value) ? value : 0);
            nodes[row] = node;
            if (onNode)
                onNode(*node, *dataSet, row, nodeType);
        }
        tree->FullExpand();
    } catch (...) {
        items.EndUpdate();
        throw;
    }
    items.EndUpdate();
}

bool IsDescendant(TNDataStore& store, std::int64_t id, std::int64_t ancestorId, const std::string& idField,
                  const std::string& parentField)
{
    const int idIndex = store.GetFieldIndex(idField);
    const int parentIndex = store.GetFieldIndex(parentField);
    if (idIndex < 0 || parentIndex < 0 || id == ancestorId)
        return false;
    const TNIndex& byId = store.EnsureIndex({idIndex}, false);
    std::unordered_set<std::int64_t> visited{id};
    std::int64_t current = id;
    for (;;) {
        const TNRowHandle h = byId.FindFirst({rtl::Variant(static_cast<long long>(current))});
        if (h == NoRowHandle || store.HandleIsNull(h, parentIndex))
            return false;
        current = store.HandleInt(h, parentIndex);
        if (current == ancestorId)
            return true;
        if (!visited.insert(current).second)
            return false;
    }
}

} // namespace nucpack::Nuctreeutils
