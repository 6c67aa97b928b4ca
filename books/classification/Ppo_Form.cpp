/*
 * Shows the entities as a tree narrowed by a name text and an access threshold. FillTree builds
 * the nodes, copies each access level from the store and then calls ApplyFilter, which removes
 * what does not match. Since filtering is destructive, FTreeFiltered records whether the current
 * tree is already cut down; if so, ApplyFilter has it rebuilt first. Init sets the threshold
 * before the base Init, so the first fill already uses it.
 */
#include "books/classification/Ppo_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/StrUtils.h"

namespace classification {

nucpack::TNDataStore& PpoTreeStore()
{
    return product::PpoStore();
}

TPpoForm::TPpoForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("PpoForm");
    SetCaption("Публично - правовые образования");
    cds->SetDataStore(&PpoTreeStore());
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "ID"),
        Field(cdsPARENT_ID, "PARENT_ID", "PARENT_ID"),
        Field(cdsCAPTION, "CAPTION", "Наименование").Size(255),
        Field(cdsACCESS_MODE, "ACCESS_MODE", "ACCESS_MODE"),
        Field(cdsVERSION, "VERSION", "VERSION"),
    });
    // FillTree and NodeMatchesFilter cast nodes to this class. A node of another class would carry
    // no access level and be filtered out.
    TreeView->OnCreateNodeClass = [](vcl::TTreeNodes* Owner) -> std::unique_ptr<vcl::TTreeNode> {
        return std::make_unique<TPpoTreeNode>(Owner);
    };
    GreyUnselectableNodes();
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtCaption = ui.Edit("edtCaption", {"lblCaption", "Наименование: ", &lblCaption}, 255);
    edtCaption->OnChange = deskpack::BindShowingErrors(this, &TPpoForm::edtCaptionChange);
    ShowFilterPanel();
}

void TPpoForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode)
{
    cds->SetDataStore(&PpoTreeStore());
    FOnlyOwn = Params.find("ONLYOWN") != std::string::npos;
    // The later comparison is strict: a threshold of 0 keeps levels from 1 up, and 2 keeps levels
    // from 3 up.
    FMinAccess = FOnlyOwn ? 2 : 0;
    TStdItemsTreeReferenceForm::Init(RefName, Obj, Params, SelectMode);
}

void TPpoForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data, bool& Handled)
{
    // Remembers the flag so that the reload happens only when the base call itself handled the
    // save, not when someone earlier had.
    const bool handledBefore = Handled;
    TStdItemsTreeReferenceForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event == host::EVENT_SAVED && Handled && !handledBefore && cds->Active()) {
        // A failed reload is shown to the user here and does not escape into the code that sent
        // the notification.
        try {
            RefreshData();
        } catch (const std::exception& e) {
            deskpack::ShowException(e);
        }
    }
}

void TPpoForm::FillTree()
{
    FillTreeFromDataSet("CAPTION");
    nucpack::TNDataStore& store = *cds->DataStore();
    const int access = store.FieldIndexByName("ACCESS_MODE");
    const int id = store.FieldIndexByName("ID");
    // The index on ID is obtained once, so each node's row is found without scanning the store.
    const nucpack::TNIndex& byId = store.EnsureIndex({id}, false);
    for (vcl::TTreeNode* n = TreeView->Items().GetFirstNode(); n; n = n->GetNext()) {
        auto* node = dynamic_cast<TPpoTreeNode*>(n);
        if (!node)
            continue;
        const nucpack::TNRowHandle h = byId.FindFirst({rtl::Variant(static_cast<long long>(node->ID()))});
        // A node with no row or a null level gets 0, which never exceeds the threshold, so it is
        // filtered out.
        node->SetAccessMode(h == nucpack::NoRowHandle || store.HandleIsNull(h, access)
                                ? 0
                                : static_cast<int>(store.HandleInt(h, access)));
    }
    // Must be cleared before ApplyFilter; otherwise ApplyFilter would call FillTree again and the
    // two would recurse without end.
    FTreeFiltered = false;
    ApplyFilter();
}

void TPpoForm::ApplyFilter()
{
    if (FTreeFiltered) {
        FillTree(); // filters the fresh tree
        return;
    }
    vcl::TTreeNode* node = TreeView->Items().GetFirstNode();
    while (node) {
        // The next sibling is taken before filtering, which may remove the current node or move
        // its children.
        vcl::TTreeNode* next = node->GetNextSibling();
        FilterTreeNode(node);
        node = next;
    }
    FTreeFiltered = true;
}

void TPpoForm::FilterTreeNode(vcl::TTreeNode* Node)
{
    TStdItemsTreeReferenceForm::FilterTreeNode(Node, [this](vcl::TTreeNode* n) { return NodeMatchesFilter(n); });
}

bool TPpoForm::NodeMatchesFilter(vcl::TTreeNode* Node) const
{
    const std::string text = rtl::Trim(edtCaption->Text());
    const auto* node = dynamic_cast<const TPpoTreeNode*>(Node);
    // An empty filter text matches every name, but the access test still applies.
    return (text.empty() || Node->Text().find(text) != std::string::npos) && node && node->AccessMode() > FMinAccess;
}

void TPpoForm::edtCaptionChange(vcl::TObject*)
{
    // Before the dataset is open there is no tree to rebuild.
    if (cds->Active())
        RefreshTree();
}

KADREF_REGISTER_OBJECT_CLASS(TPpoModule);
KADREF_REGISTER_OBJECT_CLASS(TPpoReference);

} // namespace classification
