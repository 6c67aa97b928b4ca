/*
 * Gives the revenue book's card its own name and captions, leaving controls, checks and XML
 * exchange to the base class.
 */
#include "books/execution/SourceSrcdocDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"

namespace execution {

TSourceSrcdocDocumentForm::TSourceSrcdocDocumentForm(vcl::TComponent* AOwner) : TSourceIndocDocumentForm(AOwner)
{
    // The base constructor has already set the revenue book's texts; these replace them.
    SetName("SourceSrcdocDocumentForm");
    SetCaption("Источник изменения бюджетных назначений по источникам");
    SetNewCaption("Новый источник изменения бюджетных назначений по источникам");
    SetEditCaption("Редактирование источника изменения бюджетных назначений по источникам");
}

KADREF_REGISTER_OBJECT_CLASS(TSourceSrcdocDocument);

KADREF_REGISTER_REFERENCE_NAME("SOURCE_SRCDOC", "SourceSrcdocDocument");

} // namespace execution
