#include "books/organizations/IMNSList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& IMNSBookStore()
{
    return product::ImnsStore();
}

TIMNSListForm::TIMNSListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("IMNSListForm");
    SetCaption("Справочник ИМНС");
    cds->SetDataStore(&IMNSBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код ИМНС"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(255),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TIMNSModule);
KADREF_REGISTER_OBJECT_CLASS(TIMNSReference);

} // namespace organizations
