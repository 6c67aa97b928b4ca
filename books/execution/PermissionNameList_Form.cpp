/*
 * Shows the stored names in a list window and supplies the data store that the window and the
 * reference object share. The form binds its data set to that store before declaring its fields.
 */
#include "books/execution/PermissionNameList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& PermissionNameStore()
{
    // The column is declared with size 1000 here and again for the list field below, so the two
    // must be changed together.
    return product::ClientDM().Store(
        "PermissionName", deskpack::TableStore("PERMISSIONNAME", {{"DESCRIPTION", nucpack::ftString, 1000}}));
}

TPermissionNameListForm::TPermissionNameListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PermissionNameListForm");
    SetCaption("Наименования полномочий");
    cds->SetDataStore(&PermissionNameStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(1000),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionNameModule);
KADREF_REGISTER_OBJECT_CLASS(TPermissionNameReference);

} // namespace execution
