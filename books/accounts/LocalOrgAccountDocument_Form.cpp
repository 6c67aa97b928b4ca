/*
 * Edits one account of a local organization: loads its record, shows the details of the chosen
 * bank, checks the input and writes the record back. Organization, bank and office are held as
 * picker keys, and the bank decides which offices are offered. Validate tests the fields
 * themselves first, then asks the kernel about a duplicate and checks the account key; the last
 * two can end in a question that lets the user go on. FOrgName carries the organization's name
 * from the record into the window title.
 */
#include "books/accounts/LocalOrgAccountDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/nucpack/Testkeys.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"

#include <optional>

namespace accounts {

namespace {

// A picker's attribute: empty text is no key; other text must be an
// identifier, refused with its name and text.
std::optional<std::int64_t> PickerKey(const xml::Element& Element, const char* Name)
{
    // The number is read from the trimmed text, while the error quotes the attribute as it came.
    const std::string text = Element.getAttribute(Name);
    if (rtl::Trim(text).empty())
        return std::nullopt;
    std::int64_t value = 0;
    if (!nucpack::nd::ParseInt64(rtl::Trim(text), value))
        throw rtl::Exception(rtl::Format(SBadLocalOrgAttribute, {Name, text}));
    return value;
}

// An empty picker becomes an empty attribute, which PickerKey reads back as no key.
std::string KeyText(const deskpack::TReferenceEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : rtl::VarToStr(Edit->KeyValue());
}

std::string DateText(const nucpack::TNDateEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : nucpack::DateTimeToNString(Edit->Date());
}

} // namespace

TLocalOrgAccountForm::TLocalOrgAccountForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("LocalOrgAccountForm");
    SetCaption(SNewLocalAccount);

    deskpack::TFormBuilder ui(*this, this);
    edtAccountNumber = ui.Edit("edtAccountNumber", "Номер счета:", 20);
    edtName = ui.Edit("edtName", "Название:", 100);
    edtOrg = ui.RefEdit("edtOrg",
                        "Организация:", {LocalOrgRefName, "ID", "DESCRIPTION", "", &product::QEL2StdDM().LocalOrgs()});
    edtCloseEdit = ui.Add<nucpack::TNDateEdit>("edtCloseEdit", "Заблокирован/Закрыт:");
    edtOpenEdit = ui.Add<nucpack::TNDateEdit>("edtOpenEdit", "Открыт:");
    gbBank = ui.Add<vcl::TGroupBox>("gbBank");
    gbBank->SetCaption("Банк");
    ui.On(gbBank);
    deskpack::TStdDM& dm = deskpack::StdDM();
    edtBicEdit = ui.RefEdit("edtBicEdit", "БИК:", {"BANK", "ID", "BIC", "", &dm.Bank()});
    edtBicEdit->SetMaxLength(9);
    edtCorrAccEdit = ui.Edit("edtCorrAccEdit", "Коррсчет:");
    // Filled from the bank by RefreshBankDetails, not by the user; CheckAccountKey later reads
    // whether it is empty.
    edtCorrAccEdit->SetEnabled(false);
    edtBankNameEdit = ui.Edit("edtBankNameEdit", "Название:");
    edtBankNameEdit->SetEnabled(false);
    edtFilial = ui.RefEdit("edtFilial", "Дополнительный офис банка:", {"FILIAL", "ID", "NAME", "", &dm.Filial()});

    // The handler clears the office, so it is tied to a confirmed pick. XMLToForm runs the two
    // refresh steps itself and so keeps the office it has loaded.
    edtBicEdit->OnCloseOK = deskpack::BindShowingErrors(this, &TLocalOrgAccountForm::edtBicEditClick);
    actOK->OnExecute = deskpack::Bind(this, &TLocalOrgAccountForm::OKActionExecute);
}

void TLocalOrgAccountForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    // A picker without a store is skipped, and a store that is already active is not opened again.
    for (deskpack::TReferenceEdit* e : {edtOrg, edtBicEdit, edtFilial}) {
        e->SetClientObject(Obj);
        if (e->LookupStore() && !e->LookupStore()->Active())
            e->LookupStore()->Open();
    }
}

// ---- the record

void TLocalOrgAccountForm::XMLToForm(xml::Element& Element)
{
    // PickerKey may throw, so all three keys are read before the base form or a control is
    // touched.
    const std::optional<std::int64_t> org = PickerKey(Element, "LOCALORG_ID");
    const std::optional<std::int64_t> bank = PickerKey(Element, "BANK_ID");
    const std::optional<std::int64_t> filial = PickerKey(Element, "FILIAL_ID");
    const rtl::TDateTime open = nucpack::NStringToDateTime(Element.getAttribute("OPEN_DATE"));
    const rtl::TDateTime close = nucpack::NStringToDateTime(Element.getAttribute("CLOSE_DATE"));
    TStdDocumentForm::XMLToForm(Element);

    FOrgName = Element.getAttribute("Org_Name");
    edtAccountNumber->SetText(Element.getAttribute("ACCOUNT_NUMBER"));
    edtName->SetText(Element.getAttribute("NAME"));
    if (org)
        edtOrg->SetKeyValue(rtl::Variant(static_cast<long long>(*org)));
    else
        edtOrg->Clear();
    edtOpenEdit->SetDate(open);
    edtCloseEdit->SetDate(close);
    // A missing bank or office is set as key -1 rather than cleared, which is why Validate tests
    // for a negative bank key as well as an empty picker.
    edtBicEdit->SetKeyValue(rtl::Variant(static_cast<long long>(bank.value_or(-1))));
    edtFilial->SetKeyValue(rtl::Variant(static_cast<long long>(filial.value_or(-1))));
    // This and SetFilialParams read edtBicEdit, so they must follow the setting of its key.
    RefreshBankDetails();
    SetFilialParams();
    // An account opened for an organization stays with it.
    edtOrg->SetReadOnly(!edtOrg->IsEmpty());
}

void TLocalOrgAccountForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("ACCOUNT_NUMBER", edtAccountNumber->Text());
    Element.setAttribute("NAME", edtName->Text());
    Element.setAttribute("LOCALORG_ID", KeyText(edtOrg));
    Element.setAttribute("CLOSE_DATE", DateText(edtCloseEdit));
    Element.setAttribute("OPEN_DATE", DateText(edtOpenEdit));
    Element.setAttribute("BANK_ID", KeyText(edtBicEdit));
    Element.setAttribute("FILIAL_ID", KeyText(edtFilial));
}

void TLocalOrgAccountForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // A record without Org_Name falls back to the picker's text. Once filled, the name is kept for
    // later shows of the window.
    if (FOrgName.empty())
        FOrgName = edtOrg->Text();
    const std::string orgPart = " \"" + FOrgName + "\"";
    // For organization "A" a new account is titled: Новый локальный счет организации "A". Stored
    // account 123 gives: Локальный счет № 123 организации "A". Without an organization the quoted
    // part is dropped.
    if (GetIsNew()) {
        SetCaption(std::string(SNewLocalAccount) + (edtOrg->IsEmpty() ? std::string() : orgPart));
    } else {
        SetCaption(std::string(SLocalAccountTitle) + edtAccountNumber->Text() + SLocalAccountTitleEnd +
                   (edtOrg->IsEmpty() ? std::string() : orgPart));
    }
    // The name from the record replaces the picker's own text; the duplicate question in
    // CheckExists quotes what is shown here.
    if (!edtOrg->IsEmpty())
        edtOrg->SetText(FOrgName);
    if (!GetIsNew() && edtAccountNumber->CanFocus())
        edtAccountNumber->SetFocus();
}

// ---- the bank

void TLocalOrgAccountForm::RefreshBankDetails()
{
    // Both texts start empty, so an empty picker, the key -1 or a bank that Locate does not find
    // blanks the details instead of leaving old ones.
    std::string account, name;
    if (!edtBicEdit->IsEmpty()) {
        nucpack::TNDataSet& banks = deskpack::StdDM().cds_Bank_();
        const rtl::Variant key(static_cast<long long>(rtl::VarToInt64Def(edtBicEdit->KeyValue(), -1)));
        if (banks.Locate("ID", key)) {
            account = rtl::VarToStr(banks.Lookup("ID", key, "CORACCOUNT"));
            name = rtl::VarToStr(banks.Lookup("ID", key, "DESCRIPTION"));
        }
    }
    edtCorrAccEdit->SetText(account);
    edtBankNameEdit->SetText(name);
}

void TLocalOrgAccountForm::SetFilialParams()
{
    // For bank 17 the office picker gets BANK_ID with the value 17, the name
    // TFilialFilter::Restore looks for. With no bank the text is empty and offices are not
    // limited.
    edtFilial->SetRefParams(edtBicEdit->IsEmpty() ? std::string()
                                                  : rtl::CallParamsText({{"BANK_ID", KeyText(edtBicEdit)}}));
}

void TLocalOrgAccountForm::edtBicEditClick(vcl::TObject*)
{
    RefreshBankDetails();
    // The office on show belongs to the former bank and would otherwise be saved together with the
    // new one.
    edtFilial->Clear();
    SetFilialParams();
}

// ---- OK and the checks

void TLocalOrgAccountForm::OKActionExecute(vcl::TObject*)
{
    // The focused control takes its pending input first.
    if (vcl::TWinControl* focused = ActiveControl())
        focused->DoExit();
    // The record goes to the opener before the card closes: a refusal there
    // keeps the card open with the input and the error shown.
    OKClick();
}

// Ends the save after the user has declined a question. Abort raises the silent exception of the
// VCL, so no further message appears, and the card stays at the account number.
void TLocalOrgAccountForm::StopAtNumber()
{
    if (edtAccountNumber->CanFocus())
        edtAccountNumber->SetFocus();
    SetActiveControl(edtAccountNumber);
    rtl::Abort();
}

// The order matters: CheckExists sends the organization, bank and number, so these are tested
// before it, and the user is not asked anything while a required field is still missing.
void TLocalOrgAccountForm::Validate()
{
    TStdDocumentForm::Validate();
    if (rtl::Trim(edtAccountNumber->Text()).empty())
        deskpack::RefuseInput(*this, edtAccountNumber, SLocalAccountNoNumber, deskpack::TRefusal::Exception);
    if (rtl::Trim(edtOrg->Text()).empty())
        deskpack::RefuseInput(*this, edtOrg, SLocalAccountNoOrg, deskpack::TRefusal::Exception);
    // A record stored without a bank holds the key -1: no bank chosen.
    if (edtBicEdit->IsEmpty() || rtl::VarToInt64Def(edtBicEdit->KeyValue(), -1) < 0)
        deskpack::RefuseInput(*this, edtBicEdit, SLocalAccountNoBic, deskpack::TRefusal::Exception);
    if (!edtCloseEdit->IsEmpty() && !edtOpenEdit->IsEmpty() && edtOpenEdit->Date() > edtCloseEdit->Date())
        deskpack::RefuseInput(*this, edtCloseEdit, SLocalAccountCloseBeforeOpen, deskpack::TRefusal::ENError);
    CheckExists();
    CheckAccountKey();
}

void TLocalOrgAccountForm::CheckExists()
{
    xml::Element request = nucpack::NewRequest(LocalOrgAccountRefName, "get_exists");
    request.setAttribute("ID", std::to_string(ID()));
    request.setAttribute("LOCALORG_ID", KeyText(edtOrg));
    request.setAttribute("LOCALORGACCOUNT_ID", std::to_string(ID()));
    request.setAttribute("BANK_ID", KeyText(edtBicEdit));
    request.setAttribute("ACCOUNT_NUMBER", edtAccountNumber->Text());
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    // A reply that does not say "exists" lets the save go on.
    if (reply.documentElement().getAttribute("exists") != "1")
        return;
    const std::string text = std::string(SLocalAccountDuplicate) + " " + edtAccountNumber->Text() +
                             SLocalAccountDuplicateOrg + " \"" + edtOrg->Text() + "\"\r\n" + SLocalAccountSaveDuplicate;
    // An answer other than OK stops the save and returns to the number; OK accepts the duplicate
    // and lets the key check follow.
    if (nucpack::ShowMessage(text, 0x31) != nucpack::NID_OK)
        StopAtNumber();
}

// Decides what a failed key check leads to. For a soft kind, a user with the ability
// IgnoreAllException is asked and others are refused. For other kinds the ability is needed too,
// but the system parameter may refuse regardless of it.
void TLocalOrgAccountForm::CheckAccountKey()
{
    char16_t kind = 0;
    std::string message;
    // The third argument is true when the bank shows no correspondent account. A passed check
    // returns here, before abilities or parameters are read.
    if (nucpack::CheckForAccountKey(rtl::Trim(edtBicEdit->Text()), rtl::Trim(edtAccountNumber->Text()),
                                    rtl::Trim(edtCorrAccEdit->Text()).empty(), kind, message))
        return;
    deskpack::TSysDM& sys = deskpack::SysDM();
    // Both branches go on to a question after calling this, so they count on it leaving by an
    // exception.
    const auto refuse = [&] { deskpack::RefuseInput(*this, nullptr, message + ".", deskpack::TRefusal::ENError); };
    const auto ask = [&](const char* Question) {
        if (nucpack::ShowMessage(message + Question, 0x31) != nucpack::NID_OK)
            StopAtNumber();
    };
    if (nucpack::IsSoftAccountKeyKind(kind)) {
        if (!sys.HasAbility("IgnoreAllException"))
            refuse();
        ask(SLocalAccountIgnoreKey);
        return;
    }
    // With the parameter at "1" even a user holding the ability is refused; with another value
    // that user gets the question.
    if (sys.GetSysParamValue("payorder.ctrl_type", false, "") == "1" || !sys.HasAbility("IgnoreAllException"))
        refuse();
    ask(SLocalAccountSaveWrongKey);
}

KADREF_REGISTER_OBJECT_CLASS(TLocalOrgAccountDocument);

} // namespace accounts
