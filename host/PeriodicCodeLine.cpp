/*
 * Edits one history line of a code as a document card. XMLToForm fills the controls from the
 * line's XML attributes, Validate refuses bad input, and FormToXML writes the controls back under
 * the same attribute names, so a field added to the card needs its place in both directions. An
 * absent date travels as an empty attribute in the XML.
 */
#include "host/PeriodicCodeLine.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/StrUtils.h"

namespace hostapp {

namespace {

nucpack::TNDateEdit* DateEdit(deskpack::TFormBuilder& ui, const char* name, const char* label)
{
    return ui.Add<nucpack::TNDateEdit>(name, deskpack::TCaption(label));
}

// An empty attribute sets 0, the value used here for "no date", so the text converter is not
// called on empty text.
void ReadDate(nucpack::TNDateEdit& edit, const xml::Element& element, const char* name)
{
    const std::string text = element.getAttribute(name);
    edit.SetDate(text.empty() ? 0 : nucpack::NStringToDateTime(text));
}

} // namespace

TPeriodicCodeLineForm::TPeriodicCodeLineForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PeriodicCodeLineForm");
    SetNewCaption("Новое наименование кода");
    SetEditCaption("Редактирование наименования кода");
    deskpack::TFormBuilder ui(*this, this);
    edtCaption = ui.Edit("edtCaption", "Краткое наименование:", 254);
    edtDescription = ui.Add<vcl::TMemo>("edtDescription", "Полное наименование:");
    edtDescription->SetMaxLength(2000);
    edtBeginDate = DateEdit(ui, "edtBeginDate", "Начало действия:");
    edtEndDate = DateEdit(ui, "edtEndDate", "Окончание действия:");
    edtChangeDate = DateEdit(ui, "edtChangeDate", "Последнее изменение:");
    edtUnloadDate = DateEdit(ui, "edtUnloadDate", "Дата выгрузки:");
    chkUnapproved = ui.CheckBox("chkUnapproved", "Не утвержден");
}

// An UNAPPROVED attribute that is empty ticks the box on a new line and leaves it clear on an
// existing one.
void TPeriodicCodeLineForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtCaption->SetText(Element.getAttribute("CAPTION"));
    edtDescription->SetText(Element.getAttribute("DESCRIPTION"));
    ReadDate(*edtBeginDate, Element, "BEGIN_DATE");
    ReadDate(*edtEndDate, Element, "END_DATE");
    ReadDate(*edtChangeDate, Element, "CHANGE_DATE");
    ReadDate(*edtUnloadDate, Element, "UNLOAD_DATE");
    // A new line is not approved until the list approves it.
    chkUnapproved->SetChecked(GetIsNew() ? Element.getAttribute("UNAPPROVED") != "0"
                                         : Element.getAttribute("UNAPPROVED") == "1");
}

// The base checks run first. Focus moves to the offending control before the exception, so the
// user lands on the field to correct.
void TPeriodicCodeLineForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtDescription->Text()).empty()) {
        SetActiveControl(edtDescription);
        throw nucpack::ENError(SLineNoDescription, nucpack::NERR_INPUT);
    }
    // Validity is checked for the four dates before two of them are compared below.
    for (nucpack::TNDateEdit* edit : {edtBeginDate, edtEndDate, edtChangeDate, edtUnloadDate}) {
        if (!edit->IsValid()) {
            SetActiveControl(edit);
            edit->CheckDate();
        }
    }
    // A period open at either end passes, and so does one that begins and ends on the same day.
    if (!edtBeginDate->IsEmpty() && !edtEndDate->IsEmpty() && edtEndDate->Date() < edtBeginDate->Date()) {
        SetActiveControl(edtEndDate);
        throw nucpack::ENError(SLineEndBeforeBegin, nucpack::NERR_INPUT);
    }
}

void TPeriodicCodeLineForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CAPTION", edtCaption->Text());
    Element.setAttribute("DESCRIPTION", edtDescription->Text());
    // A cleared date is written as an empty string, not skipped; otherwise the element would keep
    // the date it held before.
    const auto writeDate = [&](const char* name, nucpack::TNDateEdit* edit) {
        Element.setAttribute(name, edit->IsEmpty() ? std::string() : nucpack::DateTimeToNString(edit->Date()));
    };
    writeDate("BEGIN_DATE", edtBeginDate);
    writeDate("END_DATE", edtEndDate);
    writeDate("CHANGE_DATE", edtChangeDate);
    writeDate("UNLOAD_DATE", edtUnloadDate);
    Element.setAttribute("UNAPPROVED", chkUnapproved->Checked() ? "1" : "0");
}

com::ComPtr<host::IClientObject> MakePeriodicCodeLineDocument()
{
    return com::MakeComObject<TPeriodicCodeLineDocument>().As<host::IClientObject>();
}

} // namespace hostapp
