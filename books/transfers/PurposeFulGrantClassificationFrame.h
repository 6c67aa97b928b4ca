// The classification frames of transfer lines: the product's expense-side and
// income-side frames with the two codes of returns each side adds (the KD and
// KESD coordinates of returns to the paying budget, and of the return from
// the receiving one). The return-code edits can be hidden (a list's filter
// panel has no use for them).
#pragma once

#include "platform/product/IBClassificationFrame.h"

#include <string>

namespace transfers {

// The paying budget's side: the expense codes, then FROMRETKD and
// FROMRETKESD (KD and KESD of returns, labelled " от возвратов").
class TPurposeFulGrantPayClassificationFrame : public product::TIBRecExpClassificationFrame {
public:
    explicit TPurposeFulGrantPayClassificationFrame(vcl::TComponent* AOwner = nullptr);

    // The inherited coordinate with every "FROMRET" removed.
    std::string GetCoordName(const std::string& EditName) override;
    // The inherited suffix, then " от возвратов" for a return code.
    std::string GetLabelSuffix(const std::string& EditName) override;

    // Shows or hides the two return-code edits with their labels.
    void SetReturnCodesVisible(bool Visible);

    product::TIBCodeEdit* edtFROMRETKD;
    product::TIBCodeEdit* edtFROMRETKESD;
};

// The receiving budget's side: the income codes, then TORETKD and TORETKESD
// (KD and KESD for the return, labelled " по возврату").
class TPurposeFulGrantRecClassificationFrame : public product::TIBPayIncClassificationFrame {
public:
    explicit TPurposeFulGrantRecClassificationFrame(vcl::TComponent* AOwner = nullptr);

    // The inherited coordinate with every "TORET" removed.
    std::string GetCoordName(const std::string& EditName) override;
    // The inherited suffix, then " по возврату" for a return code.
    std::string GetLabelSuffix(const std::string& EditName) override;

    void SetReturnCodesVisible(bool Visible);

    product::TIBCodeEdit* edtTORETKD;
    product::TIBCodeEdit* edtTORETKESD;
};

} // namespace transfers
