// The bank book: the card of a bank, which checks the BIC and the
// correspondent account against each other, and its document object.
#pragma once

#include "books/accounts/BankList_Form.h"
#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

#include <string>
#include <vector>

namespace accounts {

// The BIC: nine digits.
inline constexpr const char* BicMask = "!999999999;0;_";
// The postal index: six digits.
inline constexpr const char* ZipMask = "!999999;1;_";

// Card captions.
inline constexpr const char* SNewBank = "Новый банк";
inline constexpr const char* SEditBank = "Редактирование банка БИК ";
// Refusals of the card's checks.
inline constexpr const char* SBadBic = "Неправильно заполнен БИК";
inline constexpr const char* SCashCentreAccount = "Для рассчетно-кассовых центров корсчет не должен быть заполнен";
inline constexpr const char* SBadCorAccount = "Неправильно заполнен коррсчет";
inline constexpr const char* SCorAccountBicMismatch =
    "Последние три цифры коррсчета должны совпадать с последними тремя цифрами БИК";
inline constexpr const char* SNoCityName = "Введите название населенного пункта";

// The characters of a masked edit's input positions in order (a blank
// position as a space); the text itself for an edit without a mask.
std::u32string MaskedInput(const vcl::TCustomMaskEdit& Edit);

class TBankDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TBankDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // In order: the BIC, then (with a correspondent account) the cash-centre
    // types, a complete account and its last three digits against the
    // BIC's, then the settlement's name.
    void Validate() override;
    // "Новый банк", or "Редактирование банка БИК " and the BIC.
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    // Fills the four value boxes (bank types, statuses, settlement kinds,
    // regions).
    void FillValueBoxes(const std::vector<std::string>& Types, const std::vector<std::string>& Statuses,
                        const std::vector<std::string>& CityTypes, const std::vector<std::string>& Regions);

    void FormCreate(vcl::TObject* Sender);

    controls::TQzMaskEdit* BicEdit;
    controls::TQzMaskEdit* AccountEdit;
    vcl::TComboBox* TypeBox;
    vcl::TComboBox* StatusBox;
    vcl::TEdit* NameEdit;
    vcl::TGroupBox* gbCity;
    vcl::TComboBox* CityTypeBox;
    vcl::TEdit* CityEdit;
    controls::TQzMaskEdit* Zip;
    vcl::TEdit* Address;
    vcl::TGroupBox* gbRegion;
    vcl::TComboBox* Region;
    vcl::TCheckBox* IntUse;
    vcl::TCheckBox* ExtUse;
    vcl::TCheckBox* chkIsActive;
    vcl::TGroupBox* gbMore;
    vcl::TEdit* Phone;
    vcl::TEdit* Fax;
    vcl::TEdit* Email;
    vcl::TEdit* Regn;
    vcl::TEdit* ContractFIO;

private:
    [[noreturn]] void Refuse(vcl::TWinControl* Control, const char* Message);
};

// Fills the card's four value boxes from the product data module before it
// opens its record.
class TBankDocument final : public deskpack::TCardDocument<TBankDocumentForm, BankRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TBankDocumentForm& Card) override;
};

} // namespace accounts
