#include "books/organizations/LicTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& LicTypeBookStore()
{
    return product::LicTypeStore();
}

TLicTypeListForm::TLicTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("LicTypeListForm");
    SetCaption("Виды лицензий");
    cds->SetDataStore(&LicTypeBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Название").Size(100),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
        deskpack::Field(cdsISSUER, "ISSUER", "Выдающая организация").Size(2000),
    });
    // The store may have been made by a card before the list: the order
    // makes its index when the store has none.
    cds->SetIndexFields("CAPTION;ID");
}

KADREF_REGISTER_OBJECT_CLASS(TLicTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TLicTypeReference);

} // namespace organizations
