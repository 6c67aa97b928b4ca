// The organization card: one organization of the book "ORG" with its
// requisites, roles and eleven detail lists, viewed, created or edited; and
// its document object.
//
// The organization travels as one record element: the card base's ID and
// VERSION, then the card's attributes and containers in a fixed order
// (FormToXML), read back by XMLToForm. A record is read whole or not at all:
// a value that does not convert refuses the record and the card keeps what
// it showed.
#pragma once

#include "platform/controls/QzNumEdit.h"
#include "books/organizations/OrgList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace organizations {

// Window captions.
inline constexpr const char* SOrgCardCaption = "Организация";
inline constexpr const char* SNewOrg = "Новая организация";
inline constexpr const char* SEditOrg = "Редактирование организации";
// The organization chosen among its own primary organizations.
inline constexpr const char* SOrgIsOwnPrimary = "Нельзя указать в качестве первичной редактируемую организацию";
// A value of the record that does not convert: the attribute and its text.
inline constexpr const char* SBadOrgAttribute = "Неверное значение атрибута %s: \"%s\"";
// Rows that repeat a row of their list.
inline constexpr const char* SDupLawAct =
    "НПА с таким \"Наименованием\", \"Номером\" и \"Датой\" уже присутствует в списке";
inline constexpr const char* SDupCredential =
    "Полномочие с таким \"Кодом\" и \"Организацией\" уже присутствует в списке";
inline constexpr const char* SDupSister = "Данная организация уже присутствует в списке обособленных подразделений.";
inline constexpr const char* SDupPrimary = "Данная организация уже присутствует в списке первичных.";
inline constexpr const char* SDupRoleGisGmp = "Данная роль уже присутствует в списке ролей ГИС ГМП.";
// Opening.
inline constexpr const char* SNoOrgAccess = SNoRightsToViewOrg;
inline constexpr const char* SNoAccessToOrg = "<нет доступа к организации>";
inline constexpr const char* SChangeTerritory =
    "Принадлежность к территории организации будет изменена. Изменить принадлежность к территории?";
// The checks before saving, in their order.
inline constexpr const char* SBadOktmoFormat = "Неверный формат ввода ОКТМО";
inline constexpr const char* SBadOktmoLength = "Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11 символов.";
inline constexpr const char* SBadOkatoLength = "Поле «ОКАТО» должно быть пустым или строго равно 11 символам.";
inline constexpr const char* SNoCaption = "Краткое наименование должно быть заполнено";
inline constexpr const char* SNoDescription = "Полное наименование должно быть заполнено";
inline constexpr const char* SNoDomen = "Домен должно быть заполнено";
inline constexpr const char* SNoRoles = "Организация должна иметь роли в системе";
inline constexpr const char* SNoTaxCode = "ИНН организации должен быть заполнен";
inline constexpr const char* SBadTaxCodeLength =
    "ИНН организации должен иметь длину 5, 10 или 12 символов, или равняться 0";
inline constexpr const char* SBadTaxCodeDigits = "Сохранить организацию с неправильным контрольным числом ИНН ?";
inline constexpr const char* SPersonageTaxCodeLength =
    "Признак организации не соответствует длине ИНН.\rДля Физ.лица - 12 символов или символ 0, для Юр.лица - 10, для "
    "Нерезидента - 5 или 10.";
inline constexpr const char* SIgnoreSuffix = " Игнорировать?";
inline constexpr const char* SBadCodeLength =
    "Код организации содержит неправильное количество символов (%d).\r\nПравильное количество символов - %d";
inline constexpr const char* SNoCode = "Код организации должен быть заполнен";
inline constexpr const char* SCodeOfFk =
    "Длина кода организации с ролью \"Орган ФК\" д.б. равна 4 символам. Игнорировать?";
inline constexpr const char* SCodeOfFive =
    "Длина кода организации с ролью \"Бюджетополучатель\", \"Распорядитель\", \"Финорган\", \"Администратор доходов\", "
    "\"Администратор источников\", \"Администрация/Финорган поселения\", \"Обслуживание в УФК\", "
    "\"Гл.администратор доходов\", \"Гл.администратор источников\", \"Главный распорядитель\", \"Иной получатель\", "
    "\"Бюджетное учреждение\", \"Автономное учреждение\" д.б. равна 5 символам. Игнорировать?";
inline constexpr const char* SBuAndAu = "Для организации нельзя одновременно выбирать роли БУ и АУ. Игнорировать?";
inline constexpr const char* SNoManager =
    "Для организаций, имеющих роль АУ, либо БУ, должно быть заполнено поле \"Код вышестоящего ГРБС(РБС)\"";
inline constexpr const char* SCloseBeforeOpen = "Дата закрытия организации раньше даты открытия.";
inline constexpr const char* SNoKpp = "Поле «КПП» должно быть заполнено.";
inline constexpr const char* SBadKppLength = "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам";
inline constexpr const char* SBadKppLengthGoOn =
    "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам. Продолжить?";
inline constexpr const char* SForeignDomen =
    "Организация должна иметь домен пользователя или нижестоящий по отношению к "
    "нему. Присвоить домен пользователя?";
inline constexpr const char* SNoPpo = "Поле «Публично - правовое образование» должно быть заполнено.";
inline constexpr const char* SKadmNotFound =
    "Значение поля Код административной подчиненности не найдено в справочнике";
inline constexpr const char* SNoSnils = "Поле \"СНИЛС\" на закладке \"Потребитель услуг\" не заполнено. Продолжить?";
inline constexpr const char* SBadSnilsLength = "Неверный «СНИЛС». Значение должно иметь длину 11 символов.";
inline constexpr const char* SSnilsWithGaps =
    "Неверный «СНИЛС». Значение должно быть введено полностью, без пропусков.";
inline constexpr const char* SNoRisouDocNumber = "Поле «Номер документа» должно быть заполнено.";
inline constexpr const char* SNoCitizenship = "Поле «Гражданство» должно быть заполнено.";
inline constexpr const char* SCitizenship643 = "В поле «Гражданство» должен быть указан код «643».";
inline constexpr const char* SNoGisGmpAdbDescription =
    "Поле «Наименование системы участника ГИС ГМП в СМЭВ» должно быть заполнено.";
inline constexpr const char* SNoGisGmpDescription = "Поле «Наименование системы ГИС ГМП» должно быть заполнено.";
// The INN in public-law entities.
inline constexpr const char* STaxCodeInCurrentPpo =
    "Организация с введенным ИНН уже существует в ППО текущего бюджета.";
inline constexpr const char* STaxCodeInOtherPpos =
    "Организация с введенным ИНН не существует в ППО текущего бюджета, но существует в следующих ППО: ";
inline constexpr const char* STaxCodeInBothPpos =
    "Организация с введенным ИНН уже существует в ППО текущего бюджета и в следующих ППО: ";
inline constexpr const char* SSaveSuffix = " Сохранить?";
// A reply of the server the card cannot read.
inline constexpr const char* SBadServerReply = "Неверный ответ сервера на запрос %s: %s";
// System-menu items of the card.
inline constexpr const char* SSetupAccounts = "Настроить список счетов...";
inline constexpr const char* SSetupLicences = "Настроить список лицензий...";
// System-menu commands of the card (and the item they go before).
inline constexpr unsigned SC_SETUP_ACCOUNTS = 0xE000;
inline constexpr unsigned SC_CARD_FIRST = 0xE001;
inline constexpr unsigned SC_SETUP_LICENCES = 0xE004;
inline constexpr unsigned SC_SETUP_CATEGORIES = 0xE005;
// The framework's change notification a card sends itself after it changed
// its rows directly (first parameter 0, second the card): the card is
// changed.
inline constexpr unsigned WM_CARD_CHANGED = 0xB037;

// The tabs' questions and refusals.
inline constexpr const char* SDeleteRecordQuery = "Удалить запись ?";
inline constexpr const char* SDeleteKppQuery = "Удалить запись?";
inline constexpr const char* SAccountUsedInDocs =
    "Вы пытаетесь удалить счет организации, который используется в документах.   ";
inline constexpr const char* SCannotDeleteAccount = "Невозможно удалить счет";
inline constexpr const char* SReloadPersonsQuery = "Внесенные изменения будут утеряны. Продолжить?";
// Refusals of the rows the children's cards hand back.
inline constexpr const char* SAccountRowNotFound = "Запись для счета не найдена";
inline constexpr const char* SLicenceRowNotFound = "Запись для лицензии не найдена";
inline constexpr const char* SPersonRowNotFound = "Запись для ответственного лица не найдена";
inline constexpr const char* SBudgetDetRowNotFound = "Запись для детализации не найдена";
inline constexpr const char* SKppRowNotFound = "Запись для КПП не найдена";
inline constexpr const char* SCredentialRowNotFound = "Запись для полномочия не найдена";
inline constexpr const char* SDupLicence = "Указанная лицензия уже определена для данной организации.";
inline constexpr const char* SDupBudgetDet = "Указанная детализация уже определена для данной организации.";
inline constexpr const char* SDupKpp = "Указанный КПП уже существует для данной организации.";
inline constexpr const char* SKppIsMainKpp = "Указанный КПП совпадает с основным КПП данной организации.";
inline constexpr const char* SDupOkved = "Указанный ОКВЭД уже существует для данной организации.";
inline constexpr const char* SOkvedIsMainOkved = "Указанный ОКВЭД совпадает с основным ОКВЭД данной организации.";
inline constexpr const char* SSecondActualPerson =
    "В данной организации уже есть актуальное ответственное лицо с данным типом должности!";
// The account number masks of the accounts list by type.
inline constexpr const char* SBankAccountMask = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
inline constexpr const char* STreasuryAccountMask = "!cc\\.cc\\.c\\.cccccc;0;_";
// The branch types and the chief-administrator roles.
inline constexpr const char* SSisterTypes[] = {"филиал", "представительство", "обособленное структурное подразделение"};
inline constexpr const char* SRoleMainAdmin = "Главный администратор начислений";
inline constexpr const char* SRoleMainAdminGov = "ГАН (орган государственной власти (орган местного самоуправления))";
inline constexpr const char* SRoleMainAdminPayments = "Главный администратор платежей";
inline constexpr const char* SRoleMainAdminPaymentsGov =
    "ГАП (орган государственной власти (орган местного самоуправления))";
inline constexpr const char* SRoleMainAdminRequests = "Главный администратор запросов";
inline constexpr const char* SRoleMainAdminRequestsGov =
    "ГАЗ (орган государственной власти (орган местного самоуправления))";
inline constexpr const char* SClearMainAdmin = "Поле \"Главный администратор начислений\" будет очищено. Продолжить?";
inline constexpr const char* SClearMainAdminPayments =
    "Поле \"Главный администратор платежей\" будет очищено. Продолжить?";
inline constexpr const char* SClearMainAdminRequests =
    "Поле \"Главный администратор запросов\" будет очищено. Продолжить?";

// Ticking one of these roles alone ticks "Передавать информацию из КЕЛ".
bool IsLocalRoleMask(std::uint64_t JustTicked);

// The error of a KPP that is neither "0" nor 9 characters long (a plain
// error, not an input error).
[[noreturn]] void RaiseKppLengthError();

class TOrgDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgDocumentForm(vcl::TComponent* AOwner = nullptr);
    ~TOrgDocumentForm() override;

    // ---- the card base's operations
    void SaveParams() override;
    void LoadParams() override;
    void RestoreParams() override;
    void FormToXML(xml::Element& Element) override;
    // Raises (the card unchanged) for a record whose values do not convert.
    void XMLToForm(xml::Element& Element) override;
    void Save() override;
    // The checks before saving, in their order; the first that fails ends
    // the save (an input error, a plain error or a silent stop after a
    // declined question) with its tab and control shown.
    void Validate() override;
    void Insert(xml::Element& Element) override;
    // CHANGE_REQUEST=1 in the call parameters: the card saves into a
    // change request instead of the server.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params) override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    void Load(std::int64_t ID) override;
    // "Новая организация", or "Редактирование организации" and the short
    // name in quotes.
    std::string GetFormCaption() override;
    void Dispatch(vcl::TMessage& Message) override;

    // The page, the actuality box, the roles and the pickers as the card is
    // shown; in change-request mode the card is editable with every role.
    void FormShow(vcl::TObject* Sender) override;

    // The access rule, run when a record is read: a stored organization the
    // card did not itself insert is view only below access level 2; one
    // without any access (level 0) is refused with SNoOrgAccess.
    void ApplyOrgAccessMode();
    bool WasNewAtInsert() const { return FWasNewAtInsert; }

    // ---- the server's checks, asked by Validate
    // Uniqueness of INN, KPP and full name: the server refuses a duplicate.
    void CheckUniqOrg();
    // Organizations of the same INN in this and other public-law entities:
    // the user may go on.
    void CheckTaxCodePpo();
    // Branch links that other organizations declare (stored records only):
    // may set the creating institution and add branches.
    void CheckOrgSisterLink();
    // The caption of the organization with that ID, or SNoAccessToOrg.
    std::string GetOrgCaption(const std::string& OrgID) const;

    // ---- the role box
    // Rebuilds the items from the role book in ID order, keeping the ticks.
    void FillRoleBox();
    // 2^ID summed over the ticked items (disabled ones too).
    std::int64_t GetRoleMask() const;
    // Ticks every item whose role's bit is set and unticks the others.
    void SetRoleMask(std::int64_t Mask);
    void RoleBoxClickCheck(vcl::TObject* Sender);
    std::int64_t LastRoleMask() const { return FLastRoleMask; }

    // ---- the main tab
    void SetTerritory(std::int64_t TerritoryID);
    // After a pick of the public-law entity: its territory becomes the
    // organization's (asked before another territory is replaced).
    void edtPpoClick(vcl::TObject* Sender);
    void TerritoryEditClick(vcl::TObject* Sender);
    void cbPrimaryOrgClick(vcl::TObject* Sender);
    void OrgEditClick(vcl::TObject* Sender);
    void cmpPersonageChange(vcl::TObject* Sender);
    void TaxCodeEditKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void CaptionEditExit(vcl::TObject* Sender);
    void DescriptionEditExit(vcl::TObject* Sender);
    void KADMEditRefToEdit(vcl::TObject* Sender);

    // ---- displays and switches
    void cdsACCOUNT_IDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cds_TempOrgAccountEXECUTER_IDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void cds_TempOrgAccountEXECUTERACC_IDGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    void NewActionUpdate(vcl::TObject* Sender);
    void NewLicActionUpdate(vcl::TObject* Sender);
    void cdsDataStoreChange();
    void cdsLic_DataStoreChange();

    // ---- OK, Apply, the system menu
    void OkActionExecute(vcl::TObject* Sender);
    void ApplyActionExecute(vcl::TObject* Sender);
    void WMSysCommand(vcl::TMessage& Message);

    // The service consumer's document type: the two-digit code of the item
    // ("" for none) and the item of a code (-1 for none).
    std::string GetRisouDocTypeCode(int Index) const;
    int SelectRisouDocType(const std::string& Code) const;

    // ---- the rows the children's cards hand back (event 0 of a child
    // document): merged into the detail stores by the child's name; a
    // refused row raises back to the child's card and nothing is stored.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // The whole merge of one child's row (the child's name, its row, its
    // record ID).
    void MergeChildRow(const std::string& Name, xml::Element& Row, std::int64_t ChildID);

    // ---- the list tabs: new and existing rows open their book's card as a
    // child of the card's object; Delete asks the open card to close first.
    // The Insert texts handed to new rows' cards.
    std::string AccountInsertText() const;
    std::string LicenceInsertText() const;
    std::string CategoryInsertText() const;
    void NewCatActionExecute(vcl::TObject* Sender);
    std::string ResppersonInsertText() const;
    std::string BudgetDetInsertText() const;
    std::string KppInsertText() const;
    std::string OkvedInsertText() const;
    std::string CredentialsInsertText() const;
    void NewActionExecute(vcl::TObject* Sender);
    void EditActionExecute(vcl::TObject* Sender);
    void DeleteActionExecute(vcl::TObject* Sender);
    void EditActionUpdate(vcl::TObject* Sender);
    // Whether the server lets the account go (check_delete_account).
    bool CheckDeleteAccount(const std::string& AccountID);
    void NewLicActionExecute(vcl::TObject* Sender);
    void EditLicActionExecute(vcl::TObject* Sender);
    void DeleteLicActionExecute(vcl::TObject* Sender);
    void ResppersonAddButtonClick(vcl::TObject* Sender);
    void ResppersonEditButtonClick(vcl::TObject* Sender);
    void ResppersonDeleteActionExecute(vcl::TObject* Sender);
    // Reloads the persons of the stored organization from the server into a
    // store of their own, taken over only when the whole load succeeded.
    void ResppersonRefreshActionExecute(vcl::TObject* Sender);
    void BudgetDetNewActionExecute(vcl::TObject* Sender);
    void BudgetDetEditActionExecute(vcl::TObject* Sender);
    void BudgetDetDeleteActionExecute(vcl::TObject* Sender);
    void KppNewActionExecute(vcl::TObject* Sender);
    void KppEditActionExecute(vcl::TObject* Sender);
    void KppDeleteActionExecute(vcl::TObject* Sender);
    void fr_OrgOKVEDNewActionExecute(vcl::TObject* Sender);
    void fr_CredentialsNewActionExecute(vcl::TObject* Sender);
    void fr_CredentialsEditActionExecute(vcl::TObject* Sender);
    // The account number as the list shows it (by the account type).
    static std::string AccountNumberText(std::int64_t AccType, const std::string& Number);
    // The bookkeeping edit shows its number in the mask of its account's book.
    void AccountEditClick(vcl::TObject* Sender);
    const std::string& CashOperIncAccMask() const { return FCashOperIncAccMask; }
    void PrevActionExecute(vcl::TObject* Sender);
    void NextActionExecute(vcl::TObject* Sender);

    // ---- actuality for all financial organs: true when the server did it
    bool ChangeActualForAll(const std::string& SubAction);
    void SetActualAllActionExecute(vcl::TObject* Sender);
    void DisableActualAllActionExecute(vcl::TObject* Sender);

    // ---- branches, service consumer, GIS GMP
    static std::string SisterTypeText(const std::string& Value);
    void cmbRISOU_DOC_TYPEChange(vcl::TObject* Sender);
    void edtRISOU_SNILSKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void edtRISOU_DOC_NUMBERKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void edtRISOU_COUNTRY_IDRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    // Before a participant role is stored: a locking role may clear a chief
    // administrator after the user agreed (EAbort when not).
    void RolesGisGmpChanged(xml::Element& Row);
    // Each chief administrator is cleared and locked while the roles hold
    // one of its roles; editable otherwise (in edit mode).
    void UpdateMainAdminEdits();
    void UpdateMainAdminEdit(deskpack::TReferenceEdit* Edit, const std::string& RoleName, bool ReadOnly);

    // ---- state
    std::int64_t InspectorId() const { return FInspectorId; }
    const std::string& KadmRefName() const { return FKadmRefName; }
    const std::string& KadmEditMask() const { return FKadmEditMask; }
    bool AccountsChanged = false;
    bool ResppersonsChanged = false;
    bool ChangeRequest() const { return FChangeRequest; }

    // ---- pages
    vcl::TPageControl* PageControl;
    vcl::TTabSheet *InfoSheet, *AccSheet, *LicenceSheet, *BookSheet, *CatSheet, *WebSheet, *TabSheet1, *CodeSheet,
        *KppSheet, *tsLawact, *tsSisters, *tsOrgOkved, *tsLocation, *tsRisou, *tsGisgmp, *tsCredentials;

    // ---- "Общая информация"
    vcl::TComboBox* cmbNUBP;
    vcl::TComboBox* cmpPersonage;
    vcl::TEdit* CaptionEdit;
    vcl::TCheckBox* cbShortNameEmpty;
    vcl::TGroupBox* gbRequisites;
    vcl::TEdit *DescriptionEdit, *TaxCodeEdit, *KppEdit, *OkpoEdit, *OkonhEdit, *OkopfEdit, *OkatoEdit, *PHoneEdit;
    deskpack::TReferenceEdit *edtDomen, *edtPpo, *TerritoryEdit, *OrgStatusEdit, *CountryEdit;
    vcl::TEdit *LawAddressEdit, *PostalAddressEdit, *CodeEdit, *PropFormEdit;
    vcl::TGroupBox* gbStatus;
    vcl::TCheckListBox* RoleBox;
    nucpack::TNDateEdit *CloseDateEdit, *OpenDateEdit;
    vcl::TCheckBox* cbContractor;
    vcl::TGroupBox* gbPrimary;
    vcl::TCheckBox* cbPrimaryOrg;
    deskpack::TReferenceEdit* OrgEdit;
    vcl::TGroupBox* gbReplication;
    vcl::TCheckBox *cbLocalOrg, *cbGZExchange, *cbAubuKvrExpFlag;
    controls::TQzNumEdit* edtPin;
    vcl::TEdit *edtEmail, *edtWebSite, *edtShortName, *edtBrandName, *edtUQRegistryNumber;
    deskpack::TReferenceEdit *edtOrgType, *KADMEdit, *ManagerEdit;
    vcl::TMaskEdit* KADMSimpleEdit;
    vcl::TEdit *edtOKTMO, *edtOGRN, *edtOKFS, *edtOKOGU, *edtOGS;
    deskpack::TReferenceEdit* edtCert;
    // ---- "Бухгалтерия"
    deskpack::TReferenceEdit* CashOperIncAccEdit;
    // ---- "WEB"
    vcl::TEdit *PswdEdit, *Pswd2Edit;
    // ---- "Филиалы и представительства"
    deskpack::TReferenceEdit* edtParentOrg;
    // ---- "Местонахождение организации"
    vcl::TEdit *edtLOCATION_SUBJECT, *edtLOCATION_SUBJECT_KLADR, *edtLOCATION_REGION, *edtLOCATION_REGION_KLADR,
        *edtLOCATION_CITY, *edtLOCATION_CITY_KLADR, *edtLOCATION_PLACE, *edtLOCATION_PLACE_KLADR, *edtLOCATION_STREET,
        *edtLOCATION_STREET_KLADR, *edtNUMBER_HOUSE, *edtNUMBER_OFFICE, *edtPOST_INDEX;
    // ---- "Потребитель услуг"
    vcl::TMaskEdit* edtRISOU_SNILS;
    vcl::TEdit *edtRISOU_SURNAME, *edtRISOU_NAME, *edtRISOU_PATRONYMIC, *edtRISOU_DOC_NUMBER;
    vcl::TComboBox* cmbRISOU_DOC_TYPE;
    deskpack::TReferenceEdit* edtRISOU_COUNTRY_ID;
    // ---- "Реквизиты ГИС ГМП"
    vcl::TEdit *edtGISGMP_ADB_IDENT, *edtGISGMP_ADB_DESCRIPTION, *edtGISGMP_IDENT, *edtGISGMP_DESCRIPTION;
    deskpack::TReferenceEdit *edtMainAdmin, *edtMainAdminRequests, *edtMainAdminPayments, *edtAggregator;

    // ---- detail stores (fields: the row attributes of their containers)
    nucpack::TNDataStore *AccountStore, *BudgAccountStore, *LicStore, *Respperson, *RespPersonDocsStore,
        *BudgetDetStore, *KppStore, *ndsLawAct, *ndsOrgSister, *ndsOrgOkved, *ndsRolesGisGmp, *ndsCredentials,
        *ndsOrgPrimary;
    // Data sets over them, and the card's lookups.
    nucpack::TNDataSet *cds, *cds_TempOrgAccount, *cdsLic, *cdsRespperson, *cdsBudgetDet, *cdsKpp, *cdsCat;
    nucpack::TNDataSet *OrgRoleDs, *AssetKindDs, *OrgDs, *BankDs;
    // Grids with a layout of their own (in the order they are saved).
    nucpack::TNDBGrid *Grid, *LicGrid, *CatGrid, *ResppersonGrid, *BudgetDetGrid;
    nucpack::TNDBGrid* KppGrid;
    // List frames of the detail lists edited by their own cards.
    deskpack::Tfr_List *fr_LawAct, *fr_OrgSisters, *fr_RolesGisGmp, *fr_OrgOKVED, *fr_Credentials;

    // ---- actions of the tabs
    vcl::TActionList* CardActions;
    vcl::TAction *NewAction, *NewLicAction, *SetupAction, *SetupLicAction, *SetupCatAction, *ApplyAction;
    vcl::TAction *RefreshAction, *EditAction, *DeleteAction, *EditLicAction, *DeleteLicAction;
    vcl::TAction *ResppersonRefreshAction, *ResppersonEditAction, *RespperrsonNewAction, *ResppersonDeleteAction,
        *ResppersonSetupAction;
    vcl::TAction *BudgetDetEditAction, *BudgetDetNewAction, *BudgetDetDeleteAction, *BudgetDetSetupAction;
    vcl::TAction *KppEditAction, *KppNewAction, *KppDeleteAction, *KppSetupAction;
    vcl::TAction *PrevAction, *NextAction;
    vcl::TAction *NewCatAction, *EditCatAction, *DeleteCatAction;
    vcl::TAction *SetActualAllAction, *DisableActualAllAction;
    vcl::TPopupMenu* ChangeActualMenu;

private:
    struct TRecordValues;
    class TRoleStoreLink;
    class TChangeLink;

    void CreateControls();
    void CreateStores();
    void CreateTabActions();
    void CreateTabGrids();
    void ReadValues(const xml::Element& Element, TRecordValues& Values) const;
    void ApplyValues(const xml::Element& Element, const TRecordValues& Values);
    void WriteAccounts(xml::Element& Accounts) const;
    void WritePersons(xml::Element& Persons) const;
    // The bindings nested in the accounts and the documents nested in the
    // persons, into the store given.
    void ReadBindings(const xml::Element& Accounts, nucpack::TNDataStore& Store);
    void ReadPersonDocs(const xml::Element& Persons, nucpack::TNDataStore& Store);
    void RebuildPrimaryStore();
    void TakeOverPastedRows();
    std::string KadmCodeToWrite() const;
    void RunWithAccountsDisabled(const std::function<void()>& Step);
    // Validate's outcomes: the tab and control shown, then an input error,
    // or a silent stop.
    void ShowTabAndFocus(vcl::TTabSheet* Tab, vcl::TWinControl* Control);
    [[noreturn]] void InputError(vcl::TTabSheet* Tab, vcl::TWinControl* Control, const std::string& Text);
    [[noreturn]] void StopAt(vcl::TTabSheet* Tab, vcl::TWinControl* Control);
    void CheckKadmCode();
    // The server's reply to a request of the card, parsed.
    xml::Document AskServer(const xml::Element& Request) const;
    bool SaveAndRefresh(bool Close);
    // A child of the card's object by name, or null.
    com::ComPtr<host::IClientObject> TabChild(const std::string& Name) const;
    // Opens the book's card under the child name with the record text.
    void OpenTabChild(const std::string& Book, const std::string& Name, const std::string& Text);
    // Algorithm of an existing row: an open card is only shown; otherwise
    // the row's element (with the extras the tab adds) opens a new one.
    void EditTabRow(nucpack::TNDataSet* List, nucpack::TNDataStore* Store, const std::string& Book,
                    const std::string& Prefix, const std::string& RowName,
                    const std::function<void(xml::Element&)>& Extras);
    // Delete of a tab's current row: the open card must agree to close, the
    // user to delete; gives whether the row went.
    bool DeleteTabRow(nucpack::TNDataSet* List, const std::string& Prefix, const char* Query);
    bool ListHasRows(nucpack::TNDataSet* List) const;
    void UpdateTabActions();

    std::int64_t FInspectorId = -1;
    std::int64_t FLastRoleMask = 0;
    std::string FKadmRefName;
    std::string FKadmEditMask;
    bool FChangeRequest = false;
    std::string FInitParams;
    // The record was new when the card sent it for insertion.
    bool FWasNewAtInsert = false;
    bool FFillingRoles = false;
    // The ID of the record last read into the detail stores.
    std::optional<std::int64_t> FReadID;
    std::unique_ptr<TRoleStoreLink> FRoleLink;
    std::unique_ptr<TChangeLink> FChangeLink;
    std::string FCashOperIncAccMask;
    bool FReloadingPersons = false;
};

// The card is always of the book "ORG", whatever name the host used, and
// takes the object's call parameters.
class TOrgDocument final : public deskpack::TCardDocument<TOrgDocumentForm, OrgRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TOrgDocumentForm& Card) override { Card.Init(OrgRefName, AsClientObject(), GetParams()); }
};

} // namespace organizations
