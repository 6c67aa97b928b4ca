/*
 * Defines the shared store of notification types and the list window over it; the list, the
 * reference object and the card's duplicate check all use the store that AnnouncementTypeStore
 * returns.
 */
#include "books/execution/AnnouncementTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& AnnouncementTypeStore()
{
    // The width of 255 is also the limit of the card's memo and of the list's field, so the three
    // have to be changed together.
    return product::ClientDM().Store(
        "AnnouncementType", deskpack::TableStore("ANNOUNCEMENT_TYPE", {{"DESCRIPTION", nucpack::ftString, 255}}));
}

TAnnouncementTypeListForm::TAnnouncementTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("AnnouncementTypeListForm");
    SetCaption("Типы уведомлений");
    cds->SetDataStore(&AnnouncementTypeStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TAnnouncementTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TAnnouncementTypeReference);

KADREF_REGISTER_REFERENCE_NAME("ANNOUNCEMENT_TYPE", "AnnouncementTypeModule");
KADREF_REGISTER_REFERENCE_NAME("ANNOUNCEMENT_TYPE", "AnnouncementTypeReference");

} // namespace execution
