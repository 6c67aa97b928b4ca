// The book of permission types: its list window and its module and
// reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* PermissionTypeRefName = "PERMISSION_TYPE";
// The book's rows: the permission types of the client data module.
nucpack::TNDataStore& PermissionTypeStore();

// The kinds of account, by ACCOUNT_TYPE.
inline constexpr const char* SAccountTypeOffBudget = "внебюджетный";
inline constexpr const char* SAccountTypeBudget = "бюджетный";

class TPermissionTypeListForm : public deskpack::TStdListForm {
public:
    explicit TPermissionTypeListForm(vcl::TComponent* AOwner = nullptr);

    // "внебюджетный" for 0, "бюджетный" for any other value, nothing for an
    // empty one.
    void cdsACCOUNT_TYPEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsCAPTION;
    nucpack::TNField* cdsDESCRIPTION;
    nucpack::TNField* cdsACCOUNT_TYPE;
    nucpack::TNField* cdsREMARK;
};

using TPermissionTypeModule = deskpack::TListModule<TPermissionTypeListForm, PermissionTypeRefName>;
using TPermissionTypeReference =
    deskpack::TListReference<TPermissionTypeListForm, PermissionTypeRefName, PermissionTypeStore>;

} // namespace execution
