// The organization types: their read-only list and the module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* OrgTypeRefName = "ORGTYPE";
nucpack::TNDataStore& OrgTypeBookStore();

class TOrgTypeListForm : public deskpack::TStdListForm {
public:
    explicit TOrgTypeListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCODE, *cdsCAPTION;
};

using TOrgTypeModule = deskpack::TListModule<TOrgTypeListForm, OrgTypeRefName>;
using TOrgTypeReference = deskpack::TListReference<TOrgTypeListForm, OrgTypeRefName, OrgTypeBookStore>;

} // namespace organizations
