// The kinds of credentials: their read-only list and the module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* CredentialsKindRefName = "CREDENTIALS_KIND";
nucpack::TNDataStore& CredentialsKindBookStore();

class TCredentialsKindListForm : public deskpack::TStdListForm {
public:
    explicit TCredentialsKindListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCODE, *cdsCAPTION;
};

using TCredentialsKindModule = deskpack::TListModule<TCredentialsKindListForm, CredentialsKindRefName>;
using TCredentialsKindReference =
    deskpack::TListReference<TCredentialsKindListForm, CredentialsKindRefName, CredentialsKindBookStore>;

} // namespace organizations
