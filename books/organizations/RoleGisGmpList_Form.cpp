/*
 * Shows the participant roles in a plain list over the shared store, cuts the list's permission
 * set after the framework has filled it, and has the reference object identify rows by "ID".
 */
#include "books/organizations/RoleGisGmpList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/product/RegisterStores.h"

namespace organizations {

nucpack::TNDataStore& RoleGisGmpBookStore()
{
    return product::RoleGisGmpStore();
}

TRoleGisGmpListForm::TRoleGisGmpListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("RoleGisGmpListForm");
    SetCaption("Роли участников ГИС ГМП");
    cds->SetDataStore(&RoleGisGmpBookStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsNAME, "NAME", "Наименование").Size(255),
    });
}

void TRoleGisGmpListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                               bool SelectMode)
{
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The mask is 1 + 2 + 8 + 16 = 27, so a set of 31 is left with 4.
    constexpr int removed = (1 << 0) | (1 << 1) | (1 << 3) | (1 << 4);
    SetAccess(Access() & ~removed);
    CheckActionsEnabled();
}

void TRoleGisGmpReference::InternalInit()
{
    TListReference::InternalInit();
    // Set after the base initialization so that this name has the last word.
    SetKeyFieldName("ID");
}

KADREF_REGISTER_OBJECT_CLASS(TRoleGisGmpModule);
KADREF_REGISTER_OBJECT_CLASS(TRoleGisGmpReference);

} // namespace organizations
