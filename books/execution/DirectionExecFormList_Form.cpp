/*
 * Supplies the store of forms of execution and a plain list window over it, with no row filter, so
 * the window adds no budget limit of its own. The module and reference objects registered at the
 * end both open this window.
 */
#include "books/execution/DirectionExecFormList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& DirectionExecFormStore()
{
    return product::ClientDM().Store(
        "DirectionExecForm", deskpack::TableStore("DIRECTIONEXECFORM", {{"CODE", nucpack::ftString, 5},
                                                                        {"DESCRIPTION", nucpack::ftString, 2000}}));
}

TDirectionExecFormListForm::TDirectionExecFormListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("DirectionExecFormListForm");
    SetCaption("Формы исполнения расходных обязательств");
    cds->SetDataStore(&DirectionExecFormStore());

    // The sizes 5 and 2000 repeat those of the store's columns; ID and VERSION are bound but kept
    // hidden from the user.
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(5),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование").Size(2000),
    });
    // Copy as new is offered.
    CopyAction->SetVisible(true);
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionExecFormModule);
// The reference also takes DirectionExecFormStore as a template argument, so it works on the same
// store as the window.
KADREF_REGISTER_OBJECT_CLASS(TDirectionExecFormReference);

} // namespace execution
