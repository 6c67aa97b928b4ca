#include "books/organizations/JudicalAuthorityDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TJudicalAuthorityDocumentForm::TJudicalAuthorityDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("JudicalAuthorityDocumentForm");
    SetCaption("Судебный или налоговый орган");
    SetBorderStyle(vcl::TFormBorderStyle::bsDialog);
    deskpack::TFormBuilder ui(*this, this);
    edtName = ui.Edit("edtName", "Наименование", 255);
    edtPostalAddress = ui.Edit("edtPostalAddress", "Почтовый адрес", 300);
    edtEmail = ui.Edit("edtEmail", "Электронный адрес", 100);
    edtPhone = ui.Edit("edtPhone", "Телефон", 100);
}

void TJudicalAuthorityDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtName);
}

void TJudicalAuthorityDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtName->SetText(Element.getAttribute("NAME"));
    edtPostalAddress->SetText(Element.getAttribute("POSTAL_ADDRESS"));
    edtEmail->SetText(Element.getAttribute("EMAIL"));
    edtPhone->SetText(Element.getAttribute("PHONE"));
}

void TJudicalAuthorityDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("NAME", rtl::Trim(edtName->Text()));
    Element.setAttribute("POSTAL_ADDRESS", edtPostalAddress->Text());
    Element.setAttribute("EMAIL", edtEmail->Text());
    Element.setAttribute("PHONE", edtPhone->Text());
}

void TJudicalAuthorityDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtName->Text()).empty()) {
        SetActiveControl(edtName);
        throw rtl::Exception(SJudicalAuthorityNoName);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TJudicalAuthorityDocument);

KADREF_REGISTER_REFERENCE_NAME("JUDICAL_AUTHORITY", "JudicalAuthorityDocument");

} // namespace organizations
