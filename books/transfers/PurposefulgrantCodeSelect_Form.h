// Copying purpose codes into other budgets of the year and deleting them
// there: the dialog that gathers the target budgets and the copy options,
// the processor object that shows it, and the exchange with the server that
// the purpose-code tree runs over its chosen codes.
#pragma once

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdDocumentForm.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <optional>
#include <string>

namespace transfers {

inline constexpr const char* CodeSelectProcessorName = "PURPOSEFULGRANTCODESELECT";
inline constexpr const char* ActionCopyCodes = "copy_code_other_budget";
inline constexpr const char* ActionDeleteCodes = "delete_code_other_budget";
inline constexpr const char* CodeCopyElement = "PURPOSEFULGRANTCODECOPY";
inline constexpr const char* SCodeSelectCaption = "Выбор бюджетов";
inline constexpr const char* SCurrentBudgetChosen = "Выбор текущего бюджета при копировании недопустим";
// The parameter that closes the copies of purpose codes to a budget ("0"),
// followed by the budget's ID.
inline constexpr const char* ParamCodeAccessPrefix = "planning.access.reference.PURPOSEFULGRANT.";

class TfrmPurposefulgrantCodeSelect : public deskpack::TStdDocumentForm {
public:
    explicit TfrmPurposefulgrantCodeSelect(vcl::TComponent* AOwner = nullptr);

    // The mode from the parameters (copy when they name the copy anywhere),
    // the budgets of the financial year, the caption, the options and the
    // height.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params) override;
    using deskpack::TStdDocumentForm::Init;
    // The checks, then the dialog closes with OK; a refusal is shown and
    // the dialog stays open.
    void OKActionExecute(vcl::TObject* Sender);

    bool CopyMode() const { return FCopyMode; }
    // <PARAMS (one attribute per call parameter) BUDGET_ID_LIST IS_SUBMITTING_MBT
    // IS_NPA IS_KD IS_KDF IS_KCSR_KVR/>
    std::string ResultXML() const;

    vcl::TLabel* lblBudget;
    deskpack::TReferenceEdit* edtBudget;
    vcl::TCheckBox* cbSubmittingMBT;
    vcl::TPanel* pnlCopyOptions;
    vcl::TCheckBox* cbNPA;
    vcl::TCheckBox* cbKD;
    vcl::TCheckBox* cbKDF;
    vcl::TCheckBox* cbKCSRKVR;

private:
    // The OK checks; raise the refusal.
    void CheckInput();

    bool FCopyMode = false;
    std::string FParams;
};

// The selector: a client object that answers the host as a processor. Its
// Process shows the dialog modally and hands back the dialog's answer on OK.
class TPurposefulgrantCodeSelectObject final : public deskpack::TClientObject, public host::IProcessor {
public:
    using deskpack::TClientObject::TClientObject;
    KADREF_IUNKNOWN_FORWARD

    void InternalInit() override;
    com::HRESULT Process(const rtl::Variant& a, const rtl::Variant& b, const rtl::Variant& c, std::string* result,
                         host::WordBool* confirmed) override;
    void* GetInterface(com::REFIID riid) noexcept override;
};

// Whether the purpose-code tree of the budget may copy and delete codes in
// other budgets: the budget's access parameter (an integer, 1 when absent
// or not one) is not 0, and the user holds "References.All" or the window
// is editable.
bool CodeCopyAllowed(std::int64_t BudgetID, bool Editable);

// The exchange of the tree over its chosen codes: asks the selector (a
// child of Obj) for the budgets and options, sends one TASK with one
// element per code (VERSION from the store's row of the ID) and gives the
// MESSAGE texts of the answer's children and grandchildren in document
// order, joined by line breaks. nullopt when the user cancelled; a server
// failure raises.
std::optional<std::string> RunCodeCopyTask(host::IClientObject* Obj, const std::string& ProcessorName,
                                           const std::string& Action, const rtl::Variant& SelectedRows,
                                           const nucpack::TNDataStore& Store);

} // namespace transfers
