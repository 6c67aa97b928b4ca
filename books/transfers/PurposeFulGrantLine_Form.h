// The paying and receiving lines of earmarked transfers: a line links the
// budget that provides a transfer (its sender and the expense codes it pays
// from) with the budget that receives it (its receiver and the income codes
// it books to). Each budget keeps its own card of the line: the receiving
// card belongs to the receiving budget, the paying card to the paying one;
// the card's own budget is the current budget and cannot be typed into.
//
// The own side's coordinates may be picked from the own budget's lines (the
// "Бюджет" button of the own group); a chosen counterpart organization picks
// the counterpart budget of its PPO when that is plain; saving checks the
// codes, the budgets, their years and PPOs.
#pragma once

#include "books/transfers/PurposeFulGrantClassificationFrame.h"

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdSimpleDocDBForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>

namespace transfers {

inline constexpr const char* PurposeFulGrantAimsRefName = "PURPOSEFULGRANT_AIMS";

inline constexpr const char* SRecLineCaption = "Строка получения МБТ";
inline constexpr const char* SPayLineCaption = "Строка предоставления МБТ";
inline constexpr const char* SLineNoAccess = "Нет доступа к строке МБТ";
inline constexpr const char* SLineBudgetsEqual = "Предоставляющий бюджет и получающий бюджет совпадают.";
inline constexpr const char* SLineYearsDiffer =
    "Финансовый год предоставляющего бюджета  не совпадает с финансовым годом получающего бюджета.";
inline constexpr const char* SLinePposEqual = "ППО предоставляющего и получающего бюджета совпадают. Продолжить?";
inline constexpr const char* SLineSenderPpo =
    "ППО организации-отправителя и предоставляющего бюджета не совпадают. Продолжить?";
inline constexpr const char* SLineReceiverPpo =
    "ППО организации-получателя и получающего бюджета не совпадают. Продолжить?";

// The budget-line books the own side picks from.
inline constexpr const char* IncBudgetRefName = "INCBUDGET";
inline constexpr const char* IncBudgetChild = "IncBudgetRef";
inline constexpr const char* IncBudgetProfile = "#INCOME_KBK_WO_FSD";
inline constexpr const char* EstimateRefName = "ESTIMATE";
inline constexpr const char* ZuzIziduvChild = "ZuzIziduvRef";
inline constexpr const char* ZuzIziduvProfile = "#EXPENSE_KBK_ONLY";

// "Необходимо заполнить поле "X"".
std::string LineCodeRequired(const std::string& Caption);

class TPurposeFulGrantLineForm : public deskpack::TStdSimpleDocDBForm {
public:
    explicit TPurposeFulGrantLineForm(vcl::TComponent* AOwner = nullptr);
    ~TPurposeFulGrantLineForm() override;

    // The store's fields, the paying frame's coordinates, the receiving
    // frame's, then LINE_TYPE.
    void FormToXML(xml::Element& Element) override;
    // The store's fields, the access check, both frames, the transfer's name.
    void XMLToForm(xml::Element& Element) override;
    // The eight checks in their order; the first failure stops the save.
    void Validate() override;

    // ---- new virtual operations, in slot order
    // The organization whose access governs the card (the sender).
    virtual std::int64_t GetAccessOrgID();
    // Prepares both frames for the card's side.
    virtual void InitFrames() = 0;
    // LINE_TYPE: "0" receiving, "1" paying.
    virtual std::string GetLineType() = 0;
    // The budget of the organization's PPO into the empty budget edit: with
    // one or two budgets of the PPO in the current year, the first one
    // unless it is the current budget (then the next; a single budget is
    // taken even when it is the current one); nothing otherwise.
    virtual void PickBudgetByPPO(deskpack::TDBReferenceEdit* OrgEdit, deskpack::TDBReferenceEdit* BudgetEdit);
    // Binds the card to its object under PURPOSEFULGRANT_AIMS, then the
    // frames and the budget books' year.
    virtual void Init(host::IClientObject* Obj);
    using TStdSimpleDocDBForm::Init;

    // An existing line of an organization the user may only view switches
    // the card to view mode (unless it is read-only already); one the user
    // has no access to is refused in any mode.
    void CheckOrgAccess();
    // The organization's KADM_CODE (from the edit's reference, else from the
    // organizations store) into the code edit, when the edit has a value.
    void FillAdminCode(deskpack::TDBReferenceEdit* OrgEdit, product::TIBCodeEdit* AdminEdit);
    // The card takes no input (view mode or disabled input).
    bool IsReadOnlyCard() const;

    // ---- field changes
    void cds_Doc_PAY_IDChange(nucpack::TNField* Sender);
    void cds_Doc_REC_IDChange(nucpack::TNField* Sender);
    void cds_Doc_PURPOSEFULGRANT_IDChange(nucpack::TNField* Sender);

    // ---- parts
    vcl::TLabel* lblPurposefulGrant;
    deskpack::TDBReferenceEdit* edtPurposefulGrant;
    vcl::TLabel* lblPurposefulGrantCaption;
    vcl::TEdit* edtPurposefulGrantCaption;
    vcl::TGroupBox* gbPay;
    vcl::TLabel* lblPayBudget;
    deskpack::TDBReferenceEdit* edtPayBudget;
    vcl::TLabel* lblPay;
    deskpack::TDBReferenceEdit* edtPay;
    TPurposeFulGrantPayClassificationFrame* frPayClassification;
    vcl::TGroupBox* gbRec;
    vcl::TLabel* lblRecBudget;
    deskpack::TDBReferenceEdit* edtRecBudget;
    vcl::TLabel* lblRec;
    deskpack::TDBReferenceEdit* edtRec;
    TPurposeFulGrantRecClassificationFrame* frRecClassification;

protected:
    // A budget-line picker of the own side.
    struct TLinePicker {
        const char* RefName;
        const char* ChildName;
        const char* Profile;
        const char* ExtraParams; // after the profile key
        const char* GrantParam;  // the transfer filter, when the card has a transfer
        product::TIBClassificationFrame* Frame;
    };
    // Opens the picker (made once, with the then-current coordinates and
    // transfer), preselecting the own frame's line.
    void OpenLinePicker(const TLinePicker& Picker);
    // The picker's parameter text for the card's present state.
    std::string LinePickerParams(const TLinePicker& Picker);
    // The picker's reply: event 0 from its child while the card takes input
    // puts the chosen line's coordinates into the own frame and gives the
    // reference to TakeOrganizations; true when the sender was the picker.
    bool TakeLine(const TLinePicker& Picker, host::IClientObject* Sender, std::uint32_t Event);
    // The organizations a chosen line names, into the card's empty edits.
    virtual void TakeOrganizations(host::IReference& Reference) = 0;
    // Sets an empty organization field from a field of the chosen line.
    void TakeOrganization(host::IReference& Reference, const char* LineField, const char* DocField);
    // The field of the current row as a 64-bit number (0 when empty).
    std::int64_t DocInt(const char* Field);
    // Puts the row into edit mode when it browses.
    void EditDoc();

private:
    // The budget row's field ("0" when the budget is unknown).
    std::string BudgetText(std::int64_t BudgetID, const char* Field);
    std::string OrgPpoText(std::int64_t OrgID);
    // Refuses with the code-required message when the edit is empty.
    void RequireCode(product::TIBClassificationFrame& Frame, const char* Code);
    // A question answered other than Yes stops the save silently.
    void AskToGoOn(const char* Question);

    nucpack::TNDataSet* FBudgets; // the budgets by FINYEAR;PPO_ID;ID
};

} // namespace transfers
