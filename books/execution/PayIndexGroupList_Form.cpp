/*
 * Lists the groups of payment identifiers from a store that the client data module holds under one
 * name. The constructor binds the list to that store itself, so the module and reference objects
 * have no binding of their own here.
 */
#include "books/execution/PayIndexGroupList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& PayIndexGroupStore()
{
    // The size 245 is repeated in the list's column and the card's memo; change all three
    // together.
    return product::ClientDM().Store("PayIndexGroup",
                                     deskpack::TableStore("PAYINDEXGROUP", {{"CAPTION", nucpack::ftString, 245}}));
}

TPayIndexGroupListForm::TPayIndexGroupListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PayIndexGroupListForm");
    SetCaption("Группы идентификаторов платежа");
    cds->SetDataStore(&PayIndexGroupStore());
    // By name, then by key.
    cds->SetIndexFields("CAPTION;ID");

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(245),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TPayIndexGroupModule);
KADREF_REGISTER_OBJECT_CLASS(TPayIndexGroupReference);

} // namespace execution
