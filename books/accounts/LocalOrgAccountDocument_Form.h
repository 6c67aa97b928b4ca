// The card of one account of a local organization, and its document object.
//
// The card never sends its record itself: on OK it checks the input and
// hands the record to whoever opened it (event 0). The organization card
// keeps it among its accounts; the list of local accounts has the document
// store it, and the card stays open with the error when that is refused.
#pragma once

#include "books/accounts/LocalOrgDocument_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace accounts {

// The document object's captions.
inline constexpr const char* SLocalAccountNewCaption = "Новый счет организации";
inline constexpr const char* SLocalAccountEditCaption = "Счет организации";
// The window titles: a new account, and a stored one around its number.
inline constexpr const char* SNewLocalAccount = "Новый локальный счет организации";
inline constexpr const char* SLocalAccountTitle = "Локальный счет № ";
inline constexpr const char* SLocalAccountTitleEnd = " организации";
// The checks before saving.
inline constexpr const char* SLocalAccountNoNumber = "Введите номер счета";
inline constexpr const char* SLocalAccountNoOrg = "Введите организацию";
inline constexpr const char* SLocalAccountNoBic = "Введите БИК";
inline constexpr const char* SLocalAccountCloseBeforeOpen = "Дата закрытия счета должна быть больше даты открытия";
inline constexpr const char* SLocalAccountDuplicate = "Локальный счет с номером";
inline constexpr const char* SLocalAccountDuplicateOrg = " уже существует у организации";
inline constexpr const char* SLocalAccountSaveDuplicate = "Сохранить дублирующий счет?";
inline constexpr const char* SLocalAccountIgnoreKey = ". Игнорировать?";
inline constexpr const char* SLocalAccountSaveWrongKey = ". Сохранить счет с неправильным ключом?";

class TLocalOrgAccountForm : public deskpack::TStdDocumentForm {
public:
    explicit TLocalOrgAccountForm(vcl::TComponent* AOwner = nullptr);

    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    // Refuses a record whose picker attributes are not identifiers, the
    // card unchanged. A record without a bank holds the bank key -1.
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // The six checks in their order.
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    // ---- handlers
    void OKActionExecute(vcl::TObject* Sender);
    // A bank chosen: its details shown, the office cleared and offered
    // among the bank's offices only.
    void edtBicEditClick(vcl::TObject* Sender);

    // The organization's name handed in by the caller (or the picker's text).
    const std::string& OrgName() const { return FOrgName; }

    vcl::TEdit *edtAccountNumber, *edtName;
    deskpack::TReferenceEdit* edtOrg;
    nucpack::TNDateEdit *edtCloseEdit, *edtOpenEdit;
    vcl::TGroupBox* gbBank;
    deskpack::TReferenceEdit *edtBicEdit, *edtFilial;
    vcl::TEdit *edtCorrAccEdit, *edtBankNameEdit;

private:
    void RefreshBankDetails();
    void SetFilialParams();
    void CheckExists();
    void CheckAccountKey();
    [[noreturn]] void StopAtNumber();

    std::string FOrgName;
};

using TLocalOrgAccountDocument = deskpack::TSubRecordDocument<TLocalOrgAccountForm, LocalOrgAccountRefName>;

} // namespace accounts
