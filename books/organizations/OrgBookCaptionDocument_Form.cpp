#include "books/organizations/OrgBookCaptionDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/Exceptions.h"

namespace organizations {

TOrgBookCaptionDocumentForm::TOrgBookCaptionDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgBookCaptionDocumentForm");
    SetCaption("Заголовок привязки бухкниги к организации");
    deskpack::TFormBuilder ui(*this, this);
    edtCaption = ui.Edit("edtCaption", "Заголовок:", 50);
}

void TOrgBookCaptionDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtCaption);
}

void TOrgBookCaptionDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtCaption->SetText(Element.getAttribute("CAPTION"));
}

void TOrgBookCaptionDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CAPTION", edtCaption->Text());
}

void TOrgBookCaptionDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (edtCaption->Text().empty()) {
        SetActiveControl(edtCaption);
        throw rtl::Exception(SOrgBookNoCaption);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgBookCaptionDocument);

KADREF_REGISTER_REFERENCE_NAME("ORGBOOKCAPT", "OrgBookCaptionDocument");

} // namespace organizations
