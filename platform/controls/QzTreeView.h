// The check-box tree of the control library: a tree view whose nodes carry
// check boxes, with checking of whole branches.
#pragma once

#include "platform/vcl/ComCtrls.h"

#include <functional>
#include <vector>

namespace controls {

class TQzTreeView : public vcl::TTreeView {
public:
    explicit TQzTreeView(vcl::TComponent* AOwner = nullptr);

    vcl::TTreeNode* SelectedNode() const { return Selected(); }
    // Checks or unchecks the node; with recurse, also its descendants down
    // to depth levels below it (depth < 0: all of them). OnNodeChecked runs
    // for every node whose state changed. A null node does nothing.
    void SetChecked(vcl::TTreeNode* node, bool value, bool recurse = false, int depth = -1);
    bool Checked(const vcl::TTreeNode* node) const { return node && node->Checked(); }
    // The checked nodes in tree order.
    std::vector<vcl::TTreeNode*> CheckedNodes() const;
    // Checks or unchecks every node.
    void CheckAll(bool value);
    // The user's click on a node's check box: flips it, and its branch with
    // it when CheckBranches is on. Nothing for a disabled node or a read-only
    // tree.
    void UserToggleCheck(vcl::TTreeNode* node);
    bool CheckBranches() const { return FCheckBranches; }
    void SetCheckBranches(bool value) { FCheckBranches = value; }

    // Removes every node.
    void Clear() { Items().Clear(); }
    // Removes the node with its branch; a selected node in it passes the
    // selection to a neighbour, as the tree control does.
    void DeleteNode(vcl::TTreeNode* node);

    std::function<void(vcl::TObject* Sender, vcl::TTreeNode* Node)> OnNodeChecked;

private:
    void CheckNode(vcl::TTreeNode* node, bool value);
    bool FCheckBranches = false;
};

} // namespace controls
