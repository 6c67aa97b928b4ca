/*
 * Moves a territory between its XML record and the card's controls, and refuses input that breaks
 * the code and budget level rules. XMLToForm remembers the parent in FParentID, which has no
 * editable control; FormToXML and Paste write it back, and FormShow turns it into a name for the
 * disabled ParentEdit. Reference keys pass through KeyOf on the way in and KeyText on the way out,
 * so an empty choice is Null in the edit and empty text in the record.
 */
#include "books/organizations/TerritoryDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/product/RegisterStores.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

namespace {

// The key of the record's attribute: Null when it is empty or 0.
rtl::Variant KeyOf(const xml::Element& Element, const char* Name)
{
    // "17" gives 17, while "", "0" and non-numeric text all give Null, so the reference edit shows
    // no choice instead of a key 0.
    const std::int64_t id = rtl::StrToInt64Def(Element.getAttribute(Name), 0);
    return id == 0 ? rtl::Variant::Null() : rtl::Variant(static_cast<long long>(id));
}

// The budget levels, whose names the level edit shows.
nucpack::TNDataStore& BudgLevelStore()
{
    return product::ClientDM().Store("BUDGLEVEL");
}

std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

} // namespace

TTerritoryDocumentForm::TTerritoryDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("TerritoryDocumentForm");
    SetCaption("Территория");
    cdsTerritory = deskpack::AddDataSet(*this, "cdsTerritory", TerritoryBookStore());
    deskpack::TFormBuilder ui(*this, this);
    ParentEdit = ui.Edit("ParentEdit", "Вышестоящая территория:");
    ParentEdit->SetColor(vcl::clBtnFace);
    ParentEdit->SetReadOnly(true);
    ParentEdit->SetEnabled(false);
    NameEdit = ui.Edit("NameEdit", "Название:", 100);
    NameEdit->OnExit = deskpack::Bind(this, &TTerritoryDocumentForm::NameEditExit);
    edtIMNS = ui.RefEdit("edtIMNS", "ИМНС:", {"IMNS", "ID", "DESCRIPTION", "", &product::ImnsStore()});
    edtOkato = ui.Edit("edtOkato", "ОКТМО:", 11);
    edtOKTMO = ui.Edit("edtOKTMO", "ОКАТО:", 11);
    CodeEdit = ui.Edit("CodeEdit", "Код:", TerritoryCodeWidth);
    CodeEdit->OnKeyPress = deskpack::Bind(this, &TTerritoryDocumentForm::CodeEditKeyPress);
    edtBudgLevel =
        ui.RefEdit("edtBudgLevel", "Уровень бюджета:", {"BUDGLEVEL", "ID", "CAPTION", "", &BudgLevelStore()});
}

void TTerritoryDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // A missing or empty PARENT_ID reads as 0, the top level. This must be kept here, since saving
    // and pasting rely on it.
    FParentID = rtl::StrToInt64Def(Element.getAttribute("PARENT_ID"), 0);
    NameEdit->SetText(Element.getAttribute("CAPTION"));
    if (!product::ImnsStore().Active())
        product::ImnsStore().Open(); // the inspectorate's name is shown from it
    edtIMNS->SetKeyValue(KeyOf(Element, "IMNS_ID"));
    edtOkato->SetText(Element.getAttribute("OKATO"));
    CodeEdit->SetText(Element.getAttribute("CODE"));
    // Opened before the key is set, because the edit takes the level's name from this store.
    if (!BudgLevelStore().Active())
        BudgLevelStore().Open();
    edtBudgLevel->SetKeyValue(KeyOf(Element, "BUDGLEVEL_ID"));
    edtOKTMO->SetText(Element.getAttribute("OKTMO"));
}

void TTerritoryDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // For a top-level territory the attribute is removed and not written as "0"; XMLToForm reads
    // its absence back as 0.
    if (FParentID > 0)
        Element.setAttribute("PARENT_ID", std::to_string(FParentID));
    else
        Element.removeAttribute("PARENT_ID");
    Element.setAttribute("CAPTION", NameEdit->Text());
    Element.setAttribute("IMNS_ID", KeyText(*edtIMNS));
    Element.setAttribute("OKATO", edtOkato->Text());
    Element.setAttribute("CODE", CodeEdit->Text());
    Element.setAttribute("BUDGLEVEL_ID", KeyText(*edtBudgLevel));
    Element.setAttribute("OKTMO", edtOKTMO->Text());
}

void TTerritoryDocumentForm::Paste(xml::Element& Element)
{
    // The parent is replaced before the base class handles the record, so the base never works
    // with the parent of the copied territory.
    if (FParentID > 0)
        Element.setAttribute("PARENT_ID", std::to_string(FParentID));
    else
        Element.removeAttribute("PARENT_ID");
    TStdDocumentForm::Paste(Element);
}

void TTerritoryDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(NameEdit);
    std::string parent;
    // A parent that can't be found leaves the box blank, as the top level does; the card still
    // opens and FParentID is unchanged.
    if (FParentID != 0) {
        cdsTerritory->Open();
        if (cdsTerritory->Locate("ID", rtl::Variant(static_cast<long long>(FParentID))))
            parent = cdsTerritory->FieldByName("CAPTION").AsString();
        cdsTerritory->Close();
    }
    ParentEdit->SetText(parent);
}

std::string TTerritoryDocumentForm::GetFormCaption()
{
    // SEditTerritory ends with an opening quote, so the closing one is added after the name.
    return GetIsNew() ? std::string(SNewTerritory) : SEditTerritory + NameEdit->Text() + "\"";
}

void TTerritoryDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // Moves the focus to the faulty control, then throws; the checks below therefore stop at the
    // first failure, and their order decides which message the user sees.
    const auto refuse = [this](vcl::TWinControl* Control, const char* Message) {
        SetActiveControl(Control);
        throw nucpack::ENError(Message, nucpack::NERR_INPUT);
    };
    if (NameEdit->Text().empty())
        refuse(NameEdit, STerritoryNoName);
    // The ОКТМО code is read as a whole number (-1 counts as none); the
    // ОКАТО code is checked by its length only.
    const std::string oktmo = edtOkato->Text();
    if (!oktmo.empty() && rtl::StrToInt64Def(oktmo, -1) == -1)
        refuse(edtOkato, SBadOktmo);
    // Being a number is not enough: "12345678" passes with 8 characters, "123456789" is refused
    // with 9. The length is taken after trimming, and an empty field is allowed.
    if (const int length = rtl::Length(rtl::Trim(oktmo)); !oktmo.empty() && length != 11 && length != 8)
        refuse(edtOkato, SOktmoLength);
    if (!edtOKTMO->Text().empty() && rtl::Length(rtl::Trim(edtOKTMO->Text())) != 11)
        refuse(edtOKTMO, SOkatoLength);
    // The level is optional unless the current budget is a planning one.
    if (product::ExpenseDM().IsPlanningBudget() && edtBudgLevel->IsEmpty())
        refuse(edtBudgLevel, SPlanningNeedsBudgLevel);
}

void TTerritoryDocumentForm::NameEditExit(vcl::TObject*)
{
    // A name made of spaces becomes empty here, which Validate then refuses.
    NameEdit->SetText(rtl::Trim(NameEdit->Text()));
}

void TTerritoryDocumentForm::CodeEditKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    // Control characters go too, Ctrl+V among them: nothing is pasted.
    if (!((Key >= U'0' && Key <= U'9') || Key == U'-'))
        Key = 0;
}

KADREF_REGISTER_OBJECT_CLASS(TTerritoryDocument);

} // namespace organizations
