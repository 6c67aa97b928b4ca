/*
 * Shows the dated prices of one goods record or product. One constructor serves two books, the
 * general one and the own-budget one, which differ in provider, BUDGET_ID and price decimals. Init
 * turns the call parameters into owner ids and flags, CheckActionsEnabled derives the actions from
 * them, and NewRecordXML hands the owner's ids to a new price. When a price card reports a save,
 * NotifyEvent reloads the list and sends EVENT_PRICE_CHANGED, which a receiving card decodes with
 * ChangedPriceOf.
 */
#include "books/goods/GoodsPriceList_Form.h"

#include "books/goods/GoodsTree_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace goods {

TGoodsPriceListForm::TGoodsPriceListForm(vcl::TComponent* AOwner) : TGoodsPriceListForm(AOwner, false) {}

TGoodsPriceListForm::TGoodsPriceListForm(vcl::TComponent* AOwner, bool OwnBudget) : TStdListForm(AOwner)
{
    SetName("GoodsPriceListForm");
    SetCaption(SGoodsPriceListCaption);

    PriceStore = new nucpack::TNDataStore(this);
    PriceStore->SetName("PriceStore");
    PriceStore->SetProviderName(OwnBudget ? GoodsBudgetPriceRefName : GoodsPriceRefName);
    PriceStore->SetPacketSize(-1);
    PriceStore->AddField("ID", nucpack::ftLargeint);
    PriceStore->AddField("VERSION", nucpack::ftLargeint);
    PriceStore->AddField("GOODS_ID", nucpack::ftLargeint);
    PriceStore->AddField("GOODSREAL_ID", nucpack::ftLargeint);
    if (OwnBudget)
        PriceStore->AddField("BUDGET_ID", nucpack::ftLargeint);
    PriceStore->AddField("DT", nucpack::ftDateTime);
    PriceStore->AddField("PRICE", nucpack::ftCurrency);
    PriceStore->SetKeyFields("ID");
    // The index puts the owner first, then the budget if there is one, then the date, so the
    // prices of one owner follow each other by date.
    PriceStore->AddIndex(OwnBudget ? "GOODS_ID;GOODSREAL_ID;BUDGET_ID;DT" : "GOODS_ID;GOODSREAL_ID;DT",
                         OwnBudget ? "GOODS_ID;GOODSREAL_ID;BUDGET_ID;DT" : "GOODS_ID;GOODSREAL_ID;DT");
    // These are the parameters that Init fills; BUDGET_ID is set up for the own-budget book alone.
    PriceStore->GetParam("GOODS_ID");
    PriceStore->GetParam("GOODSREAL_ID");
    if (OwnBudget)
        PriceStore->GetParam("BUDGET_ID");
    cds->SetDataStore(PriceStore);

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsDT, "DT", "Дата"),
        deskpack::Field(cdsPRICE, "PRICE", "Цена"),
    });
    // The three sections format positive, negative and zero values. A price of 1234.5 gets two
    // decimals in the general book and four in the own-budget one.
    cdsPRICE->SetDisplayFormat(OwnBudget ? ",0.0000;-,0.0000;0.0000" : ",0.00;-,0.00;0.00");

    NewCopyAction = ActionList->AddAction("NewCopyAction", "Создать с копированием");
    NewCopyAction->OnExecute = deskpack::ShowingErrors([this] { NewRecord(); });
    NewCopyAction->OnUpdate = [this](vcl::TObject*) { CheckActionsEnabled(); };
}

void TGoodsPriceListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                               bool SelectMode)
{
    const rtl::TCallParams params(Params);
    FGoodsID = params.Value("GOODS_ID");
    FGoodsRealID = params.Value("GOODSREAL_ID");
    FBudgetID = params.Value("BUDGET_ID");
    FSelectButtonEnabled = params.Value("SELECTBUTTON_ENABLED") == "1";
    const std::int64_t goodsId = rtl::StrToInt64Def(FGoodsID, 0);
    const std::int64_t goodsRealId = rtl::StrToInt64Def(FGoodsRealID, 0);
    // Missing or unreadable ids became 0 above, so an owner means at least one positive id.
    // Without one, CheckActionsEnabled keeps creation off.
    FHasOwner = goodsId > 0 || goodsRealId > 0;
    // The caller's word, and the owner's installation: another
    // installation's prices are only viewed.
    const std::int64_t owner = goodsId > 0 ? goodsId : goodsRealId;
    // HOME_SITE=0 is enough to make the list view-only. With any other value the owner's id
    // decides, and with no owner id that second test is skipped.
    FHomeSite = params.Value("HOME_SITE") != "0" && (owner <= 0 || IsHomeSiteID(owner));

    // Set before the base Init, so that whatever it loads is already limited to this owner.
    PriceStore->GetParam("GOODS_ID").SetAsString(FGoodsID);
    PriceStore->GetParam("GOODSREAL_ID").SetAsString(FGoodsRealID);
    // The general book's store is built without BUDGET_ID, so the parameter is touched only when
    // the call brings a budget.
    if (!FBudgetID.empty())
        PriceStore->GetParam("BUDGET_ID").SetAsString(FBudgetID);
    SetOwnerCaption();
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The framework's Init captions the window by its book; the owner's name holds.
    SetOwnerCaption();
    // The select right is added to the access the base Init has settled, so this must come after
    // it and before the actions are recomputed.
    if (FSelectButtonEnabled)
        SetAccess(Access() | deskpack::laSelect);
    CheckActionsEnabled();
}

void TGoodsPriceListForm::SetOwnerCaption()
{
    const std::int64_t goodsId = rtl::StrToInt64Def(FGoodsID, 0);
    const std::int64_t goodsRealId = rtl::StrToInt64Def(FGoodsRealID, 0);
    if (goodsId > 0) {
        GoodsStore();
        SetCaption(SGoodsPriceOwnerCaption +
                   ("\"" + product::ClientDM().LookupText("Goods", goodsId, "CAPTION") + "\""));
    } else if (goodsRealId > 0) {
        product::ClientDM().GoodsReal();
        SetCaption(SGoodsPriceOwnerCaption +
                   ("\"" + product::ClientDM().LookupText("GoodsReal", goodsRealId, "CAPTION") + "\""));
    }
}

void TGoodsPriceListForm::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    // Must be set before DeleteAction, which reads this action's state: deleting needs everything
    // that editing needs, plus the delete right.
    EditAction->SetEnabled(FHomeSite && hasRow);
    // No row is required here, so the first price of an owner can be created in an empty list.
    const bool canNew = cds->Active() && (Access() & deskpack::laCreate) != 0 && FHomeSite && FHasOwner;
    NewAction->SetEnabled(canNew);
    NewCopyAction->SetEnabled(canNew);
    DeleteAction->SetEnabled((Access() & deskpack::laDelete) != 0 && EditAction->Enabled());
    SelectAction->SetEnabled(FSelectButtonEnabled && SelectMode() && hasRow);
}

void TGoodsPriceListForm::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    SelectAction->SetVisible(FSelectButtonEnabled);
    SelectButton->SetVisible(FSelectButtonEnabled);
}

bool TGoodsPriceListForm::NewRecordXML(xml::Element& Element)
{
    TStdListForm::NewRecordXML(Element);
    // Binds the new price to the list's owner; the price card refuses a record in which both ids
    // are empty.
    Element.setAttribute("GOODS_ID", FGoodsID);
    Element.setAttribute("GOODSREAL_ID", FGoodsRealID);
    return true;
}

void TGoodsPriceListForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                      bool& Handled)
{
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    // The child's name tells a price card from other senders. A save from another child, or while
    // the data set is closed, causes no reload and no event here.
    if ((name.find("Edit") != std::string::npos || name.find("Insert") != std::string::npos) && cds->Active()) {
        RefreshData();
        // The opener (a goods or product card) reads its check price again.
        DispatchEvent(EVENT_PRICE_CHANGED, rtl::Variant());
    }
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsPriceModule);
KADREF_REGISTER_OBJECT_CLASS(TGoodsPriceReference);

// Tells the two books apart by the name of the opening edit inside the sender's name. An event
// other than EVENT_PRICE_CHANGED gives None even when the name matches.
TChangedPrice ChangedPriceOf(host::IClientObject* Sender, std::uint32_t Event)
{
    if (Event != EVENT_PRICE_CHANGED)
        return TChangedPrice::None;
    const std::string name = deskpack::ObjectName(Sender);
    if (name.find("edtCheckPriceGZ") != std::string::npos)
        return TChangedPrice::General;
    if (name.find("edtCheckBudgetPrice") != std::string::npos)
        return TChangedPrice::Budget;
    return TChangedPrice::None;
}

} // namespace goods
