// The price card of the own-budget price book: the general card that also
// writes the current budget.
#pragma once

#include "books/goods/GoodsBudgetPriceList_Form.h"
#include "books/goods/GoodsPriceDocument_Form.h"

namespace goods {

inline constexpr const char* SGoodsBudgetPriceCardCaption = "Цена товара, услуги (собственный бюджет)";

class TGoodsBudgetPriceDocumentForm : public TGoodsPriceDocumentForm {
public:
    explicit TGoodsBudgetPriceDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
};

using TGoodsBudgetPriceDocument = deskpack::TCardDocument<TGoodsBudgetPriceDocumentForm, GoodsBudgetPriceRefName>;

} // namespace goods
