// The book of posting-replication budget settings: its card and its
// document object.
#pragma once

#include "books/execution/IncAdminBudgetTuneList_Form.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

// Refusals of the card's checks.
inline constexpr const char* SIncAdminNoBudget = "Бюджет должен быть заполнен!";
inline constexpr const char* SIncAdminNoDstBudget = "Ключ удаленного бюджета должен быть заполнен!";

// The edits alone carry the record between loading and saving; the class keeps no copy of the
// attributes.
class TIncAdminBudgetTuneDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TIncAdminBudgetTuneDocumentForm(vcl::TComponent* AOwner = nullptr);

    void XMLToForm(xml::Element& Element) override;
    void FormToXML(xml::Element& Element) override;
    void Validate() override;

    vcl::TLabel* lblBudget;
    // Its key is the budget's ID and its text the budget's CAPTION. A Null key stands for no
    // budget.
    deskpack::TReferenceEdit* edtBudget;
    vcl::TLabel* lblDstBudget;
    // Takes integers. Empty text, not 0, stands for a key that is not filled in.
    controls::TQzNumEdit* neDstBudget;
};

using TIncAdminBudgetTuneDocument = deskpack::TCardDocument<TIncAdminBudgetTuneDocumentForm, IncAdminBudgetTuneRefName>;

} // namespace execution
