/*
 * Runs the tree of unit groups. FillTree turns the flat rows of the data set into nodes under one
 * added root, and the handlers reduce a node to its ID to decide what may be done with it. Action
 * states are computed in UpdateActions, where the framework's rules go first and the book's own
 * rules then switch actions off. A permitted drop moves the group and refreshes the tree.
 */
#include "books/goods/UnitGroupTree_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/PlanningUtils.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Exceptions.h"

namespace goods {

nucpack::TNDataStore& UnitGroupStore()
{
    return product::ClientDM().UnitGroups();
}

bool IsProtectedUnitGroup(std::int64_t ID)
{
    // 0 is also what IDOf gives for no node, so an empty selection counts as protected too.
    return ID == UnitGroupRootID || ID == 0 || ID == 1;
}

namespace {

// The dynamic_cast yields null both for a null pointer and for a node of another class, and either
// gives 0. Callers need no null check for the ID, but must test the pointer themselves to tell no
// node from group 0.
std::int64_t IDOf(const vcl::TTreeNode* Node)
{
    auto* node = dynamic_cast<const deskpack::TStdRefTreeNode*>(Node);
    return node ? node->ID() : 0;
}

} // namespace

TfrmUnitGroupTreeForm::TfrmUnitGroupTreeForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("frmUnitGroupTreeForm");
    SetCaption(SUnitGroupTreeCaption);
    cds->SetDataStore(&UnitGroupStore());
    using deskpack::Field;
    AddFields({
        Field(cdsID, "ID", "Ключ"),
        Field(cdsVERSION, "VERSION", "Версия"),
        Field(cdsPARENT_ID, "PARENT_ID", "Группа"),
        Field(cdsCAPTION, "CAPTION", "Наименование").Size(255),
    });
    cds->SetIndexFields("ID");
    SetAllowDrag(true);

    // New drops down the framework's two ways of creating: below the
    // selected group and at the top.
    NewUpperAction = ActionList->AddAction("NewUpperAction", "Новый верхнего уровня");
    NewUpperAction->OnExecute = deskpack::ShowingErrors([this] {
        // With the selection cleared, SelectedID() is 0 and NewRecordParentID() returns 0, the top
        // level.
        TreeView->SetSelected(nullptr);
        NewRecord();
    });
    // The form is the menu's owner and frees it.
    pmNew = new vcl::TPopupMenu(this);
    pmNew->SetName("pmNew");
    for (vcl::TAction* a : {NewAction, NewUpperAction})
        pmNew->Items().AddItem(a->Caption())->SetAction(a);

    // Whichever of these actions asks for an update, the states of the whole set are recomputed
    // together.
    for (vcl::TAction* a : {NewAction, NewUpperAction, EditAction, DeleteAction, SelectAction, RefCancelAction})
        a->OnUpdate = [this](vcl::TObject*) { UpdateActions(); };
    // The window does not filter.
    act_RestoreFilter->SetEnabled(false);
    FilterPnlAction->SetEnabled(false);
    TreeView->OnDblClick = deskpack::BindShowingErrors(this, &TfrmUnitGroupTreeForm::TreeViewDblClick);
}

void TfrmUnitGroupTreeForm::FillTree()
{
    // Opens the data set only if it is closed and has a store, so later fills reuse the open one.
    if (!cds->Active() && cds->DataStore())
        cds->Open();
    vcl::TTreeNodes& nodes = TreeView->Items();
    nodes.BeginUpdate();
    // EndUpdate has to pair with BeginUpdate even when building throws, or the tree would stay
    // locked against repainting. The exception then goes on to the caller.
    try {
        nodes.Clear();
        frame::BuildTreeFromDataSet(TreeView, cds, "ID", "PARENT_ID", "CAPTION", UnitGroupRefName, Caption());
        TreeView->FullExpand();
    } catch (...) {
        nodes.EndUpdate();
        throw;
    }
    nodes.EndUpdate();
}

bool TfrmUnitGroupTreeForm::CanSelectItem(vcl::TTreeNode* Node)
{
    return Node != nullptr && IDOf(Node) != UnitGroupRootID;
}

std::int64_t TfrmUnitGroupTreeForm::NewRecordParentID()
{
    const std::int64_t id = SelectedID();
    // The root's -1 is not the ID of a group, so it must not become a parent. Group 25 gives 25;
    // the root gives 0.
    return id == UnitGroupRootID ? 0 : id;
}

std::int64_t TfrmUnitGroupTreeForm::SelectedID() const
{
    return IDOf(TreeView->Selected());
}

bool TfrmUnitGroupTreeForm::HasCheckedNodes() const
{
    for (int i = 0; i < TreeView->Items().Count(); ++i) {
        vcl::TTreeNode* node = TreeView->Items().Item(i);
        // A tick on the root is ignored, and the scan stops at the first other ticked node.
        if (node->Checked() && IDOf(node) != UnitGroupRootID)
            return true;
    }
    return false;
}

void TfrmUnitGroupTreeForm::UpdateActions()
{
    const bool hasNode = TreeView->Selected() != nullptr;
    EnableRefActions(hasNode, hasNode || GetIsRefMultiSelect());
    // Copies the state that EnableRefActions has just left on NewAction, so both ways of creating
    // are on or off together.
    NewUpperAction->SetEnabled(NewAction->Enabled());
    // These three only ever disable an action, so they must follow EnableRefActions; called
    // earlier, their result could be overwritten.
    DeleteActionUpdate(DeleteAction);
    EditActionUpdate(EditAction);
    OKActionUpdate(SelectAction);
}

void TfrmUnitGroupTreeForm::DeleteActionUpdate(vcl::TObject*)
{
    if (!TreeView->Selected() || IsProtectedUnitGroup(SelectedID()))
        DeleteAction->SetEnabled(false);
}

void TfrmUnitGroupTreeForm::EditActionUpdate(vcl::TObject*)
{
    if (!TreeView->Selected() || IsProtectedUnitGroup(SelectedID()))
        EditAction->SetEnabled(false);
}

void TfrmUnitGroupTreeForm::OKActionUpdate(vcl::TObject*)
{
    // The root may stay selected if another node is ticked. Root selected and nothing ticked
    // disables the action; root selected and group 7 ticked leaves it as the framework set it.
    if (!TreeView->Selected() || (SelectedID() == UnitGroupRootID && !HasCheckedNodes()))
        SelectAction->SetEnabled(false);
}

void TfrmUnitGroupTreeForm::TreeViewBeforeClickCheck(vcl::TTreeNode* Node, bool& AllowCheck)
{
    // Other nodes keep the value passed in.
    if (IDOf(Node) == UnitGroupRootID)
        AllowCheck = false;
}

void TfrmUnitGroupTreeForm::TreeViewDblClick(vcl::TObject*)
{
    if (SelectMode()) {
        // Stricter than the action itself: a double click on the root does nothing even when other
        // nodes are ticked.
        if (SelectedID() == UnitGroupRootID)
            return;
        SelectAction->Execute();
    } else if (TreeView->Selected()) {
        EditAction->Execute();
    }
}

void TfrmUnitGroupTreeForm::TreeViewDragDrop(vcl::TTreeNode* Node, vcl::TTreeNode* Target)
{
    // Checks the dragged node before anything changes. Only that node is tested against the
    // protected IDs; a protected group may still be a target.
    if (!Node || IsProtectedUnitGroup(IDOf(Node)))
        throw rtl::Exception(SUnitGroupBadMove);
    // Dropped on the root: the group goes to the top level.
    DragDropNode(Node, IDOf(Target) == UnitGroupRootID ? nullptr : Target);
    RefreshTree();
}

KADREF_REGISTER_OBJECT_CLASS(TUnitGroupModule);
KADREF_REGISTER_OBJECT_CLASS(TUnitGroupReference);
KADREF_REGISTER_REFERENCE_NAME("UNIT_GROUP", "UnitGroupModule");
KADREF_REGISTER_REFERENCE_NAME("UNIT_GROUP", "UnitGroupReference");

} // namespace goods
