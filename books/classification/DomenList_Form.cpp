/*
 * Shows the system data module's domain store as a reference tree: the constructor binds the data
 * set to that store and maps its four fields, and FillTree then builds the captioned nodes from
 * the rows.
 */
#include "books/classification/DomenList_Form.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"

namespace classification {

nucpack::TNDataStore& DomenTreeStore()
{
    return deskpack::SysDM().Domen();
}

TfrmDomenTree::TfrmDomenTree(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("frmDomenTree");
    SetCaption("Домены");
    cds->SetDataStore(&DomenTreeStore());
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "ID"),
        Field(cdsPARENT_ID, "PARENT_ID", "PARENT_ID"),
        Field(cdsCAPTION, "CAPTION", "Наименование").Size(255),
        Field(cdsVERSION, "VERSION", "VERSION"),
    });
    // Nodes have to be created as TDomenTreeNode to carry the user-domain mark, which is true
    // until it is set otherwise.
    TreeView->OnCreateNodeClass = [](vcl::TTreeNodes* Owner) -> std::unique_ptr<vcl::TTreeNode> {
        return std::make_unique<TDomenTreeNode>(Owner);
    };
    GreyUnselectableNodes();
}

void TfrmDomenTree::FillTree()
{
    FillTreeFromDataSet("CAPTION");
}

} // namespace classification
