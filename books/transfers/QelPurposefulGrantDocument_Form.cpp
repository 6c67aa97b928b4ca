/*
 * Builds and runs the card of one purpose code: its header fields, a page of read-only amounts,
 * and a page of amount controls that can be switched off. The constructor lays out the amounts and
 * remainders from two tables and keeps them in FQelAmounts and FRemainders, which the later steps
 * walk instead of naming single edits. Init then adds the document buttons and hides what the
 * budget or the modules do not use, so it needs the constructor's tables complete. XMLToForm and
 * FormToXML carry the record, while the amounts arrive separately through InternalNotify, which
 * recomputes the remainders at its end. Two actions open the lists of receiving and paying lines
 * as child windows of the card.
 */
#include "books/transfers/QelPurposefulGrantDocument_Form.h"

#include "books/transfers/TransferText.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/com/SafeCall.h"
#include "platform/controls/Qelutils.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Forms.h"

namespace transfers {

namespace {

// Names the container an amount is placed in, so that the tables in the constructor can be plain
// data. A new value also needs a case in parentOf there, or its edits land directly on
// tsQELExecution.
enum class TPage { Top, Finance, Expense, Income, Source, GRBS, PBS, GRBSPlan, PBSPlan };

// Reads an integer attribute without raising: " 3 " gives 3, while an empty or non-numeric text
// gives Def.
int IntOf(const std::string& Text, int Def)
{
    int value = 0;
    return rtl::TryStrToInt(rtl::Trim(Text), value) ? value : Def;
}

// The day of an XML Schema date or dateTime ("2016-06-28",
// "2016-06-28T10:00:00", with or without a zone); false for anything else.
bool TryXsDate(const std::string& Text, rtl::TDateTime& Date)
{
    std::string text = rtl::Trim(Text);
    // A full yyyy-mm-dd takes ten characters, and the two substr calls below rely on that length.
    if (text.size() < 10)
        return false;
    std::string day = text.substr(0, 10);
    std::string rest = text.substr(10);
    // Only a time or a zone may follow the day, so "2016-06-281" is refused instead of being read
    // as 28 June.
    if (!rest.empty() && rest.front() != 'T' && rest.front() != 'Z' && rest.front() != '+' && rest.front() != '-')
        return false;
    if (!rest.empty() && rest.front() == 'T') {
        // The time of day is dropped; it must still be one.
        std::string time = rest.substr(1);
        // The zone is cut off, not applied, so the day stays as written:
        // "2016-06-28T23:00:00-05:00" gives 28 June, although it is already the 29th in UTC.
        const std::size_t zone = time.find_first_of("Z+-");
        if (zone != std::string::npos)
            time.erase(zone);
        // The fraction of a second goes after the zone: "10:00:00.123+03:00" becomes
        // "10:00:00.123" and then "10:00:00", the form that is parsed.
        if (const std::size_t dot = time.find('.'); dot != std::string::npos)
            time.erase(dot);
        rtl::TDateTime value = 0;
        try {
            value = nucpack::ISOStringToDateTime(day + "T" + time);
        } catch (const rtl::EConvertError&) {
            // Date keeps the caller's value here, because it is assigned only after the parse has
            // succeeded.
            return false;
        }
        // The whole part of the value is the day and the fraction is the time, so the cast through
        // an integer leaves midnight: 42549.75 becomes 42549.
        Date = static_cast<double>(static_cast<long long>(value));
        return true;
    }
    try {
        // Covers a bare day and a day followed by a zone; the zone has no effect on the result.
        Date = nucpack::ISOStringToDateTime(day);
    } catch (const rtl::EConvertError&) {
        return false;
    }
    // A day that comes out as 0 counts as no date, just as FormToXML writes an empty SEND_DATE for
    // 0.
    return Date != 0;
}

// Pads a month or day for the XML date: 6 gives "06", 28 gives "28".
std::string TwoDigits(int Value)
{
    return (Value < 10 ? "0" : "") + std::to_string(Value);
}

} // namespace

// The base constructor has to run first: the code edits, ndsKBK, eDescription, ActionList and
// pcMain are used below without being created here. Within the body the containers come before the
// two tables, whose edits are placed into them.
TQelPurposefulGrantDocumentForm::TQelPurposefulGrantDocumentForm(vcl::TComponent* AOwner)
    : TPurposefulGrantDocumentForm(AOwner)
{
    SetName("QelPurposefulGrantDocumentForm");

    // ---- the header fields added to the base card's
    deskpack::TFormBuilder ui(*this, this);
    edtFSourceCode = ui.Edit("edtFSourceCode");
    // The user cannot type a source code; the edit follows the chosen source, through XMLToForm on
    // loading and edtFSourceRefToEdit on a choice.
    edtFSourceCode->SetReadOnly(true);
    edtFSourceCode->SetEnabled(false);
    edtFSource = ui.RefEdit("edtFSource", {"lblFSource", "Источник средств:", &lblFSource},
                            {FSourceRefName, "ID", "CAPTION", {}, &product::ClientDM().PurposefulGrantFSources()});
    edtFSource->OnRefToEdit = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::edtFSourceRefToEdit);
    // The item's position is the value stored in ORDER_FORM, so items may be added at the end but
    // not reordered. Position 0, "Не указан", is the one Validate tests for.
    cbxOrderForm = ui.Combo("cbxOrderForm", {"lblOrderForm", "Порядок предоставления:", &lblOrderForm},
                            {"Не указан", "Авансирование", "Авансирование при подкреплении", "Компенсация"});
    // Stored by position in PAY_FORM as well, and Validate compares the position with
    // PayFormOther, so a change of order here would also change which form is exempt from that
    // check.
    cbPayForm = ui.Combo(
        "cbPayForm", {"lblPayForm", "Форма предоставления:", &lblPayForm},
        {"Субсидия", "Субвенция", "Дотация", "Иные межбюджетные трансферты", "Безвозмездные поступления", "Иная"});
    edtSendDate = ui.Add<nucpack::TNDateEdit>("edtSendDate", {"lblSendDate", "Дата выгрузки:"});
    edtSendDate->SetMaxLength(10);
    chkCofinancing = ui.CheckBox("chkCofinancing", "Софинансирование");
    cbxBlock = ui.CheckBox("cbxBlock", "Заблокировано");
    ShowRecAimsAction = ActionList->AddAction("ShowRecAimsAction", "Получение МБТ");
    ShowPayAimsAction = ActionList->AddAction("ShowPayAimsAction", "Предоставление МБТ");
    ShowRecAimsAction->OnExecute = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::ShowRecAimsActionExecute);
    ShowPayAimsAction->OnExecute = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::ShowPayAimsActionExecute);
    // Both actions start disabled and take their state from LinesActionUpdate at each update,
    // which enables them once the code has an ID.
    for (vcl::TAction* action : {ShowRecAimsAction, ShowPayAimsAction}) {
        action->OnUpdate = [this](vcl::TObject* Sender) { LinesActionUpdate(Sender); };
        action->SetEnabled(false);
    }
    btnShowRecAims = ui.Add<vcl::TButton>("btnShowRecAims");
    btnShowRecAims->SetAction(ShowRecAimsAction);
    btnShowPayAims = ui.Add<vcl::TButton>("btnShowPayAims");
    btnShowPayAims->SetAction(ShowPayAimsAction);

    // The code edits and the pair list answer with this card's handlers.
    for (deskpack::TReferenceEdit* edit : {edtKD, edtKDF, edtKCSR, edtKVR})
        edit->OnRefToEdit = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::cmb_KBKRefToEdit);
    ndsKBK->OnIndexViolation = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::ndsKBKIndexViolation);
    eDescription->OnMouseMove = deskpack::Bind(this, &TQelPurposefulGrantDocumentForm::eDescriptionMouseMove);

    // ---- the pages: law acts, the base's execution, this one, pairs, controls
    tsQELExecution = new vcl::TTabSheet(this);
    tsQELExecution->SetName("tsQELExecution");
    tsQELExecution->SetPageControl(pcMain);
    tsQELExecution->SetCaption("Исполнение");
    // The page is attached to pcMain first, since its index counts among the pages of that
    // control.
    tsQELExecution->SetPageIndex(tsExecuting->PageIndex() + 1);
    tsAmountControl = new vcl::TTabSheet(this);
    tsAmountControl->SetName("tsAmountControl");
    tsAmountControl->SetPageControl(pcMain);
    tsAmountControl->SetCaption("Контроли сумм");
    ui.On(tsAmountControl);
    clbDisabledChecks = ui.Add<vcl::TCheckListBox>("clbDisabledChecks");
    // The helper works on the check list made just above, so the list must exist first. Its mask
    // is what XMLToForm reads from DISABLED_CHECKS and FormToXML writes back.
    FConstraints = std::make_unique<product::TExBudgConstraintCheckHelper>(
        clbDisabledChecks, product::PurposefulGrantConstraints, product::PurposefulGrantLimConstraints,
        product::Qel2SysDM().LimDocModuleEnabled(), true, true);

    const auto page = [this](vcl::TPageControl* Control, const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(Control);
        s->SetCaption(Caption);
        return s;
    };
    const auto panel = [&ui](const char* Name, bool Visible) {
        auto* p = ui.Add<vcl::TPanel>(Name);
        p->SetCaption("");
        p->SetVisible(Visible);
        return p;
    };
    ui.On(tsQELExecution);
    pnlQelExecutionTop = panel("pnlQelExecutionTop", true);
    ui.On(pnlQelExecutionTop);
    gbFinance = ui.Add<vcl::TGroupBox>("gbFinance");
    // The group stays hidden as built here, and the amounts and remainders placed in it are hidden
    // one by one as well.
    gbFinance->SetVisible(false);
    pcClassification = ui.Add<vcl::TPageControl>("pcClassification");
    tsExpense = page(pcClassification, "tsExpense", "Расходы");
    tsIncome = page(pcClassification, "tsIncome", "Доходы");
    tsSource = page(pcClassification, "tsSource", "Источники");
    pcClassification->SetActivePage(tsExpense);
    ui.On(tsQELExecution);
    pgQelExecuting = ui.Add<vcl::TPageControl>("pgQelExecuting");
    tsGRBS = page(pgQelExecuting, "tsGRBS", "ГРБС/РБС");
    tsPBS = page(pgQelExecuting, "tsPBS", "ПБС");
    pgQelExecuting->SetActivePage(tsGRBS);
    ui.On(tsGRBS);
    sbGRBS = ui.Add<vcl::TScrollBox>("sbGRBS");
    ui.On(tsPBS);
    sbPBS = ui.Add<vcl::TScrollBox>("sbPBS");
    ui.On(sbGRBS);
    pnlGRBS = panel("pnlGRBS", true);
    // This panel and pnlPlanLimit hold the amounts with the LimModule rule. Init shows them only
    // when the limit document module is enabled.
    pnlGPlanLimit = panel("pnlGPlanLimit", false);
    ui.On(sbPBS);
    pnlPBS = panel("pnlPBS", true);
    pnlPlanLimit = panel("pnlPlanLimit", false);

    const auto parentOf = [this](TPage Page) -> vcl::TWinControl* {
        switch (Page) {
        case TPage::Top: return pnlQelExecutionTop;
        case TPage::Finance: return gbFinance;
        case TPage::Expense: return tsExpense;
        case TPage::Income: return tsIncome;
        case TPage::Source: return tsSource;
        case TPage::GRBS: return pnlGRBS;
        case TPage::PBS: return pnlPBS;
        case TPage::GRBSPlan: return pnlGPlanLimit;
        case TPage::PBSPlan: return pnlPlanLimit;
        }
        // Reached only by a value outside the enumeration, as the switch above covers all nine.
        return tsQELExecution;
    };
    // Makes one read-only money edit with its label, named "lbl" plus the edit's name. Label may
    // be null when the caller has no later use for the label, as with the twins and the
    // remainders. Since the user cannot type here, the figures change only from code.
    const auto numEdit = [&](TPage Page, const char* Name, const char* Caption, vcl::TLabel** Label) {
        // Moves the builder to the target container for every control added after it, so each call
        // sets its own parent and the rows of a table may mix pages freely.
        ui.On(parentOf(Page));
        const std::string labelName = std::string("lbl") + Name;
        auto* edit = ui.Add<controls::TQzNumEdit>(Name, deskpack::TCaption(labelName.c_str(), Caption, Label));
        edit->SetKind(controls::TQzNumKind::nkMoney);
        // A zero amount is shown as a figure rather than left blank.
        edit->SetShowZero(true);
        edit->SetText("0");
        edit->SetReadOnly(true);
        edit->SetColor(vcl::clBtnFace);
        edit->SetTabStop(false);
        return edit;
    };

    // ---- the 53 amounts, in the order they are written
    struct TAmountSpec {
        // The attribute serves in both directions: InternalNotify reads it from the reply and
        // FormToXML writes it to the record. It is also the name by which the remainders refer to
        // the amount.
        const char* Attr;
        const char* Name;
        const char* Caption;
        TPage Page;
        // Decides in Init when the amount gets its documents button: at once, only if the edit is
        // visible, only in a budget of more than one year, or only with the limit document module.
        // NotOneYear also governs whether the amount is shown.
        TButtonRule Rule;
        const char* TwinName; // the same amount on "ПБС"
    };
    using R = TButtonRule;
    using P = TPage;
    // Attributes must be unique, because AmountEdit returns the first match. Renaming one means
    // renaming it in the remainder terms below too, since UpdateCalculatedFields uses the found
    // edit without testing for null.
    const TAmountSpec amounts[] = {
        {"CHARGE_AMOUNT", "edtQelChargeAmount", "Зачислено в бюджет:", P::Top, R::Always, nullptr},
        {"CHARGE_ADB_AMOUNT", "edtQelChargeAdbAmount", "Зачислено АДБ:", P::Income, R::Always, nullptr},
        {"CREDIT_ADB_AMOUNT", "edtQelCreditAdbAmount", "Начислено АДБ:", P::Income, R::Always, nullptr},
        {"FINANCE_AMOUNT", "edtQelFinanceAmount", "Профинансировано:", P::Finance, R::Visible, nullptr},
        {"INC_AMOUNT_YEAR", "edtIncAmountYear", "Бюджетные назначения текущий год:", P::Income, R::Always, nullptr},
        {"INC_AMOUNT_YEAR1", "edtIncAmountYear1", "Бюджетные назначения текущий год+1:", P::Income, R::NotOneYear,
         nullptr},
        {"INC_AMOUNT_YEAR2", "edtIncAmountYear2", "Бюджетные назначения текущий год+2:", P::Income, R::NotOneYear,
         nullptr},
        {"INC_CASH_AMOUNT", "edtIncCashAmount", "Кассовый план год:", P::Income, R::Always, nullptr},
        {"PROVIDED_INC_AFFORD_BUDGET", "edtQelProvidedIncAffordBudget", "Предусмотр. БН в предост. бюдж.:", P::Income,
         R::Always, nullptr},
        {"UNUSED_BALANCE_PAY_BUDGET", "edtQelUnusedBalancePayBudget",
         "Доведена сумма неиспол. ост-ка на н.г. в пред. бюдж.:", P::Income, R::Always, nullptr},
        {"NEEDS_CONFIRMATION_REC_BUDGET", "edtQelNeedsConfirmationRecBudget",
         "Неиспол. ост-к разрешенный к использованию:", P::Income, R::Always, nullptr},
        {"GRBS_DISTRIB_RSV_AMOUNT", "edtQelGDistribRsvAmount", "Зарезервировано к распределению:", P::GRBS, R::Always,
         nullptr},
        {"GRBS_DISTRIB_AMOUNT", "edtQelGDistribAmount", "Распределено:", P::GRBS, R::Always, nullptr},
        {"GRBS_ASSIGNCURYEAR", "edtQelGAssignCurYear", "Ассигнования текущий год:", P::GRBS, R::Always, nullptr},
        {"GRBS_ASSIGNCURYEAR1", "edtQelGAssignCurYear1", "Ассигнования текущий год+1:", P::GRBS, R::NotOneYear,
         nullptr},
        {"GRBS_ASSIGNCURYEAR2", "edtQelGAssignCurYear2", "Ассигнования текущий год+2:", P::GRBS, R::NotOneYear,
         nullptr},
        {"GRBS_LIMSCURYEAR", "edtQelGLimsCurrYear", "Лимиты текущий год:", P::GRBS, R::Always, nullptr},
        {"GRBS_LIMSCURYEAR1", "edtQelGLimsCurrYear1", "Лимиты текущий год+1:", P::GRBS, R::NotOneYear, nullptr},
        {"GRBS_LIMSCURYEAR2", "edtQelGLimsCurrYear2", "Лимиты текущий год+2:", P::GRBS, R::NotOneYear, nullptr},
        {"GRBS_EXPCASH_AMOUNT", "edtQelGExpCashAmount", "Кассовый план год:", P::GRBS, R::Always, nullptr},
        {"GRBS_PLANLIMIT_AMOUNT", "edtQelGPlanLimit", "Кассовый прогноз:", P::GRBSPlan, R::LimModule, nullptr},
        {"GRBS_PLANLIMIT_RSV_AMOUNT", "edtQelGPlanLimitRsv", "Зарезервировано по кассовому прогнозу:", P::GRBSPlan,
         R::LimModule, nullptr},
        {"DISTRIB_RSV_AMOUNT", "edtQelDistribRsvAmount", "Зарезервировано к распределению:", P::PBS, R::Always,
         nullptr},
        {"DISTRIB_AMOUNT", "edtQelDistribAmount", "Распределено:", P::PBS, R::Always, nullptr},
        {"OUT_RSV_AMOUNT", "edtQelOutRsvAmount", "Резерв перечисления:", P::PBS, R::Always, nullptr},
        {"OUT_RSV_TRANSFER_AMOUNT", "edtOutRsvTransferAmount", "Резерв перечисления при подкреплении:", P::PBS,
         R::Always, nullptr},
        {"OUT_AMOUNT", "edtQelOutAmount", "Перечислено:", P::PBS, R::Always, nullptr},
        {"BROUGHT_BN_TO_PMBT", "edtQelBroughtBNtoPMBT", "Доведено БН до ПМБТ:", P::PBS, R::Always, nullptr},
        {"EXP_IBDEBT_AMT", "edtExpIBDept", "Задолженность по предост. МБТ на н.г.: ", P::PBS, R::Always, nullptr},
        {"INC_IBDEBT_AMT", "edtIncIBDebt", "Задолженность на нач. г.:", P::Income, R::Always, nullptr},
        {"UNUSED_BALANCE_REC_BUDGET", "edtQelUnusedBalanceRecBudget",
         "Фактически неиспол. ост-к на н.г. в получ. бюдж.:", P::PBS, R::Always, nullptr},
        {"CONFIRMED_EXPENSE", "edtQelConfirmedExpense", "Подтвержденные расходы:", P::PBS, R::Always, nullptr},
        {"NEEDS_CONFIRMATION_PAY_BUDGET", "edtQelNeedsConfirmationPayBudget",
         "Подтверждение потребности в неиспол. ост-ке:", P::PBS, R::Always, nullptr},
        {"ASSIGNCURYEAR", "edtQelAssignCurYear", "Ассигнования текущий год:", P::PBS, R::Always, nullptr},
        {"ASSIGNCURYEAR1", "edtQelAssignCurYear1", "Ассигнования текущий год+1:", P::PBS, R::NotOneYear, nullptr},
        {"ASSIGNCURYEAR2", "edtQelAssignCurYear2", "Ассигнования текущий год+2:", P::PBS, R::NotOneYear, nullptr},
        {"LIMSCURYEAR", "edtQelLimsCurrYear", "Лимиты текущий год:", P::PBS, R::Always, nullptr},
        {"LIMSCURYEAR1", "edtQelLimsCurrYear1", "Лимиты текущий год+1:", P::PBS, R::NotOneYear, nullptr},
        {"LIMSCURYEAR2", "edtQelLimsCurrYear2", "Лимиты текущий год+2:", P::PBS, R::NotOneYear, nullptr},
        {"EXPCASH_AMOUNT", "edtQelExpCashAmount", "Кассовый план год:", P::PBS, R::Always, nullptr},
        {"PLANLIMIT_AMOUNT", "edtQelPlanLimit", "Кассовый прогноз:", P::PBSPlan, R::LimModule, nullptr},
        {"PLANLIMIT_RSV_AMOUNT", "edtQelPlanLimitRsv", "Зарезервировано по кассовому прогнозу:", P::PBSPlan,
         R::LimModule, nullptr},
        {"FO_EXP_ASSIGN_YEAR", "edtFoExpAssignAmount", "Ассигнования текущий год:", P::Expense, R::Always, nullptr},
        {"FO_EXP_ASSIGN_YEAR1", "edtFoExpAssignAmount1", "Ассигнования текущий год+1:", P::Expense, R::NotOneYear,
         nullptr},
        {"FO_EXP_ASSIGN_YEAR2", "edtFoExpAssignAmount2", "Ассигнования текущий год+2:", P::Expense, R::NotOneYear,
         nullptr},
        {"FO_EXP_ASSIGN_RSV_YEAR", "edtFoExpAssignRsvAmount", "Резерв ассигнований текущий год:", P::Expense, R::Always,
         nullptr},
        {"FO_EXP_ASSIGN_RSV_YEAR1", "edtFoExpAssignRsvAmount1", "Резерв ассигнований текущий год+1:", P::Expense,
         R::NotOneYear, nullptr},
        {"FO_EXP_ASSIGN_RSV_YEAR2", "edtFoExpAssignRsvAmount2", "Резерв ассигнований текущий год+2:", P::Expense,
         R::NotOneYear, nullptr},
        {"SRC_AMOUNT_YEAR", "edtSrcAmountYear", "Бюджетные назначения текущий год:", P::Source, R::Always, nullptr},
        {"SRC_AMOUNT_YEAR1", "edtSrcAmountYear1", "Бюджетные назначения текущий год+1:", P::Source, R::NotOneYear,
         nullptr},
        {"SRC_AMOUNT_YEAR2", "edtSrcAmountYear2", "Бюджетные назначения текущий год+2:", P::Source, R::NotOneYear,
         nullptr},
        {"LIMITINFO_AMT", "edtLimitInfoAmt", "Лимиты 14 л/с:", P::GRBS, R::Always, "edtLimitInfoAmtPBS"},
        {"LIMITINFO_ADV_AMT", "edtLimitInfoAdvAmt", "Аванс на 14 л/с:", P::GRBS, R::Always, "edtLimitInfoAdvAmtPBS"},
    };
    for (const TAmountSpec& a : amounts) {
        vcl::TLabel* label = nullptr;
        controls::TQzNumEdit* edit = numEdit(a.Page, a.Name, a.Caption, &label);
        // A twin shows the same figure on a second page. It has no attribute or rule of its own:
        // it gets its value and its button together with the main edit, and FormToXML does not
        // read it.
        controls::TQzNumEdit* twin = a.TwinName ? numEdit(TPage::PBS, a.TwinName, a.Caption, nullptr) : nullptr;
        FQelAmounts.push_back({a.Attr, edit, label, twin, a.Rule});
        // With the edit itself hidden, Init's Visible rule passes it over and adds no button,
        // unless something has shown it by then.
        if (a.Page == TPage::Finance)
            edit->SetVisible(false);
    }

    // ---- the 23 remainders, in the order they are computed
    struct TRemainderSpec {
        const char* Name;
        const char* Caption;
        TPage Page;
        // Each term is a sign and the attribute of an amount. Remainders never refer to one
        // another, so the order in which they are computed does not affect the results.
        std::vector<std::pair<int, const char*>> Terms;
    };
    // These figures are for display: they are derived on the form and FormToXML does not write
    // them. A term may name an amount from another page, as CHARGE_AMOUNT does in the rows for
    // both "ГРБС/РБС" and "ПБС".
    const TRemainderSpec remainders[] = {
        {"edtQelChargeRemFOAmount",
         "Остаток зачисления (для ФО)",
         P::Finance,
         {{1, "CHARGE_AMOUNT"}, {-1, "FINANCE_AMOUNT"}}},
        {"edtQelFinanceRemAmount",
         "Остаток финансирования:",
         P::Finance,
         {{1, "FINANCE_AMOUNT"}, {-1, "OUT_AMOUNT"}, {-1, "OUT_RSV_AMOUNT"}}},
        {"edtIncRemAmount", "Остаток БН по \"Зачислено\":", P::Income, {{1, "INC_AMOUNT_YEAR"}, {-1, "CHARGE_AMOUNT"}}},
        {"edtQelGDistribRemAmount",
         "Остаток к распределению:",
         P::GRBS,
         {{1, "CHARGE_AMOUNT"}, {-1, "GRBS_DISTRIB_RSV_AMOUNT"}, {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtQelGAssignDistribRemAmount",
         "Остаток ассигнований по распределению:",
         P::GRBS,
         {{1, "GRBS_ASSIGNCURYEAR"}, {-1, "GRBS_DISTRIB_RSV_AMOUNT"}, {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtQelGLimDistribRemAmount",
         "Остаток лимита по распределению:",
         P::GRBS,
         {{1, "GRBS_LIMSCURYEAR"}, {-1, "GRBS_DISTRIB_RSV_AMOUNT"}, {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtQelGRemDistribExpCash",
         "Остаток КП по распределению:",
         P::GRBS,
         {{1, "GRBS_EXPCASH_AMOUNT"}, {-1, "GRBS_DISTRIB_RSV_AMOUNT"}, {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtQelGPlanLimitDisrrib",
         "Остаток КПр по распределению:",
         P::GRBSPlan,
         {{1, "GRBS_PLANLIMIT_AMOUNT"}, {-1, "GRBS_DISTRIB_RSV_AMOUNT"}, {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtQelGPlanLimitOut",
         "Остаток зачисления по КПр:",
         P::GRBSPlan,
         {{1, "CHARGE_AMOUNT"}, {-1, "GRBS_PLANLIMIT_AMOUNT"}, {-1, "GRBS_PLANLIMIT_RSV_AMOUNT"}}},
        {"edtQelDistribRemAmount",
         "Остаток к распределению:",
         P::PBS,
         {{1, "CHARGE_AMOUNT"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
        {"edtQelChargeRemAmount",
         "Остаток зачисления",
         P::PBS,
         {{1, "CHARGE_AMOUNT"}, {-1, "OUT_AMOUNT"}, {-1, "OUT_RSV_AMOUNT"}}},
        {"edtQelOutRemAmount",
         "Остаток перечисления:",
         P::PBS,
         {{1, "DISTRIB_AMOUNT"}, {1, "DISTRIB_RSV_AMOUNT"}, {-1, "OUT_AMOUNT"}, {-1, "OUT_RSV_AMOUNT"}}},
        {"edtQelAssignDistribRemAmount",
         "Остаток ассигнований по распределению:",
         P::PBS,
         {{1, "ASSIGNCURYEAR"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
        {"edtQelAssignOutRemAmount",
         "Остаток ассигнований по перечислению:",
         P::PBS,
         {{1, "ASSIGNCURYEAR"}, {-1, "OUT_RSV_AMOUNT"}, {-1, "OUT_AMOUNT"}}},
        {"edtQelLimDistribRemAmount",
         "Остаток лимита по распределению:",
         P::PBS,
         {{1, "LIMSCURYEAR"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
        {"edtQelLimOutRemAmount",
         "Остаток лимита по перечислению:",
         P::PBS,
         {{1, "LIMSCURYEAR"}, {-1, "OUT_RSV_AMOUNT"}, {-1, "OUT_AMOUNT"}}},
        {"edtQelRemDistribExpCash",
         "Остаток КП по распределению:",
         P::PBS,
         {{1, "EXPCASH_AMOUNT"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
        {"edtQelOutRemExpCash",
         "Остаток КП по перечислению:",
         P::PBS,
         {{1, "EXPCASH_AMOUNT"}, {-1, "OUT_RSV_AMOUNT"}, {-1, "OUT_AMOUNT"}}},
        {"edtQelPlanLimitDisrrib",
         "Остаток КПр по распределению:",
         P::PBSPlan,
         {{1, "PLANLIMIT_AMOUNT"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
        {"edtQelPlanLimitOut",
         "Остаток КПр по перечислению",
         P::PBSPlan,
         {{1, "PLANLIMIT_AMOUNT"}, {-1, "OUT_RSV_AMOUNT"}, {-1, "OUT_AMOUNT"}}},
        {"edtQelPlanLimitRest",
         "Остаток зачисления по КПр:",
         P::PBSPlan,
         {{1, "CHARGE_AMOUNT"}, {-1, "PLANLIMIT_AMOUNT"}, {-1, "PLANLIMIT_RSV_AMOUNT"}}},
        {"edtLimitInfoRest",
         "Остаток 14 л/с:",
         P::GRBS,
         {{1, "LIMITINFO_AMT"},
          {1, "LIMITINFO_ADV_AMT"},
          {-1, "GRBS_DISTRIB_RSV_AMOUNT"},
          {-1, "GRBS_DISTRIB_AMOUNT"}}},
        {"edtLimitInfoRestPbs",
         "Остаток 14 л/с:",
         P::PBS,
         {{1, "LIMITINFO_AMT"}, {1, "LIMITINFO_ADV_AMT"}, {-1, "DISTRIB_RSV_AMOUNT"}, {-1, "DISTRIB_AMOUNT"}}},
    };
    for (const TRemainderSpec& r : remainders) {
        // The terms are copied into the form, because the table is local to the constructor while
        // UpdateCalculatedFields needs them for as long as the card lives.
        FRemainders.push_back({numEdit(r.Page, r.Name, r.Caption, nullptr), r.Terms});
        if (r.Page == TPage::Finance)
            FRemainders.back().Edit->SetVisible(false);
    }
}

TQelPurposefulGrantDocumentForm::~TQelPurposefulGrantDocumentForm() = default;

// The answer is no whatever the record or the rights; this card shows its own amounts on
// tsQELExecution.
bool TQelPurposefulGrantDocumentForm::IsExecutingTabAllowed()
{
    return false;
}

// Finds the main edit of an amount by its exact, case-sensitive attribute, never the twin. Gives
// null for an unknown attribute.
controls::TQzNumEdit* TQelPurposefulGrantDocumentForm::AmountEdit(const std::string& Attr) const
{
    for (const TQelAmount& a : FQelAmounts)
        if (Attr == a.Attr)
            return a.Edit;
    return nullptr;
}

// Looks a remainder up by the name of its edit, such as "edtIncRemAmount", as it has no attribute.
// Gives null when there is none.
controls::TQzNumEdit* TQelPurposefulGrantDocumentForm::RemainderEdit(const std::string& Name) const
{
    for (const TRemainder& r : FRemainders)
        if (r.Edit->Name() == Name)
            return r.Edit;
    return nullptr;
}

// Keeps the order of the amounts table, which is also the order in which FormToXML writes the
// attributes.
std::vector<std::string> TQelPurposefulGrantDocumentForm::AmountAttributes() const
{
    std::vector<std::string> names;
    for (const TQelAmount& a : FQelAmounts)
        names.emplace_back(a.Attr);
    return names;
}

// ---- opening

void TQelPurposefulGrantDocumentForm::AddDocumentsButton(controls::TQzNumEdit* Edit, const std::string& Attr,
                                                         const std::string& Caption)
{
    // The attribute and caption are captured by value: the click comes long after Init has
    // returned, when references to its locals would be dangling.
    deskpack::AddButtonToEdit(Edit, deskpack::ShowingErrors([this, Attr, Caption] { ShowDocuments(Attr, Caption); }),
                              deskpack::TEditButtonKind::ebkDocuments);
}

// The base goes first; then the buttons are added rule by rule and the tabs are shown or hidden.
void TQelPurposefulGrantDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TPurposefulGrantDocumentForm::Init(RefName, Obj);
    FLimDocModuleEnabled = product::Qel2SysDM().LimDocModuleEnabled();

    // Adds the buttons of one rule to the edits and their twins. It does not check for a button
    // already there, so each rule may be passed only once per card.
    const auto buttons = [this](TButtonRule Rule) {
        for (const TQelAmount& a : FQelAmounts) {
            // The visibility test applies to the Visible rule alone. The other rules add buttons
            // to hidden edits too, so their conditions are checked by the code that calls this.
            if (a.Rule != Rule || (Rule == TButtonRule::Visible && !a.Edit->Visible()))
                continue;
            // The charged amount lists its documents under the short caption.
            const std::string caption =
                std::string_view(a.Attr) == "CHARGE_AMOUNT" ? std::string("Зачислено:") : a.Label->Caption();
            AddDocumentsButton(a.Edit, a.Attr, caption);
            if (a.Twin)
                AddDocumentsButton(a.Twin, a.Attr, caption);
        }
    };
    buttons(TButtonRule::Always);
    buttons(TButtonRule::Visible);
    // Without the module both panels stay hidden and their amounts get no buttons, though
    // InternalNotify still fills them.
    if (FLimDocModuleEnabled) {
        pnlGPlanLimit->SetVisible(true);
        pnlPlanLimit->SetVisible(true);
        buttons(TButtonRule::LimModule);
    }
    // Asked about the current budget, not the budget of the record; the record is not consulted
    // here.
    const auto oneYear = [] { return product::ExpenseDM().IsBudgetOneYear(deskpack::SysDM().CurrentBudgetID()); };
    std::vector<vcl::TControl*> years;
    for (const TQelAmount& a : FQelAmounts)
        if (a.Rule == TButtonRule::NotOneYear) {
            // The label goes along with its edit, so no caption is left standing beside an empty
            // place. In a one-year budget "Ассигнования текущий год:" stays, while the rows for
            // год+1 and год+2 go.
            years.push_back(a.Edit);
            years.push_back(a.Label);
        }
    controls::Qelutils::SetCtrlsVisEn(!oneYear(), years);
    if (!oneYear())
        buttons(TButtonRule::NotOneYear);

    tsQELExecution->SetTabVisible(!IsParamTrue(ParamExecutingInvisible));
    // The page of amount controls needs its own ability. Without it the mask is still loaded and
    // saved, so hiding the tab does not lose the record's setting.
    tsAmountControl->SetTabVisible(deskpack::SysDM().HasAbility(AbilityAmountControls));
    fr_ExpKBK->Init(ExpKbkRefName, Obj, "ID", "VERSION");
    pcMain->SetActivePage(tsQELExecution);
}

void TQelPurposefulGrantDocumentForm::FormShow(vcl::TObject* Sender)
{
    TPurposefulGrantDocumentForm::FormShow(Sender);
    // A new code starts with no control switched off. A copy is left out, so it keeps the mask
    // that XMLToForm took from its source.
    if (GetIsNew() && !IsCopy())
        FConstraints->SetMask(0);
}

// The scroll boxes are enabled again after the base call, which may have disabled them with the
// rest of the card. A disabled window takes no mouse input, and neither do its children, so the
// amounts could not be scrolled nor their document buttons pressed. The edits inside are
// read-only, so this opens nothing to change.
void TQelPurposefulGrantDocumentForm::AfterEnabledChange()
{
    TPurposefulGrantDocumentForm::AfterEnabledChange();
    sbPBS->SetEnabled(true);
    sbGRBS->SetEnabled(true);
}

// ---- the record

void TQelPurposefulGrantDocumentForm::XMLToForm(xml::Element& Element)
{
    // The base fills its own fields first. The amounts are not read in this method; they come
    // through InternalNotify.
    TPurposefulGrantDocumentForm::XMLToForm(Element);
    const std::string source = Element.getAttribute("PURPOSEFULGRANT_FSOURCE_ID");
    if (source.empty()) {
        edtFSource->Clear();
        edtFSourceCode->SetText("");
    } else {
        // The lookup opens the sources' store, where the edit finds its text.
        const std::string code =
            product::ClientDM().LookupText("PurposefulGrantFSources", rtl::StrToInt64Def(source, -1), "CODE");
        // Setting the key does not fill the separate code edit, so the looked-up code is put there
        // by the next line.
        edtFSource->SetKeyValue(rtl::Variant(source));
        edtFSourceCode->SetText(code);
    }
    // A missing or unreadable value selects the first item, so a record without ORDER_FORM shows
    // "Не указан".
    cbPayForm->SetItemIndex(IntOf(Element.getAttribute("PAY_FORM"), 0));
    cbxOrderForm->SetItemIndex(IntOf(Element.getAttribute("ORDER_FORM"), 0));
    chkCofinancing->SetChecked(TextIsTrue(Element.getAttribute("COFINANCING")));
    FConstraints->SetMask(IntOf(Element.getAttribute("DISABLED_CHECKS"), 0));
    // A copy does not take over the block of the code it was made from.
    if (!IsCopy())
        cbxBlock->SetChecked(Element.getAttribute("BLOCK_FLAG") == "1");
    // A code of another budget is shown, not changed. The identifier is
    // 64-bit: read narrower, a large one would pass for budget 0.
    const std::string budget = Element.getAttribute("BUDGET_ID");
    // A record without BUDGET_ID counts as belonging to the current budget and stays editable.
    if (!budget.empty() && Int64Of(budget, 0) != deskpack::SysDM().CurrentBudgetID())
        DisableInput();
    // The code "0" is opened for viewing only, in whichever budget it is.
    if (Element.getAttribute("CODE") == "0")
        SetCurMode(deskpack::cmView);
    const std::string sendDate = Element.getAttribute("SEND_DATE");
    rtl::TDateTime date = 0;
    // An empty or unreadable date leaves the edit as it was and raises nothing, so a bad SEND_DATE
    // does not stop the card from opening.
    if (!sendDate.empty() && TryXsDate(sendDate, date))
        edtSendDate->SetDate(date);
}

void TQelPurposefulGrantDocumentForm::FormToXML(xml::Element& Element)
{
    TPurposefulGrantDocumentForm::FormToXML(Element);
    // No source is written as an empty attribute, which XMLToForm reads back as a cleared edit.
    Element.setAttribute("PURPOSEFULGRANT_FSOURCE_ID",
                         edtFSource->IsEmpty() ? std::string() : rtl::VarToStr(edtFSource->KeyValue()));
    Element.setAttribute("PAY_FORM", std::to_string(cbPayForm->ItemIndex()));
    Element.setAttribute("ORDER_FORM", std::to_string(cbxOrderForm->ItemIndex()));
    // The amounts go out as they stand in the edits: the "0" set by the constructor until a reply
    // has filled them. Hidden ones are written too, so the set of attributes does not depend on
    // the budget or the modules.
    for (const TQelAmount& a : FQelAmounts)
        Element.setAttribute(a.Attr, rtl::CurrToStr(a.Edit->AsCurrency()));
    Element.setAttribute("BLOCK_FLAG", cbxBlock->Checked() ? "1" : "0");
    Element.setAttribute("COFINANCING", chkCofinancing->Checked() ? "1" : "0");
    Element.setAttribute("DISABLED_CHECKS", std::to_string(FConstraints->GetMask()));
    // Stays empty when the edit is blank or its date is 0, and the attribute is then written empty
    // rather than left out.
    std::string sendDate;
    if (!rtl::Trim(edtSendDate->Text()).empty()) {
        const rtl::TDateTime date = edtSendDate->Date();
        if (date != 0) {
            int year = 0, month = 0, day = 0;
            rtl::DecodeDate(date, year, month, day);
            // Built from the parts of the date, so regional settings have no say: 28 June 2016
            // always gives "2016-06-28", a form TryXsDate accepts.
            sendDate = rtl::Format("%.4d", year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
        }
    }
    Element.setAttribute("SEND_DATE", sendDate);
}

// ---- the checks

void TQelPurposefulGrantDocumentForm::Validate()
{
    TPurposefulGrantDocumentForm::Validate();
    // Both tests are needed: the edit may hold text while its key is null, and the record stores
    // the key.
    if (edtFSource->IsEmpty() || rtl::VarIsNull(edtFSource->KeyValue()))
        RequiredField(edtFSource, lblFSource);
    if (cbxOrderForm->ItemIndex() < 0)
        RequiredField(cbxOrderForm, lblOrderForm);
    if (cbPayForm->ItemIndex() < 0)
        RequiredField(cbPayForm, lblPayForm);
    // For a form other than PayFormOther, order position 0 is refused and positions 1 to 3 pass.
    // "Субвенция" with "Не указан" raises this error; with "Авансирование" it goes through. The
    // message takes its text from Items by position, so it depends on the check above having
    // refused -1.
    if (cbPayForm->ItemIndex() != PayFormOther && cbxOrderForm->ItemIndex() == 0)
        throw nucpack::ENError("Для указанной формы предоставления (" + cbPayForm->Items()[cbPayForm->ItemIndex()] +
                                   ") порядок предоставления должен принимать значение \"Авансирование\" или "
                                   "\"Компенсации\".",
                               nucpack::NERR_INPUT);
}

void TQelPurposefulGrantDocumentForm::ndsKBKIndexViolation(nucpack::TNDataStore&, const nucpack::TNIndex&,
                                                           const nucpack::TNRow&, std::string&, bool&)
{
    // Refuses a repeated pair by raising, so the violation never gets as far as setting the text
    // or the flag passed by reference.
    throw nucpack::ENError(SKbkPairInList, nucpack::NERR_INPUT);
}

// ---- the amounts

void TQelPurposefulGrantDocumentForm::InternalNotify(const xml::Element& Reply)
{
    // Each reply replaces the whole set. An amount whose attribute is missing or not a number
    // becomes 0 and does not keep its former figure, so a partial reply would clear the rest.
    for (const TQelAmount& a : FQelAmounts) {
        rtl::Currency value;
        // The value is reset after a failed conversion, so the result does not depend on what the
        // conversion left in it.
        if (!rtl::TryStrToCurr(rtl::Trim(Reply.getAttribute(a.Attr)), value))
            value = rtl::Currency();
        a.Edit->SetAsCurrency(value);
        if (a.Twin)
            a.Twin->SetAsCurrency(value);
    }
    // Must come after the loop, because the remainders are computed from the edits and would
    // otherwise mix old and new amounts.
    UpdateCalculatedFields();
}

void TQelPurposefulGrantDocumentForm::UpdateCalculatedFields()
{
    // With CHARGE_AMOUNT 1000, DISTRIB_RSV_AMOUNT 200 and DISTRIB_AMOUNT 300,
    // edtQelDistribRemAmount goes 1000, 800, 500. The result may be negative and is shown as such.
    for (const TRemainder& r : FRemainders) {
        rtl::Currency value;
        for (const auto& [sign, attr] : r.Terms) {
            const rtl::Currency term = AmountEdit(attr)->AsCurrency();
            // Only the sign of the coefficient counts; it does not multiply, so a 2 in the table
            // would act as a 1.
            value = sign > 0 ? value + term : value - term;
        }
        r.Edit->SetAsCurrency(value);
    }
}

// ---- the lines

void TQelPurposefulGrantDocumentForm::LinesActionUpdate(vcl::TObject* Sender)
{
    // An unsaved code has no lines yet: its list would show every line.
    if (auto* action = dynamic_cast<vcl::TAction*>(Sender))
        action->SetEnabled(ID() > 0);
}

// Keeps one window for each code and kind of line: an open one gets the new parameters, otherwise
// one is created, and both paths end by showing it.
void TQelPurposefulGrantDocumentForm::ShowLines(const char* RefName, const char* ChildPrefix, const char* CaptionPrefix)
{
    // The actions are disabled for such a code, but their state changes only at an update, so the
    // rule is checked again at the moment of the call.
    if (ID() <= 0)
        return;
    const std::string id = std::to_string(ID());
    // The captions come from the edits as they stand now, so changes not yet saved appear in the
    // title of the list.
    const std::string params = rtl::CallParamsText({{"PURPOSEFULGRANT_ID", id},
                                                    {"PURPOSEFULGRANT_CAPTION", rtl::Trim(eDescription->Text())},
                                                    {"CAPTION", CaptionPrefix + rtl::Trim(eCode->Text())}});
    // The ID is part of the name, so code 42 finds its own window again and not that of another
    // code. The prefix keeps receiving and paying lines apart.
    const std::string childName = ChildPrefix + id;
    com::ComPtr<host::IClientObject> child = FindChild(childName);
    if (child) {
        host::WordBool handled = host::WordFalse;
        // The parameters are sent again because the code or description may have been edited since
        // the window was opened.
        com::OleCheck(child->NotifyEvent(child.Get(), host::EVENT_CHILD_PARAMS, rtl::Variant(params), &handled));
    } else {
        com::OleCheck(Kernel()->CreateModule(RefName, GetObj(), childName, params, &child));
        // A call that reports success may still give no object; without this test the Show below
        // would go through a null pointer.
        if (!child)
            throw rtl::EInvalidOperation(rtl::Format("Не создан справочник \"%s\"", RefName));
    }
    com::OleCheck(child->Show());
}

void TQelPurposefulGrantDocumentForm::ShowRecAimsActionExecute(vcl::TObject*)
{
    deskpack::RunShowingErrors([this] { ShowLines(RecLineRefName, RecLineChildPrefix, SRecLinesCaption); });
}

void TQelPurposefulGrantDocumentForm::ShowPayAimsActionExecute(vcl::TObject*)
{
    deskpack::RunShowingErrors([this] { ShowLines(PayLineRefName, PayLineChildPrefix, SPayLinesCaption); });
}

// ---- code display

void TQelPurposefulGrantDocumentForm::edtFSourceRefToEdit(deskpack::TReferenceEdit*, host::IReference* Reference,
                                                          bool& Handled)
{
    // The code edit keeps its text when the choice was already handled or there is no reference to
    // read from.
    if (Handled || !Reference)
        return;
    rtl::Variant code;
    com::OleCheck(Reference->Get_FieldValues("CODE", &code));
    // A source without a code clears the edit, so the code of the previous source does not stay
    // beside the new one.
    edtFSourceCode->SetText(rtl::VarIsNull(code) || rtl::VarIsClear(code) ? std::string() : rtl::VarToStr(code));
}

void TQelPurposefulGrantDocumentForm::eDescriptionMouseMove(vcl::TObject*, vcl::TShiftState, int X, int Y)
{
    // The hint window takes the text when it is brought up; the edit keeps
    // no hint of its own.
    eDescription->SetHint(eDescription->Text());
    // X and Y are relative to the edit, while the hint is placed in screen coordinates.
    vcl::Application().ActivateHint(eDescription->ClientToScreen({X, Y}));
    eDescription->SetHint("");
}

void TQelPurposefulGrantDocumentForm::cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                                       bool& Handled)
{
    // Cleared before the reference is read: if that call fails and raises, the edit does not keep
    // the description of the former code.
    Sender->SetHint("");
    rtl::Variant value = rtl::Variant::Null();
    if (Reference)
        com::OleCheck(Reference->Get_FieldValues(Sender->KeyFieldName(), &value));
    // With no reference or no value the lookup still runs, with "-1" in place of a code, so the
    // hint is set on this path too.
    const std::string code = rtl::VarIsNull(value) || rtl::VarIsClear(value) ? "-1" : rtl::VarToStr(value);
    Sender->SetHint(product::Budgetcodeutils::GetCodeDescription(Sender->RefName(), code));
    // The base version comes last and receives the same Handled, so the card adds the hint without
    // taking over the rest of the processing.
    TPurposefulGrantDocumentForm::cmb_KBKRefToEdit(Sender, Reference, Handled);
}

KADREF_REGISTER_OBJECT_CLASS(TQelPurposefulGrantDocument);
// Ties the reference name to the card's class by a plain string. The compiler does not check it,
// so renaming the class means changing this line as well.
KADREF_REGISTER_REFERENCE_NAME("PURPOSEFULGRANT", "QelPurposefulGrantDocument");

} // namespace transfers
