// The books of sources of changes of budget assignments by revenues and by
// sources of financing: the revenue book's list window (the other book's
// derives from it), the filter both references use, and the revenue book's
// module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdListForm.h"

#include <cstdint>
#include <memory>
#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* SourceIndocRefName = "SOURCE_INDOC";
// The revenue book's store in the client data module.
nucpack::TNDataStore& SourceIndocStore();

// The rows of one budget (the current one), or of all with MULTIBUDGET=1.
class TSourceSrcdocFilter : public deskpack::TFilter {
public:
    explicit TSourceSrcdocFilter(const std::string& Params);
    // The budget becomes the current one; MULTIBUDGET=1 lifts the limit (-1).
    void Restore(const std::string& Params);
    // With a budget, only its rows (BUDGET_ID 0 when not a number).
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::int64_t BudgetID = -1;
};

class TSourceIndocListForm : public deskpack::TStdListForm {
public:
    explicit TSourceIndocListForm(vcl::TComponent* AOwner = nullptr);
    ~TSourceIndocListForm() override;

    // "MULTISELECT=1" anywhere in the parameter text lets several rows be
    // chosen, "MULTIBUDGET=1" anywhere shows the rows of every budget; then
    // the list opens.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // Rows of the current budget, or every row with all budgets on.
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);

    bool AllBudgets() const { return FAllBudgets; }

    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsCODE, *cdsDESCRIPTION, *cdsBUDGET_LU;

protected:
    TSourceIndocListForm(vcl::TComponent* AOwner, nucpack::TNDataStore& Store, const std::string& Caption);

private:
    std::unique_ptr<deskpack::TMethodFilter<TSourceIndocListForm>> FRowFilter;
    bool FAllBudgets = false;
};

using TSourceIndocModule = deskpack::TListModule<TSourceIndocListForm, SourceIndocRefName>;

class TSourceIndocReference final
    : public deskpack::TListReference<TSourceIndocListForm, SourceIndocRefName, SourceIndocStore> {
public:
    using TListReference::TListReference;
    // A TSourceSrcdocFilter of the call parameters.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace execution
