#include "books/organizations/OrgBudgetDetDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"

namespace organizations {

namespace {

std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

} // namespace

TOrgBudgetDetDocumentForm::TOrgBudgetDetDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgBudgetDetDocumentForm");
    SetCaption("Реквизиты организации в бюджете");
    SetNewCaption(SNewOrgBudgetDet);
    SetEditCaption(SEditOrgBudgetDet);

    deskpack::TFormBuilder ui(*this, this);
    edtBudget = ui.RefEdit("edtBudget", {"lblBudget", "Бюджет:", &lblBudget},
                           {"BUDGET", "ID", "CAPTION", {}, &deskpack::StdDM().Budget()});
    edtCodeFK = ui.Edit("edtCodeFK", {"lblCodeFK", "Код организации в УФК:", &lblCodeFK}, 50);
    edtCodeFO = ui.Edit("edtCodeFO", {"lblCodeFO", "Код организации в ФО:", &lblCodeFO}, 50);
    edtKadm =
        ui.RefEdit("edtKadm", {"lblKadm", "Код адм. подчиненности:", &lblKadm}, {"KADM", "CODE", "CODE", {}, nullptr});
    edtManager = ui.RefEdit("edtManager", {"lblManager", "Код вышестоящего ГРБС (РБС):", &lblManager},
                            {"ORG", "ID", "NAME", "ROLEMASK=32770", nullptr});
    for (vcl::TControl* hidden : {static_cast<vcl::TControl*>(edtKadm), static_cast<vcl::TControl*>(lblKadm),
                                  static_cast<vcl::TControl*>(edtManager), static_cast<vcl::TControl*>(lblManager)})
        hidden->SetVisible(false);
}

void TOrgBudgetDetDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // The edit shows the budget's name from it.
    if (nucpack::TNDataStore& budgets = deskpack::StdDM().Budget(); !budgets.Active())
        budgets.SetActive(true);
    edtBudget->SetKeyValue(rtl::Variant(Element.getAttribute("BUDGET_ID")));
    edtCodeFK->SetText(Element.getAttribute("CODE_FK"));
    edtCodeFO->SetText(Element.getAttribute("CODE_FO"));
    edtKadm->SetValue(rtl::Variant(Element.getAttribute("KADM_CODE")), Element.getAttribute("KADM_CODE"));
    edtManager->SetKeyValue(rtl::Variant(Element.getAttribute("MANAGER_ID")));
}

void TOrgBudgetDetDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("BUDGET_ID", KeyText(*edtBudget));
    Element.setAttribute("CODE_FK", rtl::Trim(edtCodeFK->Text()));
    Element.setAttribute("CODE_FO", rtl::Trim(edtCodeFO->Text()));
    Element.setAttribute("KADM_CODE", KeyText(*edtKadm));
    Element.setAttribute("MANAGER_ID", KeyText(*edtManager));
}

void TOrgBudgetDetDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtCodeFK->Text()).empty()) {
        SetActiveControl(edtCodeFK);
        throw nucpack::ENError(SNoCodeFK, nucpack::NERR_INPUT);
    }
    if (edtBudget->IsEmpty()) {
        SetActiveControl(edtBudget);
        throw nucpack::ENError(SNoBudget, nucpack::NERR_INPUT);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgBudgetDetDocument);

} // namespace organizations
