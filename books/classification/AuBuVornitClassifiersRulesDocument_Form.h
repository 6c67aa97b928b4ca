// The card of a classifier correspondence rule: the institution, its
// personal account and founder, the five codes and whether the rule is
// active; its document object.
#pragma once

#include "books/classification/AuBuVornitClassifiersRulesList_Form.h"
#include "platform/controls/QzCtrls.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/vcl/StdCtrls.h"

namespace classification {

inline constexpr const char* SAuBuRuleFsrMismatch = "КВФО не соответствует типу субсидии. Продолжить?";

// The subsidy type a КВФО requires (КВФО 4: type 0, 5: type 2, 6: type 1);
// none for any other.
std::optional<int> RequiredGrantInvestmentType(std::int64_t FsrId);

class TAuBuVornitClassifiersRulesDocumentForm : public deskpack::TStdDocumentForm {
public:
    explicit TAuBuVornitClassifiersRulesDocumentForm(vcl::TComponent* AOwner = nullptr);

    // The framework's writing, then MANAGER_ID, ORG_ID, ORG_ACC_ID,
    // BUDGET_ID (the current budget), the codes and ISACTIVE.
    void FormToXML(xml::Element& Element) override;
    // The keys of the edits from their attributes; "Активно" from ISACTIVE.
    void XMLToForm(xml::Element& Element) override;
    // The required fields in order (the industry code only when the
    // installation uses it), then the subsidy's type against КВФО, which
    // the user may pass over.
    void Validate() override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TStdDocumentForm::Init;
    std::string GetFormCaption() override;
    // The caption, then the pickers' parameters and the industry-code
    // setting.
    void FormShow(vcl::TObject* Sender) override;

    // The pickers' parameters: accounts of types 1 and 5 (of the chosen
    // institution only), subsidies and industry codes of the founder's
    // organizations when the institution has a founder; the account edit
    // is locked while no institution is shown.
    void UpdateReferenceParams();
    // Without industry codes a new rule takes the budget's default industry
    // code and the industry code is locked.
    void ApplyIndustryCodeSetting();
    // The institution (or the founder) changed: the founder follows the
    // institution, the parameters are rebuilt and the account cleared.
    void edtOrgChange(vcl::TObject* Sender);
    void cmb_KESRRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void cmb_IndustryCodeRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);

    bool IndustryCodeEnabled() const { return FIndustryCodeEnabled; }

    vcl::TLabel *lblManager, *lblOrg, *lblOrgAcc, *lblKESR, *lblKVR, *lblIndustryCode, *lblFSR, *lblGrantInvestment;
    deskpack::TReferenceEdit *edtManager, *edtOrg, *edtOrgAcc;
    controls::TQzPanel* pnlKBK;
    deskpack::TReferenceEdit *cmb_KESR, *cmb_KVR, *cmb_IndustryCode, *cmb_FSR, *cmb_GrantInvestment;
    vcl::TCheckBox* chkActive;

private:
    bool FIndustryCodeEnabled = false;
    bool FReading = false;
};

using TAuBuVornitClassifiersRulesDocument =
    deskpack::TCardDocument<TAuBuVornitClassifiersRulesDocumentForm, AuBuRulesRefName>;

} // namespace classification
