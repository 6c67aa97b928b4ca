// The organization statuses: their read-only list and the module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* OrgStatusRefName = "ORGSTATUS";
nucpack::TNDataStore& OrgStatusBookStore();

class TOrgStatusListForm : public deskpack::TStdListForm {
public:
    explicit TOrgStatusListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCODE, *cdsCAPTION;
};

using TOrgStatusModule = deskpack::TListModule<TOrgStatusListForm, OrgStatusRefName>;
using TOrgStatusReference = deskpack::TListReference<TOrgStatusListForm, OrgStatusRefName, OrgStatusBookStore>;

} // namespace organizations
