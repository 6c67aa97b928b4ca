// Trees built from a data set by id and parent fields.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/ComCtrls.h"

namespace nucpack::Nuctreeutils {

// Called for each node made: the node, the data set, the row's position in
// the data set and the node type given to BuildTree.
using TBuildTreeNodeEvent =
    std::function<void(vcl::TTreeNode& Node, TNDataSet& DataSet, int Position, const std::string& NodeType)>;

// Replaces the tree's nodes by one node per row of the data set (opened when
// closed), in the data set's order: a row goes under the row whose idField
// equals its parentField; a row whose parent is empty, unknown or itself is
// at the top level, and of rows that form a cycle the first (in data set
// order) is put at the top level. Each node's text is the row's textField as
// shown, its DataInt the row's idField as a 64-bit number (0 when not
// numeric). The tree ends fully expanded. Nothing happens without a tree or
// a data set; an empty or unknown field name raises rtl::EAssertionFailed
// naming it before the tree is touched. Runs in O(n) expected time.
void BuildTree(vcl::TCustomTreeView* tree, TNDataSet* dataSet, const std::string& idField,
               const std::string& parentField, const std::string& textField, const std::string& nodeType = {},
               const TBuildTreeNodeEvent& onNode = nullptr);

// Whether the row of id lies below the row of ancestorId in the store's tree
// (rows by idField, each under the row its parentField names): the parents
// of id are followed up from its row. A row is not below itself; a missing
// row, an empty parent or a loop ends the walk with false. The store is read
// as it is (not opened).
bool IsDescendant(TNDataStore& store, std::int64_t id, std::int64_t ancestorId, const std::string& idField = "ID",
                  const std::string& parentField = "PARENT_ID");

} // namespace nucpack::Nuctreeutils
