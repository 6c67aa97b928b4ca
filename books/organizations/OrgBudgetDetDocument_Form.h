// The card of an organization's details for one budget: its codes at the
// federal treasury and at the financial body, handed back to the
// organization card on OK.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace organizations {

inline constexpr const char* OrgBudgetDetRefName = "ORGBUDGETDETS";

inline constexpr const char* SNewOrgBudgetDet = "Новый документ";
inline constexpr const char* SEditOrgBudgetDet = "Редактирование документа";
inline constexpr const char* SNoCodeFK = "Должно быть заполнено поле \"Код организации в УФК\".";
inline constexpr const char* SNoBudget = "Не заполнено поле Бюджет!";

class TOrgBudgetDetDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TOrgBudgetDetDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TLabel *lblBudget, *lblCodeFK, *lblCodeFO, *lblKadm, *lblManager;
    deskpack::TReferenceEdit* edtBudget;
    vcl::TEdit *edtCodeFK, *edtCodeFO;
    // Kept from the row and written back unchanged; not shown.
    deskpack::TReferenceEdit *edtKadm, *edtManager;
};

using TOrgBudgetDetDocument = deskpack::TSubRecordDocument<TOrgBudgetDetDocumentForm, OrgBudgetDetRefName>;

} // namespace organizations
