/*
 * Edits the card of a domain: its name and its parent in the domain tree. XMLToForm fills the two
 * edits from the element's CAPTION and PARENT_ID, Validate refuses incomplete input, and FormToXML
 * writes the same two attributes back. The parent edit looks its captions up in the shared tree
 * store, which is opened on the first reading if needed.
 */
#include "books/classification/DomenDocument_Form.h"

#include "platform/deskpack/FormBuilder.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace classification {

// A missing or non-numeric attribute gives -1, while "12" gives 12, so the caller always gets a
// number and never Null.
rtl::Variant TreeParentKey(const xml::Element& Element, const char* Name)
{
    return rtl::Variant(static_cast<long long>(rtl::StrToInt64Def(Element.getAttribute(Name), -1)));
}

TDomenDocumentForm::TDomenDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("DomenDocumentForm");
    SetCaption("Домен");
    deskpack::TFormBuilder ui(*this, this);
    NameEdit = ui.Edit("NameEdit", {"lblName", "Н&аименование:", &lblName}, 100);
    DomenEdit = ui.RefEdit("DomenEdit", {"lblDomen", "Вышестоящий домен:", &lblDomen},
                           {.RefName = DomenRefName,
                            .KeyField = "ID",
                            .ResultField = "CAPTION",
                            .RefParams = "",
                            .LookupStore = &DomenTreeStore()});
}

void TDomenDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    DomenEdit->SetClientObject(Obj);
}

void TDomenDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    if (!DomenTreeStore().Active())
        DomenTreeStore().Open(); // the parent's name is shown from it
    DomenEdit->SetKeyValue(TreeParentKey(Element, "PARENT_ID"));
    // Comes after the key from the element and overrides it: a new card starts under the parent
    // with key 0, whatever PARENT_ID said.
    if (GetIsNew())
        DomenEdit->SetKeyValue(rtl::Variant(0LL));
}

void TDomenDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The book's attributes in their order, after the framework's.
    for (const char* name : {"CAPTION", "PARENT_ID"})
        Element.removeAttribute(name);
    Element.setAttribute("CAPTION", NameEdit->Text());
    // No parent is written as an empty attribute, whereas ParentID reports the same state as -1.
    Element.setAttribute("PARENT_ID", DomenEdit->IsEmpty() ? std::string() : rtl::VarToStr(DomenEdit->KeyValue()));
}

std::int64_t TDomenDocumentForm::ParentID() const
{
    return DomenEdit->IsEmpty() ? -1 : rtl::VarToInt64Def(DomenEdit->KeyValue(), -1);
}

void TDomenDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // The card whose ID is 0 may go without a parent; with any other ID an empty parent is
    // refused.
    if (ID() != 0 && DomenEdit->IsEmpty())
        deskpack::RefuseInput(*this, nullptr, SDomenNoParent, deskpack::TRefusal::Exception);
    // Trimming serves only this test: a name of blanks is refused, but FormToXML writes an
    // accepted name with its outer blanks.
    if (rtl::Trim(NameEdit->Text()).empty())
        deskpack::RefuseInput(*this, nullptr, SDomenNoName, deskpack::TRefusal::Exception);
}

std::string TDomenDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string("Новый домен") : "Редактирование домена " + std::to_string(ID());
}

void TDomenDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(NameEdit);
}

} // namespace classification
