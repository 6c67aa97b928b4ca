/*
 * Shows the domain tree with a name filter and an optional limit to the user's own domains.
 * FillTree marks each node as inside or outside that limit and then filters by name only, so
 * outside domains stay visible but CanSelectItem refuses them. FTreeFiltered tells ApplyFilter
 * when nodes have already been removed and the tree must be rebuilt first.
 */
#include "books/classification/QelDomen_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace classification {

TQelDomenForm::TQelDomenForm(vcl::TComponent* AOwner) : TfrmDomenTree(AOwner)
{
    SetName("QelDomenForm");
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtCaption = ui.Edit("edtCaption", {"lblCaption", "Наименование: ", &lblCaption}, 255);
    edtCaption->OnChange = deskpack::BindShowingErrors(this, &TQelDomenForm::edtCaptionChange);
    ShowFilterPanel();
}

void TQelDomenForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                         bool SelectMode)
{
    cds->SetDataStore(&DomenTreeStore());
    // Set before the base Init, because FillTree and CanSelectItem both depend on it.
    FOnlyOwn = Params.find("ONLYOWN") != std::string::npos;
    TfrmDomenTree::Init(RefName, Obj, Params, SelectMode);
}

void TQelDomenForm::FillTree()
{
    TfrmDomenTree::FillTree();
    for (vcl::TTreeNode* n = TreeView->Items().GetFirstNode(); n; n = n->GetNext()) {
        auto* node = dynamic_cast<TDomenTreeNode*>(n);
        // Without the limit every domain node is marked as the user's and the lookup is skipped.
        if (node)
            node->SetInUserDomain(!FOnlyOwn || product::Qel2SysDM().IsLowerDomen(node->ID()));
    }
    // Clearing the flag first makes ApplyFilter filter this fresh tree instead of calling back
    // into FillTree.
    FTreeFiltered = false;
    ApplyFilter();
}

bool TQelDomenForm::CanSelectItem(vcl::TTreeNode* Node)
{
    if (!TfrmDomenTree::CanSelectItem(Node))
        return false;
    auto* node = dynamic_cast<TDomenTreeNode*>(Node);
    // Under the limit, a node of another class is refused as well, since it carries no mark.
    return !FOnlyOwn || (node && node->InUserDomain());
}

void TQelDomenForm::ApplyFilter()
{
    if (FTreeFiltered) {
        FillTree(); // filters the fresh tree
        return;
    }
    vcl::TTreeNode* node = TreeView->Items().GetFirstNode();
    while (node) {
        // Read ahead, because filtering may take the current node out of the tree.
        vcl::TTreeNode* next = node->GetNextSibling();
        FilterTreeNode(node);
        node = next;
    }
    FTreeFiltered = true;
}

void TQelDomenForm::FilterTreeNode(vcl::TTreeNode* Node)
{
    TStdItemsTreeReferenceForm::FilterTreeNode(Node, [this](vcl::TTreeNode* n) { return NodeMatchesFilter(n); });
}

bool TQelDomenForm::NodeMatchesFilter(vcl::TTreeNode* Node) const
{
    const std::string text = rtl::Trim(edtCaption->Text());
    // The search is case-sensitive and matches anywhere in the name; spaces around the typed text
    // are ignored.
    return text.empty() || Node->Text().find(text) != std::string::npos;
}

void TQelDomenForm::edtCaptionChange(vcl::TObject*)
{
    if (cds->Active())
        RefreshTree();
}

KADREF_REGISTER_OBJECT_CLASS(TQelDomenModule);
KADREF_REGISTER_OBJECT_CLASS(TQelDomenReference);
KADREF_REGISTER_REFERENCE_NAME("DOMEN", "QelDomenModule");
KADREF_REGISTER_REFERENCE_NAME("DOMEN", "QelDomenReference");

} // namespace classification
