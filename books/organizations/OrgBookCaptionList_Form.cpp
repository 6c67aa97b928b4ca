#include "books/organizations/OrgBookCaptionList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& OrgBookCaptionBookStore()
{
    return product::OrgBookCaptionStore();
}

TOrgBookCaptionListForm::TOrgBookCaptionListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgBookCaptionListForm");
    SetCaption("Заголовки привязки бухкниг к организациям");
    cds->SetDataStore(&OrgBookCaptionBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Название").Size(50),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TOrgBookCaptionModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgBookCaptionReference);

KADREF_REGISTER_REFERENCE_NAME("ORGBOOKCAPT", "OrgBookCaptionModule");
KADREF_REGISTER_REFERENCE_NAME("ORGBOOKCAPT", "OrgBookCaptionReference");

} // namespace organizations
