// The purpose codes of one budget's earmarked transfers as a tree: the
// filter panel over the codes, the tree itself, and three tabs that describe
// the selected code (its legal acts, its execution amounts and its expense
// code pairs); the module and reference objects and the reference's filter.
#pragma once

#include "books/transfers/TransferText.h"
#include "platform/controls/QzNumEdit.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/FrList.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace transfers {

inline constexpr const char* PurposefulGrantTreeCaption = "Целевые назначения";
inline constexpr const char* FundSourceRefName = "PURPOSEFULGRANT_FSOURCE";

// The texts of the filter panel's lists (the code modes: CodeModes).
inline constexpr std::array<const char*, 6> PayForms = {
    "Субсидия", "Субвенция", "Дотация", "Иные  межбюджетные трансферты", "Безвозмездные поступления", "Иная"};
inline constexpr std::array<const char*, 5> OrderForms = {"Не указано", "Авансирование",
                                                          "Авансирование при подкреплении", "Компенсация", "Все"};
inline constexpr std::array<const char*, 3> YesNoAll = {"Все", "Да", "Нет"};
inline constexpr std::array<const char*, 4> ExportModes = {"За дату", "Выгружен", "Не выгружен", "Все"};

// A code of the tree with the amounts the execution tab read for it.
class TPurposefulGrantNode : public deskpack::TStdRefTreeNode {
public:
    using TStdRefTreeNode::TStdRefTreeNode;

    std::int64_t ParentID = 0;
    bool AmountsLoaded = false;
    std::string ChargeAmount, DistribRsvAmount, DistribAmount, OutAmount, OutRsvAmount;
    std::string KDCode, KDFCode;
    bool Selectable = true;

    void ClearAmounts();
};

// The reference's row filter: the rows of one budget (all with none).
class TPurposefulGranFilter : public deskpack::TFilter {
public:
    explicit TPurposefulGranFilter(const std::string& Params);
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;
    std::int64_t BudgetID = 0;
};

// The budget a call-parameter text names: BUDGET_ID when it is a number
// above 0, the current budget otherwise.
std::int64_t ParamsBudget(const std::string& Params);

class TPurposefulGrantTreeForm : public deskpack::TStdItemsTreeReferenceForm {
public:
    explicit TPurposefulGrantTreeForm(vcl::TComponent* AOwner = nullptr);
    ~TPurposefulGrantTreeForm() override;

    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TStdItemsTreeReferenceForm::Init;
    std::string GetFieldNames() override;
    rtl::Variant GetFieldValues(const std::string& FieldName) override;
    // The merge of the rows into the nodes kept (see RefreshTree).
    void FillTree() override;
    bool CanSelectItem(vcl::TTreeNode* Node) override;
    using TStdItemsTreeReferenceForm::CanSelectItem;
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    void ApplyFilter() override;
    // Requests and access checks name the book, whatever name the host gave.
    std::string GetProcessorName() override;

    // Rebuilds the tree from the rows the filter lets through, keeping the
    // nodes whose IDs come again, then refreshes the detail tabs once.
    void RefreshTree();

    // ---- state
    std::int64_t Budget() const { return FBudget; }
    bool Editable() const { return FEditable; }
    bool MultiSelect() const { return GetIsRefMultiSelect(); }
    const std::vector<std::string>& LawActIDList() const { return FLawActIDs; }
    TPurposefulGrantNode* SelectedNode() const;
    // Only a leaf of an editable window whose code is not "0" may go.
    bool CanDeleteSelected();

    // ---- handlers
    bool cdsFilterRecord(nucpack::TNDataStore& Store, int Row);
    void FilterChanged(vcl::TObject* Sender);
    void ReferenceEditKBKClick(vcl::TObject* Sender);
    void actRestoreFilterExecute(vcl::TObject* Sender);
    void TreeViewChange(vcl::TObject* Sender, vcl::TTreeNode* Node);
    void pgChange(vcl::TObject* Sender);
    void DeleteActionUpdate();
    void cdsLawAct_CalcFields(nucpack::TNDataSet* DataSet);
    void cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled);
    void FormDestroy(vcl::TObject* Sender);
    // Loads the active tab for the selected code.
    void RefreshDetails();

    // ---- parts of the window
    vcl::TEdit* edtCode;
    vcl::TComboBox* cbbCode;
    vcl::TEdit* edtDescrFlt;
    deskpack::TReferenceEdit* edtFSource;
    vcl::TRadioGroup* rgOrderForm;
    vcl::TRadioGroup* rgControlFK;
    vcl::TRadioGroup* rgBlock;
    vcl::TRadioGroup* rgCofinancing;
    std::array<vcl::TCheckBox*, 6> chkPayForm{};
    deskpack::TReferenceEdit* edtKCSR;
    deskpack::TReferenceEdit* edtKVR;
    deskpack::TReferenceEdit* edtKD;
    vcl::TRadioGroup* rgExport;
    nucpack::TNDateEdit* edtSendDate;
    vcl::TSplitter* Splitter;
    vcl::TPageControl* pg;
    vcl::TTabSheet* tsLawAct;
    vcl::TTabSheet* tsExecuting;
    vcl::TTabSheet* tsKBK;
    deskpack::Tfr_List* fr_LawAct;
    nucpack::TNDataSet* cdsLawAct_;
    deskpack::Tfr_List* fr_KBK;
    nucpack::TNDataStore* ndsKBK;
    nucpack::TNDataSet* cdsKBK;
    deskpack::TReferenceEdit* edtExecKD;
    deskpack::TReferenceEdit* edtExecKDF;
    controls::TQzNumEdit* eChargeAmount;
    controls::TQzNumEdit* eDistribRsvAmount;
    controls::TQzNumEdit* eDistribAmount;
    controls::TQzNumEdit* eRemAmount;
    controls::TQzNumEdit* edtOutRsvAmount;
    controls::TQzNumEdit* edtOutAmount;
    controls::TQzNumEdit* edtOutRemAmount;
    controls::TQzNumEdit* edtChargeRemAmount;
    vcl::TAction* NewUpperAction;
    // Copy the chosen codes into other budgets of the year, or delete them
    // there (with the codes below them).
    vcl::TAction* CopyOtherBudgetAction;
    vcl::TAction* DeleteOtherBudgetAction;
    // The exchange over the chosen codes; the tree is read again and its
    // marks cleared once the server answered, then its refusals are shown.
    void CopyCodesToBudgets(const std::string& Action);

protected:
    std::int64_t NewRecordParentID() override;
    // A new code belongs to the window's budget.
    void NewRecordXML(xml::Element& Record) override;
    std::string GetDocumentName() override;

private:
    class TOwnFilter;
    struct TRowRef {
        std::int64_t ID;
        std::int64_t Parent;
        int Position; // in cds
    };
    void FillNode(TPurposefulGrantNode& Node, const TRowRef& Row, bool ApplyRule);
    // The node's children made those of the rows [First, Last), in order.
    void MergeChildren(vcl::TTreeNode* Node, const TRowRef* First, const TRowRef* Last);
    void LoadLawActs(TPurposefulGrantNode* Node);
    void LoadAmounts(TPurposefulGrantNode* Node);
    void LoadPairs(TPurposefulGrantNode* Node);
    bool ParamIsTrue(const char* Name);

    std::unique_ptr<TOwnFilter> FOwnFilter;
    std::int64_t FBudget = 0;
    bool FEditable = false;
    std::vector<std::string> FLawActIDs;
    std::unordered_set<std::int64_t> FUnselectable; // codes with the pair "0"/"0"
    bool FRefreshing = false;
    bool FInitDone = false;
    bool FNewUpper = false;

    nucpack::TNField* cdsID = nullptr;
    nucpack::TNField* cdsPARENT_ID = nullptr;
    nucpack::TNField* cdsCODE = nullptr;
    nucpack::TNField* cdsDESCRIPTION = nullptr;
    nucpack::TNField* cdsKD_CODE = nullptr;
    nucpack::TNField* cdsKDF_CODE = nullptr;
    nucpack::TNField* cdsVERSION = nullptr;
};

nucpack::TNDataStore& PurposefulGrantStore();

class TPurposefulGrantListModule final : public deskpack::TListModule<TPurposefulGrantTreeForm, deskpack::HostObjName> {
public:
    using TListModule::TListModule;
};

class TPurposefulGrantListReference final
    : public deskpack::TListReference<TPurposefulGrantTreeForm, deskpack::HostObjName, PurposefulGrantStore> {
public:
    using TListReference::TListReference;

protected:
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace transfers
