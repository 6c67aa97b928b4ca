// The general price book: the prices of one goods record or product by date.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <string>

namespace goods {

inline constexpr const char* GoodsPriceRefName = "GOODSPRICE";
inline constexpr const char* GoodsBudgetPriceRefName = "GOODSBUDGETPRICE";
inline constexpr const char* SGoodsPriceListCaption = "Справочник цен";
inline constexpr const char* SGoodsPriceOwnerCaption = "Справочник цен ";
// The event a price book reports to its opener after a price changed.
inline constexpr std::uint32_t EVENT_PRICE_CHANGED = 12;

// Which check price a card shows again after its child reported Event: the
// price book opened from the card's general price edit (edtCheckPriceGZ) or
// from its own-budget price edit (edtCheckBudgetPrice), or none.
enum class TChangedPrice { None, General, Budget };
TChangedPrice ChangedPriceOf(host::IClientObject* Sender, std::uint32_t Event);

class TGoodsPriceListForm : public deskpack::TStdListForm {
public:
    explicit TGoodsPriceListForm(vcl::TComponent* AOwner = nullptr);

    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    bool NewRecordXML(xml::Element& Element) override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdListForm::Init;
    void CheckActionsEnabled() override;
    void FormShow(vcl::TObject* Sender) override;

    // ---- state from the call parameters
    const std::string& GoodsID() const { return FGoodsID; }
    const std::string& GoodsRealID() const { return FGoodsRealID; }
    const std::string& BudgetID() const { return FBudgetID; }
    bool SelectButtonEnabled() const { return FSelectButtonEnabled; }
    bool HomeSite() const { return FHomeSite; }
    bool HasOwner() const { return FHasOwner; }

    nucpack::TNDataStore* PriceStore;
    vcl::TAction* NewCopyAction;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDT;
    nucpack::TNField* cdsPRICE;

protected:
    // The own-budget book's list: its provider, BUDGET_ID and 4 decimals.
    TGoodsPriceListForm(vcl::TComponent* AOwner, bool OwnBudget);

private:
    void SetOwnerCaption();

    std::string FGoodsID, FGoodsRealID, FBudgetID;
    bool FSelectButtonEnabled = false;
    bool FHomeSite = true;
    bool FHasOwner = false;
};

// The price books' reference objects: the list's own price store is theirs.
template <class TForm, const char* const& RefName>
class TPriceReference : public deskpack::TListReference<TForm, RefName> {
public:
    using deskpack::TListReference<TForm, RefName>::TListReference;

protected:
    vcl::TOwnedPtr<deskpack::TStdCustomForm> CreateListForm() override
    {
        auto form = vcl::CreateForm<TForm>();
        form->Init(RefName, this->AsClientObject(), this->GetParams(), true);
        this->SetDataStore(form->PriceStore);
        return form;
    }
};

using TGoodsPriceModule = deskpack::TListModule<TGoodsPriceListForm, GoodsPriceRefName>;
using TGoodsPriceReference = TPriceReference<TGoodsPriceListForm, GoodsPriceRefName>;

} // namespace goods
