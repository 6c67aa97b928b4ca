// The products list: only for choosing a product ("GOODSREAL").
#pragma once

#include "books/goods/GoodsTree_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

#include <cstdint>

namespace goods {

inline constexpr const char* SGoodsRealListCaption = "Продукция";
// The products store of the client data module.
nucpack::TNDataStore& GoodsRealStoreOfClient();

// A chooser that leaves the products unchanged: the inherited list shows the rows, and the
// overrides narrow them to one goods record and disable editing.
class TGoodsRealListForm : public deskpack::TStdListForm {
public:
    explicit TGoodsRealListForm(vcl::TComponent* AOwner = nullptr);

    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdListForm::Init;
    void CheckActionsEnabled() override;

    std::int64_t GoodsID() const { return FGoodsID; }

    // Unlike the edit, new and delete actions this one is not hidden by the constructor;
    // CheckActionsEnabled just disables it.
    vcl::TAction* NewCopyAction;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCODE;
    nucpack::TNField* cdsCAPTION;
    // Shows the unit's NAME for the row's UNIT_ID, once Init has set the lookup data set.
    nucpack::TNField* cdsUNIT_NAME;
    nucpack::TNField* cdsCHECK_PRICE;
    nucpack::TNField* cdsDESCRIPTION;
    nucpack::TNField* cdsCHECK_BUDGET_PRICE;

private:
    std::int64_t FGoodsID = 0;
};

using TGoodsListReference = deskpack::TListReference<TGoodsRealListForm, GoodsRealRefName, GoodsRealStoreOfClient>;

} // namespace goods
