/*
 * Edits one product and hands the record back to its opener instead of the server. XMLToForm fills
 * the edits, works out from the goods id whether the record belongs to this installation, reads
 * both check prices and points the price books at this product. FormShow sets the caption and may
 * drop the card to view mode. A price book opened from a price field reports its change to
 * NotifyEvent, which reads just the affected price again.
 */
#include "books/goods/GoodsRealDocument_Form.h"

#include "books/goods/GoodsPriceList_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace goods {

TGoodsRealDocumentForm::TGoodsRealDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("GoodsRealDocumentForm");
    SetCaption(SGoodsRealCaption);
    // The record goes back to the goods tree, which stores it.
    SetSaveToServer(false);

    deskpack::TFormBuilder ui(*this, this);
    NameEdit = ui.Edit("NameEdit", "Наименование:", 512);
    CodeEdit = ui.Edit("CodeEdit", "Код:", 4);
    reUnitName = ui.RefEdit("reUnitName", "Единица измерения: ",
                            {.RefName = "UNIT",
                             .KeyField = "ID",
                             .ResultField = "NAME",
                             .RefParams = {},
                             .LookupStore = &product::ClientDM().Units()});
    mDescription = ui.Add<vcl::TMemo>("mDescription", "Описание:");
    mDescription->SetMaxLength(255);
    edtCheckPriceGZ = ui.RefEdit(
        "edtCheckPriceGZ", "Цена с налогом\n(ГЗ):",
        {.RefName = "GOODSPRICE", .KeyField = "ID", .ResultField = "PRICE", .RefParams = {}, .LookupStore = nullptr});
    edtCheckBudgetPrice = ui.RefEdit("edtCheckBudgetPrice", "Цена с налогом \n(собственный бюджет):",
                                     {.RefName = "GOODSBUDGETPRICE",
                                      .KeyField = "ID",
                                      .ResultField = "PRICE",
                                      .RefParams = {},
                                      .LookupStore = nullptr});
    // The prices are not typed; the button opens the price book.
    for (deskpack::TReferenceEdit* edit : {edtCheckPriceGZ, edtCheckBudgetPrice}) {
        // The qualified call locks typing through the plain edit's method and leaves the reference
        // edit's own read-only switch alone; AfterEnabledChange sets the two separately.
        edit->vcl::TEdit::SetReadOnly(true);
        edit->SetColor(vcl::clBtnFace);
        edit->SetTabStop(false);
    }
    OnShow = [this](vcl::TObject* Sender) { FormShow(Sender); };
}

void TGoodsRealDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // A copy keeps the goods id the form already holds; the other values are taken from the
    // record.
    if (!IsCopy())
        FGoodsID = Element.getAttribute("GOODS_ID");
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    const std::string unit = Element.getAttribute("UNIT_ID");
    // An empty attribute becomes Null, so the reference has no key instead of an empty text as its
    // key.
    reUnitName->SetKeyValue(unit.empty() ? rtl::Variant::Null() : rtl::Variant(unit));
    mDescription->SetText(Element.getAttribute("DESCRIPTION"));
    CodeEdit->SetText(Element.getAttribute("CODE"));
    // Has to follow the goods id and precede UpdatePriceRefParams, which passes this flag on to
    // the price books.
    FIsHomeSite = IsHomeSiteID(rtl::StrToInt64Def(FGoodsID, 0));
    // Both prices are looked up by the product's id and not taken from the incoming record.
    RefreshCheckPrice();
    RefreshCheckBudgetPrice();
    // A card already shown takes a new record without being shown again.
    UpdatePriceRefParams();
}

void TGoodsRealDocumentForm::RefreshCheckPrice()
{
    edtCheckPriceGZ->SetText(rtl::CurrToStr(product::ClientDM().GetGoodsCheckPrice("GOODSREAL_ID", ID())));
}

void TGoodsRealDocumentForm::RefreshCheckBudgetPrice()
{
    edtCheckBudgetPrice->SetText(rtl::CurrToStr(product::ClientDM().GetGoodsCheckBudgetPrice("GOODSREAL_ID", ID())));
}

void TGoodsRealDocumentForm::UpdatePriceRefParams()
{
    // Product 42 of a home goods record gives "GOODSREAL_ID=42". If the goods record belongs to
    // another installation the text is "GOODSREAL_ID=42,HOME_SITE=0", and the price list then
    // turns its editing actions off.
    const std::string owner = "GOODSREAL_ID=" + std::to_string(ID()) + (FIsHomeSite ? "" : ",HOME_SITE=0");
    edtCheckPriceGZ->SetRefParams(owner);
    // The own-budget book also needs the budget, which is asked for on each call and so is the one
    // current at that moment.
    edtCheckBudgetPrice->SetRefParams(owner + ",BUDGET_ID=" + std::to_string(product::BudgetDM().GetBudgetID()));
}

void TGoodsRealDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Uses the name edit's text, so the record has to be loaded before the card is shown.
    SetCaption(GetIsNew() ? std::string(SNewGoodsReal) : SEditGoodsReal + ("\"" + NameEdit->Text() + "\""));
    SetActiveControl(NameEdit);
    UpdatePriceRefParams();
    // Products of another installation's goods, or without the right to
    // change products, are only viewed.
    if (!FIsHomeSite || !TGoodsTreeForm::ProductsEditable())
        SetCurMode(deskpack::cmView);
}

void TGoodsRealDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                         bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    // A sender that is neither price book yields None, and then only the base's handling has taken
    // place.
    switch (ChangedPriceOf(Sender, Event)) {
    case TChangedPrice::General: RefreshCheckPrice(); break;
    case TChangedPrice::Budget: RefreshCheckBudgetPrice(); break;
    case TChangedPrice::None: break;
    }
}

// Checks name, unit and code in that order and stops at the first one missing. The field is made
// active before the throw, so the user lands where input is needed.
void TGoodsRealDocumentForm::Validate()
{
    if (NameEdit->Text().empty()) {
        SetActiveControl(NameEdit);
        throw nucpack::ENError(SGoodsRealNoName, -1);
    }
    // A key that is present but converts to empty text also counts as no unit.
    if (reUnitName->IsEmpty() || rtl::VarToStr(reUnitName->KeyValue()).empty()) {
        SetActiveControl(reUnitName);
        throw nucpack::ENError(SGoodsRealNoUnit, -1);
    }
    if (CodeEdit->Text().empty()) {
        SetActiveControl(CodeEdit);
        throw nucpack::ENError(SGoodsRealNoCode, -1);
    }
}

void TGoodsRealDocumentForm::Save()
{
    // The base checks and hands the record back (no server request: the
    // server-save switch is off).
    TStdDocumentForm::Save();
}

void TGoodsRealDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ID", std::to_string(ID()));
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("UNIT_ID", rtl::VarToStr(reUnitName->KeyValue()));
    Element.setAttribute("CODE", CodeEdit->Text());
    Element.setAttribute("DESCRIPTION", mDescription->Text());
    Element.setAttribute("GOODS_ID", FGoodsID);
    // The displayed prices travel back with the record, because the goods tree's product store has
    // fields of the same names.
    Element.setAttribute("CHECK_PRICE", edtCheckPriceGZ->Text());
    Element.setAttribute("CHECK_BUDGET_PRICE", edtCheckBudgetPrice->Text());
}

void TGoodsRealDocumentForm::AfterEnabledChange()
{
    TStdDocumentForm::AfterEnabledChange();
    for (deskpack::TReferenceEdit* edit : {edtCheckPriceGZ, edtCheckBudgetPrice}) {
        // The order matters: the first call makes the reference edit usable, so that its button
        // works in view mode too, and the second locks typing again. Reversed, the first call
        // could reopen the text.
        edit->SetReadOnly(false);
        edit->vcl::TEdit::SetReadOnly(true);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsRealDocument);

} // namespace goods
