/*
 * Edits a permission type together with the set of expense-form kinds it applies to. In the record
 * the kinds are rows in a container element, and in the card they are one comma-separated key, so
 * XMLToForm joins the rows and FormToXML splits the key again. A stored record that arrives
 * without the container is loaded by its ID first, under a flag that stops this from repeating.
 * Validate requires a caption, at least one kind and an account kind.
 */
#include "books/execution/PermissionTypeDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"

namespace execution {

TPermissionTypeDocumentForm::TPermissionTypeDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PermissionTypeDocumentForm");
    SetCaption("Тип разрешения");
    SetNewCaption(SNewPermissionType);
    SetEditCaption(SEditPermissionType);

    deskpack::TFormBuilder ui(*this, this);
    edtCaption = ui.Edit("edtCaption", {"lblCaption", "Наименование:", &lblCaption}, 100);
    edtDescription = ui.Memo("edtDescription", {"lblDescription", "Описание:", &lblDescription}, 255);
    edtDescription->SetWantReturns(false);
    // MULTISELECT=1 is passed to the book so that several kinds can be chosen; their keys come
    // back as one value, separated by commas.
    edtEstkind =
        ui.RefEdit("edtEstkind", {"lblEstkind", "Тип бланка расходов:", &lblEstkind},
                   {.RefName = "ESTKIND", .KeyField = "ID", .ResultField = "CAPTION", .RefParams = "MULTISELECT=1"});
    // The order of the items matters, because the item index is what gets stored as ACCOUNT_TYPE:
    // 0 for the first, 1 for the second.
    cmbAccountType = ui.Combo("cmbAccountType", {"lblAccountType", "Вид счета:", &lblAccountType},
                              {SAccountTypeOffBudget, SAccountTypeBudget});
    edtRemark = ui.Memo("edtRemark", {"lblRemark", "Комментарий:", &lblRemark}, 255);
}

void TPermissionTypeDocumentForm::XMLToForm(xml::Element& Element)
{
    // A stored type given as a list row comes without its kinds: its stored
    // record, so that the card shows them and saving keeps them.
    if (!FReadingStored && !GetIsNew() && !IsCopy() && !Element.childByName(PermissionEstimateTag)) {
        // If Load comes back into this method, the flag sends it past this branch. A stored record
        // that has no container at all is then shown as it is, not loaded again without end.
        FReadingStored = true;
        try {
            Load(ID());
        } catch (...) {
            // Cleared on failure too, otherwise the next row given to this card would skip the
            // load and be shown without its kinds.
            FReadingStored = false;
            throw;
        }
        FReadingStored = false;
        // The given element is left unread, since filling the card from it would wipe the kinds
        // just loaded.
        return;
    }
    TStdDocumentForm::XMLToForm(Element);
    deskpack::ReadTextAttrs(Element, {{"CAPTION", edtCaption}, {"DESCRIPTION", edtDescription}, {"REMARK", edtRemark}});
    // A record without a kind of account (a new one) reads as the first kind.
    std::int64_t accountType = 0;
    // Text that is no number counts as 0, like a missing value.
    if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("ACCOUNT_TYPE")), accountType))
        accountType = 0;
    cmbAccountType->SetItemIndex(static_cast<int>(accountType));

    std::string kinds;
    if (xml::Element container = Element.childByName(PermissionEstimateTag)) {
        for (const xml::Element& row : container.childNodes()) {
            if (row.nameView() != PermissionEstimateTag)
                continue;
            // The comma goes in only between keys: rows with 3 and 7 give "3,7", and a single row
            // gives "3".
            if (!kinds.empty())
                kinds += ',';
            kinds += row.getAttribute("ESTKIND_ID");
        }
    }
    // Without rows the key is null, not an empty string, so the edit counts as empty.
    edtEstkind->SetKeyValue(kinds.empty() ? rtl::Variant::Null() : rtl::Variant(kinds));
}

void TPermissionTypeDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(edtCaption);
}

void TPermissionTypeDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    using deskpack::TRefusal;
    if (rtl::Trim(edtCaption->Text()).empty())
        deskpack::RefuseInput(*this, edtCaption, SPermissionTypeNoCaption, TRefusal::Exception);
    if (edtEstkind->IsEmpty() || rtl::Trim(rtl::VarToStr(edtEstkind->KeyValue())).empty())
        deskpack::RefuseInput(*this, edtEstkind, SPermissionTypeNoEstkind, TRefusal::Exception);
    // An index below 0 means that no item is selected.
    if (cmbAccountType->ItemIndex() < 0)
        deskpack::RefuseInput(*this, cmbAccountType, SPermissionTypeNoAccountType, TRefusal::Exception);
}

void TPermissionTypeDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    const std::string kinds = edtEstkind->IsEmpty() ? std::string() : rtl::VarToStr(edtEstkind->KeyValue());
    // The record carries its kinds once: a container read before is replaced.
    while (xml::Element old = Element.childByName(PermissionEstimateTag))
        Element.removeChild(old);
    xml::Document doc;
    xml::Element container = Element.appendChild(doc.createElement(PermissionEstimateTag));
    // Keys are trimmed and blank pieces dropped, so "3, 7" gives one row for 3 and one for 7. With
    // no keys the container is still written, but empty.
    for (const std::string& id : rtl::SplitList(kinds, ',')) {
        const std::string key = rtl::Trim(id);
        if (key.empty())
            continue;
        xml::Element row = container.appendChild(doc.createElement(PermissionEstimateTag));
        row.setAttribute("ESTKIND_ID", key);
    }
    Element.setAttribute("CAPTION", edtCaption->Text());
    Element.setAttribute("DESCRIPTION", edtDescription->Text());
    // The record itself also carries the joined keys, untrimmed, beside the rows made from them.
    Element.setAttribute("ESTKIND_ID", kinds);
    Element.setAttribute("ACCOUNT_TYPE", std::to_string(cmbAccountType->ItemIndex()));
    Element.setAttribute("REMARK", edtRemark->Text());
}

KADREF_REGISTER_OBJECT_CLASS(TPermissionTypeDocument);

KADREF_REGISTER_REFERENCE_NAME("PERMISSION_TYPE", "PermissionTypeDocument");

} // namespace execution
