/*
 * Edits one purposeful grant: its codes and name, its list of legal acts, its expense-code pairs
 * and its execution amounts. XMLToForm fills the controls and the two stores from the record,
 * Validate checks them, and FormToXML writes them back. The amounts are not typed here:
 * RequestAmounts asks the server for them on loading and again when documents change. Each is
 * described by an entry in FAmounts, which drives the reading, the writing and the document
 * buttons. Child windows opened from the card report back through NotifyEvent.
 */
#include "books/transfers/PurposefulGrantDocument_Form.h"

#include "books/transfers/TransferText.h"

#include "frame/ClassRegistry.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDocForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/planning/PlanningDM.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/ProductDM.h"
#include "platform/product/Qelconst.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace transfers {

namespace {

// Replaces the store's rows by the rows of the first element of that name
// below the record (at any depth); false, the rows kept, when there is none.
bool ReadContainer(const xml::Element& Element, nucpack::TNDataStore& Store, const std::string& Name)
{
    // The container and its rows share one name, as in an EXPKBK element holding EXPKBK rows. The
    // outer element comes first in document order, so front() is the container and the rows are
    // its direct children. A container without rows therefore empties the store, while a missing
    // one leaves it alone.
    const std::vector<xml::Element> found = Element.getElementsByTagName(Name);
    if (found.empty())
        return false;
    Store.BeginUpdate();
    try {
        Store.Clear();
        for (const xml::Element& row : found.front().childNodes())
            if (row.nodeName() == Name)
                Store.AddXMLRow(row);
    } catch (...) {
        // Each BeginUpdate needs its EndUpdate, so the failing path closes the update too before
        // passing the error on.
        Store.EndUpdate();
        throw;
    }
    Store.EndUpdate();
    return true;
}

// The code serves as both key and shown text, so no lookup is needed to display it. An empty code
// clears the edit instead of setting an empty key.
void ShowKey(deskpack::TReferenceEdit& Edit, const std::string& Code)
{
    if (Code.empty())
        Edit.Clear();
    else
        Edit.SetValue(rtl::Variant(Code), Code);
}

// A null or empty code gives empty text before the mask is applied, so a missing code is not shown
// as a formatted one.
std::string FormatKbkCode(const nucpack::TNField* Field, const char* CodeBook)
{
    if (Field->IsNull() || Field->AsString().empty())
        return {};
    return product::Budgetcodeutils::FormatCode(Field->AsString(), product::Budgetcodeutils::GetCodeMask(CodeBook), '0',
                                                true);
}

// The grid's repainting suspended while a check walks the rows.
class TControlsDisabled {
public:
    // Pairs the disabling with the destructor, so the grid is enabled again also when a check
    // leaves by throwing. Copying is deleted because a second destructor would enable the controls
    // once too often.
    explicit TControlsDisabled(nucpack::TNDataSet& DataSet) : FDataSet(DataSet) { FDataSet.DisableControls(); }
    ~TControlsDisabled() { FDataSet.EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    // Held by reference: the data set must outlive this object.
    nucpack::TNDataSet& FDataSet;
};

} // namespace

// Builds the controls in code, in dependent order: each store gets its fields and key before a
// list frame's data set is attached to it, and columns are sized only after AddFields has made
// them. The data sets are not opened here but in Init.
TPurposefulGrantDocumentForm::TPurposefulGrantDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("PurposefulGrantDocumentForm");
    SetCaption(SCaptionNew);
    SetNewCaption(SCaptionNew);
    SetEditCaption(SCaptionEdit);

    deskpack::TFormBuilder ui(*this, this);
    edtParent = ui.Edit("edtParent", "Вышестоящий тип:");
    edtParent->SetReadOnly(true);
    edtParent->SetColor(vcl::clBtnFace);
    edtParent->SetTabStop(false);
    eCode = ui.Edit("eCode", {"lCode", "Код:", &lCode}, 20);
    eDescription = ui.Edit("eDescription", {"lDescription", "Наименование:", &lDescription}, 2000);
    eControlFKFlag = ui.CheckBox("eControlFKFlag", "Контроль в ФК");
    edtKD = ui.RefEdit("edtKD", {"lblKD", "КВД:", &lblKD}, {"KD", "CODE", "CODE", {}, nullptr});
    edtKDF = ui.RefEdit("edtKDF", "Доп. ФК:", {"KDF", "CODE", "CODE", {}, nullptr});
    edtKCSR = ui.RefEdit("edtKCSR", {"LabelKCSR", "КЦСР:", &LabelKCSR}, {"KCSR", "CODE", "CODE", {}, nullptr});
    edtKVR = ui.RefEdit("edtKVR", {"LabelKVR", "КВР:", &LabelKVR}, {"KVR", "CODE", "CODE", {}, nullptr});
    // These two edits stay out of sight but keep working: XMLToForm fills them and FormToXML
    // writes them, so the record's own KCSR and KVR codes survive a save. CheckCodes also uses the
    // KCSR label's caption in its message.
    for (vcl::TControl* hidden : {static_cast<vcl::TControl*>(edtKCSR), static_cast<vcl::TControl*>(LabelKCSR),
                                  static_cast<vcl::TControl*>(edtKVR), static_cast<vcl::TControl*>(LabelKVR)})
        hidden->SetVisible(false);
    for (deskpack::TReferenceEdit* edit : {edtKD, edtKDF, edtKCSR, edtKVR})
        edit->OnRefToEdit = deskpack::Bind(this, &TPurposefulGrantDocumentForm::cmb_KBKRefToEdit);

    pcMain = new vcl::TPageControl(this);
    pcMain->SetName("pcMain");
    pcMain->SetParent(this);
    const auto sheet = [this](const char* Name, const char* Caption) {
        auto* s = new vcl::TTabSheet(this);
        s->SetName(Name);
        s->SetPageControl(pcMain);
        s->SetCaption(Caption);
        return s;
    };
    tsLawAct = sheet("tsLawAct", "Правоустанавливающие акты");
    tsExecuting = sheet("tsExecuting", "Исполнение");
    tsExpKBK = sheet("tsExpKBK", "КЦСР, КВР");
    pcMain->SetActivePage(tsLawAct);

    // ---- the legal acts: identifiers only, the rest comes from the planning module
    ndsLawAct = new nucpack::TNDataStore(this);
    ndsLawAct->SetName("ndsLawAct");
    ndsLawAct->AddField("PL_LAWACT_ID", nucpack::ftLargeint);
    // One act can be linked to the grant once; AddLawActs looks for the id before adding a row.
    ndsLawAct->SetKeyFields("PL_LAWACT_ID");
    ndsLawAct->AddIndex("PL_LAWACT_ID", "PL_LAWACT_ID");
    ndsLawAct->SetPacketSize(-1);
    fr_LawAct = new deskpack::Tfr_List(this);
    fr_LawAct->SetName("fr_LawAct");
    fr_LawAct->SetParent(tsLawAct);
    cdsLawAct_ = fr_LawAct->cds;
    cdsLawAct_->SetDataStore(ndsLawAct);
    nucpack::TNField* unused = nullptr;
    // Only PL_LAWACT_ID is stored with the grant. The clc columns are filled by
    // cdsLawAct_CalcFields for display and are not fields of ndsLawAct, so they do not get into
    // the saved container.
    deskpack::AddFields(
        *cdsLawAct_, fr_LawAct->Grid,
        {
            deskpack::Field(unused, "PL_LAWACT_ID", "PL_LAWACT_ID").Hidden(),
            deskpack::Calculated(unused, "clcLAWACTTYPE_CAPTION", "Тип").Size(100),
            deskpack::Calculated(unused, "clcLAWWRITER_CAPTION", "Органы, издающие документ").Size(1000),
            deskpack::Calculated(unused, "clcLAWACT_CAPTION", "Заглавие").Size(4000),
            deskpack::Calculated(unused, "clcLAWACT_NUMBER", "Номер").Size(20),
            deskpack::Calculated(unused, "clcLAWACTDATE", "Дата вступления в силу").Size(15),
            deskpack::Calculated(unused, "clcLAWACTENDDATE", "Срок действия").Size(15),
        });
    const std::pair<const char*, int> lawActWidths[] = {{"clcLAWACTTYPE_CAPTION", 66}, {"clcLAWWRITER_CAPTION", 213},
                                                        {"clcLAWACT_CAPTION", 193},    {"clcLAWACT_NUMBER", 117},
                                                        {"clcLAWACTDATE", 100},        {"clcLAWACTENDDATE", 100}};
    for (const auto& [name, width] : lawActWidths)
        fr_LawAct->Grid->ColumnByName(name).SetWidth(width);
    cdsLawAct_->OnCalcFields = deskpack::Bind(this, &TPurposefulGrantDocumentForm::cdsLawAct_CalcFields);
    fr_LawAct->NewAction->OnExecute = deskpack::Bind(this, &TPurposefulGrantDocumentForm::fr_LawActNewActionExecute);
    fr_LawAct->EditAction->OnExecute = deskpack::Bind(this, &TPurposefulGrantDocumentForm::fr_LawActEditActionExecute);

    // ---- the expense-code pairs
    ndsKBK = new nucpack::TNDataStore(this);
    ndsKBK->SetName("ndsKBK");
    ndsKBK->AddField("ID", nucpack::ftLargeint);
    ndsKBK->AddField("VERSION", nucpack::ftLargeint);
    ndsKBK->AddField("KCSR_CODE", nucpack::ftString, 15);
    ndsKBK->AddField("KVR_CODE", nucpack::ftString, 15);
    ndsKBK->AddField("BUDGET_ID", nucpack::ftLargeint);
    // The key is the pair, not either code alone: the same KCSR may stand in two rows with
    // different KVR codes, but the same pair twice ends in ndsKBKIndexViolation.
    ndsKBK->SetKeyFields("KCSR_CODE;KVR_CODE");
    ndsKBK->SetPacketSize(-1);
    ndsKBK->OnIndexViolation = deskpack::Bind(this, &TPurposefulGrantDocumentForm::ndsKBKIndexViolation);
    fr_ExpKBK = new deskpack::Tfr_List(this);
    fr_ExpKBK->SetName("fr_ExpKBK");
    fr_ExpKBK->SetParent(tsExpKBK);
    cdsKBK = fr_ExpKBK->cds;
    cdsKBK->SetDataStore(ndsKBK);
    // These two pointers are kept because the fields get display handlers below; the shared
    // "unused" pointer takes the others, and its value is not read.
    nucpack::TNField* kcsr = nullptr;
    nucpack::TNField* kvr = nullptr;
    deskpack::AddFields(*cdsKBK, fr_ExpKBK->Grid,
                        {
                            deskpack::Field(unused, "ID", "ID").Hidden(),
                            deskpack::Field(unused, "VERSION", "VERSION").NoColumn(),
                            deskpack::Field(kcsr, "KCSR_CODE", "КЦСР"),
                            deskpack::Field(kvr, "KVR_CODE", "КВР"),
                            deskpack::Field(unused, "BUDGET_ID", "BUDGET_ID").NoColumn(),
                        });
    fr_ExpKBK->Grid->ColumnByName("KCSR_CODE").SetWidth(229);
    fr_ExpKBK->Grid->ColumnByName("KVR_CODE").SetWidth(155);
    kcsr->OnGetText = deskpack::Bind(this, &TPurposefulGrantDocumentForm::cdsKBKKCSR_CODEGetText);
    kvr->OnGetText = deskpack::Bind(this, &TPurposefulGrantDocumentForm::cdsKBKKVR_CODEGetText);
    // The card supports neither copying nor the setup and user actions in its lists. They are both
    // disabled and hidden, in both frames.
    for (deskpack::Tfr_List* frame : {fr_LawAct, fr_ExpKBK})
        for (vcl::TAction* action :
             {frame->NewCopyAction, frame->SetupAction, frame->DefaultAction, frame->UserAction1, frame->UserAction2}) {
            action->SetEnabled(false);
            action->SetVisible(false);
        }

    // ---- the execution amounts, read from the server
    ui.On(tsExecuting);
    // Makes one read-only money edit and registers it in FAmounts. Written tells whether FormToXML
    // puts the value into the record, HasButton whether Init adds a button that lists the
    // documents behind it. Remainders and period totals have both off.
    const auto amount = [&](const char* Name, const char* Caption, const char* Attr, bool Written, bool Button) {
        vcl::TLabel* label = nullptr;
        const std::string labelName = std::string("lbl") + Name;
        auto* edit = ui.Add<controls::TQzNumEdit>(Name, deskpack::TCaption(labelName.c_str(), Caption, &label));
        edit->SetKind(controls::TQzNumKind::nkMoney);
        edit->SetShowZero(true);
        edit->SetText("0");
        edit->SetReadOnly(true);
        edit->SetColor(vcl::clBtnFace);
        edit->SetTabStop(false);
        // Has to follow ui.Add, which receives the label's address: only then does the entry hold
        // the label that ShowDocuments' caption comes from. Attr is the attribute name in both the
        // server's answer and the saved record.
        FAmounts.push_back({Attr, edit, label, Written, Button});
        return edit;
    };
    eChargeAmount = amount("eChargeAmount", "Зачислено:", "CHARGE_AMOUNT", true, true);
    eDistribRsvAmount =
        amount("eDistribRsvAmount", "Зарезервировано к распределению:", "DISTRIB_RSV_AMOUNT", true, true);
    eDistribAmount = amount("eDistribAmount", "Распределено:", "DISTRIB_AMOUNT", true, true);
    eRemAmount = amount("eRemAmount", "Остаток к распределению:", "REM_AMOUNT", false, false);
    edtOutRsvAmount = amount("edtOutRsvAmount", "Резерв перечисления:", "OUT_RSV_AMOUNT", true, true);
    edtOutAmount = amount("edtOutAmount", "Перечислено:", "OUT_AMOUNT", true, true);
    edtOutRemAmount = amount("edtOutRemAmount", "Остаток перечисления:", "OUT_REM_AMOUNT", false, false);
    edtAssignAmount1 = amount("edtAssignAmount1", "Лимиты 1 кв.:", "ASSIGN_AMOUNT1", true, true);
    edtAssignAmount2 = amount("edtAssignAmount2", "Лимиты 2 кв.:", "ASSIGN_AMOUNT2", true, true);
    edtAssignAmount3 = amount("edtAssignAmount3", "Лимиты 3 кв.:", "ASSIGN_AMOUNT3", true, true);
    edtAssignAmount4 = amount("edtAssignAmount4", "Лимиты 4 кв.:", "ASSIGN_AMOUNT4", true, true);
    edtAssignAmount6 = amount("edtAssignAmount6", "Лимиты 6 мес.:", "ASSIGN_AMOUNT6", false, false);
    edtAssignAmount9 = amount("edtAssignAmount9", "Лимиты 9 мес.:", "ASSIGN_AMOUNT9", false, false);
    edtAssignAmountYear = amount("edtAssignAmountYear", "Лимиты Год:", "ASSIGN_AMOUNT_YEAR", false, false);
    edtAssignRemAmount =
        amount("edtAssignRemAmount", "Остаток лимита по распределению:", "ASSIGN_REM_AMOUNT", false, false);
    edtAssignOutRemAmount =
        amount("edtAssignOutRemAmount", "Остаток лимита по перечислению:", "ASSIGN_OUT_REM_AMOUNT", false, false);

    OnDestroy = deskpack::Bind(this, &TPurposefulGrantDocumentForm::FormDestroy);
}

TPurposefulGrantDocumentForm::~TPurposefulGrantDocumentForm() = default;

// Connects the finished card to its document object. The base class goes first; then the lists are
// bound and opened, the notifications subscribed, the buttons added and the tabs shown or hidden
// by the system parameters.
void TPurposefulGrantDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    fr_LawAct->Init(LawActRefName, Obj, "ID", "VERSION");
    fr_ExpKBK->Init(ExpKbkRefName, Obj, "ID", "VERSION");
    if (!cdsLawAct_->Active())
        cdsLawAct_->Open();
    if (!cdsKBK->Active())
        cdsKBK->Open();
    if (Obj) {
        // Earlier subscriptions of the object are dropped first, so a repeated Init does not leave
        // it subscribed twice. FormDestroy removes them at the end.
        deskpack::docProc.DeleteNotifySink(Obj);
        for (const std::int32_t docClass : product::Qelconst::PurposefulGrantClasses)
            deskpack::docProc.AddNotifySink(Obj, {false, static_cast<std::int64_t>(docClass)});
    }
    for (const TAmount& a : FAmounts) {
        if (!a.HasButton || !a.Edit->Visible())
            continue;
        // The attribute and label are copied into locals for the closure, which runs on a later
        // click, when the loop's entry is out of scope. The caption itself is read at the click.
        const std::string attr = a.Attr;
        vcl::TLabel* label = a.Label;
        deskpack::AddButtonToEdit(a.Edit, deskpack::ShowingErrors([this, attr, label] {
                                      ShowDocuments(attr, label ? label->Caption() : std::string());
                                  }),
                                  deskpack::TEditButtonKind::ebkDocuments);
    }
    tsLawAct->SetTabVisible(!IsParamTrue(ParamLawActInvisible));
    // Two conditions must agree: the parameter must not hide the tab, and IsExecutingTabAllowed,
    // which is true here, must permit it.
    tsExecuting->SetTabVisible(!IsParamTrue(ParamExecutingInvisible) && IsExecutingTabAllowed());
}

// Without a document object there was no subscription in Init, so there is nothing to remove.
void TPurposefulGrantDocumentForm::FormDestroy(vcl::TObject*)
{
    if (GetObj())
        deskpack::docProc.DeleteNotifySink(GetObj());
}

// An identifier above zero means a stored record; zero or less gets the caption of a new one.
std::string TPurposefulGrantDocumentForm::GetFormCaption()
{
    return ID() > 0 ? SCaptionEdit : SCaptionNew;
}

void TPurposefulGrantDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    SetActiveControl(eCode);
}

bool TPurposefulGrantDocumentForm::IsParamTrue(const std::string& Name)
{
    return TextIsTrue(deskpack::SysDM().GetSysParamValue(Name, false, ""));
}

bool TPurposefulGrantDocumentForm::IsExecutingTabAllowed()
{
    return true;
}

void TPurposefulGrantDocumentForm::InternalNotify(const xml::Element&) {}

// ---- the record

void TPurposefulGrantDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // Falls back to -1, and FormToXML writes an identifier only when it is above zero, so "no
    // parent" goes back as an empty attribute.
    FParentID = Int64Of(Element.getAttribute("PARENT_ID"), -1);
    edtParent->SetText(Element.getAttribute("PARENT_CAPTION"));
    // The record may name its parent by identifier alone. The caption is then put together from
    // the lookup data as code, space, name; a caption already in the record is kept and saves the
    // lookup.
    if (FParentID > 0 && edtParent->Text().empty()) {
        product::TClientDM& dm = product::ClientDM();
        dm.PurposefulGrants();
        const std::string code = dm.LookupText("PurposefulGrants", FParentID, "CODE");
        const std::string name = dm.LookupText("PurposefulGrants", FParentID, "DESCRIPTION");
        edtParent->SetText(code + " " + name);
    }
    eDescription->SetText(Element.getAttribute("DESCRIPTION"));
    eCode->SetText(Element.getAttribute("CODE"));
    eControlFKFlag->SetChecked(TextIsTrue(Element.getAttribute("CONTROLFK_FLAG")));
    // A copy has no execution of its own, so the amounts are not requested for it and the edits
    // keep their present values.
    if (!IsCopy())
        RequestAmounts();
    ShowKey(*edtKCSR, Element.getAttribute("KCSR_CODE"));
    ShowKey(*edtKVR, Element.getAttribute("KVR_CODE"));
    ShowKey(*edtKD, Element.getAttribute("KD_CODE"));
    ShowKey(*edtKDF, Element.getAttribute("KDF_CODE"));
    // Remembered for CheckCodes, which must tell the grant's own rows from those of other grants.
    // Without an identifier it is 0.
    FOwnID = Int64Of(Element.getAttribute("ID"), 0);
    // The data set is refreshed only when the store was really refilled; without a container both
    // stay as they were.
    if (ReadContainer(Element, *ndsLawAct, "LAWACT_ID_LIST"))
        cdsLawAct_->SoftRefresh();
    if (ReadContainer(Element, *ndsKBK, "EXPKBK"))
        cdsKBK->SoftRefresh();
}

void TPurposefulGrantDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("DESCRIPTION", eDescription->Text());
    // The code is saved trimmed, while the name above is saved as typed, although Validate trims
    // both to test for emptiness.
    Element.setAttribute("CODE", rtl::Trim(eCode->Text()));
    Element.setAttribute("CONTROLFK_FLAG", eControlFKFlag->Checked() ? "1" : "0");
    // Remainders and totals, such as REM_AMOUNT or ASSIGN_AMOUNT_YEAR, are shown only and are left
    // out of the record here.
    for (const TAmount& a : FAmounts)
        if (a.Written)
            Element.setAttribute(a.Attr, rtl::CurrToStr(a.Edit->AsCurrency()));
    Element.setAttribute("KCSR_CODE", rtl::VarToStr(edtKCSR->KeyValue()));
    Element.setAttribute("KVR_CODE", rtl::VarToStr(edtKVR->KeyValue()));
    Element.setAttribute("KD_CODE", rtl::VarToStr(edtKD->KeyValue()));
    Element.setAttribute("KDF_CODE", rtl::VarToStr(edtKDF->KeyValue()));
    Element.setAttribute("PARENT_ID", FParentID > 0 ? std::to_string(FParentID) : std::string());
    // The record as read holds the containers already: they are replaced,
    // not added a second time.
    deskpack::TStdDocForm::WriteDetailToXML(Element, *ndsLawAct, "LAWACT_ID_LIST", "LAWACT_ID_LIST");
    deskpack::TStdDocForm::WriteDetailToXML(Element, *ndsKBK, "EXPKBK", "EXPKBK");
}

// ---- the checks

void TPurposefulGrantDocumentForm::Validate()
{
    // The first failing check throws, so CheckCodes runs only once the base checks have passed and
    // both the code and the name are filled in.
    TStdDocumentForm::Validate();
    if (rtl::Trim(eCode->Text()).empty())
        RequiredField(eCode, lCode);
    if (rtl::Trim(eDescription->Text()).empty())
        RequiredField(eDescription, lDescription);
    CheckCodes();
}

// Does not return: it throws an input error naming the field by its label. The control itself is
// not used.
void TPurposefulGrantDocumentForm::RequiredField(vcl::TControl*, vcl::TLabel* Label)
{
    std::string caption = rtl::Trim(Label ? Label->Caption() : std::string());
    const std::size_t colon = caption.find(':');
    // Only a colon that ends the caption is cut, so "Код:" becomes "Код" in the message, while a
    // caption whose first colon stands inside the text is left whole.
    if (colon != std::string::npos && colon + 1 == caption.size())
        caption.erase(colon);
    throw nucpack::ENError(std::string(SFillField) + " \"" + caption + "\"", nucpack::NERR_INPUT);
}

// Applies the rules switched on by system parameters: first the expense-code pairs, then the KD
// code. Each broken rule throws, so one message is shown at a time and the save stops there.
void TPurposefulGrantDocumentForm::CheckCodes()
{
    deskpack::TSysDM& sys = deskpack::SysDM();
    const std::int64_t budget = sys.CurrentBudgetID();
    nucpack::TNDataStore& pairs = product::ClientDM().PurposefulGrantKbk();
    const std::string fillKbk = std::string(SFillField) + " \"" + LabelKCSR->Caption() + "\"";
    const auto refuse = [](const std::string& Message) { throw nucpack::ENError(Message, nucpack::NERR_INPUT); };
    // Reads the current row of cdsKBK, so its result changes as the loops below move on. A null
    // field counts as empty text.
    const auto text = [this](const char* Name) {
        const nucpack::TNField& field = cdsKBK->FieldByName(Name);
        return field.IsNull() ? std::string() : field.AsString();
    };
    // A row of another transfer with the same values in the current budget
    // refuses the save, also when the card's own row comes first.
    const auto foreign = [&](std::initializer_list<std::pair<const char*, std::string>> Values) {
        return product::TClientDM::HasForeignBudgetRow(pairs, budget, Values, "PURPOSEFULGRANT_ID", FOwnID);
    };
    {
        // The block around this object limits the suspension to the row checks; the grid is live
        // again before the KD checks start.
        TControlsDisabled suspended(*cdsKBK);
        // With "1" the KCSR code alone counts: the list must not be empty, no row may have KCSR
        // "0", and no KCSR may belong to another grant of the budget.
        if (sys.GetSysParamValue(ParamFillKbk, true, "1") == "1") {
            if (cdsKBK->IsEmpty())
                refuse(fillKbk);
            for (cdsKBK->First(); !cdsKBK->Eof(); cdsKBK->Next())
                if (text("KCSR_CODE") == "0")
                    refuse(fillKbk);
            // A second pass, so a badly filled row anywhere in the list is reported before any
            // conflict with another grant.
            for (cdsKBK->First(); !cdsKBK->Eof(); cdsKBK->Next())
                if (foreign({{"KCSR_CODE", text("KCSR_CODE")}}))
                    refuse(SKcsrNotUnique);
        }
        // With "2" both codes count: each row needs a KCSR and a KVR, and the pair must be unique.
        // If another grant holds pair A and B, a row with A and C still passes, though under "1"
        // the shared A would be refused.
        if (sys.GetSysParamValue(ParamFillKbk, true, "1") == "2") {
            if (cdsKBK->IsEmpty())
                refuse(fillKbk);
            for (cdsKBK->First(); !cdsKBK->Eof(); cdsKBK->Next()) {
                // The message takes the column's own label, so the user sees which of the two
                // codes is empty.
                for (const char* name : {"KCSR_CODE", "KVR_CODE"})
                    if (text(name).empty())
                        refuse(std::string(SFillField) + " \"" + cdsKBK->FieldByName(name).DisplayLabel() + "\"");
            }
            for (cdsKBK->First(); !cdsKBK->Eof(); cdsKBK->Next())
                if (foreign({{"KCSR_CODE", text("KCSR_CODE")}, {"KVR_CODE", text("KVR_CODE")}}))
                    refuse(SKbkNotUnique);
        }
    }
    if (sys.GetSysParamValue(ParamFillKd, true, "1") == "1" && rtl::Trim(edtKD->Text()).empty()) {
        // The focus is moved before the throw, so the user comes back to the field that needs
        // filling.
        SetActiveControl(edtKD);
        refuse(std::string(SFillField) + " \"" + lblKD->Caption() + "\"");
    }
    if (sys.GetSysParamValue(ParamUniqueKd, true, "1") == "1") {
        std::string kd = rtl::VarToStr(edtKD->KeyValue());
        // No code is treated like the code "0", and "0" is exempt from the uniqueness test, so
        // several grants may do without a KD code.
        if (kd.empty())
            kd = "0";
        if (kd != "0" && product::TClientDM::HasForeignBudgetRow(product::ClientDM().PurposefulGrants(), budget,
                                                                 {{"KD_CODE", kd}}, "ID", FOwnID))
            throw rtl::Exception(SKdNotUnique);
    }
}

// Replaces the store's handling of a repeated pair with an input error; the out parameters stay
// untouched because the method always leaves by throwing.
void TPurposefulGrantDocumentForm::ndsKBKIndexViolation(nucpack::TNDataStore&, const nucpack::TNIndex&,
                                                        const nucpack::TNRow&, std::string&, bool&)
{
    throw nucpack::ENError(SKbkDuplicate, nucpack::NERR_INPUT);
}

// ---- the amounts

void TPurposefulGrantDocumentForm::RequestAmounts()
{
    // Asks the server for the amounts of the current record and shows them. The answer also
    // carries the record's version, and InternalNotify receives the whole reply.
    xml::Document request;
    request.loadXML("<REFERENCE/>");
    xml::Element root = request.documentElement();
    root.setAttribute("ref_name", PurposefulGrantRefName);
    root.setAttribute("action", "get_amounts");
    root.setAttribute("ID", std::to_string(ID()));
    const xml::Document answer = nucpack::ParseResult(nucpack::ExecXML(Kernel(), root.xml()));
    const xml::Element reply = answer.documentElement();
    // The version is taken over together with the amounts, so the card continues with the version
    // the server has just reported.
    SetVersion(Int64Of(reply.getAttribute("VERSION"), -1));
    for (const TAmount& a : FAmounts) {
        rtl::Currency value;
        // An absent or unreadable attribute is shown as zero, so an amount from an earlier answer
        // cannot stay in its edit.
        if (!rtl::TryStrToCurr(rtl::Trim(reply.getAttribute(a.Attr)), value))
            value = rtl::Currency();
        a.Edit->SetAsCurrency(value);
    }
    InternalNotify(reply);
}

// Opens the list of documents behind one amount, or updates the list if it is open already. The
// attribute name selects the amount, and the label's text goes into the window's caption.
void TPurposefulGrantDocumentForm::ShowDocuments(const std::string& AttrName, const std::string& AmountCaption)
{
    const std::size_t colon = AmountCaption.find(':');
    // Takes the text before the colon, so "Зачислено:" puts "Зачислено" between the brackets. A
    // caption without a colon leaves the brackets empty.
    const std::string amount = colon == std::string::npos ? std::string() : AmountCaption.substr(0, colon);
    const std::string id = std::to_string(ID());
    const std::string caption = SDocumentsCaption + rtl::Trim(eCode->Text()) + " (" + amount + ")";
    const std::string params = rtl::CallParamsText({{"PROVIDER", "PURPOSEFULGRANTDOC"},
                                                    {"FIELDNAME", AttrName},
                                                    {"PURPOSEFULGRANT_ID", id},
                                                    {"CAPTION", caption}});
    // The name joins the attribute and the identifier: for record 7 the OUT_AMOUNT list ends in
    // "OUT_AMOUNT_7". Each amount thus has a window of its own, and a second click finds it again.
    const std::string childName = DocumentListChildPrefix + AttrName + "_" + id;
    com::ComPtr<host::IClientObject> child = FindChild(childName);
    if (child) {
        host::WordBool handled = host::WordFalse;
        // An open list is sent the parameters anew, since the grant's code in the caption may have
        // been edited meanwhile.
        com::OleCheck(child->NotifyEvent(GetObj(), host::EVENT_CHILD_PARAMS, rtl::Variant(params), &handled));
    } else {
        com::OleCheck(Kernel()->CreateModule(DocumentListRefName, GetObj(), childName, params, &child));
        // A successful result code does not by itself prove that a module was made, so the pointer
        // is tested before Show uses it.
        if (!child)
            throw rtl::EInvalidOperation(rtl::Format("Не создан справочник \"%s\"", DocumentListRefName));
    }
    com::OleCheck(child->Show());
}

// ---- events

void TPurposefulGrantDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event,
                                               const rtl::Variant& Data, bool& Handled)
{
    // The base class sees each event first. After that, a choice in the law act list adds acts,
    // and a change of documents renews the amounts.
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    // The child is recognised by the name given to it in fr_LawActNewActionExecute, so both places
    // must use the same constant.
    if (Sender && Event == host::EVENT_SAVED && deskpack::ObjectName(Sender) == LawActChildName) {
        com::ComPtr<host::IReference> ref = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
        if (ref) {
            rtl::Variant ids;
            com::OleCheck(ref->Get_FieldValues("ID", &ids));
            // With nothing selected the ids are null or unset, and no rows are added.
            if (!rtl::VarIsNull(ids) && !rtl::VarIsClear(ids))
                AddLawActs(rtl::VarToStr(ids));
        }
    } else if (Event == host::EVENT_DOCS_CHANGED) {
        RequestAmounts();
    }
    // Applies to a saved event from any sender, not only from the law act list, and also when no
    // new act was added.
    if (Event == host::EVENT_SAVED)
        SetIsModified(true);
}

// ---- the legal acts

void TPurposefulGrantDocumentForm::AddLawActs(const std::string& Ids)
{
    rtl::TStringList items;
    // Several selected acts arrive as one comma-separated text. From "12,x,15", with act 12
    // already listed, only 15 is added: 12 is found by Locate and "x" is not a number.
    items.SetCommaText(Ids);
    for (int i = 0; i < items.Count(); ++i) {
        std::int64_t id = 0;
        if (!rtl::TryStrToInt64(rtl::Trim(items[i]), id))
            continue;
        if (cdsLawAct_->Locate("PL_LAWACT_ID", rtl::Variant(static_cast<long long>(id))))
            continue;
        // The row is built as XML under the same element name that ReadContainer and
        // WriteDetailToXML use for this store.
        xml::Document doc;
        xml::Element row = doc.appendChild(doc.createElement("LAWACT_ID_LIST"));
        row.setAttribute("PL_LAWACT_ID", std::to_string(id));
        ndsLawAct->AddXMLRow(row);
    }
    // One refresh after the loop brings the added rows into the data set, instead of one for each
    // act.
    cdsLawAct_->SoftRefresh();
}

void TPurposefulGrantDocumentForm::cdsLawAct_CalcFields(nucpack::TNDataSet* DataSet)
{
    // Blanked first because an act that is not found ends the method early; its row then shows
    // empty columns.
    for (const char* name : {"clcLAWACTTYPE_CAPTION", "clcLAWWRITER_CAPTION", "clcLAWACT_CAPTION", "clcLAWACT_NUMBER",
                             "clcLAWACTDATE", "clcLAWACTENDDATE"})
        DataSet->FieldByName(name).SetAsString("");
    const std::int64_t id = rtl::VarToInt64Def(DataSet->FieldByName("PL_LAWACT_ID").Value(), -1);
    planning::TPlanningDM& dm = planning::PlanningDM();
    nucpack::TNDataStore& acts = dm.LawActs();
    // The acts are shared through the planning module and opened at the first need, which may be
    // while a grid row is being calculated.
    if (!acts.Active())
        acts.Open();
    const int row = deskpack::FindStoreRow(acts, "ID", rtl::Variant(static_cast<long long>(id)));
    if (row < 0)
        return;
    DataSet->FieldByName("clcLAWACTDATE").SetAsString(acts.GetAsString(row, "START_DATE"));
    DataSet->FieldByName("clcLAWACTENDDATE").SetAsString(acts.GetAsString(row, "END_DATE"));
    DataSet->FieldByName("clcLAWACT_NUMBER").SetAsString(acts.GetAsString(row, "ACT_NUMBER"));
    DataSet->FieldByName("clcLAWACT_CAPTION").SetAsString(acts.GetAsString(row, "CAPTION"));
    DataSet->FieldByName("clcLAWACTTYPE_CAPTION")
        .SetAsString(dm.LawActTypeCaption(Int64Of(acts.GetAsString(row, "PL_LAWACTTYPE_ID"), -1)));
    // An act can have several issuing bodies, so the whole list of identifiers is passed on for
    // captions, unlike the single type above.
    DataSet->FieldByName("clcLAWWRITER_CAPTION")
        .SetAsString(dm.LawWriterCaptions(acts.GetAsString(row, "PL_LAWWRITER_ID_LIST")));
}

// "New" here does not create an act: it opens the reference to choose from, and the choice returns
// as a saved event to NotifyEvent.
void TPurposefulGrantDocumentForm::fr_LawActNewActionExecute(vcl::TObject*)
{
    deskpack::RunShowingErrors([this] { deskpack::OpenChildReference(GetObj(), LawActRefName, LawActChildName); });
}

// Shows the current act for viewing. The act's record comes from the planning store, since the
// grant keeps just its identifier; an empty list or an act unknown to that store ends the action
// quietly.
void TPurposefulGrantDocumentForm::fr_LawActEditActionExecute(vcl::TObject*)
{
    deskpack::RunShowingErrors([this] {
        if (!cdsLawAct_->Active() || cdsLawAct_->IsEmpty())
            return;
        const std::int64_t id = rtl::VarToInt64Def(cdsLawAct_->FieldByName("PL_LAWACT_ID").Value(), -1);
        nucpack::TNDataStore& acts = planning::PlanningDM().LawActs();
        if (!acts.Active())
            acts.Open();
        const int row = deskpack::FindStoreRow(acts, "ID", rtl::Variant(static_cast<long long>(id)));
        if (row < 0)
            return;
        com::ComPtr<host::IDocument> doc;
        // An act window opened before is used again and receives the new record, so viewing one
        // act after another does not pile up windows.
        if (com::ComPtr<host::IClientObject> existing = FindChild(LawActEditChildName))
            doc = existing.As<host::IDocument>();
        if (!doc) {
            com::OleCheck(Kernel()->CreateDocument(LawActRefName, GetObj(), LawActEditChildName, "", &doc));
            if (!doc)
                throw rtl::EInvalidOperation(rtl::Format("Не создан документ \"%s\"", LawActRefName));
        }
        xml::Document record;
        xml::Element element = record.appendChild(record.createElement(LawActRefName));
        acts.GetXMLRow(row, element);
        // Set after GetXMLRow has filled the element and before the record is handed over, so the
        // document gets the view mode together with the data.
        element.setAttribute("DocAction", "View");
        com::OleCheck(doc->SetRecordXML(element.xml()));
        com::OleCheck(doc->Show());
    });
}

// ---- code display

void TPurposefulGrantDocumentForm::cdsKBKKCSR_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    // Changes the shown text only; the field keeps the raw code, which is what CheckCodes compares
    // and what is saved.
    Text = FormatKbkCode(Sender, "KCSR");
}

void TPurposefulGrantDocumentForm::cdsKBKKVR_CODEGetText(nucpack::TNField* Sender, std::string& Text, bool)
{
    Text = FormatKbkCode(Sender, "KVR");
}

// One handler serves the four code edits: the mask is chosen by the sender's reference name, so
// each code is formatted by its own code book.
void TPurposefulGrantDocumentForm::cmb_KBKRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference,
                                                    bool& Handled)
{
    product::Budgetcodeutils::CODERefToEdit(Sender, Reference, Handled,
                                            product::Budgetcodeutils::GetCodeMask(Sender->RefName()));
}

KADREF_REGISTER_OBJECT_CLASS(TPurposefulGrantDocument);

} // namespace transfers
