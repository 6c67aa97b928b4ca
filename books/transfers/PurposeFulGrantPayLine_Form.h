// The paying line card and its document object.
#pragma once

#include "books/transfers/PurposeFulGrantLine_Form.h"

namespace transfers {

// The paying line: the own budget is PAY_BUDGET_ID, the sender governs the
// access, the own side picks its expense lines (ESTIMATE).
class TPurposeFulGrantPayLineForm : public TPurposeFulGrantLineForm {
public:
    explicit TPurposeFulGrantPayLineForm(vcl::TComponent* AOwner = nullptr);

    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // The pasted line keeps the card's paying budget.
    void Paste(xml::Element& Element) override;
    void AfterEnabledChange() override;
    void Validate() override;
    void SetDefaultValues() override;
    void InitFrames() override;
    std::string GetLineType() override { return "1"; }

    // The receiver's administrator codes, then the receiving budget of its
    // PPO.
    void cds_Doc_REC_IDChange(nucpack::TNField* Sender);
    void ZuzIziduvReferenceActionExecute(vcl::TObject* Sender);

    vcl::TAction* ZuzIziduvReferenceAction;
    vcl::TButton* btnZuzIziduv;

protected:
    void TakeOrganizations(host::IReference& Reference) override;

private:
    TLinePicker Picker() const;
};

// The document object: makes the card and binds it to the object.
class TPurposeFulGrantPayLine final
    : public deskpack::TCardDocument<TPurposeFulGrantPayLineForm, PurposeFulGrantAimsRefName> {
public:
    using TCardDocument::TCardDocument;

protected:
    void InitCard(TPurposeFulGrantPayLineForm& Card) override { Card.Init(AsClientObject()); }
};

} // namespace transfers
