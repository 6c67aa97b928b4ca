// The linear classifier list: a list of budget classification codes over the
// book's store, with copying codes into other budgets of the year and
// deleting them there.
#pragma once

#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/ActnList.h"

#include <string>

namespace classification {

// The selector of budgets the other-budget operations ask for.
inline constexpr const char* BudgetCodeSelectName = "BUDGETCODESELECT";

class TfrmBudgCodeLinearForm : public deskpack::TStdListForm {
public:
    explicit TfrmBudgCodeLinearForm(vcl::TComponent* AOwner = nullptr);
    ~TfrmBudgCodeLinearForm() override;

    // Browsing lists mark several rows; a list for choosing follows the
    // framework.
    bool IsMultiselect() override;
    // The chosen keys as the marked rows' keys (see GetSelectedKeys).
    rtl::Variant GetSelectedRows() override;

    // The list works on another store (the reference object's) instead of
    // its own; before Init.
    void UseStore(nucpack::TNDataStore& Store);

    // The key field's values of the marked rows in the order of the marks
    // (multi-selection with marks), else the current row's key.
    rtl::Variant GetSelectedKeys();
    // Asks for the budgets, then sends one BUDGETCODECOPY per key with the
    // action; refreshes the list. Cancelled: nothing is sent.
    void CopyCodesToOtherBudgets(const std::string& Action);

    // Handlers.
    void CopyOtherBudgetActionExecute(vcl::TObject* Sender);
    void DeleteOtherBudgetActionExecute(vcl::TObject* Sender);
    void RowActionUpdate(vcl::TObject* Sender);

    // The list's store: its own, or the one UseStore gave.
    nucpack::TNDataStore* str;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsBUDGET_ID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsDESCRIPTION;
    vcl::TAction* CopyOtherBudgetAction;
    vcl::TAction* DeleteOtherBudgetAction;

protected:
    // The store's key field: the first of its index fields ("ID").
    std::string KeyFieldName() const;
    // The VERSION text of the store row whose ID is the key ("" when none).
    std::string VersionOfKey(const rtl::Variant& Key) const;
    // The keys as a list (a single value as a list of one).
    static rtl::VariantArray KeyList(const rtl::Variant& Keys);
    // The host object name of the window's object.
    std::string ObjName() const;
    // The child name of the window's object.
    std::string ObjChildName() const;

private:
    nucpack::TNDataStore FOwnStore;
};

} // namespace classification
