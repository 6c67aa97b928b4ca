/*
 * Builds the unit of measure card and moves a record between XML attributes and the controls.
 * XMLToForm fills the controls and FormToXML writes the same four attributes back. FormShow
 * settles the planning mode and whether the card is for viewing only; Validate later relies on
 * that planning mode to decide if a group is required.
 */
#include "books/goods/UnitDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/PlanningUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"

namespace goods {

TUnitDocumentForm::TUnitDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("UnitDocumentForm");
    SetCaption(SUnitCardCaption);
    deskpack::TFormBuilder ui(*this, this);
    eUnitName = ui.Edit("eUnitName", {"lblUnitName", "Наименование: ", &lblUnitName}, 50);
    mDescription = ui.Memo("mDescription", {"lblDescription", "Описание:", &lblDescription}, 256);
    eGroup = ui.RefEdit("eGroup", {"GroupLabel", "Группа", &GroupLabel},
                        {.RefName = "UNIT_GROUP",
                         .KeyField = "ID",
                         .ResultField = "CAPTION",
                         .RefParams = {},
                         .LookupStore = &product::ClientDM().UnitGroups()});
    edtOkei = ui.Edit("edtOkei", {"lblOkei", "Код ОКЕИ: ", &lblOkei}, 4);
}

void TUnitDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    eUnitName->SetText(Element.getAttribute("NAME"));
    // CAPTION holds the description and NAME the unit's name, so the pairing here must match the
    // one in FormToXML.
    mDescription->SetText(Element.getAttribute("CAPTION"));
    const std::string group = Element.getAttribute("UNITGROUP_ID");
    // An empty attribute becomes a Null key, so a unit without a group is not looked up by an
    // empty string.
    eGroup->SetKeyValue(group.empty() ? rtl::Variant::Null() : rtl::Variant(group));
    edtOkei->SetText(Element.getAttribute("OKEI"));
}

void TUnitDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("NAME", eUnitName->Text());
    Element.setAttribute("CAPTION", mDescription->Text());
    Element.setAttribute("UNITGROUP_ID", rtl::VarToStr(eGroup->KeyValue()));
    Element.setAttribute("OKEI", edtOkei->Text());
}

std::string TUnitDocumentForm::GetFormCaption()
{
    // A negative ID gives the caption for a new unit. Otherwise the caption ends with the text now
    // in the name box, not the stored name.
    if (ID() < 0)
        return SNewUnit;
    return std::string(SEditUnit) + eUnitName->Text();
}

void TUnitDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(eUnitName);
    // A new unit starts in group 0, whatever key XMLToForm set before.
    if (GetIsNew())
        eGroup->SetKeyValue(rtl::Variant(0));
    // Kept in a field so that Validate asks for a group only when its editor was visible.
    FPlanningFull = frame::IsPlanningFull();
    GroupLabel->SetVisible(FPlanningFull);
    eGroup->SetVisible(FPlanningFull);
    // A unit of another installation opens for viewing only. New units are exempt because their ID
    // need not carry the prefix yet: -1 / 1000000000 gives 0.
    if (!IsOwnUnitRecord(ID()) && !GetIsNew())
        SetCurMode(deskpack::cmView);
}

void TUnitDocumentForm::Validate()
{
    // Trimming refuses a name made only of spaces. The focus moves before the throw, which leaves
    // the user on the field to fill.
    if (rtl::Trim(eUnitName->Text()).empty()) {
        SetActiveControl(eUnitName);
        throw nucpack::ENError(SUnitNameRequired, nucpack::NERR_INPUT);
    }
    // Tests the text shown in the editor, not its key.
    if (FPlanningFull && rtl::Trim(eGroup->Text()).empty()) {
        SetActiveControl(eGroup);
        throw nucpack::ENError(SUnitGroupRequired, nucpack::NERR_INPUT);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TUnitDocument);

} // namespace goods
