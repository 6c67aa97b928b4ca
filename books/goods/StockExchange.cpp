/*
 * Serves the one-field stock exchange book through the generic windows for simple books. The
 * module opens a list, the reference supplies a list to choose from, and the document opens a
 * card, with the same reference name, field and length passed to each window. The module and the
 * reference work on one store taken from the client data module.
 */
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
    OpenWindow(vcl::CreateForm<product::TfrmSimpleReferenceList>(), [&](product::TfrmSimpleReferenceList& list) {
        // The last argument is false here and true in the reference's CreateListForm; it is the
        // only argument in which the two lists differ.
        list.Init(StockExchangeRefName, AsClientObject(), GetParams(), &StockExchangeStore(), SStockExchangeListCaption,
                  StockExchangeField, StockExchangeNameLength, false);
    });
}

void TStockExchangeReference::InternalInit()
{
    // Set before the base InternalInit, which therefore runs with the store already in place.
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
    OpenWindow(vcl::CreateForm<product::TfrmSimpleReferenceDocument>(),
               [&](product::TfrmSimpleReferenceDocument& card) {
                   // Unlike the two lists, the card is given neither the store nor the call
                   // parameters.
                   card.Init(StockExchangeRefName, AsClientObject(), SStockExchangeCardCaption, StockExchangeField,
                             StockExchangeNameLength);
               });
}

KADREF_REGISTER_OBJECT_CLASS(TStockExchangeModule);
KADREF_REGISTER_OBJECT_CLASS(TStockExchangeReference);
KADREF_REGISTER_OBJECT_CLASS(TStockExchangeDocument);

} // namespace goods
