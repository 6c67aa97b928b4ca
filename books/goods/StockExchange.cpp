#include "books/goods/StockExchange.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"
#include "platform/product/SimpleReference.h"
#include "platform/vcl/Forms.h"

namespace goods {

nucpack::TNDataStore& StockExchangeStore()
{
    return product::ClientDM().StockExchanges();
}

void TStockExchangeModule::InternalInit()
{
    auto form = vcl::CreateForm<product::TfrmSimpleReferenceList>();
    product::TfrmSimpleReferenceList* list = form.get();
    SetWindow(std::move(form));
    try {
        list->Init(StockExchangeRefName, AsClientObject(), GetParams(), &StockExchangeStore(),
                   SStockExchangeListCaption, StockExchangeField, StockExchangeNameLength, false);
    } catch (...) {
        FreeWindow();
        throw;
    }
}

void TStockExchangeReference::InternalInit()
{
    SetDataStore(&StockExchangeStore());
    TStdReferenceObject::InternalInit();
}

vcl::TOwnedPtr<deskpack::TStdCustomForm> TStockExchangeReference::CreateListForm()
{
    auto form = vcl::CreateForm<product::TfrmSimpleReferenceList>();
    form->Init(StockExchangeRefName, AsClientObject(), GetParams(), &StockExchangeStore(), SStockExchangeListCaption,
               StockExchangeField, StockExchangeNameLength, true);
    return form;
}

void TStockExchangeDocument::InternalInit()
{
    auto form = vcl::CreateForm<product::TfrmSimpleReferenceDocument>();
    product::TfrmSimpleReferenceDocument* card = form.get();
    SetWindow(std::move(form));
    try {
        card->Init(StockExchangeRefName, AsClientObject(), SStockExchangeCardCaption, StockExchangeField,
                   StockExchangeNameLength);
    } catch (...) {
        FreeWindow();
        throw;
    }
}

KADREF_REGISTER_OBJECT_CLASS(TStockExchangeModule);
KADREF_REGISTER_OBJECT_CLASS(TStockExchangeReference);
KADREF_REGISTER_OBJECT_CLASS(TStockExchangeDocument);

} // namespace goods
