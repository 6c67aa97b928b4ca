/*
 * Opens the expense data module's PLACEORDERMETHOD table as a list window. The window and the
 * book's reference object take their rows from the one store that PlaceOrderMethodStore returns,
 * so both see the same data.
 */
#include "books/execution/PlaceOrderMethodList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& PlaceOrderMethodStore()
{
    // CAPTION is the one column declared here; ID and VERSION, which the form also binds, are not
    // in this list.
    return product::ExpenseDM().Store("PlaceOrderMethod",
                                      deskpack::TableStore("PLACEORDERMETHOD", {{"CAPTION", nucpack::ftString, 100}}));
}

TPlaceOrderMethodListForm::TPlaceOrderMethodListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PlaceOrderMethodListForm");
    SetCaption("Способы определения поставщиков/подрядчиков/исполнителей");
    cds->SetDataStore(&PlaceOrderMethodStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Код"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Описание").Size(100),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TPlaceOrderMethodModule);
KADREF_REGISTER_OBJECT_CLASS(TPlaceOrderMethodReference);

} // namespace execution
