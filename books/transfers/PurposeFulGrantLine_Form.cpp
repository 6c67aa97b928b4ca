/*
 * Implements the shared card of a transfer line, which joins a paying budget with a receiving one;
 * derived forms supply the side through InitFrames, GetLineType and TakeOrganizations. The
 * document dataset holds the budgets, organizations and transfer, while the classification codes
 * live in two frames that exchange them with the record's XML in XMLToForm and FormToXML. Changing
 * an organization field refills that side's administrative code. OpenLinePicker shows a book of
 * budget lines, and its reply comes back through TakeLine, which merges the chosen codes into the
 * frame. Init must run before the card is used, because it opens the lookup stores and prepares
 * the frames.
 */
#include "books/transfers/PurposeFulGrantLine_Form.h"

#include "books/transfers/TransferText.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/Xmlutils.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace transfers {

std::string LineCodeRequired(const std::string& Caption)
{
    return "Необходимо заполнить поле \"" + Caption + "\"";
}

namespace {

// The row of the store whose ID is the value, -1 when none (the store opened
// when closed).
int RowOfID(nucpack::TNDataStore& Store, std::int64_t ID)
{
    if (!Store.Active())
        Store.Open();
    return deskpack::FindStoreRow(Store, "ID", rtl::Variant(static_cast<long long>(ID)));
}

// Gives Missing for a zero ID, an unknown row, a field the store lacks, or a blank value, so
// callers need no checks of their own.
std::string FieldText(nucpack::TNDataStore& Store, std::int64_t ID, const char* Field, const char* Missing)
{
    // Zero stands for an empty reference, so the store is neither opened nor searched for it.
    const int row = ID == 0 ? -1 : RowOfID(Store, ID);
    if (row < 0 || Store.FieldIndexByName(Field) < 0)
        return Missing;
    const std::string text = rtl::Trim(Store.GetAsString(row, Field));
    return text.empty() ? Missing : text;
}

} // namespace

TPurposeFulGrantLineForm::TPurposeFulGrantLineForm(vcl::TComponent* AOwner) : TStdSimpleDocDBForm(AOwner)
{
    SetName("PurposeFulGrantLineForm");

    struct TFieldDef {
        const char* Name;
        bool Required;
        const char* Label;
    };
    const TFieldDef fields[] = {
        {"ID", false, nullptr},
        {"VERSION", false, nullptr},
        {"PAY_BUDGET_ID", true, "Бюджет"},
        {"PAY_ID", true, "Отправитель"},
        {"REC_BUDGET_ID", true, "Бюджет"},
        {"REC_ID", true, "Получатель"},
        {"PURPOSEFULGRANT_ID", true, "Код цели"},
    };
    for (const TFieldDef& f : fields) {
        str_Doc->AddField(f.Name, nucpack::ftLargeint, 0, f.Required);
        // ID and VERSION carry no label, as they have no edit on the card.
        if (f.Label)
            cds_Doc_->FieldByName(f.Name).SetDisplayLabel(f.Label);
    }
    // Bound to the fields rather than to the edits, so a value set by code, as in
    // TakeOrganization, triggers the same follow-up as one chosen by the user.
    cds_Doc_->FieldByName("PAY_ID").OnChange = deskpack::Bind(this, &TPurposeFulGrantLineForm::cds_Doc_PAY_IDChange);
    cds_Doc_->FieldByName("REC_ID").OnChange = deskpack::Bind(this, &TPurposeFulGrantLineForm::cds_Doc_REC_IDChange);
    cds_Doc_->FieldByName("PURPOSEFULGRANT_ID").OnChange =
        deskpack::Bind(this, &TPurposeFulGrantLineForm::cds_Doc_PURPOSEFULGRANT_IDChange);

    deskpack::TFormBuilder ui(*this, this);
    // Builds an edit that keeps the record's ID in the document field and shows ResultField from
    // the lookup store. For a budget, PAY_BUDGET_ID holds the number and the user reads CAPTION.
    const auto refEdit = [&](const char* Name, const deskpack::TCaption& Caption, const char* Field,
                             const char* RefName, const char* ResultField, nucpack::TNDataStore* Lookup) {
        auto* edit = ui.Add<deskpack::TDBReferenceEdit>(Name, Caption);
        edit->SetRefName(RefName);
        edit->SetKeyFieldName("ID");
        edit->SetResultFieldName(ResultField);
        edit->SetLookupStore(Lookup);
        edit->SetDataSource(cds_Doc_);
        edit->SetDataField(Field);
        return edit;
    };
    nucpack::TNDataStore* budgets = &product::ExpenseDM().Budgets();
    nucpack::TNDataStore* orgs = &product::OrgStore();

    edtPurposefulGrant =
        refEdit("edtPurposefulGrant", {"lblPurposefulGrant", "Код цели:", &lblPurposefulGrant}, "PURPOSEFULGRANT_ID",
                "QELPURPOSEFULGRANT", "CODE", &product::ClientDM().PurposefulGrants());
    edtPurposefulGrantCaption = ui.Edit("edtPurposefulGrantCaption",
                                        {"lblPurposefulGrantCaption", "Наименование:", &lblPurposefulGrantCaption});
    edtPurposefulGrantCaption->SetReadOnly(true);

    gbPay = ui.Add<vcl::TGroupBox>("gbPay");
    gbPay->SetCaption("Координаты предоставляющего бюджета");
    ui.On(gbPay);
    edtPayBudget = refEdit("edtPayBudget", {"lblPayBudget", "Бюджет:", &lblPayBudget}, "PAY_BUDGET_ID", "BUDGET",
                           "CAPTION", budgets);
    edtPay = refEdit("edtPay", {"lblPay", "Отправитель:", &lblPay}, "PAY_ID", "ORG", "DESCRIPTION", orgs);
    frPayClassification = new TPurposeFulGrantPayClassificationFrame(this);
    frPayClassification->SetName("frPayClassification");
    frPayClassification->SetParent(gbPay);

    // Returns the builder to the form itself; without this the receiving group would be placed
    // inside the paying one.
    ui.On(this);
    gbRec = ui.Add<vcl::TGroupBox>("gbRec");
    gbRec->SetCaption("Координаты получающего бюджета");
    ui.On(gbRec);
    edtRecBudget = refEdit("edtRecBudget", {"lblRecBudget", "Бюджет:", &lblRecBudget}, "REC_BUDGET_ID", "BUDGET",
                           "CAPTION", budgets);
    edtRec = refEdit("edtRec", {"lblRec", "Получатель:", &lblRec}, "REC_ID", "ORG", "DESCRIPTION", orgs);
    frRecClassification = new TPurposeFulGrantRecClassificationFrame(this);
    frRecClassification->SetName("frRecClassification");
    frRecClassification->SetParent(gbRec);

    // A dataset of the form's own over the shared budgets store, so PickBudgetByPPO can set an
    // index and a range here. The form owns it; the store is attached on first use.
    FBudgets = new nucpack::TNDataSet(this);
    FBudgets->SetName("cdsPpoBudgets");
}

TPurposeFulGrantLineForm::~TPurposeFulGrantLineForm() = default;

void TPurposeFulGrantLineForm::Init(host::IClientObject* Obj)
{
    TStdSimpleDocDBForm::Init(PurposeFulGrantAimsRefName, Obj);
    // The edits show their records' names from these.
    for (nucpack::TNDataStore* store :
         {&product::ExpenseDM().Budgets(), &product::OrgStore(), &product::ClientDM().PurposefulGrants()})
        if (!store->Active())
            store->Open();
    // A pure virtual operation, so it cannot be called from this class's constructor, when the
    // derived part does not exist yet.
    InitFrames();
    // Limits both budget books to the working year, with a text such as FINYEAR=2030.
    const std::string year = "FINYEAR=" + std::to_string(deskpack::SysDM().FinYear());
    edtPayBudget->SetRefParams(year);
    edtRecBudget->SetRefParams(year);
}

std::int64_t TPurposeFulGrantLineForm::DocInt(const char* Field)
{
    const nucpack::TNField& field = cds_Doc_->FieldByName(Field);
    // An empty field reads as 0, which the rest of the form takes to mean that nothing is chosen.
    return field.IsNull() ? 0 : field.AsLargeInt();
}

void TPurposeFulGrantLineForm::EditDoc()
{
    // A row already being edited or inserted is left in its state.
    if (cds_Doc_->State() == nucpack::TDataSetState::dsBrowse)
        cds_Doc_->Edit();
}

bool TPurposeFulGrantLineForm::IsReadOnlyCard() const
{
    return CurMode() == deskpack::cmView || InputDisabled();
}

std::int64_t TPurposeFulGrantLineForm::GetAccessOrgID()
{
    return DocInt("PAY_ID");
}

void TPurposeFulGrantLineForm::CheckOrgAccess()
{
    // A new line has no stored sender whose access could be checked.
    if (GetIsNew())
        return;
    const int access = product::QEL2StdDM().GetOrgAccessToOrg(GetAccessOrgID());
    // A line of an organization the user may not see at all is not shown,
    // whatever the card's mode.
    if (access <= 0)
        throw nucpack::ENError(SLineNoAccess, nucpack::NERR_INPUT);
    // Level 1 turns an editable card into a view, level 2 or more leaves the mode alone, and 0 or
    // less was refused above.
    if (access < 2 && !IsReadOnlyCard())
        SetCurMode(deskpack::cmView);
}

void TPurposeFulGrantLineForm::XMLToForm(xml::Element& Element)
{
    // A refused line leaves the card as it was: the framework gives back
    // the row with the record, ID and version.
    TStdSimpleDocDBForm::XMLToForm(Element);
    // Needs the record loaded, because the sender is read from it, and comes before the frames so
    // that a refusal leaves their codes untouched.
    CheckOrgAccess();
    frPayClassification->setXMLdata(Element);
    frRecClassification->setXMLdata(Element);
    // The name edit is not bound to the dataset, so it is filled by hand here. The handler ignores
    // its argument, which makes null acceptable.
    cds_Doc_PURPOSEFULGRANT_IDChange(nullptr);
}

void TPurposeFulGrantLineForm::FormToXML(xml::Element& Element)
{
    TStdSimpleDocDBForm::FormToXML(Element);
    frPayClassification->getXMLdata(Element);
    frRecClassification->getXMLdata(Element);
    // Written after the other parts, so the type given by the derived form is the one that stays
    // in the element.
    Element.setAttribute("LINE_TYPE", GetLineType());
}

// ---- field changes

void TPurposeFulGrantLineForm::cds_Doc_PURPOSEFULGRANT_IDChange(nucpack::TNField*)
{
    edtPurposefulGrantCaption->SetText(product::ClientDM().GetPurposefulgrantCaption(DocInt("PURPOSEFULGRANT_ID")));
}

void TPurposeFulGrantLineForm::cds_Doc_PAY_IDChange(nucpack::TNField*)
{
    // The sender's code goes to the expense-side edit KADMR; the receiver's goes to KADMD of the
    // income side.
    FillAdminCode(edtPay, frPayClassification->edtKADMR);
}

void TPurposeFulGrantLineForm::cds_Doc_REC_IDChange(nucpack::TNField*)
{
    FillAdminCode(edtRec, frRecClassification->edtKADMD);
}

void TPurposeFulGrantLineForm::FillAdminCode(deskpack::TDBReferenceEdit* OrgEdit, product::TIBCodeEdit* AdminEdit)
{
    // Clearing the organization keeps the code that is already in the edit.
    if (OrgEdit->IsEmpty())
        return;
    const std::string key = rtl::VarToStr(OrgEdit->KeyValue());
    // The organization as the edit's reference chose it; one that came
    // otherwise (a budget line, the record) from its row.
    if (host::IReference* reference = OrgEdit->RefObject()) {
        rtl::Variant chosen;
        com::OleCheck(reference->Get_FieldValues(OrgEdit->KeyFieldName(), &chosen));
        // The reference may stand on a record other than the one in the edit, for example after
        // the field was set by code. Its KADM_CODE is used only when both keys agree as text.
        if (rtl::VarToStr(chosen) == key) {
            rtl::Variant code;
            com::OleCheck(reference->Get_FieldValues("KADM_CODE", &code));
            AdminEdit->SetCode(rtl::VarToStr(code));
            return;
        }
    }
    // An organization that is not found, or has no code, gives an empty text, which replaces the
    // previous code.
    AdminEdit->SetCode(FieldText(product::OrgStore(), Int64Of(key, 0), "KADM_CODE", ""));
}

std::string TPurposeFulGrantLineForm::BudgetText(std::int64_t BudgetID, const char* Field)
{
    // The text "0" marks an unknown value; Validate relies on it when it compares the PPOs.
    return FieldText(product::ExpenseDM().Budgets(), BudgetID, Field, "0");
}

std::string TPurposeFulGrantLineForm::OrgPpoText(std::int64_t OrgID)
{
    return FieldText(product::OrgStore(), OrgID, "PPO_ID", "0");
}

void TPurposeFulGrantLineForm::PickBudgetByPPO(deskpack::TDBReferenceEdit* OrgEdit,
                                               deskpack::TDBReferenceEdit* BudgetEdit)
{
    // A budget that is already chosen is not replaced, and without an organization there is no PPO
    // to search by.
    if (!rtl::Trim(BudgetEdit->Text()).empty() || OrgEdit->IsEmpty())
        return;
    const std::string ppo =
        FieldText(product::OrgStore(), Int64Of(rtl::VarToStr(OrgEdit->KeyValue()), 0), "PPO_ID", "");
    if (ppo.empty())
        return;
    nucpack::TNDataStore& budgets = product::ExpenseDM().Budgets();
    if (!budgets.Active())
        budgets.Open();
    if (!FBudgets->Active()) {
        FBudgets->SetDataStore(&budgets);
        FBudgets->Open();
    }
    // The range below gives values for the first two index fields, so the index has to be set
    // first. ID as the third field puts the budgets of one PPO in a fixed order, lowest ID first.
    FBudgets->SetIndexFields("FINYEAR;PPO_ID;ID");
    const std::int64_t year = deskpack::SysDM().FinYear();
    const std::int64_t ppoId = Int64Of(ppo, 0);
    const nucpack::TNRow bound{rtl::Variant(static_cast<long long>(year)), rtl::Variant(static_cast<long long>(ppoId))};
    // Equal bounds leave exactly the budgets of this year and this PPO.
    FBudgets->SetRange(bound, bound);
    std::int64_t chosen = 0;
    try {
        const int count = FBudgets->RecordCount();
        // With budgets 4 and 9 and the current budget 4, the choice is 9; with 9 or some other
        // budget current, it is 4. Three or more are ambiguous, so nothing is chosen and the user
        // decides.
        if (count == 1 || count == 2) {
            FBudgets->First();
            chosen = FBudgets->FieldByName("ID").AsLargeInt();
            if (chosen == deskpack::SysDM().CurrentBudgetID() && count == 2) {
                FBudgets->Next();
                chosen = FBudgets->FieldByName("ID").AsLargeInt();
            }
        }
    } catch (...) {
        // The dataset stays open between calls, so the range is lifted on failure as well;
        // otherwise it would remain narrowed to this PPO.
        FBudgets->CancelRange();
        throw;
    }
    FBudgets->CancelRange();
    // Zero means that no budget was picked. The edit is set after the range is lifted, so whatever
    // the change sets off finds the dataset unrestricted.
    if (chosen != 0)
        BudgetEdit->SetKeyValue(rtl::Variant(static_cast<long long>(chosen)));
}

// ---- the budget-line pickers

std::string TPurposeFulGrantLineForm::LinePickerParams(const TLinePicker& Picker)
{
    xml::Element line = nucpack::Xmlutils::CreateElement("LINE");
    Picker.Frame->getXMLdata(line);
    std::string params = product::Budget_dm::GetProfileKey(Picker.Profile, line, "0");
    params += Picker.ExtraParams;
    // The transfer is added only when the card has one: for ID 15 the text ends with a comma, the
    // picker's GrantParam and =15.
    const std::int64_t grant = DocInt("PURPOSEFULGRANT_ID");
    if (grant > 0)
        params += std::string(",") + Picker.GrantParam + "=" + std::to_string(grant);
    return params;
}

void TPurposeFulGrantLineForm::OpenLinePicker(const TLinePicker& Picker)
{
    host::IClientObject* obj = GetObj();
    com::ComPtr<host::IReference> reference;
    // The picker is kept as a child object and found again by name, so a second opening reuses it
    // together with the parameters of its creation.
    if (com::ComPtr<host::IClientObject> child = deskpack::FindChildObject(obj, Picker.ChildName))
        reference = child.As<host::IReference>();
    if (!reference) {
        com::OleCheck(deskpack::ObjectKernel(obj)->CreateReference(Picker.RefName, obj, Picker.ChildName,
                                                                   LinePickerParams(Picker), &reference));
        // A call that reports success may still hand back no object, and the calls below need one.
        if (!reference)
            throw rtl::EInvalidOperation(std::string("Не создан справочник \"") + Picker.RefName + "\"");
        // The subscription brings the picker's events to the card's object. It is made only on
        // creation, so reopening does not add a second one.
        com::OleCheck(reference->AddNotifySink(obj));
    }
    xml::Element line = nucpack::Xmlutils::CreateElement("LINE");
    Picker.Frame->getXMLdata(line);
    rtl::VariantArray values;
    // Empty codes must be kept, because values and fields are matched by position: "01,,03" has to
    // give three values, or the third code would be compared with the second field.
    for (const std::string& value :
         rtl::SplitList(product::Budget_dm::GetProfileValues(Picker.Profile, line, ","), ',', rtl::soKeepAll))
        values.push_back(rtl::Variant(value));
    host::WordBool found = host::WordFalse;
    // The outcome in found is not examined: the book opens even when no line matches the frame's
    // codes.
    com::OleCheck(reference->Select(product::Budget_dm::GetProfileFields(Picker.Profile, ";"),
                                    rtl::VarArrayOf(std::move(values)), &found));
    // Set at each opening, because the card's mode may have changed since the picker was made.
    com::OleCheck(reference->Set_ReadOnly(IsReadOnlyCard() ? host::WordTrue : host::WordFalse));
    com::OleCheck(reference->Show());
}

bool TPurposeFulGrantLineForm::TakeLine(const TLinePicker& Picker, host::IClientObject* Sender, std::uint32_t Event)
{
    // False tells the caller that the event belongs to some other sender, so it can try another
    // picker.
    if (!Sender || !rtl::SameText(deskpack::ObjectName(Sender), Picker.ChildName))
        return false;
    // The event is the picker's and counts as handled, though nothing is taken from it.
    if (Event != host::EVENT_SAVED || IsReadOnlyCard())
        return true;
    com::ComPtr<host::IReference> reference = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    if (!reference)
        return true;
    // The own frame's codes the profile does not carry (the return codes)
    // stay as they are.
    xml::Element line = nucpack::Xmlutils::CreateElement("LINE");
    // Starts from the codes now in the frame, over which SetValues then lays those of the chosen
    // line.
    Picker.Frame->getXMLdata(line);
    const controls::Qzutils::TStringValueList pairs(product::Budget_dm::GetProfileKey(Picker.Profile, *reference, "0"));
    product::Budget_dm::SetValues(line, pairs);
    // Must come before the frame is filled: setting an organization runs the change handler, which
    // writes its administrative code into a frame. Filling the own frame afterwards lets the
    // chosen line's codes prevail.
    TakeOrganizations(*reference);
    Picker.Frame->setXMLdata(line);
    return true;
}

void TPurposeFulGrantLineForm::TakeOrganization(host::IReference& Reference, const char* LineField,
                                                const char* DocField)
{
    // An organization already on the card is kept, even if the chosen line names a different one.
    if (!cds_Doc_->FieldByName(DocField).IsNull())
        return;
    rtl::Variant value;
    com::OleCheck(Reference.Get_FieldValues(LineField, &value));
    const std::int64_t id = Int64Of(rtl::VarToStr(value), 0);
    if (id == 0)
        return;
    // The row has to be in an editing state before the field is assigned. It is entered only now,
    // so a line without an organization does not mark the card as being edited.
    EditDoc();
    cds_Doc_->FieldByName(DocField).SetAsLargeInt(id);
}

// ---- the checks

void TPurposeFulGrantLineForm::RequireCode(product::TIBClassificationFrame& Frame, const char* Code)
{
    product::TIBCodeEdit* edit = Frame.EditOf(Code);
    // A frame that lacks this edit demands nothing; blanks alone count as empty.
    if (!edit || !rtl::Trim(edit->Text()).empty())
        return;
    // The message names the field as the user sees it and falls back to the code's name when there
    // is no label.
    vcl::TLabel* label = Frame.LabelOf(edit);
    throw nucpack::ENError(LineCodeRequired(label ? label->Caption() : std::string(Code)), nucpack::NERR_INPUT);
}

void TPurposeFulGrantLineForm::AskToGoOn(const char* Question)
{
    // Returning means yes. Other answers leave by an exception, so the checks after the question
    // in Validate do not run.
    if (nucpack::ShowMessage(Question, nucpack::NMB_YESNO) != nucpack::NID_YES)
        throw rtl::EAbort("");
}

void TPurposeFulGrantLineForm::Validate()
{
    // 1. The five required fields.
    TStdSimpleDocDBForm::Validate();
    // 2. The codes of both sides but the second rows'.
    for (const char* code : {"KFSR", "KCSR", "KVR", "KESR", "KADMR", "FROMRETKD", "FROMRETKESD"})
        RequireCode(*frPayClassification, code);
    for (const char* code : {"KADMD", "KD", "KESD", "TORETKD", "TORETKESD"})
        RequireCode(*frRecClassification, code);
    // 3. Two budgets.
    const std::int64_t payBudget = DocInt("PAY_BUDGET_ID");
    const std::int64_t recBudget = DocInt("REC_BUDGET_ID");
    // Empty budgets would both read as 0 and look equal here, hence the required fields are
    // checked first.
    if (payBudget == recBudget)
        throw nucpack::ENError(SLineBudgetsEqual, nucpack::NERR_INPUT);
    // 4. Of one year.
    if (BudgetText(payBudget, "FINYEAR") != BudgetText(recBudget, "FINYEAR"))
        throw nucpack::ENError(SLineYearsDiffer, nucpack::NERR_INPUT);
    // 5.-7. The PPOs, each a question.
    const std::string payPpo = BudgetText(payBudget, "PPO_ID");
    const std::string recPpo = BudgetText(recBudget, "PPO_ID");
    // Two unknown PPOs are both "0" and would seem to coincide, so this question is asked only
    // when both are known.
    if (payPpo != "0" && recPpo != "0" && payPpo == recPpo)
        AskToGoOn(SLinePposEqual);
    // Here "0" is compared like any other value: an unknown PPO on one side raises the question,
    // on both sides it does not.
    if (OrgPpoText(DocInt("PAY_ID")) != payPpo)
        AskToGoOn(SLineSenderPpo);
    if (OrgPpoText(DocInt("REC_ID")) != recPpo)
        AskToGoOn(SLineReceiverPpo);
    // 8. The second rows' codes.
    RequireCode(*frRecClassification, "KDD");
    // Reached only after the questions above were answered with yes or did not arise.
    for (const char* code : {"KDF", "KDE", "KDR"})
        RequireCode(*frPayClassification, code);
}

} // namespace transfers
