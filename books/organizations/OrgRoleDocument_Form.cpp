/*
 * Edits one role's number and caption, with the record's ID doubling as the number. FIsNewRole,
 * taken from GetIsNew on load and again on show, decides whether the number can be edited, which
 * window caption appears and whether Save inserts or updates.
 */
#include "books/organizations/OrgRoleDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TOrgRoleDocumentForm::TOrgRoleDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgRoleDocumentForm");
    SetCaption("Роль организации");
    deskpack::TFormBuilder ui(*this, this);
    NumberEdit = ui.Add<controls::TQzNumEdit>("NumberEdit", "&Номер:");
    NumberEdit->SetKind(controls::TQzNumKind::nkInteger);
    NumberEdit->SetMaxLength(2);
    NumberEdit->SetShowZero(true);
    NumberEdit->SetAsInteger(0);
    NameEdit = ui.Edit("NameEdit", "Н&аименование:", 100);
}

void TOrgRoleDocumentForm::FormShow(vcl::TObject* Sender)
{
    FIsNewRole = GetIsNew();
    NumberEdit->SetReadOnly(!FIsNewRole);
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(FIsNewRole ? static_cast<vcl::TWinControl*>(NumberEdit) : NameEdit);
}

std::string TOrgRoleDocumentForm::GetFormCaption()
{
    return FIsNewRole ? std::string(SNewOrgRole) : SEditOrgRole + std::to_string(ID());
}

void TOrgRoleDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    FIsNewRole = GetIsNew();
    // A new role has no number yet: its negative ID is not one.
    NumberEdit->SetAsInteger(FIsNewRole ? 0 : rtl::StrToInt64Def(Element.getAttribute("ID"), 0));
    NameEdit->SetText(Element.getAttribute("CAPTION"));
}

void TOrgRoleDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ID", std::to_string(NumberEdit->AsInteger()));
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("FUNCAT_NAME", OrgRoleFuncatName);
}

void TOrgRoleDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // Stored roles are held to the same range.
    const std::int64_t number = NumberEdit->AsInteger();
    // Both bounds are inclusive: 31 and 60 pass, 30 and 61 throw. The 0 that a new card starts
    // with is refused too, so a number has to be entered.
    if (number < FirstUserOrgRole || number > LastUserOrgRole)
        throw rtl::Exception(SOrgRoleRange);
}

void TOrgRoleDocumentForm::Save()
{
    const std::int64_t before = ID();
    // The number replaces the new role's negative ID before storing. From here the ID no longer
    // tells that the role is new, so FIsNewRole carries that to SaveRecord.
    SetID(NumberEdit->AsInteger());
    try {
        SaveRecord(FIsNewRole);
    } catch (...) {
        SetID(before); // a refused role is as it was
        throw;
    }
    // Stored now: saving again changes it.
    FIsNewRole = false;
    // The number now identifies a stored record, so it is locked just as FormShow locks it for an
    // existing role.
    NumberEdit->SetReadOnly(true);
    if (Visible())
        ShowFormCaption();
}

KADREF_REGISTER_OBJECT_CLASS(TOrgRoleDocument);

} // namespace organizations
