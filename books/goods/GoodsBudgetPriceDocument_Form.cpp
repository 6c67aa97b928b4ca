/*
 * Adapts the general price card to the own-budget book. The price box is set to four decimals, and
 * FormToXML sets BUDGET_ID after the base has written its part, so the current budget is the value
 * that stays.
 */
#include "books/goods/GoodsBudgetPriceDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace goods {

TGoodsBudgetPriceDocumentForm::TGoodsBudgetPriceDocumentForm(vcl::TComponent* AOwner) : TGoodsPriceDocumentForm(AOwner)
{
    SetName("GoodsBudgetPriceDocumentForm");
    SetCaption(SGoodsBudgetPriceCardCaption);
    edtPrice->SetDecimals(4);
}

void TGoodsBudgetPriceDocumentForm::FormToXML(xml::Element& Element)
{
    TGoodsPriceDocumentForm::FormToXML(Element);
    // Always the current budget, whatever budget the list showed.
    Element.setAttribute("BUDGET_ID", std::to_string(product::BudgetDM().GetBudgetID()));
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsBudgetPriceDocument);

} // namespace goods
