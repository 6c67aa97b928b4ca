// The licence-type card and its document object.
#pragma once

#include "books/organizations/LicTypeList_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* SNewLicType = "Новый вид лицензии";
// Followed by the name in double quotes.
inline constexpr const char* SEditLicType = "Редактирование вида лицензии ";
inline constexpr const char* SLicTypeNoName = "Введите название вида лицензии";

class TLicTypeDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TLicTypeDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The framework's Init, then the issuer edit picks as a child of the
    // card's object.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using deskpack::TStdDocumentForm::Init;
    void FormShow(vcl::TObject* Sender) override;
    std::string GetFormCaption() override;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TEdit* NameEdit;
    vcl::TMemo* mDescription;
    // The issuer is kept as the organization's full name (DESCRIPTION).
    deskpack::TReferenceEdit* IssuerEdit;
};

using TLicTypeDocument = deskpack::TCardDocument<TLicTypeDocumentForm, LicTypeRefName>;

} // namespace organizations
