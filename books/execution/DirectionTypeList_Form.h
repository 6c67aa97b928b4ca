// The book of expense-obligation types: the tree of types (top-level types
// and, below each, its subtypes to any depth) and its module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"

#include <string>
#include <vector>

namespace execution {

// The book's reference name.
inline constexpr const char* DirectionTypeRefName = "DIRECTIONTYPE";
// The types of the client data module.
nucpack::TNDataStore& DirectionTypeStore();

class TDirectionTypeListForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TDirectionTypeListForm(vcl::TComponent* AOwner = nullptr);

    // The types without a parent at the top, each type's subtypes below it
    // in ascending ID order, depth first; a type whose parent is missing is
    // not shown.
    void FillTree() override;

    // The base data set (the top level) and the children's data set.
    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsDESCRIPTION, *cdsCODE, *cdsORGNAME;
    nucpack::TNDataSet* cdsf;

private:
    void FillChildren(vcl::TTreeNode* Node);
};

using TDirectionTypeModule = deskpack::TListModule<TDirectionTypeListForm, DirectionTypeRefName>;
using TDirectionTypeReference =
    deskpack::TListReference<TDirectionTypeListForm, DirectionTypeRefName, DirectionTypeStore>;

} // namespace execution
