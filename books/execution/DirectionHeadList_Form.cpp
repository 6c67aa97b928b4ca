/*
 * Supplies the store of titles of legal acts and a plain list window over it, without a row
 * filter. The registered module and reference objects share that window.
 */
#include "books/execution/DirectionHeadList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& DirectionHeadStore()
{
    // The title's size, 1000, is repeated in the list's field and the card's edit; a longer limit
    // has to be set in the three places.
    return product::ClientDM().Store("DirectionHead",
                                     deskpack::TableStore("DIRECTIONHEAD", {{"DESCRIPTION", nucpack::ftString, 1000}}));
}

TDirectionHeadListForm::TDirectionHeadListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("DirectionHeadListForm");
    SetCaption("Заглавия нормативно-правовых актов");
    cds->SetDataStore(&DirectionHeadStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Заглавие").Size(1000),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionHeadModule);
KADREF_REGISTER_OBJECT_CLASS(TDirectionHeadReference);

} // namespace execution
