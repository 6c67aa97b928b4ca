// The periodic classification code list: the codes of a code book whose
// names change over time, active on a date, with the history tasks
// (approving, dates of beginning and end, clearing the history, filling short
// names) over the marked rows. One window serves every such book: the host
// creates its objects under the book's name with the book's budget profile
// (PROFILE_NAME) in the call parameters.
#pragma once

#include "books/classification/BudgCodeLinear_Form.h"
#include "platform/deskpack/BookObjects.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/StdCtrls.h"

#include <string>

namespace classification {

// Refusal of a call without a profile.
inline constexpr const char* SNoProfileList = "Неверный вызов справочника - не указан профиль.";
// The questions of the tasks that ask first (Yes/No).
inline constexpr const char* SClearHistoryQuery =
    "Вы действительно хотите очистить историю изменений для выбранных записей классификатора?";
inline constexpr const char* SFillCaptionQuery =
    "Вы действительно хотите автоматически заполнить краткое наименование для выбранных записей классификатора?";
// The host's date confirmation.
inline constexpr const char* DateGroundConfirmName = "DATEGROUNDCONFIRM";

class TPeriodicBudgCodeNameForm : public TfrmBudgCodeLinearForm {
public:
    explicit TPeriodicBudgCodeNameForm(vcl::TComponent* AOwner = nullptr);

    // The saved settings, then the active-on date is the working date again.
    void LoadParams() override;
    // ACTUAL_DATE, UNAPPROVED, UNLOAD and an empty BUDGET_ID into the store's
    // parameters.
    void SetParamsDataStore() override;
    // After a filter reset: the three filters at their start values; an
    // approval state the call fixed stays.
    void InitFilterParams() override;
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
              bool SelectMode) override;
    using TfrmBudgCodeLinearForm::Init;
    // ---- new virtual operations
    // Asks for confirmation (when an object is named), then sends one
    // REFERENCE task per key with the action and the confirmation's
    // attributes; reloads the list. Cancelled: nothing is sent.
    virtual void ExecuteCodeTask(const std::string& Action, const std::string& ConfirmName,
                                 const std::string& ConfirmParams);

    const std::string& ProfileName() const { return FProfileName; }

    // Handlers.
    void ActApproveExecute(vcl::TObject* Sender);
    void actSetEndDateExecute(vcl::TObject* Sender);
    void actSetBeginDateExecute(vcl::TObject* Sender);
    void actClearHistoryExecute(vcl::TObject* Sender);
    void actFillCaptionExecute(vcl::TObject* Sender);
    void FilterChanged(vcl::TObject* Sender);
    // Leaving the date: the list follows a changed date.
    void edtActualDateExit(vcl::TObject* Sender);

    vcl::TLabel* lblActualDate;
    nucpack::TNDateEdit* edtActualDate;
    vcl::TComboBox* cbxUnApproved;
    vcl::TLabel* lblUnload;
    vcl::TComboBox* cbxUnload;
    vcl::TAction* actSetEndDate;
    vcl::TAction* actSetBeginDate;
    vcl::TAction* actClearHistory;
    vcl::TAction* actFillCaption;
    vcl::TAction* ActApprove;

private:
    void ResetFilterExecute();

    std::string FProfileName;
    // The approval state the call parameters fixed (-1: none).
    int FFixedUnApproved = -1;
    // The date text of the last load.
    std::string FLoadedDate;
};

// The module object: the list under the host's object name.
using TPeriodicBudgCodeNameModule = deskpack::TListModule<TPeriodicBudgCodeNameForm, deskpack::HostObjName>;

// The reference object: the list over the cached store of the host's object
// name, for choosing.
class TPeriodicBudgCodeNameReference
    : public deskpack::TListReference<TPeriodicBudgCodeNameForm, deskpack::HostObjName> {
public:
    using TListReference::TListReference;

protected:
    void InternalInit() override;
    void BindDataSets(TPeriodicBudgCodeNameForm& Form) override;
};

} // namespace classification
