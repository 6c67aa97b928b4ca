// The book of fund sources: its card and its document object.
#pragma once

#include "books/execution/FundSourceList_Form.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace execution {

// Window captions for a new record and for an existing one, handed to the base form by the
// constructor.
inline constexpr const char* SNewFundSource = "Новый источник образования средств";
inline constexpr const char* SEditFundSource = "Редактирование источника образования средств";
// Refusals of the card's checks.
inline constexpr const char* SFundSourceBadCode = "Неверный формат кода";
inline constexpr const char* SFundSourceNoCode = "Код должен быть заполнен";
inline constexpr const char* SFundSourceNoCaption = "Введите наименование";
// The number in this text repeats the limit tested in Validate and the CAPTION size in
// FundSourceStore; change all three together.
inline constexpr const char* SFundSourceLongCaption = "Неверная длина наименования (больше 100 символов).";
inline constexpr const char* SFundSourceNoPermissionType = "Введите тип разрешения";

// The card of one fund source. Call Init before loading a record, since the layout and the checks
// of the code depend on the mask it takes.
class TFundSourceDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TFundSourceDocumentForm(vcl::TComponent* AOwner = nullptr);

    // Takes the FUNDSOURCE code mask and lays the code edit out by it.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    // A permission type that is negative, absent or unreadable leaves the reference edit empty.
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    // Puts the focus on the code edit after the base has shown the form.
    void FormShow(vcl::TObject* Sender) override;
    // Checks the code's format, that a code is present, the caption, its length and the permission
    // type, in that order; the first failure raises.
    void Validate() override;

    const std::string& CodeMask() const { return FCodeMask; }

    vcl::TLabel* lblCode;
    vcl::TMaskEdit* edtCode;
    vcl::TLabel* lblCaption;
    vcl::TEdit* edtCaption;
    vcl::TLabel* lblPermissionType;
    deskpack::TReferenceEdit* edtPermissionType;

private:
    // Empty until Init.
    std::string FCodeMask;
};

using TFundSourceDocument = deskpack::TCardDocument<TFundSourceDocumentForm, FundSourceRefName>;

} // namespace execution
