/*
 * Builds the card of one planning row and carries its values between the controls and an XML
 * element. XMLToForm fills the controls, Validate refuses a card without a code or coefficient,
 * and FormToXML writes the controls back together with the current budget. Each of the three runs
 * its base version first. The code is kept as a plain key, and the mask shapes just the text
 * shown.
 */
#include "books/execution/BudgMandatePlanRefDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/rtl/Numbers.h"

namespace execution {

namespace codes = product::Budgetcodeutils;

TBudgMandatePlanRefDocumentForm::TBudgMandatePlanRefDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("BudgMandatePlanRefDocumentForm");
    SetCaption("Планирование ПОФ");

    deskpack::TFormBuilder ui(*this, this);
    edtKES = ui.RefEdit(
        "edtKES", {"lblKES", "КОСГУ", &lblKES},
        {.RefName = "KES", .KeyField = "CODE", .ResultField = "CODE", .RefParams = {}, .LookupStore = nullptr});
    edtKES->OnRefToEdit = deskpack::Bind(this, &TBudgMandatePlanRefDocumentForm::edtKESRefToEdit);
    edtKoeff = ui.Add<controls::TQzNumEdit>("edtKoeff", {"lblKoeff", "Коэффициент (%)", &lblKoeff});
    edtDescription = ui.Edit("edtDescription", {"lblDescription", "Комментарий", &lblDescription}, 255);
}

void TBudgMandatePlanRefDocumentForm::edtKESRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                                      bool& Handled)
{
    codes::CODERefToEdit(Sender, Reference, Handled, codes::GetCodeMask(edtKES->RefName()));
}

void TBudgMandatePlanRefDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    const std::string kes = Element.getAttribute("KES_CODE");
    // The stored code becomes the key and its masked form the display text. FormToXML reads the
    // key back, so the layout added by the mask does not get into KES_CODE. An empty attribute
    // clears the edit, so no earlier code stays in it.
    if (kes.empty())
        edtKES->Clear();
    else
        edtKES->SetValue(rtl::Variant(kes), codes::FormatCode(kes, codes::GetCodeMask(edtKES->RefName())));
    edtKoeff->SetAsString(Element.getAttribute("KOEFF"));
    deskpack::ReadTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

void TBudgMandatePlanRefDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (edtKES->IsEmpty())
        deskpack::RefuseInput(*this, nullptr, SMandateNoKES, deskpack::TRefusal::Exception);
    // The text is tested, not the amount: a typed 0 passes, an empty edit is refused.
    if (edtKoeff->Text().empty())
        deskpack::RefuseInput(*this, nullptr, SMandateNoKoeff, deskpack::TRefusal::Exception);
}

void TBudgMandatePlanRefDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Taken from the session, not from the loaded element, so the written row belongs to the
    // budget by which the list window filters.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    Element.setAttribute("KES_CODE", rtl::VarToStr(edtKES->KeyValue()));
    Element.setAttribute("KOEFF", rtl::CurrToStr(edtKoeff->AsCurrency()));
    deskpack::WriteTextAttrs(Element, {{"DESCRIPTION", edtDescription}});
}

KADREF_REGISTER_OBJECT_CLASS(TBudgMandatePlanRefDocument);

} // namespace execution
