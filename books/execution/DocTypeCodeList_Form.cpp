/*
 * Shows the document type codes in a view-only list. One function defines the store's fields,
 * index and parameter, and it serves both the window's own store and the shared one of the expense
 * data module, so the two keep the same layout.
 */
#include "books/execution/DocTypeCodeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

namespace {

// A change here reaches both stores; a new column also needs a field in the window's AddFields.
void DefineDocTypeCodes(nucpack::TNDataStore& Store)
{
    deskpack::TableStore("DOCTYPECODE", {{"CODE", nucpack::ftString, 2}, {"CAPTION", nucpack::ftString, 1000}})(Store);
    Store.AddIndex("ID", "ID");
    Store.GetParam("GOODS_ID").SetAsString("");
}

} // namespace

nucpack::TNDataStore& DocTypeCodeStore()
{
    return product::ExpenseDM().Store("DocTypeCode", DefineDocTypeCodes);
}

TDocTypeCodeListForm::TDocTypeCodeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("DocTypeCodeListForm");
    SetCaption("Коды типов документов");
    // The form is the store's owner and frees it.
    DocTypeCode = new nucpack::TNDataStore(this);
    DocTypeCode->SetName("DocTypeCode");
    DefineDocTypeCodes(*DocTypeCode);
    cds->SetDataStore(DocTypeCode);

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(2),
        deskpack::Field(cdsCAPTION, "CAPTION", "Описание").Size(1000),
    });
    // The four editing actions stay off.
    KeepActionsOff({NewAction, CopyAction, EditAction, DeleteAction});
}

KADREF_REGISTER_OBJECT_CLASS(TDocTypeCodeReference);

} // namespace execution
