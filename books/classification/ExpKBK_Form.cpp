/*
 * Edits one pair of KCSR and KVR codes carried as XML attributes. XMLToForm passes each code to
 * ShowCode, a pick from a book goes through edtKVRRefToEdit and ends in the same ShowCode, and
 * FormToXML writes the keys of the edits back. The key of an edit is the plain code, while its
 * text is that code laid out by the mask of its book.
 */
#include "books/classification/ExpKBK_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/Budgetcodeutils.h"

namespace classification {

TExpKBKForm::TExpKBKForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("ExpKBKForm");
    SetCaption("КЦСР и КВР");
    SetNewCaption("КЦСР и КВР");
    SetEditCaption("КЦСР и КВР");
    deskpack::TFormBuilder ui(*this, this);
    pnlCodes = ui.Add<vcl::TPanel>("pnlCodes");
    ui.On(pnlCodes);
    edtKCSR = ui.RefEdit("edtKCSR", "КЦСР:", {"KCSR", "CODE", "CODE", {}, nullptr});
    edtKVR = ui.RefEdit("edtKVR", "КВР:", {"KVR", "CODE", "CODE", {}, nullptr});
    // One handler serves both edits; it tells the books apart by the sender's RefName.
    for (deskpack::TReferenceEdit* edit : {edtKCSR, edtKVR})
        edit->OnRefToEdit = deskpack::Bind(this, &TExpKBKForm::edtKVRRefToEdit);
}

void TExpKBKForm::ShowCode(deskpack::TReferenceEdit& Edit, const std::string& Code)
{
    Edit.SetHint("");
    // An empty code is looked up as "-1", so the description call is not given an empty string.
    Edit.SetHint(product::Budgetcodeutils::GetCodeDescription(Edit.RefName(), Code.empty() ? "-1" : Code));
    if (Code.empty())
        Edit.Clear();
    else
        Edit.SetValue(rtl::Variant(Code), product::Budgetcodeutils::FormatCode(
                                              Code, product::Budgetcodeutils::GetCodeMask(Edit.RefName())));
}

void TExpKBKForm::edtKVRRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled)
{
    product::Budgetcodeutils::CODERefToEdit(Sender, Reference, Handled,
                                            product::Budgetcodeutils::GetCodeMask(Sender->RefName()));
    // Runs after CODERefToEdit, so that the hint and the masked text follow the key it left in the
    // edit; an empty key clears the edit.
    ShowCode(*Sender, rtl::VarToStr(Sender->KeyValue()));
}

void TExpKBKForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("KCSR_CODE", rtl::VarToStr(edtKCSR->KeyValue()));
    Element.setAttribute("KVR_CODE", rtl::VarToStr(edtKVR->KeyValue()));
    // The budget is the one current at the moment of saving; XMLToForm does not read it back.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
}

void TExpKBKForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    ShowCode(*edtKCSR, Element.getAttribute("KCSR_CODE"));
    ShowCode(*edtKVR, Element.getAttribute("KVR_CODE"));
}

void TExpKBKForm::Validate()
{
    if (rtl::VarToStr(edtKCSR->KeyValue()).empty() && rtl::VarToStr(edtKVR->KeyValue()).empty())
        throw nucpack::ENError(SExpKbkEmpty, nucpack::NERR_INPUT);
}

void TExpKBKDocument::InitCard(TExpKBKForm& Card)
{
    TCardDocument::InitCard(Card);
    Card.SetIsCopy(false);
}

KADREF_REGISTER_OBJECT_CLASS(TExpKBKDocument);

} // namespace classification
