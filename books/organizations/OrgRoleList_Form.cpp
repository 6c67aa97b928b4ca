/*
 * Lists the organization roles in order of their number and registers the module and reference
 * objects built on that list.
 */
#include "books/organizations/OrgRoleList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/OrgStores.h"

namespace organizations {

// Being a plain function, it can also serve as the store argument of the TOrgRoleReference
// template.
nucpack::TNDataStore& OrgRoleBookStore()
{
    return product::OrgRoleStore();
}

TOrgRoleListForm::TOrgRoleListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgRoleListForm");
    SetCaption("Роли организаций");
    cds->SetDataStore(&OrgRoleBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер").SortedUp(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
    });
    cds->SetIndexFields("ID");
}

KADREF_REGISTER_OBJECT_CLASS(TOrgRoleModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgRoleReference);

} // namespace organizations
