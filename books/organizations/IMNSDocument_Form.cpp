#include "books/organizations/IMNSDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TIMNSDocumentForm::TIMNSDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("IMNSDocumentForm");
    SetNewCaption(SNewIMNS);
    SetEditCaption(SEditIMNS);
    deskpack::TFormBuilder ui(*this, this);
    edtCode = ui.Edit("edtCode", "Код ИМНС", 20);
    edtDescription = ui.Add<vcl::TMemo>("edtDescription", "Наименование ИМНС");
    edtDescription->SetMaxLength(255);
}

void TIMNSDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtCode);
}

void TIMNSDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtCode->SetText(Element.getAttribute("CODE"));
    edtDescription->SetText(Element.getAttribute("DESCRIPTION"));
}

void TIMNSDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CODE", edtCode->Text());
    Element.setAttribute("DESCRIPTION", edtDescription->Text());
}

void TIMNSDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtCode->Text()).empty()) {
        SetActiveControl(edtCode);
        throw rtl::Exception(SIMNSNoCode);
    }
    if (rtl::Trim(edtDescription->Text()).empty()) {
        SetActiveControl(edtDescription);
        throw rtl::Exception(SIMNSNoName);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TIMNSDocument);

} // namespace organizations
