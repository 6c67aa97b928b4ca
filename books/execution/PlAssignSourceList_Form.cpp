/*
 * Reuses the inherited source list under its own name and caption, without the type and with two
 * filter actions kept off.
 */
#include "books/execution/PlAssignSourceList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/nucpack/NDBGrid.h"

namespace execution {

TPlAssignSourceListForm::TPlAssignSourceListForm(vcl::TComponent* AOwner)
    : TAssignSourceListForm(AOwner, "Наименование источника")
{
    SetName("PlAssignSourceListForm");
    cdsTYPE->SetVisible(false);
    // The grid may have no such column, so it is hidden only when found; the field itself is
    // hidden above.
    if (auto* column = Grid->Columns().FindColumn("AS_TYPE"))
        column->SetVisible(false);
    KeepActionsOff({act_RestoreFilter, FilterPnlAction}, true);
}

KADREF_REGISTER_OBJECT_CLASS(TPlAssignSourceModule);
KADREF_REGISTER_OBJECT_CLASS(TPlAssignSourceReference);

KADREF_REGISTER_REFERENCE_NAME("PL_ASSIGN_SOURCE", "PlAssignSourceModule");
KADREF_REGISTER_REFERENCE_NAME("PL_ASSIGN_SOURCE", "PlAssignSourceReference");

} // namespace execution
