// The country card and its document object. The record's ID is the
// three-digit country code, typed for a new country only.
#pragma once

#include "books/organizations/CountryList_Form.h"
#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewCountry = "Новая страна";
inline constexpr const char* SEditCountry = "Редактирование страны \"%s\"";
inline constexpr const char* SCountryNoCode = "Пустой код страны, повторите ввод!";
inline constexpr const char* SCountryNoName = "Пустое наименование, повторите ввод!";
// Around the limit of the name.
inline constexpr const char* SCountryNameTooLong = "Название страны превышает максимальное (%d) и будет обрезано.";
inline constexpr int CountryNameMaxLength = 512;

class TCountryDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TCountryDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // Trims the name, then the framework's OK.
    void OkActionExecute(vcl::TObject* Sender);
    // Pads the code with "0" to three digits.
    void edtKodExit(vcl::TObject* Sender);

    controls::TQzMaskEdit* edtKod;
    vcl::TMemo* mCaption;
};

using TCountryDocument = deskpack::TCardDocument<TCountryDocumentForm, CountryRefName>;

} // namespace organizations
