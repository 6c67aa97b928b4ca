// The host's own dialogs for the processors the books ask for: a date with
// an optional ground ("DATEGROUNDCONFIRM") and a choice of other budgets of
// the year ("BUDGETCODESELECT"). Each is a modal window that answers one
// <PARAMS .../> element when it closes with OK.
#pragma once

#include "host/Processors.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostapp {

// The refusal of OK while a required date is empty.
inline constexpr const char* SDateRequired = "Заполните поле \"Дата\"";
// The refusal of OK while no budget is ticked.
inline constexpr const char* SNoBudgetChosen = "Выберите хотя бы один бюджет";

// The date confirmation. Its parameter text is one PARAMS element:
// DATE_FIELD_NAME (the answer's attribute, "DATE" when absent),
// INPUT_FORM_CAPTION (the caption), NOT_SHOW_DESCRIPTION_FIELD="1" (no
// ground), DATE_REQUIRED="1" (OK refused on an empty date). Text that is no
// such element raises EConvertError.
class TDateGroundConfirmDialog : public vcl::TForm {
public:
    explicit TDateGroundConfirmDialog(const TProcessValues& Values);

    // <PARAMS {DATE_FIELD_NAME}="dd.mm.yyyy" [DESCRIPTION="..."]/>
    std::string ParamsXML() const;
    // OK: the checks, then closes with mrOk; a refusal keeps it open.
    void OKButtonClick(vcl::TObject* Sender);

    vcl::TLabel* lblDate;
    nucpack::TNDateEdit* edtDate;
    vcl::TLabel* lblDescription;
    vcl::TMemo* edtDescription;
    vcl::TButton* OKButton;
    vcl::TButton* CancelButton;

private:
    std::string FDateFieldName = "DATE";
    bool FDateRequired = false;
};

// The budgets of the current budget's year except the current one, to tick
// several; the answer lists the ticked ones.
class TBudgetCodeSelectDialog : public vcl::TForm {
public:
    explicit TBudgetCodeSelectDialog(const TProcessValues& Values);

    // <PARAMS BUDGET_ID_LIST="13,14"/>
    std::string ParamsXML() const;
    void OKButtonClick(vcl::TObject* Sender);

    const std::vector<std::int64_t>& BudgetIDs() const { return FBudgetIDs; }

    vcl::TLabel* lblBudgets;
    vcl::TCheckListBox* lstBudgets;
    vcl::TButton* OKButton;
    vcl::TButton* CancelButton;

private:
    std::vector<std::int64_t> FBudgetIDs; // per item
};

} // namespace hostapp
