// The card of an organization's additional OKVED code, handed back to the
// organization card on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* OrgOkvedRefName = "ORGOKVEDS";

inline constexpr const char* SNewOrgOkved = "Новый доп. ОКВЭД";
inline constexpr const char* SEditOrgOkved = "Редактирование доп. ОКВЭД";
inline constexpr const char* SNoOrgOkved = "Не заполнено поле ОКВЭД!";

class TOrgOkvedDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgOkvedDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;

    // Digits, the point and Backspace pass; other keys are dropped.
    void edtOkvedKeyPress(vcl::TObject* Sender, vcl::TKeyChar& Key);

    vcl::TLabel* lblOkved;
    vcl::TEdit* edtOkved;
};

using TOrgOkvedDocument = deskpack::TSubRecordDocument<TOrgOkvedDocumentForm, OrgOkvedRefName>;

} // namespace organizations
