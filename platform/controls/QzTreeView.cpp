/*
 * Adds branch checking and a change notice to the check boxes of the inherited tree. Changes made
 * through SetChecked, CheckAll and a user's click all end in CheckNode, which calls OnNodeChecked
 * after a real change.
 */
#include "platform/controls/QzTreeView.h"

namespace controls {

TQzTreeView::TQzTreeView(vcl::TComponent* AOwner) : vcl::TTreeView(AOwner)
{
    SetCheckBoxes(true);
    SetTabStop(true);
}

void TQzTreeView::CheckNode(vcl::TTreeNode* node, bool value)
{
    // A node already in the wanted state gives no notice.
    if (node->Checked() == value)
        return;
    node->SetChecked(value);
    if (OnNodeChecked && !Destroying())
        OnNodeChecked(this, node);
}

void TQzTreeView::SetChecked(vcl::TTreeNode* node, bool value, bool recurse, int depth)
{
    if (!node)
        return;
    CheckNode(node, value);
    if (!recurse || depth == 0)
        return;
    // Children are visited even when the node itself did not change. Depth 1 reaches the children,
    // which get 0 and stop there; a negative depth is passed on as -1 and does not run out.
    for (int i = 0; i < node->Count(); ++i)
        SetChecked(node->Item(i), value, true, depth < 0 ? -1 : depth - 1);
}

std::vector<vcl::TTreeNode*> TQzTreeView::CheckedNodes() const
{
    std::vector<vcl::TTreeNode*> out;
    for (vcl::TTreeNode* n = Items().GetFirstNode(); n; n = n->GetNext())
        if (n->Checked())
            out.push_back(n);
    return out;
}

void TQzTreeView::CheckAll(bool value)
{
    for (vcl::TTreeNode* n = Items().GetFirstNode(); n; n = n->GetNext())
        CheckNode(n, value);
}

void TQzTreeView::UserToggleCheck(vcl::TTreeNode* node)
{
    if (!node || ReadOnly() || !node->Enabled() || !Enabled())
        return;
    SetChecked(node, !node->Checked(), FCheckBranches);
}

void TQzTreeView::DeleteNode(vcl::TTreeNode* node)
{
    if (!node)
        return;
    Items().Delete(node);
}

} // namespace controls
