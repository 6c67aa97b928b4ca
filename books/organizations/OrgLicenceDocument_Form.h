// The licence card: one licence row of an organization, edited on its own
// and handed back to the organization card on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace organizations {

inline constexpr const char* OrgLicenceRefName = "ORGLICENCE";

// Captions.
inline constexpr const char* SNewOrgLicence = "Новая лицензия организации";
inline constexpr const char* SOrgLicenceOfType = "Лицензия типа";
// Refusals.
inline constexpr const char* SNoLicenceType = "Введите тип лицензии !";
inline constexpr const char* SNoLicenceNumber = "Введите номер лицензии !";

class TOrgLicenceDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgLicenceDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The card base's Init, then both pickers open their books as children
    // of the card's object. The card hands its row back on OK.
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TStdDocumentForm::Init;
    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    std::string GetFormCaption() override;
    void FormShow(vcl::TObject* Sender) override;

    void LicTypeEditClick(vcl::TObject* Sender);
    void OKActionExecute(vcl::TObject* Sender);

    // What the element said of the organization.
    std::int64_t OrgID() const { return FOrgID; }
    const std::string& OrgName() const { return FOrgName; }

    vcl::TLabel *lblLicType, *lblNumber, *lblIssueDate, *lblExpireDate, *lblIssuer;
    deskpack::TReferenceEdit* LicTypeEdit;
    vcl::TEdit* NumberEdit;
    nucpack::TNDateEdit *IssueDateEdit, *ExpireDateEdit;
    deskpack::TReferenceEdit* IssuerEdit;

private:
    std::int64_t FOrgID = -1;
    std::string FOrgName;
};

using TOrgLicenceDocument = deskpack::TSubRecordDocument<TOrgLicenceDocumentForm, OrgLicenceRefName>;

} // namespace organizations
