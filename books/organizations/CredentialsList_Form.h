// The credentials: their list and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* CredentialsRefName = "CREDENTIALS";
nucpack::TNDataStore& CredentialsBookStore();

class TCredentialsListForm : public deskpack::TStdListForm {
public:
    explicit TCredentialsListForm(vcl::TComponent* AOwner = nullptr);

    // Opens the kinds for the lookup, then the framework's Init.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // The credential kinds the kind's caption is looked up in.
    nucpack::TNDataSet* cdsCredentialsKind;
    nucpack::TNField *cdsID, *cdsVERSION, *cdsCODE, *cdsCAPTION, *cdsCREDENTIALS_KIND_ID, *cdsCREDENTIALS_KIND_CAPTION;
};

using TCredentialsModule = deskpack::TListModule<TCredentialsListForm, CredentialsRefName>;
using TCredentialsReference = deskpack::TListReference<TCredentialsListForm, CredentialsRefName, CredentialsBookStore>;

} // namespace organizations
