// The organization roles: their list and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* OrgRoleRefName = "ORGROLE";
// The roles of the standard data module.
nucpack::TNDataStore& OrgRoleBookStore();

class TOrgRoleListForm : public deskpack::TStdListForm {
public:
    explicit TOrgRoleListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION;
};

using TOrgRoleModule = deskpack::TListModule<TOrgRoleListForm, OrgRoleRefName>;
using TOrgRoleReference = deskpack::TListReference<TOrgRoleListForm, OrgRoleRefName, OrgRoleBookStore>;

} // namespace organizations
