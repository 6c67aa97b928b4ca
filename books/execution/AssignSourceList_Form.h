// The book of sources of changes of budget assignments and limits: its list
// window (of the current budget, by type), the reference's budget filter,
// and the module and reference objects.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/ExtCtrls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace execution {

// The book's reference name.
inline constexpr const char* AssignSourceRefName = "ASSIGN_SOURCE";
// The store both the book and its planning variant show.
nucpack::TNDataStore& AssignSourceStore();

// The kinds of source, by AS_TYPE.
inline constexpr const char* SAssignSourceByExpenses = "балансировка по расходам";
inline constexpr const char* SAssignSourceBySources = "балансировка по источникам";
inline constexpr const char* SAssignSourceOther = "прочее";
// The type filter's item of every type.
inline constexpr int AssignSourceAllTypes = 3;

// NEED_BUDGET=1 limits the rows to the current budget; otherwise none.
class TAssignSourceFilter : public deskpack::TFilter {
public:
    explicit TAssignSourceFilter(const std::string& Params) { Restore(Params); }
    void Restore(const std::string& Params);
    // With a budget, only its rows (BUDGET_ID 0 when not a number).
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::int64_t BudgetID = -1;
};

class TAssignSourceListForm : public deskpack::TStdListForm {
public:
    explicit TAssignSourceListForm(vcl::TComponent* AOwner = nullptr);
    ~TAssignSourceListForm() override;

    // Adds the profile columns, then opens the list.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;

    // The type filter is restored to "все" by act_RestoreFilterExecute,
    // not cleared.
    bool IsControlClearable(vcl::TControl* Control) override;

    // ---- new virtual operation
    // The coordinates of "EXPENSE_LINE" and "SOURCE_LINE" as fields and
    // columns.
    virtual void InitProfileColumns();

    // Rows of the current budget of the type chosen (any with "все").
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    void cdsTYPEGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    // "все", then the framework's restoring of the filter.
    void act_RestoreFilterExecute(vcl::TObject* Sender);

    nucpack::TNField *cdsID, *cdsVERSION, *cdsBUDGET_ID, *cdsDESCRIPTION, *cdsCODE, *cdsTYPE;
    vcl::TRadioGroup* rgType;

protected:
    TAssignSourceListForm(vcl::TComponent* AOwner, const char* DescriptionLabel);

private:
    class TRowFilter;
    std::unique_ptr<TRowFilter> FRowFilter;
    bool FProfileColumns = false;
};

using TAssignSourceModule = deskpack::TListModule<TAssignSourceListForm, AssignSourceRefName>;

class TAssignSourceReference final
    : public deskpack::TListReference<TAssignSourceListForm, AssignSourceRefName, AssignSourceStore> {
public:
    using TListReference::TListReference;
    // A TAssignSourceFilter of the call parameters.
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace execution
