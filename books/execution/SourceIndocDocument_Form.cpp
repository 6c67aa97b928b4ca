/*
 * Edits one source record, a whole-number code and a description, in a card that also serves as
 * the base of the card for sources of financing. XMLToForm normalises the stored code to a number,
 * Validate refuses blanks, and FormToXML writes the number back.
 */
#include "books/execution/SourceIndocDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TSourceIndocDocumentForm::TSourceIndocDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("SourceIndocDocumentForm");
    SetCaption("Источник изменения бюджетных назначений по доходам");
    SetNewCaption("Новый источник изменения бюджетных назначений по доходам");
    SetEditCaption("Редактирование источника изменения бюджетных назначений по доходам");

    deskpack::TFormBuilder ui(*this, this);
    edt_Code = ui.Add<controls::TQzNumEdit>("edt_Code", {"lbl_Code", "Код:", &lbl_Code});
    edt_Code->SetKind(controls::TQzNumKind::nkInteger);
    edt_Code->SetDigits(3);
    // The code takes at most three characters, so 999 is the largest that fits.
    edt_Code->SetMaxLength(3);
    edt_Code->SetText("0");
    edt_Description = ui.Edit("edt_Description", {"lbl_Description", "Описание:", &lbl_Description}, 255);
}

void TSourceIndocDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // The code is parsed and printed again, so blank or unreadable text is shown as 0 and the edit
    // never receives it.
    std::int64_t code = 0;
    if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("CODE")), code))
        code = 0;
    edt_Code->SetAsString(std::to_string(code));
    edt_Description->SetText(Element.getAttribute("DESCRIPTION"));
}

void TSourceIndocDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    using deskpack::TRefusal;
    // Only empty text is refused; the initial 0 passes as a code.
    if (edt_Code->Text().empty())
        deskpack::RefuseInput(*this, edt_Code, SSourceNoCode, TRefusal::Exception);
    if (edt_Description->Text().empty())
        deskpack::RefuseInput(*this, edt_Description, SSourceNoDescription, TRefusal::Exception);
}

void TSourceIndocDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The value is written as a number, not as typed: 007 goes out as 7.
    Element.setAttribute("CODE", std::to_string(static_cast<std::int64_t>(edt_Code->Value())));
    Element.setAttribute("DESCRIPTION", edt_Description->Text());
}

KADREF_REGISTER_OBJECT_CLASS(TSourceIndocDocuement);

// The name matches the one under which the list's module and reference are registered.
KADREF_REGISTER_REFERENCE_NAME("SOURCE_INDOC", "SourceIndocDocument");

} // namespace execution
