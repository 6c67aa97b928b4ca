// The groups of units of measure: their tree window (every group under one
// root node) and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/vcl/Menus.h"

#include <cstdint>
#include <string>

namespace goods {

// The book's reference name (the card's; the tree takes the host's name).
inline constexpr const char* UnitGroupRefName = "UNIT_GROUP";
// The unit-group store of the client data module.
nucpack::TNDataStore& UnitGroupStore();

inline constexpr const char* SUnitGroupTreeCaption = "Группы единиц измерения";
inline constexpr const char* SUnitGroupBadMove = "Некорректный перенос";
// The node the tree puts above every group.
inline constexpr std::int64_t UnitGroupRootID = -1;

// The root and the groups 0 and 1 are neither edited, deleted nor moved.
bool IsProtectedUnitGroup(std::int64_t ID);

class TfrmUnitGroupTreeForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TfrmUnitGroupTreeForm(vcl::TComponent* AOwner = nullptr);

    // The data set's rows under the root node named by the caption, all
    // expanded.
    void FillTree() override;
    // The root is never chosen.
    bool CanSelectItem(vcl::TTreeNode* Node) override;
    using deskpack::TStdItemsTreeReferenceForm::CanSelectItem;

    void DeleteActionUpdate(vcl::TObject* Sender);
    void EditActionUpdate(vcl::TObject* Sender);
    void OKActionUpdate(vcl::TObject* Sender);
    // The root's check box is never ticked.
    void TreeViewBeforeClickCheck(vcl::TTreeNode* Node, bool& AllowCheck);
    void TreeViewDblClick(vcl::TObject* Sender);
    // The user drops the node onto the target: refused for the protected
    // groups, otherwise the group moves under the target.
    void TreeViewDragDrop(vcl::TTreeNode* Node, vcl::TTreeNode* Target);

    // Whether some node (the root aside) is ticked.
    bool HasCheckedNodes() const;

    nucpack::TNField *cdsID, *cdsVERSION, *cdsPARENT_ID, *cdsCAPTION;
    vcl::TAction* NewUpperAction;
    vcl::TPopupMenu* pmNew;

protected:
    // A group made on the root goes to the top level.
    std::int64_t NewRecordParentID() override;

private:
    std::int64_t SelectedID() const;
    // Every action's update: the framework's rules, then the book's.
    void UpdateActions();
};

class TUnitGroupModule final : public deskpack::TListModule<TfrmUnitGroupTreeForm, deskpack::HostObjName> {
public:
    using TListModule::TListModule;
};

class TUnitGroupReference final
    : public deskpack::TListReference<TfrmUnitGroupTreeForm, deskpack::HostObjName, UnitGroupStore> {
public:
    using TListReference::TListReference;
};

} // namespace goods
