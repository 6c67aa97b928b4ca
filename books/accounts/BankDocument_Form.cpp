/*
 * Shows and edits one bank record: the constructor builds the controls, XMLToForm fills them from
 * the record's attributes and FormToXML writes them back. Validate reads the BIC and the
 * correspondent account through MaskedInput, which keeps blank positions in place, and Refuse
 * stops it at the first failed check. The masks for these two edits are set in FormCreate, so it
 * must have run before the checks can count on fixed lengths. TBankDocument::InitCard loads the
 * drop-down lists and then lets the base class continue.
 */
#include "books/accounts/BankDocument_Form.h"

#include "books/accounts/BankFilter.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/VclUtils.h"

namespace accounts {

namespace {

// A sorted drop-down box that also takes typed text.
vcl::TComboBox* ValueBox(deskpack::TFormBuilder& ui, const std::string& Name, const deskpack::TCaption& Caption,
                         int MaxLength)
{
    vcl::TComboBox* box = ui.Add<vcl::TComboBox>(Name, Caption);
    box->SetStyle(vcl::TComboBoxStyle::csDropDown);
    box->SetSorted(true);
    box->SetMaxLength(MaxLength);
    return box;
}

void FillBox(vcl::TComboBox& Box, const std::vector<std::string>& Values)
{
    // Clearing the list may also lose the text in the box, so the text is saved here and put back
    // at the end. It is restored even if the new list does not hold it, since the box takes free
    // text.
    const std::string text = Box.Text();
    Box.Items().BeginUpdate();
    Box.Items().Clear();
    for (const std::string& value : Values)
        Box.Items().Add(value);
    Box.Items().EndUpdate();
    Box.SetText(text);
}

// Accepts the ASCII digits 0 to 9 and nothing else. Empty text is not a number here, so it gives
// false.
bool IsDigits(std::u32string_view Text)
{
    for (char32_t c : Text)
        if (c < U'0' || c > U'9')
            return false;
    return !Text.empty();
}

} // namespace

// With a mask, the result has one character per input position, whatever has been typed. For nine
// input positions and the edit text "0123_____", it is "0123" and five spaces, still nine long.
// Callers can therefore rely on character positions. The text is handled as UTF-32 so that one
// index is one character.
std::u32string MaskedInput(const vcl::TCustomMaskEdit& Edit)
{
    if (!Edit.IsMasked())
        return vcl::detail::ToU32(Edit.Text());
    const vcl::TEditMaskLayout& layout = Edit.Layout();
    const std::u32string edit = vcl::detail::ToU32(Edit.EditText());
    std::u32string input;
    for (int i = 0; i < layout.Size(); ++i) {
        if (layout.At(i).Kind != vcl::TEditMaskLayout::TKind::Input)
            continue;
        // Edit text shorter than the layout counts as blank from its end on.
        const char32_t c = static_cast<std::size_t>(i) < edit.size() ? edit[static_cast<std::size_t>(i)] : U' ';
        input.push_back(c == layout.Blank() ? U' ' : c);
    }
    return input;
}

TBankDocumentForm::TBankDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("BankDocumentForm");
    SetCaption("Банк");

    // The builder puts each new control on the parent last given to On, so the order of these
    // calls decides which group box a control lands in. On(this) goes back to the form itself.
    deskpack::TFormBuilder ui(*this, this);
    BicEdit = ui.Add<controls::TQzMaskEdit>("BicEdit", "БИК:");
    AccountEdit = ui.Add<controls::TQzMaskEdit>("AccountEdit", "Коррсчет:");
    TypeBox = ValueBox(ui, "TypeBox", "Тип:", 10);
    StatusBox = ValueBox(ui, "StatusBox", "Статус:", 10);
    NameEdit = ui.Edit("NameEdit", "Название:", 255);
    gbCity = ui.Add<vcl::TGroupBox>("gbCity");
    gbCity->SetCaption("Населенный пункт");
    ui.On(gbCity);
    CityTypeBox = ValueBox(ui, "CityTypeBox", "Тип:", 10);
    CityEdit = ui.Edit("CityEdit", "Название:", 30);
    ui.On(this);
    Zip = ui.Add<controls::TQzMaskEdit>("Zip", "Индекс:");
    Zip->SetEditMask(ZipMask);
    Address = ui.Edit("Address", "Адрес:", 40);
    gbRegion = ui.Add<vcl::TGroupBox>("gbRegion");
    gbRegion->SetCaption("Регион");
    ui.On(gbRegion);
    // Ten characters may be typed; a longer stored region is kept as it is.
    Region = ValueBox(ui, "Region", "Регион:", 10);
    IntUse = ui.CheckBox("IntUse", "Внутрирегиональные");
    ExtUse = ui.CheckBox("ExtUse", "Межрегиональные");
    ui.On(this);
    chkIsActive = ui.CheckBox("chkIsActive", "Активный");
    gbMore = ui.Add<vcl::TGroupBox>("gbMore");
    gbMore->SetCaption("Дополнительно");
    ui.On(gbMore);
    Phone = ui.Edit("Phone", "Телефон:", 40);
    Fax = ui.Edit("Fax", "Факс:", 40);
    Email = ui.Edit("Email", "E-mail:", 40);
    Regn = ui.Edit("Regn", "Лицензия:", 10);
    ContractFIO = ui.Edit("ContractFIO", "ФИО контактного лица:", 50);

    // The BIC and account masks are set when OnCreate fires, not here; the postal index already
    // has its mask.
    OnCreate = deskpack::Bind(this, &TBankDocumentForm::FormCreate);
}

void TBankDocumentForm::FormCreate(vcl::TObject*)
{
    AccountEdit->SetEditMask(CorAccountMask);
    BicEdit->SetEditMask(BicMask);
}

// All four parameters have the same type, so the compiler would not notice two lists passed in the
// wrong order.
void TBankDocumentForm::FillValueBoxes(const std::vector<std::string>& Types, const std::vector<std::string>& Statuses,
                                       const std::vector<std::string>& CityTypes,
                                       const std::vector<std::string>& Regions)
{
    FillBox(*TypeBox, Types);
    FillBox(*StatusBox, Statuses);
    FillBox(*CityTypeBox, CityTypes);
    FillBox(*Region, Regions);
}

std::string TBankDocumentForm::GetFormCaption()
{
    // Reads the BIC from the edit, so for an existing bank XMLToForm must have filled it first.
    return GetIsNew() ? std::string(SNewBank) : SEditBank + BicEdit->Text();
}

void TBankDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // In the VCL, SetFocus raises an exception for a control that cannot take the focus, for
    // example a disabled one, hence the test.
    if (BicEdit->CanFocus())
        BicEdit->SetFocus();
}

void TBankDocumentForm::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // An attribute that does not parse as a boolean leaves its box unchecked. TBankFilter differs:
    // there, an unreadable IS_ACTIVE counts as active.
    const auto flag = [&](const char* name) { return BankBoolOf(Element.getAttribute(name), false); };
    BicEdit->SetText(Element.getAttribute("BIC"));
    AccountEdit->SetText(Element.getAttribute("CORACCOUNT"));
    TypeBox->SetText(Element.getAttribute("BANK_TYPE"));
    StatusBox->SetText(Element.getAttribute("STATUS"));
    NameEdit->SetText(Element.getAttribute("DESCRIPTION"));
    // Drops any list selection left from before, then sets the text, which need not be in the
    // list.
    CityTypeBox->SetItemIndex(-1);
    CityTypeBox->SetText(Element.getAttribute("CITY_TYPE"));
    CityEdit->SetText(Element.getAttribute("CITY_NAME"));
    Zip->SetText(Element.getAttribute("ZIP"));
    Address->SetText(Element.getAttribute("ADDRESS"));
    Region->SetText(Element.getAttribute("REGION"));
    IntUse->SetChecked(flag("INTUSE"));
    ExtUse->SetChecked(flag("EXTUSE"));
    chkIsActive->SetChecked(flag("IS_ACTIVE"));
    Phone->SetText(Element.getAttribute("PHONE"));
    Fax->SetText(Element.getAttribute("FAX"));
    Email->SetText(Element.getAttribute("EMAIL"));
    Regn->SetText(Element.getAttribute("REGN"));
    // The attribute is spelled CONTACTFIO although the control is ContractFIO; FormToXML uses the
    // same spelling, and the two must stay alike.
    ContractFIO->SetText(Element.getAttribute("CONTACTFIO"));
}

void TBankDocumentForm::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // Written as "1" and "0", which BankBoolOf reads back in XMLToForm.
    const auto flag = [](const vcl::TCheckBox* box) { return box->Checked() ? "1" : "0"; };
    // The BIC and the account are trimmed so that spaces at either end do not reach the record.
    // The other texts are stored as they stand.
    Element.setAttribute("BIC", rtl::Trim(BicEdit->Text()));
    Element.setAttribute("CORACCOUNT", rtl::Trim(AccountEdit->Text()));
    Element.setAttribute("BANK_TYPE", TypeBox->Text());
    Element.setAttribute("STATUS", StatusBox->Text());
    Element.setAttribute("DESCRIPTION", NameEdit->Text());
    Element.setAttribute("CITY_TYPE", CityTypeBox->Text());
    Element.setAttribute("CITY_NAME", CityEdit->Text());
    Element.setAttribute("ZIP", Zip->Text());
    Element.setAttribute("ADDRESS", Address->Text());
    Element.setAttribute("REGION", Region->Text());
    Element.setAttribute("INTUSE", flag(IntUse));
    Element.setAttribute("EXTUSE", flag(ExtUse));
    Element.setAttribute("IS_ACTIVE", flag(chkIsActive));
    Element.setAttribute("PHONE", Phone->Text());
    Element.setAttribute("FAX", Fax->Text());
    Element.setAttribute("EMAIL", Email->Text());
    Element.setAttribute("REGN", Regn->Text());
    Element.setAttribute("CONTACTFIO", ContractFIO->Text());
}

// Moves the focus to the offending control before throwing, so the user lands on the field to
// correct. It does not return, so Validate can go on as if the check had passed.
void TBankDocumentForm::Refuse(vcl::TWinControl* Control, const char* Message)
{
    SetActiveControl(Control);
    throw nucpack::ENError(Message, nucpack::NERR_INPUT);
}

void TBankDocumentForm::Validate()
{
    // 1. Nine digits, every one typed.
    const std::u32string bic = MaskedInput(*BicEdit);
    // The digit test also catches blank positions, which MaskedInput gives as spaces. From here on
    // bic has exactly nine characters, which the comparison of last digits below needs.
    if (bic.size() != 9 || !IsDigits(bic))
        Refuse(BicEdit, SBadBic);
    // 2. The correspondent account, when there is one.
    const std::u32string account = MaskedInput(*AccountEdit);
    // An account of blanks alone counts as absent, and the three account checks are skipped.
    if (!rtl::Trim(vcl::detail::ToUtf8(account)).empty()) {
        const std::string type = TypeBox->Text();
        if (type == "РКЦ" || type == "ГРКЦ")
            Refuse(AccountEdit, SCashCentreAccount);
        // A space anywhere means a position was left out. The length test comes before the substr
        // below, which would throw if the account had fewer than 17 characters.
        if (account.size() != 20 || account.find(U' ') != std::u32string::npos)
            Refuse(AccountEdit, SBadCorAccount);
        // Compares characters 18 to 20 of the account with 7 to 9 of the BIC: for BIC 012345678
        // the account must end in 678.
        if (account.substr(17, 3) != bic.substr(6, 3))
            Refuse(AccountEdit, SCorAccountBicMismatch);
    }
    // 3. The settlement's name.
    if (rtl::Trim(CityEdit->Text()).empty())
        Refuse(CityEdit, SNoCityName);
}

void TBankDocument::InitCard(TBankDocumentForm& Card)
{
    product::TQEL2StdDM& dm = product::QEL2StdDM();
    Card.FillValueBoxes(dm.BankTypes(), dm.BankStatuses(), dm.CityTypes(), dm.Regions());
    // The base call comes last, so the boxes already have their lists when it goes on with the
    // card.
    TCardDocument::InitCard(Card);
}

KADREF_REGISTER_OBJECT_CLASS(TBankDocument);

} // namespace accounts
