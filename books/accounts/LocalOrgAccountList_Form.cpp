/*
 * Lists the accounts of local organizations, narrowed by number, organization, bank and state, and
 * has the records of its cards stored. SetParamsDataStore copies the filter controls into FFilter,
 * which then judges the rows one at a time. A caller can fix the organization, which locks edtOrg
 * and makes InitFilterParams put it back. NotifyEvent stores what a card opened from this list
 * hands back, and refreshes the data afterwards.
 */
#include "books/accounts/LocalOrgAccountList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace accounts {

nucpack::TNDataStore& LocalOrgAccountStore()
{
    return product::QEL2StdDM().LocalOrgAccount();
}

// ---- the row filter

void TLocalOrgAccountFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    const nucpack::TNRowHandle h = Store.HandleOf(Row);
    // The criteria are joined by "and", and an empty one is skipped. The prefix "407" keeps 40702
    // and drops 30101. Accept is only ever set to false here, so a refusal made earlier stands.
    if (!NumberPrefix.empty() &&
        !std::string_view(Store.HandleUpperText(h, nucpack::FieldIndexOrRaise(Store, "ACCOUNT_NUMBER")))
             .starts_with(NumberPrefix)) {
        Accept = false;
        return;
    }
    if (!Orgs.empty() &&
        !deskpack::IsInCommaList(Orgs, Store.HandleAsString(h, nucpack::FieldIndexOrRaise(Store, "LOCALORG_ID")))) {
        Accept = false;
        return;
    }
    if (!Bics.empty()) {
        // The row holds the bank's ID but the filter holds BICs, so the ID is turned into its BIC
        // before the comparison. A row without a usable bank ID is looked up as -1.
        const std::int64_t bank =
            rtl::VarToInt64Def(Store.HandleValue(h, nucpack::FieldIndexOrRaise(Store, "BANK_ID")), -1);
        deskpack::TStdDM& dm = deskpack::StdDM();
        if (!deskpack::IsInCommaList(Bics, dm.LookupText(dm.Bank(), bank, "BIC"))) {
            Accept = false;
            return;
        }
    }
    // State 0 keeps open accounts and 1 closed ones; any other value skips the test.
    if (State == 0 || State == 1) {
        const int field = nucpack::FieldIndexOrRaise(Store, "CLOSE_DATE");
        // A null or zero closing date means open. The casts drop the time of day, so a closing
        // date of 45000.75 against a working date of 45000 compares 45000 with 45000 and counts as
        // closed on that very day.
        const bool closed = !Store.HandleIsNull(h, field) && Store.HandleFloat(h, field) != 0 &&
                            static_cast<long long>(Store.HandleFloat(h, field)) <= static_cast<long long>(WorkDate);
        // For State 0 the right side is false, so a closed row differs and is dropped; for State 1
        // an open row is.
        if (closed != (State == 1))
            Accept = false;
    }
}

// ---- the window

TLocalOrgAccountList::TLocalOrgAccountList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("LocalOrgAccountList");
    SetCaption("Локальные счета организаций");
    cds->SetDataStore(&LocalOrgAccountStore());
    deskpack::TStdDM& dm = deskpack::StdDM();

    using deskpack::Field;
    using deskpack::Lookup;
    AddFields({
        Field(cdsID, "ID", "ID").Hidden(),
        Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        Field(cdsACCOUNT_NUMBER, "ACCOUNT_NUMBER", "Номер счета").Size(35).CountFooter("Всего: "),
        Field(cdsNAME, "NAME", "Название").Size(100),
        Field(cdsORG_DESCRIPTION, "ORG_DESCRIPTION", "Организация").Size(2000),
        Lookup(cdsBANK_BIC, "BANK_BIC", "БИК", "BANK_ID", &dm.cds_Bank_(), "BIC").Size(9),
        Lookup(cdsFILIAL_NAME, "FILIAL_NAME", "Доп. офис", "FILIAL_ID", &dm.cds_Filial_(), "NAME").Size(255),
        Lookup(cdsBANK_NAME, "BANK_NAME", "Кредитная организация", "BANK_ID", &dm.cds_Bank_(), "DESCRIPTION").Size(255),
        Lookup(cdsBANK_COR, "BANK_COR", "Коррсчет", "BANK_ID", &dm.cds_Bank_(), "CORACCOUNT").Size(20),
        Field(cdsOPEN_DATE, "OPEN_DATE", "Дата открытия"),
        Field(cdsCLOSE_DATE, "CLOSE_DATE", "Дата закрытия/блокировки"),
        Field(cdsLOCALORG_ID, "LOCALORG_ID", "LOCALORG_ID").NoColumn(),
        Field(cdsBANK_ID, "BANK_ID", "BANK_ID").NoColumn(),
        Field(cdsFILIAL_ID, "FILIAL_ID", "FILIAL_ID").NoColumn(),
    });

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    // This picker and edtBank allow several choices, hence the list tests in the filter.
    edtOrg = ui.RefEdit("edtOrg", "Организация:",
                        {LocalOrgRefName, "ID", "CAPTION", "MULTISELECT=1", &product::QEL2StdDM().LocalOrgs()});
    edtAccountNumber = ui.Edit("edtAccountNumber", "Номер счета:", 20);
    edtBank = ui.RefEdit("edtBank", "БИК банка:", {"BANK", "ID", "BIC", "MULTISELECT=1", &dm.Bank()});
    cmbDate = ui.Combo("cmbDate", "Состояние:", {"Открытые", "Закрытые", "Все"});
    // Index 2 is "Все", so closed accounts are listed too until the user narrows the state.
    cmbDate->SetItemIndex(2);

    for (vcl::TEdit* e : {static_cast<vcl::TEdit*>(edtOrg), edtAccountNumber, static_cast<vcl::TEdit*>(edtBank)})
        e->OnChange = deskpack::Bind(this, &TLocalOrgAccountList::FilterChange);
    cmbDate->OnChange = deskpack::Bind(this, &TLocalOrgAccountList::FilterChange);
}

TLocalOrgAccountList::~TLocalOrgAccountList()
{
    // FFilter is destroyed before the base class is, so the base must let go of its address here.
    SetOwnRowFilter(nullptr);
}

void TLocalOrgAccountList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                                bool SelectMode)
{
    for (deskpack::TReferenceEdit* e : {edtOrg, edtBank}) {
        e->SetClientObject(Obj);
        if (e->LookupStore() && !e->LookupStore()->Active())
            e->LookupStore()->Open();
    }
    // Installed before the base Init, so rows read during that call already pass through the
    // filter.
    SetOwnRowFilter(&FFilter);
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    FFixedOrg.clear();
    rtl::TStringList params;
    // Params is comma text such as ACCOUNT_NUMBER=407,ORG=5; a name that is absent gives an empty
    // string.
    params.SetCommaText(Params);
    edtAccountNumber->SetText(params.Values("ACCOUNT_NUMBER"));
    edtBank->SetText(params.Values("BIC"));
    // ORG fixes the organization: the picker is locked and shows that key. A later Init without
    // ORG unlocks it again.
    FFixedOrg = params.Values("ORG");
    edtOrg->SetReadOnly(!FFixedOrg.empty());
    if (!FFixedOrg.empty())
        edtOrg->SetKeyValue(rtl::Variant(FFixedOrg));
    FilterControlClick(nullptr);
}

void TLocalOrgAccountList::FormShow(vcl::TObject* Sender)
{
    cmbDate->SetItemIndex(2);
    TStdListForm::FormShow(Sender);
}

void TLocalOrgAccountList::GetFormParams(rtl::TStringList& List)
{
    TStdListForm::GetFormParams(List);
    List.Add("edtOrg=" + (edtOrg->IsEmpty() ? std::string() : rtl::VarToStr(edtOrg->KeyValue())));
}

void TLocalOrgAccountList::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    if (edtOrg->ReadOnly())
        edtOrg->SetKeyValue(rtl::Variant(FFixedOrg));
}

void TLocalOrgAccountList::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    FFilter.NumberPrefix = edtAccountNumber->Text();
    // The organization counts only while the picker has both text and a key, so erasing the text
    // lifts the limit even if a key remains.
    FFilter.Orgs = !edtOrg->Text().empty() && !edtOrg->IsEmpty() ? rtl::VarToStr(edtOrg->KeyValue()) : std::string();
    FFilter.Bics = edtBank->Text();
    const int state = cmbDate->ItemIndex();
    // An index of -1, with nothing selected, becomes 2 and so does not limit the state.
    FFilter.State = state == 0 || state == 1 ? state : 2;
    // Read anew each time, so open and closed follow the working date now in force.
    FFilter.WorkDate = deskpack::SysDM().WorkingDate();
}

void TLocalOrgAccountList::FilterChange(vcl::TObject* Sender)
{
    FilterControlClick(Sender);
}

bool TLocalOrgAccountList::NewRecordXML(xml::Element& Element)
{
    TStdListForm::NewRecordXML(Element);
    Element.setAttribute("LOCALORG_ID", edtOrg->IsEmpty() ? std::string() : rtl::VarToStr(edtOrg->KeyValue()));
    // The card takes this name into FOrgName for its title and its organization field.
    Element.setAttribute("Org_Name", edtOrg->Text());
    return true;
}

void TLocalOrgAccountList::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                       bool& Handled)
{
    if (Event == host::EVENT_SAVED && Sender) {
        com::ComPtr<host::IDocument> doc = com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
        host::IClientObject* parent = nullptr;
        // By COM rules Get_Parent returns a counted reference. Attach takes it over without adding
        // another, and held releases it at the end of the block.
        if (doc && Sender->Get_Parent(&parent) == com::S_OK) {
            com::ComPtr<host::IClientObject> held;
            held.Attach(parent);
            // Only a card whose parent is this list is stored here; for one opened by another
            // object, storing is left to its opener.
            if (parent && parent == GetObj()) {
                const xml::Element record = deskpack::ChildRecord(doc.Get());
                // The ID chooses the call: 15 is a stored record and goes to StoreChanged, while
                // 0, a negative number or unreadable text goes to StoreNew.
                std::int64_t id = -1;
                if (!nucpack::nd::ParseInt64(record.getAttribute("ID"), id))
                    id = -1;
                // A refusal goes back to the card, which keeps the input.
                com::OleCheck(id > 0 ? doc->StoreChanged() : doc->StoreNew());
                // Reached only after a successful store, because OleCheck raises on a failed
                // result. A store that is not active is left closed.
                nucpack::TNDataStore& store = LocalOrgAccountStore();
                if (store.Active())
                    store.Refresh();
            }
        }
        // A saved organization may have a new name, which the rows display, so the list is
        // refreshed whoever opened that card.
        if (rtl::SameText(deskpack::ObjectName(Sender), LocalOrgRefName) && RefreshAction->Enabled())
            RefreshAction->Execute();
    }
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
}

KADREF_REGISTER_OBJECT_CLASS(TLocalOrgAccountModule);
KADREF_REGISTER_OBJECT_CLASS(TLocalOrgAccountReference);

} // namespace accounts
