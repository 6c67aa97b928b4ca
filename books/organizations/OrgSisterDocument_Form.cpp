#include "books/organizations/OrgSisterDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/OrgStores.h"
#include "platform/nucpack/NucXML.h"

namespace organizations {

TfrmOrgSisterDocument::TfrmOrgSisterDocument(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("frmOrgSisterDocument");
    SetCaption("Обособленное подразделение");
    // The row goes back to the organization card, never to the server.
    SetSaveToServer(false);
    SetNewCaption(SNewOrgSister);
    SetEditCaption(SEditOrgSister);
    SetViewCaption(SViewOrgSister);

    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("ORG_ID", nucpack::ftLargeint);
    str_Doc->AddField("SISTER_ID", nucpack::ftLargeint, 0, true);
    str_Doc->AddField("TYPE_SISTER", nucpack::ftLargeint);
    cds_Doc_->FieldByName("SISTER_ID").SetDisplayLabel("Обособленное подразделение");
    cds_Doc_->FieldByName("TYPE_SISTER").SetDisplayLabel("Тип");

    deskpack::TFormBuilder ui(*this, this);
    edtSister =
        ui.Add<deskpack::TDBReferenceEdit>("edtSister", {"lblSister", "Обособленное подразделение:", &lblSister});
    edtSister->SetRefName("ORG");
    edtSister->SetLookupStore(&product::OrgStore());
    edtSister->SetDataSource(cds_Doc_);
    edtSister->SetDataField("SISTER_ID");
    cbTypeSister = ui.Combo("cbTypeSister", {"lblTypeSister", "Тип:", &lblTypeSister},
                            {"филиал", "представительство", "обособленное структурное подразделение"});
}

void TfrmOrgSisterDocument::XMLToForm(xml::Element& Element)
{
    // A kind the list does not offer refuses the row before anything is read.
    const int type = nucpack::GetListIndexAttr(Element, "TYPE_SISTER", cbTypeSister->Items().Count());
    TStdSimpleDocDBForm::XMLToForm(Element);
    cbTypeSister->SetItemIndex(type);
}

void TfrmOrgSisterDocument::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
    Element.setAttribute("TYPE_SISTER", cbTypeSister->ItemIndex());
}

KADREF_REGISTER_OBJECT_CLASS(TOrgSisterDocument);
KADREF_REGISTER_REFERENCE_NAME("ORG_SISTER", "OrgSisterDocument");

} // namespace organizations
