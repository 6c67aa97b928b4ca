/*
 * Lists the refinancing rates of the client data module. The list window and the reference object
 * both go through RefinRateStore, so they share one store.
 */
#include "books/execution/RefinRateList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& RefinRateStore()
{
    // The data module supplies this store ready-made, so no table or columns are declared here.
    return product::ClientDM().RefinRates();
}

Tfrm_RefinRateList::Tfrm_RefinRateList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frm_RefinRateList");
    SetCaption("Ставка рефинансирования");
    cds->SetDataStore(&RefinRateStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsRATEDATE, "RATEDATE", "Дата"),
        deskpack::Field(cdsRATE, "RATE", "Коэффициент"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TRefinRateModule);
KADREF_REGISTER_OBJECT_CLASS(TRefinRateReference);

} // namespace execution
