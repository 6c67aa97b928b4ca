// The organization account book: the card of one account of an
// organization, laid out by the account's type (the keeper group, the number
// mask, the pickers), with its checks before saving (required input by type,
// dates, the credentials organ, a used account's number, the control key of
// a bank account, the linked accounting accounts), and its document object.
#pragma once

#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/nucpack/Utils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace accounts {

// The book's reference name: the card always opens under it.
inline constexpr const char* OrgAccountRefName = "ORGACCOUNT";

// Card captions.
inline constexpr const char* SNewOrgAccount = "Новый счет организации";
// Begins with the Latin capital C.
inline constexpr const char* SOrgAccountNumber = "C\u0447\u0435\u0442 \u2116 ";
inline constexpr const char* SOrgAccountOfOrg = " организации";

// Refusals and questions of the card's checks.
inline constexpr const char* SNoOrgAccountAccess = "Нет прав для просмотра счета организации";
inline constexpr const char* SEnterAccType = "Введите тип счета";
inline constexpr const char* SEnterAccountNumber = "Введите номер счета";
inline constexpr const char* SCloseBeforeOpen = "Дата закрытия счета должна быть больше даты открытия";
inline constexpr const char* SNoCredentialsOrg =
    "У лицевого счета для учета операций по переданным полномочиям получателя бюджетных средств должен быть "
    "указан орган, передавший полномочия";
inline constexpr const char* SUsedAccountWarning =
    "Внимание! Вы пытаетесь изменить номер (тип) счета. В системе уже имеются объекты (справочники, ЭД), "
    "ссылающиеся на редактируемый счет. Дальнейшая обработка их может быть невозможна. Для корректной работы "
    "необходимо откатить документы по старому счету, выбрать в них новый счет и обработать повторно. Продолжить?";
inline constexpr const char* SUsedAccountRefused =
    "Невозможно изменить номер (тип) счета. В системе уже имеются объекты (справочники, ЭД), ссылающиеся на "
    "редактируемый счет!";
inline constexpr const char* SIgnoreKey = ". Игнорировать?";
inline constexpr const char* SSaveWithWrongKey = ". Сохранить счет с неправильным ключом?";
inline constexpr const char* SSameBookAndType =
    "Бухгалтерская книга и тип счета для некоторых выбранных счетов совпадают.";
inline constexpr const char* SAccountAlreadyLinked = "Данный счет уже присутствует в списке";

// The linked accounting accounts: the close-date questions (the second one
// has no question mark), the spawn's refusals.
inline constexpr const char* SSetLinkedCloseDate =
    "Установить указанную дату закрытия и в связанных бухгалтерских счетах?";
inline constexpr const char* SClearLinkedCloseDate = "Очистить дату закрытия и в связанных бухгалтерских счетах";
inline constexpr const char* SNothingSpawned = "Бухгалтерский счет не создан: сервер не вернул ни счета, ни параметров";
inline constexpr const char* SBadSpawnParamName = "Недопустимое имя параметра порождения: ";
// The books and names the linked accounting accounts go through.
inline constexpr const char* AccountingAccountRefName = "ACCOUNT";
inline constexpr const char* AccountingActionRefName = "ACCACTION";
inline constexpr const char* SpawnParamsObjName = "SPAWNACCPARAMETERS";
inline constexpr const char* SpawnParamsChildName = "SpawnAccParameters";

// System parameters and abilities the card reads.
inline constexpr const char* ParamChangeControl = "References.OrgAccountChangeControl";
inline constexpr const char* ParamCtrlType = "payorder.ctrl_type";
inline constexpr const char* ParamUfkOrg = "ufk.org_id";
inline constexpr const char* ParamUfkOrgAcc = "ufk.orgacc_id";
inline constexpr const char* AbilityIgnoreAll = "IgnoreAllException";
inline constexpr const char* AbilityFaceAccountFKBank = "OrgAccounts.FaceAccountFKBankAccount";

// The keeper group an account type shows.
enum class TKeeperGroup { kgNone, kgFinanceOrgan, kgBank, kgTreasury };
TKeeperGroup KeeperGroupOf(int AccType);

class TOrgAccountDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgAccountDocumentForm(vcl::TComponent* AOwner = nullptr);
    ~TOrgAccountDocumentForm() override;

    // ---- the framework's operations
    // Reads CHANGE_REQUEST from the call parameters, then sets the card up.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params) override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // The checks in their order; the first that fails ends the run.
    void Validate() override;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;
    // The framework's save, then the close date carried over to the linked
    // accounting accounts when it was set or cleared.
    void Save() override;
    // The framework's reactions, then: the parameter dialog confirmed, a
    // linked accounting account saved.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // ---- handlers
    // OK: the focused control's exit, the checks, then the framework's
    // save (which does not check a second time).
    void OKActionExecute(vcl::TObject* Sender);
    void ApplyActionUpdate(vcl::TObject* Sender);
    void FormDestroy(vcl::TObject* Sender);

    // ---- layout by type
    // The type: the key of AccTypeEdit read as an integer, -1 when none.
    int AccType() const;
    void ApplyAccTypeLayout();
    void AccTypeEditChange(vcl::TObject* Sender);
    void ShowKeeperPage(vcl::TTabSheet* Page);
    void SetUfkAccountFilters();
    void edtUFKClick(vcl::TObject* Sender);
    void FillDefaultUfk();
    void edtUFKRefToEdit(vcl::TObject* Sender);
    void edtOFKChange(vcl::TObject* Sender);
    void edtUFKChange(vcl::TObject* Sender);
    void KeeperEditChange(vcl::TObject* Sender);
    void edtUFKAccChange(vcl::TObject* Sender);
    void edtAccountEnter(vcl::TObject* Sender);
    void FillBankFields();
    void BicEditClick(vcl::TObject* Sender);
    void PlaceCredentialsControls(int AccType);
    void cbxCredentialsClick(vcl::TObject* Sender);
    void BudgetBoxClick(vcl::TObject* Sender);
    void edtDebcardsAccKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);

    // ---- state
    bool ChangeRequest() const { return FChangeRequest; }
    bool Loading() const { return FLoading; }
    std::int64_t OwnerOrg() const { return FOrgID; }
    const std::string& OwnerName() const { return FOrgName; }
    const std::string& LoadedNumber() const { return FLoadedNumber; }
    const std::string& LoadedType() const { return FLoadedType; }
    vcl::TTabSheet* ShownKeeperPage() const { return FShownSheet.Sheet; }
    // The account number without the mask's dots.
    std::string AccountNumber() const;

    // ---- controls
    deskpack::TReferenceEdit* AccTypeEdit;
    deskpack::TReferenceEdit* AssetKindEdit;
    vcl::TLabel* lblAccount;
    controls::TQzMaskEdit* AccountEdit;
    nucpack::TNDateEdit* OpenEdit;
    nucpack::TNDateEdit* restructEdit;
    nucpack::TNDateEdit* CloseEdit;
    deskpack::TReferenceEdit* CurrencyEdit;
    vcl::TEdit* eCurrency;
    vcl::TCheckBox* BudgetBox;
    vcl::TCheckBox* DistributiveBox;
    vcl::TCheckBox* CashBox;
    vcl::TCheckBox* OtherReceiverBox;
    vcl::TCheckBox* cbxCredentials;
    vcl::TCheckBox* chkRemote;
    vcl::TEdit* NameEdit;
    vcl::TPanel* pnlKeeper;
    vcl::TPageControl* pgcKeeperPages;
    vcl::TTabSheet* tshFace;
    vcl::TTabSheet* tshBank;
    vcl::TTabSheet* tshUFK;
    // The finance-organ group.
    vcl::TGroupBox* gbxFO;
    deskpack::TReferenceEdit* KeeperEdit;
    deskpack::TReferenceEdit* edtAccount;
    vcl::TLabel* lblCredentials;
    deskpack::TReferenceEdit* edtCredentials;
    vcl::TLabel* lblCredentialsCode;
    vcl::TEdit* edtCredentialsCode;
    // The bank group.
    vcl::TGroupBox* gbxBank;
    deskpack::TReferenceEdit* BicEdit;
    controls::TQzMaskEdit* CorrAccEdit;
    deskpack::TReferenceEdit* edtFilial;
    vcl::TEdit* BankNameEdit;
    deskpack::TReferenceEdit* BankKeeperEdit;
    // The treasury group.
    vcl::TGroupBox* gbxUFK;
    deskpack::TReferenceEdit* edtOFK;
    deskpack::TReferenceEdit* edtOFKAcc;
    deskpack::TReferenceEdit* edtUFK;
    deskpack::TReferenceEdit* edtUFKAcc;
    vcl::TLabel* lblUFKSFAcc;
    deskpack::TReferenceEdit* edtUFKSFAcc;
    vcl::TLabel* lblUFKIncAcc;
    deskpack::TReferenceEdit* edtUFKIncAcc;
    vcl::TLabel* lblDebcardsAcc;
    deskpack::TReferenceEdit* edtDebcardsAcc;
    // The linked accounting accounts.
    vcl::TGroupBox* AccountingBox;
    nucpack::TNDataStore* strBudgAccount;
    nucpack::TNDataSet* cdsBudgAccount_;
    nucpack::TNField *cdsBudgAccount_ID, *cdsBudgAccount_ACCOUNT_ID, *cdsBudgAccount_ACCOUNT_NUMBER,
        *cdsBudgAccount_ACCBOOK_ID, *cdsBudgAccount_ACCBOOK_CAPTION, *cdsBudgAccount_ACCTYPE_ID;
    deskpack::Tfr_List* frAccounts;
    vcl::TAction* actSpawnAcc;
    // The accounting book's caption of the row.
    void cdsBudgAccount_CalcFields();
    // Spawns an accounting account from this account on the server, asking
    // for the values the server names; the new link is saved with the record.
    void actSpawnAccExecute(vcl::TObject* Sender);
    // Shows the parameter dialog for the server's PARAMS element and puts
    // the values typed for the named parameters on the request; true when
    // the dialog was confirmed.
    bool AskSpawnParameters(xml::Element& Root, const xml::Element& Params);
    // Opens the card of the current row's accounting account.
    void frAccountsEditActionExecute(vcl::TObject* Sender);
    // Whether the client knows the accounting book of the accounting
    // account; links of unknown books are kept but not shown.
    static bool LinkBookKnown(std::int64_t AccountId);
    bool ParamsConfirmed() const { return FParamsConfirmed; }
    // Carries PRIMARY_ID; never shown.
    vcl::TGroupBox* gbPrimary;
    vcl::TCheckBox* cbPrimaryAcc;
    deskpack::TReferenceEdit* PrimaryAccEdit;

private:
    void SetUp();
    void CheckOrgAccountAccess();
    [[noreturn]] void Refuse(vcl::TWinControl* Control, const std::string& Message);
    // The question after a failed key check; may stop the save.
    void CheckAccountKey();
    void CheckUsedAccount();
    void CheckLinkedAccounts();
    // The close date set (1), cleared (-1) or neither (0) against the one
    // as loaded.
    int CloseDateChange() const;
    void CarryOverCloseDate(int Change);

    bool FChangeRequest = false;
    bool FLoading = false;
    // Set by OK for the framework's save that follows its own checks.
    bool FValidated = false;
    std::int64_t FOrgID = -1;
    std::string FOrgName;
    std::string FLoadedNumber;
    std::string FLoadedType;
    rtl::TDateTime FLoadedCloseDate = 0;
    bool FParamsConfirmed = false;
    nucpack::Utils::TShownSheet FShownSheet;
};

// Opens the card with the call parameters, always under "ORGACCOUNT".
class TOrgAccountDocument final : public deskpack::TCardDocument<TOrgAccountDocumentForm, OrgAccountRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TOrgAccountDocumentForm& Card) override;
};

} // namespace accounts
