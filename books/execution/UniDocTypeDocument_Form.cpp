/*
 * Edits one universal document type whose typed code doubles as the record's ID. XMLToForm fills
 * the boxes, OkActionExecute trims the name and starts the base's OK handling, Validate refuses
 * bad input, and FormToXML writes the boxes back. The code box is locked as soon as ID() is
 * positive, which is tested both on loading and after saving.
 */
#include "books/execution/UniDocTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

TUniDocTypeDocumentForm::TUniDocTypeDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("UniDocTypeDocumentForm");
    SetCaption("Тип универсальных документов");

    deskpack::TFormBuilder ui(*this, this);
    edtID = ui.Add<controls::TQzNumEdit>("edtID", {"lblID", "Код: ", &lblID});
    edtID->SetKind(controls::TQzNumKind::nkInteger);
    // Fifteen digits always fit the 64-bit number that Validate parses.
    edtID->SetMaxLength(15);
    edtID->SetDigits(2);
    edtID->SetAsString("");
    edtID->OnKeyPress = deskpack::Bind(this, &TUniDocTypeDocumentForm::edtIDKeyPress);
    edtName = ui.Edit("edtName", {"lblName", "Наименование: ", &lblName}, 255);
    edtDescription = ui.Edit("edtDescription", {"lblDescription", "Описание: ", &lblDescription}, 255);
    OkAction->OnExecute = deskpack::Bind(this, &TUniDocTypeDocumentForm::OkActionExecute);
}

void TUniDocTypeDocumentForm::edtIDKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    // Setting Key to 0 drops the keystroke. Backspace arrives as a character too, so it has to be
    // let through.
    if (!((Key >= U'0' && Key <= U'9') || Key == U'\b'))
        Key = 0;
}

void TUniDocTypeDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // A new record's own ID is no code: the user gives one.
    edtID->SetAsString(GetIsNew() ? std::string() : rtl::Trim(Element.getAttribute("ID")));
    edtID->SetReadOnly(ID() > 0);
    deskpack::ReadTextAttrs(Element, {{"NAME", edtName}, {"DESCRIPTION", edtDescription}});
}

std::string TUniDocTypeDocumentForm::GetFormCaption()
{
    return ID() < 0 ? std::string(FNewCaptionText) : rtl::Format(FEditCaptionFormat, rtl::Trim(edtName->Text()));
}

void TUniDocTypeDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    const std::string code = edtID->Text();
    if (code.empty())
        deskpack::RefuseInput(*this, edtID, SDocTypeNoCode, deskpack::TRefusal::ENError);
    // Text that is no number falls back to 0 and is refused here together with a typed 0.
    if (rtl::StrToInt64Def(rtl::Trim(code), 0) < 1)
        deskpack::RefuseInput(*this, edtID, SDocTypeCodeBelowOne, deskpack::TRefusal::ENError);
    if (edtName->Text().empty())
        deskpack::RefuseInput(*this, edtName, SDocTypeNoName, deskpack::TRefusal::ENError);
}

void TUniDocTypeDocumentForm::OkActionExecute(vcl::TObject*)
{
    // Validate only tests the name for being empty, so a name of three blanks must become ""
    // before the check.
    edtName->SetText(rtl::Trim(edtName->Text()));
    OKClick();
}

void TUniDocTypeDocumentForm::Save()
{
    TStdDocumentForm::Save();
    // Saving can give a new record its positive ID, so the lock is worked out again.
    edtID->SetReadOnly(ID() > 0);
}

void TUniDocTypeDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Set after the base call, so the typed code is the ID that stays in the element.
    Element.setAttribute("ID", rtl::Trim(edtID->Text()));
    deskpack::WriteTextAttrs(Element, {{"NAME", edtName, true}, {"DESCRIPTION", edtDescription}});
}

KADREF_REGISTER_OBJECT_CLASS(TUniDocTypeDocument);

} // namespace execution
