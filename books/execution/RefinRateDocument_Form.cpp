/*
 * Edits one refinancing-rate record in a card with a date, a rate and a description. XMLToForm
 * fills the controls from the record's attributes, and FormToXML writes the same three attributes
 * back. Validate has to pass before FormToXML, which does no checks of its own.
 */
#include "books/execution/RefinRateDocument_Form.h"

#include "books/execution/RefinRateList_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"

namespace execution {

TRefinRateDocumentForm::TRefinRateDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("RefinRateDocumentForm");
    SetCaption("Ставка рефинансирования");

    // An ID of 0 is a stored record here: only a negative ID is new.
    SetNewCaption(SNewRefinRate);
    SetEditCaption(SEditRefinRate);

    deskpack::TFormBuilder ui(*this, this);
    deDateId = ui.Add<nucpack::TNDateEdit>("deDateId", {"lblDate", "Дата:", &lblDate});
    neRate = ui.Add<controls::TQzNumEdit>("neRate", {"lblRate", "Ставка:", &lblRate});
    // The rate starts as 0 and not as empty text, so the empty-rate refusal in Validate concerns a
    // rate that was erased or loaded empty.
    neRate->SetText("0");
    eDescription = ui.Edit("eDescription", {"lblDescription", "Описание:", &lblDescription}, 255);
}

void TRefinRateDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deDateId->SetDate(nucpack::NStringToDateTime(Element.getAttribute("RATEDATE")));
    neRate->SetAsString(Element.getAttribute("RATE"));
    eDescription->SetText(Element.getAttribute("DESCRIPTION"));
}

void TRefinRateDocumentForm::Validate()
{
    // Emptiness is tested before validity so that a blank date gets its own message.
    if (deDateId->IsEmpty()) {
        SetActiveControl(deDateId);
        throw nucpack::ENError(SRefinRateNoDate, nucpack::NERR_INPUT);
    }
    // Text that is no date would be written as an empty date.
    if (!deDateId->IsValid()) {
        // Focus moves first, because CheckDate is left to report the bad text.
        SetActiveControl(deDateId);
        deDateId->CheckDate();
    }
    if (neRate->IsEmpty()) {
        SetActiveControl(neRate);
        throw nucpack::ENError(SRefinRateNoRate, nucpack::NERR_INPUT);
    }
}

void TRefinRateDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The date goes out through the counterpart of the conversion XMLToForm reads it with; the two
    // must stay in step.
    Element.setAttribute("RATEDATE", nucpack::DateTimeToNString(deDateId->Date()));
    Element.setAttribute("RATE", neRate->GetAsString());
    Element.setAttribute("DESCRIPTION", eDescription->Text());
}

KADREF_REGISTER_OBJECT_CLASS(TRefinRateDocument);

} // namespace execution
