// The licence types: their list and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* LicTypeRefName = "LICTYPE";
nucpack::TNDataStore& LicTypeBookStore();

class TLicTypeListForm : public deskpack::TStdListForm {
public:
    explicit TLicTypeListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION, *cdsDESCRIPTION, *cdsISSUER;
};

using TLicTypeModule = deskpack::TListModule<TLicTypeListForm, LicTypeRefName>;
using TLicTypeReference = deskpack::TListReference<TLicTypeListForm, LicTypeRefName, LicTypeBookStore>;

} // namespace organizations
