// The book of permission-type account settings: its list window and its
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* PermissionTypeAccRefName = "PERMISSION_TYPE_ACC";
// The book's rows in the client data module.
nucpack::TNDataStore& PermissionTypeAccStore();

class TPermissionTypeAccListForm : public deskpack::TStdListForm {
public:
    explicit TPermissionTypeAccListForm(vcl::TComponent* AOwner = nullptr);

    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // The permission type's kind of account: "внебюджетный" for 0,
    // "бюджетный" for any other value, nothing for an empty one.
    void cdsAccountType_LUGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsKDT_CODE, *cdsPERMISSION_TYPE_ID;
    nucpack::TNField *cdsCaption_LU, *cdsKDTCaption_LU, *cdsDescription_LU, *cdsAccountType_LU, *cdsRemark_LU;
};

using TPermissionTypeAccModule = deskpack::TListModule<TPermissionTypeAccListForm, PermissionTypeAccRefName>;
using TPermissionTypeAccReference =
    deskpack::TListReference<TPermissionTypeAccListForm, PermissionTypeAccRefName, PermissionTypeAccStore>;

} // namespace execution
