/*
 * Adds to the shared line card what is special to the paying side: its own budget stays fixed,
 * while the receiving budget is found from the chosen receiver. The constructor hooks the REC_ID
 * field and the estimate button, so field changes and clicks arrive in the handlers below. The
 * button opens a picker, and its answer comes back through NotifyEvent. Picker() describes that
 * picker for both the opening and the taking.
 */
#include "books/transfers/PurposeFulGrantPayLine_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"

namespace transfers {

TPurposeFulGrantPayLineForm::TPurposeFulGrantPayLineForm(vcl::TComponent* AOwner) : TPurposeFulGrantLineForm(AOwner)
{
    SetName("PurposeFulGrantPayLineForm");
    SetCaption(SPayLineCaption);
    Constraints().MinWidth = 710;
    Constraints().MinHeight = 588;
    edtPayBudget->SetReadOnly(true);
    cds_Doc_->FieldByName("REC_ID").OnChange = deskpack::Bind(this, &TPurposeFulGrantPayLineForm::cds_Doc_REC_IDChange);

    ZuzIziduvReferenceAction = ActionList->AddAction("ZuzIziduvReferenceAction", "Бюджет");
    ZuzIziduvReferenceAction->OnExecute =
        deskpack::BindShowingErrors(this, &TPurposeFulGrantPayLineForm::ZuzIziduvReferenceActionExecute);
    deskpack::TFormBuilder ui(*this, gbPay);
    btnZuzIziduv = ui.Add<vcl::TButton>("btnZuzIziduv");
    btnZuzIziduv->SetAction(ZuzIziduvReferenceAction);
}

// Built afresh on each call, so the request and the handling of its answer use the same names. The
// chosen line goes to the paying classification frame.
TPurposeFulGrantLineForm::TLinePicker TPurposeFulGrantPayLineForm::Picker() const
{
    return {EstimateRefName, ZuzIziduvChild, ZuzIziduvProfile, "", "FILTER_PURPOSEFULGRANT_ID", frPayClassification};
}

void TPurposeFulGrantPayLineForm::InitFrames()
{
    frPayClassification->Init(true);
    frRecClassification->Init(false);
    // The other budget's return codes may follow its own classification.
    frRecClassification->edtTORETKD->SetTypedText(true);
    frRecClassification->edtTORETKESD->SetTypedText(true);
}

void TPurposeFulGrantPayLineForm::SetDefaultValues()
{
    TPurposeFulGrantLineForm::SetDefaultValues();
    DocField("PAY_BUDGET_ID").SetAsLargeInt(deskpack::SysDM().CurrentBudgetID());
}

void TPurposeFulGrantPayLineForm::AfterEnabledChange()
{
    TPurposeFulGrantLineForm::AfterEnabledChange();
    // Done after the base class, so the own budget stays read-only whatever the new enabled state
    // is.
    edtPayBudget->SetReadOnly(true);
}

void TPurposeFulGrantPayLineForm::Validate()
{
    TPurposeFulGrantLineForm::Validate();
}

void TPurposeFulGrantPayLineForm::Paste(xml::Element& Element)
{
    // Read before the base Paste, which replaces the row and its budget with it.
    const rtl::Variant own = DocField("PAY_BUDGET_ID").Value();
    Element.removeAttribute("PAY_BUDGET_ID");
    TPurposeFulGrantLineForm::Paste(Element);
    // The pasted record replaces the row: the own budget goes back in.
    EditDoc();
    DocField("PAY_BUDGET_ID").SetValue(own);
}

void TPurposeFulGrantPayLineForm::cds_Doc_REC_IDChange(nucpack::TNField* Sender)
{
    TPurposeFulGrantLineForm::cds_Doc_REC_IDChange(Sender);
    if (!edtRec->IsEmpty()) {
        const std::string kadmd = deskpack::StdDM().GetOrgKADMD(rtl::VarToInt64Def(edtRec->KeyValue(), 0));
        // An empty or "0" administrator code leaves the classification frame as it was.
        if (!kadmd.empty() && kadmd != "0")
            frRecClassification->edtKADMD->SetCode(kadmd);
    }
    // Runs for an emptied receiver too, after the base class has handled the change.
    PickBudgetByPPO(edtRec, edtRecBudget);
}

void TPurposeFulGrantPayLineForm::ZuzIziduvReferenceActionExecute(vcl::TObject*)
{
    OpenLinePicker(Picker());
}

void TPurposeFulGrantPayLineForm::TakeOrganizations(host::IReference& Reference)
{
    TakeOrganization(Reference, "ORG_ID", "PAY_ID");
    TakeOrganization(Reference, "RECIPIENT_ID", "REC_ID");
}

void TPurposeFulGrantPayLineForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event,
                                              const rtl::Variant& Data, bool& Handled)
{
    TPurposeFulGrantLineForm::NotifyEvent(Sender, Event, Data, Handled);
    // Handled is only ever raised here, so a true set by the base class survives.
    if (TakeLine(Picker(), Sender, Event))
        Handled = true;
}

KADREF_REGISTER_OBJECT_CLASS(TPurposeFulGrantPayLine);

} // namespace transfers
