/*
 * Edits one additional KPP of an organization: row attributes are copied into the controls,
 * checked, and copied back as trimmed text. XMLToForm also keeps the organization's kind, which
 * Validate needs, so the row has to be loaded before it is validated. Whether a KPP of unusual
 * length is accepted depends on that kind, on a system parameter and on an answer remembered by
 * the window.
 */
#include "books/organizations/OrgKppDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/controls/Qzutils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/UserAgent.h"

namespace organizations {

namespace {

constexpr int PersonageIndividual = 2; // "Физ.лицо"

} // namespace

TOrgKppDocumentForm::TOrgKppDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgKppDocumentForm");
    SetCaption("Дополнительный КПП");
    SetNewCaption(SNewOrgKpp);
    SetEditCaption(SEditOrgKpp);

    deskpack::TFormBuilder ui(*this, this);
    edtKpp = ui.Edit("edtKpp", {"lblKpp", "КПП:", &lblKpp}, 9);
    edtCode = ui.Edit("edtCode", {"lblCode", "Код:", &lblCode}, 8);
    edtCaption = ui.Edit("edtCaption", {"lblCaption", "Наименование:", &lblCaption}, 2000);
    edtOKOPF = ui.Edit("edtOKOPF", {"lblOKOPF", "ОКОПФ:", &lblOKOPF}, 5);
    edtSomeIndex = ui.Edit("edtSomeIndex", {"lblSomeIndex", "Индекс:", &lblSomeIndex}, 6);
    edtExcludeDate =
        ui.Add<nucpack::TNDateEdit>("edtExcludeDate", {"lblExcludeDate", "Дата исключения:", &lblExcludeDate});
}

void TOrgKppDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // A missing or unreadable kind becomes 0, so the length rule applies to it. FormToXML does not
    // write the kind back.
    FPersonage = static_cast<int>(rtl::StrToInt64Def(rtl::Trim(Element.getAttribute("PERSONAGE")), 0));
    edtKpp->SetText(Element.getAttribute("KPP"));
    edtCode->SetText(Element.getAttribute("CODE"));
    edtCaption->SetText(Element.getAttribute("CAPTION"));
    edtOKOPF->SetText(Element.getAttribute("OKOPF"));
    edtSomeIndex->SetText(Element.getAttribute("SOMEINDEX"));
    edtExcludeDate->SetDate(nucpack::NStringToDateTime(Element.getAttribute("EXCLUDE_DATE")));
}

void TOrgKppDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Validate trims in the same way, so the length it checks is that of the stored text.
    Element.setAttribute("KPP", rtl::Trim(edtKpp->Text()));
    Element.setAttribute("CODE", rtl::Trim(edtCode->Text()));
    Element.setAttribute("CAPTION", rtl::Trim(edtCaption->Text()));
    Element.setAttribute("OKOPF", rtl::Trim(edtOKOPF->Text()));
    Element.setAttribute("SOMEINDEX", rtl::Trim(edtSomeIndex->Text()));
    Element.setAttribute("EXCLUDE_DATE", nucpack::DateTimeToNString(edtExcludeDate->Date()));
}

void TOrgKppDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    const std::string kpp = rtl::Trim(edtKpp->Text());
    if (kpp.empty()) {
        // The focus moves before the throw, as nothing after it would run.
        SetActiveControl(edtKpp);
        throw nucpack::ENError(SNoOrgKpp, nucpack::NERR_INPUT);
    }
    // Individuals are exempt from the length rule, though not from the test for an empty KPP.
    if (FPersonage == PersonageIndividual || rtl::Length(kpp) == 9)
        return;
    const std::string param = deskpack::SysDM().GetSysParamValue(SysParamControlKppLength, false, "");
    // A missing or non-numeric parameter counts as 1 and asks; "0" or "3" matches neither branch
    // and lets the KPP pass.
    const std::int64_t rule = rtl::StrToInt64Def(param, 1);
    if (rule == 1) {
        if (FLengthAgreed)
            return;
        // A refusal throws with FLengthAgreed still false, so the next attempt asks again. After a
        // yes, other KPPs of wrong length pass unasked in this window.
        if (controls::Qzutils::MsgBox(SKppLengthAsk, vcl::MB_YESNO | vcl::MB_ICONWARNING) != vcl::IDYES)
            throw rtl::Exception(SKppLength);
        FLengthAgreed = true;
    } else if (rule == 2) {
        throw rtl::Exception(SKppLength);
    }
}

void TOrgKppDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtKpp);
    // Puts the caret behind the existing text, so typing continues it.
    edtKpp->SetSelStart(rtl::Length(edtKpp->Text()));
}

KADREF_REGISTER_OBJECT_CLASS(TOrgKppDocument);

} // namespace organizations
