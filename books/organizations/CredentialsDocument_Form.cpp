#include "books/organizations/CredentialsDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

TCredentialsDocumentForm::TCredentialsDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("CredentialsDocumentForm");
    SetCaption("Полномочие");
    deskpack::TFormBuilder ui(*this, this);
    edtNumberEdit = ui.Add<controls::TQzNumEdit>("edtNumberEdit", "&Код:");
    edtNumberEdit->SetKind(controls::TQzNumKind::nkInteger);
    edtNumberEdit->SetMaxLength(3);
    edtNameEdit = ui.Edit("edtNameEdit", "Н&аименование:", 100);
    edtCredentialsKind =
        ui.RefEdit("edtCredentialsKind",
                   "Вид полномочия:", {"CREDENTIALS_KIND", "ID", "CAPTION", "", &product::CredentialsKindStore()});
}

void TCredentialsDocumentForm::FormShow(vcl::TObject* Sender)
{
    FIsNewCredential = GetIsNew();
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(FIsNewCredential ? static_cast<vcl::TWinControl*>(edtNumberEdit) : edtNameEdit);
}

std::string TCredentialsDocumentForm::GetFormCaption()
{
    return FIsNewCredential ? SNewCredentials : SEditCredentials;
}

void TCredentialsDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    FIsNewCredential = GetIsNew();
    edtNumberEdit->SetAsInteger(rtl::StrToInt64Def(Element.getAttribute("CODE"), 0));
    edtNameEdit->SetText(Element.getAttribute("CAPTION"));
    if (!product::CredentialsKindStore().Active())
        product::CredentialsKindStore().Open(); // the kind's caption is shown from it
    const std::int64_t kind = rtl::StrToInt64Def(Element.getAttribute("CREDENTIALS_KIND_ID"), 0);
    edtCredentialsKind->SetKeyValue(rtl::Variant(static_cast<long long>(kind)));
}

void TCredentialsDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CODE", std::to_string(edtNumberEdit->AsInteger()));
    Element.setAttribute("CAPTION", edtNameEdit->Text());
    Element.setAttribute("CREDENTIALS_KIND_ID",
                         edtCredentialsKind->IsEmpty() ? std::string() : rtl::VarToStr(edtCredentialsKind->KeyValue()));
}

void TCredentialsDocumentForm::Save()
{
    const std::int64_t before = ID();
    if (FIsNewCredential)
        SetID(edtNumberEdit->AsInteger());
    try {
        SaveRecord(FIsNewCredential);
    } catch (...) {
        SetID(before); // a refused credential is as it was
        throw;
    }
    FIsNewCredential = false;
    if (Visible())
        ShowFormCaption();
}

KADREF_REGISTER_OBJECT_CLASS(TCredentialsDocument);

} // namespace organizations
