// The book of sources of changes of budget assignments and limits: its card
// (code, name, type, and the expense or source budget line of the type)
// and its document object.
#pragma once

#include "books/execution/AssignSourceList_Form.h"
#include "platform/controls/QzCtrls.h"
#include "platform/controls/QzDBCtrls.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/product/CoordinateForm.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace execution {

inline constexpr const char* SNewAssignSource = "Новый источник изменения ассигнований и лимитов";
inline constexpr const char* SEditAssignSource = "Редактирование источника изменения ассигнований и лимитов";
// Refusals of the card's checks.
inline constexpr const char* SAssignSourceNoCode = "Введите код источника";
inline constexpr const char* SAssignSourceNoDescription = "Введите наименование источника";
inline constexpr const char* SAssignSourceNoEstimate = "Введите бланк расходов";
// The profiles of the two sides.
inline constexpr const char* ExpenseSideProfile = "EXPENSE_KBK";
inline constexpr const char* SourceSideProfile = "SOURCE_LINE";
// The budget children of the card and the profiles of their keys.
inline constexpr const char* ExpenseBudgetChild = "ZuzIziduvRef";
inline constexpr const char* SourceBudgetChild = "SrcBudgetRef";
inline constexpr const char* ExpenseLineKey = "#EXPENSE_LINE";
inline constexpr const char* SourceLineKey = "#SOURCE_LINE";

class TAssignSourceDocumentForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TAssignSourceDocumentForm(vcl::TComponent* AOwner = nullptr);

    void AfterConstruction() override;
    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    void Validate() override;
    void FormShow(vcl::TObject* Sender) override;
    // A new record: AS_TYPE 2 (other) unless the element says otherwise.
    void SetDefaultValues() override;

    // A budget child's choice (event 0 from "ZuzIziduvRef" or
    // "SrcBudgetRef") is taken into the line; other events of theirs are
    // ignored.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // "Бюджет": the budget lines of the side, the card's line preselected.
    void ZuzIziduvViewActionExecute(vcl::TObject* Sender);
    void SrcBudgetViewActionExecute(vcl::TObject* Sender);
    // "Инфо": the information window of the side's budget line (its key
    // with "0" for a coordinate not given). Always enabled.
    void ZuzIziduvInfoActionExecute(vcl::TObject* Sender);
    void SrcBudgetInfoActionExecute(vcl::TObject* Sender);

    // Locks the side of the type and unlocks the other (both for "other").
    void rgTypeClick(vcl::TObject* Sender);
    // Locked: the side's values reset to their defaults and its controls
    // read only; unlocked: editable, values kept.
    void LockExpenseSide(bool Lock);
    void LockSourceSide(bool Lock);

    vcl::TLabel* lblCode;
    controls::TQzDBEdit* edtCode;
    vcl::TLabel* lblDescription;
    controls::TQzDBMemo* edtDescription;
    vcl::TRadioGroup* rgType;
    controls::TQzGroupBox* gbExpense;
    vcl::TLabel* lblEstimate;
    deskpack::TDBReferenceEdit* cmb_Estimate;
    vcl::TLabel* lblRecipient;
    deskpack::TDBReferenceEdit* cmb_Recipient;
    product::TCoordinateForm* ExpCoordinateForm;
    controls::TQzGroupBox* gbSource;
    product::TCoordinateForm* SrcCoordinateForm;
    vcl::TAction* ZuzIziduvViewAction;
    vcl::TAction* SrcBudgetViewAction;
    vcl::TAction* ZuzIziduvInfoAction;
    vcl::TAction* SrcBudgetInfoAction;

private:
    void EditDoc();
    void ViewBudget(const char* ChildName, const char* RefName, const std::string& Params, const char* KeyProfile);
};

using TAssignSourceDocument = deskpack::TCardDocument<TAssignSourceDocumentForm, AssignSourceRefName>;

} // namespace execution
