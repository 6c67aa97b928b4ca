// The book of sources of changes of budget assignments by revenues: its
// card and its document object.
#pragma once

#include "books/execution/SourceIndocList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Refusals of the card's checks.
inline constexpr const char* SSourceNoCode = "Введите код источника";
inline constexpr const char* SSourceNoDescription = "Введите описание источника";

class TSourceIndocDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TSourceIndocDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Validate() override;

    vcl::TLabel* lbl_Code;
    controls::TQzNumEdit* edt_Code;
    vcl::TLabel* lbl_Description;
    vcl::TEdit* edt_Description;
};

using TSourceIndocDocuement = deskpack::TCardDocument<TSourceIndocDocumentForm, SourceIndocRefName>;

} // namespace execution
