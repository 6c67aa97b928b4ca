/*
 * Edits one organization account: reads the record into the edits, reshapes the card by account
 * type, checks the input and writes it back. KeeperGroupOf sorts the type into finance organ, bank
 * or treasury, and layout, reading, checking and writing all switch on that group. Reading follows
 * a fixed order, because setting the type empties the number and fills in defaults. The number,
 * type and close date as loaded are kept for later comparison. Linked accounting accounts sit in a
 * store of their own and can be opened, created on the server or closed along with this account.
 */
#include "books/accounts/OrgAccountDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/nucpack/Testkeys.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/UserAgent.h"
#include "platform/vcl/VclUtils.h"

#include <cctype>
#include <initializer_list>
#include <set>

namespace accounts {

namespace {

constexpr const char* SBudgAccounts = "BUDGACCOUNTS";
// The account record's attributes in the order they are written.
constexpr const char* kRecordAttributes[] = {
    "ORG_ID",           "ACCOUNT_NUMBER", "DESCRIPTION",    "CURRENCY_NAME",      "ASSETKIND_ID", "ORGACCTYPE_ID",
    "OPEN_DATE",        "CLOSE_DATE",     "RESTRUCT_DATE",  "KEEPER_ID",          "KEEPERACC_ID", "BANK_ID",
    "FILIAL_ID",        "EXECUTER_ID",    "EXECUTERACC_ID", "SPECIALFUNDSACC_ID", "INCOMEACC_ID", "CREDENTIALS_ID",
    "CREDENTIALS_CODE", "DEBCARDSACC_ID", "BUDGET_FLAG",    "DISTRIBUTIVE_FLAG",  "CASH_FLAG",    "OTHER_RECEIVER_FLAG",
    "CREDENTIALS_FLAG", "REMOTE",         "PRIMARY_ID"};
// The organization roles the keeper pickers offer.
constexpr const char* SFinanceOrganRole = "ROLEMASK=16";
// 32 is the bit of role 5 and 16 above is the bit of role 4; added up they give the 48 of the
// account picker below.
constexpr const char* STreasuryRole = "ROLEMASK=32";
// The finance-organ account picker offers organizations with role 4 or 5.
constexpr const char* SFaceAccountRoles = "48";

// A 64-bit attribute: -1 when absent or not a number.
std::int64_t IdAttr(const xml::Element& Element, const char* Name)
{
    std::int64_t value = -1;
    if (!nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute(Name)), value))
        return -1;
    return value;
}

// A flag attribute read as an integer: 0 when absent or not a number.
bool FlagAttr(const xml::Element& Element, const char* Name)
{
    std::int64_t value = 0;
    return nucpack::nd::ParseInt64(rtl::Trim(Element.getAttribute(Name)), value) && value != 0;
}

// A picker's key as text, "" when it holds none.
std::string KeyText(const deskpack::TReferenceEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : rtl::VarToStr(Edit->KeyValue());
}

// Puts an identifier into a picker; -1 (absent or unreadable) leaves it
// empty, so that nothing is written back for it.
void SetKey(deskpack::TReferenceEdit* Edit, std::int64_t Id)
{
    // Any negative number empties the picker, not just -1, while 0 is put in as a key.
    if (Id < 0)
        Edit->Clear();
    else
        Edit->SetKeyValue(rtl::Variant(static_cast<long long>(Id)));
}

// Puts a value the record brings into a picker; an absent or unreadable one
// (-1) leaves what the type's defaults put there.
void SetGivenKey(deskpack::TReferenceEdit* Edit, std::int64_t Id)
{
    if (Id >= 0)
        SetKey(Edit, Id);
}

// The text form of SetKey: "15" sets key 15, while "", "abc" and "-1" leave the picker empty.
void SetKeyText(deskpack::TReferenceEdit* Edit, const std::string& Key)
{
    std::int64_t id = 0;
    if (Key.empty() || !nucpack::nd::ParseInt64(rtl::Trim(Key), id))
        Edit->Clear();
    else
        SetKey(Edit, id);
}

// Puts the identifier a system parameter names into a picker when its store
// knows the row; otherwise the picker is left empty.
void SetKnownKeyText(deskpack::TReferenceEdit* Edit, const std::string& Key)
{
    std::int64_t id = 0;
    nucpack::TNDataStore* store = Edit->LookupStore();
    // The store is asked last, once the text has proved to be a number of 0 or more. A picker
    // without a lookup store skips that test and takes the number as it is.
    if (Key.empty() || !nucpack::nd::ParseInt64(rtl::Trim(Key), id) || id < 0 ||
        (store && deskpack::StdDM().LookupText(*store, id, "ID").empty()))
        Edit->Clear();
    else
        SetKey(Edit, id);
}

bool IsTreasury(int AccType)
{
    return KeeperGroupOf(AccType) == TKeeperGroup::kgTreasury;
}

std::string DateText(const nucpack::TNDateEdit* Edit)
{
    return Edit->IsEmpty() ? std::string() : nucpack::DateTimeToNString(Edit->Date());
}

// Blank text and text that is not a date both set date 0, the value FLoadedCloseDate also uses for
// no date.
void SetDateText(nucpack::TNDateEdit* Edit, const std::string& Text)
{
    rtl::TDateTime date = 0;
    if (!rtl::Trim(Text).empty() && nucpack::TryNStringToDateTime(rtl::Trim(Text), date))
        Edit->SetDate(date);
    else
        Edit->SetDate(0);
}

// Label may be null; then just the control is switched.
void ShowWithLabel(vcl::TControl* Control, vcl::TLabel* Label, bool Shown)
{
    Control->SetVisible(Shown);
    if (Label)
        Label->SetVisible(Shown);
}

// The label whose focus control the edit is.
vcl::TLabel* LabelOf(const vcl::TComponent& Owner, const vcl::TWinControl* Edit)
{
    for (vcl::TComponent* c : deskpack::OwnedComponents(Owner))
        if (auto* label = dynamic_cast<vcl::TLabel*>(c); label && label->FocusControl() == Edit)
            return label;
    return nullptr;
}

} // namespace

// A type outside 1 to 9, such as the -1 of an empty type edit, belongs to no group: no keeper page
// is shown for it and no keeper is asked for. A new type number needs its case here before the
// rest of the card can treat it properly.
TKeeperGroup KeeperGroupOf(int AccType)
{
    switch (AccType) {
    case 1:
    case 6: return TKeeperGroup::kgFinanceOrgan;
    case 2:
    case 4: return TKeeperGroup::kgBank;
    case 3:
    case 5:
    case 7:
    case 8:
    case 9: return TKeeperGroup::kgTreasury;
    default: return TKeeperGroup::kgNone;
    }
}

// Builds the controls group by group and binds the card's own handlers at the very end, so the
// values set while building call none of them. Data sets and stores are joined later, in SetUp.
TOrgAccountDocumentForm::TOrgAccountDocumentForm(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("OrgAccountDocumentForm");
    SetCaption("Счет организации");
    SetBounds(0, 0, 800, 732);

    deskpack::TStdDM& dm = deskpack::StdDM();
    nucpack::TNDataStore& orgs = product::OrgStore();
    nucpack::TNDataStore& accounts = dm.OrgAccount();
    deskpack::TFormBuilder ui(*this, this);
    AccTypeEdit = ui.RefEdit("AccTypeEdit", "Тип счета:", {"ORGACCTYPE", "ID", "CAPTION", "", &dm.OrgAccType()});
    AssetKindEdit =
        ui.RefEdit("AssetKindEdit", "Тип актива:", {"ASSETKIND", "ID", "CAPTION", "SHOW_ZERO_REF", &dm.AssetKind()});
    AccountEdit = ui.Add<controls::TQzMaskEdit>("AccountEdit", {"lblAccount", "Счет:", &lblAccount});
    AccountEdit->SetMaxLength(20);
    OpenEdit = ui.Add<nucpack::TNDateEdit>("OpenEdit", "Открыт:");
    restructEdit = ui.Add<nucpack::TNDateEdit>("restructEdit", "Переоформлен:");
    CloseEdit = ui.Add<nucpack::TNDateEdit>("CloseEdit", "Заблокирован/Закрыт:");
    CurrencyEdit =
        ui.RefEdit("CurrencyEdit", "Валюта:", {"CURRENCY", "NAME", "NAME", "", &product::ClientDM().Currencies()});
    // The second of two currency edits: the picker above serves when there is a current budget,
    // this plain text when there is none. SetUp hides the one not in use.
    eCurrency = ui.Edit("eCurrency", "Валюта:");
    BudgetBox = ui.CheckBox("BudgetBox", "Бюджетный");
    DistributiveBox = ui.CheckBox("DistributiveBox", "Распорядительный");
    CashBox = ui.CheckBox("CashBox", "Для выдачи наличных");
    OtherReceiverBox = ui.CheckBox("OtherReceiverBox", "Счет иного получателя");
    cbxCredentials = ui.CheckBox("cbxCredentials", "Переданные полномочия ПБС");
    // PlaceCredentialsControls enables the box once type 1 or 5 is chosen.
    cbxCredentials->SetEnabled(false);
    chkRemote = ui.CheckBox("chkRemote", "Удалённый");
    NameEdit = ui.Edit("NameEdit", "Название:", 100);

    pnlKeeper = ui.Add<vcl::TPanel>("pnlKeeper");
    pnlKeeper->SetText("");
    pnlKeeper->SetBounds(0, 150, 782, 230);
    pgcKeeperPages = ui.Add<vcl::TPageControl>("pgcKeeperPages");
    // The page control itself stays hidden. It merely holds the three sheets, and ShowKeeperPage
    // shows the one that fits the type on pnlKeeper.
    pgcKeeperPages->SetVisible(false);
    const auto page = [&](const char* name) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(pgcKeeperPages);
        return sheet;
    };
    tshFace = page("tshFace");
    tshBank = page("tshBank");
    tshUFK = page("tshUFK");

    // The finance-organ group.
    ui.On(tshFace);
    gbxFO = ui.Add<vcl::TGroupBox>("gbxFO");
    gbxFO->SetCaption("Финорган");
    gbxFO->SetBounds(0, 0, 782, 220);
    ui.On(gbxFO);
    KeeperEdit = ui.RefEdit("KeeperEdit", "Название:", {"ORG", "ID", "CAPTION", SFinanceOrganRole, &orgs});
    KeeperEdit->SetBounds(8, 32, 500, 21);
    edtAccount = ui.RefEdit("edtAccount", "Счет организации:", {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    edtAccount->SetBounds(8, 72, 500, 21);
    edtCredentials =
        ui.RefEdit("edtCredentials", {"lblCredentials", "Орган, передавший полномочия ПБС:", &lblCredentials},
                   {"ORG", "ID", "DESCRIPTION", "", &orgs});
    edtCredentials->SetBounds(8, 112, 500, 21);
    // Locked to match the unticked credentials box; cbxCredentialsClick changes the read-only
    // state, the color and the tab stop together.
    edtCredentials->SetReadOnly(true);
    edtCredentials->SetColor(vcl::clBtnFace);
    edtCredentials->SetTabStop(false);
    edtCredentialsCode =
        ui.Edit("edtCredentialsCode",
                {"lblCredentialsCode", "Код органа, передавшего полномочия ПБС:", &lblCredentialsCode}, 50);
    edtCredentialsCode->SetBounds(8, 152, 200, 21);

    // The bank group.
    ui.On(tshBank);
    gbxBank = ui.Add<vcl::TGroupBox>("gbxBank");
    gbxBank->SetCaption("Банк");
    gbxBank->SetBounds(0, 0, 782, 210);
    ui.On(gbxBank);
    BicEdit = ui.RefEdit("BicEdit", "БИК:", {"BANK", "ID", "BIC", "", &dm.Bank()});
    BicEdit->SetMaxLength(9);
    CorrAccEdit = ui.Add<controls::TQzMaskEdit>("CorrAccEdit", "Коррсчет:");
    // Groups of 5, 3, 1, 4 and 7 make 20 characters, and the four dots between them bring the text
    // to the 24 of the maximum length. The group of three also takes letters, the others take
    // digits.
    CorrAccEdit->SetEditMask("!>99999\\.AAA\\.9\\.9999\\.9999999;0;_");
    CorrAccEdit->SetMaxLength(24);
    CorrAccEdit->SetEnabled(false);
    edtFilial = ui.RefEdit("edtFilial", "Дополнительный офис банка:", {"FILIAL", "ID", "NAME", "", &dm.Filial()});
    BankNameEdit = ui.Edit("BankNameEdit", "Название:");
    BankNameEdit->SetEnabled(false);
    BankKeeperEdit = ui.RefEdit("BankKeeperEdit", "Финорган:", {"ORG", "ID", "CAPTION", SFinanceOrganRole, &orgs});

    // The treasury group.
    ui.On(tshUFK);
    gbxUFK = ui.Add<vcl::TGroupBox>("gbxUFK");
    gbxUFK->SetCaption("Орган федерального казначейства");
    gbxUFK->SetBounds(0, 0, 782, 210);
    ui.On(gbxUFK);
    edtOFK = ui.RefEdit("edtOFK", "ТОФК:", {"ORG", "ID", "CAPTION", STreasuryRole, &orgs});
    edtOFK->SetBounds(8, 32, 370, 21);
    edtOFKAcc = ui.RefEdit("edtOFKAcc", "Счет для наличных:", {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    edtOFKAcc->SetBounds(392, 32, 380, 21);
    edtUFK = ui.RefEdit("edtUFK", "УФК:", {"ORG", "ID", "CAPTION", STreasuryRole, &orgs});
    edtUFK->SetBounds(8, 72, 370, 21);
    edtUFKAcc = ui.RefEdit("edtUFKAcc", "Единый счет бюджета:", {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    edtUFKAcc->SetBounds(392, 72, 380, 21);
    edtUFKSFAcc = ui.RefEdit("edtUFKSFAcc", {"lblUFKSFAcc", "Единый счет бюджета для учета спецсредств:", &lblUFKSFAcc},
                             {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    edtUFKSFAcc->SetBounds(392, 112, 380, 21);
    edtUFKIncAcc = ui.RefEdit("edtUFKIncAcc", {"lblUFKIncAcc", "Счет для учета поступлений:", &lblUFKIncAcc},
                              {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    // The same place as edtUFKSFAcc on purpose: that one is shown for types 5 and 9, this one for
    // types 7 and 8, so the two are never visible together. A type that needs both would need a
    // new place for one of them.
    edtUFKIncAcc->SetBounds(392, 112, 380, 21);
    edtDebcardsAcc = ui.RefEdit("edtDebcardsAcc", {"lblDebcardsAcc", "Счет для наличных (деб.карты):", &lblDebcardsAcc},
                                {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    edtDebcardsAcc->SetBounds(392, 152, 380, 21);
    // Hidden and locked until SetUfkAccountFilters finds type 5 and a chosen organ.
    ShowWithLabel(edtDebcardsAcc, lblDebcardsAcc, false);
    nucpack::Utils::SetLockEditControl(edtDebcardsAcc, true);
    edtDebcardsAcc->SetReadOnly(true);

    // The linked accounting accounts.
    ui.On(this);
    AccountingBox = ui.Add<vcl::TGroupBox>("AccountingBox");
    AccountingBox->SetCaption("Бухгалтерия");
    AccountingBox->SetBounds(0, 384, 782, 260);
    strBudgAccount = new nucpack::TNDataStore(this);
    strBudgAccount->SetName("strBudgAccount");
    strBudgAccount->AddField("ID", nucpack::ftLargeint, 0, true);
    strBudgAccount->AddField("ACCOUNT_ID", nucpack::ftLargeint);
    strBudgAccount->SetKeyFields("ID");
    // The unique index keeps one accounting account from being linked twice to this account; the
    // handler below replaces the store's own message with the card's.
    strBudgAccount->AddIndex("ACCOUNT_ID", "ACCOUNT_ID", nucpack::ixUnique);
    strBudgAccount->OnIndexViolation = [](nucpack::TNDataStore&, const nucpack::TNIndex&, const nucpack::TNRow&,
                                          std::string& Message, bool&) { Message = SAccountAlreadyLinked; };
    frAccounts = new deskpack::Tfr_List(this);
    frAccounts->SetName("frAccounts");
    frAccounts->SetParent(AccountingBox);
    frAccounts->SetAlign(vcl::TAlign::alClient);
    frAccounts->ToolBar->SetAlign(vcl::TAlign::alRight);
    frAccounts->ToolBar->SetWidth(123);
    frAccounts->NewCopyAction->SetVisible(false);
    frAccounts->DefaultAction->SetVisible(false);
    cdsBudgAccount_ = new nucpack::TNDataSet(this);
    cdsBudgAccount_->SetName("cdsBudgAccount_");
    // The accounting account's number, book and type; the set is bound when
    // the card is set up.
    deskpack::AddFields(
        *cdsBudgAccount_, frAccounts->Grid,
        {
            deskpack::Field(cdsBudgAccount_ID, "ID", "ID").Hidden(),
            deskpack::Field(cdsBudgAccount_ACCOUNT_ID, "ACCOUNT_ID", "ACCOUNT_ID").Hidden(),
            deskpack::Lookup(cdsBudgAccount_ACCOUNT_NUMBER, "ACCOUNT_NUMBER", "Номер счета", "ACCOUNT_ID", nullptr,
                             "ACCOUNT_NUMBER"),
            deskpack::Lookup(cdsBudgAccount_ACCBOOK_ID, "ACCBOOK_ID", "ACCBOOK_ID", "ACCOUNT_ID", nullptr, "ACCBOOK_ID")
                .Hidden(),
            deskpack::Calculated(cdsBudgAccount_ACCBOOK_CAPTION, "ACCBOOK_CAPTION", "Бухгалтерская книга")
                .Size(100)
                .SortBy("ACCBOOK_ID"),
            deskpack::Lookup(cdsBudgAccount_ACCTYPE_ID, "ACCTYPE_ID", "Тип счета", "ACCOUNT_ID", nullptr, "ACCTYPE_ID"),
        });
    cdsBudgAccount_ACCBOOK_CAPTION->SetDisplayWidth(40);
    cdsBudgAccount_->OnCalcFields = [this](nucpack::TNDataSet*) { cdsBudgAccount_CalcFields(); };
    cdsBudgAccount_->SetDataStore(strBudgAccount);
    cdsBudgAccount_->SetIndexName("ACCOUNT_ID");
    // A link whose accounting book the client does not know stays in the
    // record, unseen.
    cdsBudgAccount_->SetOnFilter([field = -1](nucpack::TNDataStore& Store, int Row, bool& Accept) mutable {
        // The field's position is looked up for the first row and kept in the lambda for the rest.
        // An account ID that is not a number becomes -1, which LinkBookKnown refuses, so its row
        // stays hidden.
        if (field < 0)
            field = Store.FieldIndexByName("ACCOUNT_ID");
        Accept = LinkBookKnown(rtl::StrToInt64Def(Store.GetAsString(Row, field), -1));
    });
    cdsBudgAccount_->SetFiltered(true);
    frAccounts->SetDataSet(cdsBudgAccount_);
    // A link gets its ID on the client, because ID is the key field of the store and the row needs
    // one before anything is saved.
    frAccounts->OnNewRow = [](xml::Element& Row) { Row.setAttribute("ID", nucpack::Gen_ID64()); };
    frAccounts->EditAction->OnExecute =
        deskpack::BindShowingErrors(this, &TOrgAccountDocumentForm::frAccountsEditActionExecute);
    frAccounts->Grid->OnDblClick = [this](vcl::TObject*) {
        if (frAccounts->EditAction->Enabled())
            frAccounts->EditAction->Execute();
    };
    actSpawnAcc = ActionList->AddAction("actSpawnAcc", "Создать");
    actSpawnAcc->SetHint("Создать новый бухгалтерский счет");
    actSpawnAcc->SetImageIndex(12);
    actSpawnAcc->OnExecute = deskpack::BindShowingErrors(this, &TOrgAccountDocumentForm::actSpawnAccExecute);
    frAccounts->UserAction1->SetCaption("Создать");
    frAccounts->UserAction1->SetHint("Создать новый бухгалтерский счет");
    frAccounts->UserAction1->SetImageIndex(12);
    // The frame's button runs the form's action, so both ways of creating an account go through
    // actSpawnAccExecute.
    frAccounts->UserAction1->OnExecute = [this](vcl::TObject*) { actSpawnAcc->Execute(); };

    // Carries PRIMARY_ID from reading to writing.
    gbPrimary = ui.Add<vcl::TGroupBox>("gbPrimary");
    gbPrimary->SetCaption("Объединение счетов");
    gbPrimary->SetVisible(false);
    ui.On(gbPrimary);
    cbPrimaryAcc = ui.CheckBox("cbPrimaryAcc", "Первичный счет");
    PrimaryAccEdit = ui.RefEdit("PrimaryAccEdit", "", {"ORGACCOUNT", "ID", "ACCOUNT_NUMBER", "", &accounts});
    PrimaryAccEdit->SetReadOnly(true);

    // Handlers.
    actOK->OnExecute = deskpack::BindShowingErrors(this, &TOrgAccountDocumentForm::OKActionExecute);
    actApply->OnUpdate = deskpack::Bind(this, &TOrgAccountDocumentForm::ApplyActionUpdate);
    OnDestroy = deskpack::Bind(this, &TOrgAccountDocumentForm::FormDestroy);
    AccTypeEdit->OnChange = deskpack::Bind(this, &TOrgAccountDocumentForm::AccTypeEditChange);
    edtOFK->OnClick = deskpack::Bind(this, &TOrgAccountDocumentForm::edtUFKClick);
    edtUFK->OnClick = deskpack::Bind(this, &TOrgAccountDocumentForm::edtUFKClick);
    edtOFK->OnChange = deskpack::Bind(this, &TOrgAccountDocumentForm::edtOFKChange);
    edtUFK->OnChange = deskpack::Bind(this, &TOrgAccountDocumentForm::edtUFKChange);
    edtUFK->OnCloseOK = deskpack::BindShowingErrors(this, &TOrgAccountDocumentForm::edtUFKRefToEdit);
    KeeperEdit->OnChange = deskpack::Bind(this, &TOrgAccountDocumentForm::KeeperEditChange);
    for (deskpack::TReferenceEdit* edit : {edtUFKAcc, edtUFKSFAcc, edtUFKIncAcc})
        edit->OnChange = deskpack::Bind(this, &TOrgAccountDocumentForm::edtUFKAccChange);
    edtAccount->OnEnter = deskpack::Bind(this, &TOrgAccountDocumentForm::edtAccountEnter);
    BicEdit->OnCloseOK = deskpack::BindShowingErrors(this, &TOrgAccountDocumentForm::BicEditClick);
    cbxCredentials->OnClick = deskpack::Bind(this, &TOrgAccountDocumentForm::cbxCredentialsClick);
    BudgetBox->OnClick = deskpack::Bind(this, &TOrgAccountDocumentForm::BudgetBoxClick);
    edtDebcardsAcc->OnKeyPress = deskpack::Bind(this, &TOrgAccountDocumentForm::edtDebcardsAccKeyPress);
}

TOrgAccountDocumentForm::~TOrgAccountDocumentForm() = default;

// ---- set-up

void TOrgAccountDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params)
{
    TStdDocumentForm::Init(RefName, Obj, Params);
    // Just the value 1 makes the card a change request. Such a card keeps the currency and asset
    // kind it was given even for a new account, is switched to editing when shown and has its
    // apply action disabled.
    FChangeRequest = rtl::TCallParams(Params).Int64Def("CHANGE_REQUEST", 0) == 1;
    SetUp();
}

void TOrgAccountDocumentForm::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    SetUp();
}

void TOrgAccountDocumentForm::cdsBudgAccount_CalcFields()
{
    // A link whose account has no book gets an empty caption without a lookup.
    const std::int64_t book = cdsBudgAccount_ACCBOOK_ID->IsNull() ? -1 : cdsBudgAccount_ACCBOOK_ID->AsLargeInt();
    cdsBudgAccount_ACCBOOK_CAPTION->SetAsString(book < 0 ? std::string()
                                                         : product::ClientDM().LookupText("ACCBOOK", book, "CAPTION"));
}

void TOrgAccountDocumentForm::SetUp()
{
    nucpack::TNDataSet& accounts = product::ClientDM().cds_Account_();
    // The constructor made these lookup fields without a data set, so they get it here, before
    // cdsBudgAccount_ is opened below.
    for (nucpack::TNField* field :
         {cdsBudgAccount_ACCOUNT_NUMBER, cdsBudgAccount_ACCBOOK_ID, cdsBudgAccount_ACCTYPE_ID})
        field->SetLookupDataSet(&accounts);
    product::ClientDM().AccBooks();
    if (!strBudgAccount->Active())
        strBudgAccount->Open();
    // The store is opened before the data set that reads it. The Active tests leave alone what is
    // already open.
    if (!cdsBudgAccount_->Active())
        cdsBudgAccount_->Open();
    // The pickers show their keys' texts from these stores.
    for (vcl::TComponent* c : deskpack::OwnedComponents(*this))
        if (auto* edit = dynamic_cast<deskpack::TReferenceEdit*>(c))
            if (nucpack::TNDataStore* store = edit->LookupStore(); store && !store->Active())
                store->Open();
    // One of the two currency edits is shown, and the label of the other is hidden with it,
    // otherwise the caption would appear twice.
    const bool budget = deskpack::SysDM().CurrentBudgetID() > 0;
    CurrencyEdit->SetVisible(budget);
    eCurrency->SetVisible(!budget);
    if (vcl::TLabel* label = LabelOf(*this, budget ? eCurrency : CurrencyEdit))
        label->SetVisible(false);
    // The keeper groups reach down to the accounting group.
    pgcKeeperPages->SetHeight(AccountingBox->Top() - 4 - pgcKeeperPages->Top());
    gbxFO->SetHeight(gbxFO->Height() + 10);
}

void TOrgAccountDocument::InitCard(TOrgAccountDocumentForm& Card)
{
    // The document hands its own call parameters on, which is how CHANGE_REQUEST reaches the card.
    Card.Init(CardRefName(), AsClientObject(), GetParams());
}

// ---- reading

void TOrgAccountDocumentForm::CheckOrgAccountAccess()
{
    // A new account or a copy has no stored record yet whose access could be asked for.
    if (GetIsNew() || IsCopy())
        return;
    // Level 1 turns the card to view mode, and level 2 or more leaves the mode as it is.
    const int level = product::QEL2StdDM().GetOrgAccessToOrgAccount(ID());
    // No access at all: the card does not show the account.
    if (level <= 0)
        throw nucpack::ENError(SNoOrgAccountAccess);
    if (level < 2)
        SetCurMode(deskpack::cmView);
}

// The steps are numbered because their order counts. Access comes before the fields are filled,
// the type before the number and the keepers, the flags before the credentials, and the layout
// last, when the organs it depends on are in place.
void TOrgAccountDocumentForm::XMLToForm(xml::Element& Element)
{
    // 1.
    FLoading = true;
    // The flag also has to fall when reading throws, for instance on refused access, or
    // edtOFKChange would ignore the user's changes from then on.
    struct TLoadingGuard {
        bool& Flag;
        ~TLoadingGuard() { Flag = false; }
    } guard{FLoading};
    TStdDocumentForm::XMLToForm(Element);
    // 2.
    CheckOrgAccountAccess();
    // 3., 4.
    FOrgID = IdAttr(Element, "ORG_ID");
    // The name sent with the record is preferred; the caption is looked up by the organization's
    // ID just when the record brings none.
    FOrgName = Element.getAttribute("Org_Name");
    if (FOrgName.empty())
        FOrgName = deskpack::StdDM().GetOrgCaption(FOrgID);
    // 5.
    SetKey(AssetKindEdit, IdAttr(Element, "ASSETKIND_ID"));
    NameEdit->SetText(Element.getAttribute("DESCRIPTION"));
    // 6.
    const std::string currency = GetIsNew() && !FChangeRequest ? product::ClientDM().GetDefaultCurrencyName()
                                                               : Element.getAttribute("CURRENCY_NAME");
    // A new account outside a change request starts with the default currency whatever the record
    // says; otherwise the record's currency is taken. An empty one clears the picker.
    if (deskpack::SysDM().CurrentBudgetID() > 0) {
        if (currency.empty())
            CurrencyEdit->Clear();
        else
            CurrencyEdit->SetKeyValue(rtl::Variant(currency));
    } else {
        eCurrency->SetText(currency);
    }
    // 7. The type first: its reaction empties the number.
    const std::int64_t type = IdAttr(Element, "ORGACCTYPE_ID");
    // The same reaction sets the number's mask and may fill in default keepers, which is why
    // number and keepers are read after this line.
    SetKey(AccTypeEdit, type);
    // 8.
    AccountEdit->SetText(Element.getAttribute("ACCOUNT_NUMBER"));
    // Taken from the edit and not from the attribute, so that CheckUsedAccount later compares two
    // texts that went through the same mask.
    FLoadedNumber = AccountNumber();
    FLoadedType = Element.getAttribute("ORGACCTYPE_ID");
    // 9.
    SetDateText(OpenEdit, Element.getAttribute("OPEN_DATE"));
    SetDateText(CloseEdit, Element.getAttribute("CLOSE_DATE"));
    SetDateText(restructEdit, Element.getAttribute("RESTRUCT_DATE"));
    // CloseDateChange compares the edit with this value when the record is saved; 0 means the
    // account was open.
    FLoadedCloseDate = CloseEdit->IsEmpty() ? 0 : CloseEdit->Date();
    // 10. Defaults of the type's reaction give way to the record's values.
    if (Element.hasAttribute("BANK_ID"))
        BicEdit->Clear();
    // Presence counts here, not the value. An empty KEEPER_ID still clears the defaults, so an
    // account stored without a keeper does not silently receive one, while a record that lacks the
    // attribute keeps them.
    if (Element.hasAttribute("KEEPER_ID"))
        for (deskpack::TReferenceEdit* edit : {KeeperEdit, edtOFK, edtOFKAcc, edtDebcardsAcc})
            edit->Clear();
    // One of the four attributes is enough to clear all four pickers: a default organ must not be
    // mixed with accounts the record brings, nor the other way round.
    if (Element.hasAttribute("EXECUTER_ID") || Element.hasAttribute("EXECUTERACC_ID") ||
        Element.hasAttribute("SPECIALFUNDSACC_ID") || Element.hasAttribute("INCOMEACC_ID"))
        for (deskpack::TReferenceEdit* edit : {edtUFK, edtUFKAcc, edtUFKSFAcc, edtUFKIncAcc})
            edit->Clear();
    // 11.
    const int accType = type >= 0 && type <= 0x7fffffff ? static_cast<int>(type) : -1;
    // Just the pickers of the type's own group are filled. A type too large for an int has become
    // -1 and fills none.
    switch (KeeperGroupOf(accType)) {
    case TKeeperGroup::kgFinanceOrgan:
        SetGivenKey(KeeperEdit, IdAttr(Element, "KEEPER_ID"));
        SetGivenKey(edtAccount, IdAttr(Element, "KEEPERACC_ID"));
        break;
    case TKeeperGroup::kgBank:
        SetGivenKey(BicEdit, IdAttr(Element, "BANK_ID"));
        SetGivenKey(edtFilial, IdAttr(Element, "FILIAL_ID"));
        // The offices offered are limited to the bank just set; without a bank the parameters are
        // emptied too.
        edtFilial->SetRefParams(BicEdit->IsEmpty() ? std::string()
                                                   : rtl::CallParamsText({{"BANK_ID", KeyText(BicEdit)}}));
        SetGivenKey(BankKeeperEdit, IdAttr(Element, "KEEPER_ID"));
        break;
    case TKeeperGroup::kgTreasury:
        SetGivenKey(edtOFK, IdAttr(Element, "KEEPER_ID"));
        SetGivenKey(edtOFKAcc, IdAttr(Element, "KEEPERACC_ID"));
        SetGivenKey(edtUFK, IdAttr(Element, "EXECUTER_ID"));
        SetGivenKey(edtUFKAcc, IdAttr(Element, "EXECUTERACC_ID"));
        // The pairs 5 and 9 for special funds and 7 and 8 for income appear again in
        // SetUfkAccountFilters, where the pickers are shown, and in FormToXML, where they are
        // written. A change to one place has to be made in the others, or a value would be shown
        // but not saved.
        if (accType == 5 || accType == 9)
            SetGivenKey(edtUFKSFAcc, IdAttr(Element, "SPECIALFUNDSACC_ID"));
        if (accType == 7 || accType == 8)
            SetGivenKey(edtUFKIncAcc, IdAttr(Element, "INCOMEACC_ID"));
        if (accType == 5)
            SetGivenKey(edtDebcardsAcc, IdAttr(Element, "DEBCARDSACC_ID"));
        break;
    case TKeeperGroup::kgNone: break;
    }
    // 12. Without a current budget the container stays in the record as it
    // came and goes back to the server with it.
    if (deskpack::SysDM().CurrentBudgetID() > 0) {
        // The first container found is loaded. Without one the store of links stays as it is.
        const std::vector<xml::Element> found = Element.getElementsByTagName(SBudgAccounts);
        if (!found.empty())
            strBudgAccount->PutXMLData(found.front());
    }
    // 13.
    BudgetBox->SetChecked(FlagAttr(Element, "BUDGET_FLAG"));
    // Set after the budget box, because BudgetBoxClick can take the distributive tick away.
    DistributiveBox->SetChecked(FlagAttr(Element, "DISTRIBUTIVE_FLAG"));
    CashBox->SetChecked(FlagAttr(Element, "CASH_FLAG"));
    OtherReceiverBox->SetChecked(FlagAttr(Element, "OTHER_RECEIVER_FLAG"));
    cbxCredentials->SetChecked(FlagAttr(Element, "CREDENTIALS_FLAG"));
    chkRemote->SetChecked(FlagAttr(Element, "REMOTE"));
    // 14.
    if (cbxCredentials->Checked()) {
        // The type's reaction may have disabled the box. A tick that came with the record enables
        // it for any type, so that it can still be taken off.
        cbxCredentials->SetEnabled(true);
        // Read after the box was ticked, since cbxCredentialsClick empties both edits for an
        // unticked box. Without an ID the code is not taken over either.
        if (!rtl::Trim(Element.getAttribute("CREDENTIALS_ID")).empty()) {
            SetKey(edtCredentials, IdAttr(Element, "CREDENTIALS_ID"));
            edtCredentialsCode->SetText(Element.getAttribute("CREDENTIALS_CODE"));
        }
    }
    // 15.
    const std::string primary = Element.getAttribute("PRIMARY_ID");
    if (primary.empty()) {
        PrimaryAccEdit->Clear();
        cbPrimaryAcc->SetChecked(false);
    } else {
        // The box just mirrors whether PRIMARY_ID was there; FormToXML writes the attribute from
        // the picker.
        cbPrimaryAcc->SetChecked(true);
        SetKeyText(PrimaryAccEdit, primary);
    }
    // 16.
    FillBankFields();
    // The second run of the layout: the first came with the type, when the organs were not read
    // yet. Now the account pickers are limited to the loaded organs, and for type 3 the number is
    // copied from the loaded UFK account.
    ApplyAccTypeLayout();
    // 17.
    if (IsTreasury(accType) && KeeperEdit->IsEmpty() && edtUFK->IsEmpty()) {
        // A treasury account whose record names no UFK gets the one from the system parameters.
        // The filters follow once more, since they depend on that organ.
        FillDefaultUfk();
        SetUfkAccountFilters();
    }
    // 18. (the guard)
}

// ---- writing

std::string TOrgAccountDocumentForm::AccountNumber() const
{
    return AccountEdit->Text();
}

// Pickers of other groups can still hold keys from a type chosen earlier, so each value is written
// just when the current type uses it and as "" otherwise. After a change from type 2 to type 1,
// for example, BANK_ID goes out empty although BicEdit still has its key.
void TOrgAccountDocumentForm::FormToXML(xml::Element& Element)
{
    const int type = AccType();
    const TKeeperGroup group = KeeperGroupOf(type);
    const auto keyIf = [](bool Applies, const deskpack::TReferenceEdit* Edit) {
        return Applies ? KeyText(Edit) : std::string();
    };
    const auto flag = [](const vcl::TCheckBox* Box) { return nucpack::BoolTo01Str(Box->Checked()); };
    const bool budget = deskpack::SysDM().CurrentBudgetID() > 0;

    TStdDocumentForm::FormToXML(Element);
    // The record's attributes go out in the table's order, whatever order
    // the opening element had.
    for (const char* name : kRecordAttributes)
        Element.removeAttribute(name);
    Element.setAttribute("ORG_ID", FOrgID);
    std::string number = AccountNumber();
    // A number without a mask is cut to 20 characters. It is converted to UTF-32 first so that
    // characters are counted and not bytes; cutting the UTF-8 text could split a Cyrillic letter.
    if (!AccountEdit->IsMasked())
        number = vcl::detail::ToUtf8(vcl::detail::ToU32(number).substr(0, 20));
    Element.setAttribute("ACCOUNT_NUMBER", number);
    Element.setAttribute("DESCRIPTION", NameEdit->Text());
    Element.setAttribute("CURRENCY_NAME", budget ? KeyText(CurrencyEdit) : eCurrency->Text());
    Element.setAttribute("ASSETKIND_ID", KeyText(AssetKindEdit));
    Element.setAttribute("ORGACCTYPE_ID", KeyText(AccTypeEdit));
    Element.setAttribute("OPEN_DATE", DateText(OpenEdit));
    Element.setAttribute("CLOSE_DATE", DateText(CloseEdit));
    Element.setAttribute("RESTRUCT_DATE", DateText(restructEdit));
    // Bank types and types without a group share the last branch and take the keeper from
    // BankKeeperEdit.
    const deskpack::TReferenceEdit* keeper = group == TKeeperGroup::kgFinanceOrgan ? KeeperEdit
                                             : group == TKeeperGroup::kgTreasury   ? edtOFK
                                                                                   : BankKeeperEdit;
    Element.setAttribute("KEEPER_ID", KeyText(keeper));
    Element.setAttribute("KEEPERACC_ID", group == TKeeperGroup::kgFinanceOrgan ? KeyText(edtAccount)
                                         : group == TKeeperGroup::kgTreasury   ? KeyText(edtOFKAcc)
                                                                               : std::string());
    const bool bank = group == TKeeperGroup::kgBank, treasury = group == TKeeperGroup::kgTreasury;
    Element.setAttribute("BANK_ID", keyIf(bank, BicEdit));
    Element.setAttribute("FILIAL_ID", keyIf(bank, edtFilial));
    Element.setAttribute("EXECUTER_ID", keyIf(treasury, edtUFK));
    Element.setAttribute("EXECUTERACC_ID", keyIf(treasury, edtUFKAcc));
    Element.setAttribute("SPECIALFUNDSACC_ID", keyIf(type == 5 || type == 9, edtUFKSFAcc));
    Element.setAttribute("INCOMEACC_ID", keyIf(type == 7 || type == 8, edtUFKIncAcc));
    // The credentials' ID and code are kept for types 1 and 5, the two types whose pages can hold
    // these edits.
    const bool credentials = type == 1 || type == 5;
    Element.setAttribute("CREDENTIALS_ID", keyIf(credentials, edtCredentials));
    Element.setAttribute("CREDENTIALS_CODE", credentials ? rtl::Trim(edtCredentialsCode->Text()) : std::string());
    Element.setAttribute("DEBCARDSACC_ID", keyIf(type == 5, edtDebcardsAcc));
    Element.setAttribute("BUDGET_FLAG", flag(BudgetBox));
    Element.setAttribute("DISTRIBUTIVE_FLAG", flag(DistributiveBox));
    Element.setAttribute("CASH_FLAG", flag(CashBox));
    Element.setAttribute("OTHER_RECEIVER_FLAG", flag(OtherReceiverBox));
    Element.setAttribute("CREDENTIALS_FLAG", flag(cbxCredentials));
    Element.setAttribute("REMOTE", flag(chkRemote));
    // Without a current budget XMLToForm did not load the links, so the container in the record
    // must stay untouched: writing the store here would replace it with an empty one.
    if (budget) {
        // The record may still hold the container as it was read.
        for (const xml::Element& child : Element.childNodes())
            if (child.nodeName() == SBudgAccounts)
                Element.removeChild(child);
        // With the former containers removed, the record carries exactly one, even when no link is
        // left.
        xml::Document doc;
        xml::Element container = doc.appendChild(doc.createElement(SBudgAccounts));
        strBudgAccount->GetXMLData(container, SBudgAccounts);
        Element.appendChild(container);
    }
    Element.setAttribute("PRIMARY_ID", KeyText(PrimaryAccEdit));
}

// ---- caption and showing

std::string TOrgAccountDocumentForm::GetFormCaption()
{
    // A new account has no number to show. The organization's name follows in quotes when it is
    // known.
    std::string caption =
        GetIsNew() ? std::string(SNewOrgAccount) : std::string(SOrgAccountNumber) + AccountNumber() + SOrgAccountOfOrg;
    if (!FOrgName.empty())
        caption += " \"" + FOrgName + "\"";
    return caption;
}

void TOrgAccountDocumentForm::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // The linked accounting accounts are picked from the accounting book.
    frAccounts->Init(AccountingAccountRefName, GetObj(), "MULTISELECT=0", "ID", true, "ACCOUNT_ID", "VERSION");
    // The button is switched on after the frame's Init, so that these states are the ones that
    // last.
    frAccounts->UserAction1->SetVisible(true);
    frAccounts->UserAction1->SetEnabled(true);
    // Without a current budget the links are neither read nor written by the card, so they are not
    // open to editing.
    if (deskpack::SysDM().CurrentBudgetID() <= 0)
        frAccounts->SetEditEnabled(false);
    if (GetIsNew()) {
        // A new account starts with asset kind 1, but a change request keeps the kind it was
        // given.
        if (!FChangeRequest)
            AssetKindEdit->SetKeyValue(rtl::Variant(1LL));
        if (AccTypeEdit->CanFocus())
            AccTypeEdit->SetFocus();
        // The currency of the budget's main accounting book.
        if (deskpack::SysDM().CurrentBudgetID() > 0 && !FChangeRequest) {
            // The way goes from the budget to its main book, from the book to the currency ID and
            // from there to the name. Where a step finds nothing the chain stops and the default
            // currency set while reading stays.
            const std::int64_t book = rtl::VarToInt64Def(product::ExpenseDM().CurrentBudgetValue("MAINBOOK70N_ID"), -1);
            product::TClientDM& client = product::ClientDM();
            client.AccBooks();
            const std::int64_t currency =
                book > 0 ? rtl::VarToInt64Def(client.LookupValue("ACCBOOK", book, "CURRENCY_ID"), -1) : -1;
            if (currency > 0) {
                client.Currencies();
                const std::string name = client.LookupText("CURRENCY", currency, "NAME");
                if (!name.empty())
                    CurrencyEdit->SetKeyValue(rtl::Variant(name));
            }
        }
    } else if (AccountEdit->Enabled() && AccountEdit->CanFocus()) {
        AccountEdit->SetFocus();
    }
    // Brings the distributive box in line with the budget box for the values just read, without
    // waiting for a click.
    BudgetBoxClick(BudgetBox);
    if (FChangeRequest && CurMode() != deskpack::cmEdit) {
        // Editing gives back the input states of before the view mode: the
        // type's layout and the boxes' reactions apply again.
        SetCurMode(deskpack::cmEdit);
        ApplyAccTypeLayout();
        const int type = AccType();
        // PlaceCredentialsControls is not used here because it would take the tick away. The box
        // is enabled by the same type rule, and also when it is already ticked.
        cbxCredentials->SetEnabled(type == 1 || type == 5 || cbxCredentials->Checked());
        cbxCredentialsClick(cbxCredentials);
        BudgetBoxClick(BudgetBox);
    }
    ApplyActionUpdate(actApply);
}

void TOrgAccountDocumentForm::OKActionExecute(vcl::TObject*)
{
    if (CurMode() == deskpack::cmView)
        return;
    // Confirming by keyboard can leave the focus in an edit. Its exit handling runs first, so that
    // Validate sees the final value.
    if (vcl::TWinControl* focused = ActiveControl())
        focused->DoExit();
    Validate();
    // The framework's save checks again: once is enough.
    FValidated = true;
    // Validate clears the flag itself when it skips its checks. This guard covers the case where
    // OKClick throws or never gets that far, so the next confirmation is checked in full.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FValidated};
    OKClick();
}

void TOrgAccountDocumentForm::ApplyActionUpdate(vcl::TObject*)
{
    actApply->SetEnabled(CurMode() != deskpack::cmView && !FChangeRequest);
}

void TOrgAccountDocumentForm::FormDestroy(vcl::TObject*)
{
    // Leaves the panel without a keeper sheet before the form is destroyed.
    ShowKeeperPage(nullptr);
}

// ---- layout by type

int TOrgAccountDocumentForm::AccType() const
{
    // The range is tested before the cast because a larger number would be cut: 4294967297 would
    // turn into type 1. Here it gives -1, as do an empty edit, text and negative numbers.
    std::int64_t type = -1;
    if (AccTypeEdit->IsEmpty() || !nucpack::nd::ParseInt64(rtl::Trim(KeyText(AccTypeEdit)), type) || type < 0 ||
        type > 0x7fffffff)
        return -1;
    return static_cast<int>(type);
}

void TOrgAccountDocumentForm::ShowKeeperPage(vcl::TTabSheet* Page)
{
    nucpack::Utils::ShowSheetOnParent(pgcKeeperPages, pnlKeeper, FShownSheet, Page);
}

// Can be called repeatedly for the same type, and is: on a change of type, after reading and when
// a change request is switched to editing. It therefore keeps the number, except for type 3, whose
// number is a copy.
void TOrgAccountDocumentForm::ApplyAccTypeLayout()
{
    const int type = AccType();
    switch (KeeperGroupOf(type)) {
    case TKeeperGroup::kgFinanceOrgan: ShowKeeperPage(tshFace); break;
    case TKeeperGroup::kgBank: ShowKeeperPage(tshBank); break;
    case TKeeperGroup::kgTreasury: ShowKeeperPage(tshUFK); break;
    case TKeeperGroup::kgNone: ShowKeeperPage(nullptr); break;
    }
    const std::string mask = deskpack::TStdDM::GetAccountMask(type);
    // The mask is set just when it differs, so a repeated call leaves the edit and its text alone.
    if (AccountEdit->EditMask() != mask)
        AccountEdit->SetEditMask(mask);
    // Without a mask the number is limited to 20 characters; with one the 0 leaves the length to
    // the mask.
    AccountEdit->SetMaxLength(mask.empty() ? 20 : 0);
    if (type == 3) {
        // A type 3 account has no number of its own to enter: it shows that of the chosen UFK
        // account, and edtUFKAccChange keeps the two in step.
        SetUfkAccountFilters();
        AccountEdit->SetText(edtUFKAcc->Text());
    } else if (IsTreasury(type)) {
        SetUfkAccountFilters();
    }
    // Disabling the edit also exempts type 3 from the empty-number check, because Validate asks
    // whether the edit is enabled.
    const bool editable = type != 3;
    AccountEdit->SetEnabled(editable);
    AccountEdit->SetColor(editable ? vcl::clWindow : vcl::clBtnFace);
    lblAccount->SetEnabled(editable);
}

void TOrgAccountDocumentForm::AccTypeEditChange(vcl::TObject*)
{
    const int type = AccType();
    // The old number was entered for the old type's mask. It is emptied before the layout runs, so
    // that the number copied in for type 3 survives.
    AccountEdit->SetText("");
    ApplyAccTypeLayout();
    const auto budgetOrg = [] { return rtl::VarToInt64Def(product::ExpenseDM().CurrentBudgetValue("ORG_ID"), -1); };
    // The budget's organization is offered just where no keeper is chosen yet, so a keeper already
    // picked is kept. Without a known organization -1 comes back and the picker stays empty.
    if ((type == 1 || type == 6) && KeeperEdit->IsEmpty())
        SetKey(KeeperEdit, budgetOrg());
    if (type == 4 && BankKeeperEdit->IsEmpty())
        SetKey(BankKeeperEdit, budgetOrg());
    if (IsTreasury(type) && KeeperEdit->IsEmpty()) {
        FillDefaultUfk();
        // ApplyAccTypeLayout has set these filters already, but for the organ before the defaults;
        // they are set again for the new one.
        SetUfkAccountFilters();
    }
    PlaceCredentialsControls(type);
    // The code edit follows the lock of the credentials picker, so both are open or closed
    // together.
    nucpack::Utils::SetLockEditControl(edtCredentialsCode, edtCredentials->ReadOnly());
}

// The organ and its account come from two separate system parameters. One that is empty, or names
// a row its store does not know, leaves its picker empty.
void TOrgAccountDocumentForm::FillDefaultUfk()
{
    deskpack::TSysDM& sys = deskpack::SysDM();
    SetKnownKeyText(edtUFK, sys.GetSysParamValue(ParamUfkOrg, false, ""));
    SetKnownKeyText(edtUFKAcc, sys.GetSysParamValue(ParamUfkOrgAcc, false, ""));
}

// Limits the account pickers to accounts of the chosen organs and locks those whose organ is
// missing. The parameters hold the keys as they are at this moment, so this has to run again after
// a change of organ or type.
void TOrgAccountDocumentForm::SetUfkAccountFilters()
{
    const int type = AccType();
    const std::string d = KeyText(edtUFK), o = KeyText(edtOFK);
    // 1.
    edtUFKAcc->SetReadOnly(d.empty());
    edtUFKAcc->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2,4"}, {"ORG_ID", d}}));
    // 2.
    edtOFKAcc->SetReadOnly(o.empty());
    // The cash account may belong to either organ: with 15 in edtOFK and 20 in edtUFK the picker
    // gets ORG_ID "15,20", with one of them just that one. With neither the old parameters stay,
    // but the picker is read-only then.
    if (!o.empty() && !d.empty())
        edtOFKAcc->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2,4"}, {"ORG_ID", o + "," + d}}));
    else if (!d.empty() || !o.empty())
        edtOFKAcc->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2,4"}, {"ORG_ID", d.empty() ? o : d}}));
    // 3.
    if (o.empty())
        edtDebcardsAcc->Clear();
    // The debit card account belongs to the organ in edtOFK alone, so without that organ it has
    // been emptied above and is locked here.
    nucpack::Utils::SetLockEditControl(edtDebcardsAcc, o.empty());
    edtDebcardsAcc->SetReadOnly(o.empty());
    edtDebcardsAcc->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2"}, {"ORG_ID", o}}));
    ShowWithLabel(edtDebcardsAcc, lblDebcardsAcc, type == 5);
    // 4., 5.
    const auto specialAccount = [&](deskpack::TReferenceEdit* Edit, vcl::TLabel* Label, bool Shown) {
        ShowWithLabel(Edit, Label, Shown);
        // A hidden picker keeps its key and its old parameters; FormToXML leaves it out by type.
        if (!Shown)
            return;
        Edit->SetReadOnly(d.empty());
        Edit->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2"}, {"ORG_ID", d}}));
    };
    specialAccount(edtUFKSFAcc, lblUFKSFAcc, type == 5 || type == 9);
    specialAccount(edtUFKIncAcc, lblUFKIncAcc, type == 7 || type == 8);
}

void TOrgAccountDocumentForm::edtUFKClick(vcl::TObject*)
{
    SetUfkAccountFilters();
}

// The accounts of the former organ are cleared first, so none of them stays behind when the new
// organ offers no replacement or the picker was emptied.
void TOrgAccountDocumentForm::edtUFKRefToEdit(vcl::TObject*)
{
    edtUFKAcc->Clear();
    edtUFKSFAcc->Clear();
    if (edtUFK->IsEmpty())
        return;
    const std::int64_t department = rtl::VarToInt64Def(edtUFK->KeyValue(), -1);
    deskpack::TStdDM& dm = deskpack::StdDM();
    // A result above 0 is filled in for the user; otherwise the picker stays empty for a choice by
    // hand.
    if (const std::int64_t single = dm.GetOrgAccountIfOrgHasOneAccount(department, {2, 4}); single > 0)
        SetKey(edtUFKAcc, single);
    if (const std::int64_t special = dm.GetOrgAccountIfOrgHasOneAccount(department, {2}); special > 0)
        SetKey(edtUFKSFAcc, special);
}

void TOrgAccountDocumentForm::edtOFKChange(vcl::TObject*)
{
    // While the record is read, edtUFK is set after edtOFKAcc, and this reaction would wipe the
    // account just loaded.
    if (FLoading)
        return;
    // The cash account can come from either organ, so a change of one or the other makes it
    // doubtful; edtUFKChange comes here as well.
    edtOFKAcc->Clear();
    // The account pickers follow the organ at once.
    if (IsTreasury(AccType()))
        SetUfkAccountFilters();
}

void TOrgAccountDocumentForm::edtUFKChange(vcl::TObject* Sender)
{
    edtOFKChange(Sender);
}

void TOrgAccountDocumentForm::KeeperEditChange(vcl::TObject*)
{
    // The account belonged to the former keeper. This runs while the record is read too, so code
    // that sets both has to set the keeper first, as XMLToForm does.
    edtAccount->Clear();
}

void TOrgAccountDocumentForm::edtUFKAccChange(vcl::TObject*)
{
    if (AccType() == 3)
        AccountEdit->SetText(edtUFKAcc->Text());
}

void TOrgAccountDocumentForm::edtAccountEnter(vcl::TObject*)
{
    // The parameters are built on entering the edit, so they carry the keeper chosen at that
    // moment. The organization may be changed in the picker just for type 1 and a user with the
    // ability.
    const bool change = AccType() == 1 && deskpack::SysDM().HasAbility(AbilityFaceAccountFKBank);
    edtAccount->SetRefParams(rtl::CallParamsText({{"ORG_ID", KeyText(KeeperEdit)},
                                                  {"ACC_Types", "2,5,8,9"},
                                                  {"ORGROLEMASK", SFaceAccountRoles},
                                                  {"ORGCHANGED", change ? "1" : "0"}}));
}

void TOrgAccountDocumentForm::FillBankFields()
{
    // Both texts start empty, so an empty BIC or a bank that is not found clears the details of
    // the bank shown before.
    std::string account, name;
    if (!BicEdit->IsEmpty()) {
        nucpack::TNDataSet& banks = deskpack::StdDM().cds_Bank_();
        const rtl::Variant key(static_cast<long long>(rtl::VarToInt64Def(BicEdit->KeyValue(), -1)));
        if (banks.Locate("ID", key)) {
            account = rtl::VarToStr(banks.Lookup("ID", key, "CORACCOUNT"));
            name = rtl::VarToStr(banks.Lookup("ID", key, "DESCRIPTION"));
        }
    }
    CorrAccEdit->SetText(account);
    BankNameEdit->SetText(name);
}

void TOrgAccountDocumentForm::BicEditClick(vcl::TObject*)
{
    FillBankFields();
    // An office of the former bank must not stay with the new one; the picker then offers offices
    // of the new bank.
    edtFilial->Clear();
    edtFilial->SetRefParams(BicEdit->IsEmpty() ? std::string() : rtl::CallParamsText({{"BANK_ID", KeyText(BicEdit)}}));
}

void TOrgAccountDocumentForm::PlaceCredentialsControls(int Type)
{
    // A change of type takes the credentials tick away. While a record is read this happens before
    // its flag is set in step 13, so the loaded tick is not lost.
    if (cbxCredentials->Checked())
        cbxCredentials->SetChecked(false);
    cbxCredentials->SetEnabled(Type == 1 || Type == 5);
    if (Type == 5) {
        edtCredentials->SetParent(gbxUFK);
        // Types 1 and 5 share one pair of edits, which moves between the two group boxes. With the
        // constructor's bounds type 5 puts the picker at left 8, top 112 and width 370, beside the
        // accounts column that begins at 392, and the code edit at top 152.
        edtCredentials->SetBounds(edtUFK->Left(), edtUFKIncAcc->Top(), edtUFK->Width(), edtCredentials->Height());
        edtCredentialsCode->SetParent(gbxUFK);
        edtCredentialsCode->SetBounds(edtCredentials->Left(), edtDebcardsAcc->Top(), edtCredentialsCode->Width(),
                                      edtCredentialsCode->Height());
    } else if (Type == 1) {
        edtCredentials->SetParent(gbxFO);
        // With the constructor's bounds the picker goes to 72 + 21 + 17 = 110 and the code edit to
        // 110 + 21 + 17 = 148. The 17 leaves room for the label, which is placed just that far
        // above its edit.
        edtCredentials->SetBounds(edtAccount->Left(), edtAccount->Top() + edtAccount->Height() + 17,
                                  edtAccount->Width(), edtCredentials->Height());
        edtCredentialsCode->SetParent(gbxFO);
        edtCredentialsCode->SetBounds(edtCredentials->Left(), edtCredentials->Top() + edtCredentials->Height() + 17,
                                      edtCredentialsCode->Width(), edtCredentialsCode->Height());
    } else {
        // For other types the edits and their labels stay where they were, with the box disabled.
        return;
    }
    for (auto [edit, label] : {std::pair<vcl::TWinControl*, vcl::TLabel*>{edtCredentials, lblCredentials},
                               std::pair<vcl::TWinControl*, vcl::TLabel*>{edtCredentialsCode, lblCredentialsCode}}) {
        // A label does not move with its edit, so it gets the new parent first and then its place.
        label->SetParent(edit->Parent());
        label->SetBounds(edit->Left(), edit->Top() - 17, label->Width(), label->Height());
    }
}

void TOrgAccountDocumentForm::cbxCredentialsClick(vcl::TObject*)
{
    // Taking the tick away discards the organ and its code at once, so nothing is saved for an
    // unticked box; ticking it again starts with empty edits.
    const bool ticked = cbxCredentials->Checked();
    if (!ticked) {
        edtCredentials->Clear();
        edtCredentialsCode->SetText("");
    }
    edtCredentials->SetReadOnly(!ticked);
    edtCredentials->SetColor(ticked ? vcl::clWindow : vcl::clBtnFace);
    edtCredentials->SetTabStop(ticked);
    nucpack::Utils::SetLockEditControl(edtCredentialsCode, !ticked);
}

void TOrgAccountDocumentForm::BudgetBoxClick(vcl::TObject*)
{
    // An account can be distributive just as a budget account: without the budget tick the other
    // one is removed and locked.
    if (!BudgetBox->Checked())
        DistributiveBox->SetChecked(false);
    DistributiveBox->SetEnabled(BudgetBox->Checked());
}

void TOrgAccountDocumentForm::edtDebcardsAccKeyPress(vcl::TObject*, vcl::TKeyChar& Key)
{
    // Characters other than the digits 0 to 9 are dropped by setting the key to 0.
    if (Key < U'0' || Key > U'9')
        Key = 0;
}

// ---- checks

void TOrgAccountDocumentForm::Refuse(vcl::TWinControl* Control, const std::string& Message)
{
    // A control that cannot take the focus now becomes the form's active control instead. The call
    // ends in an exception either way, so the checks in Validate need no return after it.
    if (Control && Control->CanFocus())
        Control->SetFocus();
    else
        SetActiveControl(Control);
    throw nucpack::ENError(Message, nucpack::NERR_INPUT);
}

// The checks on the card's own fields come first and the request to the server and the questions
// later, so the user is not asked about a record that would be refused for an empty field. The
// first failing check ends the run.
void TOrgAccountDocumentForm::Validate()
{
    // The skip is good for one call: the flag is dropped here, so a later check runs in full.
    if (FValidated) {
        FValidated = false;
        return;
    }
    TStdDocumentForm::Validate();
    // 1.
    const int type = AccType();
    if (type == -1)
        Refuse(AccTypeEdit, SEnterAccType);
    // 2.
    if (AccountEdit->Enabled() && rtl::Trim(AccountNumber()).empty())
        Refuse(AccountEdit, SEnterAccountNumber);
    // 3.
    switch (KeeperGroupOf(type)) {
    case TKeeperGroup::kgFinanceOrgan:
        deskpack::RequireField(KeeperEdit, "Финансовый орган");
        deskpack::RequireField(edtAccount, "Счет организации");
        break;
    case TKeeperGroup::kgBank: deskpack::RequireField(BicEdit, "БИК"); break;
    case TKeeperGroup::kgTreasury:
        deskpack::RequireField(edtOFK, "Орган федерального казначейства");
        deskpack::RequireField(edtUFK, "Управление федерального казначейства");
        deskpack::RequireField(edtUFKAcc, "Единый счет бюджета");
        // Type 9 cannot do without the special funds account. Type 5 shows the same picker but may
        // leave it empty.
        if (type == 9)
            deskpack::RequireField(edtUFKSFAcc, "Единый счет бюджета для учета спецсредств");
        if (type == 7 || type == 8)
            deskpack::RequireField(edtUFKIncAcc, "Счет для учета поступлений");
        break;
    case TKeeperGroup::kgNone: break;
    }
    // 4.
    if (!CloseEdit->IsEmpty() && !OpenEdit->IsEmpty() && OpenEdit->Date() > CloseEdit->Date())
        Refuse(CloseEdit, SCloseBeforeOpen);
    // 5.
    if (cbxCredentials->Checked() && edtCredentials->IsEmpty())
        Refuse(edtCredentials, SNoCredentialsOrg);
    // 6.
    CheckUsedAccount();
    // 7.
    CheckAccountKey();
    // 8.
    CheckLinkedAccounts();
}

void TOrgAccountDocumentForm::CheckUsedAccount()
{
    // An empty loaded value counts as no change, so a new account without number and type spares
    // the server the question.
    const bool numberChanged = AccountNumber() != FLoadedNumber && !FLoadedNumber.empty();
    const bool typeChanged = KeyText(AccTypeEdit) != FLoadedType && !FLoadedType.empty();
    if (!numberChanged && !typeChanged)
        return;
    xml::Element request = nucpack::NewRequest("ORGACCOUNT", "used_in_docs");
    request.setAttribute("ORGACCOUNT_ID", ID());
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    // A reply without the attribute counts as not used.
    if (reply.documentElement().getAttribute("USED") != "1")
        return;
    // The value "0" softens the check to a warning the user may accept; with another value, or the
    // default "1", the change is refused outright. Cancelling the warning aborts the save.
    if (deskpack::SysDM().GetSysParamValue(ParamChangeControl, true, "1") == "0") {
        if (nucpack::ShowMessage(SUsedAccountWarning, nucpack::NMB_OKCANCEL | nucpack::NMB_ICONWARNING) != vcl::IDOK)
            rtl::Abort();
        return;
    }
    throw rtl::Exception(SUsedAccountRefused);
}

void TOrgAccountDocumentForm::CheckAccountKey()
{
    // The key is worked out from the bank's BIC, so types without a bank have nothing to check.
    if (KeeperGroupOf(AccType()) != TKeeperGroup::kgBank)
        return;
    char16_t kind = 0;
    std::string message;
    // The third argument says whether the bank has no correspondent account. It is read from the
    // edit that FillBankFields fills, so the bank's details must be current at this point.
    if (nucpack::CheckForAccountKey(rtl::Trim(BicEdit->Text()), rtl::Trim(AccountNumber()),
                                    rtl::Trim(CorrAccEdit->Text()).empty(), kind, message))
        return;
    // Returns just when the user agrees. Otherwise the focus goes to the number and the abort ends
    // the whole save, so code after a call can count on consent.
    const auto ask = [&](const char* Question) {
        if (nucpack::ShowMessage(message + Question, nucpack::NMB_OKCANCEL | nucpack::NMB_ICONWARNING) == vcl::IDOK)
            return;
        if (AccountEdit->CanFocus())
            AccountEdit->SetFocus();
        rtl::Abort();
    };
    if (nucpack::IsSoftAccountKeyKind(kind)) {
        ask(SIgnoreKey);
        return;
    }
    deskpack::TSysDM& sys = deskpack::SysDM();
    // For kinds that are not soft, the system parameter value "1" refuses the number unless the
    // user has the overriding ability. In the remaining cases the user decides.
    if (sys.GetSysParamValue(ParamCtrlType, false, "") == "1" && !sys.HasAbility(AbilityIgnoreAll))
        Refuse(AccountEdit, message + ".");
    ask(SSaveWithWrongKey);
}

void TOrgAccountDocumentForm::CheckLinkedAccounts()
{
    product::TClientDM& client = product::ClientDM();
    client.Accounts();
    std::set<std::string> seen;
    const int accountField = strBudgAccount->FieldIndexByName("ACCOUNT_ID");
    frAccounts->SetEnabled(false);
    // The list is locked while its rows are compared, and a refusal leaves by an exception, so a
    // guard unlocks it again.
    struct TEnable {
        vcl::TControl* Control;
        ~TEnable() { Control->SetEnabled(true); }
    } enable{frAccounts};
    for (int i = 0; i < strBudgAccount->GetRecordCount(); ++i) {
        const std::int64_t account = rtl::StrToInt64Def(strBudgAccount->GetAsString(i, accountField), -1);
        // A link the card does not show is not compared.
        if (!LinkBookKnown(account))
            continue;
        const auto value = [&](const char* Field) {
            // A book or type that cannot be read counts as 0, so two links in the same book
            // without a type are taken for the same pair.
            return account < 0 ? 0 : rtl::VarToInt64Def(client.LookupValue("ACCOUNT", account, Field), 0);
        };
        // The separator keeps pairs apart: book 1 with type 12 gives "1;12" and book 11 with type
        // 2 gives "11;2". A pair that is already in the set refuses the save.
        const std::string key = std::to_string(value("ACCBOOK_ID")) + ";" + std::to_string(value("ACCTYPE_ID"));
        if (!seen.insert(key).second)
            throw nucpack::ENError(SSameBookAndType, nucpack::NERR_INPUT);
    }
}

// ---- linked accounting accounts

bool TOrgAccountDocumentForm::LinkBookKnown(std::int64_t AccountId)
{
    // The one test for a usable link: the account has an ID above 0, it names a book, and that
    // book is among the client's books. The list's filter, the duplicate check and the carry-over
    // of the close date all use it, so a link the user cannot see is not acted on by them either.
    if (AccountId <= 0)
        return false;
    product::TClientDM& client = product::ClientDM();
    const rtl::Variant book = client.LookupValue("ACCOUNT", AccountId, "ACCBOOK_ID");
    if (rtl::VarIsNull(book) || rtl::VarIsClear(book))
        return false;
    const std::int64_t bookId = rtl::VarToInt64Def(book, -1);
    return bookId > 0 && !rtl::VarIsNull(client.LookupValue("ACCBOOK", bookId, "ID"));
}

void TOrgAccountDocumentForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                          bool& Handled)
{
    TStdDocumentForm::NotifyEvent(Sender, Event, Data, Handled);
    // A saved event without a sender cannot be told apart by name and is passed over.
    if (Event != host::EVENT_SAVED || !Sender)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    // The parameter dialog reports its confirmation just by this event; AskSpawnParameters reads
    // the flag after the dialog has closed. Other windows are matched by the start of their name,
    // since an edit window carries the account's ID at the end.
    if (name == SpawnParamsChildName) {
        FParamsConfirmed = true;
    } else if (rtl::AnsiStartsText(AccountingActionRefName, name)) {
        // Numbers, books and types of the rows as saved.
        product::ClientDM().Refresh("ACCOUNT");
        cdsBudgAccount_->SoftRefresh();
    }
}

void TOrgAccountDocumentForm::frAccountsEditActionExecute(vcl::TObject*)
{
    if (!cdsBudgAccount_->Active() || cdsBudgAccount_->IsEmpty())
        return;
    const std::int64_t account = cdsBudgAccount_ACCOUNT_ID->AsLargeInt();
    // The account's ID is part of the name, so a second edit of the same account finds the open
    // window and brings it up instead of creating another.
    const std::string name = std::string(AccountingActionRefName) + "\\Edit_" + std::to_string(account);
    host::ILocalKernel* kernel = Kernel();
    com::ComPtr<host::IClientObject> open;
    if (com::SUCCEEDED(kernel->FindObject(name, &open)) && open) {
        com::OleCheck(open->Show());
        return;
    }
    try {
        com::ComPtr<host::IDocument> doc;
        com::OleCheck(kernel->CreateDocument(AccountingActionRefName, GetObj(), name, "", &doc));
        if (!doc)
            throw rtl::EInvalidOperation(rtl::Format("Не создан документ \"%s\"", AccountingActionRefName));
        com::OleCheck(doc->Load(rtl::Currency::FromInt(account)));
        com::OleCheck(doc->Show());
    } catch (...) {
        // If loading or showing fails, the document already exists under its name. It is detached
        // so that the next try creates a new one and does not find the failed one.
        DetachChild(name);
        throw;
    }
}

int TOrgAccountDocumentForm::CloseDateChange() const
{
    const bool now = !CloseEdit->IsEmpty(), before = FLoadedCloseDate != 0;
    // 1 means the account was closed, -1 that it was opened again. A date moved from one day to
    // another gives 0, so the linked accounts are not touched then.
    return now && !before ? 1 : !now && before ? -1 : 0;
}

void TOrgAccountDocumentForm::Save()
{
    // Asked and sent only once the record is stored: a refused save changes
    // no accounting account and asks again next time.
    const int change = deskpack::SysDM().CurrentBudgetID() > 0 ? CloseDateChange() : 0;
    TStdDocumentForm::Save();
    if (change != 0)
        CarryOverCloseDate(change);
    // The saved date becomes the new point of comparison, so saving again without touching it asks
    // nothing.
    FLoadedCloseDate = CloseEdit->IsEmpty() ? 0 : CloseEdit->Date();
}

// Offers to close or reopen the linked accounting accounts along with this one. The question is
// put for a link whose state differs; a yes updates all visible links in one request and ends the
// loop, a no goes on to the next link that differs.
void TOrgAccountDocumentForm::CarryOverCloseDate(int Change)
{
    product::TClientDM& client = product::ClientDM();
    const int accountField = strBudgAccount->FieldIndexByName("ACCOUNT_ID");
    std::vector<std::int64_t> links;
    for (int i = 0; i < strBudgAccount->GetRecordCount(); ++i)
        if (const std::int64_t account = rtl::StrToInt64Def(strBudgAccount->GetAsString(i, accountField), -1);
            LinkBookKnown(account))
            links.push_back(account);
    if (links.empty())
        return;
    frAccounts->SetEnabled(false);
    struct TEnable {
        vcl::TControl* Control;
        ~TEnable() { Control->SetEnabled(true); }
    } enable{frAccounts};
    const auto closed = [&](std::int64_t Account) {
        // A null, unset or empty date means the accounting account is open.
        const rtl::Variant date = client.LookupValue("ACCOUNT", Account, "CLOSE_DATE");
        return !rtl::VarIsNull(date) && !rtl::VarIsClear(date) && !rtl::VarToStr(date).empty();
    };
    for (std::int64_t account : links) {
        // After closing, accounts already closed are passed over, and after reopening those
        // already open, so no question comes when everything agrees.
        if (closed(account) == (Change > 0))
            continue;
        if (nucpack::ShowMessage(Change > 0 ? SSetLinkedCloseDate : SClearLinkedCloseDate,
                                 nucpack::NMB_YESNO | nucpack::NMB_ICONQUESTION) != nucpack::NID_YES)
            continue;
        // After reopening this is "", and the request sends it as an empty CLOSE_DATE.
        const std::string date = DateText(CloseEdit);
        xml::Document doc;
        xml::Element task = doc.appendChild(doc.createElement("TASK"));
        // The links already in the wanted state go along too, so after a yes they share one close
        // date.
        for (std::int64_t link : links) {
            xml::Element ref = task.appendChild(doc.createElement("REFERENCE"));
            ref.setAttribute("ref_name", AccountingActionRefName);
            ref.setAttribute("action", "update");
            ref.setAttribute("ID", link);
            ref.setAttribute("VERSION", client.LookupText("ACCOUNT", link, "VERSION"));
            ref.setAttribute("CLOSE_DATE", date);
        }
        nucpack::ExecXML(deskpack::WindowKernel(*this), task);
        // The accounts are fetched again before the list is redrawn, because its lookup columns
        // read from them and later requests need the new VERSION.
        client.Refresh("ACCOUNT");
        cdsBudgAccount_->SoftRefresh();
        return;
    }
}

namespace {

// A parameter name the server may give: an XML name that is none of the
// request's own attributes.
bool IsSpawnParamName(const std::string& Name)
{
    if (Name.empty() || Name == "action" || Name == "ORGACCOUNT_ID" || Name == "ID")
        return false;
    // The cast is needed because isalpha is undefined for negative values, which the bytes of a
    // non-Latin letter can have in a plain char.
    const auto first = static_cast<unsigned char>(Name[0]);
    if (!(std::isalpha(first) || first == '_' || first >= 0x80))
        return false;
    // Digits, "-" and "." are allowed after the first character: "DATE_1" passes, "1DATE" and "A
    // B" do not. Bytes from 0x80 up belong to multi-byte UTF-8 characters and pass without a
    // closer look.
    for (const char ch : Name) {
        const auto c = static_cast<unsigned char>(ch);
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c >= 0x80))
            return false;
    }
    return true;
}

} // namespace

// Shows the user the parameters the server asked for and puts the answers on the request. The
// names are checked before the dialog is created, because each one becomes an attribute of Root.
bool TOrgAccountDocumentForm::AskSpawnParameters(xml::Element& Root, const xml::Element& Params)
{
    std::vector<std::string> names;
    for (const xml::Element& param : Params.childNodes()) {
        const std::string name = param.getAttribute("NAME");
        if (!IsSpawnParamName(name))
            throw nucpack::ENError(SBadSpawnParamName + name, nucpack::NERR_INPUT);
        names.push_back(name);
    }
    host::ILocalKernel* kernel = Kernel();
    // Detaches the dialog on every way out, so that the next round can create one under the same
    // name. It is declared before the dialog pointer and therefore runs after that pointer is
    // released.
    struct TDetach {
        TOrgAccountDocumentForm& Card;
        ~TDetach() { Card.DetachChild(SpawnParamsChildName); }
    } detach{*this};
    com::ComPtr<host::IDocument> dialog;
    com::OleCheck(kernel->CreateDocument(SpawnParamsObjName, GetObj(), SpawnParamsChildName, "", &dialog));
    if (!dialog)
        throw rtl::EInvalidOperation(rtl::Format("Не создан документ \"%s\"", SpawnParamsObjName));
    com::OleCheck(dialog->SetRecordXML(Params.xml()));
    // The flag may still be set from an earlier round, so it is cleared right before showing;
    // NotifyEvent sets it while the dialog is open.
    FParamsConfirmed = false;
    std::int32_t result = 0;
    com::OleCheck(dialog->ShowModal(&result));
    const bool confirmed = FParamsConfirmed;
    std::string answer;
    com::OleCheck(dialog->GetRecordXML(&answer));
    const xml::Document answered = xml::LoadXMLDocument(answer);
    const xml::Element values = answered.documentElement();
    // Only the values of the named parameters go on the request.
    for (const std::string& name : names)
        if (values.hasAttribute(name))
            Root.setAttribute(name, values.getAttribute(name));
    // After a cancelled dialog Root may already hold values, but the caller then gives the request
    // up.
    return confirmed;
}

// Has the server create an accounting account from this card and links it here. The new link is
// put in the card's store and reaches the server when the card is saved.
void TOrgAccountDocumentForm::actSpawnAccExecute(vcl::TObject*)
{
    Validate();
    xml::Document doc;
    xml::Element root = doc.appendChild(doc.createElement(AccountingActionRefName));
    root.setAttribute("action", "spawn_account");
    root.setAttribute("ORGACCOUNT_ID", ID());
    // The request carries the card's current input, so changes not yet saved count for the new
    // account.
    FormToXML(root);
    // Each round sends the request and looks at the reply. An account ID above 0 ends the loop
    // with a new link; a list of parameters is put to the user and the same request goes out again
    // with the answers added. A cancelled dialog or a reply with neither ends it too.
    for (;;) {
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), root));
        const xml::Element result = reply.documentElement();
        std::int64_t spawned = -1;
        if (!nucpack::nd::ParseInt64(rtl::Trim(result.getAttribute("ACCACTION_ID")), spawned))
            spawned = -1;
        if (spawned > 0) {
            // The new account must be among the client's accounts before its link is added, or
            // LinkBookKnown would not find its book and the row would stay hidden.
            product::ClientDM().Refresh("ACCOUNT");
            xml::Document rowDoc;
            xml::Element row = rowDoc.appendChild(rowDoc.createElement(SBudgAccounts));
            row.setAttribute("ID", nucpack::Gen_ID64());
            row.setAttribute("ACCOUNT_ID", spawned);
            const int index = strBudgAccount->AddXMLRow(row);
            cdsBudgAccount_->SoftRefresh();
            // A negative index means that no row was added, so there is none to move to.
            if (index >= 0)
                cdsBudgAccount_->GotoBookmark(strBudgAccount->GetRowID(index));
            return;
        }
        const std::vector<xml::Element> params = result.getElementsByTagName("PARAMS");
        // A PARAMS element without children counts as none: with nothing to ask, the same request
        // would just be sent again.
        if (params.empty() || params.front().childNodes().empty())
            throw nucpack::ENError(SNothingSpawned, nucpack::NERR_INPUT);
        if (!AskSpawnParameters(root, params.front()))
            return;
    }
}

KADREF_REGISTER_OBJECT_CLASS(TOrgAccountDocument);

} // namespace accounts
