// The book of names of powers: its list window and its module and reference
// objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* PermissionNameRefName = "PERMISSIONNAME";
// The book's rows in the client data module.
nucpack::TNDataStore& PermissionNameStore();

class TPermissionNameListForm : public deskpack::TStdListForm {
public:
    explicit TPermissionNameListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
};

using TPermissionNameModule = deskpack::TListModule<TPermissionNameListForm, PermissionNameRefName>;
using TPermissionNameReference =
    deskpack::TListReference<TPermissionNameListForm, PermissionNameRefName, PermissionNameStore>;

} // namespace execution
