/*
 * Lists the permission types and shows each one's account kind as a word. The rows come from the
 * client data module's own permission type store, which the window and the reference object both
 * use. The stored account kind isn't changed; only its displayed text is replaced.
 */
#include "books/execution/PermissionTypeList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

nucpack::TNDataStore& PermissionTypeStore()
{
    return product::ClientDM().PermissionType();
}

TPermissionTypeListForm::TPermissionTypeListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PermissionTypeListForm");
    SetCaption("Типы разрешений");
    cds->SetDataStore(&PermissionTypeStore());

    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Описание").Size(255),
        deskpack::Field(cdsACCOUNT_TYPE, "ACCOUNT_TYPE", "Вид счета"),
        deskpack::Field(cdsREMARK, "REMARK", "Комментарий").Size(255),
    });
    // Attached after AddFields, which is what sets the field pointer.
    cdsACCOUNT_TYPE->OnGetText = deskpack::Bind(this, &TPermissionTypeListForm::cdsACCOUNT_TYPEGetText);
}

void TPermissionTypeListForm::cdsACCOUNT_TYPEGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // Trimmed first, so "0 " still counts as 0. The comparison is on text: "0" gives the first
    // wording, and "1" or any other non-empty value the second.
    const std::string value = rtl::Trim(Sender->AsString());
    if (Sender->IsNull() || value.empty())
        Text.clear();
    else
        Text = value == "0" ? SAccountTypeOffBudget : SAccountTypeBudget;
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeModule);
KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeReference);

// Both classes answer to the same reference name, each registered under its class name without the
// leading T.
KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE", "PermissionTypeModule");
KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE", "PermissionTypeReference");

} // namespace execution
