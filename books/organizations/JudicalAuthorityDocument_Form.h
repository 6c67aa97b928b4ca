// The card of a judicial or tax authority and its document object.
#pragma once

#include "books/organizations/JudicalAuthorityList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SJudicalAuthorityNoName = "Наименование должно быть заполнено";

class TJudicalAuthorityDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TJudicalAuthorityDocumentForm(vcl::TComponent* AOwner = nullptr);

    void FormShow(vcl::TObject* Sender) override;
    void XMLToForm(xml::Element& Element) override;
    // The name trimmed, the others as typed.
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TEdit* edtName;
    vcl::TEdit* edtPostalAddress;
    vcl::TEdit* edtEmail;
    vcl::TEdit* edtPhone;
};

using TJudicalAuthorityDocument = deskpack::TCardDocument<TJudicalAuthorityDocumentForm, JudicalAuthorityRefName>;

} // namespace organizations
