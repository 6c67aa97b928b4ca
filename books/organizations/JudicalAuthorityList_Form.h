// The judicial and tax authorities: their list and the module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* JudicalAuthorityRefName = "JUDICAL_AUTHORITY";
nucpack::TNDataStore& JudicalAuthorityBookStore();

class TJudicalAuthorityListForm : public deskpack::TStdListForm {
public:
    explicit TJudicalAuthorityListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsNAME, *cdsPOSTAL_ADDRESS, *cdsEMAIL, *cdsPHONE;
};

using TJudicalAuthorityModule = deskpack::TListModule<TJudicalAuthorityListForm, JudicalAuthorityRefName>;
using TJudicalAuthorityReference =
    deskpack::TListReference<TJudicalAuthorityListForm, JudicalAuthorityRefName, JudicalAuthorityBookStore>;

} // namespace organizations
