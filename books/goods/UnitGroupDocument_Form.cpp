/*
 * Builds the unit group card on a data-bound base. The constructor declares the fields of the
 * document store and data set, then ties the name and description edits to them through ds_Doc, so
 * these two need no copying code here. The parent group is the exception: XMLToForm puts it by
 * hand into a reference editor that only displays it.
 */
#include "books/goods/UnitGroupDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/product/ProductDM.h"

namespace goods {

TfrmUnitGroupDocumentForm::TfrmUnitGroupDocumentForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("frmUnitGroupDocumentForm");
    SetCaption(SUnitGroupCardCaption);
    SetNewCaption(SNewUnitGroup);
    // The store's fields come first, then the data set's fields of the same names, then the
    // controls that refer to them by name.
    str_Doc->AddField("ID", nucpack::ftLargeint);
    str_Doc->AddField("VERSION", nucpack::ftLargeint);
    str_Doc->AddField("PARENT_ID", nucpack::ftLargeint);
    str_Doc->AddField("CAPTION", nucpack::ftString, 255);
    str_Doc->AddField("DESCRIPTION", nucpack::ftString, 255);
    str_Doc->SetKeyFields("ID");
    // No edit is bound to these three fields; they accompany the record as keys and version.
    for (const char* name : {"ID", "VERSION", "PARENT_ID"})
        cds_Doc_->AddField(name, nucpack::fkData, nucpack::ftLargeint);
    nucpack::TNField& caption = cds_Doc_->AddField("CAPTION", nucpack::fkData, nucpack::ftString);
    caption.SetDisplayLabel("Наименование");
    // The name is made mandatory on the data set field; this form has no Validate of its own.
    caption.SetRequired(true);
    cds_Doc_->AddField("DESCRIPTION", nucpack::fkData, nucpack::ftString).SetDisplayLabel("Описание");

    deskpack::TFormBuilder ui(*this, this);
    lblCaption = ui.Add<controls::TQzFieldLabel>("lblCaption");
    edtCaption = ui.Add<controls::TQzDBEdit>("edtCaption");
    // Equals the size of CAPTION in the store above, so the two limits must change together. The
    // same holds for the description.
    edtCaption->SetMaxLength(255);
    edtCaption->SetDataSource(ds_Doc);
    edtCaption->SetDataField("CAPTION");
    // The label is given no text here, only the same data binding as its edit.
    lblCaption->SetDataSource(ds_Doc);
    lblCaption->SetDataField("CAPTION");
    lblCaption->SetFocusControl(edtCaption);

    edtParent = ui.RefEdit("edtParent", {"lblParent", "Группа единиц измерения:", &lblParent},
                           {.RefName = UnitGroupRefName,
                            .KeyField = "ID",
                            .ResultField = "CAPTION",
                            .RefParams = {},
                            .LookupStore = &product::ClientDM().UnitGroups()});
    // The parent changes only by dragging in the tree.
    edtParent->SetReadOnly(true);
    // The button-face colour marks the editor as display only, and without a tab stop the Tab key
    // passes from the name to the description.
    edtParent->SetColor(vcl::clBtnFace);
    edtParent->SetTabStop(false);

    lblDescr = ui.Add<controls::TQzFieldLabel>("lblDescr");
    edtDescr = ui.Add<controls::TQzDBEdit>("edtDescr");
    edtDescr->SetMaxLength(255);
    edtDescr->SetDataSource(ds_Doc);
    edtDescr->SetDataField("DESCRIPTION");
    lblDescr->SetDataSource(ds_Doc);
    lblDescr->SetDataField("DESCRIPTION");
    lblDescr->SetFocusControl(edtDescr);
}

void TfrmUnitGroupDocumentForm::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
}

void TfrmUnitGroupDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdSimpleDocDBForm::XMLToForm(Element);
    // edtParent is not bound to ds_Doc, so its key is set here once the base has loaded the
    // record. An empty PARENT_ID becomes Null.
    const std::string parent = Element.getAttribute("PARENT_ID");
    edtParent->SetKeyValue(parent.empty() ? rtl::Variant::Null() : rtl::Variant(parent));
}

std::string TfrmUnitGroupDocumentForm::GetFormCaption()
{
    // The record is tested first, so GetIsNew() is asked only when there is one.
    if (Record().isNull() || GetIsNew())
        return SNewUnitGroup;
    return SEditUnitGroup;
}

void TfrmUnitGroupDocumentForm::SetDefaultValues()
{
    TStdSimpleDocDBForm::SetDefaultValues();
}

KADREF_REGISTER_OBJECT_CLASS(TUnitGroupDocument);
// The tree registers the same name for its module and its reference; the second argument tells the
// three apart.
KADREF_REGISTER_REFERENCE_NAME("UNIT_GROUP", "UnitGroupDocument");

} // namespace goods
