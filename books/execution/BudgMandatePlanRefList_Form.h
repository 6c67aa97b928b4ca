// The mandate-planning book: its list window, showing the rows of the
// current budget, and its module object.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace execution {

// The book's reference name.
inline constexpr const char* BudgMandatePlanRefRefName = "BUDGMANDATEPLANREF";
// The rows of every budget, in the client data module.
nucpack::TNDataStore& BudgMandatePlanRefStore();

class TBudgMandatePlanRefListForm : public deskpack::TStdListForm {
public:
    explicit TBudgMandatePlanRefListForm(vcl::TComponent* AOwner = nullptr);

    // Keeps a row accepted so far when it belongs to the current budget.
    void cdsFilterRecord(nucpack::TNDataSet* DataSet, bool& Accept);
    // The KES code laid out by its code mask.
    void cdsKES_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);

    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsBUDGET_ID;
    nucpack::TNField* cdsKES_CODE;
    nucpack::TNField* cdsKOEFF;
    nucpack::TNField* cdsDESCRIPTION;
};

using TBudgMandatePlanRefModule = deskpack::TListModule<TBudgMandatePlanRefListForm, BudgMandatePlanRefRefName>;

} // namespace execution
