/*
 * Edits a rule that ties an institution and its account to a set of classifier codes. There is no
 * dataset: XMLToForm puts the record's keys into the reference edits, and FormToXML reads them
 * back from there. Choosing an institution looks up its founder, drops the account and narrows the
 * pickers through UpdateReferenceParams. Two flags steer this: FReading silences the change
 * handler while a record is loaded, and FIndustryCodeEnabled, read in Init, decides whether the
 * industry code can be edited and is required.
 */
#include "books/classification/AuBuVornitClassifiersRulesDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/Budgetcodeutils.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Controls.h"

namespace classification {

namespace {

// An empty edit gives an empty string, so FormToXML writes an empty attribute and XMLToForm turns
// it back into a Null key.
std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

// The key of an edit as an ID; 0 when none or not a number.
std::int64_t KeyID(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? 0 : rtl::StrToInt64Def(rtl::VarToStr(Edit.KeyValue()), 0);
}

} // namespace

// Gives the subsidy type that a КВФО calls for: 4 needs 0, 5 needs 2, 6 needs 1. No value means
// that there is no demand, which is not the same as type 0.
std::optional<int> RequiredGrantInvestmentType(std::int64_t FsrId)
{
    switch (FsrId) {
    case 4: return 0;
    case 5: return 2;
    case 6: return 1;
    default: return std::nullopt;
    }
}

TAuBuVornitClassifiersRulesDocumentForm::TAuBuVornitClassifiersRulesDocumentForm(vcl::TComponent* AOwner)
    : TStdDocumentForm(AOwner)
{
    SetName("AuBuVornitClassifiersRulesDocumentForm");
    SetCaption("Редактор правил соответствия классификаторов БУ/АУ (Ворнит)");
    deskpack::TFormBuilder ui(*this, this);
    edtManager = ui.RefEdit("edtManager", {"lblManager", "Учредитель", &lblManager},
                            {.RefName = "ORG",
                             .KeyField = "ID",
                             .ResultField = "DESCRIPTION",
                             .RefParams = "",
                             .LookupStore = &product::OrgStore()});
    // The founder follows from the institution in edtOrgChange, so the user cannot set it or tab
    // to it.
    edtManager->SetReadOnly(true);
    edtManager->SetColor(vcl::clBtnFace);
    edtManager->SetTabStop(false);
    edtOrg = ui.RefEdit("edtOrg", {"lblOrg", "Учреждение", &lblOrg},
                        {.RefName = "ORG",
                         .KeyField = "ID",
                         .ResultField = "CAPTION",
                         .RefParams = "",
                         .LookupStore = &product::OrgStore()});
    edtOrgAcc = ui.RefEdit("edtOrgAcc", {"lblOrgAcc", "Лицевой счет учреждения", &lblOrgAcc},
                           {.RefName = "ORGACCOUNT",
                            .KeyField = "ID",
                            .ResultField = "ACCOUNT_NUMBER",
                            .RefParams = "",
                            .LookupStore = &product::OrgAccountStore()});
    pnlKBK = ui.Add<controls::TQzPanel>("pnlKBK");
    deskpack::TFormBuilder codes(*this, pnlKBK);
    cmb_KESR = codes.RefEdit(
        "cmb_KESR", {"lblKESR", "КОСГУ:", &lblKESR},
        {.RefName = "KES", .KeyField = "CODE", .ResultField = "CODE", .RefParams = "", .LookupStore = nullptr});
    cmb_KVR = codes.RefEdit(
        "cmb_KVR", {"lblKVR", "КВР:", &lblKVR},
        {.RefName = "KVR", .KeyField = "CODE", .ResultField = "CODE", .RefParams = "", .LookupStore = nullptr});
    cmb_IndustryCode = codes.RefEdit("cmb_IndustryCode", {"lblIndustryCode", "Отраслевой код:", &lblIndustryCode},
                                     {.RefName = "INDUSTRYCODE",
                                      .KeyField = "ID",
                                      .ResultField = "CODE",
                                      .RefParams = "",
                                      .LookupStore = &product::ExpenseDM().IndustryCodes()});
    // Several IDs can be chosen here, so the key is text and not always one number. There is no
    // lookup store either, which is why XMLToForm sets the shown text itself.
    cmb_FSR = codes.RefEdit("cmb_FSR", {"lblFSR", "КВФО:", &lblFSR},
                            {.RefName = "FINSOURCE",
                             .KeyField = "ID",
                             .ResultField = "ID",
                             .RefParams = "MULTISELECT=1",
                             .LookupStore = nullptr});
    cmb_GrantInvestment =
        codes.RefEdit("cmb_GrantInvestment", {"lblGrantInvestment", "Код субсидии:", &lblGrantInvestment},
                      {.RefName = "GRANTINVESTMENT",
                       .KeyField = "ID",
                       .ResultField = "CODE",
                       .RefParams = "",
                       .LookupStore = &product::ExpenseDM().GrantInvestments()});
    chkActive = ui.CheckBox("chkActive", "Активно");

    edtOrg->OnChange = deskpack::BindShowingErrors(this, &TAuBuVornitClassifiersRulesDocumentForm::edtOrgChange);
    edtManager->OnChange = deskpack::BindShowingErrors(this, &TAuBuVornitClassifiersRulesDocumentForm::edtOrgChange);
    // КОСГУ and КВР share one handler, which tells them apart by its Sender.
    cmb_KESR->OnRefToEdit = deskpack::Bind(this, &TAuBuVornitClassifiersRulesDocumentForm::cmb_KESRRefToEdit);
    cmb_KVR->OnRefToEdit = deskpack::Bind(this, &TAuBuVornitClassifiersRulesDocumentForm::cmb_KESRRefToEdit);
    cmb_IndustryCode->OnRefToEdit =
        deskpack::Bind(this, &TAuBuVornitClassifiersRulesDocumentForm::cmb_IndustryCodeRefToEdit);
}

void TAuBuVornitClassifiersRulesDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    // Has to be read before the call below; Validate later goes by the same field, so the lock and
    // the required check cannot disagree.
    FIndustryCodeEnabled = ReadIndustryCodeEnabled();
    ApplyIndustryCodeSetting();
}

std::string TAuBuVornitClassifiersRulesDocumentForm::GetFormCaption()
{
    return GetIsNew() ? std::string("Новое правило соответствия классификаторов БУ/АУ (Ворнит)")
                      : "Редактирование правила соответствия классификаторов БУ/АУ (Ворнит) ID=" + std::to_string(ID());
}

void TAuBuVornitClassifiersRulesDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Loading a record keeps edtOrgChange from running, so the picker limits for the loaded
    // institution are worked out here.
    UpdateReferenceParams();
    // Reading a record sets the industry code from its attribute; this call gives a new rule its
    // default code again.
    ApplyIndustryCodeSetting();
}

void TAuBuVornitClassifiersRulesDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    for (nucpack::TNDataStore* store :
         {&product::OrgStore(), &product::OrgAccountStore(), &product::ExpenseDM().IndustryCodes(),
          &product::ExpenseDM().GrantInvestments()})
        if (!store->Active())
            store->Open(); // the edits show their names and codes from them
    // Reading the record changes neither the founder nor the account.
    FReading = true;
    // Setting a key may fire OnChange. Without the flag, loading the institution would look up the
    // founder anew and clear the account. The catch block lowers the flag too, since a failed read
    // would otherwise leave the handler dead.
    try {
        const std::pair<deskpack::TReferenceEdit*, const char*> keys[] = {
            {edtManager, "MANAGER_ID"}, {edtOrg, "ORG_ID"},
            {edtOrgAcc, "ORG_ACC_ID"},  {cmb_KESR, "KESR_CODE"},
            {cmb_KVR, "KVR_CODE"},      {cmb_IndustryCode, "INDUSTRYCODE_ID"},
            {cmb_FSR, "FSR_ID"},        {cmb_GrantInvestment, "GRANTINVESTMENT_ID"},
        };
        for (const auto& [edit, name] : keys) {
            const std::string value = Element.getAttribute(name);
            // An empty attribute becomes a Null key and not a key with empty text.
            edit->SetKeyValue(value.empty() ? rtl::Variant::Null() : rtl::Variant(value));
        }
    } catch (...) {
        FReading = false;
        throw;
    }
    FReading = false;
    // The codes are shown laid out by their books' masks; КВФО as its IDs.
    for (deskpack::TReferenceEdit* code : {cmb_KESR, cmb_KVR})
        if (!code->IsEmpty())
            code->SetText(product::Budgetcodeutils::FormatCode(rtl::VarToStr(code->KeyValue()),
                                                               product::Budgetcodeutils::GetCodeMask(code->RefName())));
    // The whole key is shown as it stands, so several chosen IDs all appear in the edit.
    if (!cmb_FSR->IsEmpty())
        cmb_FSR->SetText(rtl::VarToStr(cmb_FSR->KeyValue()));
    // Exactly "1" ticks the box; an absent or different value leaves the rule inactive.
    chkActive->SetChecked(Element.getAttribute("ISACTIVE") == "1");
}

void TAuBuVornitClassifiersRulesDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("MANAGER_ID", KeyText(*edtManager));
    Element.setAttribute("ORG_ID", KeyText(*edtOrg));
    Element.setAttribute("ORG_ACC_ID", KeyText(*edtOrgAcc));
    // The budget is always the current one and is not taken from the loaded record.
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    Element.setAttribute("KESR_CODE", KeyText(*cmb_KESR));
    Element.setAttribute("KVR_CODE", KeyText(*cmb_KVR));
    Element.setAttribute("INDUSTRYCODE_ID", KeyText(*cmb_IndustryCode));
    // Written as the edit holds it, so a choice of several IDs goes into this single attribute.
    Element.setAttribute("FSR_ID", KeyText(*cmb_FSR));
    Element.setAttribute("GRANTINVESTMENT_ID", KeyText(*cmb_GrantInvestment));
    Element.setAttribute("ISACTIVE", chkActive->Checked() ? "1" : "0");
}

void TAuBuVornitClassifiersRulesDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    deskpack::RequireField(edtOrg, "Учреждение");
    deskpack::RequireField(edtOrgAcc, "Лицевой счет учреждения");
    deskpack::RequireField(cmb_KESR, "КОСГУ");
    deskpack::RequireField(cmb_KVR, "КВР");
    // With the setting off the field is read-only, and requiring it could leave the user with a
    // card that cannot be completed.
    if (FIndustryCodeEnabled)
        deskpack::RequireField(cmb_IndustryCode, "Отраслевой код");
    deskpack::RequireField(cmb_FSR, "КВФО");
    deskpack::RequireField(cmb_GrantInvestment, "Код субсидии");

    // Several КВФО chosen at once are no one КВФО and require no type.
    const std::optional<int> required =
        RequiredGrantInvestmentType(rtl::StrToInt64Def(rtl::Trim(KeyText(*cmb_FSR)), -1));
    // Key "5" requires type 2. A key such as "4,5" is not a number, becomes -1 and ends the check
    // here.
    if (!required)
        return;
    // A subsidy missing from the store has no known type: the user decides.
    const std::optional<int> type = product::ExpenseDM().GrantInvestmentType(KeyID(*cmb_GrantInvestment));
    // Both sides are optionals and required holds a value here, so an unknown type never equals it
    // and leads to the question.
    if (type == required)
        return;
    // The mismatch is a warning: Yes accepts the rule as it is.
    if (nucpack::ShowMessage(SAuBuRuleFsrMismatch, nucpack::NMB_YESNO | nucpack::NMB_ICONQUESTION) == nucpack::NID_YES)
        return;
    SetActiveControl(cmb_FSR);
    // Abort leaves by an exception, which stops the saving; a plain return would count as a passed
    // check.
    rtl::Abort();
}

void TAuBuVornitClassifiersRulesDocumentForm::UpdateReferenceParams()
{
    // A comma separates the parameters and also stands inside the value "1,5", so such values go
    // through CallParamsText instead of being joined by hand.
    std::string accountParams = rtl::CallParamsText({{"ACC_Types", "1,5"}});
    std::string codeParams = "ORG_ID_LIST=0";
    if (!edtOrg->Text().empty()) {
        // The institution's text without a key finds no organization: its
        // accounts stay unknown and no founder is looked up.
        const std::int64_t org = KeyID(*edtOrg);
        rtl::AddCallParam(accountParams, "ORG_ID", std::to_string(org));
        const std::int64_t manager = product::QEL2StdDM().GetManagerId(org);
        // With founder 12 the list becomes "0,12", so entries under 0 are still offered beside the
        // founder's own. Without a founder only 0 remains.
        if (manager != 0)
            codeParams = "OrgIdReadOnly=1," + rtl::CallParamsText({{"ORG_ID_LIST", "0," + std::to_string(manager)}});
    }
    edtOrgAcc->SetRefParams(accountParams);
    // Subsidy and industry code are both limited by the founder, the account by the institution
    // itself.
    cmb_GrantInvestment->SetRefParams(codeParams);
    cmb_IndustryCode->SetRefParams(codeParams);
    // Goes by the shown text and not the key, like the test above: an account can be picked once
    // something stands in the institution edit.
    edtOrgAcc->SetReadOnly(edtOrg->Text().empty());
}

void TAuBuVornitClassifiersRulesDocumentForm::ApplyIndustryCodeSetting()
{
    // Nothing is switched back on here. The controls start out enabled, and the setting is read
    // once per Init.
    if (FIndustryCodeEnabled)
        return;
    // An existing rule keeps the code it was saved with, even though the field is locked; the
    // budget's default goes into new rules only.
    if (GetIsNew()) {
        const std::int64_t code = product::ExpenseDM().GetDefIndustryCode(deskpack::SysDM().CurrentBudgetID());
        // Zero means that the budget has no default code and is stored as Null, so that 0 is not
        // saved as an ID.
        cmb_IndustryCode->SetKeyValue(code != 0 ? rtl::Variant(static_cast<long long>(code)) : rtl::Variant::Null());
    }
    lblIndustryCode->SetEnabled(false);
    cmb_IndustryCode->SetReadOnly(true);
}

void TAuBuVornitClassifiersRulesDocumentForm::edtOrgChange(vcl::TObject*)
{
    // While a record is being read, its saved founder and account must stand as they are.
    if (FReading)
        return;
    const std::int64_t manager = product::QEL2StdDM().GetManagerId(KeyID(*edtOrg));
    edtManager->SetKeyValue(rtl::Variant(static_cast<long long>(manager)));
    UpdateReferenceParams();
    // The account belonged to the earlier institution, so it is dropped, and the new limits are
    // already in place for the next choice.
    edtOrgAcc->Clear();
}

void TAuBuVornitClassifiersRulesDocumentForm::cmb_KESRRefToEdit(deskpack::TReferenceEdit* Sender,
                                                                host::IReference* Reference, bool& Handled)
{
    product::Budgetcodeutils::CodeEditRefToEditDots(Sender, Reference, Handled, true);
}

void TAuBuVornitClassifiersRulesDocumentForm::cmb_IndustryCodeRefToEdit(deskpack::TReferenceEdit* Sender,
                                                                        host::IReference* Reference, bool& Handled)
{
    product::Budgetcodeutils::EditRefToEdit(Sender, Reference, Handled);
}

KADREF_REGISTER_OBJECT_CLASS(TAuBuVornitClassifiersRulesDocument);

} // namespace classification
