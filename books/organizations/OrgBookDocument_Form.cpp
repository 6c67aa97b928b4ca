#include "books/organizations/OrgBookDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/OrgStores.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/Exceptions.h"

namespace organizations {

namespace {

// The key of the record's attribute: Null when it is empty.
rtl::Variant KeyOf(const xml::Element& Element, const char* Name)
{
    const std::string value = Element.getAttribute(Name);
    return value.empty() ? rtl::Variant::Null() : rtl::Variant(value);
}

} // namespace

TOrgBookDocumentForm::TOrgBookDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgBookDocumentForm");
    SetCaption("Привязка книг к организации");
    deskpack::TFormBuilder ui(*this, this);
    edtCaption =
        ui.RefEdit("edtCaption", "Заголовок:", {"ORGBOOKCAPT", "ID", "CAPTION", "", &product::OrgBookCaptionStore()});
    edtOrg = ui.RefEdit("edtOrg", "Организация:", {"ORG", "ID", "CAPTION", "", &product::OrgStore()});
    edtBook = ui.RefEdit("edtBook", "Бухгалтерская книга:", {"ACCBOOK", "ID", "CAPTION", "", &product::AccBookStore()});
}

void TOrgBookDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtCaption);
}

void TOrgBookDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // The edits show the texts of their keys from these stores.
    for (deskpack::TReferenceEdit* edit : {edtCaption, edtOrg, edtBook})
        if (!edit->LookupStore()->Active())
            edit->LookupStore()->Open();
    edtCaption->SetKeyValue(KeyOf(Element, "BOOK_CAPTION_ID"));
    edtOrg->SetKeyValue(KeyOf(Element, "ORG_ID"));
    edtBook->SetKeyValue(KeyOf(Element, "ACCBOOK_ID"));
}

void TOrgBookDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("BOOK_CAPTION_ID", RefEditKeyText(*edtCaption));
    Element.setAttribute("ORG_ID", RefEditKeyText(*edtOrg));
    Element.setAttribute("ACCBOOK_ID", RefEditKeyText(*edtBook));
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
}

void TOrgBookDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    const std::pair<deskpack::TReferenceEdit*, const char*> checks[] = {
        {edtCaption, SOrgBookNoTitle}, {edtOrg, SOrgBookNoOrg}, {edtBook, SOrgBookNoBook}};
    for (const auto& [edit, message] : checks)
        if (edit->IsEmpty()) {
            SetActiveControl(edit);
            throw rtl::Exception(message);
        }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgBookDocument);

} // namespace organizations
