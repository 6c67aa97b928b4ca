/*
 * Lists the income codes from the client data module's store, with the name and the profile's
 * coordinates in the grid and ID and VERSION hidden. The module and the reference registered at
 * the end are both built on this form.
 */
#include "books/classification/IBIncList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/ProductDM.h"

namespace classification {

nucpack::TNDataStore& IBIncStore()
{
    return product::ClientDM().IBInc();
}

TIBIncListForm::TIBIncListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("IBIncListForm");
    SetCaption("КБК получателей МБТ");
    cds->SetDataStore(&IBIncStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "ID").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование"),
    });
    Grid->ColumnByName("DESCRIPTION").SetWidth(187);
    // The data set and the grid take the same profile, so fields and columns agree.
    product::Budget_dm::ApplyProfileToDataSet(*cds, IBIncProfile);
    product::Budget_dm::ApplyProfileToGrid(*Grid, IBIncProfile);
}

KADREF_REGISTER_OBJECT_CLASS(TIBIncModule);
KADREF_REGISTER_OBJECT_CLASS(TIBIncReference);

} // namespace classification
