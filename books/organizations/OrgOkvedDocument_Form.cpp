/*
 * Edits one code as a sub-record: XMLToForm fills the edit from the CODE attribute and FormToXML
 * writes it back. Keys are filtered during typing, and Validate refuses a blank code.
 */
#include "books/organizations/OrgOkvedDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TOrgOkvedDocumentForm::TOrgOkvedDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgOkvedDocumentForm");
    SetCaption("Дополнительный ОКВЭД");
    SetNewCaption(SNewOrgOkved);
    SetEditCaption(SEditOrgOkved);

    deskpack::TFormBuilder ui(*this, this);
    edtOkved = ui.Edit("edtOkved", {"lblOkved", "ОКВЭД", &lblOkved}, 15);
    edtOkved->OnKeyPress = deskpack::Bind(this, &TOrgOkvedDocumentForm::edtOkvedKeyPress);
}

void TOrgOkvedDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtOkved->SetText(Element.getAttribute("CODE"));
}

void TOrgOkvedDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Spaces at the ends are not stored: " 62.01 " goes back as "62.01". Validate trims the same
    // way, so a code of spaces alone counts as empty.
    Element.setAttribute("CODE", rtl::Trim(edtOkved->Text()));
}

void TOrgOkvedDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtOkved->Text()).empty()) {
        // The focus moves before the throw, because nothing after the throw would run.
        SetActiveControl(edtOkved);
        throw nucpack::ENError(SNoOrgOkved, nucpack::NERR_INPUT);
    }
}

void TOrgOkvedDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtOkved);
}

void TOrgOkvedDocumentForm::edtOkvedKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    if ((Key >= U'0' && Key <= U'9') || Key == U'.' || Key == vcl::VK_BACK)
        return;
    // A zero key tells the control to ignore the character.
    Key = 0;
}

KADREF_REGISTER_OBJECT_CLASS(TOrgOkvedDocument);

} // namespace organizations
