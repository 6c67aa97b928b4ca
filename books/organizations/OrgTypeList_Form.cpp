#include "books/organizations/OrgTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& OrgTypeBookStore()
{
    return product::OrgTypeStore();
}

TOrgTypeListForm::TOrgTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgTypeListForm");
    SetCaption("Типы организаций");
    cds->SetDataStore(&OrgTypeBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(2),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(360),
    });
    KeepActionsOff({NewAction, EditAction, DeleteAction}, true);
}

KADREF_REGISTER_OBJECT_CLASS(TOrgTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgTypeReference);

} // namespace organizations
