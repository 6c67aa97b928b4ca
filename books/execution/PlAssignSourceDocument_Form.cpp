/*
 * Narrows the inherited source card by hiding the type choice and the expense group.
 */
#include "books/execution/PlAssignSourceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"

namespace execution {

TPlAssignSourceDocumentForm::TPlAssignSourceDocumentForm(vcl::TComponent* AOwner) : TAssignSourceDocumentForm(AOwner)
{
    SetName("PlAssignSourceDocumentForm");
    // The type is fixed before its control is hidden, as the user can't choose one here.
    rgType->SetItemIndex(2);
    rgType->SetVisible(false);
    gbExpense->SetVisible(false);
}

KADREF_REGISTER_OBJECT_CLASS(TPlAssignSourceDocument);

KADREF_REGISTER_REFERENCE_NAME("PL_ASSIGN_SOURCE", "PlAssignSourceDocument");

} // namespace execution
