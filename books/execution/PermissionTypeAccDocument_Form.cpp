/*
 * Edits one record that ties a permission type and an income type to five accounts. The
 * constructor creates the reference edits, and Attrs pairs each of them with its attribute name.
 * XMLToForm and FormToXML both walk that table, so reading and writing cannot drift apart in
 * names. Validate requires the permission type and the income type, while the accounts may stay
 * empty.
 */
#include "books/execution/PermissionTypeAccDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace execution {

TPermissionTypeAccDocumentForm::TPermissionTypeAccDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PermissionTypeAccDocumentForm");
    SetCaption("Настройка типа разрешения");
    SetNewCaption(SNewPermissionTypeAcc);
    SetEditCaption(SEditPermissionTypeAcc);

    product::TClientDM& dm = product::ClientDM();
    deskpack::TFormBuilder ui(*this, this);
    edtPermissionType = ui.RefEdit("edtPermissionType", {"lblPermissionType", "Тип разрешения:", &lblPermissionType},
                                   {"PERMISSION_TYPE", "ID", "CAPTION", "", &dm.PermissionType()});
    edtKDT_Code = ui.RefEdit("edtKDT_Code", {"lblKDT_Code", "Тип дохода:", &lblKDT_Code},
                             {"KDT", "CODE", "DESCRIPTION", "", &dm.Kdt()});
    // One specification serves the five account edits: each keeps the account's ID as its key and
    // shows ACCOUNT_NUMBER.
    const deskpack::TRefEditSpec account{"ACCOUNT", "ID", "ACCOUNT_NUMBER", "", &dm.Accounts()};
    edt_FinanceAccount =
        ui.RefEdit("edt_FinanceAccount",
                   {"lbl_FinanceAccount", "Финансирование - казначейская книга:", &lbl_FinanceAccount}, account);
    edt_IncomeAccount = ui.RefEdit(
        "edt_IncomeAccount",
        {"lbl_IncomeAccount", "Результат по кассовым операциям - Поступления спец. средств (Д):", &lbl_IncomeAccount},
        account);
    edt_CashAccount = ui.RefEdit(
        "edt_CashAccount",
        {"lbl_CashAccount", "Результат по кассовым операциям - Выбытия спец. средств (Р):", &lbl_CashAccount}, account);
    edt_FinanceFKAccount =
        ui.RefEdit("edt_FinanceFKAccount",
                   {"lbl_FinanceFKAccount", "Финансирование ФК - казначейская книга:", &lbl_FinanceFKAccount}, account);
    edt_NoExpAccount = ui.RefEdit(
        "edt_NoExpAccount",
        {"lbl_NoExpAccount", "Средства без права расходования - казначейская книга:", &lbl_NoExpAccount}, account);
}

// The one place that links attributes to edits. An edit added to the card but not listed here
// would be neither read nor written.
std::vector<TPermissionTypeAccDocumentForm::TAttrEdit> TPermissionTypeAccDocumentForm::Attrs() const
{
    return {{"PERMISSION_TYPE_ID", edtPermissionType}, {"KDT_CODE", edtKDT_Code},
            {"FINANCE_ACCOUNT", edt_FinanceAccount},   {"INCOME_ACCOUNT", edt_IncomeAccount},
            {"CASH_ACCOUNT", edt_CashAccount},         {"FINANCEFK_ACCOUNT", edt_FinanceFKAccount},
            {"NOEXP_ACCOUNT", edt_NoExpAccount}};
}

void TPermissionTypeAccDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // A record without a permission type (a new one) has none chosen.
    std::int64_t type = -1;
    // A failed parse puts -1 back, whatever the call left in the variable. An empty or non-numeric
    // attribute therefore becomes a null key below, as does a negative number, while 0 is kept as
    // a real key.
    if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("PERMISSION_TYPE_ID")), type))
        type = -1;
    edtPermissionType->SetKeyValue(type < 0 ? rtl::Variant::Null() : rtl::Variant(static_cast<long long>(type)));
    nucpack::TNDataStore& accounts = product::ClientDM().Accounts();
    if (!accounts.Active())
        accounts.Open(); // the accounts' numbers are shown from it
    for (const TAttrEdit& attr : Attrs()) {
        // This key has already been set as a number above. Passing it through the loop would set
        // it again as text and lose the rule that turns bad values into null.
        if (attr.Edit == edtPermissionType)
            continue;
        // The other keys are taken as text just as stored, and an empty attribute becomes null, so
        // the edit counts as having no choice.
        const std::string value = Element.getAttribute(attr.Name);
        attr.Edit->SetKeyValue(value.empty() ? rtl::Variant::Null() : rtl::Variant(value));
    }
}

void TPermissionTypeAccDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    using deskpack::TRefusal;
    if (edtPermissionType->IsEmpty())
        deskpack::RefuseInput(*this, edtPermissionType, SPermissionTypeAccNoType, TRefusal::Exception);
    // A key made only of blanks is refused too, which IsEmpty alone may not catch.
    if (edtKDT_Code->IsEmpty() || rtl::Trim(rtl::VarToStr(edtKDT_Code->KeyValue())).empty())
        deskpack::RefuseInput(*this, edtKDT_Code, SPermissionTypeAccNoKdt, TRefusal::Exception);
}

void TPermissionTypeAccDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // An empty edit still writes its attribute, as an empty string. Clearing an account thus
    // overwrites the old value in the element, and XMLToForm reads that empty string back as null.
    for (const TAttrEdit& attr : Attrs())
        Element.setAttribute(attr.Name, attr.Edit->IsEmpty() ? std::string() : rtl::VarToStr(attr.Edit->KeyValue()));
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeAccDocument);

KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE_ACC", "PermissionTypeAccDocument");

} // namespace execution
