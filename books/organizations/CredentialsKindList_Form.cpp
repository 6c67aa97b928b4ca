#include "books/organizations/CredentialsKindList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& CredentialsKindBookStore()
{
    return product::CredentialsKindStore();
}

TCredentialsKindListForm::TCredentialsKindListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("CredentialsKindListForm");
    SetCaption("Виды полномочий");
    cds->SetDataStore(&CredentialsKindBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер"),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCODE, "CODE", "Код").Size(3),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование вида полномочия").Size(4000),
    });
    KeepActionsOff({NewAction, EditAction, DeleteAction}, true);
}

KADREF_REGISTER_OBJECT_CLASS(TCredentialsKindModule);
KADREF_REGISTER_OBJECT_CLASS(TCredentialsKindReference);

KADREF_REGISTER_REFERENCE_NAME("CREDENTIALS_KIND", "CredentialsKindModule");
KADREF_REGISTER_REFERENCE_NAME("CREDENTIALS_KIND", "CredentialsKindReference");

} // namespace organizations
