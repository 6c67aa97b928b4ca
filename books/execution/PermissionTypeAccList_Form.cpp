/*
 * Lists the account settings of permission types with readable texts in place of the stored keys.
 * The rows hold only a permission type's ID and an income type's code, and lookup fields fetch the
 * captions from two data sets of the client data module. The constructor declares those fields
 * without a source, and Init connects them before the base opens the window's work. The account
 * kind gets its wording when it is displayed, so the stored value stays as it is.
 */
#include "books/execution/PermissionTypeAccList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

nucpack::TNDataStore& PermissionTypeAccStore()
{
    // Besides the two keys the table holds five account columns, which the list doesn't declare as
    // fields; the card reads and writes them under the same names.
    return product::ClientDM().Store(
        "PermissionTypeAcc", deskpack::TableStore("PERMISSION_TYPE_ACC", {{"PERMISSION_TYPE_ID", nucpack::ftLargeint},
                                                                          {"KDT_CODE", nucpack::ftString, 15},
                                                                          {"FINANCE_ACCOUNT", nucpack::ftString, 20},
                                                                          {"INCOME_ACCOUNT", nucpack::ftString, 20},
                                                                          {"CASH_ACCOUNT", nucpack::ftString, 20},
                                                                          {"FINANCEFK_ACCOUNT", nucpack::ftString, 20},
                                                                          {"NOEXP_ACCOUNT", nucpack::ftString, 20}}));
}

TPermissionTypeAccListForm::TPermissionTypeAccListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("PermissionTypeAccListForm");
    SetCaption("Настройка типов разрешений");
    cds->SetDataStore(&PermissionTypeAccStore());

    // The stores returned by these two calls are not used here; the lookup fields get their data
    // sets later, in Init.
    product::ClientDM().PermissionType();
    product::ClientDM().Kdt();
    using deskpack::Field;
    using deskpack::Lookup;
    // The nullptr in each Lookup is the data set still to be given. Four of the lookups go through
    // PERMISSION_TYPE_ID and one through KDT_CODE, so those two key fields must stay declared even
    // though they have no column.
    AddFields({
        Field(cdsID, "ID", "Ключ").Hidden().NoColumn(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden().NoColumn(),
        Field(cdsKDT_CODE, "KDT_CODE", "Тип доходов").Size(15).NoColumn(),
        Field(cdsPERMISSION_TYPE_ID, "PERMISSION_TYPE_ID", "Тип разрешения").Hidden().NoColumn(),
        Lookup(cdsCaption_LU, "Caption_LU", "Наименование", "PERMISSION_TYPE_ID", nullptr, "CAPTION").Size(255),
        Lookup(cdsKDTCaption_LU, "KDTCaption_LU", "Тип дохода", "KDT_CODE", nullptr, "DESCRIPTION").Size(255),
        Lookup(cdsDescription_LU, "Description_LU", "Описание", "PERMISSION_TYPE_ID", nullptr, "DESCRIPTION").Size(255),
        Lookup(cdsAccountType_LU, "AccountType_LU", "Тип счёта", "PERMISSION_TYPE_ID", nullptr, "ACCOUNT_TYPE")
            .Size(255),
        Lookup(cdsRemark_LU, "Remark_LU", "Комментарий", "PERMISSION_TYPE_ID", nullptr, "REMARK").Size(255),
    });
    cdsAccountType_LU->OnGetText = deskpack::Bind(this, &TPermissionTypeAccListForm::cdsAccountType_LUGetText);
}

void TPermissionTypeAccListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                      bool SelectMode)
{
    product::TClientDM& dm = product::ClientDM();
    // These four read different columns of the same permission type row, so they share one data
    // set.
    for (nucpack::TNField* field : {cdsCaption_LU, cdsDescription_LU, cdsAccountType_LU, cdsRemark_LU})
        field->SetLookupDataSet(&dm.cds_Permission_Type_());
    cdsKDTCaption_LU->SetLookupDataSet(&dm.cds_KDT_());
    // The row stores the income type's code, so the lookup has to match on CODE.
    cdsKDTCaption_LU->SetLookupKeyFields("CODE");
    // Comes last so that the lookup fields already have their sources when the base initialises
    // the list.
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
}

void TPermissionTypeAccListForm::cdsAccountType_LUGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // Trimmed before comparing: " 0 " reads as "0" and gives "внебюджетный", while "1" gives
    // "бюджетный".
    const std::string value = rtl::Trim(Sender->AsString());
    if (Sender->IsNull() || value.empty())
        Text.clear();
    else
        Text = value == "0" ? "внебюджетный" : "бюджетный";
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeAccModule);
KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeAccReference);

// The module and the reference share one reference name with the card's document class, which
// registers itself under it in its own source. The second string is the class name without its
// leading T.
KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE_ACC", "PermissionTypeAccModule");
KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE_ACC", "PermissionTypeAccReference");

} // namespace execution
