#include "books/organizations/LicTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TLicTypeDocumentForm::TLicTypeDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("LicTypeDocumentForm");
    SetCaption("Вид лицензии");
    deskpack::TFormBuilder ui(*this, this);
    NameEdit = ui.Edit("NameEdit", "Название:", 100);
    mDescription = ui.Add<vcl::TMemo>("mDescription", "Описание:");
    mDescription->SetMaxLength(255);
    IssuerEdit = ui.RefEdit("IssuerEdit", "Выдающая организация:", {"ORG", "DESCRIPTION", "DESCRIPTION", "", nullptr});
}

void TLicTypeDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    IssuerEdit->SetClientObject(GetObj());
}

void TLicTypeDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(NameEdit);
}

std::string TLicTypeDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string(SNewLicType) : SEditLicType + ("\"" + NameEdit->Text() + "\"");
}

void TLicTypeDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    mDescription->SetText(Element.getAttribute("DESCRIPTION"));
    const std::string issuer = rtl::Trim(Element.getAttribute("ISSUER"));
    IssuerEdit->SetValue(issuer.empty() ? rtl::Variant::Null() : rtl::Variant(issuer), issuer);
}

void TLicTypeDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("DESCRIPTION", mDescription->Text());
    Element.setAttribute("ISSUER", rtl::Trim(IssuerEdit->IsEmpty() ? "" : rtl::VarToStr(IssuerEdit->KeyValue())));
}

void TLicTypeDocumentForm::Validate()
{
    // The framework's checks are not run here.
    if (NameEdit->Text().empty()) {
        SetActiveControl(NameEdit);
        throw nucpack::ENError(SLicTypeNoName, nucpack::NERR_INPUT);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TLicTypeDocument);

} // namespace organizations
