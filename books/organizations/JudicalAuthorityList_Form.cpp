#include "books/organizations/JudicalAuthorityList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& JudicalAuthorityBookStore()
{
    return product::JudicalAuthorityStore();
}

TJudicalAuthorityListForm::TJudicalAuthorityListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("JudicalAuthorityListForm");
    SetCaption("Справочник судебных и налоговых органов");
    cds->SetDataStore(&JudicalAuthorityBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsNAME, "NAME", "Наименование").Size(255),
        deskpack::Field(cdsPOSTAL_ADDRESS, "POSTAL_ADDRESS", "Адрес").Size(300),
        deskpack::Field(cdsEMAIL, "EMAIL", "Электронный адрес").Size(100),
        deskpack::Field(cdsPHONE, "PHONE", "Телефон").Size(100),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TJudicalAuthorityModule);
KADREF_REGISTER_OBJECT_CLASS(TJudicalAuthorityReference);

KADREF_REGISTER_REFERENCE_NAME("JUDICAL_AUTHORITY", "JudicalAuthorityModule");
KADREF_REGISTER_REFERENCE_NAME("JUDICAL_AUTHORITY", "JudicalAuthorityReference");

} // namespace organizations
