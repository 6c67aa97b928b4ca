// The roles of GIS GMP participants: their list, which neither creates nor
// deletes roles, and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* RoleGisGmpRefName = "ROLEGISGMP";
nucpack::TNDataStore& RoleGisGmpBookStore();

class TRoleGisGmpListForm : public deskpack::TStdListForm {
public:
    explicit TRoleGisGmpListForm(vcl::TComponent* AOwner = nullptr);

    // The framework's Init, then the list gives up the members 0, 1
    // (deletion), 3 (creation) and 4 of its permission set.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    nucpack::TNField *cdsID, *cdsVERSION, *cdsNAME;
};

using TRoleGisGmpModule = deskpack::TListModule<TRoleGisGmpListForm, RoleGisGmpRefName>;

// Over TStdReferenceEx: opens its store, and rows are told apart by "ID".
class TRoleGisGmpReference : public deskpack::TListReference<TRoleGisGmpListForm, RoleGisGmpRefName,
                                                             RoleGisGmpBookStore, deskpack::TStdReferenceEx> {
public:
    using TListReference::TListReference;

protected:
    void InternalInit() override;
};

} // namespace organizations
