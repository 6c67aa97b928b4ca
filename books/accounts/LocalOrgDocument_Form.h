// The local organization card: one organization of the register of local
// organizations with its requisites, location and accounts, and its
// document object.
//
// The accounts are rows of the card's own store, edited in account cards
// that are children of the card's object ("Account" for a new one,
// "Account_<row>" for a row); they travel inside the organization's record
// as its ACCOUNTS container and are saved with it.
#pragma once

#include "books/accounts/LocalOrgList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accounts {

// The document object's captions.
inline constexpr const char* SLocalOrgNewCaption = "Новая организация";
inline constexpr const char* SLocalOrgEditCaption = "Организация";
// The window titles.
inline constexpr const char* SNewLocalOrg = "Новая локальная организация";
inline constexpr const char* SEditLocalOrg = "Редактирование локальной организации";
// A picker attribute that does not read as an identifier.
inline constexpr const char* SBadLocalOrgAttribute = "Неверное значение атрибута %s: \"%s\"";
// The checks before saving, in their order.
inline constexpr const char* SLocalOrgNoCaption = "Введите краткое название";
inline constexpr const char* SLocalOrgNoDescription = "Введите официальное название";
inline constexpr const char* SLocalOrgNoTaxCode = "ИНН организации должен быть заполнен";
inline constexpr const char* SLocalOrgBadTaxCodeLength =
    "ИНН организации должен иметь длину 5, 10 или 12 символов, или равняться 0";
inline constexpr const char* SLocalOrgPersonageTaxCode =
    "Признак организации не соответствует длине ИНН.\rДля Физ.лица - 12 символов или символ 0, для Юр.лица - 10, для "
    "Нерезидента - 5 или 10.";
inline constexpr const char* SLocalOrgNoKpp = "Поле «КПП» должно быть заполнено.";
inline constexpr const char* SLocalOrgBadKpp = "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам";
inline constexpr const char* SLocalOrgBadKppGoOn =
    "Поле \"КПП\" должно иметь значение \"0\" или равно 9 символам. Продолжить?";
inline constexpr const char* SLocalOrgCloseBeforeOpen = "Дата закрытия организации должна быть больше даты открытия";
inline constexpr const char* SLocalOrgBadTaxCodeDigits =
    "Сохранить организацию с неправильным контрольным числом ИНН ?";
// The accounts tab.
inline constexpr const char* SDeleteAccountQuery = "Удалить запись ?";
inline constexpr const char* SCannotDeleteAccount = "Невозможно удалить счет";
inline constexpr const char* SAccountRowNotFound = "Запись для счета не найдена";
// The child names of account cards: a new account, and the row's card
// (the name, "_" and the row ID).
inline constexpr const char* AccountChildName = "Account";
// The account cards' book.
inline constexpr const char* LocalOrgAccountRefName = "LOCALORGACCOUNT";

class TLocalOrgForm : public deskpack::TStdDocumentForm {
public:
    explicit TLocalOrgForm(vcl::TComponent* AOwner = nullptr);
    ~TLocalOrgForm() override;

    // The framework's Init; the pickers open as children of the object and
    // no account has reported yet.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    void FormShow(vcl::TObject* Sender) override;
    // Refuses a record whose picker attributes are not identifiers, the
    // card unchanged; the last ACCOUNTS container fills the accounts (none
    // empties them).
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // The checks in their order; the first that fails ends the save.
    void Validate() override;
    // The framework's save with the accounts grid quiet; after an account
    // card reported, the shared store of local accounts is reloaded.
    void Save() override;
    // The framework's handling, then an account card's row: a new one is
    // appended, an edited one overwrites its row.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // ---- handlers
    void edtTaxcodeKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    void btnNewButtonClick(vcl::TObject* Sender);
    void btnEditButtonClick(vcl::TObject* Sender);
    void btnDeleteButtonClick(vcl::TObject* Sender);
    void actEditActionUpdate(vcl::TObject* Sender);
    void actNewActionUpdate(vcl::TObject* Sender);

    // Whether an account card reported during the card's life.
    bool AccountReported() const { return FAccountReported; }

    // ---- pages
    vcl::TPageControl* pgcTab;
    vcl::TTabSheet *tsInfo, *ts2, *tsAdress;
    // ---- "Общие данные"
    vcl::TEdit *edtTaxcode, *edtKPP, *edtCaption, *edtDescription;
    vcl::TComboBox* cmbPersonage;
    vcl::TEdit *edtLawAddress, *edtPostAddress, *edtPhone, *edtWebSite, *edtEmail, *edtPropFormEdit, *edtOkpoEdit,
        *edtOkonhEdit, *edtOkopf;
    deskpack::TReferenceEdit *edtTerritoryEdit, *edtOrgStatusEdit, *edtCountry;
    nucpack::TNDateEdit *edtCloseEdit, *edtOpenEdit;
    // ---- "Местонахождение организации"
    vcl::TEdit *edtSubject, *edtSubKladr, *edtRegion, *edtRegKladr, *edtCity, *edtCityKladr, *edtPlace, *edtPlacekladr,
        *edtStreet, *edtStreetKladr, *edtNumHouse, *edtOffice, *edtPostIndex;
    // ---- "Счета"
    nucpack::TNDataStore* LocalAccountStore;
    nucpack::TNDataSet* cds;
    nucpack::TNDBGrid* grdGrid;
    vcl::TActionList* actlstAccActions;
    vcl::TAction *actRefreshAction, *actEditAction, *actNewAction, *actDeleteAction, *actSetupAction;

private:
    // Validate's outcomes: the general tab shown and the control focused,
    // then the input error or a silent stop.
    void ShowInfoAndFocus(vcl::TWinControl* Control);
    [[noreturn]] void InputError(vcl::TWinControl* Control, const std::string& Text);
    [[noreturn]] void StopAt(vcl::TWinControl* Control);
    void CheckUniqOrg();
    // The accounts as the server keeps them now.
    void ReloadAccounts();
    std::string RowChildName() const;
    // The text attributes read and written as they stand, with their edits.
    std::vector<deskpack::TTextAttr> AddressAttrs() const;

    bool FAccountReported = false;
};

class TLocalOrgDocument final : public deskpack::TCardDocument<TLocalOrgForm, LocalOrgRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TLocalOrgForm& Card) override
    {
        Card.SetNewCaption(SLocalOrgNewCaption);
        Card.SetEditCaption(SLocalOrgEditCaption);
        Card.Init(LocalOrgRefName, AsClientObject());
    }
};

} // namespace accounts
