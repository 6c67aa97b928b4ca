// The card of a binding caption and its document object.
#pragma once

#include "books/organizations/OrgBookCaptionList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SOrgBookNoCaption = "Введите заголовок";

class TOrgBookCaptionDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgBookCaptionDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TEdit* edtCaption;
};

using TOrgBookCaptionDocument = deskpack::TCardDocument<TOrgBookCaptionDocumentForm, OrgBookCaptionRefName>;

} // namespace organizations
