// The mandate-planning book: its card, bound to the current budget, and its
// document object.
#pragma once

#include "books/execution/BudgMandatePlanRefList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Refusals of the card's checks.
inline constexpr const char* SMandateNoKES = "Необходимо указать КОСГУ!";
inline constexpr const char* SMandateNoKoeff = "Необходимо указать коэффициент!";

class TBudgMandatePlanRefDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TBudgMandatePlanRefDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    // BUDGET_ID is the current budget; KOEFF the coefficient's money value
    // in the process's number format.
    void FormToXML(xml::Element& Element) override;
    void Validate() override;
    // The chosen KES code shown laid out by the mask of the edit's book.
    void edtKESRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);

    vcl::TLabel* lblKES;
    deskpack::TReferenceEdit* edtKES;
    vcl::TLabel* lblKoeff;
    controls::TQzNumEdit* edtKoeff;
    vcl::TLabel* lblDescription;
    vcl::TEdit* edtDescription;
};

using TBudgMandatePlanRefDocument = deskpack::TCardDocument<TBudgMandatePlanRefDocumentForm, BudgMandatePlanRefRefName>;

} // namespace execution
