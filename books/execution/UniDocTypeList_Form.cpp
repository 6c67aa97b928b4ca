/*
 * Lists the universal document types from their client store and registers the module and
 * reference classes of the book. The store's definition comes from DocTypeStoreDefinition, which
 * fixes the NAME and DESCRIPTION fields and leaves the provider to the caller.
 */
#include "books/execution/UniDocTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/ProductDM.h"

namespace execution {

deskpack::TStoreDefinition DocTypeStoreDefinition(const std::string& Provider)
{
    return deskpack::TableStore(Provider, {{"NAME", nucpack::ftString, 255}, {"DESCRIPTION", nucpack::ftString, 255}});
}

nucpack::TNDataStore& UniDocTypeStore()
{
    return product::ClientDM().Store("UniDocType", DocTypeStoreDefinition("UNIDOCTYPE"));
}

TUniDocTypeListForm::TUniDocTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("UniDocTypeListForm");
    SetCaption("Типы универсальных документов");
    cds->SetDataStore(&UniDocTypeStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Код"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsNAME, "NAME", "Наименование").Size(255),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
    });
}

// The row test stops at its first false part, so the ID is read only from an open dataset that has
// rows.
void TUniDocTypeListForm::CheckActionsEnabled()
{
    TStdListForm::CheckActionsEnabled();
    // Types of ID 0 and below are the system's own.
    const bool stored = cds->Active() && cds->RecordCount() > 0 && !cdsID->IsNull() && cdsID->AsLargeInt() > 0;
    // The base's answer is only narrowed: an action it disabled stays disabled. Row ID 5 keeps
    // both actions as they were, row ID 0 turns both off.
    EditAction->SetEnabled(EditAction->Enabled() && stored);
    DeleteAction->SetEnabled(DeleteAction->Enabled() && stored);
}

KADREF_REGISTER_OBJECT_CLASS(TUniDocTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TUniDocTypeReference);

} // namespace execution
