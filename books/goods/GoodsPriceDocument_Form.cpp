/*
 * Provides the card on which one dated price of a goods record or product is entered. XMLToForm
 * takes the owner's ids, the date and the price from the record, ShowOwnerCaption turns the ids
 * into a readable name, and FormToXML writes the same ids back with the edited values. Validate
 * refuses input without a nonzero price or without an owner. The user sees the owner but cannot
 * change it here.
 */
#include "books/goods/GoodsPriceDocument_Form.h"

#include "books/goods/GoodsTree_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace goods {

TGoodsPriceDocumentForm::TGoodsPriceDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("GoodsPriceDocumentForm");
    SetCaption(SGoodsPriceCardCaption);
    deskpack::TFormBuilder ui(*this, this);
    edtCaption = ui.Edit("edtCaption", "Наименование:");
    edtCaption->SetReadOnly(true);
    edtCaption->SetColor(vcl::clBtnFace);
    edtDate = ui.Add<nucpack::TNDateEdit>("edtDate", "Дата:");
    edtPrice = ui.Add<controls::TQzNumEdit>("edtPrice", "Цена:");
    edtPrice->SetKind(controls::TQzNumKind::nkMoney);
    edtPrice->SetMinValue(0.0);
    edtPrice->SetShowZero(true);
    edtPrice->SetText("0");
    OnShow = [this](vcl::TObject* Sender) { FormShow(Sender); };
}

void TGoodsPriceDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Only a new price gets the working date here; an existing one keeps the date it was loaded
    // with.
    if (GetIsNew())
        edtDate->SetDate(deskpack::SysDM().WorkingDate());
}

void TGoodsPriceDocumentForm::ShowOwnerCaption()
{
    const std::int64_t goodsId = rtl::StrToInt64Def(FGoodsID, 0);
    const std::int64_t goodsRealId = rtl::StrToInt64Def(FGoodsRealID, 0);
    // The goods id wins when both ids are positive. Empty or unreadable ids count as 0, and with
    // neither id the caption stays as it was.
    if (goodsId > 0) {
        GoodsStore();
        edtCaption->SetText(product::ClientDM().LookupText("Goods", goodsId, "CAPTION"));
    } else if (goodsRealId > 0) {
        product::ClientDM().GoodsReal();
        edtCaption->SetText(product::ClientDM().LookupText("GoodsReal", goodsRealId, "CAPTION"));
    }
}

void TGoodsPriceDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // When copying, the ids the form already holds stay in place, and just the date and price come
    // from the record.
    if (!IsCopy()) {
        FGoodsID = Element.getAttribute("GOODS_ID");
        FGoodsRealID = Element.getAttribute("GOODSREAL_ID");
    }
    edtDate->SetDate(nucpack::NStringToDateTime(Element.getAttribute("DT")));
    edtPrice->SetAsString(Element.getAttribute("PRICE"));
    ShowOwnerCaption();
}

void TGoodsPriceDocumentForm::AfterEnabledChange()
{
    TStdDocumentForm::AfterEnabledChange();
    // Must follow the base call, so that the caption ends up locked whatever the base does to the
    // edits.
    edtCaption->SetReadOnly(true);
}

void TGoodsPriceDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // The edit's value text has "." as its separator.
    rtl::TFormatSettings point;
    point.DecimalSeparator = '.';
    double price = 0;
    // Text that does not parse and a price of exactly 0 are refused alike: "12.50" passes, while
    // "0", the constructor's starting text, does not.
    if (!rtl::TryStrToFloat(edtPrice->GetAsString(), price, point) || price == 0) {
        SetActiveControl(edtPrice);
        throw nucpack::ENError(SGoodsPriceNoPrice, -1);
    }
    if (FGoodsID.empty() && FGoodsRealID.empty())
        throw nucpack::ENError(SGoodsPriceNoOwner, -1);
}

void TGoodsPriceDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("GOODS_ID", FGoodsID);
    Element.setAttribute("GOODSREAL_ID", FGoodsRealID);
    Element.setAttribute("DT", nucpack::DateTimeToNString(edtDate->Date()));
    Element.setAttribute("PRICE", edtPrice->GetAsString());
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsPriceDocument);

} // namespace goods
