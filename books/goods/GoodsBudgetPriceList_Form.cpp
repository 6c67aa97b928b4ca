/*
 * Builds the own-budget list by passing true to the shared price list's constructor, and registers
 * the book's module and reference classes.
 */
#include "books/goods/GoodsBudgetPriceList_Form.h"

#include "frame/ClassRegistry.h"

namespace goods {

TGoodsBudgetPriceListForm::TGoodsBudgetPriceListForm(vcl::TComponent* AOwner) : TGoodsPriceListForm(AOwner, true)
{
    SetName("GoodsBudgetPriceListForm");
    SetCaption(SGoodsBudgetPriceListCaption);
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsBudgetPriceModule);
KADREF_REGISTER_OBJECT_CLASS(TGoodsBudgetPriceReference);

} // namespace goods
