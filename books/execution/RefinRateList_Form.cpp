#include "books/execution/RefinRateList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& RefinRateStore()
{
    return product::ClientDM().RefinRates();
}

Tfrm_RefinRateList::Tfrm_RefinRateList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frm_RefinRateList");
    SetCaption("Ставка рефинансирования");
    cds->SetDataStore(&RefinRateStore());

    auto field = [this](const char* name, nucpack::TNFieldType type, const char* label, int size = 0) {
        nucpack::TNField& f = cds->AddField(name, nucpack::fkData, type);
        f.SetName(std::string("cds") + name);
        f.SetDisplayLabel(label);
        if (size > 0)
            f.SetSize(size);
        return &f;
    };
    cdsID = field("ID", nucpack::ftLargeint, "Ключ");
    cdsVERSION = field("VERSION", nucpack::ftLargeint, "Версия");
    cdsRATEDATE = field("RATEDATE", nucpack::ftDateTime, "Дата");
    cdsRATE = field("RATE", nucpack::ftFloat, "Коэффициент");
    cdsDESCRIPTION = field("DESCRIPTION", nucpack::ftString, "Описание", 255);

    // The grid's own columns replace those it made for the fields.
    Grid->Columns().Clear();
    for (nucpack::TNField* f : {cdsID, cdsVERSION, cdsRATEDATE, cdsRATE, cdsDESCRIPTION}) {
        grid::TGridColumn& column = Grid->Columns().Add(f->FieldName(), f->DisplayLabel());
        column.SetVisible(f != cdsID && f != cdsVERSION);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TRefinRateModule);
KADREF_REGISTER_OBJECT_CLASS(TRefinRateReference);

} // namespace execution
