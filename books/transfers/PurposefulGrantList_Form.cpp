/*
 * Runs a window that shows budget-bound grant codes as a tree, with a filter panel beside it and
 * detail tabs for the selected code. Init chooses the data store for the budget, cdsFilterRecord
 * decides which rows pass, and FillTree turns the passing rows into nodes that MergeChildren
 * updates in place. A change of node or tab goes through RefreshDetails, which asks the server for
 * the active tab alone. FInitDone holds back rebuilding while the filter controls are being set,
 * and FRefreshing keeps rebuilds and selection events from nesting. A filter change has to refresh
 * the data set before the tree, because the tree is built from the rows the data set currently
 * lets through.
 */
#include "books/transfers/PurposefulGrantList_Form.h"

#include "books/transfers/TransferText.h"

#include "books/transfers/PurposefulGrantDocument_Form.h"
#include "books/transfers/PurposefulgrantCodeSelect_Form.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/planning/PlanningDM.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/product/Qelconst.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

#include <climits>
#include <optional>
#include <unordered_map>

namespace transfers {

namespace {

// Marks a row whose PARENT_ID is null, that is, a root. It lies outside plausible identifiers so
// that a null parent stays distinct from a stored parent of 0; FillNode turns it back into 0 for
// the node.
constexpr std::int64_t kNoParent = INT64_MIN;

// The call parameters of a text; none when the text is not such a list.
rtl::TCallParams ReadParams(const std::string& Params)
{
    // A text the parser rejects becomes an empty parameter list, so callers fall back to their
    // defaults and opening the window does not fail on it.
    try {
        return rtl::TCallParams(Params);
    } catch (const std::exception&) {
        return rtl::TCallParams();
    }
}

rtl::Currency CurrOf(const std::string& Text)
{
    // Server amounts arrive as text. A text that does not parse gives zero, and the value is
    // overwritten on failure so that nothing a failed parse may have left in it reaches the
    // totals.
    rtl::Currency value;
    if (!rtl::TryStrToCurr(rtl::Trim(Text), value))
        value = rtl::Currency();
    return value;
}

vcl::TRadioGroup* Radio(deskpack::TFormBuilder& ui, const char* Name, const char* Caption, const auto& Items)
{
    // The first item is chosen before the caller attaches OnClick, so building the group does not
    // start a filter run.
    auto* group = ui.Add<vcl::TRadioGroup>(Name);
    group->SetCaption(Caption);
    for (const char* item : Items)
        group->Items().Add(item);
    group->SetItemIndex(0);
    return group;
}

// 1 "Да", 0 "Нет", anything else "Все".
int YesNoIndex(const rtl::TCallParams& Params, const char* Name)
{
    // An absent parameter takes the default -1 and lands on index 0, which does not restrict. The
    // yesNo test in cdsFilterRecord reads the same indexes back: 1 demands a field value of 1, 2
    // demands 0.
    switch (Params.IntDef(Name, -1)) {
    case 1: return 1;
    case 0: return 2;
    default: return 0;
    }
}

} // namespace

// ---- the node and the reference's filter

void TPurposefulGrantNode::ClearAmounts()
{
    // LoadAmounts looks at this flag alone to decide whether to ask the server, so clearing it is
    // what forces a new request; the emptied texts keep old sums from being left on the node.
    AmountsLoaded = false;
    ChargeAmount.clear();
    DistribRsvAmount.clear();
    DistribAmount.clear();
    OutAmount.clear();
    OutRsvAmount.clear();
}

std::int64_t ParamsBudget(const std::string& Params)
{
    // A missing, unreadable, zero or negative BUDGET_ID means the current budget. The window and
    // the reference's filter both resolve the budget here, so the same parameters give them the
    // same one.
    const std::int64_t budget = Int64Of(ReadParams(Params).Value("BUDGET_ID"), 0);
    return budget > 0 ? budget : deskpack::SysDM().CurrentBudgetID();
}

// The budget is resolved once, at construction; a later change of the current budget does not
// affect a filter that already exists.
TPurposefulGranFilter::TPurposefulGranFilter(const std::string& Params) : BudgetID(ParamsBudget(Params)) {}

void TPurposefulGranFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Without a usable budget the incoming decision stays as it was. Otherwise the budget
    // comparison replaces it outright, unlike TOwnFilter, which can only narrow it.
    if (BudgetID <= 0)
        return;
    Accept = Int64Of(Store.GetAsString(Row, "BUDGET_ID"), 0) == BudgetID;
}

// Runs a copy or a delete of the selected codes in other budgets, as Action says. RunCodeCopyTask
// answers in three ways: no value ends here with the data and the check marks untouched, an empty
// text means refresh quietly, and a filled text is shown as a warning after the refresh.
void TPurposefulGrantTreeForm::CopyCodesToBudgets(const std::string& Action)
{
    nucpack::TNDataStore* store = cds->DataStore();
    if (!store)
        return;
    const std::optional<std::string> messages =
        RunCodeCopyTask(GetObj(), GetProcessorName(), Action, GetSelectedRows(), *store);
    if (!messages)
        return;
    RefreshData();
    // The marks are removed once the task has run, so the same codes are not carried into the next
    // copy or delete by accident.
    for (int i = 0; i < TreeView->Items().Count(); ++i)
        UncheckNode(TreeView->Items().Item(i));
    if (!messages->empty())
        nucpack::ShowMessage(*messages, nucpack::NMB_OK | nucpack::NMB_ICONWARNING);
}

nucpack::TNDataStore& PurposefulGrantStore()
{
    nucpack::TNDataStore& store = product::ClientDM().PurposefulGrantsOfBudget();
    nucpack::TNParam& budget = store.GetParam("BUDGET_ID");
    // The current budget is filled in only while the parameter is still null. Init uses this same
    // store for a window opened on another budget, so a value set there is kept and not
    // overwritten.
    if (budget.IsNull())
        budget.SetValue(rtl::Variant(static_cast<long long>(deskpack::SysDM().CurrentBudgetID())));
    return store;
}

std::unique_ptr<deskpack::TFilter> TPurposefulGrantListReference::CreateFilter()
{
    return std::make_unique<TPurposefulGranFilter>(GetParams());
}

// ---- the window's row filter

class TPurposefulGrantTreeForm::TOwnFilter : public deskpack::TFilter {
public:
    explicit TOwnFilter(TPurposefulGrantTreeForm& Form) : FForm(Form) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        // The form's test runs only on rows still accepted, so a refusal made earlier stays a
        // refusal.
        Accept = Accept && FForm.cdsFilterRecord(Store, Row);
    }

private:
    TPurposefulGrantTreeForm& FForm;
};

// Builds the controls and wires their events; no data is requested here for the tree or the tabs.
// FInitDone is still to be raised by Init, and until then FilterChanged and FillTree return at
// once, so events fired during construction have no effect on the tree.
TPurposefulGrantTreeForm::TPurposefulGrantTreeForm(vcl::TComponent* AOwner) : TStdItemsTreeReferenceForm(AOwner)
{
    SetName("PurposefulGrantTreeForm");
    SetCaption(PurposefulGrantTreeCaption);
    Constraints().MinWidth = 985;
    Constraints().MinHeight = 600;

    // A shared slot for the fields whose pointers are not needed later. Those the filter uses,
    // such as BUDGET_ID or SEND_DATE, are read from the store by name, so this pointer must not be
    // used to reach a particular field.
    nucpack::TNField* unused = nullptr;
    AddFields({
        deskpack::Field(cdsID, "ID", "ID"),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION"),
        deskpack::Field(cdsPARENT_ID, "PARENT_ID", "PARENT_ID"),
        deskpack::Field(cdsCODE, "CODE", "Код"),
        deskpack::Field(cdsDESCRIPTION, "DESCRIPTION", "Наименование"),
        deskpack::Field(unused, "CONTROLFK_FLAG", "Контроль в ФК"),
        deskpack::Field(unused, "BUDGET_ID", "BUDGET_ID"),
        deskpack::Field(cdsKD_CODE, "KD_CODE", "КВД"),
        deskpack::Field(cdsKDF_CODE, "KDF_CODE", "Доп.ФК"),
        deskpack::Field(unused, "BLOCK_FLAG", "Заблокировано"),
        deskpack::Field(unused, "PURPOSEFULGRANT_FSOURCE_ID", "Источник средств"),
        deskpack::Field(unused, "PAY_FORM", "Форма предоставления"),
        deskpack::Field(unused, "ORDER_FORM", "Порядок предоставления"),
        deskpack::Field(unused, "COFINANCING", "Софинансирование"),
        deskpack::Field(unused, "DISABLED_CHECKS", "DISABLED_CHECKS"),
        deskpack::Field(unused, "SEND_DATE", "Дата выгрузки"),
    });
    // PARENT_ID has to come first: FillTree finds the children of a parent as one unbroken run of
    // rows. The fields after it set the order of siblings, with ID deciding between equal codes
    // and names.
    cds->SetIndexFields("PARENT_ID;CODE;DESCRIPTION;ID");
    FOwnFilter = std::make_unique<TOwnFilter>(*this);
    // The base class gets a bare pointer while FOwnFilter keeps the ownership, which is why the
    // destructor has to detach the filter.
    SetOwnRowFilter(FOwnFilter.get());

    // FillTree and MergeChildren convert nodes with static_cast and no check, so the nodes of this
    // tree have to be created as TPurposefulGrantNode.
    TreeView->OnCreateNodeClass = [](vcl::TTreeNodes* Owner) -> std::unique_ptr<vcl::TTreeNode> {
        return std::make_unique<TPurposefulGrantNode>(Owner);
    };
    TreeView->SetAlign(vcl::TAlign::alLeft);
    TreeView->SetWidth(300);
    TreeView->OnChange = deskpack::Bind(this, &TPurposefulGrantTreeForm::TreeViewChange);
    GreyUnselectableNodes();

    // ---- the filter panel
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtCode = ui.Edit("edtCode", "Код", 20);
    cbbCode = ui.Combo("cbbCode", "", {CodeModes[0], CodeModes[1], CodeModes[2], CodeModes[3]});
    cbbCode->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cbbCode->SetItemIndex(0);
    cbbCode->SetHint("Код равен");
    edtDescrFlt = ui.Edit("edtDescrFlt", "Наименование:", 2000);
    edtFSource =
        ui.RefEdit("edtFSource",
                   "Наименование источника средств:", {FundSourceRefName, "ID", "CAPTION", "MULTISELECT=1", nullptr});
    rgOrderForm = Radio(ui, "rgOrderForm", "Порядок предоставления", OrderForms);
    rgControlFK = Radio(ui, "rgControlFK", "Контроль в ФК", YesNoAll);
    rgBlock = Radio(ui, "rgBlock", "Заблокировано", YesNoAll);
    rgCofinancing = Radio(ui, "rgCofinancing", "Софинансирование", YesNoAll);
    for (std::size_t i = 0; i < PayForms.size(); ++i)
        chkPayForm[i] = ui.CheckBox("chkPayForm" + std::to_string(i), PayForms[i]);
    edtKCSR = ui.RefEdit("edtKCSR", "КЦСР:", {"KCSR", "CODE", "CODE", "MULTISELECT=1", nullptr});
    edtKVR = ui.RefEdit("edtKVR", "КВР:", {"KVR", "CODE", "CODE", "MULTISELECT=1", nullptr});
    edtKD = ui.RefEdit("edtKD", "КВД:", {"KD", "CODE", "CODE", "MULTISELECT=1", nullptr});
    rgExport = Radio(ui, "rgExport", "Выгрузка в ФК", ExportModes);
    edtSendDate = ui.Add<nucpack::TNDateEdit>("edtSendDate", "Дата выгрузки:");
    edtSendDate->SetMaxLength(10);

    const vcl::TNotifyEvent changed = deskpack::BindShowingErrors(this, &TPurposefulGrantTreeForm::FilterChanged);
    // These two edits filter again when the focus enters or leaves them, so typing a long name
    // does not rebuild the tree at each keystroke.
    for (vcl::TWinControl* control :
         {static_cast<vcl::TWinControl*>(edtDescrFlt), static_cast<vcl::TWinControl*>(edtFSource)}) {
        control->OnEnter = changed;
        control->OnExit = changed;
    }
    edtFSource->OnCloseOK = changed;
    for (vcl::TRadioGroup* group : {rgOrderForm, rgControlFK, rgBlock, rgCofinancing, rgExport})
        group->OnClick = changed;
    for (vcl::TCheckBox* box : chkPayForm)
        box->OnClick = changed;
    edtSendDate->OnClick = changed;
    edtKD->OnCloseOK = changed;
    // The KCSR and KVR edits take a handler of their own, because their choice also calls for a
    // refresh of the stored code pairs before filtering.
    const vcl::TNotifyEvent kbk = deskpack::BindShowingErrors(this, &TPurposefulGrantTreeForm::ReferenceEditKBKClick);
    edtKCSR->OnCloseOK = kbk;
    edtKVR->OnCloseOK = kbk;
    for (deskpack::TReferenceEdit* edit : {edtKCSR, edtKVR, edtKD})
        edit->OnRefToEdit = deskpack::Bind(this, &TPurposefulGrantTreeForm::cmb_KBKRefToEdit);
    act_RestoreFilter->OnExecute =
        deskpack::BindShowingErrors(this, &TPurposefulGrantTreeForm::actRestoreFilterExecute);

    // ---- the detail tabs
    Splitter = new vcl::TSplitter(this);
    Splitter->SetName("Splitter");
    Splitter->SetParent(this);
    Splitter->SetAlign(vcl::TAlign::alLeft);
    pg = new vcl::TPageControl(this);
    pg->SetName("pg");
    pg->SetParent(this);
    pg->SetAlign(vcl::TAlign::alClient);
    // Sheets are attached to pg when they are made, so pg must exist first and the order of the
    // calls below sets the order of the tabs.
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(pg);
        s->SetCaption(Caption);
        return s;
    };
    tsLawAct = sheet("tsLawAct", "Правоустанавливающие акты");
    tsExecuting = sheet("tsExecuting", "Исполнение");
    tsKBK = sheet("tsKBK", "КЦСР, КВР");
    pg->SetActivePage(tsLawAct);
    pg->OnChange = deskpack::BindShowingErrors(this, &TPurposefulGrantTreeForm::pgChange);

    fr_LawAct = new deskpack::Tfr_List(this);
    fr_LawAct->SetName("fr_LawAct");
    fr_LawAct->SetParent(tsLawAct);
    cdsLawAct_ = fr_LawAct->cds;
    // This store belongs to the planning data module and is not a copy for this window. The acts
    // of one code are picked out by the filter set below, not by loading a separate list.
    cdsLawAct_->SetDataStore(&planning::PlanningDM().LawActs());
    deskpack::AddFields(*cdsLawAct_, fr_LawAct->Grid,
                        {
                            deskpack::Field(unused, "ID", "ID").Hidden(),
                            deskpack::Field(unused, "VERSION", "VERSION").NoColumn(),
                            deskpack::Field(unused, "PL_LAWACTTYPE_ID", "PL_LAWACTTYPE_ID").NoColumn(),
                            deskpack::Calculated(unused, "PL_LAWACTTYPE_CAPTION", "Тип").Size(100),
                            deskpack::Calculated(unused, "PL_LAWWRITER_CAPTION", "Органы, издающие документ").Size(512),
                            deskpack::Field(unused, "ACT_DATE", "Дата"),
                            deskpack::Field(unused, "ACT_NUMBER", "Номер"),
                            deskpack::Field(unused, "CAPTION", "Заголовок"),
                            deskpack::Field(unused, "START_DATE", "Дата вступления в силу"),
                            deskpack::Field(unused, "END_DATE", "Срок действия"),
                            deskpack::Field(unused, "PL_LAWWRITER_ID_LIST", "PL_LAWWRITER_ID_LIST").NoColumn(),
                        });
    cdsLawAct_->OnCalcFields = deskpack::Bind(this, &TPurposefulGrantTreeForm::cdsLawAct_CalcFields);
    // Shows the acts whose ID is in FLawActIDs, so an empty list shows none. Identifiers are
    // compared as text, which is why LoadLawActs trims them before storing: " 12" would not match
    // "12".
    cdsLawAct_->SetOnFilter([this](nucpack::TNDataStore& Store, int Row, bool& Accept) {
        const std::string id = Store.GetAsString(Row, "ID");
        Accept = std::find(FLawActIDs.begin(), FLawActIDs.end(), id) != FLawActIDs.end();
    });

    // Controls added from here on go to the execution tab and no longer to the filter panel, so
    // filter controls have to be created above this line.
    ui.On(tsExecuting);
    edtExecKD = ui.RefEdit("edtExecKD", "КВД:", {"KD", "CODE", "CODE", {}, nullptr});
    edtExecKDF = ui.RefEdit("edtExecKDF", "Доп. ФК:", {"KDF", "CODE", "CODE", {}, nullptr});
    // These edits only display the codes that LoadAmounts copies from the node. They share the
    // text handler of the filter edits, so codes look the same in both places.
    for (deskpack::TReferenceEdit* edit : {edtExecKD, edtExecKDF}) {
        edit->SetReadOnly(true);
        edit->OnRefToEdit = deskpack::Bind(this, &TPurposefulGrantTreeForm::cmb_KBKRefToEdit);
    }
    // Makes a read-only money edit that shows zero as a figure, so a code without movements is not
    // mistaken for one that has not been loaded. labelName is a named string because the caption
    // takes a raw pointer into it, which has to stay valid through the Add call.
    const auto amount = [&](const char* Name, const char* Caption) {
        const std::string labelName = std::string("lbl") + Name;
        auto* edit = ui.Add<controls::TQzNumEdit>(Name, deskpack::TCaption(labelName.c_str(), Caption, nullptr));
        edit->SetKind(controls::TQzNumKind::nkMoney);
        edit->SetShowZero(true);
        edit->SetReadOnly(true);
        edit->SetColor(vcl::clBtnFace);
        edit->SetTabStop(false);
        return edit;
    };
    eChargeAmount = amount("eChargeAmount", "Зачислено:");
    eDistribRsvAmount = amount("eDistribRsvAmount", "Зарезервировано к распределению:");
    eDistribAmount = amount("eDistribAmount", "Распределено:");
    eRemAmount = amount("eRemAmount", "Остаток к распределению:");
    edtOutRsvAmount = amount("edtOutRsvAmount", "Резерв перечисления:");
    edtOutAmount = amount("edtOutAmount", "Перечислено:");
    edtOutRemAmount = amount("edtOutRemAmount", "Остаток перечисления:");
    edtChargeRemAmount = amount("edtChargeRemAmount", "Остаток зачисления:");

    // Unlike the law acts, the pairs live in a store owned by this form, and LoadPairs empties and
    // refills it for the selected code. The key is the pair of codes, so one code may occur with
    // several partners.
    ndsKBK = new nucpack::TNDataStore(this);
    ndsKBK->SetName("ndsKBK");
    ndsKBK->AddField("KCSR_CODE", nucpack::ftString, 15);
    ndsKBK->AddField("KVR_CODE", nucpack::ftString, 15);
    ndsKBK->AddField("ID", nucpack::ftLargeint);
    ndsKBK->SetKeyFields("KCSR_CODE;KVR_CODE");
    ndsKBK->SetPacketSize(-1);
    ndsKBK->GetParam("PURPOSEFULGRANT_ID");
    fr_KBK = new deskpack::Tfr_List(this);
    fr_KBK->SetName("fr_KBK");
    fr_KBK->SetParent(tsKBK);
    cdsKBK = fr_KBK->cds;
    cdsKBK->SetDataStore(ndsKBK);
    nucpack::TNField* kcsr = nullptr;
    nucpack::TNField* kvr = nullptr;
    deskpack::AddFields(*cdsKBK, fr_KBK->Grid,
                        {
                            deskpack::Field(kcsr, "KCSR_CODE", "КЦСР"),
                            deskpack::Field(kvr, "KVR_CODE", "КВР"),
                            deskpack::Field(unused, "ID", "ID").Hidden(),
                        });
    // Returns a display handler for one code book. Book is captured as a pointer, which holds here
    // because string literals outlive the form. A null or empty code shows as blank and is not
    // padded out to the mask.
    const auto codeText = [](const char* Book) {
        return [Book](nucpack::TNField* Sender, std::string& Text, bool) {
            Text = Sender->IsNull() || Sender->AsString().empty()
                       ? std::string()
                       : product::Budgetcodeutils::FormatCode(Sender->AsString(),
                                                              product::Budgetcodeutils::GetCodeMask(Book), '0', true);
        };
    };
    kcsr->OnGetText = codeText("KCSR");
    kvr->OnGetText = codeText("KVR");

    // ---- actions
    CopyOtherBudgetAction = ActionList->AddAction("CopyOtherBudgetAction", "Копировать в бюджеты");
    CopyOtherBudgetAction->SetHint("Копировать код в другие бюджеты");
    DeleteOtherBudgetAction = ActionList->AddAction("DeleteOtherBudgetAction", "Удалить из бюджетов");
    DeleteOtherBudgetAction->SetHint("Удалить код из других бюджетов");
    CopyOtherBudgetAction->OnExecute = deskpack::ShowingErrors([this] { CopyCodesToBudgets(ActionCopyCodes); });
    DeleteOtherBudgetAction->OnExecute = deskpack::ShowingErrors([this] { CopyCodesToBudgets(ActionDeleteCodes); });
    for (vcl::TAction* action : {CopyOtherBudgetAction, DeleteOtherBudgetAction}) {
        // The action is captured by value because the loop variable is gone by the time the update
        // event runs. The state is worked out anew on each update, as Init can change both FBudget
        // and FEditable.
        action->OnUpdate = [this, action](vcl::TObject*) { action->SetEnabled(CodeCopyAllowed(FBudget, FEditable)); };
    }
    TStdRefWindowParts::PopupMenu->Items().AddItem("-");
    TStdRefWindowParts::PopupMenu->Items().AddItem("")->SetAction(CopyOtherBudgetAction);
    TStdRefWindowParts::PopupMenu->Items().AddItem("")->SetAction(DeleteOtherBudgetAction);
    NewUpperAction = ActionList->AddAction("NewUpperAction", "Новая запись верхнего уровня");
    NewUpperAction->OnExecute = deskpack::ShowingErrors([this] {
        // While this flag is up, NewRecordParentID answers 0, so the record is created at the top
        // level whatever node is selected. It has to come down on an exception as well, or the
        // next ordinary new record would also lose its parent.
        FNewUpper = true;
        try {
            NewRecord();
        } catch (...) {
            FNewUpper = false;
            throw;
        }
        FNewUpper = false;
        RefreshDetails();
    });
    // Wraps an action so that the details are reloaded after the handler it already had. That
    // handler is copied first, because assigning the new one replaces it; a null handler is
    // skipped.
    const auto after = [this](vcl::TAction* Action) {
        vcl::TNotifyEvent inherited = Action->OnExecute;
        Action->OnExecute = [this, inherited](vcl::TObject* Sender) {
            if (inherited)
                inherited(Sender);
            deskpack::RunShowingErrors([this] { RefreshDetails(); });
        };
    };
    after(NewAction);
    after(EditAction);
    after(RefreshAction);
    vcl::TNotifyEvent deleteInherited = DeleteAction->OnExecute;
    // The right to delete is tested again here, since the selection may have changed after the
    // button was last updated. RefreshTree is enough afterwards, because it ends by reloading the
    // details of whatever node is then selected.
    DeleteAction->OnExecute = [this, deleteInherited](vcl::TObject* Sender) {
        if (!CanDeleteSelected())
            return;
        if (deleteInherited)
            deleteInherited(Sender);
        deskpack::RunShowingErrors([this] { RefreshTree(); });
    };
    vcl::TNotifyEvent deleteUpdate = DeleteAction->OnUpdate;
    // The earlier handler runs first and CanDeleteSelected has the last word; in the other order
    // the earlier handler could enable the action for a node that must not be deleted.
    DeleteAction->OnUpdate = [this, deleteUpdate](vcl::TObject* Sender) {
        if (deleteUpdate)
            deleteUpdate(Sender);
        DeleteActionUpdate();
    };

    OnDestroy = deskpack::Bind(this, &TPurposefulGrantTreeForm::FormDestroy);
}

TPurposefulGrantTreeForm::~TPurposefulGrantTreeForm()
{
    // Members of this class are destroyed before the base class destructor runs, so without this
    // call the base would be left holding a pointer to a filter that no longer exists.
    SetOwnRowFilter(nullptr);
}

void TPurposefulGrantTreeForm::FormDestroy(vcl::TObject*)
{
    // Withdraws the subscriptions that Init made for the same object, so that document events are
    // not sent to a window that is closing.
    if (GetObj())
        deskpack::docProc.DeleteNotifySink(GetObj());
    FLawActIDs.clear();
}

TPurposefulGrantNode* TPurposefulGrantTreeForm::SelectedNode() const
{
    // Gives null when nothing is selected, and the loading methods accept that null as a request
    // to show empty details.
    return dynamic_cast<TPurposefulGrantNode*>(TreeView->Selected());
}

// Opens the window for the budget in Params and may be called again with other parameters. The
// order matters: the store is bound first, then the base class is initialised, then the filter
// controls are set, and a single refresh at the end applies them together.
void TPurposefulGrantTreeForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                    bool SelectMode)
{
    const rtl::TCallParams params = ReadParams(Params);
    FBudget = ParamsBudget(Params);
    // The current budget uses its own store. For another budget the parameterised store is used
    // and is fetched again only if it was already open with a different budget or none; otherwise
    // its rows would belong to the previous budget.
    if (FBudget == deskpack::SysDM().CurrentBudgetID()) {
        cds->SetDataStore(&product::ClientDM().PurposefulGrants());
    } else {
        nucpack::TNDataStore& store = product::ClientDM().PurposefulGrantsOfBudget();
        nucpack::TNParam& budget = store.GetParam("BUDGET_ID");
        const bool changed = budget.IsNull() || rtl::VarToInt64Def(budget.Value(), 0) != FBudget;
        budget.SetValue(rtl::Variant(static_cast<long long>(FBudget)));
        if (changed && store.Active())
            store.Refetch();
        cds->SetDataStore(&store);
    }
    // The order is set again now that the data set may have been given another store, since
    // FillTree depends on rows sorted by parent.
    cds->SetIndexFields("PARENT_ID;CODE;DESCRIPTION;ID");

    // Lowered so that the base Init and the control changes below do not build the tree from
    // half-set filters.
    FInitDone = false;
    TStdItemsTreeReferenceForm::Init(RefName, Obj, Params, SelectMode);
    ShowFilterPanel();

    fr_LawAct->Init(LawActRefName, Obj, "ID", "VERSION");
    fr_KBK->Init(ExpKbkRefName, Obj, "ID", "VERSION");
    fr_LawAct->SetEditEnabled(false);
    fr_KBK->SetEditEnabled(false);

    if (Obj) {
        // The old subscriptions go before new ones are added, so a second Init does not subscribe
        // the same object twice to a document class.
        deskpack::docProc.DeleteNotifySink(Obj);
        for (const std::int32_t docClass : product::Qelconst::PurposefulGrantClasses)
            deskpack::docProc.AddNotifySink(Obj, {false, static_cast<std::int64_t>(docClass)});
    }
    FEditable = deskpack::SysDM().ObjectAccessLevel(PurposefulGrantRefName) > 2;

    edtKCSR->SetText(params.Value("KCSR_CODE"));
    edtKVR->SetText(params.Value("KVR_CODE"));
    edtKD->SetText(params.Value("KD_CODE"));
    // A code from the parameters serves both as key and as shown text. SetValue is needed besides
    // SetText because the filter reads the key value of an edit that is not empty.
    for (deskpack::TReferenceEdit* edit : {edtKCSR, edtKVR, edtKD})
        if (!edit->Text().empty())
            edit->SetValue(rtl::Variant(edit->Text()), edit->Text());
    rgControlFK->SetItemIndex(YesNoIndex(params, "FKCONTROL"));
    rgCofinancing->SetItemIndex(YesNoIndex(params, "COFINANCING"));
    rgBlock->SetItemIndex(YesNoIndex(params, "BLOCK_FLAG"));
    // The parameter can only take the right to edit away; EDITABLE=TRUE does not grant it to a
    // user whose access level is too low.
    if (params.Value("EDITABLE") == "FALSE")
        FEditable = false;
    cbbCode->SetItemIndex(0);

    FInitDone = true;
    // The row filter reads the controls set just above, so the rows are filtered again before the
    // tree is built from them; the flag goes up first, or FillTree would return without doing
    // anything.
    cds->SoftRefresh();
    RefreshTree();
}

std::string TPurposefulGrantTreeForm::GetFieldNames()
{
    return TStdItemsTreeReferenceForm::GetFieldNames();
}

rtl::Variant TPurposefulGrantTreeForm::GetFieldValues(const std::string& FieldName)
{
    return TStdItemsTreeReferenceForm::GetFieldValues(FieldName);
}

bool TPurposefulGrantTreeForm::CanSelectItem(vcl::TTreeNode* Node)
{
    // The base class decides first, and a code that FillNode marked unselectable is then refused.
    // Nodes of another class keep the decision of the base.
    if (!TStdItemsTreeReferenceForm::CanSelectItem(Node))
        return false;
    auto* node = dynamic_cast<TPurposefulGrantNode*>(Node);
    return !node || node->Selectable;
}

std::int64_t TPurposefulGrantTreeForm::NewRecordParentID()
{
    // Zero stands for no parent, and it is returned only while NewUpperAction is creating a
    // record.
    return FNewUpper ? 0 : TStdItemsTreeReferenceForm::NewRecordParentID();
}

std::string TPurposefulGrantTreeForm::GetProcessorName()
{
    return PurposefulGrantRefName;
}

std::string TPurposefulGrantTreeForm::GetDocumentName()
{
    return PurposefulGrantRefName;
}

void TPurposefulGrantTreeForm::NewRecordXML(xml::Element& Record)
{
    // The record gets the budget of the window, which may differ from the current one;
    // cdsFilterRecord compares this field with FBudget, so a record under another budget would not
    // appear in the tree.
    Record.setAttribute("BUDGET_ID", FBudget);
}

void TPurposefulGrantTreeForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                           bool& Handled)
{
    // The tree is rebuilt only if the base class took the event in this very call. An event that
    // arrives already handled, or that the base leaves alone, does not cause a rebuild.
    const bool wasHandled = Handled;
    TStdItemsTreeReferenceForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Handled && !wasHandled)
        deskpack::RunShowingErrors([this] { RefreshTree(); });
}

void TPurposefulGrantTreeForm::ApplyFilter()
{
    if (cds->Active())
        cds->SoftRefresh();
    RefreshTree();
}

// ---- the tree

void TPurposefulGrantTreeForm::FillNode(TPurposefulGrantNode& Node, const TRowRef& Row, bool ApplyRule)
{
    // Copies a row into a node, both for new nodes and for reused ones, so each field the node
    // shows must be set here or it keeps the previous row's value. ApplyRule is false for orphans,
    // which stay selectable whatever FUnselectable holds.
    const std::string code = cds->DisplayTextAt(Row.Position, *cdsCODE);
    Node.SetID(Row.ID);
    Node.SetVersion(rtl::VarToInt64Def(cds->FieldValueAt(Row.Position, *cdsVERSION), 0));
    Node.ParentID = Row.Parent == kNoParent ? 0 : Row.Parent;
    Node.SetFieldText(code);
    // Any refill drops the cached amounts, so after a rebuild the execution tab asks the server
    // again for the node.
    Node.ClearAmounts();
    Node.SetText(code + " " + cds->DisplayTextAt(Row.Position, *cdsDESCRIPTION));
    Node.KDCode = cds->DisplayTextAt(Row.Position, *cdsKD_CODE);
    Node.KDFCode = cds->DisplayTextAt(Row.Position, *cdsKDF_CODE);
    Node.Selectable = !(ApplyRule && FUnselectable.count(Row.ID));
    Node.SetEnabled(Node.Selectable);
}

// Makes the children of Node match the rows from First up to Last, in that order, reusing nodes
// with the same ID. Two null pointers mean no rows and remove the children. Example: children 5, 9
// and rows 9, 5. Row 9 is above 5, so node 5 is deleted; node 9 matches and is refilled; row 5
// finds no child left and is appended, giving 9, 5.
void TPurposefulGrantTreeForm::MergeChildren(vcl::TTreeNode* Node, const TRowRef* First, const TRowRef* Last)
{
    vcl::TTreeNodes& items = TreeView->Items();
    vcl::TTreeNode* child = Node->GetFirstChild();
    const TRowRef* row = First;
    const auto fill = [this](vcl::TTreeNode* target, const TRowRef& r) {
        // The cast relies on the node class set in the constructor. The row is applied with the
        // selection rule, as children are not orphans.
        auto& node = static_cast<TPurposefulGrantNode&>(*target);
        FillNode(node, r, true);
        node.SetImageIndex(1);
        node.SetSelectedIndex(1);
    };
    while (row != Last || child) {
        if (row == Last) {
            // The sibling is fetched before the deletion, since the deleted node can no longer be
            // asked for it.
            vcl::TTreeNode* next = child->GetNextSibling();
            items.Delete(child);
            child = next;
            continue;
        }
        if (!child) {
            fill(items.AddChild(Node, ""), *row);
            ++row;
            continue;
        }
        const std::int64_t childId = static_cast<TPurposefulGrantNode*>(child)->ID();
        // IDs only decide whether to reuse, delete or insert; siblings are sorted by code and
        // name, not by ID. A node deleted too early is made anew when its row comes up, so the
        // result still follows the rows.
        if (row->ID == childId) {
            fill(child, *row);
            child = child->GetNextSibling();
            ++row;
        } else if (row->ID > childId) {
            vcl::TTreeNode* next = child->GetNextSibling();
            items.Delete(child);
            child = next;
        } else {
            // The new node goes before the current child, and child does not move: it is compared
            // again with the next row.
            fill(items.Insert(child, ""), *row);
            ++row;
        }
    }
}

void TPurposefulGrantTreeForm::FillTree()
{
    // Does nothing until Init has finished, so callers may ask for a rebuild while the filter
    // controls are still being set.
    if (!FInitDone)
        return;
    vcl::TTreeNodes& items = TreeView->Items();

    // The pairs "0"/"0" make a code unchoosable in single selection.
    FUnselectable.clear();
    product::TClientDM& dm = product::ClientDM();
    nucpack::TNDataStore& pairs = dm.PurposefulGrantKbk();
    if (pairs.Active())
        pairs.Refresh();
    else
        pairs.Open();
    // The rule applies only when the window is open for choosing a single code; in browsing and in
    // multiple selection FUnselectable stays empty.
    const bool singleSelect = SelectMode() && !GetIsRefMultiSelect();
    if (singleSelect) {
        const int grant = pairs.FieldIndexByName("PURPOSEFULGRANT_ID");
        const int kcsr = pairs.FieldIndexByName("KCSR_CODE");
        const int kvr = pairs.FieldIndexByName("KVR_CODE");
        for (int i = 0; i < pairs.GetRecordCount(); ++i)
            if (pairs.GetAsString(i, kcsr) == "0" && pairs.GetAsString(i, kvr) == "0")
                FUnselectable.insert(Int64Of(pairs.GetAsString(i, grant), 0));
    }

    // The rows the filter lets through, in the data set's order (by parent,
    // then code, name and ID); each parent's rows lie together.
    std::vector<TRowRef> rows;
    if (cds->Active()) {
        rows.reserve(static_cast<std::size_t>(cds->RecordCount()));
        // Positions in the data set are kept with the rows, so FillNode can read the remaining
        // fields without moving a cursor. They hold only while the data set is not refreshed,
        // which is why rows is rebuilt on each call.
        for (int i = 0; i < cds->RecordCount(); ++i) {
            const rtl::Variant parent = cds->FieldValueAt(i, *cdsPARENT_ID);
            rows.push_back({rtl::VarToInt64Def(cds->FieldValueAt(i, *cdsID), 0),
                            rtl::VarIsClear(parent) ? kNoParent : rtl::VarToInt64Def(parent, 0), i});
        }
    }
    // Maps a parent to its half-open range in rows. With the parents 5, 5, 9 it holds 5 as 0 to 2
    // and 9 as 2 to 3. emplace keeps the first range for a key, so a parent split into two runs
    // would lose the second one here.
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> byParent;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j < rows.size() && rows[j].Parent == rows[i].Parent)
            ++j;
        byParent.emplace(rows[i].Parent, std::make_pair(i, j));
        i = j;
    }
    const auto rootsAt = byParent.find(kNoParent);

    // Roots: one root node is kept for the first root row, several are
    // dropped.
    if (items.RootCount() > 1 || rootsAt == byParent.end())
        items.Clear();
    std::vector<vcl::TTreeNode*> pending;
    if (rootsAt != byParent.end()) {
        const auto [first, last] = rootsAt->second;
        for (std::size_t i = first; i < last; ++i) {
            // Reusing the single root keeps its subtree, so expanded nodes can survive a refresh.
            // Its ID is overwritten by FillNode, and if it now stands for another code,
            // MergeChildren replaces the children that no longer fit.
            vcl::TTreeNode* node =
                (i == first && items.RootCount() == 1) ? items.GetFirstNode() : items.AddChild(nullptr, "");
            FillNode(static_cast<TPurposefulGrantNode&>(*node), rows[i], true);
            pending.push_back(node);
        }
    }
    // Children, parent by parent: all of a node's children are merged before
    // any of them is visited.
    std::reverse(pending.begin(), pending.end());
    // A stack takes the place of recursion, so deep trees do not use up the call stack. Roots A, B
    // are stored as B, A; A is popped first and its children A1, A2 go on top reversed, giving B,
    // A2, A1, so nodes are visited in display order.
    while (!pending.empty()) {
        vcl::TTreeNode* node = pending.back();
        pending.pop_back();
        const auto at = byParent.find(static_cast<TPurposefulGrantNode*>(node)->ID());
        if (at == byParent.end())
            MergeChildren(node, nullptr, nullptr);
        else
            MergeChildren(node, rows.data() + at->second.first, rows.data() + at->second.second);
        const std::size_t mark = pending.size();
        for (vcl::TTreeNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
            pending.push_back(c);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }

    // Orphans: rows whose parent the filter refused (or that is missing)
    // go to the top level, always selectable.
    std::unordered_set<std::int64_t> held;
    held.reserve(static_cast<std::size_t>(items.Count()) * 2);
    // The set is filled once, before orphans are added. The rows below an orphan are therefore not
    // held either, and they go to the top level beside it, not under it.
    for (vcl::TTreeNode* n = items.GetFirstNode(); n; n = n->GetNext())
        held.insert(static_cast<TPurposefulGrantNode*>(n)->ID());
    for (const TRowRef& row : rows)
        if (!held.count(row.ID))
            FillNode(static_cast<TPurposefulGrantNode&>(*items.AddChild(nullptr, "")), row, false);
}

// Rebuilds the tree and keeps the selection if the code is still there. A call made during a
// rebuild is ignored. If FillTree fails, the update lock, the event handler and the flag are put
// back before the error goes on.
void TPurposefulGrantTreeForm::RefreshTree()
{
    if (FRefreshing)
        return;
    FRefreshing = true;
    // The identifier is remembered and not the node, because the rebuild may delete the node
    // object. With -1 nothing is selected and the search is skipped.
    const std::int64_t selected = TreeView->Selected() ? GetID() : -1;
    // The handler is taken off so that selection changes made by the rebuild do not each load
    // details from the server.
    vcl::TTVChangedEvent onChange = std::move(TreeView->OnChange);
    TreeView->OnChange = nullptr;
    vcl::TTreeNodes& items = TreeView->Items();
    items.BeginUpdate();
    try {
        FillTree();
        if (selected != -1)
            if (deskpack::TStdRefTreeNode* node = FindNode(selected); node && TreeView->Selected() != node)
                SelectItem(selected);
    } catch (...) {
        items.EndUpdate();
        TreeView->OnChange = std::move(onChange);
        FRefreshing = false;
        throw;
    }
    items.EndUpdate();
    TreeView->OnChange = std::move(onChange);
    FRefreshing = false;
    // Called by hand once the flag is down, since TreeViewChange returns early while it is up.
    // This single call reloads the details and the state of the delete action, even if the
    // selected node stayed the same.
    TreeViewChange(TreeView, TreeView->Selected());
}

// ---- the row filter

bool TPurposefulGrantTreeForm::cdsFilterRecord(nucpack::TNDataStore& Store, int Row)
{
    // Runs for a single row and reads the filter controls directly, so a changed control takes
    // effect only after the data set is refreshed. The conditions are joined by "and": the first
    // one that fails refuses the row.
    const auto text = [&](const char* Name) { return Store.GetAsString(Row, Name); };
    const auto number = [&](const char* Name) { return Int64Of(text(Name), 0); };
    if (number("BUDGET_ID") != FBudget)
        return false;
    const std::string kcsr = edtKCSR->IsEmpty() ? edtKCSR->Text() : rtl::VarToStr(edtKCSR->KeyValue());
    const std::string kvr = edtKVR->IsEmpty() ? edtKVR->Text() : rtl::VarToStr(edtKVR->KeyValue());
    if (!product::ClientDM().filterPG(number("ID"), kcsr, kvr))
        return false;
    const std::string kd = rtl::Trim(edtKD->IsEmpty() ? edtKD->Text() : rtl::VarToStr(edtKD->KeyValue()));
    // Both sides are wrapped in commas so that whole codes are compared. With the choice "12,123"
    // the code 123 is found as ",123,", while 23 is not. An empty choice does not restrict.
    if (!kd.empty() && ("," + kd + ",").find("," + text("KD_CODE") + ",") == std::string::npos)
        return false;
    const auto yesNo = [&](vcl::TRadioGroup* Group, const char* Field) {
        switch (Group->ItemIndex()) {
        case 1: return number(Field) == 1;
        case 2: return number(Field) == 0;
        default: return true;
        }
    };
    if (!yesNo(rgControlFK, "CONTROLFK_FLAG") || !yesNo(rgBlock, "BLOCK_FLAG") || !yesNo(rgCofinancing, "COFINANCING"))
        return false;
    if (!edtDescrFlt->Text().empty() && text("DESCRIPTION") != edtDescrFlt->Text())
        return false;
    // The chosen sources form a comma list and are tested the same way as the income codes; an
    // edit that is empty or has a null key lets rows through.
    if (!edtFSource->IsEmpty() && !rtl::VarIsNull(edtFSource->KeyValue())) {
        const std::string list = "," + rtl::VarToStr(edtFSource->KeyValue()) + ",";
        if (list.find("," + text("PURPOSEFULGRANT_FSOURCE_ID") + ",") == std::string::npos)
            return false;
    }
    const int order = rgOrderForm->ItemIndex();
    if (order >= 0 && order <= 3 && number("ORDER_FORM") != order)
        return false;
    const std::string sendDate = text("SEND_DATE");
    // Item 0 demands the date in the edit, item 1 a row with some date and item 2 a row without
    // one; other items do not restrict.
    switch (rgExport->ItemIndex()) {
    case 0: {
        if (sendDate.empty())
            return false;
        const rtl::Variant value = Store.GetValue(Row, "SEND_DATE");
        // The default -1 stands for a value that cannot be read as a number, so that such a row
        // does not match an ordinary date.
        if (rtl::VarToDoubleDef(value, -1) != static_cast<double>(edtSendDate->Date()))
            return false;
        break;
    }
    case 1:
        if (sendDate.empty())
            return false;
        break;
    case 2:
        if (!sendDate.empty())
            return false;
        break;
    default: break;
    }
    const std::string& t = edtCode->Text();
    if (!t.empty()) {
        if (!CodeMatches(text("CODE"), t, cbbCode->ItemIndex()))
            return false;
    }
    // The ticked forms are joined by "or", and a box's position is the PAY_FORM value it stands
    // for: with boxes 0 and 2 ticked, rows with 0 or 2 pass. With no box ticked the form does not
    // matter.
    bool anyForm = false;
    bool formMatch = false;
    const std::int64_t payForm = number("PAY_FORM");
    for (std::size_t i = 0; i < chkPayForm.size(); ++i)
        if (chkPayForm[i]->Checked()) {
            anyForm = true;
            formMatch = formMatch || payForm == static_cast<std::int64_t>(i);
        }
    return !anyForm || formMatch;
}

void TPurposefulGrantTreeForm::FilterChanged(vcl::TObject*)
{
    // Init and actRestoreFilterExecute set many controls in a row with the flag down, and the
    // events these changes raise end here.
    if (!FInitDone)
        return;
    if (cds->Active())
        cds->SoftRefresh();
    RefreshTree();
}

void TPurposefulGrantTreeForm::ReferenceEditKBKClick(vcl::TObject* Sender)
{
    // The pairs are refreshed before FilterChanged runs, as that call filters the rows and
    // rebuilds the tree at once.
    product::ClientDM().Refresh("PurposefulGrantKbk");
    FilterChanged(Sender);
}

void TPurposefulGrantTreeForm::actRestoreFilterExecute(vcl::TObject*)
{
    FInitDone = false; // one rebuild at the end
    for (deskpack::TReferenceEdit* edit : {edtKCSR, edtKVR, edtKD, edtFSource})
        edit->Clear();
    edtDescrFlt->SetText("");
    edtCode->SetText("");
    // In the yes/no groups item 0 lets everything through, so they go back to the first item,
    // while the order and export groups below go back to their last one.
    for (vcl::TRadioGroup* group : {rgControlFK, rgBlock, rgCofinancing})
        group->SetItemIndex(0);
    rgOrderForm->SetItemIndex(static_cast<int>(OrderForms.size()) - 1);
    rgExport->SetItemIndex(static_cast<int>(ExportModes.size()) - 1);
    for (vcl::TCheckBox* box : chkPayForm)
        box->SetChecked(false);
    cbbCode->SetItemIndex(0);
    FInitDone = true;
    // Must follow the raising of the flag, or the call would return at once and leave the tree
    // filtered by the old values.
    FilterChanged(nullptr);
}

// ---- selection, delete

bool TPurposefulGrantTreeForm::CanDeleteSelected()
{
    // Deleting needs the right to edit and a selected node without children, so that no child
    // records lose their parent. A code of "0" cannot be deleted. If there is no store or the row
    // is not found, index stays negative and the code test is passed over, which also keeps a null
    // store from being used.
    vcl::TTreeNode* node = TreeView->Selected();
    if (!FEditable || !node || node->HasChildren())
        return false;
    int index = -1;
    nucpack::TNDataStore* store = cds->DataStore();
    if (store)
        index = deskpack::FindStoreRow(
            *store, "ID", rtl::Variant(static_cast<long long>(static_cast<TPurposefulGrantNode*>(node)->ID())));
    return index < 0 || store->GetAsString(index, "CODE") != "0";
}

void TPurposefulGrantTreeForm::DeleteActionUpdate()
{
    DeleteAction->SetEnabled(CanDeleteSelected());
}

// ---- the detail tabs

void TPurposefulGrantTreeForm::TreeViewChange(vcl::TObject*, vcl::TTreeNode*)
{
    // RefreshTree calls this method itself when it has finished, so events that arrive during a
    // rebuild can be dropped.
    if (FRefreshing)
        return;
    deskpack::RunShowingErrors([this] { RefreshDetails(); });
    DeleteActionUpdate();
}

void TPurposefulGrantTreeForm::pgChange(vcl::TObject*)
{
    RefreshDetails();
}

bool TPurposefulGrantTreeForm::ParamIsTrue(const char* Name)
{
    return TextIsTrue(deskpack::SysDM().GetSysParamValue(Name, false, ""));
}

void TPurposefulGrantTreeForm::RefreshDetails()
{
    // Visibility is set on each refresh, before the active page is examined. The parameters say
    // what to hide, hence the negation.
    tsLawAct->SetTabVisible(!ParamIsTrue(ParamLawActInvisible));
    tsExecuting->SetTabVisible(!ParamIsTrue(ParamExecutingInvisible));
    TPurposefulGrantNode* node = SelectedNode();
    vcl::TTabSheet* active = pg->ActivePage();
    // A hidden active page is not loaded, which spares the server a request whose result nobody
    // would see. Other pages are loaded when pgChange brings them forward.
    if (active && !active->TabVisible())
        return;
    if (active == tsLawAct)
        LoadLawActs(node);
    else if (active == tsExecuting)
        LoadAmounts(node);
    else if (active == tsKBK)
        LoadPairs(node);
}

// Fetches the identifiers of the acts bound to the code, then lets the grid filter show them. The
// list is emptied first, so neither an empty selection nor a failed request can leave the previous
// code's acts on screen.
void TPurposefulGrantTreeForm::LoadLawActs(TPurposefulGrantNode* Node)
{
    FLawActIDs.clear();
    // The filter is run again over the acts; the first call opens the data set, later ones only
    // refresh it.
    const auto apply = [this] {
        if (!cdsLawAct_->Active())
            cdsLawAct_->Open();
        else
            cdsLawAct_->SoftRefresh();
    };
    if (!Node) {
        apply();
        return;
    }
    xml::Element request = nucpack::NewRequest("REFERENCE", "get_lawact_id_list");
    request.setAttribute("ref_name", PurposefulGrantRefName);
    request.setAttribute("ID", Node->ID());
    try {
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
        rtl::TStringList list;
        list.SetCommaText(reply.documentElement().getAttribute("LAWACT_ID_LIST"));
        // Blank items are dropped: "12,,15" gives 12 and 15.
        for (int i = 0; i < list.Count(); ++i)
            if (!rtl::Trim(list[i]).empty())
                FLawActIDs.push_back(rtl::Trim(list[i]));
    } catch (...) {
        // The grid is brought in line with the list before the error is passed on; otherwise it
        // would go on showing the acts of the code selected before.
        apply();
        throw;
    }
    apply();
}

// Fills the two caption columns, which the store does not hold, from the type identifier and the
// list of issuing bodies. A row without a type is looked up as -1.
void TPurposefulGrantTreeForm::cdsLawAct_CalcFields(nucpack::TNDataSet* DataSet)
{
    planning::TPlanningDM& dm = planning::PlanningDM();
    DataSet->FieldByName("PL_LAWACTTYPE_CAPTION")
        .SetAsString(dm.LawActTypeCaption(rtl::VarToInt64Def(DataSet->FieldByName("PL_LAWACTTYPE_ID").Value(), -1)));
    DataSet->FieldByName("PL_LAWWRITER_CAPTION")
        .SetAsString(dm.LawWriterCaptions(DataSet->FieldByName("PL_LAWWRITER_ID_LIST").AsString()));
}

// Shows the sums of the node and asks the server for them only once per fill of the node. Without
// a node the codes are cleared and the sums are zero.
void TPurposefulGrantTreeForm::LoadAmounts(TPurposefulGrantNode* Node)
{
    const auto show = [](deskpack::TReferenceEdit* Edit, const std::string& Code) {
        if (Code.empty())
            Edit->Clear();
        else
            Edit->SetValue(rtl::Variant(Code), Code);
    };
    show(edtExecKD, Node ? Node->KDCode : std::string());
    show(edtExecKDF, Node ? Node->KDFCode : std::string());
    if (Node && !Node->AmountsLoaded) {
        xml::Element request = nucpack::NewRequest("REFERENCE", "get_amounts");
        request.setAttribute("ref_name", PurposefulGrantRefName);
        request.setAttribute("ID", Node->ID());
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
        const xml::Element root = reply.documentElement();
        Node->ChargeAmount = root.getAttribute("CHARGE_AMOUNT");
        Node->DistribRsvAmount = root.getAttribute("DISTRIB_RSV_AMOUNT");
        Node->DistribAmount = root.getAttribute("DISTRIB_AMOUNT");
        Node->OutRsvAmount = root.getAttribute("OUT_RSV_AMOUNT");
        Node->OutAmount = root.getAttribute("OUT_AMOUNT");
        // Set after the whole reply has been read, so a failed request leaves it down and the next
        // visit to the tab tries again.
        Node->AmountsLoaded = true;
    }
    const rtl::Currency c = CurrOf(Node ? Node->ChargeAmount : "");
    const rtl::Currency dr = CurrOf(Node ? Node->DistribRsvAmount : "");
    const rtl::Currency d = CurrOf(Node ? Node->DistribAmount : "");
    const rtl::Currency orsv = CurrOf(Node ? Node->OutRsvAmount : "");
    const rtl::Currency o = CurrOf(Node ? Node->OutAmount : "");
    eChargeAmount->SetAsCurrency(c);
    eDistribRsvAmount->SetAsCurrency(dr);
    eDistribAmount->SetAsCurrency(d);
    edtOutRsvAmount->SetAsCurrency(orsv);
    edtOutAmount->SetAsCurrency(o);
    // The remainders are worked out here and do not come from the server. With 100 charged, 20
    // reserved for distribution, 30 distributed, 10 reserved for transfer and 15 transferred, they
    // are 100-20-30=50 to distribute, 30+20-15-10=25 to transfer out, and 100-15-10=75 of the
    // charge.
    eRemAmount->SetAsCurrency(c - dr - d);
    edtOutRemAmount->SetAsCurrency(d + dr - o - orsv);
    edtChargeRemAmount->SetAsCurrency(c - o - orsv);
}

void TPurposefulGrantTreeForm::LoadPairs(TPurposefulGrantNode* Node)
{
    // Emptied before the request, so a failure cannot leave another code's pairs in the store;
    // without a node the grid simply becomes empty.
    ndsKBK->Clear();
    if (Node) {
        ndsKBK->GetParam("PURPOSEFULGRANT_ID").SetValue(rtl::Variant(static_cast<long long>(Node->ID())));
        xml::Element request = nucpack::NewRequest("REFERENCE", "get_exp_kbk_list");
        request.setAttribute("ref_name", PurposefulGrantRefName);
        request.setAttribute("ID", Node->ID());
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
        // The rows are added under one update lock, and the lock is released on failure too, as
        // otherwise the store would stay locked for later loads.
        ndsKBK->BeginUpdate();
        try {
            for (const xml::Element& row : reply.documentElement().childNodes())
                ndsKBK->AddXMLRow(row);
        } catch (...) {
            ndsKBK->EndUpdate();
            throw;
        }
        ndsKBK->EndUpdate();
    }
    if (!cdsKBK->Active())
        cdsKBK->Open();
    else
        cdsKBK->SoftRefresh();
}

// One handler serves the filter edits and the execution tab; the mask and the description are
// chosen by the edit's own RefName. The hint is emptied first, so an error on the way does not
// leave the description of an earlier code.
void TPurposefulGrantTreeForm::cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                                bool& Handled)
{
    Sender->SetHint("");
    product::Budgetcodeutils::CODERefToEdit(Sender, Reference, Handled,
                                            product::Budgetcodeutils::GetCodeMask(Sender->RefName()));
    // Read after CODERefToEdit, so that the hint describes the code the edit holds once the choice
    // has been processed. An empty code is looked up as "-1".
    const std::string value = rtl::VarToStr(Sender->KeyValue());
    Sender->SetHint(product::Budgetcodeutils::GetCodeDescription(Sender->RefName(), value.empty() ? "-1" : value));
}

KADREF_REGISTER_OBJECT_CLASS(TPurposefulGrantListModule);
KADREF_REGISTER_OBJECT_CLASS(TPurposefulGrantListReference);

} // namespace transfers
