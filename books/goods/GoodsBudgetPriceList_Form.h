// The own-budget price book's list and objects.
#pragma once

#include "books/goods/GoodsPriceList_Form.h"

namespace goods {

inline constexpr const char* SGoodsBudgetPriceListCaption = "Справочник цен (собственный бюджет)";

// Adds only a constructor, which passes true to TGoodsPriceListForm and sets the name and caption.
// Everything else is inherited, so a change to the general list also changes this book.
class TGoodsBudgetPriceListForm : public TGoodsPriceListForm {
public:
    explicit TGoodsBudgetPriceListForm(vcl::TComponent* AOwner = nullptr);
};

using TGoodsBudgetPriceModule = deskpack::TListModule<TGoodsBudgetPriceListForm, GoodsBudgetPriceRefName>;
using TGoodsBudgetPriceReference = TPriceReference<TGoodsBudgetPriceListForm, GoodsBudgetPriceRefName>;

} // namespace goods
