// The receiving line card and its document object.
#pragma once

#include "books/transfers/PurposeFulGrantLine_Form.h"

namespace transfers {

// The receiving line: the own budget is REC_BUDGET_ID, the receiver governs
// the access, the own side picks its income lines (INCBUDGET).
class TPurposeFulGrantRecLineForm : public TPurposeFulGrantLineForm {
public:
    explicit TPurposeFulGrantRecLineForm(vcl::TComponent* AOwner = nullptr);

    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // The pasted line keeps the card's receiving budget.
    void Paste(xml::Element& Element) override;
    void AfterEnabledChange() override;
    void Validate() override;
    void SetDefaultValues() override;
    std::int64_t GetAccessOrgID() override;
    void InitFrames() override;
    std::string GetLineType() override { return "0"; }

    // The sender's administrator code, then the paying budget of its PPO.
    void cds_Doc_PAY_IDChange(nucpack::TNField* Sender);
    void IncBudgetReferenceActionExecute(vcl::TObject* Sender);

    vcl::TAction* IncBudgetReferenceAction;
    vcl::TButton* btnIncBudget;

protected:
    void TakeOrganizations(host::IReference& Reference) override;

private:
    TLinePicker Picker() const;
};

// The document object: makes the card and binds it to the object.
class TPurposeFulGrantRecLine final
    : public deskpack::TCardDocument<TPurposeFulGrantRecLineForm, PurposeFulGrantAimsRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TPurposeFulGrantRecLineForm& Card) override { Card.Init(AsClientObject()); }
};

} // namespace transfers
