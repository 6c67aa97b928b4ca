/*
 * Offers the products of one goods record for choosing, on top of the client data module's product
 * store. Init passes the goods id to that store and connects the units lookup before the base Init
 * runs, and CheckActionsEnabled keeps the editing actions off.
 */
#include "books/goods/GoodsRealList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace goods {

nucpack::TNDataStore& GoodsRealStoreOfClient()
{
    return product::ClientDM().GoodsReal();
}

TGoodsRealListForm::TGoodsRealListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("GoodsRealListForm");
    SetCaption(SGoodsRealListCaption);
    // The store belongs to the data module and not to this window, so the GOODS_ID parameter set
    // in Init is set on a shared object.
    cds->SetDataStore(&GoodsRealStoreOfClient());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код"),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование"),
        deskpack::Lookup(cdsUNIT_NAME, "UNIT_NAME", "Ед.изм.", "UNIT_ID", nullptr, "NAME"),
        deskpack::Field(cdsCHECK_PRICE, "CHECK_PRICE", "Цена с налогом (ГЗ)"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание"),
        deskpack::Field(cdsCHECK_BUDGET_PRICE, "CHECK_BUDGET_PRICE", "Цена с налогом (собственный бюджет)"),
    });
    cdsCHECK_PRICE->SetDisplayFormat(",0.00;-,0.00;0.00");
    cdsCHECK_BUDGET_PRICE->SetDisplayFormat(",0.0000;-,0.0000;0.0000");
    NewCopyAction = ActionList->AddAction("NewCopyAction", "Создать с копированием");
    NewCopyAction->OnUpdate = [this](vcl::TObject*) { CheckActionsEnabled(); };
    // The list only chooses.
    for (vcl::TAction* a : {EditAction, NewAction, DeleteAction})
        a->SetVisible(false);
}

void TGoodsRealListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                              bool SelectMode)
{
    // A missing or unreadable GOODS_ID becomes 0 and is passed on to the store as "0".
    FGoodsID = rtl::TCallParams(Params).Int64Def("GOODS_ID", 0);
    cds->DataStore()->GetParam("GOODS_ID").SetAsString(std::to_string(FGoodsID));
    // The unit column was created without a lookup data set, so it gets one here.
    cdsUNIT_NAME->SetLookupDataSet(&product::ClientDM().cds_Unit_());
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TGoodsRealListForm::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    // Runs after the base call, so that an action the base enabled by access right is switched off
    // again.
    for (vcl::TAction* a : {EditAction, NewAction, DeleteAction, NewCopyAction})
        a->SetEnabled(false);
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsListReference);

} // namespace goods
