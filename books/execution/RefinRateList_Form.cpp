#include "books/execution/RefinRateList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

Tfrm_RefinRateList::Tfrm_RefinRateList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frm_RefinRateList");
    SetCaption("Ставка рефинансирования");
    cds->SetDataStore(&product::ClientDM().RefinRates());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsRATEDATE, "RATEDATE", "Дата"),
        deskpack::Field(cdsRATE, "RATE", "Коэффициент"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
    });
}

void TRefinRateModule::InternalInit()
{
    auto form = vcl::CreateForm<Tfrm_RefinRateList>();
    Tfrm_RefinRateList* list = form.get();
    SetWindow(std::move(form));
    list->Init(RefinRateRefName, AsClientObject(), GetParams(), false);
}

void TRefinRateReference::InternalInit()
{
    SetDataStore(&product::ClientDM().RefinRates());
    TStdReferenceObject::InternalInit();
}

vcl::TOwnedPtr<deskpack::TStdCustomForm> TRefinRateReference::CreateListForm()
{
    auto form = vcl::CreateForm<Tfrm_RefinRateList>();
    form->Init(RefinRateRefName, AsClientObject(), GetParams(), true);
    return form;
}

KADREF_REGISTER_OBJECT_CLASS(TRefinRateModule);
KADREF_REGISTER_OBJECT_CLASS(TRefinRateReference);

} // namespace execution
