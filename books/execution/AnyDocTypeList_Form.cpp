/*
 * Sets up the list of arbitrary document types by putting its own store under the inherited
 * universal list, and reloads an already open list each time it is shown.
 */
#include "books/execution/AnyDocTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& AnyDocTypeStore()
{
    return product::ClientDM().Store("AnyDocType", DocTypeStoreDefinition("ANYDOCTYPE"));
}

TfrmAnyDocTypeList::TfrmAnyDocTypeList(vcl::TComponent* AOwner) : TUniDocTypeListForm(AOwner)
{
    SetName("frmAnyDocTypeList");
    SetCaption("Типы произвольных документов КЕЛ");
    // Set after the base constructor has run, so this store is the one the list keeps.
    cds->SetDataStore(&AnyDocTypeStore());
}

void TfrmAnyDocTypeList::FormShow(vcl::TObject* Sender)
{
    TUniDocTypeListForm::FormShow(Sender);
    // Types made elsewhere show up whenever the list is shown.
    if (cds->Active())
        RefreshData();
}

KADREF_REGISTER_OBJECT_CLASS(TAnyDocTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TAnyDocTypeReference);

} // namespace execution
