// The paying and receiving lines of earmarked transfers: their list (the
// lines of one side of the current budget, of one transfer when one is
// named), its panel filter over the transfer, the name and both sides'
// coordinates, and the module and reference objects that open it.
#pragma once

#include "books/transfers/PurposeFulGrantClassificationFrame.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/Filter.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace transfers {

// The line kinds of LINE_TYPE.
inline constexpr int ReceivingLine = 0;
inline constexpr int PayingLine = 1;

// The names the lists of lines are opened under, and the provider of the
// lines.
inline constexpr const char* AimRecLineRefName = "PURPOSEFULGRANTRECLINE";
inline constexpr const char* AimPayLineRefName = "PURPOSEFULGRANTPAYLINE";
inline constexpr const char* AimsProviderName = "PURPOSEFULGRANT_AIMS";
inline constexpr const char* SAimRecListCaption = "Получение МБТ";
inline constexpr const char* SAimPayListCaption = "Предоставление МБТ";
// The title groups of the two sides' columns.
inline constexpr const char* SAimPayGroup = "Координаты предоставляющего бюджета";
inline constexpr const char* SAimRecGroup = "Координаты получающего бюджета";

// The list a host-given name opens: the paying lines when it holds "PAY"
// (in any case), the receiving lines otherwise.
std::string AimListRefNameOf(const std::string& HostName);

class TAimFilter : public deskpack::TFilter {
public:
    // Reads LINE_TYPE (0 when absent or not a number), PURPOSEFULGRANT_ID (0
    // when absent), PURPOSEFULGRANT_CAPTION and the current budget.
    explicit TAimFilter(const std::string& Params);
    void Read(const std::string& Params);

    // The row's kind is LineType, the user may see the side of that kind
    // (its access mode above 0) and the side belongs to the budget; with a
    // transfer named, the row is one of its lines.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    int LineType = ReceivingLine;
    std::int64_t PurposefulGrantID = 0;
    std::string PurposefulGrantCaption;
    std::int64_t BudgetID = 0;
};

// Whether a line's code passes a code edit of the panel: an empty edit
// passes every code; otherwise the edit's text without its dots is a comma
// list of codes, and the code passes when it is one of them as it is, or
// laid out by the mask without dots ("0" filling).
bool AimCodeMatches(const std::string& RowCode, const std::string& EditText, const std::string& CodeMask);

class TAimListForm : public deskpack::TStdListForm {
public:
    explicit TAimListForm(vcl::TComponent* AOwner = nullptr);
    ~TAimListForm() override;

    // The caption, the transfer and name filters a caller fixes, the
    // coordinate frames, the window's filter object, then the filters applied.
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using deskpack::TStdListForm::Init;
    // Puts back the transfer and its name that the filter object fixes.
    void InitFilterParams() override;
    // The base's rule, then the full-rights action by the current line.
    void CheckActionsEnabled() override;
    // A filter the caller fixed (the transfer, its name) is not the user's
    // to keep for the next list: what the user kept there before stays.
    bool NeedSaveFilterControl(vcl::TControl* Control) override;
    void GetFormParams(rtl::TStringList& List) override;
    void SetFormParams(const rtl::TStringList& List) override;

    // The panel filter (see the window's description): the transfer, the
    // name, the coordinates.
    void cdsFilterRecord(nucpack::TNDataStore& Store, int Row, bool& Accept);
    // Enables the action that needs full rights on the line's own side (a
    // receiving line's receiver, a paying line's sender: access level 3).
    void cdsAfterScroll(nucpack::TNDataSet* DataSet);
    // Frees the filter object.
    void FormDestroy(vcl::TObject* Sender);

    // The window's filter object (null before Init).
    TAimFilter* Filter() const { return FFilter.get(); }
    // The action cdsAfterScroll switches.
    vcl::TAction* FullRightsAction() const { return DeleteAction; }

    nucpack::TNDataStore* strAims;
    nucpack::TNField* cdsID;
    nucpack::TNField* cdsVERSION;
    nucpack::TNField* cdsLINE_TYPE;
    nucpack::TNField* cdsPAY_ID;
    nucpack::TNField* cdsPAY_BUDGET_ID;
    nucpack::TNField* cdsREC_ID;
    nucpack::TNField* cdsREC_BUDGET_ID;
    nucpack::TNField* cdsPURPOSEFULGRANT_ID;
    nucpack::TNField* cdsPAY_ACCESS_MODE;
    nucpack::TNField* cdsREC_ACCESS_MODE;
    nucpack::TNField* cdsPURPOSEFULGRANT_CODE;
    nucpack::TNField* cdsPURPOSEFULGRANT_DESCRIPTION;
    nucpack::TNField* cdsPayBudgetCaption;
    nucpack::TNField* cdsPayDescription;
    nucpack::TNField* cdsRecBudgetCaption;
    nucpack::TNField* cdsRecDescription;

    deskpack::TReferenceEdit* cmb_PURPOSEFULGRANT;
    vcl::TComboBox* cbbCode;
    vcl::TEdit* edtDescrFlt;
    vcl::TPageControl* pcCoordinates;
    vcl::TTabSheet* tsPay;
    vcl::TTabSheet* tsRec;
    deskpack::TReferenceEdit* edtPayBudget;
    deskpack::TReferenceEdit* edtPay;
    deskpack::TReferenceEdit* edtRecBudget;
    deskpack::TReferenceEdit* edtRec;
    // The sides' codes (their return codes hidden).
    TPurposeFulGrantPayClassificationFrame* frPayClassification;
    TPurposeFulGrantRecClassificationFrame* frRecClassification;

private:
    void RowFilter(nucpack::TNDataStore& Store, int Row, bool& Accept);
    // Locks the transfer filter to the transfer: its key, read-only, the
    // code mode "равен" greyed.
    void LockPurposefulGrant(std::int64_t PurposefulGrantID);
    void LockDescription(const std::string& Caption);
    bool MatchesCoordinates(nucpack::TNDataStore& Store, int Row) const;
    // The code edits of the two sides, by the field each tests.
    using TCodeEdits = std::vector<std::pair<std::string, deskpack::TReferenceEdit*>>;
    TCodeEdits PayCodeEdits() const;
    TCodeEdits RecCodeEdits() const;

    std::unique_ptr<TAimFilter> FFilter;
    std::unique_ptr<deskpack::TMethodFilter<TAimListForm>> FRowFilter;
    rtl::TStringList FLoadedParams;
    bool FGrantLocked = false;
    bool FDescriptionLocked = false;
};

// The list of lines the host opens under a name of the two: the window's
// reference name is the one the host-given name chooses.
class TAimListModule final : public deskpack::TListModule<TAimListForm, deskpack::HostObjName> {
public:
    using TListModule::TListModule;

protected:
    std::string ListRefName() const override;
};

// The list for choosing lines: the window gets the host-given name; its
// lookups filter by the kind, side and transfer of the call parameters.
class TAimListReference final : public deskpack::TListReference<TAimListForm, deskpack::HostObjName> {
public:
    using TListReference::TListReference;

protected:
    std::unique_ptr<deskpack::TFilter> CreateFilter() override;
};

} // namespace transfers
