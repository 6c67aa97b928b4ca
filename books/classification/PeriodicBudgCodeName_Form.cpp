/*
 * Builds a code-list window with three filters (date, approval state, unload mark) and five row
 * tasks in its popup menu. Init applies the budget profile to the store, dataset and grid, and
 * must succeed before the base Init runs. On loading, SetParamsDataStore copies the filter
 * controls into store parameters and remembers the date text, which edtActualDateExit later
 * compares to decide on a reload. The tasks all end in ExecuteCodeTask, which sends the selected
 * keys in one XML request and reloads the list. The reference object shows the same form over a
 * cached store.
 */
#include "books/classification/PeriodicBudgCodeName_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/CacheManager.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/ProcessorCall.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/Budgtreeutils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Menus.h"

namespace classification {

namespace {

// The three parameter texts name the attribute that receives the entered date. Only approval sets
// DATE_REQUIRED.
constexpr const char* kApproveParams = "<PARAMS DATE_FIELD_NAME=\"APPROVE_DATE\" NOT_SHOW_DESCRIPTION_FIELD=\"1\" "
                                       "DATE_REQUIRED=\"1\" INPUT_FORM_CAPTION=\"Дата утверждения\"/>";
constexpr const char* kEndDateParams = "<PARAMS DATE_FIELD_NAME=\"END_DATE\" NOT_SHOW_DESCRIPTION_FIELD=\"1\" "
                                       "INPUT_FORM_CAPTION=\"Дата окончания действия\"/>";
constexpr const char* kBeginDateParams = "<PARAMS DATE_FIELD_NAME=\"BEGIN_DATE\" NOT_SHOW_DESCRIPTION_FIELD=\"1\" "
                                         "INPUT_FORM_CAPTION=\"Дата начала действия\"/>";

// Finds the parameter or creates it, so repeated loads reuse one parameter instead of adding
// duplicates. The type matters only on creation: an existing parameter keeps its own.
nucpack::TNParam& ParamOf(nucpack::TNDataStore& store, const std::string& name, nucpack::TNFieldType type)
{
    if (nucpack::TNParam* param = store.Params().FindParam(name))
        return *param;
    return store.Params().CreateParam(name, type);
}

} // namespace

TPeriodicBudgCodeNameForm::TPeriodicBudgCodeNameForm(vcl::TComponent* AOwner) : TfrmBudgCodeLinearForm(AOwner)
{
    SetName("PeriodicBudgCodeNameForm");
    Grid->ColumnByName("DESCRIPTION").SetWidth(651);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtActualDate = ui.Add<nucpack::TNDateEdit>("edtActualDate",
                                                {"lblActualDate", "Отображать активные коды на дату:", &lblActualDate});
    edtActualDate->OnExit = deskpack::BindShowingErrors(this, &TPeriodicBudgCodeNameForm::edtActualDateExit);
    cbxUnApproved = ui.Combo("cbxUnApproved", {}, {"Утвержден", "Не утвержден"});
    cbxUnApproved->OnChange = deskpack::BindShowingErrors(this, &TPeriodicBudgCodeNameForm::FilterChanged);
    cbxUnload =
        ui.Combo("cbxUnload", {"lblUnload", "Признак выгрузки:", &lblUnload}, {"", "Выгруженные", "Не выгруженные"});
    // No entry is chosen at first, so UNLOAD goes out as -1 until something sets an index. This
    // runs before OnChange is bound, so FilterChanged cannot be triggered by it.
    cbxUnload->SetItemIndex(-1);
    cbxUnload->OnChange = deskpack::BindShowingErrors(this, &TPeriodicBudgCodeNameForm::FilterChanged);

    // Gives each task the same wiring: its own execute handler, with errors shown, and the shared
    // RowActionUpdate for its state.
    const auto addTask = [this](const char* name, const char* caption,
                                void (TPeriodicBudgCodeNameForm::*execute)(vcl::TObject*)) {
        vcl::TAction* action = ActionList->AddAction(name, caption);
        action->OnExecute = deskpack::BindShowingErrors(this, execute);
        action->OnUpdate = deskpack::Bind(this, &TPeriodicBudgCodeNameForm::RowActionUpdate);
        return action;
    };
    actSetEndDate = addTask("actSetEndDate", "Установить дату окончания действия",
                            &TPeriodicBudgCodeNameForm::actSetEndDateExecute);
    actSetBeginDate =
        addTask("actSetBeginDate", "Изменить дату начала действия", &TPeriodicBudgCodeNameForm::actSetBeginDateExecute);
    actClearHistory =
        addTask("actClearHistory", "Очистить историю изменений", &TPeriodicBudgCodeNameForm::actClearHistoryExecute);
    actFillCaption =
        addTask("actFillCaption", "Заполнить краткое наименование", &TPeriodicBudgCodeNameForm::actFillCaptionExecute);
    ActApprove = addTask("ActApprove", "Утвердить", &TPeriodicBudgCodeNameForm::ActApproveExecute);
    TStdRefWindowParts::PopupMenu->Items().AddItem("-");
    for (vcl::TAction* action : {actSetEndDate, actSetBeginDate, actClearHistory, actFillCaption, ActApprove})
        TStdRefWindowParts::PopupMenu->Items().AddItem("")->SetAction(action);

    // A filter reset puts the three filters back to their start values.
    act_RestoreFilter->OnExecute = deskpack::ShowingErrors([this] { ResetFilterExecute(); });
}

void TPeriodicBudgCodeNameForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                     bool SelectMode)
{
    // The profile is read first because everything below depends on it; a call without one is
    // refused before any field or control is touched.
    const rtl::TCallParams params(Params);
    const std::string profile = params.Value("PROFILE_NAME");
    if (profile.empty())
        throw rtl::Exception(SNoProfileList);
    FProfileName = profile;
    product::Budget_dm::ApplyProfileToDataStoreFields(*str, FProfileName);
    product::Budget_dm::ApplyProfileToDataSet(*cds, FProfileName);
    product::Budget_dm::ApplyProfileToGrid(*Grid, FProfileName);
    // The value is an index into the approval combo, which the constructor fills with two entries:
    // "0" and "1" are accepted, while "2" is refused. A valid value also locks the combo, so the
    // user cannot leave the state the caller asked for.
    if (const std::string unapproved = params.Value("UNAPPROVED"); !unapproved.empty()) {
        FFixedUnApproved = rtl::StrToInt(unapproved);
        if (FFixedUnApproved < 0 || FFixedUnApproved >= cbxUnApproved->Items().Count())
            throw rtl::EConvertError("Неверное значение UNAPPROVED: " + unapproved);
        cbxUnApproved->SetItemIndex(FFixedUnApproved);
        cbxUnApproved->SetEnabled(false);
    }
    // Without a host object the name stays empty, and the caption and provider name are then set
    // from that empty name.
    std::string objName;
    if (Obj)
        com::OleCheck(Obj->Get_ObjName(&objName));
    SetCaption(deskpack::SysDM().GetHostObjectCaption(objName, SelectMode ? "1" : "0"));
    // The provider name is set before the base Init, so any use the base makes of the store
    // already finds it.
    str->SetProviderName(objName);
    TfrmBudgCodeLinearForm::Init(RefName, Obj, Params, SelectMode);
}

void TPeriodicBudgCodeNameForm::LoadParams()
{
    // The base goes first; the working date then replaces whatever date it may have restored.
    TfrmBudgCodeLinearForm::LoadParams();
    edtActualDate->SetDate(deskpack::SysDM().WorkingDate());
}

void TPeriodicBudgCodeNameForm::InitFilterParams()
{
    TfrmBudgCodeLinearForm::InitFilterParams();
    // Start values are forced only during a filter reset; at other times the base's result stands.
    // The unload filter goes to index 0, the blank entry, and not to the constructor's -1.
    if (RestoringFilter()) {
        cbxUnApproved->SetItemIndex(0);
        edtActualDate->SetDate(deskpack::SysDM().WorkingDate());
        cbxUnload->SetItemIndex(0);
    }
    // Must stay after the reset block, which would otherwise leave index 0 in place of a fixed
    // state of 1.
    if (FFixedUnApproved >= 0)
        cbxUnApproved->SetItemIndex(FFixedUnApproved);
}

void TPeriodicBudgCodeNameForm::ResetFilterExecute()
{
    RestoreFilter();
    RefreshData();
}

void TPeriodicBudgCodeNameForm::SetParamsDataStore()
{
    TfrmBudgCodeLinearForm::SetParamsDataStore();
    // An empty date is sent as 0, so ACTUAL_DATE is set on each load and no earlier date lingers
    // in the store.
    const rtl::TDateTime date = edtActualDate->IsEmpty() ? 0 : edtActualDate->Date();
    // Records the text this load was made with. Without it edtActualDateExit could not tell an
    // edited date from a mere change of focus.
    FLoadedDate = edtActualDate->Text();
    ParamOf(*str, "ACTUAL_DATE", nucpack::ftDateTime).SetValue(rtl::Variant(static_cast<double>(date)));
    ParamOf(*str, "UNAPPROVED", nucpack::ftInteger).SetAsString(std::to_string(cbxUnApproved->ItemIndex()));
    ParamOf(*str, "UNLOAD", nucpack::ftInteger).SetAsString(std::to_string(cbxUnload->ItemIndex()));
    // A budget already in the store is kept; the current one only fills a gap.
    nucpack::TNParam& budget = ParamOf(*str, "BUDGET_ID", nucpack::ftLargeint);
    if (budget.AsString().empty())
        budget.SetAsString(std::to_string(deskpack::SysDM().CurrentBudgetID()));
}

void TPeriodicBudgCodeNameForm::FilterChanged(vcl::TObject*)
{
    // A typed date is checked before the reload uses it. An empty one skips the check, since it is
    // a permitted filter value.
    if (!edtActualDate->IsEmpty())
        edtActualDate->CheckDate();
    FilterControlClick(nullptr);
    RefreshData();
}

void TPeriodicBudgCodeNameForm::edtActualDateExit(vcl::TObject* Sender)
{
    // The text is compared rather than the date, so clearing the field also counts as a change.
    // Leaving it untouched costs no reload.
    if (edtActualDate->Text() != FLoadedDate)
        FilterChanged(Sender);
}

void TPeriodicBudgCodeNameForm::ExecuteCodeTask(const std::string& Action, const std::string& ConfirmName,
                                                const std::string& ConfirmParams)
{
    // Stays empty for tasks that need no host confirmation. That differs from a cancelled one,
    // which leaves the method below before any request is built.
    std::optional<xml::Document> confirmation;
    if (!ConfirmName.empty()) {
        confirmation = deskpack::RunProcessor(GetObj(), ConfirmName, "CONFIRMATION_" + ObjName(), ConfirmParams);
        if (!confirmation)
            return;
    }
    xml::Document task;
    task.loadXML("<TASK/>");
    xml::Element root = task.documentElement();
    // Without a confirmation this is an empty element, which tests false in the loop and so copies
    // nothing.
    const xml::Element confirmed = confirmation ? confirmation->documentElement() : xml::Element();
    // Each selected key gets its own REFERENCE with its own version. For keys 5 and 8, TASK holds
    // two elements with the same action and the same confirmed attributes, differing in ID and
    // VERSION.
    for (const rtl::Variant& key : KeyList(GetSelectedKeys())) {
        xml::Element item = root.appendChild(task.createElement("REFERENCE"));
        item.setAttribute("ref_name", GetProcessorName());
        item.setAttribute("action", Action);
        item.setAttribute("ID", rtl::VarToStr(key));
        item.setAttribute("VERSION", VersionOfKey(key));
        if (confirmed)
            product::Budgtreeutils::copyAttributes(confirmed, item);
    }
    // All keys travel in a single call, and its answer is parsed before the list is reloaded.
    nucpack::ParseResult(nucpack::ExecXML(Kernel(), root));
    FilterControlClick(nullptr);
    RefreshData();
}

void TPeriodicBudgCodeNameForm::ActApproveExecute(vcl::TObject*)
{
    ExecuteCodeTask("approve", DateGroundConfirmName, kApproveParams);
}

void TPeriodicBudgCodeNameForm::actSetEndDateExecute(vcl::TObject*)
{
    ExecuteCodeTask("set_end_date", DateGroundConfirmName, kEndDateParams);
}

void TPeriodicBudgCodeNameForm::actSetBeginDateExecute(vcl::TObject*)
{
    ExecuteCodeTask("set_begin_date", DateGroundConfirmName, kBeginDateParams);
}

void TPeriodicBudgCodeNameForm::actClearHistoryExecute(vcl::TObject*)
{
    // The question is asked here, so the confirmation name passed on is empty and ExecuteCodeTask
    // goes straight to the request. Any answer but Yes does nothing.
    if (nucpack::ShowMessage(SClearHistoryQuery, nucpack::NMB_YESNO) == nucpack::NID_YES)
        ExecuteCodeTask("clear_history", {}, {});
}

void TPeriodicBudgCodeNameForm::actFillCaptionExecute(vcl::TObject*)
{
    if (nucpack::ShowMessage(SFillCaptionQuery, nucpack::NMB_YESNO) == nucpack::NID_YES)
        ExecuteCodeTask("fill_caption", {}, {});
}

void TPeriodicBudgCodeNameReference::InternalInit()
{
    // The cached store must be attached before the base initialisation, so that the base works
    // with it from the start.
    SetDataStore(deskpack::CacheManager.FindStore(ObjName()));
    TListReference::InternalInit();
}

void TPeriodicBudgCodeNameReference::BindDataSets(TPeriodicBudgCodeNameForm& Form)
{
    // With no store attached, the form keeps the one it already has.
    if (nucpack::TNDataStore* store = DataStore())
        Form.UseStore(*store);
}

KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCodeNameModule);
KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCodeNameReference);

} // namespace classification
