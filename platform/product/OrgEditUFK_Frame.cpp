/*
 * Keeps an organization, its personal account and the bank account a payment goes to consistent
 * with each other in one data set record, and shows them in bound edits. Init has to come first:
 * it records the field names, binds the edits and links the frame to the data set. From then on a
 * picked id is normally written to its field, the data set reports the change to DataEvent, and
 * the Take methods look the id up in the stores and write the dependent fields through Put. FGuard
 * marks the frame's own writes, so these do not start another round, and FLastOrgId tells a new
 * organization from the same one written again.
 */
#include "platform/product/OrgEditUFK_Frame.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/StdDM.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace product {

namespace {

// The column of the labels, of the edits and of the right-hand half.
constexpr int kLabelLeft = 8;
constexpr int kEditLeft = 120;
constexpr int kEditWidth = 250;
constexpr int kRightLabelLeft = 390;
constexpr int kRightEditLeft = 500;
constexpr int kRightEditWidth = 200;
constexpr int kRowHeight = 24;
constexpr int kEditHeight = 21;

// Rows are 24 apart after a top margin of 4, so row 0 starts at 4 and row 3 at 4 + 3 * 24 = 76.
int RowTop(int Row)
{
    return 4 + Row * kRowHeight;
}

// The text of a store row's field ("" for no row or no field).
std::string RowText(nucpack::TNDataStore& Store, int Row, const char* FieldName)
{
    const int field = Store.GetFieldIndex(FieldName);
    // A row of -1 is an ordinary argument: callers pass a failed lookup straight on, and the empty
    // text then clears the field it is written to.
    return Row < 0 || field < 0 ? std::string() : Store.GetAsString(Row, field);
}

// Blank or non-numeric text gives 0, which stands for "no id" throughout the frame.
std::int64_t RowId(nucpack::TNDataStore& Store, int Row, const char* FieldName)
{
    return rtl::StrToInt64Def(rtl::Trim(RowText(Store, Row, FieldName)), 0);
}

// Opens the store on first use, so a lookup does not depend on Init having opened that store.
nucpack::TNDataStore& Opened(nucpack::TNDataStore& Store)
{
    if (!Store.Active())
        Store.Open();
    return Store;
}

int FindRow(nucpack::TNDataStore& Store, const char* FieldName, const rtl::Variant& Value)
{
    return deskpack::FindStoreRow(Opened(Store), FieldName, Value);
}

// An id of 0 gives -1 without a search, so an empty reference never matches a row.
int FindById(nucpack::TNDataStore& Store, std::int64_t Id)
{
    return Id == 0 ? -1 : FindRow(Store, "ID", rtl::Variant(static_cast<long long>(Id)));
}

// Counts the frame's own writes, so that they do not come back as changes.
class TGuard {
public:
    // A counter rather than a flag, because guards nest: TakePersonalAccount raises it to 1,
    // TakeReceiverAccount inside it to 2, and on return it is 1 again, still guarding the writes
    // that follow.
    explicit TGuard(int& Counter) : FCounter(Counter) { ++FCounter; }
    // Running in the destructor, the decrement also happens when a write throws; otherwise the
    // frame would ignore field changes from then on.
    ~TGuard() { --FCounter; }
    // A copy would decrement twice for a single increment.
    TGuard(const TGuard&) = delete;
    TGuard& operator=(const TGuard&) = delete;

private:
    int& FCounter;
};

} // namespace

Tfr_OrgEditUFK::Tfr_OrgEditUFK(vcl::TComponent* AOwner) : TStdFrame(AOwner)
{
    SetName("fr_OrgEditUFK");
    // Comes to 500 + 200 + 8 = 708 wide and 172 + 21 + 4 = 197 high, which takes in row 7, where
    // the hidden receiver's account lies.
    SetBounds(0, 0, kRightEditLeft + kRightEditWidth + 8, RowTop(7) + kEditHeight + 4);
    const auto label = [&](vcl::TWinControl* parent, const char* name, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(parent);
        l->SetCaption(caption);
        // The width of 120 - 8 - 4 = 108 suits both halves: labels end at 116 before the edits at
        // 120, and at 498 before the right-hand edits at 500.
        l->SetBounds(left, top + 3, kEditLeft - kLabelLeft - 4, 13);
        return l;
    };
    const auto place = [&](vcl::TControl* control, vcl::TWinControl* parent, const char* name, int left, int top,
                           int width) {
        control->SetName(name);
        control->SetParent(parent);
        control->SetBounds(left, top, width, kEditHeight);
    };
    const auto dbEdit = [&](vcl::TWinControl* parent, const char* name, int left, int top, int width) {
        auto* e = new controls::TQzDBEdit(this);
        place(e, parent, name, left, top, width);
        e->SetText("");
        return e;
    };
    // The key field is what the edit keeps and the result field is what it shows. They differ for
    // edtAccount, which keeps ID and shows ACCOUNT_NUMBER; the other reference edits use one field
    // for both.
    const auto refEdit = [&](const char* name, const char* refName, const char* keyField, const char* resultField,
                             int left, int top, int width) {
        auto* e = new deskpack::TDBReferenceEdit(this);
        place(e, this, name, left, top, width);
        e->SetText("");
        e->SetRefName(refName);
        e->SetKeyFieldName(keyField);
        e->SetResultFieldName(resultField);
        e->Button()->SetName(std::string(name) + "_btn");
        return e;
    };
    const auto button = [&](const char* name, const char* hint, int left, int top) {
        auto* b = new vcl::TSpeedButton(this);
        place(b, this, name, left, top, kEditHeight);
        b->SetHint(hint);
        return b;
    };

    // The organization.
    lblINN = label(this, "lblINN", "ИНН:", kLabelLeft, RowTop(0));
    // The edit is 250 - 21 - 2 = 227 wide and ends at 347, which leaves a gap of 2 before the
    // local organization button at 349.
    edtINN = refEdit("edtINN", "ORG", "TAXCODE", "TAXCODE", kEditLeft, RowTop(0), kEditWidth - kEditHeight - 2);
    edtINN->SetLookupStore(&OrgStore());
    edtINN->SetHint("Организация по ИНН");
    edtINN->OnRefToEdit = [this](deskpack::TReferenceEdit* s, host::IReference* r, bool& h) {
        edtINNRefToEdit(s, r, h);
    };
    edtINN->Button()->OnClick = [this](vcl::TObject* s) { edtINNButtonClick(s); };
    btnLocalOrg =
        button("btnLocalOrg", "Выбрать из локальных организаций", kEditLeft + kEditWidth - kEditHeight, RowTop(0));
    btnLocalOrg->OnClick = [this](vcl::TObject* s) { btnLocalOrgClick(s); };
    lblKPP = label(this, "lblKPP", "КПП:", kRightLabelLeft, RowTop(0));
    edtKPP = dbEdit(this, "edtKPP", kRightEditLeft, RowTop(0), kRightEditWidth);
    lblName = label(this, "lblName", "Организация:", kLabelLeft, RowTop(1));
    edtName = dbEdit(this, "edtName", kEditLeft, RowTop(1), kRightEditLeft + kRightEditWidth - kEditLeft);
    edtName->SetAutoTrim(false);

    // Its territory code.
    pnlOKATO = new vcl::TPanel(this);
    pnlOKATO->SetName("pnlOKATO");
    pnlOKATO->SetParent(this);
    // The panel starts at the frame's left edge, so its children use the same column constants as
    // controls placed directly on the frame; only their top is counted from the panel.
    pnlOKATO->SetBounds(0, RowTop(2), kEditLeft + kEditWidth, kRowHeight);
    lblOKATO = label(pnlOKATO, "lblOKATO", "ОКАТО:", kLabelLeft, 0);
    edtOKATO = dbEdit(pnlOKATO, "edtOKATO", kEditLeft, 0, kEditWidth);

    // Its personal account and the treasury body keeping it.
    lblAccount = label(this, "lblAccount", "Счет:", kLabelLeft, RowTop(3));
    edtAccount =
        refEdit("edtAccount", "ORGACCOUNT", "ID", "ACCOUNT_NUMBER", kEditLeft, RowTop(3), kEditWidth - kEditHeight - 2);
    edtAccount->SetLookupStore(&deskpack::StdDM().OrgAccount());
    edtAccount->Button()->OnClick = [this](vcl::TObject* s) { edtAccountButtonClick(s); };
    edtAccount->OnRefToEdit = [this](deskpack::TReferenceEdit* s, host::IReference* r, bool& h) {
        edtAccountRefToEdit(s, r, h);
    };
    btnLocalOrgAccount = button("btnLocalOrgAccount", "Выбрать из счетов локальных организаций",
                                kEditLeft + kEditWidth - kEditHeight, RowTop(3));
    btnLocalOrgAccount->OnClick = [this](vcl::TObject* s) { btnLocalOrgAccountClick(s); };
    pnlUFK = new vcl::TPanel(this);
    pnlUFK->SetName("pnlUFK");
    pnlUFK->SetParent(this);
    pnlUFK->SetBounds(0, RowTop(4), kEditLeft + kEditWidth, kRowHeight);
    lblUFKName = label(pnlUFK, "lblUFKName", "УФК:", kLabelLeft, 0);
    edtUFKName = dbEdit(pnlUFK, "edtUFKName", kEditLeft, 0, kEditWidth);
    // Filled only from the chosen personal account, and only while SetFillUFKName is on.
    edtUFKName->SetReadOnly(true);

    // The bank of the account the payment goes to: it follows the accounts.
    lblBIC = label(this, "lblBIC", "БИК:", kRightLabelLeft, RowTop(3));
    edtBIC = refEdit("edtBIC", "BANK", "BIC", "BIC", kRightEditLeft, RowTop(3), kRightEditWidth);
    edtBIC->SetLookupStore(&deskpack::StdDM().Bank());
    edtBIC->SetReadOnly(true);
    lblCorAccount = label(this, "lblCorAccount", "Корр. счет:", kRightLabelLeft, RowTop(4));
    edtCorAccount = dbEdit(this, "edtCorAccount", kRightEditLeft, RowTop(4), kRightEditWidth);
    edtCorAccount->SetReadOnly(true);
    lblBankName = label(this, "lblBankName", "Банк:", kRightLabelLeft, RowTop(5));
    edtBankName = dbEdit(this, "edtBankName", kRightEditLeft, RowTop(5), kRightEditWidth);
    edtBankName->SetReadOnly(true);
    lblFilial = label(this, "lblFilial", "Филиал:", kRightLabelLeft, RowTop(6));
    edtFilial = dbEdit(this, "edtFilial", kRightEditLeft, RowTop(6), kRightEditWidth);
    edtFilial->SetReadOnly(true);

    // The receiver's account itself: shown by owners that let it be chosen
    // or typed apart from the personal account.
    lblRecAccount = label(this, "lblRecAccount", "Счет в банке:", kRightLabelLeft, RowTop(7));
    edtRecAccount = refEdit("edtRecAccount", "ORGACCOUNT", "ACCOUNT_NUMBER", "ACCOUNT_NUMBER", kRightEditLeft,
                            RowTop(7), kRightEditWidth);
    // These types are fixed for this edit; the list given to SetAllowedAccountTypes goes to
    // edtAccount's picker and to the automatic choice in OrgChanged.
    edtRecAccount->SetRefParams(rtl::CallParamsText({{"ACC_Types", "2,4"}}));
    edtRecAccount->OnRefToEdit = [this](deskpack::TReferenceEdit* s, host::IReference* r, bool& h) {
        edtRecAccountRefToEdit(s, r, h);
    };
    edtRecAccount->OnChange = [this](vcl::TObject* s) { edtRecAccountChange(s); };
    edtRecAccount->SetReadOnly(true);
    // An owner that wants the account entered here has to lift the read-only state, enable the
    // edit, and show both it and its label.
    edtRecAccount->SetEnabled(false);
    edtRecAccount->SetVisible(false);
    lblRecAccount->SetVisible(false);
}

Tfr_OrgEditUFK::~Tfr_OrgEditUFK()
{
    // The data set may outlive the frame and must not go on notifying a destroyed link.
    if (FDataSet)
        FDataSet->RemoveLink(this);
}

// May be called again for another data set: the old link is dropped, the names are replaced and
// the edits are bound anew. The link is added after the binding, so events raised while binding do
// not reach DataEvent.
void Tfr_OrgEditUFK::Init(host::IClientObject* Obj, vcl::TDataSource* DataSource, const std::string& OrgIdField,
                          const std::string& TaxCodeField, const std::string& NameField, const std::string& KppField,
                          const std::string& OkatoField, const std::string& FaceAccIdField,
                          const std::string& AccIdField, const std::string& FaceAccField, const std::string& BicField,
                          const std::string& CorAccountField, const std::string& BankNameField,
                          const std::string& FilialNameField, const std::string& FilialCodeField,
                          const std::string& UfkAccIdField, const std::string& UfkAccountField,
                          const std::string& UfkNameField, const std::string& AccountField,
                          const std::string& BankIdField, bool LockRequisites, int OrgRoleMask)
{
    FObj = Obj;
    // The order has to match the index constants (fOrgId, fTaxCode and so on), since Field reads
    // FFields by them. An empty name means the owner does not keep that value, and writes to it
    // are skipped.
    FFields = {OrgIdField,      TaxCodeField,  NameField,       KppField,        OkatoField,    FaceAccIdField,
               AccIdField,      FaceAccField,  BicField,        CorAccountField, BankNameField, FilialNameField,
               FilialCodeField, UfkAccIdField, UfkAccountField, UfkNameField,    AccountField,  BankIdField};
    FOrgRoleMask = OrgRoleMask;
    // Has to happen before FDataSet is overwritten, because the destructor can only unlink the
    // data set held at that time.
    if (FDataSet)
        FDataSet->RemoveLink(this);
    FDataSource = DataSource;
    // With no data source, or a data set of another class, FDataSet stays null: Field then finds
    // nothing and Put does nothing.
    FDataSet = DataSource ? dynamic_cast<nucpack::TNDataSet*>(DataSource->DataSet()) : nullptr;

    // The books the edits show their keys' texts from.
    Opened(OrgStore());
    Opened(deskpack::StdDM().OrgAccount());
    Opened(deskpack::StdDM().Bank());
    // OpenPicker takes the client object back from the edit and reports an error when there is
    // none.
    for (deskpack::TReferenceEdit* edit :
         {static_cast<deskpack::TReferenceEdit*>(edtINN), static_cast<deskpack::TReferenceEdit*>(edtAccount),
          static_cast<deskpack::TReferenceEdit*>(edtBIC), static_cast<deskpack::TReferenceEdit*>(edtRecAccount)})
        edit->SetClientObject(Obj);
    // Reference edits are bound to the data set itself, while the plain edits below take the data
    // source. A result of -1 means that no second field keeps the shown text.
    const auto bindRef = [&](deskpack::TDBReferenceEdit* edit, int key, int result) {
        edit->SetDataSource(FDataSet);
        edit->SetDataField(FFields[key]);
        if (result >= 0)
            edit->SetResultDataField(FFields[result]);
    };
    bindRef(edtINN, fTaxCode, -1);
    bindRef(edtAccount, fFaceAccId, fFaceAcc);
    bindRef(edtBIC, fBic, -1);
    bindRef(edtRecAccount, fAccount, -1);
    const auto bind = [&](controls::TQzDBEdit* edit, int field) {
        edit->SetDataSource(DataSource);
        edit->SetDataField(FFields[field]);
    };
    bind(edtKPP, fKpp);
    bind(edtName, fName);
    bind(edtOKATO, fOkato);
    bind(edtUFKName, fUfkName);
    bind(edtCorAccount, fCorAccount);
    bind(edtBankName, fBankName);
    bind(edtFilial, fFilialName);
    // The lock covers the name and the KPP only; the tax code and the territory code are left as
    // they are.
    edtName->SetReadOnly(LockRequisites);
    edtKPP->SetReadOnly(LockRequisites);

    if (FDataSet) {
        FDataSet->AddLink(this);
        // Starting from the stored organization keeps a repeated write of the same id from
        // counting as a change and clearing the record's accounts.
        FLastOrgId = FieldId(fOrgId);
        if (FDataSet->Active())
            ShowStoredAccount();
    }
}

void Tfr_OrgEditUFK::SetReadOnly(bool Value)
{
    TStdFrame::SetReadOnly(Value);
    // Each button needs both its own permission and an editable frame. The permission setters
    // apply the same test, so the calls may come in either order.
    btnLocalOrg->SetEnabled(!Value && FLocalOrgBtn);
    btnLocalOrgAccount->SetEnabled(!Value && FLocalOrgAccountBtn);
}

// Has two effects: the account picker is no longer narrowed to the chosen organization, and an
// account of another owner no longer replaces that organization. The current record is not
// recalculated.
void Tfr_OrgEditUFK::SetAllowNearAccounts(bool Value)
{
    FAllowNearAccounts = Value;
}

// An empty list turns off both the type filter of the account picker and the automatic choice of a
// sole account.
void Tfr_OrgEditUFK::SetAllowedAccountTypes(const std::vector<int>& Types)
{
    FAccountTypes = Types;
}

void Tfr_OrgEditUFK::SetLocalOrgBtnEnabled(bool Value)
{
    FLocalOrgBtn = Value;
    btnLocalOrg->SetEnabled(Value && !GetReadOnly());
}

void Tfr_OrgEditUFK::SetLocalOrgAccountBtnEnabled(bool Value)
{
    FLocalOrgAccountBtn = Value;
    btnLocalOrgAccount->SetEnabled(Value && !GetReadOnly());
}

// While this is off, the three UFK fields are neither filled nor cleared by the frame.
void Tfr_OrgEditUFK::SetFillUFKName(bool Value)
{
    FFillUFKName = Value;
}

// Governs clearing when the organization changes, is emptied or is taken from the local ones.
// Emptying the personal account clears the accounts whatever this says.
void Tfr_OrgEditUFK::SetClearAccountsOnOrgChange(bool Value)
{
    FClearAccounts = Value;
}

// ---- the kept fields

nucpack::TNField* Tfr_OrgEditUFK::Field(int Index) const
{
    // Null is a normal result, for an unbound frame or a value the owner does not keep, so callers
    // have to test for it.
    if (!FDataSet || FFields[Index].empty())
        return nullptr;
    return FDataSet->FindField(FFields[Index]);
}

std::string Tfr_OrgEditUFK::FieldText(int Index) const
{
    nucpack::TNField* field = Field(Index);
    return field && !field->IsNull() ? field->AsString() : std::string();
}

// Null, blank and non-numeric values all read as 0.
std::int64_t Tfr_OrgEditUFK::FieldId(int Index) const
{
    return rtl::StrToInt64Def(rtl::Trim(FieldText(Index)), 0);
}

void Tfr_OrgEditUFK::EnsureEditing()
{
    if (!FDataSet)
        return;
    // Only a browsing data set is switched; one already being edited or inserted is left alone. An
    // empty one has no row to edit, so a row is appended.
    if (FDataSet->State() == nucpack::TDataSetState::dsBrowse) {
        if (FDataSet->IsEmpty())
            FDataSet->Append();
        else
            FDataSet->Edit();
    }
}

void Tfr_OrgEditUFK::Put(int Index, const std::string& Text)
{
    // The field is looked up before editing starts, so a value that is not kept does not put the
    // record into edit state.
    nucpack::TNField* field = Field(Index);
    if (!field)
        return;
    EnsureEditing();
    // Empty text is stored as null, not as an empty string.
    if (Text.empty())
        field->Clear();
    else
        field->SetAsString(Text);
}

void Tfr_OrgEditUFK::PutId(int Index, std::int64_t Id)
{
    // An id of 45 is written as "45", and 0 clears the field.
    Put(Index, Id == 0 ? std::string() : std::to_string(Id));
}

// ---- following the fields

void Tfr_OrgEditUFK::DataEvent(nucpack::TNDataSet&, nucpack::TDataEvent Event, nucpack::TNField* EventField)
{
    using nucpack::TDataEvent;
    // Such events can arrive during the frame's own writes, and FLastOrgId must not move then. In
    // OrgChanged the field already holds the new id; refreshing FLastOrgId from it before the
    // comparison would make the new organization look unchanged and leave the old accounts in
    // place.
    if (Event == TDataEvent::deDataSetChange || Event == TDataEvent::deDataSetScroll ||
        (Event == TDataEvent::deRecordChange && !EventField)) {
        // Another record (or the whole row anew): nothing to fill.
        if (FGuard == 0)
            FLastOrgId = FieldId(fOrgId);
        ShowStoredAccount();
        return;
    }
    if (Event != TDataEvent::deFieldChange || !EventField || FGuard > 0)
        return;
    // EventField is not null here, so a value without a field, for which Field gives null, matches
    // no branch.
    const auto is = [&](int index) { return EventField == Field(index); };
    if (is(fOrgId)) {
        OrgChanged();
    } else if (is(fTaxCode)) {
        // Only an emptied tax code acts, and it drops the whole receiver; typing another code does
        // not look up an organization.
        if (FieldText(fTaxCode).empty())
            ClearReceiver();
    } else if (is(fFaceAccId)) {
        // An emptied id is passed on as 0, which makes TakePersonalAccount clear the accounts.
        TakePersonalAccount(FieldId(fFaceAccId));
    } else if (is(fAccId)) {
        // An emptied id does nothing, so an account number kept without an id survives.
        if (const std::int64_t id = FieldId(fAccId))
            TakeReceiverAccount(id);
    } else if (is(fBic)) {
        // TakeBankByBic has no guard of its own and relies on this one.
        TGuard guard(FGuard);
        TakeBankByBic(rtl::Trim(FieldText(fBic)));
    }
}

void Tfr_OrgEditUFK::ShowStoredAccount()
{
    // A personal account stored without its number shows the number.
    const std::int64_t account = FieldId(fFaceAccId);
    // A number already stored is left as it is, even if the register now holds another.
    if (account == 0 || !FieldText(fFaceAcc).empty())
        return;
    nucpack::TNDataStore& accounts = deskpack::StdDM().OrgAccount();
    if (const int row = FindById(accounts, account); row >= 0)
        edtAccount->SetValue(edtAccount->KeyValue(), RowText(accounts, row, "ACCOUNT_NUMBER"));
}

void Tfr_OrgEditUFK::DataSetDestroying(nucpack::TNDataSet&)
{
    // Once this is null the destructor no longer tries to unlink from a data set that is gone, and
    // Put does nothing.
    FDataSet = nullptr;
}

void Tfr_OrgEditUFK::OrgChanged()
{
    const std::int64_t org = FieldId(fOrgId);
    if (org == 0) {
        ClearReceiver();
        return;
    }
    TGuard guard(FGuard);
    // Runs even for an unchanged organization, so writing the same id again refreshes its name and
    // codes but keeps the accounts. With FLastOrgId at 5, another 5 stops at the comparison below,
    // while a 7 goes on to the accounts.
    TakeOrganization(org);
    if (org == FLastOrgId)
        return;
    // An id missing from the store still counts as a change here. If the accounts are not cleared
    // next, a personal account already present prevents the automatic choice.
    FLastOrgId = org;
    if (FClearAccounts)
        ClearAccounts();
    // An organization with one account of the kinds wanted gets it at once.
    if (!FAccountTypes.empty() && FieldId(fFaceAccId) == 0)
        if (const std::int64_t account = deskpack::StdDM().GetOrgAccountIfOrgHasOneAccount(org, FAccountTypes))
            TakePersonalAccount(account);
}

// Callers hold the guard, since writing fOrgId would otherwise lead back to OrgChanged. An
// organization not in the store leaves the fields untouched.
void Tfr_OrgEditUFK::TakeOrganization(std::int64_t OrgId)
{
    nucpack::TNDataStore& orgs = OrgStore();
    const int row = FindById(orgs, OrgId);
    if (row < 0)
        return;
    // Repeats the value when called from OrgChanged, but is needed when the organization comes
    // from the owner of a picked account.
    PutId(fOrgId, OrgId);
    Put(fTaxCode, RowText(orgs, row, "TAXCODE"));
    Put(fName, RowText(orgs, row, "CAPTION"));
    Put(fKpp, RowText(orgs, row, "KPP"));
    Put(fOkato, RowText(orgs, row, "OKATO"));
}

void Tfr_OrgEditUFK::ClearReceiver()
{
    // Without the guard, clearing the organization or the tax code would bring DataEvent back here
    // in the middle of the loop.
    TGuard guard(FGuard);
    for (int index : {fOrgId, fTaxCode, fName, fKpp, fOkato})
        Put(index, {});
    FLastOrgId = 0;
    if (FClearAccounts)
        ClearAccounts();
}

// Callers hold the guard; otherwise emptying fFaceAccId would come back through
// TakePersonalAccount and clear everything again.
void Tfr_OrgEditUFK::ClearAccounts()
{
    for (int index :
         {fFaceAccId, fFaceAcc, fAccId, fAccount, fBic, fCorAccount, fBankName, fBankId, fFilialName, fFilialCode})
        Put(index, {});
    if (FFillUFKName)
        for (int index : {fUfkAccId, fUfkAccount, fUfkName})
            Put(index, {});
}

// Fills everything that follows from a personal account. Say account 10 belongs to organization 3,
// with KEEPERACC_ID 20 and KEEPER_ID 7: the personal account becomes 10, the receiver 3, the
// payment account and bank those of account 20, and the UFK name the caption of organization 7. An
// id of 0 clears the accounts; an unknown one changes nothing.
void Tfr_OrgEditUFK::TakePersonalAccount(std::int64_t AccountId)
{
    TGuard guard(FGuard);
    if (AccountId == 0) {
        ClearAccounts();
        return;
    }
    nucpack::TNDataStore& accounts = deskpack::StdDM().OrgAccount();
    const int row = FindById(accounts, AccountId);
    if (row < 0)
        return;
    PutId(fFaceAccId, AccountId);
    Put(fFaceAcc, RowText(accounts, row, "ACCOUNT_NUMBER"));
    // The account's organization serves as the receiver unless another
    // organization's accounts may serve the one chosen.
    const std::int64_t owner = RowId(accounts, row, "ORG_ID");
    // With organization 5 chosen and an account owned by 3, the receiver becomes 3, but stays 5
    // when near accounts are allowed. An account without an owner leaves the receiver as it is.
    if (owner != 0 && (!FAllowNearAccounts || FieldId(fOrgId) == 0) && owner != FieldId(fOrgId)) {
        TakeOrganization(owner);
        // Keeps a later write of the same organization from counting as a change and clearing the
        // accounts filled here.
        FLastOrgId = owner;
    }
    // The payment goes to the account the personal account is kept on.
    const std::int64_t keeperAccount = RowId(accounts, row, "KEEPERACC_ID");
    const int keeperRow = FindById(accounts, keeperAccount);
    // When the keeper's account is absent or not in the store, the personal account itself
    // receives the payment.
    TakeReceiverAccount(keeperRow >= 0 ? keeperAccount : AccountId);
    if (FFillUFKName) {
        const std::int64_t keeper = RowId(accounts, row, "KEEPER_ID");
        nucpack::TNDataStore& orgs = OrgStore();
        const int keeperOrg = FindById(orgs, keeper);
        // The name comes from KEEPER_ID and the account from KEEPERACC_ID, each looked up
        // separately, so one may be filled while the other is emptied.
        Put(fUfkName, keeperOrg >= 0 ? RowText(orgs, keeperOrg, "CAPTION") : std::string());
        PutId(fUfkAccId, keeperRow >= 0 ? keeperAccount : 0);
        Put(fUfkAccount, keeperRow >= 0 ? RowText(accounts, keeperRow, "ACCOUNT_NUMBER") : std::string());
    }
}

void Tfr_OrgEditUFK::TakeReceiverAccount(std::int64_t AccountId)
{
    // Needed because DataEvent and edtRecAccountRefToEdit call this without a guard, and writing
    // fAccId or fBic would otherwise start DataEvent again.
    TGuard guard(FGuard);
    nucpack::TNDataStore& accounts = deskpack::StdDM().OrgAccount();
    const int row = FindById(accounts, AccountId);
    // An unknown account leaves the previous receiver's account and bank in place.
    if (row < 0)
        return;
    PutId(fAccId, AccountId);
    Put(fAccount, RowText(accounts, row, "ACCOUNT_NUMBER"));
    TakeBankById(RowId(accounts, row, "BANK_ID"));
    TakeFilial(RowId(accounts, row, "FILIAL_ID"));
}

void Tfr_OrgEditUFK::TakeBankById(std::int64_t BankId)
{
    nucpack::TNDataStore& banks = deskpack::StdDM().Bank();
    const int row = FindById(banks, BankId);
    // An id not found in the store is not kept, and the row of -1 empties the three texts below as
    // well. Callers hold the guard, as fBic is a watched field.
    PutId(fBankId, row >= 0 ? BankId : 0);
    Put(fBic, RowText(banks, row, "BIC"));
    Put(fCorAccount, RowText(banks, row, "CORACCOUNT"));
    Put(fBankName, RowText(banks, row, "DESCRIPTION"));
}

// The BIC itself is left as entered; an unknown one empties the bank id, the correspondent account
// and the name.
void Tfr_OrgEditUFK::TakeBankByBic(const std::string& Bic)
{
    nucpack::TNDataStore& banks = deskpack::StdDM().Bank();
    const int row = Bic.empty() ? -1 : FindRow(banks, "BIC", rtl::Variant(Bic));
    PutId(fBankId, RowId(banks, row, "ID"));
    Put(fCorAccount, RowText(banks, row, "CORACCOUNT"));
    Put(fBankName, RowText(banks, row, "DESCRIPTION"));
}

void Tfr_OrgEditUFK::TakeFilial(std::int64_t FilialId)
{
    nucpack::TNDataStore& filials = deskpack::StdDM().Filial();
    // An account without a branch gives -1, which clears the name and code left from the previous
    // account.
    const int row = FindById(filials, FilialId);
    Put(fFilialName, RowText(filials, row, "NAME"));
    Put(fFilialCode, RowText(filials, row, "CODE"));
}

// ---- the pickers

std::string Tfr_OrgEditUFK::AccountPickerParams()
{
    // Works on a local set built from the edit's parameters, so the organization added for one
    // opening does not stay for the next. Types 2 and 4 become "2,4".
    rtl::TCallParams params(edtAccount->RefParams());
    if (!FAccountTypes.empty()) {
        std::string types;
        for (int type : FAccountTypes)
            types += (types.empty() ? "" : ",") + std::to_string(type);
        params.SetValue("ACC_Types", types);
    }
    if (!FAllowNearAccounts)
        if (const std::int64_t org = FieldId(fOrgId))
            params.SetValue("ORG_ID", std::to_string(org));
    return params.Text();
}

std::string Tfr_OrgEditUFK::OrgPickerParams()
{
    rtl::TCallParams params(edtINN->RefParams());
    // A mask of 0 or less adds no role parameter.
    if (FOrgRoleMask > 0)
        params.SetValue("DEFAULTROLEMASK", std::to_string(FOrgRoleMask));
    return params.Text();
}

void Tfr_OrgEditUFK::OpenPicker(deskpack::TReferenceEdit* Edit, const std::string& Params,
                                const rtl::Variant& PreselectId)
{
    if (Edit->ReadOnly())
        return;
    // Errors, including the missing client object, are shown to the user here and do not leave the
    // click handler.
    try {
        host::IClientObject* obj = Edit->ClientObject();
        if (!obj)
            throw rtl::EInvalidOperation("Окно не связано с объектом");
        // Without an id to preselect, the key field name is passed empty too.
        const bool preselect = !rtl::VarIsNull(PreselectId) && !rtl::VarIsClear(PreselectId);
        deskpack::OpenChildReference(obj, Edit->RefName(), Edit->ChildName(), Params, preselect ? "ID" : "",
                                     PreselectId);
    } catch (const std::exception& e) {
        deskpack::ShowException(e);
    }
}

void Tfr_OrgEditUFK::edtINNButtonClick(vcl::TObject*)
{
    const std::int64_t org = FieldId(fOrgId);
    // The edit's own key is the tax code, so the id to preselect has to come from the record.
    OpenPicker(edtINN, OrgPickerParams(), org ? rtl::Variant(static_cast<long long>(org)) : rtl::Variant::Null());
}

void Tfr_OrgEditUFK::edtINNRefToEdit(deskpack::TReferenceEdit*, host::IReference* Reference, bool& Handled)
{
    rtl::Variant id;
    com::OleCheck(Reference->Get_FieldValues("ID", &id));
    const std::int64_t org = rtl::StrToInt64Def(rtl::Trim(rtl::VarToStr(id)), 0);
    // Set before the test for an empty id, so a row without one is also reported as handled.
    Handled = true;
    if (org == 0)
        return;
    // Through the field, as the owner's change would go.
    EnsureEditing();
    // No guard is held on purpose: the write has to reach DataEvent, where OrgChanged fills the
    // requisites and deals with the accounts. If the id has no field there is no such event, and
    // the organization is taken directly.
    if (nucpack::TNField* field = Field(fOrgId))
        field->SetAsLargeInt(org);
    else {
        TGuard guard(FGuard);
        TakeOrganization(org);
    }
}

void Tfr_OrgEditUFK::edtAccountButtonClick(vcl::TObject*)
{
    // This edit is keyed by ID, so its key value can be preselected as it is.
    OpenPicker(edtAccount, AccountPickerParams(), edtAccount->KeyValue());
}

void Tfr_OrgEditUFK::edtAccountRefToEdit(deskpack::TReferenceEdit*, host::IReference* Reference, bool& Handled)
{
    rtl::Variant id;
    com::OleCheck(Reference->Get_FieldValues("ID", &id));
    const std::int64_t account = rtl::StrToInt64Def(rtl::Trim(rtl::VarToStr(id)), 0);
    Handled = true;
    if (account == 0)
        return;
    // Through the field, as the owner's change would go; the account's
    // number is the stored one.
    EnsureEditing();
    // The unguarded write brings DataEvent to TakePersonalAccount, which fills the number, the
    // receiver and the bank. Without a field for the id, the same method is called directly.
    if (nucpack::TNField* field = Field(fFaceAccId))
        field->SetAsLargeInt(account);
    else
        TakePersonalAccount(account);
}

void Tfr_OrgEditUFK::edtRecAccountRefToEdit(deskpack::TReferenceEdit*, host::IReference* Reference, bool& Handled)
{
    rtl::Variant id;
    com::OleCheck(Reference->Get_FieldValues("ID", &id));
    Handled = true;
    // Changes only the receiver's account, its bank and its branch; the personal account stays.
    if (const std::int64_t account = rtl::StrToInt64Def(rtl::Trim(rtl::VarToStr(id)), 0))
        TakeReceiverAccount(account);
}

// Text equal to the stored number is ignored: it is the edit showing its field, and treating it as
// typed would drop the account's id.
void Tfr_OrgEditUFK::edtRecAccountChange(vcl::TObject*)
{
    // Typed text is the receiver's account number; it names no stored account.
    if (FGuard > 0 || !FDataSet || !Field(fAccount) || edtRecAccount->Text() == FieldText(fAccount))
        return;
    // The writes can refresh the edit and raise OnChange again; the handler then returns at once.
    TGuard guard(FGuard);
    Put(fAccount, edtRecAccount->Text());
    Put(fAccId, {});
}

void Tfr_OrgEditUFK::btnLocalOrgClick(vcl::TObject*)
{
    if (GetReadOnly() || !FObj)
        return;
    try {
        // The child name given here is what NotifyEvent later recognizes the window by.
        deskpack::OpenChildReference(FObj, "LOCALORG", LocalOrgChildName);
    } catch (const std::exception& e) {
        deskpack::ShowException(e);
    }
}

void Tfr_OrgEditUFK::btnLocalOrgAccountClick(vcl::TObject*)
{
    if (GetReadOnly() || !FObj)
        return;
    try {
        deskpack::OpenChildReference(FObj, "LOCALORGACCOUNT", LocalOrgAccountChildName);
    } catch (const std::exception& e) {
        deskpack::ShowException(e);
    }
}

void Tfr_OrgEditUFK::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                 bool& Handled)
{
    // The base frame goes first, and an event it has handled is not looked at again.
    TStdFrame::NotifyEvent(Sender, Event, Data, Handled);
    if (Handled || Event != host::EVENT_SAVED || !Sender)
        return;
    const std::string name = deskpack::ObjectName(Sender);
    const bool org = rtl::SameText(name, LocalOrgChildName);
    if (!org && !rtl::SameText(name, LocalOrgAccountChildName))
        return;
    // Set before the read-only test, so a choice made for a read-only frame is consumed without
    // changing the record.
    Handled = true;
    com::ComPtr<host::IReference> ref = com::ComPtr<host::IClientObject>(Sender).As<host::IReference>();
    if (GetReadOnly() || !ref)
        return;
    const auto value = [&](const char* field) {
        rtl::Variant v;
        com::OleCheck(ref->Get_FieldValues(field, &v));
        return rtl::VarIsNull(v) || rtl::VarIsClear(v) ? std::string() : rtl::VarToStr(v);
    };
    // Lets the id fields be emptied below without DataEvent taking that as a removed organization
    // or account and clearing more.
    TGuard guard(FGuard);
    if (org) {
        // A local organization is not in the organizations register.
        const std::string taxCode = value("TAXCODE"), caption = value("CAPTION"), kpp = value("KPP");
        Put(fOrgId, {});
        Put(fOkato, {});
        Put(fTaxCode, taxCode);
        Put(fName, caption);
        Put(fKpp, kpp);
        // Any registered organization chosen afterwards then counts as a change.
        FLastOrgId = 0;
        if (FClearAccounts)
            ClearAccounts();
    } else {
        const std::string number = value("ACCOUNT_NUMBER");
        const std::int64_t bank = rtl::StrToInt64Def(rtl::Trim(value("BANK_ID")), 0);
        const std::int64_t filial = rtl::StrToInt64Def(rtl::Trim(value("FILIAL_ID")), 0);
        // A local account is kept by its number alone, so ids left from an earlier choice must not
        // remain beside it. Its bank and branch are still looked up by id, and an unknown id
        // empties their fields.
        for (int index : {fFaceAccId, fFaceAcc, fAccId})
            Put(index, {});
        Put(fAccount, number);
        TakeBankById(bank);
        TakeFilial(filial);
    }
}

} // namespace product
