/*
 * Runs the card of a bank's additional office, moving its record between XML and the controls. The
 * bank is kept as a key in BicEdit; its name and correspondent account are looked up in the shared
 * bank set whenever a record is loaded or the bank changes, and are not saved. Loading, saving and
 * checking each run the base form's step before handling the office's own fields.
 */
#include "books/accounts/FilialDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NError.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

namespace {

// These captions label the fields and also name them in the message Require builds, so the two
// cannot drift apart.
constexpr const char* SBankCaption = "БИК банка";
constexpr const char* SNameCaption = "Наименование дополнительного офиса банка";
constexpr const char* SCodeCaption = "Код доп. Офиса банка";

} // namespace

TFilialDocumentForm::TFilialDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("FilialDocumentForm");
    SetCaption("Дополнительный офис банка");

    deskpack::TStdDM& dm = deskpack::StdDM();
    deskpack::TFormBuilder ui(*this, this);
    BicEdit = ui.RefEdit("BicEdit", SBankCaption, {"BANK", "ID", "BIC", "", &dm.Bank()});
    BicEdit->SetMaxLength(9);
    BankNameEdit = ui.Edit("BankNameEdit", "Наименование банка");
    CorrAccEdit = ui.Add<controls::TQzMaskEdit>("CorrAccEdit", "Корр. счет банка");
    CorrAccEdit->SetEditMask(FilialCorAccountMask);
    for (vcl::TCustomEdit* shown : std::initializer_list<vcl::TCustomEdit*>{BankNameEdit, CorrAccEdit}) {
        shown->SetReadOnly(true);
        shown->SetEnabled(false);
    }
    edtName = ui.Edit("edtName", SNameCaption, 255);
    edtCode = ui.Edit("edtCode", SCodeCaption, 10);

    BicEdit->OnChange = deskpack::Bind(this, &TFilialDocumentForm::BicEditClick);
    BicEdit->OnCloseOK = deskpack::Bind(this, &TFilialDocumentForm::BicEditClick);
}

void TFilialDocumentForm::BicEditClick(vcl::TObject*)
{
    std::string name, account;
    // With no bank both strings stay empty, which wipes the details of the bank shown before.
    if (!BicEdit->IsEmpty()) {
        const std::int64_t bank = rtl::VarToInt64Def(BicEdit->KeyValue(), -1);
        nucpack::TNDataSet& banks = deskpack::StdDM().cds_Bank_();
        const rtl::Variant key(static_cast<long long>(bank));
        name = rtl::VarToStr(banks.Lookup("ID", key, "DESCRIPTION"));
        account = rtl::VarToStr(banks.Lookup("ID", key, "CORACCOUNT"));
    }
    BankNameEdit->SetText(name);
    CorrAccEdit->SetText(account);
}

void TFilialDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // The bank's BIC, name and account are shown from the shared bank set.
    deskpack::StdDM().cds_Bank_();
    std::int64_t bank = 0;
    // A bank key must be a number of 0 or more. The list writes "-1" for a new office when no bank
    // is chosen, and that clears the picker here.
    if (nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute("BANK_ID")), bank) && bank >= 0)
        BicEdit->SetKeyValue(rtl::Variant(static_cast<long long>(bank)));
    else
        BicEdit->Clear();
    // Called directly, so the details match the loaded key whether or not setting it raises
    // OnChange.
    BicEditClick(BicEdit);
    edtName->SetText(Element.getAttribute("NAME"));
    edtCode->SetText(Element.getAttribute("CODE"));
}

void TFilialDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    Element.setAttribute("BANK_ID", BicEdit->IsEmpty() ? std::string() : rtl::VarToStr(BicEdit->KeyValue()));
    Element.setAttribute("NAME", edtName->Text());
    Element.setAttribute("CODE", edtCode->Text());
}

void TFilialDocumentForm::Require(vcl::TWinControl* Control, bool Empty, const char* Caption)
{
    if (!Empty)
        return;
    // The focus moves first, because the throw ends the check and leaves the user at the empty
    // field.
    SetActiveControl(Control);
    throw nucpack::ENError(rtl::StringReplace(SFillField, "%s", Caption), nucpack::NERR_INPUT);
}

void TFilialDocumentForm::Validate()
{
    TStdDocumentForm::Validate();
    Require(BicEdit, BicEdit->IsEmpty(), SBankCaption);
    // Blanks alone count as empty, yet FormToXML saves the text untrimmed.
    Require(edtName, rtl::Trim(edtName->Text()).empty(), SNameCaption);
    Require(edtCode, rtl::Trim(edtCode->Text()).empty(), SCodeCaption);
}

KADREF_REGISTER_OBJECT_CLASS(TFilialDocument);

} // namespace accounts
