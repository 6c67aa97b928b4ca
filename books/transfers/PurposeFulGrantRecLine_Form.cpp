/*
 * Adds to the shared line card what is special to the receiving side: its own budget stays fixed,
 * while the paying budget is found from the chosen sender. The constructor hooks the PAY_ID field
 * and the income button to the handlers below. A click opens the line picker, and NotifyEvent
 * takes the answer into the receiving classification frame.
 */
#include "books/transfers/PurposeFulGrantRecLine_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"

namespace transfers {

TPurposeFulGrantRecLineForm::TPurposeFulGrantRecLineForm(vcl::TComponent* AOwner) : TPurposeFulGrantLineForm(AOwner)
{
    SetName("PurposeFulGrantRecLineForm");
    SetCaption(SRecLineCaption);
    Constraints().MinWidth = 714;
    Constraints().MinHeight = 563;
    edtRecBudget->SetReadOnly(true);
    cds_Doc_->FieldByName("PAY_ID").OnChange = deskpack::Bind(this, &TPurposeFulGrantRecLineForm::cds_Doc_PAY_IDChange);

    IncBudgetReferenceAction = ActionList->AddAction("IncBudgetReferenceAction", "Бюджет");
    IncBudgetReferenceAction->OnExecute =
        deskpack::BindShowingErrors(this, &TPurposeFulGrantRecLineForm::IncBudgetReferenceActionExecute);
    deskpack::TFormBuilder ui(*this, gbRec);
    btnIncBudget = ui.Add<vcl::TButton>("btnIncBudget");
    btnIncBudget->SetAction(IncBudgetReferenceAction);
}

// Used both to open the picker and to recognise its answer, so a change here affects both ends at
// once.
TPurposeFulGrantLineForm::TLinePicker TPurposeFulGrantRecLineForm::Picker() const
{
    return {IncBudgetRefName,   IncBudgetChild, IncBudgetProfile, ",FILTERED=1", "FILTER_PURPOSEFULGRANTD_ID",
            frRecClassification};
}

void TPurposeFulGrantRecLineForm::InitFrames()
{
    frPayClassification->Init(false);
    frRecClassification->Init(true);
    // The other budget's return codes may follow its own classification.
    frPayClassification->edtFROMRETKD->SetTypedText(true);
    frPayClassification->edtFROMRETKESD->SetTypedText(true);
}

// Follows the row: another receiver in REC_ID changes the result on the next call.
std::int64_t TPurposeFulGrantRecLineForm::GetAccessOrgID()
{
    return DocInt("REC_ID");
}

void TPurposeFulGrantRecLineForm::SetDefaultValues()
{
    TPurposeFulGrantLineForm::SetDefaultValues();
    // Set after the base defaults, so the current budget wins over any value they put there.
    DocField("REC_BUDGET_ID").SetAsLargeInt(deskpack::SysDM().CurrentBudgetID());
}

void TPurposeFulGrantRecLineForm::AfterEnabledChange()
{
    TPurposeFulGrantLineForm::AfterEnabledChange();
    // Repeated after every change of the enabled state, since the constructor's setting holds only
    // until something resets it.
    edtRecBudget->SetReadOnly(true);
}

void TPurposeFulGrantRecLineForm::Validate()
{
    TPurposeFulGrantLineForm::Validate();
}

void TPurposeFulGrantRecLineForm::Paste(xml::Element& Element)
{
    // The own budget must be saved before the base Paste, and its attribute removed, so the copied
    // line's budget is not carried into this card.
    const rtl::Variant own = DocField("REC_BUDGET_ID").Value();
    Element.removeAttribute("REC_BUDGET_ID");
    TPurposeFulGrantLineForm::Paste(Element);
    // The pasted record replaces the row: the own budget goes back in.
    EditDoc();
    DocField("REC_BUDGET_ID").SetValue(own);
}

void TPurposeFulGrantRecLineForm::cds_Doc_PAY_IDChange(nucpack::TNField* Sender)
{
    TPurposeFulGrantLineForm::cds_Doc_PAY_IDChange(Sender);
    // The base handler comes first; the budget is then looked up from the sender shown in edtPay.
    PickBudgetByPPO(edtPay, edtPayBudget);
}

void TPurposeFulGrantRecLineForm::IncBudgetReferenceActionExecute(vcl::TObject*)
{
    OpenLinePicker(Picker());
}

void TPurposeFulGrantRecLineForm::TakeOrganizations(host::IReference& Reference)
{
    // Only the receiver is taken from the picked income line; the sender stays as the user chose
    // it.
    TakeOrganization(Reference, "RECEIVER_ORG_ID", "REC_ID");
}

void TPurposeFulGrantRecLineForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event,
                                              const rtl::Variant& Data, bool& Handled)
{
    TPurposeFulGrantLineForm::NotifyEvent(Sender, Event, Data, Handled);
    if (TakeLine(Picker(), Sender, Event))
        Handled = true;
}

KADREF_REGISTER_OBJECT_CLASS(TPurposeFulGrantRecLine);

} // namespace transfers
