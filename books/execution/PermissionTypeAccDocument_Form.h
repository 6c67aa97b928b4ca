// The book of permission-type account settings: its card and its document
// object.
#pragma once

#include "books/execution/PermissionTypeAccList_Form.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// The constructor hands these two to the base form as the captions for a new record and for an
// edited one.
inline constexpr const char* SNewPermissionTypeAcc = "Новая настройка типа разрешения";
inline constexpr const char* SEditPermissionTypeAcc = "Редактирование настройки типа разрешения";
// Refusals of the card's checks.
inline constexpr const char* SPermissionTypeAccNoType = "Введите тип разрешения";
inline constexpr const char* SPermissionTypeAccNoKdt = "Введите тип дохода";

// Card of one settings record, whose seven reference edits hold keys and show readable texts for
// them.
class TPermissionTypeAccDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TPermissionTypeAccDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TLabel *lblPermissionType, *lblKDT_Code, *lbl_FinanceAccount, *lbl_IncomeAccount, *lbl_CashAccount,
        *lbl_FinanceFKAccount, *lbl_NoExpAccount;
    deskpack::TReferenceEdit* edtPermissionType;
    // Its key is the income type's CODE, not an ID, and it is stored as KDT_CODE.
    deskpack::TReferenceEdit* edtKDT_Code;
    // This and the next four edits hold an account's ID and may be left empty.
    deskpack::TReferenceEdit* edt_FinanceAccount;
    deskpack::TReferenceEdit* edt_IncomeAccount;
    deskpack::TReferenceEdit* edt_CashAccount;
    deskpack::TReferenceEdit* edt_FinanceFKAccount;
    deskpack::TReferenceEdit* edt_NoExpAccount;

private:
    // An attribute name and the edit that holds its value; the edit is only pointed to.
    struct TAttrEdit {
        const char* Name;
        deskpack::TReferenceEdit* Edit;
    };
    // Copies the edit pointers as they are at the call, so it can be used only after the
    // constructor has created the edits.
    std::vector<TAttrEdit> Attrs() const;
};

using TPermissionTypeAccDocument = deskpack::TCardDocument<TPermissionTypeAccDocumentForm, PermissionTypeAccRefName>;

} // namespace execution
