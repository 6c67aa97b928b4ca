/*
 * Shows the types of obligations as a tree built from rows that point to their parent by
 * PARENT_ID. Two datasets share one store: cds walks the top rows, cdsf the children. FillTree
 * makes the top nodes, then FillChildren descends from each, ranging cdsf by the node's ID. Both
 * datasets must be indexed by PARENT_ID first, as the ranges are set on that field.
 */
#include "books/execution/DirectionTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Variant.h"

namespace execution {

nucpack::TNDataStore& DirectionTypeStore()
{
    return product::ClientDM().Store("DirectionType",
                                     deskpack::TableStore("DIRECTIONTYPE", {{"BUDGET_ID", nucpack::ftLargeint},
                                                                            {"PARENT_ID", nucpack::ftLargeint},
                                                                            {"DESCRIPTION", nucpack::ftString, 255},
                                                                            {"CODE", nucpack::ftString, 10},
                                                                            {"ORGNAME", nucpack::ftString, 255}}));
}

TDirectionTypeListForm::TDirectionTypeListForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("DirectionTypeListForm");
    SetCaption("Типы расходных обязательств");
    nucpack::TNDataStore& store = DirectionTypeStore();
    cds->SetDataStore(&store);
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ"),
        Field(cdsVERSION, "VERSION", "Версия"),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет"),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Тип документа").Size(255),
        Field(cdsCODE, "CODE", "Код").Size(10),
        Field(cdsORGNAME, "ORGNAME", "Гос. орган").Size(255),
    });
    // PARENT_ID leads so that a range of one value selects the children of one parent; ID after it
    // gives siblings a steady order.
    cds->SetIndexFields("PARENT_ID;ID");

    // The children's rows: without the store-change handler of
    // the base, so that a change of the store rebuilds the tree once.
    cdsf = deskpack::AddDataSet(*this, "cdsf", store);
    cdsf->SetIndexFields("PARENT_ID;ID");

    // Closing hides the window: its object shows it again.
    auto inherited = OnClose;
    // The base handler is copied before OnClose is replaced and still runs. The action is set
    // after it, so hiding wins over whatever it chose.
    OnClose = [inherited](vcl::TObject* Sender, vcl::TCloseAction& Action) {
        if (inherited)
            inherited(Sender, Action);
        Action = vcl::TCloseAction::caHide;
    };
}

void TDirectionTypeListForm::FillTree()
{
    vcl::TTreeNodes& nodes = TreeView->Items();
    nodes.BeginUpdate();
    try {
        nodes.Clear();
        if (cds->Active()) {
            if (!cdsf->Active())
                cdsf->Open();
            // A range from null to null selects the rows without a parent, the tops of the tree. A
            // row whose chain of parents does not end at such a row gets no node.
            cds->SetRange({rtl::Variant::Null()}, {rtl::Variant::Null()});
            std::vector<vcl::TTreeNode*> top;
            for (cds->First(); !cds->Eof(); cds->Next()) {
                deskpack::TStdRefTreeNode* node = AddRowNode(nullptr, cdsDESCRIPTION->AsString());
                UncheckNode(node);
                top.push_back(node);
            }
            cds->CancelRange();
            // Descends once the walk over cds is finished and its range lifted, so the top rows
            // are not disturbed by filling the lower levels.
            for (vcl::TTreeNode* node : top)
                FillChildren(node);
        }
    } catch (...) {
        // EndUpdate must match BeginUpdate on the failing path too, or the tree would stay
        // unpainted.
        nodes.EndUpdate();
        throw;
    }
    nodes.EndUpdate();
}

// Adds the nodes below one node, level by level through recursion. With rows 2 and 3 under 1 and
// row 4 under 2, the call for 1 collects 2 and 3, then the call for 2 adds 4. A node without
// children ends the descent.
void TDirectionTypeListForm::FillChildren(vcl::TTreeNode* Node)
{
    auto* parent = dynamic_cast<deskpack::TStdRefTreeNode*>(Node);
    if (!parent)
        return;
    const rtl::Variant id(static_cast<long long>(parent->ID()));
    cdsf->SetRange({id}, {id});
    std::vector<vcl::TTreeNode*> children;
    nucpack::TNField& childId = cdsf->FieldByName("ID");
    nucpack::TNField& childVersion = cdsf->FieldByName("VERSION");
    nucpack::TNField& childText = cdsf->FieldByName("DESCRIPTION");
    for (cdsf->First(); !cdsf->Eof(); cdsf->Next()) {
        auto* node = dynamic_cast<deskpack::TStdRefTreeNode*>(TreeView->Items().AddChild(Node, childText.AsString()));
        if (!node)
            continue;
        // The ID set here is what the next level uses as its range, so it has to be in place
        // before the node is descended into.
        node->SetVarID(childId.Value());
        node->SetVersion(childVersion.AsLargeInt());
        UncheckNode(node);
        children.push_back(node);
    }
    // The recursion ranges the same cdsf again. The children are therefore collected first and
    // visited only after this walk ends; recursing inside the loop would lose its range and
    // position.
    cdsf->CancelRange();
    for (vcl::TTreeNode* child : children)
        FillChildren(child);
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TDirectionTypeReference);

} // namespace execution
