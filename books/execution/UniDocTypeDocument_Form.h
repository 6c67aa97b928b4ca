// The book of universal document types: its card and its document object.
#pragma once

#include "books/execution/UniDocTypeList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Card captions (the existing one with the type's name).
inline constexpr const char* SNewUniDocType = "Новый тип универсальных документов";
inline constexpr const char* SEditUniDocType = "Редактирование типа универсальных документов \"%s\"";
// Refusals of the card's checks.
inline constexpr const char* SDocTypeNoCode = "Заполните код";
inline constexpr const char* SDocTypeCodeBelowOne = "Код должен быть больше нуля";
inline constexpr const char* SDocTypeNoName = "Заполните наименование";

class TUniDocTypeDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TUniDocTypeDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The code is the record's ID: shown once stored (above 0), and then
    // fixed; typed for a new type.
    void XMLToForm(xml::Element& Element) override;
    // The code written back as ID.
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // Once stored, the code is fixed.
    void Save() override;
    std::string GetFormCaption() override;
    // Only the keys 0 to 9 and Backspace reach the code.
    void edtIDKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);
    // OK: the name without its blanks, checked, then saved and closed.
    void OkActionExecute(vcl::TObject* Sender);

    vcl::TLabel* lblID;
    controls::TQzNumEdit* edtID;
    vcl::TLabel* lblName;
    vcl::TEdit* edtName;
    vcl::TLabel* lblDescription;
    vcl::TEdit* edtDescription;

protected:
    // The captions of the card's kind of type.
    const char* FNewCaptionText = SNewUniDocType;
    const char* FEditCaptionFormat = SEditUniDocType;
};

using TUniDocTypeDocument = deskpack::TCardDocument<TUniDocTypeDocumentForm, UniDocTypeRefName>;

} // namespace execution
