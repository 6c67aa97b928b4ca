// The income-code filter of the 20-digit code lists: the income type, the
// chief administrator, the income code, the operation class and the kind of
// financial support, each an edit with its check box. Codes are shown laid
// out by their book's mask.
#pragma once

#include "platform/product/CustomFilterFrame.h"

#include <string>

namespace classification {

class Tfr_IncBudgetCodesFilter : public product::TCustomFilterFrame {
public:
    explicit Tfr_IncBudgetCodesFilter(vcl::TComponent* AOwner = nullptr);

    // The base frame's Init; then each code edit shows its choice by its
    // book's mask, and takes codes by that mask (one code) or several codes.
    void Init(host::IClientObject* Obj, bool MultiSelect, vcl::TNotifyEvent OnChange) override;

    // The choice of a code edit as its codes laid out by the mask (a comma
    // list for several); the income type keeps its own text.
    void edtRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    // Keys typed into the source edit pass the code-key filter.
    void edtFinsourceKeyPress(vcl::TObject* Sender, char32_t& Key);

    deskpack::TReferenceEdit* edtKDT;
    deskpack::TReferenceEdit* edtKADMD;
    deskpack::TReferenceEdit* edtKD;
    deskpack::TReferenceEdit* edtKES;
    deskpack::TReferenceEdit* edtFinsource;
    vcl::TCheckBox* chkKDT;
    vcl::TCheckBox* chkKADMD;
    vcl::TCheckBox* chkKD;
    vcl::TCheckBox* chkKES;
    vcl::TCheckBox* chkFinsource;
};

} // namespace classification
