/*
 * Edits one organization account type, carrying its number and name between two edits and the
 * record's XML. Whether the type is new comes from GetIsNew on reading and on showing, and decides
 * if the number may be typed; a successful save turns the card into that of a stored type.
 * Validate stops numbers below 1, since Save makes the number the record's ID.
 */
#include "books/accounts/OrgAccTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

TOrgAccTypeDocumentForm::TOrgAccTypeDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgAccTypeDocumentForm");
    SetCaption("Тип счета организаций");
    deskpack::TFormBuilder ui(*this, this);
    NumberEdit = ui.Add<controls::TQzNumEdit>("NumberEdit", "Номер:");
    NumberEdit->SetKind(controls::TQzNumKind::nkInteger);
    NumberEdit->SetDigits(20);
    NumberEdit->SetAlignment(vcl::TAlignment::taRightJustify);
    NumberEdit->SetShowZero(true);
    NumberEdit->SetAsInteger(0);
    NameEdit = ui.Edit("NameEdit", "Наименование:", 100);
}

void TOrgAccTypeDocumentForm::FormShow(vcl::TObject* Sender)
{
    // GetFormCaption and the number's read-only state both rest on this flag, so it is set before
    // the base class shows the form.
    FIsNewType = GetIsNew();
    NumberEdit->SetReadOnly(!FIsNewType);
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(FIsNewType ? static_cast<vcl::TWinControl*>(NumberEdit) : NameEdit);
}

std::string TOrgAccTypeDocumentForm::GetFormCaption()
{
    return FIsNewType ? std::string(SNewOrgAccType) : SEditOrgAccType + std::to_string(ID());
}

void TOrgAccTypeDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    FIsNewType = GetIsNew();
    // A new type starts at 0 whatever ID the record carries; an unreadable ID also gives 0, which
    // Validate refuses.
    NumberEdit->SetAsInteger(FIsNewType ? 0 : rtl::StrToInt64Def(rtl::Trim(Element.getAttribute("ID")), 0));
    NameEdit->SetText(Element.getAttribute("CAPTION"));
}

void TOrgAccTypeDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ID", std::to_string(NumberEdit->AsInteger()));
    Element.setAttribute("CAPTION", NameEdit->Text());
}

void TOrgAccTypeDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (NumberEdit->IsEmpty() || NumberEdit->AsInteger() <= 0) {
        if (NumberEdit->CanFocus())
            NumberEdit->SetFocus();
        throw nucpack::ENError(SOrgAccTypeNumberPositive, nucpack::NERR_INPUT);
    }
}

void TOrgAccTypeDocumentForm::Save()
{
    // The ID is switched before storing and put back when storing throws, so a refused number
    // leaves the card under its former ID.
    const std::int64_t before = ID();
    SetID(NumberEdit->AsInteger());
    try {
        SaveRecord(FIsNewType);
    } catch (...) {
        SetID(before);
        throw;
    }
    FIsNewType = false;
    NumberEdit->SetReadOnly(true);
    if (Visible())
        ShowFormCaption();
}

KADREF_REGISTER_OBJECT_CLASS(TOrgAccTypeDocument);

} // namespace accounts
