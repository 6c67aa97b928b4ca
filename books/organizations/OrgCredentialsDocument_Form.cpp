#include "books/organizations/OrgCredentialsDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

namespace {

std::int64_t IdAttr(const xml::Element& Element, const char* Name)
{
    return rtl::StrToInt64Def(rtl::Trim(Element.getAttribute(Name)), 0);
}

} // namespace

TOrgCredentialsDocumentForm::TOrgCredentialsDocumentForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("OrgCredentialsDocumentForm");
    SetCaption("Полномочие");
    // The row goes back to the organization card, never to the server.
    SetSaveToServer(false);
    SetNewCaption(SNewOrgCredential);
    SetEditCaption(SEditOrgCredential);
    SetViewCaption(SViewOrgCredential);

    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("ACCEPTED", nucpack::ftString, 1, true);
    str_Doc->AddField("CREDENTIALS_ID", nucpack::ftLargeint, 0, true);
    str_Doc->AddField("CREDENTIALS_ORG_ID", nucpack::ftLargeint);
    str_Doc->AddField("BEGIN_DATE", nucpack::ftDate, 0, true);
    str_Doc->AddField("END_DATE", nucpack::ftDate);
    cds_Doc_->FieldByName("ACCEPTED").SetDisplayLabel("Переданные");
    cds_Doc_->FieldByName("CREDENTIALS_ID").SetDisplayLabel("Код");
    cds_Doc_->FieldByName("CREDENTIALS_ORG_ID").SetDisplayLabel("Организация");
    cds_Doc_->FieldByName("BEGIN_DATE").SetDisplayLabel("Дата начала");
    cds_Doc_->FieldByName("END_DATE").SetDisplayLabel("Дата окончания");
    cds_Doc_->AddField("credentialsCaption", nucpack::fkCalculated, nucpack::ftString)
        .SetDisplayLabel("Наименование полномочия");
    cds_Doc_->OnCalcFields = deskpack::Bind(this, &TOrgCredentialsDocumentForm::cds_Doc_CalcFields);

    deskpack::TFormBuilder ui(*this, this);
    chkAccepted = ui.CheckBox("chkAccepted", "Переданные");
    chkAccepted->OnClick = deskpack::Bind(this, &TOrgCredentialsDocumentForm::chkAcceptedClick);
    edtCredentials = ui.Add<deskpack::TDBReferenceEdit>("edtCredentials", {"lblCredentials", "Код:", &lblCredentials});
    edtCredentials->SetRefName("CREDENTIALS");
    edtCredentials->SetResultFieldName("CODE");
    edtCredentials->SetLookupStore(&product::QEL2StdDM().Store("CREDENTIALS"));
    edtCredentials->SetDataSource(cds_Doc_);
    edtCredentials->SetDataField("CREDENTIALS_ID");
    edtCredentialsCaption = ui.Add<controls::TQzDBEdit>(
        "edtCredentialsCaption", {"lblCredentialsCaption", "Наименование полномочия:", &lblCredentialsCaption});
    edtCredentialsCaption->SetDataSource(ds_Doc);
    edtCredentialsCaption->SetDataField("credentialsCaption");
    edtCredentialsCaption->SetReadOnly(true);
    edtCredentialsCaption->SetColor(vcl::clBtnFace);
    edtCredentialsOrg = ui.Add<deskpack::TDBReferenceEdit>("edtCredentialsOrg",
                                                           {"lblCredentialsOrg", "Организация:", &lblCredentialsOrg});
    edtCredentialsOrg->SetRefName("ORG");
    edtCredentialsOrg->SetLookupStore(&product::OrgStore());
    edtCredentialsOrg->SetDataSource(cds_Doc_);
    edtCredentialsOrg->SetDataField("CREDENTIALS_ORG_ID");
    edtBeginDate = ui.Add<nucpack::TNDBDateEdit>("edtBeginDate", {"lblBeginDate", "Дата начала:", &lblBeginDate});
    edtBeginDate->SetDataSource(cds_Doc_);
    edtBeginDate->SetDataField("BEGIN_DATE");
    edtEndDate = ui.Add<nucpack::TNDBDateEdit>("edtEndDate", {"lblEndDate", "Дата окончания:", &lblEndDate});
    edtEndDate->SetDataSource(cds_Doc_);
    edtEndDate->SetDataField("END_DATE");
}

void TOrgCredentialsDocumentForm::SetDefaultValues()
{
    nucpack::TNField& accepted = DocField("ACCEPTED");
    if (accepted.IsNull())
        accepted.SetAsString("0");
}

void TOrgCredentialsDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdSimpleDocDBForm::XMLToForm(Element);
    FOrgID = IdAttr(Element, "ORG_ID");
    FLineRowId = IdAttr(Element, "LineRowId");
    FReading = true;
    chkAccepted->SetChecked(DocField("ACCEPTED").AsString() == "1");
    FReading = false;
    ShowCounterpartState();
}

void TOrgCredentialsDocumentForm::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
    Element.setAttribute("LineRowId", FLineRowId);
}

void TOrgCredentialsDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdSimpleDocDBForm::FormShow(Sender);
    ShowCounterpartState();
}

void TOrgCredentialsDocumentForm::ShowCounterpartState()
{
    edtCredentialsOrg->SetReadOnly(!chkAccepted->Checked() || InputDisabled());
}

void TOrgCredentialsDocumentForm::chkAcceptedClick(vcl::TObject*)
{
    if (FReading)
        return;
    // Unticking drops the counterpart that could be chosen until now.
    if (!chkAccepted->Checked() && !edtCredentialsOrg->ReadOnly())
        edtCredentialsOrg->Clear();
    if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
        cds_Doc_->Edit();
    DocField("ACCEPTED").SetAsString(chkAccepted->Checked() ? "1" : "0");
    ShowCounterpartState();
}

void TOrgCredentialsDocumentForm::cds_Doc_CalcFields(nucpack::TNDataSet* DataSet)
{
    nucpack::TNField& credential = DataSet->FieldByName("CREDENTIALS_ID");
    DataSet->FieldByName("credentialsCaption")
        .SetAsString(credential.IsNull() ? std::string()
                                         : product::QEL2StdDM().LookupText(
                                               "CREDENTIALS", rtl::StrToInt64Def(credential.AsString(), 0), "CAPTION"));
}

void TOrgCredentialsDocumentForm::Validate()
{
    TStdSimpleDocDBForm::Validate();
    if (chkAccepted->Checked())
        deskpack::RequireField(edtCredentialsOrg, "Организация");
    nucpack::TNField& begin = DocField("BEGIN_DATE");
    nucpack::TNField& end = DocField("END_DATE");
    if (!end.IsNull() && end.AsDateTime() < begin.AsDateTime()) {
        SetActiveControl(edtEndDate);
        throw nucpack::ENError(SCredentialEndBeforeBegin, nucpack::NERR_INPUT);
    }
    nucpack::TNField& counterpart = DocField("CREDENTIALS_ORG_ID");
    if (!counterpart.IsNull() && rtl::StrToInt64Def(counterpart.AsString(), 0) == FOrgID) {
        SetActiveControl(edtCredentialsOrg);
        throw nucpack::ENError(SCredentialOwnOrg, nucpack::NERR_INPUT);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgCredentialsDocument);
KADREF_REGISTER_REFERENCE_NAME("ORG_CREDENTIALS", "OrgCredentialsDocument");

} // namespace organizations
