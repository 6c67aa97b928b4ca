/*
 * Lists the settings from a store owned by the window and shows the budget of each by its caption,
 * looked up in a store of the expense data module. The constructor binds the list's data set
 * first, then has the budget store made, and adds the fields last, because the lookup field refers
 * to that store by name.
 */
#include "books/execution/IncAdminBudgetTuneList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/product/ProductDM.h"

namespace execution {

nucpack::TNDataStore& IncAdminBudgetsStore()
{
    // The lookup in the constructor below asks for the same name "Budget", so the two have to
    // change together.
    return product::ExpenseDM().Store("Budget", deskpack::TableStore("BUDGET", {{"CAPTION", nucpack::ftString, 255}}));
}

TIncAdminBudgetTuneListForm::TIncAdminBudgetTuneListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("IncAdminBudgetTuneListForm");
    SetCaption("Настройка бюджетов для репликации проводок");
    // The form is the owner and frees it, so each window has rows of its own.
    str = new nucpack::TNDataStore(this);
    str->SetName("str");
    deskpack::TableStore("INC_ADMIN_BUDGET_TUNE",
                         {{"BUDGET_ID", nucpack::ftLargeint}, {"DST_BUDGET_ID", nucpack::ftLargeint}}, 100)(*str);
    cds->SetDataStore(str);

    // The budgets' store is made with its fields before the lookup opens it.
    IncAdminBudgetsStore();
    AddFields({
        deskpack::Field(cdsID, "ID", "Ключ").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        deskpack::Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").NoColumn(),
        deskpack::Lookup(cdsbudget_caption, "budget_caption", "Бюджет", "BUDGET_ID",
                         &product::ExpenseDM().LookupSet("Budget"), "CAPTION")
            .Size(100),
        deskpack::Field(cdsDST_BUDGET_ID, "DST_BUDGET_ID", "Ключ удаленного бюджета"),
    });
}

KADREF_REGISTER_OBJECT_CLASS(TIncAdminBudgetTuneModule);

KADREF_REGISTER_REFERENCE_NAME("INC_ADMIN_BUDGET_TUNE", "IncAdminBudgetTuneModule");

} // namespace execution
