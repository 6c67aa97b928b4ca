/*
 * Edits one entity record: XMLToForm fills the controls from the element's attributes, and
 * FormToXML writes them back. Parent and territory are held as keys in reference editors whose
 * names come from two shared stores, so those stores must be open before the keys are set.
 * Validate uses the same entity store to keep the tree free of cycles. The two territory codes are
 * display only: they are looked up again whenever the territory changes and are never written to
 * the record.
 */
#include "books/classification/PpoDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/nucpack/NucTreeUtils.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Controls.h"

namespace classification {

namespace {

// Turns an attribute into a numeric key: "17" gives 17, while an empty or non-numeric text gives
// -1.
rtl::Variant NumberKey(const xml::Element& Element, const char* Name)
{
    return rtl::Variant(static_cast<long long>(rtl::StrToInt64Def(Element.getAttribute(Name), -1)));
}

// An empty editor is written as an empty text, not as -1.
std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

} // namespace

TPpoDocumentForm::TPpoDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PpoDocumentForm");
    SetCaption("Публично - правовое образование");
    deskpack::TFormBuilder ui(*this, this);
    edtCode = ui.Edit("edtCode", {"lblCode", "Код:", &lblCode}, 11);
    NameEdit = ui.Edit("NameEdit", {"lblName", "Н&аименование:", &lblName}, 100);
    PpoEdit = ui.RefEdit("PpoEdit", {"lblPpo", "Вышестоящее публично-правовое образование:", &lblPpo},
                         {.RefName = PpoRefName,
                          .KeyField = "ID",
                          .ResultField = "CAPTION",
                          .RefParams = "",
                          .LookupStore = &PpoTreeStore()});
    edtTerritory = ui.RefEdit("edtTerritory", {"lblTerritory", "Принадлежность к территории:", &lblTerritory},
                              {.RefName = "TERRITORY",
                               .KeyField = "ID",
                               .ResultField = "CAPTION",
                               .RefParams = "",
                               .LookupStore = &product::TerritoryStore()});
    edtTerritory->OnChange = deskpack::BindShowingErrors(this, &TPpoDocumentForm::edtTerritoryChange);
    edtOKATO = ui.Edit("edtOKATO", {"lblOKATO", "ОКТМО:", &lblOKATO}, 100);
    edtOKTMO = ui.Edit("edtOKTMO", {"lblOKTMO", "ОКАТО:", &lblOKTMO}, 100);
    // These fields mirror the chosen territory, so typing is blocked and the colour shows it.
    for (vcl::TEdit* edit : {edtOKATO, edtOKTMO}) {
        edit->SetReadOnly(true);
        edit->SetColor(vcl::cl3DLight);
    }
}

void TPpoDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    PpoEdit->SetClientObject(Obj);
}

void TPpoDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    edtCode->SetText(Element.getAttribute("CODE"));
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    for (nucpack::TNDataStore* store : {&PpoTreeStore(), &product::TerritoryStore()})
        if (!store->Active())
            store->Open(); // the names are shown from them
    PpoEdit->SetKeyValue(NumberKey(Element, "PARENT_ID"));
    edtTerritory->SetKeyValue(NumberKey(Element, "TERRITORY_ID"));
    // A new record is placed under the root, overriding any PARENT_ID just read from the element.
    if (GetIsNew())
        PpoEdit->SetKeyValue(rtl::Variant(0LL));
    ShowTerritoryCodes();
}

void TPpoDocumentForm::FormToXML(xml::Element& Element)
{
    // The attributes are removed first because setting an existing attribute keeps its old
    // position. Removing and adding them again puts them last, in the order below.
    TStdDocumentForm::FormToXML(Element);
    // The book's attributes in their order, after the framework's.
    for (const char* name : {"CAPTION", "PARENT_ID", "TERRITORY_ID", "CODE"})
        Element.removeAttribute(name);
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("PARENT_ID", KeyText(*PpoEdit));
    Element.setAttribute("TERRITORY_ID", KeyText(*edtTerritory));
    Element.setAttribute("CODE", edtCode->Text());
}

std::int64_t TPpoDocumentForm::ParentID() const
{
    // Returns -1 for no parent, which keeps it distinct from 0, the root's ID.
    return PpoEdit->IsEmpty() ? -1 : rtl::VarToInt64Def(PpoEdit->KeyValue(), -1);
}

void TPpoDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    const auto refuse = [this](const char* Message) {
        deskpack::RefuseInput(*this, nullptr, Message, deskpack::TRefusal::Exception);
    };
    // The root, ID 0, is the one record allowed to have no parent.
    if (ID() != 0 && PpoEdit->IsEmpty())
        refuse(SPpoNoParent);
    if (rtl::Trim(NameEdit->Text()).empty())
        refuse(SPpoNoName);
    // A root without a parent passes, since -1 differs from 0.
    if (ParentID() == ID())
        refuse(SPpoSelfParent);
    // Looks for the chosen parent beneath this record. If entity 5 has child 8, choosing 8 as the
    // parent of 5 is refused: the two would hang from each other and the branch would lose its
    // link to the root.
    if (nucpack::Nuctreeutils::IsDescendant(PpoTreeStore(), ParentID(), ID()))
        refuse(SPpoLowerParent);
    // A key that names no territory (-1 of a record read without one) is
    // no territory either.
    if (edtTerritory->IsEmpty() || edtTerritory->Text().empty())
        refuse(SPpoNoTerritory);
}

std::string TPpoDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string("Новое публично - правовое образование")
                      : "Редактирование публично - правового образования " + NameEdit->Text();
}

void TPpoDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(NameEdit);
}

void TPpoDocumentForm::ShowTerritoryCodes()
{
    nucpack::TNDataStore& territories = product::TerritoryStore();
    // An open store is read again, so the codes reflect its current contents each time they are
    // shown.
    if (territories.Active())
        territories.Refresh();
    else
        territories.Open();
    // Both texts start empty, so a missing territory or an unknown key clears the codes of the
    // previous choice.
    std::string okato, oktmo;
    // The text is tested as well as the key because a key such as -1 fills the editor without
    // naming a territory.
    if (!edtTerritory->Text().empty() && !edtTerritory->IsEmpty()) {
        const int row = deskpack::FindStoreRow(
            territories, "ID", rtl::Variant(static_cast<long long>(rtl::VarToInt64Def(edtTerritory->KeyValue(), 0))));
        if (row >= 0) {
            okato = territories.GetAsString(row, "OKATO");
            oktmo = territories.GetAsString(row, "OKTMO");
        }
    }
    edtOKATO->SetText(okato);
    edtOKTMO->SetText(oktmo);
}

void TPpoDocumentForm::edtTerritoryChange(vcl::TObject*)
{
    ShowTerritoryCodes();
}

KADREF_REGISTER_OBJECT_CLASS(TPpoDocument);

} // namespace classification
