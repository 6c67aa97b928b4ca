/*
 * Pairs a budget picked through a reference edit with the integer key of a remote budget. Loading
 * fills both edits from attributes of the XML element, the check refuses either one left empty,
 * and saving writes both back. Captions for the reference edit come from the store that the list
 * window's lookup also uses.
 */
#include "books/execution/IncAdminBudgetTuneDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/FormBuilder.h"

namespace execution {

TIncAdminBudgetTuneDocumentForm::TIncAdminBudgetTuneDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("IncAdminBudgetTuneDocumentForm");
    SetCaption("Настройка бюджета для репликации проводок");

    deskpack::TFormBuilder ui(*this, this);
    edtBudget = ui.RefEdit("edtBudget", {"lblBudget", "Бюджет:", &lblBudget},
                           {.RefName = "BUDGET",
                            .KeyField = "ID",
                            .ResultField = "CAPTION",
                            .RefParams = {},
                            .LookupStore = &IncAdminBudgetsStore()});
    neDstBudget =
        ui.Add<controls::TQzNumEdit>("neDstBudget", {"lblDstBudget", "Ключ удаленного бюджета:", &lblDstBudget});
    neDstBudget->SetKind(controls::TQzNumKind::nkInteger);
    // Starts with no text instead of a number, since Validate tests the text for being empty.
    neDstBudget->SetAsString("");
}

void TIncAdminBudgetTuneDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    nucpack::TNDataStore& budgets = IncAdminBudgetsStore();
    // The store is shared, so it may be open already. If not, it is opened before the edit gets a
    // key to look up.
    if (!budgets.Active())
        budgets.Open();
    const std::string budget = Element.getAttribute("BUDGET_ID");
    // An empty attribute becomes a Null key, not a key of empty text; "15" is passed on as it is.
    edtBudget->SetKeyValue(budget.empty() ? rtl::Variant::Null() : rtl::Variant(budget));
    neDstBudget->SetAsString(Element.getAttribute("DST_BUDGET_ID"));
}

void TIncAdminBudgetTuneDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    // The budget is tested before the remote key, so its message comes first when both are empty.
    if (edtBudget->IsEmpty())
        deskpack::RefuseInput(*this, nullptr, SIncAdminNoBudget, deskpack::TRefusal::Exception);
    if (neDstBudget->Text().empty())
        deskpack::RefuseInput(*this, nullptr, SIncAdminNoDstBudget, deskpack::TRefusal::Exception);
}

void TIncAdminBudgetTuneDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("BUDGET_ID", rtl::VarToStr(edtBudget->KeyValue()));
    Element.setAttribute("DST_BUDGET_ID", neDstBudget->GetAsString());
}

KADREF_REGISTER_OBJECT_CLASS(TIncAdminBudgetTuneDocument);

KADREF_REGISTER_REFERENCE_NAME("INC_ADMIN_BUDGET_TUNE", "IncAdminBudgetTuneDocument");

} // namespace execution
