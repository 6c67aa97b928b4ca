// The tax inspectorates: their list and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace organizations {

inline constexpr const char* IMNSRefName = "IMNS";
nucpack::TNDataStore& IMNSBookStore();

class TIMNSListForm : public deskpack::TStdListForm {
public:
    explicit TIMNSListForm(vcl::TComponent* AOwner = nullptr);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCODE, *cdsDESCRIPTION;
};

using TIMNSModule = deskpack::TListModule<TIMNSListForm, IMNSRefName>;
// The reference makes its list window itself (selection on).
using TIMNSReference = deskpack::TListReference<TIMNSListForm, IMNSRefName, IMNSBookStore, deskpack::TStdReference>;

} // namespace organizations
