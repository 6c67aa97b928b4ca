// The extended card of a purpose code: the base card with the funding
// source, the form and order of provision, co-financing, blocking, the date
// of upload, the amount controls switched off for the code, the execution
// tab with the 53 amounts the server reports and the 23 remainders computed
// from them, and the code's receiving and paying lines.
#pragma once

#include "books/transfers/PurposefulGrantDocument_Form.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/product/ExBudgConstraintCheckHelper.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace transfers {

inline constexpr const char* FSourceRefName = "PURPOSEFULGRANT_FSOURCE";
inline constexpr const char* RecLineRefName = "PURPOSEFULGRANTRECLINE";
inline constexpr const char* PayLineRefName = "PURPOSEFULGRANTPAYLINE";
inline constexpr const char* RecLineChildPrefix = "PurposefulGrantRecLineList_";
inline constexpr const char* PayLineChildPrefix = "PurposefulGrantPayLineList_";
inline constexpr const char* SRecLinesCaption = "Получение МБТ по целевому назначению субсидии/субвенции: ";
inline constexpr const char* SPayLinesCaption = "Предоставление МБТ по целевому назначению субсидии/субвенции: ";
inline constexpr const char* SKbkPairInList = "Строка с такой парой КЦСР, КВР уже присутствует в списке";
inline constexpr const char* AbilityAmountControls = "Purposefulgrant.MayChangeAmountControls";

// The form of provision that needs no order of provision ("Иная").
inline constexpr int PayFormOther = 5;

class TQelPurposefulGrantDocumentForm : public TPurposefulGrantDocumentForm {
public:
    explicit TQelPurposefulGrantDocumentForm(vcl::TComponent* AOwner = nullptr);
    ~TQelPurposefulGrantDocumentForm() override;

    void FormToXML(xml::Element& Element) override;
    void XMLToForm(xml::Element& Element) override;
    // The scroll boxes of the amounts stay enabled in every mode.
    void AfterEnabledChange() override;
    // The base card's checks, then the funding source, the order and the
    // form of provision.
    void Validate() override;
    void Init(const std::string& RefName, host::IClientObject* Obj) override;
    using TPurposefulGrantDocumentForm::Init;
    // The amounts of the reply, then the remainders.
    void InternalNotify(const xml::Element& Reply) override;
    // The base's execution tab is never shown: this card has its own.
    bool IsExecutingTabAllowed() override;
    // A new code (not a copy) starts with no amount control switched off.
    void FormShow(vcl::TObject* Sender) override;

    // The remainders from the amounts the edits hold.
    void UpdateCalculatedFields();
    void ShowRecAimsActionExecute(vcl::TObject* Sender);
    void ShowPayAimsActionExecute(vcl::TObject* Sender);
    // A long name can be read whole: the mouse over the name brings up its
    // whole text as a hint at the mouse point.
    void eDescriptionMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    // The chosen funding source's code beside it.
    void edtFSourceRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    // The code edits show the code's description as their hint.
    void cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void ndsKBKIndexViolation(nucpack::TNDataStore& Store, const nucpack::TNIndex& Index, const nucpack::TNRow& Row,
                              std::string& Message, bool& Handled);

    // The edit of a reported amount (the "ГРБС/РБС" one of the two
    // LIMITINFO edits), of a remainder by its name; null when unknown.
    controls::TQzNumEdit* AmountEdit(const std::string& Attr) const;
    controls::TQzNumEdit* RemainderEdit(const std::string& Name) const;
    // The 53 attributes in the order they are written.
    std::vector<std::string> AmountAttributes() const;
    bool LimDocModuleEnabled() const { return FLimDocModuleEnabled; }
    product::TExBudgConstraintCheckHelper& ConstraintHelper() { return *FConstraints; }

    vcl::TLabel* lblFSource;
    vcl::TEdit* edtFSourceCode;
    deskpack::TReferenceEdit* edtFSource;
    vcl::TLabel* lblOrderForm;
    vcl::TComboBox* cbxOrderForm;
    vcl::TLabel* lblPayForm;
    vcl::TComboBox* cbPayForm;
    vcl::TCheckBox* chkCofinancing;
    vcl::TCheckBox* cbxBlock;
    nucpack::TNDateEdit* edtSendDate;
    vcl::TAction* ShowRecAimsAction;
    vcl::TAction* ShowPayAimsAction;
    vcl::TButton* btnShowRecAims;
    vcl::TButton* btnShowPayAims;
    vcl::TTabSheet* tsQELExecution;
    vcl::TTabSheet* tsAmountControl;
    vcl::TCheckListBox* clbDisabledChecks;
    vcl::TPanel* pnlQelExecutionTop;
    vcl::TGroupBox* gbFinance;
    vcl::TPageControl* pcClassification;
    vcl::TTabSheet* tsExpense;
    vcl::TTabSheet* tsIncome;
    vcl::TTabSheet* tsSource;
    vcl::TPageControl* pgQelExecuting;
    vcl::TTabSheet* tsGRBS;
    vcl::TTabSheet* tsPBS;
    vcl::TScrollBox* sbGRBS;
    vcl::TScrollBox* sbPBS;
    vcl::TPanel* pnlGRBS;
    vcl::TPanel* pnlPBS;
    vcl::TPanel* pnlGPlanLimit;
    vcl::TPanel* pnlPlanLimit;

private:
    enum class TButtonRule { Always, Visible, LimModule, NotOneYear };
    struct TQelAmount {
        const char* Attr;
        controls::TQzNumEdit* Edit;
        vcl::TLabel* Label;
        controls::TQzNumEdit* Twin; // the "ПБС" edit of the same amount
        TButtonRule Rule;
    };
    struct TRemainder {
        controls::TQzNumEdit* Edit;
        std::vector<std::pair<int, const char*>> Terms; // sign and attribute
    };
    void ShowLines(const char* RefName, const char* ChildPrefix, const char* CaptionPrefix);
    void AddDocumentsButton(controls::TQzNumEdit* Edit, const std::string& Attr, const std::string& Caption);
    void LinesActionUpdate(vcl::TObject* Sender);

    std::vector<TQelAmount> FQelAmounts;
    std::vector<TRemainder> FRemainders;
    std::unique_ptr<product::TExBudgConstraintCheckHelper> FConstraints;
    bool FLimDocModuleEnabled = false;
};

class TQelPurposefulGrantDocument final
    : public deskpack::TCardDocument<TQelPurposefulGrantDocumentForm, PurposefulGrantRefName> {
public:
    using TCardDocument::TCardDocument;
};

} // namespace transfers
