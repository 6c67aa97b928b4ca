#include "books/execution/RefinRateDocument_Form.h"

#include "books/execution/RefinRateList_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"

namespace execution {

TRefinRateDocumentForm::TRefinRateDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("RefinRateDocumentForm");
    SetCaption("Ставка рефинансирования");

    auto label = [this](const char* name, const char* caption, vcl::TWinControl* control) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetFocusControl(control);
        return l;
    };

    deDateId = new nucpack::TNDateEdit(this);
    deDateId->SetName("deDateId");
    deDateId->SetParent(this);
    lblDate = label("lblDate", "Дата:", deDateId);

    neRate = new controls::TQzNumEdit(this);
    neRate->SetName("neRate");
    neRate->SetParent(this);
    neRate->SetText("0");
    lblRate = label("lblRate", "Ставка:", neRate);

    eDescription = new vcl::TEdit(this);
    eDescription->SetName("eDescription");
    eDescription->SetParent(this);
    eDescription->SetText("");
    eDescription->SetMaxLength(255);
    lblDescription = label("lblDescription", "Описание:", eDescription);
}

void TRefinRateDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    deDateId->SetDate(nucpack::NStringToDateTime(Element.getAttribute("RATEDATE")));
    neRate->SetAsString(Element.getAttribute("RATE"));
    eDescription->SetText(Element.getAttribute("DESCRIPTION"));
}

void TRefinRateDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // An ID of 0 is a stored record here: only a negative ID is new.
    SetCaption(ID() < 0 ? SNewRefinRate : SEditRefinRate);
}

void TRefinRateDocumentForm::Validate()
{
    if (deDateId->IsEmpty()) {
        SetActiveControl(deDateId);
        throw nucpack::ENError(SRefinRateNoDate, nucpack::NERR_INPUT);
    }
    // Text that is no date would be written as an empty date.
    if (!deDateId->IsValid()) {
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
    Element.setAttribute("RATEDATE", nucpack::DateTimeToNString(deDateId->Date()));
    Element.setAttribute("RATE", neRate->GetAsString());
    Element.setAttribute("DESCRIPTION", eDescription->Text());
}

KADREF_REGISTER_OBJECT_CLASS(TRefinRateDocument);

} // namespace execution
