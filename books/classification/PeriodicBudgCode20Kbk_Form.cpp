/*
 * Runs one list window over three code books, of expense, income and source codes, with the host
 * object name choosing the book. Init turns that name into a kind, and the kind then picks the
 * filter frame, the list profile, the manual-fill right and the MODE parameter. SetParamsDataStore
 * copies the filter edits and the book's frame into the parameters of the store, so the kind has
 * to be known before it runs. The form and the reference object both pass their stores through
 * DefineKbkStore, which keeps rows of one code apart by their dates.
 */
#include "books/classification/PeriodicBudgCode20Kbk_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/CacheManager.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/vcl/Menus.h"

namespace classification {

namespace {

// The list profile of each book's coordinate parameters, by kind.
constexpr const char* kListProfiles[] = {"", "SOURCE_KBKZUZIZIDUV", "SOURCE_KBKINCBUDGET", "SOURCE_KBKSRCBUDGET"};
// Indexed by kind like the profiles above, with slot 0 as a filler, so kind 2 reads the
// KbkIncBudget entry. The order of both arrays must follow the numbers KbkCodeKind returns.
constexpr const char* kManualFill[] = {"", "References.KbkZuzIziduvManualFill", "References.KbkIncBudgetManualFill",
                                       "References.KbkSrcBudgetManualFill"};

// The type counts only when the parameter has to be created; one already present is returned as it
// is.
nucpack::TNParam& ParamOf(nucpack::TNDataStore& store, const std::string& name, nucpack::TNFieldType type)
{
    if (nucpack::TNParam* param = store.Params().FindParam(name))
        return *param;
    return store.Params().CreateParam(name, type);
}

void AddStoreField(nucpack::TNDataStore& store, const char* name, nucpack::TNFieldType type, int size = 0)
{
    // A negative index means the field is absent. The test lets DefineKbkStore run repeatedly on
    // one store, and an existing field keeps its own type and size.
    if (store.GetFieldIndex(name) < 0)
        store.AddField(name, type, size);
}

} // namespace

// The numbers are shared: they index the two arrays above, drive the switch in BookFrame and go
// out as MODE, so renumbering a book means changing all of these together.
int KbkCodeKind(const std::string& ObjName)
{
    if (ObjName == KbkExpBudgetName)
        return 1;
    if (ObjName == KbkIncBudgetName)
        return 2;
    if (ObjName == KbkSrcBudgetName)
        return 3;
    return 0;
}

std::string KbkManualFillName(int CodeKind)
{
    // The range test keeps the index inside the array: a kind of 4 or -1 gives "" instead of
    // reading outside it.
    return CodeKind >= 1 && CodeKind <= 3 ? kManualFill[CodeKind] : "";
}

bool KbkManualFillAllowed(int CodeKind)
{
    const std::string name = KbkManualFillName(CodeKind);
    // The parameter is consulted only when the right is not held. Without the right, a parameter
    // that falls back to "1" fails the comparison with "0", so manual filling is refused unless it
    // is switched on explicitly.
    return deskpack::SysDM().HasSysRight(name) || deskpack::SysDM().GetSysParamValue(name, false, "1") == "0";
}

std::string LimitedFlagText(const rtl::Variant& Value)
{
    // Null stays apart from zero: an unset mark shows nothing, while 0 shows the "not used" text.
    if (rtl::VarIsClear(Value))
        return {};
    // The comparison is made on text, so 1 becomes "1" and counts as used, as does any other value
    // not written exactly "0".
    return rtl::VarToStr(Value) != "0" ? SLimitedUsed : SLimitedNotUsed;
}

// Can be called again on the same store: fields are added only where missing, and the index work
// is skipped once the row index stands first.
void DefineKbkStore(nucpack::TNDataStore& Store)
{
    AddStoreField(Store, "ID", nucpack::ftLargeint);
    AddStoreField(Store, "BUDGET_ID", nucpack::ftLargeint);
    AddStoreField(Store, "VERSION", nucpack::ftLargeint);
    AddStoreField(Store, "DESCRIPTION", nucpack::ftString, 2000);
    AddStoreField(Store, "CAPTION", nucpack::ftString, 254);
    AddStoreField(Store, "BEGIN_DATE", nucpack::ftDateTime);
    AddStoreField(Store, "END_DATE", nucpack::ftDateTime);
    AddStoreField(Store, "CHANGE_DATE", nucpack::ftDateTime);
    AddStoreField(Store, "UNLOAD_DATE", nucpack::ftDateTime);
    AddStoreField(Store, "LIMITED_FLAG", nucpack::ftLargeint);
    // Set on each call, before the early return below. ID alone could not be the key, because one
    // code has a row for each of its periods.
    Store.SetKeyFields(KbkRowIndex);
    // The position matters, not just the presence: a store that has the row index behind another
    // one still goes on to the steps below.
    if (Store.IndexCount() > 0 && Store.Indexes(0).FieldNames() == KbkRowIndex)
        return;
    // The row index first (the primary one), the code's ID beside it.
    const bool hadId = Store.FindIndex("ID") != nullptr;
    // Dropping the ID index frees the first place. A store with only "ID" goes from ID to none,
    // then to the row index, then to the row index followed by ID.
    if (hadId)
        Store.DeleteIndex("ID");
    // If the row index already stood behind ID, the deletion has moved it up, and it must not be
    // added twice.
    if (!Store.FindIndex(KbkRowIndex))
        Store.AddIndex(KbkRowIndex, KbkRowIndex);
    // No test is needed here, since the ID index was either just deleted or never there.
    Store.AddIndex("ID", "ID");
}

// Builds on what the base constructor has made, namely the store, the data set, the grid and the
// description field. The book is still unknown here, so whatever depends on the kind waits for
// Init.
TPeriodicBudgCode20KbkForm::TPeriodicBudgCode20KbkForm(vcl::TComponent* AOwner) : TPeriodicBudgCodeNameForm(AOwner)
{
    SetName("PeriodicBudgCode20KbkForm");
    // The store gets its fields and indexes first, because the data set is then ordered by the
    // same row index and its fields are bound by name.
    DefineKbkStore(*str);
    cds->SetIndexFields(KbkRowIndex);
    cdsDESCRIPTION->SetDisplayLabel("Полное наименование");
    // Each entry also fills the member pointer given to it. LIMITED_FLAG gets a field but no
    // column, as Init adds that column for the expense book only.
    AddFields({
        deskpack::Field(cdsCAPTION, "CAPTION", "Краткое наименование"),
        deskpack::Field(cdsBEGIN_DATE, "BEGIN_DATE", "Начало действия"),
        deskpack::Field(cdsEND_DATE, "END_DATE", "Окончание действия"),
        deskpack::Field(cdsCHANGE_DATE, "CHANGE_DATE", "Последнее изменение"),
        deskpack::Field(cdsUNLOAD_DATE, "UNLOAD_DATE", "Дата выгрузки"),
        deskpack::Field(cdsLIMITED_FLAG, "LIMITED_FLAG", "Признак использования для лимитируемых расходов").NoColumn(),
    });
    // The list's own columns stay first.
    const std::pair<const char*, const char*> own[] = {{"BUDGET_ID", "Бюджет"}, {"DESCRIPTION", "Полное наименование"}};
    // A column that already exists is reused, not added twice. Going upwards puts BUDGET_ID at
    // position 0 and DESCRIPTION at 1, ahead of the columns added above.
    for (int i = 0; i < 2; ++i) {
        grid::TGridColumn* column = Grid->Columns().FindColumn(own[i].first);
        if (!column)
            column = &Grid->Columns().Add(own[i].first);
        column->Title().Caption = own[i].second;
        column->SetVisible(true);
        column->SetIndex(i);
    }
    Grid->ColumnByName("DESCRIPTION").SetWidth(651);
    cdsLIMITED_FLAG->OnGetText = [this](nucpack::TNField* Sender, std::string& Text, bool DisplayText) {
        cdsLIMITED_FLAGGetText(Sender, Text, DisplayText);
    };

    // The active-on date and the approval choice do not apply: every line
    // shows.
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{lblActualDate, edtActualDate, cbxUnApproved}) {
        // The controls are only hidden, not removed; SetParamsDataStore overwrites their
        // parameters with Null and "0".
        control->SetVisible(false);
        control->SetEnabled(false);
    }
    ActApprove->SetVisible(false);
    ActApprove->SetEnabled(false);
    // The handler switches the action off again at each update, so a state set elsewhere does not
    // last.
    ActApprove->OnUpdate = [this](vcl::TObject*) { ActApprove->SetEnabled(false); };

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edt_flrCaption = ui.Edit("edt_flrCaption", "Краткое наименование:", 254);
    edt_flrDescription = ui.Edit("edt_flrDescription", "Полное наименование:", 2000);
    grpDate = ui.Add<vcl::TGroupBox>("grpDate");
    grpDate->SetCaption(" Дата ");
    deskpack::TFormBuilder dates(*this, grpDate);
    const auto dateEdit = [&](const char* name, const char* caption) {
        auto* edit = dates.Add<nucpack::TNDateEdit>(name, caption);
        edit->SetMaxLength(10);
        // The filter reacts when the edit is left, not while a date is still being typed.
        edit->OnExit = deskpack::BindShowingErrors(this, &TPeriodicBudgCodeNameForm::FilterChanged);
        return edit;
    };
    edt_flrBeginDateFrom = dateEdit("edt_flrBeginDateFrom", "начала действия с:");
    edt_flrBeginDateTo = dateEdit("edt_flrBeginDateTo", "по:");
    edt_flrEndDateFrom = dateEdit("edt_flrEndDateFrom", "окончания действия с:");
    edt_flrEndDateTo = dateEdit("edt_flrEndDateTo", "по:");
    edt_flrChangeDateFrom = dateEdit("edt_flrChangeDateFrom", "последнего изменения с:");
    edt_flrChangeDateTo = dateEdit("edt_flrChangeDateTo", "по:");
    edt_flrUnloadDateFrom = dateEdit("edt_flrUnloadDateFrom", "выгрузки с:");
    edt_flrUnloadDateTo = dateEdit("edt_flrUnloadDateTo", "по:");
    for (vcl::TEdit* edit : {edt_flrCaption, edt_flrDescription})
        edit->OnExit = deskpack::BindShowingErrors(this, &TPeriodicBudgCodeNameForm::FilterChanged);

    // The three books' frames; Init keeps the book's own on the panel.
    fr_ZuzIziduvCodesFilter = new product::Tfr_ZuzIziduvCodesFilter(this);
    fr_IncBudgetCodesFilter = new Tfr_IncBudgetCodesFilter(this);
    fr_SrcBudgetCodesFilter = new product::Tfr_SrcBudgetCodesFilter(this);
    // All three frames stay hidden until Init shows one; for kind 0 none is ever shown.
    for (product::TCustomFilterFrame* frame : std::initializer_list<product::TCustomFilterFrame*>{
             fr_ZuzIziduvCodesFilter, fr_IncBudgetCodesFilter, fr_SrcBudgetCodesFilter})
        frame->SetVisible(false);

    // Points the action at this form's own handler, which also fetches the rows again.
    RefreshAction->OnExecute = deskpack::BindShowingErrors(this, &TPeriodicBudgCode20KbkForm::RefreshActionExecute);
}

// Returns null before Init as well, since the kind starts at 0, so callers test the result before
// using it.
product::TCustomFilterFrame* TPeriodicBudgCode20KbkForm::BookFrame() const
{
    switch (FCodeKind) {
    case 1: return fr_ZuzIziduvCodesFilter;
    case 2: return fr_IncBudgetCodesFilter;
    case 3: return fr_SrcBudgetCodesFilter;
    default: return nullptr;
    }
}

void TPeriodicBudgCode20KbkForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                      bool SelectMode)
{
    std::string objName;
    // Without an object the name stays empty, which matches no book and gives kind 0.
    if (Obj)
        com::OleCheck(Obj->Get_ObjName(&objName));
    FCodeKind = KbkCodeKind(objName);
    // The frame and the list profile are put in place before the base Init, so they are ready for
    // any query it starts. A frame that is not null also proves that the kind is 1 to 3, a valid
    // index for the profile array.
    if (product::TCustomFilterFrame* frame = BookFrame()) {
        product::Budget_dm::ApplyProfileToDataStoreParamsAsList(*str, kListProfiles[FCodeKind]);
        frame->Init(Obj, true, [this](vcl::TObject* Sender) { FilterChanged(Sender); });
        frame->SetParent(pnl_StdListFilter);
        frame->SetVisible(true);
    }
    TPeriodicBudgCodeNameForm::Init(RefName, Obj, Params, SelectMode);
    if (!KbkManualFillAllowed(FCodeKind)) {
        // Clears just the create and delete bits and leaves the other rights as the base Init set
        // them, which is why it comes after that call. The actions are then checked against the
        // reduced rights.
        SetAccess(Access() & ~(deskpack::laCreate | deskpack::laDelete));
        CheckActionsEnabled();
    }
    if (FCodeKind == 1)
        Grid->Columns().Add("LIMITED_FLAG", cdsLIMITED_FLAG->DisplayLabel());
    FCallParams = rtl::TCallParams(Params);
    // The preset applies only when the window was opened for selection from a document; otherwise
    // the filter is left alone.
    if (SelectMode && FCallParams.Value("FROM_DOCUMENT") == "1")
        PresetIncomeFilter(FCallParams);
}

void TPeriodicBudgCode20KbkForm::SetParamsDataStore()
{
    // The base goes first because the two lines after it must override whatever it wrote for the
    // date and the approval choice.
    TPeriodicBudgCodeNameForm::SetParamsDataStore();
    ParamOf(*str, "ACTUAL_DATE", nucpack::ftDateTime).SetValue(rtl::Variant::Null());
    ParamOf(*str, "UNAPPROVED", nucpack::ftInteger).SetAsString("0");
    ParamOf(*str, "MODE", nucpack::ftInteger).SetAsString(std::to_string(FCodeKind));
    ParamOf(*str, "CAPTION", nucpack::ftString).SetAsString(edt_flrCaption->Text());
    ParamOf(*str, "DESCRIPTION", nucpack::ftString).SetAsString(edt_flrDescription->Text());
    const std::pair<const char*, nucpack::TNDateEdit*> dates[] = {
        {"BEGIN_DATE_FROM", edt_flrBeginDateFrom},   {"BEGIN_DATE_TO", edt_flrBeginDateTo},
        {"END_DATE_FROM", edt_flrEndDateFrom},       {"END_DATE_TO", edt_flrEndDateTo},
        {"CHANGE_DATE_FROM", edt_flrChangeDateFrom}, {"CHANGE_DATE_TO", edt_flrChangeDateTo},
        {"UNLOAD_DATE_FROM", edt_flrUnloadDateFrom}, {"UNLOAD_DATE_TO", edt_flrUnloadDateTo},
    };
    // All eight bounds are written each time, so clearing an edit also removes its earlier limit.
    for (const auto& [name, edit] : dates) {
        // An empty edit counts as 0, and 0 goes out as Null, meaning no bound. A filled one goes
        // out as its day number, so 45292 is passed as 45292.0.
        const rtl::TDateTime date = edit->IsEmpty() ? 0 : edit->Date();
        ParamOf(*str, name, nucpack::ftDateTime)
            .SetValue(date > 0 ? rtl::Variant(static_cast<double>(date)) : rtl::Variant::Null());
    }
    if (product::TCustomFilterFrame* frame = BookFrame())
        frame->SetStoreParams(*str);
}

void TPeriodicBudgCode20KbkForm::ExecuteCodeTask(const std::string& Action, const std::string& ConfirmName,
                                                 const std::string& ConfirmParams)
{
    TPeriodicBudgCodeNameForm::ExecuteCodeTask(Action, ConfirmName, ConfirmParams);
    // Not reached if the task throws, because the exception leaves the method first.
    str->Refetch();
}

// The sender is not used, which lets NotifyEvent call this with null.
void TPeriodicBudgCode20KbkForm::RefreshActionExecute(vcl::TObject*)
{
    RefreshData();
    str->Refetch();
}

void TPeriodicBudgCode20KbkForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                             bool& Handled)
{
    if (Event == 0 && Sender) {
        std::string name;
        // A name that cannot be read just skips the refresh without an error. The match is
        // case-sensitive and finds "Edit" anywhere in the name; the base receives the event either
        // way.
        if (com::SUCCEEDED(Sender->Get_Name(&name)) && name.find("Edit") != std::string::npos)
            RefreshActionExecute(nullptr);
    }
    TPeriodicBudgCodeNameForm::NotifyEvent(Sender, Event, Data, Handled);
}

void TPeriodicBudgCode20KbkForm::cdsLIMITED_FLAGGetText(nucpack::TNField* Sender, std::string& Text, bool DisplayText)
{
    // Only display text is translated: a value of 1 shows as the "used" text but is still given as
    // "1" when the raw text is asked for.
    if (DisplayText && !Sender->IsNull())
        Text = LimitedFlagText(Sender->Value());
    else
        Text = Sender->AsString();
}

void TPeriodicBudgCode20KbkForm::PresetIncomeFilter(const rtl::TCallParams& Params)
{
    Tfr_IncBudgetCodesFilter& frame = *fr_IncBudgetCodesFilter;
    const struct {
        const char* Param;
        const char* Mask;
        deskpack::TReferenceEdit* Edit;
        vcl::TCheckBox* Check;
    } presets[] = {
        {"KADMD_CODE", "KADM", frame.edtKADMD, frame.chkKADMD},
        {"KD_CODE", "KD", frame.edtKD, frame.chkKD},
        {"KESD_CODE", "KES", frame.edtKES, frame.chkKES},
    };
    // The zero code is built from the same mask as the code, so the lengths agree: for a
    // three-digit mask it would be "000". A missing parameter and a zero code are treated alike,
    // as no restriction.
    for (const auto& preset : presets) {
        const std::string value = Params.Value(preset.Param);
        const std::string zero =
            product::Budgetcodeutils::GetZeroCode(product::Budgetcodeutils::GetCodeMask(preset.Mask), '0');
        if (!value.empty() && value != zero) {
            preset.Edit->SetValue(rtl::Variant(value), value);
            preset.Check->SetChecked(false);
        } else {
            preset.Edit->Clear();
        }
    }
    // Called once after all three edits are set, so the filter is applied to the finished
    // combination; no single control caused it, hence the null.
    FilterChanged(nullptr);
}

void TPeriodicBudgCode20KbkReference::InternalInit()
{
    nucpack::TNDataStore* store = deskpack::CacheManager.FindStore(ObjName());
    DefineKbkStore(*store);
    // The cached store is keyed and attached before the base call, which therefore works with a
    // store that is ready.
    SetDataStore(store);
    TListReference::InternalInit();
}

void TPeriodicBudgCode20KbkReference::BindDataSets(TPeriodicBudgCode20KbkForm& Form)
{
    if (nucpack::TNDataStore* store = DataStore()) {
        DefineKbkStore(*store);
        Form.UseStore(*store);
        // Repeated because the row index must still stand first once the form uses the store. If
        // it does, the call returns at its index test; if not, the index is put back in place.
        DefineKbkStore(*store);
    }
}

KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCode20KbkModule);
KADREF_REGISTER_OBJECT_CLASS(TPeriodicBudgCode20KbkReference);

} // namespace classification
