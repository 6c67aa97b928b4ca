// The card of an accounting-book binding and its document object. The
// binding belongs to the current budget.
#pragma once

#include "books/organizations/OrgBookList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"

namespace organizations {

inline constexpr const char* SOrgBookNoTitle = "Введите заголовок";
inline constexpr const char* SOrgBookNoOrg = "Введите организацию";
inline constexpr const char* SOrgBookNoBook = "Введите бухгалтерскую книгу";

class TOrgBookDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgBookDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    deskpack::TReferenceEdit* edtCaption;
    deskpack::TReferenceEdit* edtOrg;
    deskpack::TReferenceEdit* edtBook;
};

using TOrgBookDocument = deskpack::TCardDocument<TOrgBookDocumentForm, OrgBookRefName>;

} // namespace organizations
