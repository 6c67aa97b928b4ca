/*
 * Edits one spawn rule held as a single row of an in-memory store. XMLToForm loads the row and
 * sets the controls that are not bound to fields, the change handlers keep dependent fields and
 * pickers in step while the user works, and Validate and FormToXML check the card and write it
 * back. Account number, balance type, analytic kind and the check boxes live in their controls, so
 * both directions have to treat them by hand. Handlers may write to fields only while the dataset
 * is in an editing state, which is what EnsureEditing is for.
 */
#include "books/accounts/SpawnAccountRuleDocument_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/controls/Qzutils.h"
#include "platform/deskpack/ClientUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

namespace {

// A 64-bit field: -1 when empty or not a number.
std::int64_t IdOf(const nucpack::TNField& Field)
{
    if (Field.IsNull())
        return -1;
    // The fallback is -1 and not 0 because 0 is an asset kind of its own in AssetBookOfKind.
    return rtl::StrToInt64Def(rtl::Trim(Field.AsString()), -1);
}

// A looked-up value that does not convert to a number comes back as -1, the same mark for "none"
// that IdOf uses.
std::int64_t LookupId(const char* Store, std::int64_t Id, const char* Field)
{
    return rtl::VarToInt64Def(product::ClientDM().LookupValue(Store, Id, Field), -1);
}

// Asks the store for the record's own ID, so a null answer means the record is not there. Zero and
// the -1 of IdOf are turned down before any lookup.
bool Known(const char* Store, std::int64_t Id)
{
    return Id > 0 && !rtl::VarIsNull(product::ClientDM().LookupValue(Store, Id, "ID"));
}

} // namespace

// Kinds 0 and 4 share the currency book. An empty kind reaches this as -1 and falls to the
// default, so the general ASSET book is offered until a kind is chosen: 1 gives PN, -1 gives
// ASSET.
std::string AssetBookOfKind(std::int64_t Kind)
{
    switch (Kind) {
    case 0:
    case 4: return "CURRENCY";
    case 1: return "PN";
    case 2: return "PAYNOTE";
    case 3: return "FIXASS";
    default: return "ASSET";
    }
}

Tfrm_SpawnAccountRuleDocument::Tfrm_SpawnAccountRuleDocument(vcl::TComponent* AOwner) : TStdDocumentForm(AOwner)
{
    SetName("frm_SpawnAccountRuleDocument");
    SetCaption(SNewSpawnRule);
    SetNewCaption(SNewSpawnRule);
    SetEditCaption(SEditSpawnRule);
    SetBounds(0, 0, 560, 520);

    DataStore = new nucpack::TNDataStore(this);
    DataStore->SetName("DataStore");
    DataStore->SetPacketSize(-1);
    // One table feeds both the store's columns and the dataset's labels, so a field added here
    // gets both. The labels are also seen by the user in messages: Validate builds its text for an
    // empty account number from the label of ACCOUNT_NUMBER.
    const struct {
        const char* Name;
        nucpack::TNFieldType Type;
        int Size;
        const char* Label;
    } fields[] = {
        {"ID", nucpack::ftLargeint, 0, "ID"},
        {"VERSION", nucpack::ftLargeint, 0, "VERSION"},
        {"BUDGET_ID", nucpack::ftLargeint, 0, "Бюджет"},
        {"CAPTION", nucpack::ftString, 100, "Наименование"},
        {"PRIORITY", nucpack::ftInteger, 0, "Приоритет"},
        {"ORGACCTYPE_ID", nucpack::ftLargeint, 0, "Тип счета"},
        {"ORG_ASSETKIND_ID", nucpack::ftLargeint, 0, "Тип актива"},
        {"CURRENCY_NAME", nucpack::ftString, 50, "Валюта"},
        {"BUDGET_FLAG", nucpack::ftInteger, 0, "БЮджетный"},
        {"DISTRIBUTIVE_FLAG", nucpack::ftInteger, 0, "Распорядительный"},
        {"ACCBOOK_ID", nucpack::ftLargeint, 0, "Книга"},
        {"BALANCEACC_ID", nucpack::ftLargeint, 0, "Баланс"},
        {"ACCOUNT_NUMBER", nucpack::ftString, 35, "Маска номера счета"},
        {"BALANCE_TYPE", nucpack::ftInteger, 0, "Признак сальдо"},
        {"OPEN_DATE", nucpack::ftString, 20, "Открыт"},
        {"ACCTYPE_ID", nucpack::ftLargeint, 0, "Тип"},
        {"ANAL_KIND", nucpack::ftInteger, 0, "Классификация"},
        {"ACC_ASSETKIND_ID", nucpack::ftLargeint, 0, "Тип актива"},
        {"ASSET_ID", nucpack::ftLargeint, 0, "Основной актив"},
    };
    for (const auto& f : fields)
        DataStore->AddField(f.Name, f.Type, f.Size);
    // The dataset comes after the store's fields are added, since FieldByName below has to find
    // each of them.
    cds = new nucpack::TNDataSet(this);
    cds->SetName("cds");
    cds->SetDataStore(DataStore);
    for (const auto& f : fields)
        cds->FieldByName(f.Name).SetDisplayLabel(f.Label);
    ds = new vcl::TDataSource(this);
    ds->SetName("ds");
    ds->SetDataSet(cds);

    deskpack::TFormBuilder ui(*this, this);
    product::TClientDM& client = product::ClientDM();
    deskpack::TStdDM& std = deskpack::StdDM();
    // Makes a picker bound to a field: Key names the book's column that goes into the field, Shown
    // the one the user sees, and Lookup the store that turns the first into the second. A picker
    // with a null Lookup has no such store, and Init passes it over.
    const auto ref = [&](const char* Name, const char* Caption, const char* Field, const char* Book, const char* Key,
                         const char* Shown, nucpack::TNDataStore* Lookup, const std::string& Params = {}) {
        auto* edit = ui.Add<deskpack::TDBReferenceEdit>(Name, Caption);
        edit->SetLookupStore(Lookup);
        edit->SetRefName(Book);
        edit->SetKeyFieldName(Key);
        edit->SetResultFieldName(Shown);
        edit->SetRefParams(Params);
        edit->SetDataSource(cds);
        edit->SetDataField(Field);
        return edit;
    };
    edt_Caption = ui.Add<controls::TQzDBEdit>("edt_Caption", "Наименование:");
    edt_Caption->SetDataSource(ds);
    edt_Caption->SetDataField("CAPTION");
    edt_Caption->SetMaxLength(100);
    cmbPripority = ui.Add<controls::TQzDBNumEdit>("cmbPripority", "Приоритет:");
    cmbPripority->SetDataSource(ds);
    cmbPripority->SetDataField("PRIORITY");
    cmbPripority->SetDecimals(0);
    cmbPripority->SetMinValue(0);
    cmbPripority->SetMaxValue(99);

    gbx_OrgAccountMask = ui.Add<vcl::TGroupBox>("gbx_OrgAccountMask");
    gbx_OrgAccountMask->SetCaption("Маска счета организации");
    ui.On(gbx_OrgAccountMask);
    cmb_OrgAccType =
        ref("cmb_OrgAccType", "Тип счета:", "ORGACCTYPE_ID", "ORGACCTYPE", "ID", "CAPTION", &std.OrgAccType());
    cmb_OrgAssetKind = ref("cmb_OrgAssetKind", "Тип актива:", "ORG_ASSETKIND_ID", "ASSETKIND", "ID", "CAPTION",
                           &std.AssetKind(), "SHOW_ZERO_REF");
    // The rule keeps the currency by NAME, not by ID, so key and shown text are the same column
    // here.
    cmb_Currency = ref("cmb_Currency", "Валюта:", "CURRENCY_NAME", "CURRENCY", "NAME", "NAME", &client.Currencies());
    cbx_Budget = ui.CheckBox("cbx_Budget", "Бюджетный");
    cbx_Distributive = ui.CheckBox("cbx_Distributive", "Распорядительный");

    ui.On(this);
    gbx_AccountRules = ui.Add<vcl::TGroupBox>("gbx_AccountRules");
    gbx_AccountRules->SetCaption("Шаблон для формирования счета");
    ui.On(gbx_AccountRules);
    cmb_AccBook = ref("cmb_AccBook", "Книга:", "ACCBOOK_ID", "ACCBOOK", "ID", "CAPTION", &client.AccBooks());
    cmb_BalanceAcc = ref("cmb_BalanceAcc", "Баланс:", "BALANCEACC_ID", "BALANCEACC", "ID", "ACCOUNT_NUMBER",
                         &client.Store("BALANCEACC"));
    // Not bound to ACCOUNT_NUMBER: XMLToForm puts the text in and FormToXML reads it back from the
    // edit. The field itself may therefore be out of date while the card is open.
    edt_AccountNumber =
        ui.RefEdit("edt_AccountNumber", "Маска номера счета:", {"ACCOUNTMASK", "CODE", "CODE", "", nullptr});
    edt_AccountNumber->SetTypedText(true);
    // The order of the items is part of the data: the index is 1 minus BALANCE_TYPE, so 1, 0 and
    // -1 stand at indexes 0, 1 and 2. Moving an item would change the meaning of saved rules.
    cmbBalanceType = ui.Combo("cmbBalanceType", "Признак сальдо:", {"Активный", "Активно-Пассивный", "Пассивный"});
    cmb_OpenDate = ref("cmb_OpenDate", "Открыт:", "OPEN_DATE", "DATEREF", "CODE", "CAPTION", nullptr);
    cmb_AccType = ref("cmb_AccType", "Тип:", "ACCTYPE_ID", "ACCTYPE", "ID", "CAPTION", &client.Store("ACCTYPE"));
    // Here the index is ANAL_KIND itself, 0 to 3. The checks for kind < 4 further down match these
    // four items and must grow with them.
    cmbAnalKind = ui.Combo("cmbAnalKind", "Бюджетная классификация:", {"Нет", "Доходы", "Расходы", "Источники"});
    NotAssets = ui.CheckBox("NotAssets", "классификация по активам");
    cmb_AccAssetKind =
        ref("cmb_AccAssetKind", "Тип актива:", "ACC_ASSETKIND_ID", "ASSETKIND", "ID", "CAPTION", &std.AssetKind());
    cmb_AccAsset = ref("cmb_AccAsset", "Основной актив:", "ASSET_ID", "ASSET", "ID", "NAME", nullptr);

    cbx_Budget->OnClick = deskpack::Bind(this, &Tfrm_SpawnAccountRuleDocument::cbx_BudgetClick);
    NotAssets->OnClick = deskpack::Bind(this, &Tfrm_SpawnAccountRuleDocument::NotAssetsClick);
    cmb_BalanceAcc->OnCloseOK = deskpack::BindShowingErrors(this, &Tfrm_SpawnAccountRuleDocument::cmb_BalanceAccClick);
    // These handlers sit on the fields and not on the pickers, so they also answer to values set
    // by code, such as the account type filled in by cmb_BalanceAccClick.
    Fld("ACCBOOK_ID").OnChange = [this](nucpack::TNField* f) { cdsACCBOOK_IDChange(f); };
    Fld("ACCTYPE_ID").OnChange = [this](nucpack::TNField* f) { cdsACCTYPE_IDChange(f); };
    Fld("BALANCE_TYPE").OnChange = [this](nucpack::TNField* f) { cdsBALANCE_TYPEChange(f); };
    Fld("ACC_ASSETKIND_ID").OnChange = [this](nucpack::TNField* f) { cdsACC_ASSETKIND_IDChange(f); };
    Fld("ASSET_ID").OnChange = [this](nucpack::TNField* f) { cdsASSET_IDChange(f); };

    DataStore->Open();
    cds->Open();
}

// Goes through the owned components instead of naming the pickers, so a reference edit added in
// the constructor needs no change here. Stores that are already active are left as they are.
void Tfrm_SpawnAccountRuleDocument::Init(const std::string& RefName, host::IClientObject* Obj)
{
    TStdDocumentForm::Init(RefName, Obj);
    // The pickers show their keys' texts from their stores.
    for (vcl::TComponent* c : deskpack::OwnedComponents(*this))
        if (auto* edit = dynamic_cast<deskpack::TReferenceEdit*>(c))
            if (nucpack::TNDataStore* store = edit->LookupStore(); store && !store->Active())
                store->Open();
}

// Leaves a dataset that is already being edited or inserted alone, so pending input is kept and
// handlers can call this repeatedly.
void Tfrm_SpawnAccountRuleDocument::EnsureEditing()
{
    if (cds->State() == nucpack::TDataSetState::dsBrowse)
        cds->Edit();
}

void Tfrm_SpawnAccountRuleDocument::XMLToForm(xml::Element& Element)
{
    TStdDocumentForm::XMLToForm(Element);
    // Pending input belongs to the row that is about to be thrown away, so it is cancelled before
    // the store is emptied. Clearing first also keeps the store at one row, and FormToXML relies
    // on that by reading row 0.
    if (cds->Active() && cds->State() != nucpack::TDataSetState::dsBrowse)
        cds->Cancel();
    DataStore->Clear();
    DataStore->AddXMLRow(Element);
    if (!cds->Active())
        cds->Open();
    cds->First();
    edt_AccountNumber->SetValue(rtl::Variant(Element.getAttribute("ACCOUNT_NUMBER")),
                                Element.getAttribute("ACCOUNT_NUMBER"));
    // An empty balance type counts as 0 and selects the middle item, index 1.
    const std::int64_t balance = Fld("BALANCE_TYPE").IsNull() ? 0 : Fld("BALANCE_TYPE").AsInteger();
    cmbBalanceType->SetItemIndex(static_cast<int>(1 - balance));
    cbx_Budget->SetChecked(!Fld("BUDGET_FLAG").IsNull() && Fld("BUDGET_FLAG").AsInteger() != 0);
    cbx_Distributive->SetChecked(!Fld("DISTRIBUTIVE_FLAG").IsNull() && Fld("DISTRIBUTIVE_FLAG").AsInteger() != 0);
    // The box has no field of its own and is worked out from the record: kind 0 with asset 15
    // ticks it, kind 0 with no asset does not.
    NotAssets->SetChecked(IdOf(Fld("ACC_ASSETKIND_ID")) > 0 || IdOf(Fld("ASSET_ID")) > 0);
    cmbAnalKind->SetItemIndex(Fld("ANAL_KIND").IsNull() ? 0 : Fld("ANAL_KIND").AsInteger());
    // Comes after the kind is put into the combo box, because a known account type may replace
    // that kind with its own and lock the box.
    ApplyAnalKindLock();
    ApplyAssetBook();
}

void Tfrm_SpawnAccountRuleDocument::FormShow(vcl::TObject* Sender)
{
    TStdDocumentForm::FormShow(Sender);
    // Runs the click handlers once by hand, so that enabled and read-only states agree with the
    // loaded boxes before the user touches them.
    cbx_BudgetClick(cbx_Budget);
    NotAssetsClick(NotAssets);
    if (GetIsNew()) {
        EnsureEditing();
        Fld("BUDGET_FLAG").SetAsInteger(0);
        Fld("DISTRIBUTIVE_FLAG").SetAsInteger(0);
        // A new rule starts with balance type 1, the first item of the combo box, with both flags
        // off.
        Fld("BALANCE_TYPE").SetAsInteger(1);
        cbx_Budget->SetChecked(false);
        cbx_Distributive->SetChecked(false);
        if (cds->State() != nucpack::TDataSetState::dsBrowse) {
            // A new card is still mostly empty, so this post is made with the required marks taken
            // off. They are put back on the normal path and in the catch block alike; otherwise a
            // failed post would leave the fields without them.
            const controls::Qzutils::TRequiredFieldInfo info = controls::Qzutils::ClearAndGetRequiredFieldInfo(*cds);
            try {
                cds->Post();
            } catch (...) {
                controls::Qzutils::RestoreRequiredField(*cds, info);
                throw;
            }
            controls::Qzutils::RestoreRequiredField(*cds, info);
        }
    }
    EnsureEditing();
    // The framework's showing again, as the card always did.
    TStdDocumentForm::FormShow(Sender);
}

void Tfrm_SpawnAccountRuleDocument::FormToXML(xml::Element& Element)
{
    TStdDocumentForm::FormToXML(Element);
    // The flags exist in the check boxes until now, so they are written to the fields and posted
    // before the row is copied to the XML.
    EnsureEditing();
    Fld("BUDGET_FLAG").SetAsInteger(cbx_Budget->Checked() ? 1 : 0);
    Fld("DISTRIBUTIVE_FLAG").SetAsInteger(cbx_Distributive->Checked() ? 1 : 0);
    if (cds->State() != nucpack::TDataSetState::dsBrowse)
        cds->Post();
    if (DataStore->GetRecordCount() > 0)
        DataStore->GetXMLRow(0, Element);
    // From here on attributes replace what the row has just written, so these lines must stay
    // below GetXMLRow. The budget is the current one, whatever the record was loaded with.
    Element.setAttribute("ACCOUNT_NUMBER", edt_AccountNumber->Text());
    Element.setAttribute("BUDGET_ID", std::to_string(deskpack::SysDM().CurrentBudgetID()));
    // The reverse of the loading rule: index 2 is saved as 1 - 2 = -1.
    Element.setAttribute("BALANCE_TYPE", std::to_string(1 - cmbBalanceType->ItemIndex()));
    // With the box off, kind and asset are saved empty even if the fields still hold values; the
    // fields themselves are not cleared.
    if (!NotAssets->Checked()) {
        Element.setAttribute("ACC_ASSETKIND_ID", "");
        Element.setAttribute("ASSET_ID", "");
    }
    Element.setAttribute("ANAL_KIND", std::to_string(cmbAnalKind->ItemIndex()));
}

void Tfrm_SpawnAccountRuleDocument::CheckBookMask()
{
    const std::int64_t book = IdOf(Fld("ACCBOOK_ID"));
    // No book or a book without a mask passes. Validate reports the missing book before it calls
    // this.
    if (book <= 0 || product::ClientDM().LookupText("ACCBOOK", book, "ACCOUNT_EDITMASK").empty())
        return;
    if (cmb_AccBook->CanFocus())
        cmb_AccBook->SetFocus();
    throw nucpack::ENError(SMaskedBooksUnsupported, nucpack::NERR_INPUT);
}

void Tfrm_SpawnAccountRuleDocument::Validate()
{
    TStdDocumentForm::Validate();
    // Posts first, so that the checks below see the input that was still pending in the dataset.
    if (cds->State() != nucpack::TDataSetState::dsBrowse)
        cds->Post();
    // 1.
    deskpack::RequireField(&Fld("CAPTION"), true);
    deskpack::RequireField(&Fld("ACCBOOK_ID"), true);
    deskpack::RequireField(&Fld("BALANCEACC_ID"), true);
    // A book with a mask may have stayed in the field after its refusal.
    CheckBookMask();
    // 2.
    if (edt_AccountNumber->Text().empty()) {
        if (edt_AccountNumber->CanFocus())
            edt_AccountNumber->SetFocus();
        throw nucpack::ENError(std::string(SFillField) + "\"" + Fld("ACCOUNT_NUMBER").DisplayLabel() + "\".",
                               nucpack::NERR_INPUT);
    }
    // 3.
    deskpack::RequireField(&Fld("OPEN_DATE"), true);
    // The post above left the dataset browsing, so it is put back into editing for further input.
    EnsureEditing();
}

void Tfrm_SpawnAccountRuleDocument::cbx_BudgetClick(vcl::TObject*)
{
    // A rule can be distributive only if it is a budget one, so dropping the budget mark drops the
    // other with it before the box is disabled.
    if (!cbx_Budget->Checked())
        cbx_Distributive->SetChecked(false);
    cbx_Distributive->SetEnabled(cbx_Budget->Checked());
}

void Tfrm_SpawnAccountRuleDocument::NotAssetsClick(vcl::TObject*)
{
    const bool free = NotAssets->Checked();
    // Turning the box off locks the two pickers but keeps their values, so ticking it again brings
    // the same choice back.
    cmb_AccAssetKind->SetReadOnly(!free);
    cmb_AccAsset->SetReadOnly(!free);
}

void Tfrm_SpawnAccountRuleDocument::cdsACCBOOK_IDChange(nucpack::TNField*)
{
    // 1.
    const std::int64_t book = IdOf(Fld("ACCBOOK_ID"));
    // Without a book the balance accounts of all plans are offered, and the account already chosen
    // stays.
    if (book <= 0) {
        cmb_BalanceAcc->SetRefParams("");
        return;
    }
    // 2., 3.
    const bool found = Known("ACCBOOK", book);
    if (!found) {
        cmb_BalanceAcc->SetRefParams("");
    } else {
        const std::string plan = product::ClientDM().LookupText("ACCBOOK", book, "ACCPLAN_ID");
        // Limits the balance account picker to the chart of accounts of the chosen book.
        cmb_BalanceAcc->SetRefParams(rtl::CallParamsText({{"ACCPLAN_ID", plan}}));
        // The exception skips steps 4 and 5, so balance account and asset keep their earlier
        // values after a refusal.
        if (!product::ClientDM().LookupText("ACCBOOK", book, "ACCOUNT_EDITMASK").empty())
            throw nucpack::ENError(SMaskedBooksUnsupported, nucpack::NERR_INPUT);
        // 4.
        const std::int64_t balance = IdOf(Fld("BALANCEACC_ID"));
        // A balance account survives a change of book only if it is known and on the same plan:
        // with a book of plan 3, an account of plan 5 is cleared. Plans are compared as text.
        if (balance > 0 && (!Known("BALANCEACC", balance) ||
                            product::ClientDM().LookupText("BALANCEACC", balance, "ACCPLAN_ID") != plan)) {
            EnsureEditing();
            Fld("BALANCEACC_ID").Clear();
        }
    }
    // 5.
    if (NotAssets->Checked() && found) {
        EnsureEditing();
        // The kind is set before the asset. Zero is a real kind and not null, so cdsASSET_IDChange
        // finds it filled and leaves it alone when the book's currency goes in.
        Fld("ACC_ASSETKIND_ID").SetAsLargeInt(0);
        Fld("ASSET_ID").SetAsLargeInt(LookupId("ACCBOOK", book, "CURRENCY_ID"));
    }
}

void Tfrm_SpawnAccountRuleDocument::cmb_BalanceAccClick(vcl::TObject*)
{
    const std::int64_t balance = IdOf(Fld("BALANCEACC_ID"));
    // An unknown balance account has nothing to copy from, so the template stays as it was.
    if (!Known("BALANCEACC", balance))
        return;
    product::TClientDM& client = product::ClientDM();
    EnsureEditing();
    // The change handler of the field moves the combo box, so the box is not set here.
    Fld("BALANCE_TYPE").SetAsInteger(static_cast<int>(LookupId("BALANCEACC", balance, "BALANCE_TYPE")));
    const std::int64_t kind = LookupId("BALANCEACC", balance, "ANAL_KIND");
    // The account type must be set after this. Its handler may put the type's own kind over the
    // account's: with kind 2 on the account and 1 on a known type other than 8, the box ends at 1
    // and is locked.
    if (kind >= 0 && kind < 4)
        cmbAnalKind->SetItemIndex(static_cast<int>(kind));
    const std::string type = client.LookupText("BALANCEACC", balance, "ACCTYPE_ID");
    Fld("ACCTYPE_ID").SetAsLargeInt(type.empty() ? 0 : rtl::StrToInt64Def(type, 0));
}

void Tfrm_SpawnAccountRuleDocument::ApplyAnalKindLock()
{
    const std::int64_t type = IdOf(Fld("ACCTYPE_ID"));
    // Without a type the kind is the user's choice, so a lock left by an earlier type is lifted.
    if (type <= 0) {
        cmbAnalKind->SetEnabled(true);
        return;
    }
    // For a type the store does not know, kind and lock both stay as they are.
    if (!Known("ACCTYPE", type))
        return;
    if (type == 8) {
        cmbAnalKind->SetEnabled(true);
        return;
    }
    const std::int64_t kind = LookupId("ACCTYPE", type, "ANAL_KIND");
    if (kind >= 0 && kind < 4)
        cmbAnalKind->SetItemIndex(static_cast<int>(kind));
    // The box is locked even when the type's kind lies outside 0 to 3; it then keeps the item it
    // had.
    cmbAnalKind->SetEnabled(false);
}

void Tfrm_SpawnAccountRuleDocument::cdsACCTYPE_IDChange(nucpack::TNField*)
{
    ApplyAnalKindLock();
}

void Tfrm_SpawnAccountRuleDocument::cdsBALANCE_TYPEChange(nucpack::TNField*)
{
    // Keeps the combo box in step when the field is set by code; null is shown like 0.
    const int balance = Fld("BALANCE_TYPE").IsNull() ? 0 : Fld("BALANCE_TYPE").AsInteger();
    cmbBalanceType->SetItemIndex(1 - balance);
}

void Tfrm_SpawnAccountRuleDocument::ApplyAssetBook()
{
    cmb_AccAsset->SetRefName(AssetBookOfKind(IdOf(Fld("ACC_ASSETKIND_ID"))));
}

void Tfrm_SpawnAccountRuleDocument::cdsACC_ASSETKIND_IDChange(nucpack::TNField*)
{
    // Set while cdsASSET_IDChange fills in the kind from the asset. The asset is then the source
    // of the kind and is not to be checked against it.
    if (FSettingAssetKind)
        return;
    ApplyAssetBook();
    const std::int64_t asset = IdOf(Fld("ASSET_ID"));
    // An asset that does not fit the new kind is cleared: one of kind 1 stays when the field
    // becomes 1 and goes when it becomes 3.
    if (asset > 0 && product::ClientDM().GetAssetKind(asset) != IdOf(Fld("ACC_ASSETKIND_ID"))) {
        EnsureEditing();
        Fld("ASSET_ID").Clear();
    }
}

void Tfrm_SpawnAccountRuleDocument::cdsASSET_IDChange(nucpack::TNField*)
{
    // Fills in a missing kind only; one that is already there, 0 included, is never overwritten
    // from the asset.
    if (!Fld("ACC_ASSETKIND_ID").IsNull())
        return;
    const std::int64_t asset = IdOf(Fld("ASSET_ID"));
    if (asset <= 0)
        return;
    FSettingAssetKind = true;
    // The destructor lowers the flag on every way out, an exception included. A flag left up would
    // switch off the kind handler for the rest of the form's life.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FSettingAssetKind};
    EnsureEditing();
    Fld("ACC_ASSETKIND_ID").SetAsLargeInt(product::ClientDM().GetAssetKind(asset));
}

KADREF_REGISTER_OBJECT_CLASS(TSpawnAccountRuleDocument);
// The list module registers the same reference name, so the name has to be changed in both places
// together.
KADREF_REGISTER_REFERENCE_NAME("SPAWN_ACC_RULE", "SpawnAccountRuleDocument");

} // namespace accounts
