#include "books/organizations/CredentialsList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& CredentialsBookStore()
{
    return product::CredentialsStore();
}

TCredentialsListForm::TCredentialsListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("CredentialsListForm");
    SetCaption("Полномочия");
    cds->SetDataStore(&CredentialsBookStore());
    cdsCredentialsKind = deskpack::AddDataSet(*this, "cdsCredentialsKind", product::CredentialsKindStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Номер").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        // Codes are texts: the column sorts by the ID, which is the code as a number.
        deskpack::Field(cdsCODE, "CODE", "Код").Size(3).SortBy("ID").SortedUp(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование полномочий").Size(4000),
        deskpack::Field(cdsCREDENTIALS_KIND_ID, "CREDENTIALS_KIND_ID", "Вид полномочия").Hidden(),
        deskpack::Lookup(cdsCREDENTIALS_KIND_CAPTION, "CREDENTIALS_KIND_CAPTION", "Вид полномочия",
                         "CREDENTIALS_KIND_ID", cdsCredentialsKind, "CAPTION")
            .Size(255),
    });
    cds->SetIndexFields("ID");
    Grid->SetOptions(grid::TGridOptions(Grid->Options()).Include(grid::TGridOption::goAutoSortMarking));
    CopyAction->SetVisible(true);
}

void TCredentialsListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                bool SelectMode)
{
    if (!cdsCredentialsKind->Active())
        cdsCredentialsKind->Open();
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

KADREF_REGISTER_OBJECT_CLASS(TCredentialsModule);
KADREF_REGISTER_OBJECT_CLASS(TCredentialsReference);

} // namespace organizations
