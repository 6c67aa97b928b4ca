// The 20-digit code lists: full expense, income and source codes of the
// budget, one row per history line of a code (its names for a period), with
// filters by the names, by the lines' dates and by the code's coordinates,
// and the mark of expense codes used for limited expenses. One window serves
// the three books under their host object names.
#pragma once

#include "books/classification/IncBudgetCodesFilter_Frame.h"
#include "books/classification/PeriodicBudgCodeName_Form.h"
#include "platform/product/CustomFilterFrame.h"

#include <string>

namespace classification {

inline constexpr const char* KbkExpBudgetName = "KBK_EXP_BUDGET";
inline constexpr const char* KbkIncBudgetName = "KBK_INC_BUDGET";
inline constexpr const char* KbkSrcBudgetName = "KBK_SRC_BUDGET";
// The index the rows are keyed and ordered by.
inline constexpr const char* KbkRowIndex = "ID;BEGIN_DATE;END_DATE";
// The texts of the limited-expenses mark.
inline constexpr const char* SLimitedUsed = "используется";
inline constexpr const char* SLimitedNotUsed = "не используется";

// 1 expense, 2 income, 3 source by the host object name (exact); 0 otherwise.
int KbkCodeKind(const std::string& ObjName);
// The book's manual-fill right and system parameter ("" for kind 0).
std::string KbkManualFillName(int CodeKind);
// The right is held, or the parameter (read with the default "1") is "0".
bool KbkManualFillAllowed(int CodeKind);
// The shown text of a limited-expenses mark: "" for Null.
std::string LimitedFlagText(const rtl::Variant& Value);
// Readies a store for the rows of a 20-digit code list: keyed by code and
// line dates, that index first.
void DefineKbkStore(nucpack::TNDataStore& Store);

class TPeriodicBudgCode20KbkForm : public TPeriodicBudgCodeNameForm {
public:
    explicit TPeriodicBudgCode20KbkForm(vcl::TComponent* AOwner = nullptr);

    // ---- overrides, in slot order
    // A saved card of the list (a sender named "...Edit...") refreshes the
    // list first.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;
    // No active-on date, approved codes, the book's kind, the names, the
    // dates and the coordinates of the book's frame.
    void SetParamsDataStore() override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TPeriodicBudgCodeNameForm::Init;
    // The task, then the rows are fetched again: one code spans several rows.
    void ExecuteCodeTask(const std::string& Action, const std::string& ConfirmName,
                         const std::string& ConfirmParams) override;

    void RefreshActionExecute(vcl::TObject* Sender);
    void cdsLIMITED_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText);
    // Presets the income frame's administrator, income code and operation
    // class from the call parameters (an all-zero code clears the edit).
    void PresetIncomeFilter(const rtl::TCallParams& Params);

    int CodeKind() const { return FCodeKind; }
    // The frame of the book (null for kind 0).
    product::TCustomFilterFrame* BookFrame() const;

    nucpack::TNField* cdsCAPTION;
    nucpack::TNField* cdsBEGIN_DATE;
    nucpack::TNField* cdsEND_DATE;
    nucpack::TNField* cdsCHANGE_DATE;
    nucpack::TNField* cdsUNLOAD_DATE;
    nucpack::TNField* cdsLIMITED_FLAG;
    vcl::TEdit* edt_flrCaption;
    vcl::TEdit* edt_flrDescription;
    vcl::TGroupBox* grpDate;
    nucpack::TNDateEdit* edt_flrBeginDateFrom;
    nucpack::TNDateEdit* edt_flrBeginDateTo;
    nucpack::TNDateEdit* edt_flrEndDateFrom;
    nucpack::TNDateEdit* edt_flrEndDateTo;
    nucpack::TNDateEdit* edt_flrChangeDateFrom;
    nucpack::TNDateEdit* edt_flrChangeDateTo;
    nucpack::TNDateEdit* edt_flrUnloadDateFrom;
    nucpack::TNDateEdit* edt_flrUnloadDateTo;
    product::Tfr_ZuzIziduvCodesFilter* fr_ZuzIziduvCodesFilter;
    Tfr_IncBudgetCodesFilter* fr_IncBudgetCodesFilter;
    product::Tfr_SrcBudgetCodesFilter* fr_SrcBudgetCodesFilter;

private:
    int FCodeKind = 0;
    rtl::TCallParams FCallParams;
};

using TPeriodicBudgCode20KbkModule = deskpack::TListModule<TPeriodicBudgCode20KbkForm, deskpack::HostObjName>;

// The reference object: the list over the cached store of the host object
// name, keyed by code and line dates.
class TPeriodicBudgCode20KbkReference
    : public deskpack::TListReference<TPeriodicBudgCode20KbkForm, deskpack::HostObjName> {
public:
    using TListReference::TListReference;

protected:
    void InternalInit() override;
    void BindDataSets(TPeriodicBudgCode20KbkForm& Form) override;
};

} // namespace classification
