// The book of posting-replication budget settings: its list window, over a
// store of its own, and its module object.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"

namespace execution {

// The book's reference name.
inline constexpr const char* IncAdminBudgetTuneRefName = "INC_ADMIN_BUDGET_TUNE";
// The budgets of the expense data module (the budget of a setting is shown
// by their caption).
nucpack::TNDataStore& IncAdminBudgetsStore();

class TIncAdminBudgetTuneListForm : public deskpack::TStdListForm {
public:
    explicit TIncAdminBudgetTuneListForm(vcl::TComponent* AOwner = nullptr);

    // The list's own store: provider "INC_ADMIN_BUDGET_TUNE", pages of 100.
    nucpack::TNDataStore* str;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsBUDGET_ID;
    nucpack::TNField* cdsbudget_caption;
    nucpack::TNField* cdsDST_BUDGET_ID;
};

using TIncAdminBudgetTuneModule = deskpack::TListModule<TIncAdminBudgetTuneListForm, IncAdminBudgetTuneRefName>;

} // namespace execution
