#include "books/organizations/OrgStatusList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/OrgStores.h"

namespace organizations {

nucpack::TNDataStore& OrgStatusBookStore()
{
    return product::OrgStatusStore();
}

TOrgStatusListForm::TOrgStatusListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgStatusListForm");
    SetCaption("Статусы организаций");
    cds->SetDataStore(&OrgStatusBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(10).SortedUp(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
    });
    cds->SetIndexFields("CODE;ID");
    KeepActionsOff({NewAction, EditAction, DeleteAction}, true);
}

KADREF_REGISTER_OBJECT_CLASS(TOrgStatusModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgStatusReference);

} // namespace organizations
