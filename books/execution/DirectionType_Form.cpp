/*
 * Shows one expense-obligation type on a card and moves its values between the record's XML
 * element and the edits. XMLToForm fills the edits from the element's attributes, Validate refuses
 * a blank description, and FormToXML writes the attributes back together with the current budget.
 * The parent type is looked up in the same store that serves the book's reference object, and it
 * can only be viewed here.
 */
#include "books/execution/DirectionType_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Controls.h"

namespace execution {

TDirectionTypeForm::TDirectionTypeForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("DirectionTypeForm");
    SetCaption("Тип расходного обязательства");

    deskpack::TFormBuilder ui(*this, this);
    edtCode = ui.Add<vcl::TMaskEdit>("edtCode", {"lblCode", "Код типа документа:", &lblCode});
    // Up to ten digits, each optional, with a space shown for an unfilled place.
    edtCode->SetEditMask("9999999999;1; ");
    edtCode->SetMaxLength(10);
    edtOrgName = ui.Edit("edtOrgName", {"lblOrgName", "Название гос. органа, издающего документ:", &lblOrgName}, 255);
    edtDescription = ui.Edit("edtDescription", {"lblDescription", "Тип документа:", &lblDescription}, 255);
    edtParentType = ui.RefEdit("edtParentType", {"lblParentType", "Родительский тип:", &lblParentType},
                               {.RefName = "DIRECTIONTYPE",
                                .KeyField = "ID",
                                .ResultField = "DESCRIPTION",
                                .RefParams = "MULTISELECT=1",
                                .LookupStore = &DirectionTypeStore()});
    // The parent comes with the record only.
    edtParentType->SetReadOnly(true);
    edtParentType->SetColor(vcl::clBtnFace);
}

void TDirectionTypeForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtCode->SetText(Element.getAttribute("CODE"));
    edtOrgName->SetText(Element.getAttribute("ORGNAME"));
    edtDescription->SetText(Element.getAttribute("DESCRIPTION"));
    nucpack::TNDataStore& types = DirectionTypeStore();
    // The parent's key is resolved through this store, so it is opened before the key is set; a
    // store that is already open is left as it is.
    if (!types.Active())
        types.Open();
    // A top-level type has no parent: its empty attribute becomes a Null key, not a key of empty
    // text, and FormToXML turns an empty edit back into an empty attribute.
    const std::string parent = Element.getAttribute("PARENT_ID");
    edtParentType->SetKeyValue(parent.empty() ? rtl::Variant::Null() : rtl::Variant(parent));
}

void TDirectionTypeForm::Validate()
{
    TStdDocumentForm::Validate();
    // A description of spaces only counts as empty. No control is passed with this refusal.
    if (rtl::Trim(edtDescription->Text()).empty())
        deskpack::RefuseInput(*this, nullptr, SDirectionTypeNoDescription, deskpack::TRefusal::Exception);
}

void TDirectionTypeForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("CODE", edtCode->Text());
    Element.setAttribute("ORGNAME", edtOrgName->Text());
    Element.setAttribute("DESCRIPTION", edtDescription->Text());
    // The budget is taken from the session, not from the loaded element, so saving puts the type
    // into the current budget.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    Element.setAttribute("PARENT_ID",
                         edtParentType->IsEmpty() ? std::string() : rtl::VarToStr(edtParentType->KeyValue()));
}

KADREF_REGISTER_OBJECT_CLASS(TDirectionTypeDocument);

} // namespace execution
