/*
 * Shows the organizations as a list that can be browsed or used to pick one, and narrows it with a
 * panel of filter controls. The controls feed a TOrgFilter object: SetParamsDataStore copies most
 * of them in one go, while the change handlers write single values and refilter at once or after a
 * short delay. Init prepares the lookup sets, role box and filter before the base class loads
 * rows, and the last part of the opening waits until Init is done. Role IDs serve as bit numbers
 * throughout, in the filter masks, the role box and the role names column. TOrgReference applies
 * the same filter to lookups made without the window.
 */
#include "books/organizations/OrgList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/nucpack/NucCheckList.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace organizations {

using nucpack::FieldIndexOrRaise;
using nucpack::ParseIdList;
using nucpack::TNDataSet;
using nucpack::TNDataStore;
using nucpack::TNField;

namespace {

// The call parameters with their names compared by exact case.
rtl::TStringList ExactParams(const std::string& text)
{
    // A key in another case is not found later: "personage=1" does not count as PERSONAGE.
    rtl::TStringList list = rtl::ParseCallParams(text);
    list.SetCaseSensitive(true);
    return list;
}

bool HasKey(const rtl::TStringList& list, const char* name)
{
    return list.IndexOfName(name) >= 0;
}

std::int64_t Int64Or(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    // Text that does not parse gives the default; a partly read value is not used.
    return nucpack::nd::ParseInt64(text, value) ? value : def;
}

bool IsRoleBit(std::int64_t id)
{
    // Bit 63 is the sign of a 64-bit integer and a shift by 64 or more is undefined, so 62 is the
    // highest role ID that fits a mask. Test an ID here before shifting by it.
    return id >= 0 && id <= 62;
}

// The IDs of a reference edit's key (Null: none); items that are not
// numbers raise.
std::unique_ptr<nucpack::TInt64List> IdSetOf(const deskpack::TReferenceEdit& edit)
{
    // No choice gives a null pointer, which differs from a list with no items in it.
    if (edit.IsEmpty())
        return nullptr;
    auto set = std::make_unique<nucpack::TInt64List>();
    for (std::int64_t id : ParseIdList(rtl::VarToStr(edit.KeyValue()), edit.Name()))
        set->Add(id);
    return set;
}

} // namespace

// Hears changes of the role and status data sets.
class TOrgListForm::TRoleLink : public nucpack::INDataSetLink {
public:
    explicit TRoleLink(TOrgListForm& form) : FForm(form) {}
    void DataEvent(TNDataSet&, nucpack::TDataEvent event, TNField*) override
    {
        // Other events of the two sets are ignored, since a rebuild of the role box refilters the
        // whole list.
        if (event == nucpack::TDataEvent::deDataSetChange)
            FForm.cdsOrgRoleDataStoreChange();
    }
    void DataSetDestroying(TNDataSet&) override {}

private:
    // The form owns this link through FRoleLink, so the reference outlives it.
    TOrgListForm& FForm;
};

// The order of the sections matters: the data sets come first because the lookup columns take
// pointers to them, and the links come last, when the controls they lead to exist.
TOrgListForm::TOrgListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgListForm");
    SetCaption("Организации");
    Constraints().MinWidth = 1000;
    Constraints().MinHeight = 600;

    // ---- the window's own data sets
    cdsTerritory = deskpack::AddDataSet(*this, "cdsTerritory", product::TerritoryStore());
    cdsMessageSite = deskpack::AddDataSet(*this, "cdsMessageSite", product::MessageSiteStore());
    cdsOrgRole = deskpack::AddDataSet(*this, "cdsOrgRole", product::OrgRoleStore());
    cdsOrgStatus = deskpack::AddDataSet(*this, "cdsOrgStatus", product::OrgStatusStore());
    cdsDomen = deskpack::AddDataSet(*this, "cdsDomen", product::DomenStore());
    cdsPpo = deskpack::AddDataSet(*this, "cdsPpo", product::PpoStore());

    // ---- fields and columns of the main data set
    cds->SetIndexFields("CAPTION;ID");
    using deskpack::Calculated;
    using deskpack::Field;
    using deskpack::Lookup;
    // A Lookup names its key column, the set to search and the column to show: TERRITORY_ID is
    // searched in cdsTerritory and its CAPTION appears. The sets passed here must already be
    // created.
    AddFields({
        Field(cdsID, "ID", "Номер").Hidden(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        Field(cdsNAME, "NAME", "Код организации").Size(50),
        Field(cdsCAPTION, "CAPTION", "Краткое наименование").Size(255).CountFooter("Всего: ").SortedUp(),
        Lookup(cdsTerritory_Name, "Territory_Name", "Территория", "TERRITORY_ID", cdsTerritory, "CAPTION").Size(255),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Полное наименование").Hidden().Size(255),
        Field(cdsTAXCODE, "TAXCODE", "ИНН"),
        Field(cdsKPP, "KPP", "КПП"),
        Field(cdsOKPO, "OKPO", "ОКПО").Hidden(),
        Field(cdsOKONH, "OKONH", "ОКВЭД").Hidden(),
        Field(cdsOKATO, "OKATO", "ОКТМО"),
        Field(cdsPROP_FORM, "PROP_FORM", "Форма собственности").Hidden().Size(200),
        Calculated(cdsROLENAMES, "ROLENAMES", "Роли").Hidden().Size(100),
        Lookup(cdsOrgStatus_Code, "OrgStatus_Code", "Код статуса", "ORGSTATUS_ID", cdsOrgStatus, "CODE").Hidden(),
        Lookup(cdsOrgStatus_Name, "OrgStatus_Name", "Статус организации", "ORGSTATUS_ID", cdsOrgStatus, "CAPTION")
            .Hidden(),
        Field(cdsOPEN_DATE, "OPEN_DATE", "Открыта").Hidden(),
        Field(cdsCLOSE_DATE, "CLOSE_DATE", "Закрыта"),
        // The shared organization and certificate sets are bound at Init.
        Lookup(cdsPrimary_Name, "Primary_Name", "Первичная организация", "PRIMARY_ID", nullptr, "CAPTION").Size(255),
        Field(cdsPHONE, "PHONE", "Телефон/факс").Hidden().Size(100),
        Field(cdsIS_LOCAL, "IS_LOCAL", "Передавать информацию из КЕЛ"),
        Field(cdsINSPECTOR_ID, "INSPECTOR_ID", "Актуальная"),
        Field(cdsPIN, "PIN", "ПИН-код"),
        Field(cdsKADM_CODE, "KADM_CODE", "Код адм. подчиненности").Size(15),
        Field(cdsOKOPF, "OKOPF", "ОКОПФ"),
        Field(cdsMANAGER_ID, "MANAGER_ID", "Код вышестоящего ГРБС (РБС)"),
        Field(cdsLAW_ADDRESS, "LAW_ADDRESS", "Юридический адрес").Size(300),
        Lookup(cdsDomen_Name, "Domen_Name", "Домен", "DOMEN_ID", cdsDomen, "CAPTION").Size(255),
        Lookup(cdsppoCaption, "ppoCaption", "ППО", "PPO_ID", cdsPpo, "CAPTION").Size(255),
        Field(cdsOGRN, "OGRN", "ОГРН").Hidden().Size(13),
        Lookup(cdsCERT_SUBJECT, "CERT_SUBJECT", "Сертификат ОВ", "CERT_ID", nullptr, "SUBJECT").Hidden().Size(500),
        Lookup(cdsMainCaption, "MainCaption", "Главный администратор начислений", "MAIN_ADMIN_ID", nullptr, "CAPTION")
            .Hidden()
            .Size(255),
        Field(cdsEMAIL, "EMAIL", "Адрес электронной почты").Hidden().Size(2000),
    });

    cds->OnCalcFields = deskpack::Bind(this, &TOrgListForm::cdsCalcFields);
    cds->AfterScroll = deskpack::Bind(this, &TOrgListForm::cdsAfterScroll);
    // The three OnGetText handlers change only the text shown for a column; the field value stays
    // as stored.
    cdsIS_LOCAL->OnGetText = deskpack::Bind(this, &TOrgListForm::cdsIS_LOCALGetText);
    cdsINSPECTOR_ID->OnGetText = deskpack::Bind(this, &TOrgListForm::cdsINSPECTOR_IDGetText);
    cdsMANAGER_ID->OnGetText = deskpack::Bind(this, &TOrgListForm::cdsMANAGER_IDGetText);

    // ---- the filter panel
    const std::string multi = "MULTISELECT=1";
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    TerritoryEdit =
        ui.RefEdit("TerritoryEdit", "&Территория:", {"TERRITORY", "ID", "CAPTION", multi, &product::TerritoryStore()});
    edtTAXCODEEdit = ui.Edit("edtTAXCODEEdit", "&ИНН:");
    edtKPPEdit = ui.Edit("edtKPPEdit", "&КПП:");
    edtOKATOEdit = ui.Edit("edtOKATOEdit", "&ОКТМО:");
    edtKADM = ui.RefEdit("edtKADM", "Код адм. подчиненности:", {"KADM", "CODE", "CODE", multi});
    WO_KADM = ui.CheckBox("WO_KADM", "", "Кроме выбранных значений");
    edtMainAdmin =
        ui.RefEdit("edtMainAdmin", "Гл.админ. начислений:", {"ORG", "ID", "CAPTION", multi, &product::OrgStore()});
    edtGrbs = ui.RefEdit("edtGrbs", "Код вышестоящего ГРБС:", {"ORG", "ID", "NAME", multi, &product::OrgStore()});
    cmpPersonage = ui.Combo("cmpPersonage", "Признак:", {"", "Юр.лицо", "Физ.лицо", "Нерезидент"});
    cmbNUBP = ui.Combo("cmbNUBP", "Признак НУБП:",
                       {"", "субъект естественных монополий", "государственное имущество субъекта Российской Федерации",
                        "муниципальное имущество"});
    edtDomen = ui.RefEdit("edtDomen", "Домен:", {"DOMEN", "ID", "CAPTION", multi, &product::DomenStore()});
    edtPpo = ui.RefEdit("edtPpo", "ППО:", {"PPO", "ID", "CAPTION", multi, &product::PpoStore()});
    // In this box and the next two the item position is the state given to the filter: 0 takes all
    // rows, and for this box 1 means closed and 2 open. Reordering the items would change what the
    // filter does.
    cmbClose = ui.Combo("cmbClose", "Состояние:", {"все", "закрытые", "открытые"});
    cmbContractor = ui.Combo("cmbContractor", "Актуальность:", {"все", "неактуальные", "актуальные"});
    cmbPrimaryOnly = ui.Combo("cmbPrimaryOnly", "Первичность:", {"все", "не первичные", "первичные"});
    RoleBox = ui.Add<vcl::TCheckListBox>("RoleBox", "Роли:");
    pmRoles = ui.PopupMenu(
        "pmRoles",
        {{"miSelectAll", "Выделить все", deskpack::Bind(this, &TOrgListForm::miSelectAllClick), &miSelectAll},
         {"miUnselectAll", "Очистить все", deskpack::Bind(this, &TOrgListForm::miUnselectAllClick), &miUnselectAll}},
        RoleBox);

    SearchEdit = ui.On(ReferencePanel).Edit("SearchEdit", "Найти:");
    SearchEdit->SetHint("Поиск по коду организации, краткому названию, официальному названию");
    SearchEdit->SetShowHint(true);

    // The handler switches the timer off again, so each start gives at most one refilter.
    TimerDelayInput =
        ui.Timer("TimerDelayInput", DelayInputMs, deskpack::Bind(this, &TOrgListForm::TimerDelayInputTimer));

    // ---- events
    SearchEdit->OnChange = deskpack::Bind(this, &TOrgListForm::SearchEditChange);
    SearchEdit->OnKeyDown = deskpack::Bind(this, &TOrgListForm::SearchEditKeyDown);
    edtTAXCODEEdit->OnChange = deskpack::Bind(this, &TOrgListForm::edtTAXCODEEditChange);
    edtKPPEdit->OnChange = deskpack::Bind(this, &TOrgListForm::edtKPPEditChange);
    edtOKATOEdit->OnChange = deskpack::Bind(this, &TOrgListForm::edtOKATOEditChange);
    for (deskpack::TReferenceEdit* e : {edtKADM, edtDomen, edtMainAdmin})
        e->OnChange = deskpack::Bind(this, &TOrgListForm::edtKADMChange);
    // The four boxes share one handler, which reads all of them on a change in any one.
    for (vcl::TComboBox* c : {cmpPersonage, cmbClose, cmbContractor, cmbPrimaryOnly})
        c->OnChange = deskpack::Bind(this, &TOrgListForm::cmpPersonageChange);
    cmbNUBP->OnChange = deskpack::Bind(this, &TOrgListForm::cmbNUBPChange);

    EditAction->OnExecute = deskpack::BindShowingErrors(this, &TOrgListForm::EditActionExecute);
    RefreshAction->OnExecute = deskpack::BindShowingErrors(this, &TOrgListForm::RefreshActionExecute);
    act_RestoreFilter->OnExecute = deskpack::BindShowingErrors(this, &TOrgListForm::act_RestoreFilterExecute);
    SelectAction->OnUpdate = deskpack::Bind(this, &TOrgListForm::SelectActionUpdate);
    // A double click edits through the action, so that its access test runs.
    Grid->OnDblClick = deskpack::ShowingErrors([this] {
        if (SelectMode())
            SelectRecord();
        else if (EditAction->Enabled())
            EditAction->Execute();
    });

    // One link serves both sets, so a change in either rebuilds the role box through
    // cdsOrgRoleDataStoreChange.
    FRoleLink = std::make_unique<TRoleLink>(*this);
    cdsOrgRole->AddLink(FRoleLink.get());
    cdsOrgStatus->AddLink(FRoleLink.get());
}

TOrgListForm::~TOrgListForm()
{
    // FormDestroy: the filter goes with the window, after the list stopped
    // calling it.
    SetOwnRowFilter(nullptr);
    // The sets hold a bare pointer to the link, so it is taken out of both before FRoleLink is
    // destroyed.
    cdsOrgRole->RemoveLink(FRoleLink.get());
    cdsOrgStatus->RemoveLink(FRoleLink.get());
    FFilter.reset();
}

// ---- opening

void TOrgListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                        bool SelectMode)
{
    // FLoading silences the role link and the delay timer until the opening is complete. FInInit
    // makes FormShow put off its work while Init is still running.
    FLoading = true;
    FInInit = true;
    try {
        // The call parameters must read before anything is opened.
        const rtl::TStringList params = ExactParams(Params);

        // These sets are opened ahead of the base Init; FillRoleBox finds no roles while
        // cdsOrgRole is closed.
        for (TNDataSet* ds : {cdsMessageSite, cdsTerritory, cdsOrgRole, cdsDomen, cdsPpo})
            ds->Open();
        // The status columns look their values up in it: closed, it would
        // leave them empty.
        if (cdsOrgStatus->DataStore())
            cdsOrgStatus->Open();
        TerritoryEdit->SetClientObject(Obj);
        cdsPrimary_Name->SetLookupDataSet(&product::OrgLookupSet());
        cdsMainCaption->SetLookupDataSet(&product::OrgLookupSet());
        cdsCERT_SUBJECT->SetLookupDataSet(&product::UserCertLookupSet());

        // A store bound earlier, as BindOrgList does, is kept.
        if (!cds->DataStore())
            cds->SetDataStore(&product::OrgStore());
        // The filter is made once, on the store the list really uses; a repeated Init goes on with
        // the same object.
        if (!FFilter)
            FFilter = std::make_unique<TOrgFilter>(Params, SelectMode, *cds->DataStore());

        cmbContractor->SetItemIndex(2);
        if (deskpack::SysDM().CurrentBudgetID() == 0) {
            cmbContractor->SetItemIndex(0);
            cmbContractor->SetEnabled(false);
        }
        FillRoleBox();
        // The first load reads the chosen roles from the box: it must hold
        // them before that load, not only after it.
        ApplyRoleMasksToBox();
        // Only the exact text "1" turns the zero line on. It is set before the base Init so that
        // the first load already follows it.
        FFilter->ShowZeroLine = params.Values("SHOW_ZERO_LINE") == "1";
        // A list opened for choosing starts with the open organizations, a browsing list with all
        // of them.
        cmbClose->SetItemIndex(SelectMode ? 2 : 0);
        cmbPrimaryOnly->SetItemIndex(0);

        // The base may show the window from inside this call, so what the first load needs has to
        // be ready above it.
        TStdListForm::Init(RefName, Obj, Params, SelectMode);

        FAccessLevel = deskpack::SysDM().ObjectAccessLevel(GetProcessorName());
        // Parsing comes before the edits are filled, so that they show the limits that the call
        // put on the list.
        if (!Params.empty())
            FFilter->ParseOrgRefParams(Params);
        edtTAXCODEEdit->SetText(FFilter->InnText);
        edtKPPEdit->SetText(FFilter->KppText);
        // Without a code the key is Null and not an empty text, so the edit counts as having no
        // value.
        edtKADM->SetValue(FFilter->KadmText.empty() ? rtl::Variant::Null() : rtl::Variant(FFilter->KadmText),
                          FFilter->KadmText);
        // Applied a second time because the parsed parameters may have changed the role masks
        // since the first load.
        ApplyRoleMasksToBox();
        // The number is the item position: PERSONAGE=2 selects "Физ.лицо". Text that is not a
        // number gives 0, the blank item. The box is locked in both cases, so the user cannot lift
        // the caller's limit.
        if (HasKey(params, "PERSONAGE")) {
            cmpPersonage->SetItemIndex(static_cast<int>(Int64Or(rtl::Trim(params.Values("PERSONAGE")), 0)));
            cmpPersonage->SetEnabled(false);
        }
        // The same rule holds for the superior organization: the caller's ID is shown and the edit
        // locked, with 0 for text that does not parse.
        if (HasKey(params, "MANAGER_ID")) {
            edtGrbs->SetKeyValue(
                rtl::Variant(static_cast<long long>(Int64Or(rtl::Trim(params.Values("MANAGER_ID")), 0))));
            edtGrbs->SetEnabled(false);
        }
        if (params.Values("ContractorReadOnly") == "1")
            cmbContractor->SetEnabled(false);
        // A box without a selection reports -1, which is taken as 0, the blank item.
        FFilter->PersonageIndex = std::max(0, cmpPersonage->ItemIndex());
        FFilter->NubpIndex = std::max(0, cmbNUBP->ItemIndex());
        InstallFilter();
    } catch (...) {
        // Both flags are dropped before the error goes on, or a later notification would still be
        // treated as part of the opening.
        FInInit = false;
        FLoading = false;
        throw;
    }
    EndInit();
}

void TOrgListForm::EndInit()
{
    // The flag must fall before FormShow is called, otherwise FormShow would only mark itself as
    // pending again.
    FInInit = false;
    if (FShowPending) {
        FShowPending = false;
        FormShow(this);
    }
}

void TOrgListForm::InstallFilter()
{
    // From Init with the opening still to come: the opening filters the rows
    // (with every control read), so they are not filtered twice.
    SetOwnRowFilter(FFilter.get(), !(FInInit && FShowPending));
}

// This can run twice for one opening. Called from inside Init it does the base part and sets
// FShowPending; EndInit then calls it again for the rest.
void TOrgListForm::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    // The base shows the window from inside Init; the rest of the opening
    // runs when Init is done.
    if (FInInit) {
        FShowPending = true;
        return;
    }
    ReferencePanel->SetVisible(true);
    if (!SelectMode()) {
        RefCancelAction->SetCaption("&Закрыть");
        RefCancelButton->SetCaption("&Закрыть");
        // The button is destroyed once and its pointer set to null, so another showing of the
        // window skips this step.
        if (SelectButton) {
            vcl::TComponentDeleter{}(SelectButton);
            SelectButton = nullptr;
        }
    } else if (SearchEdit->CanFocus()) {
        SearchEdit->SetFocus();
    }
    // From here on the role link and the timer work. The flag falls before the closing
    // FilterControlClick, which does the filtering that InstallFilter left out.
    FLoading = false;
    if (!cmbContractor->Enabled())
        cmbContractor->SetItemIndex(2);
    cmbPrimaryOnly->SetItemIndex(0);
    cmbClose->SetItemIndex(SelectMode() ? 2 : 0);
    FilterControlClick(nullptr);
}

// When a document is saved, the account store is fetched again, but only if the sender is a direct
// child of this list's object.
void TOrgListForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                               bool& Handled)
{
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED || !Sender || !GetObj())
        return;
    host::IClientObject* parent = nullptr;
    // A failed call means that the parent is unknown, and the event is left alone.
    if (Sender->Get_Parent(&parent) != com::S_OK)
        return;
    com::ComPtr<host::IClientObject> held;
    // Get_Parent hands over a counted reference. Attach takes it without adding another, so it is
    // released once on leaving.
    held.Attach(parent);
    if (parent == GetObj())
        product::OrgAccountStore().FetchNextPacket(true);
}

// ---- filter from the controls

void TOrgListForm::SetParamsDataStore()
{
    if (!FFilter)
        return;
    // Every list is read before the filter changes, so that a bad one
    // leaves it as it was.
    std::unique_ptr<nucpack::TInt64List> territories;
    // Without a chosen territory the pointer stays null; the set is made only when there is
    // something to put in it.
    if (!TerritoryEdit->IsEmpty()) {
        territories = std::make_unique<nucpack::TInt64List>();
        TNDataStore& store = cdsTerritory->DataStore() ? *cdsTerritory->DataStore() : product::TerritoryStore();
        if (!store.Active())
            store.Open();
        // With PARENT_ID as its first column, the index can find all children of one parent from a
        // key of a single value.
        const nucpack::TNIndex& children =
            store.EnsureIndex({FieldIndexOrRaise(store, "PARENT_ID"), FieldIndexOrRaise(store, "ID")}, false);
        const int idField = FieldIndexOrRaise(store, "ID");
        for (std::int64_t id : ParseIdList(rtl::VarToStr(TerritoryEdit->KeyValue()), TerritoryEdit->Name())) {
            // If 10 is chosen and has the children 11 and 12, the set becomes 10, 11, 12. A child
            // of 11 is not added.
            territories->Add(id);
            // Direct sub-territories only.
            for (nucpack::TNRowHandle h : children.FindRange(nucpack::TNRow{store.ConvertValue(
                     FieldIndexOrRaise(store, "PARENT_ID"), rtl::Variant(static_cast<long long>(id)))}))
                territories->Add(rtl::VarToInt64Def(store.HandleValue(h, idField), -1));
        }
    }
    std::unique_ptr<nucpack::TInt64List> domains = IdSetOf(*edtDomen);
    std::unique_ptr<nucpack::TInt64List> ppos = IdSetOf(*edtPpo);
    std::unique_ptr<nucpack::TInt64List> mainAdmins = IdSetOf(*edtMainAdmin);
    std::unique_ptr<nucpack::TInt64List> grbs = IdSetOf(*edtGrbs);

    // The key lists have all parsed by now, so the new values go in together. The text limits such
    // as InnText are not touched here; their own change handlers keep them current.
    TOrgFilter& f = *FFilter;
    f.TerritorySet = std::move(territories);
    f.DomainSet = std::move(domains);
    f.PpoSet = std::move(ppos);
    f.MainAdminSet = std::move(mainAdmins);
    f.GrbsSet = std::move(grbs);
    f.ChosenRoleMask = RoleMaskFromBox();
    f.ActualityState = std::max(0, cmbContractor->ItemIndex());
    f.PrimaryState = std::max(0, cmbPrimaryOnly->ItemIndex());
    f.ClosedState = std::max(0, cmbClose->ItemIndex());
    f.AllKadmExcept = WO_KADM->Checked();
    f.PersonageIndex = std::max(0, cmpPersonage->ItemIndex());
    f.NubpIndex = std::max(0, cmbNUBP->ItemIndex());
}

void TOrgListForm::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    // The steps below are for a restored filter only; a plain initialization ends with the base
    // part.
    if (!RestoringFilter() || !FFilter)
        return;
    SearchEdit->SetText("");
    // Restoring ticks the roles that the call allows, not simply every role.
    nucpack::SetCheckedBitMask(*RoleBox, static_cast<std::uint64_t>(FFilter->AllowedRoleMask));
    cmbContractor->SetItemIndex(2);
    cmbPrimaryOnly->SetItemIndex(0);
    // A locked box gets back the position saved by act_RestoreFilterExecute, a free one goes to
    // "все".
    cmbClose->SetItemIndex(cmbClose->Enabled() ? 0 : FSavedCloseIndex);
    if (cmpPersonage->Enabled())
        cmpPersonage->SetItemIndex(0);
    cmbNUBP->SetItemIndex(0);
    // The locked superior organization was set by the caller and must survive the reset, so its
    // saved key is put back.
    if (!edtGrbs->Enabled())
        edtGrbs->SetKeyValue(FSavedGrbs);
}

void TOrgListForm::act_RestoreFilterExecute(vcl::TObject*)
{
    // The values of locked controls are saved first, because RestoreFilter resets the panel and
    // InitFilterParams needs them to put the caller's limits back.
    FSavedCloseIndex = cmbClose->Enabled() ? 0 : cmbClose->ItemIndex();
    FSavedGrbs = edtGrbs->Enabled() ? rtl::Variant::Null() : edtGrbs->KeyValue();
    if (!rtl::VarIsClear(FSavedGrbs))
        FSavedGrbs = rtl::Variant(static_cast<long long>(rtl::VarToInt64Def(FSavedGrbs, 0)));
    RestoreFilter();
}

bool TOrgListForm::IsControlClearable(vcl::TControl* Control)
{
    // A locked box holds the PERSONAGE given by the caller, so clearing the filter must pass it
    // by.
    if (Control == cmpPersonage && !cmpPersonage->Enabled())
        return false;
    return TStdListForm::IsControlClearable(Control);
}

bool TOrgListForm::NeedSaveFilterControl(vcl::TControl* Control)
{
    // When choosing, this box starts at "открытые" because of the mode, so its position is not
    // stored among the user's filter settings.
    if (Control == cmbClose && SelectMode())
        return false;
    return TStdListForm::NeedSaveFilterControl(Control);
}

void TOrgListForm::CheckActionsEnabled()
{
    // The base decides first; what follows can take the delete action away but does not grant it.
    TStdListForm::CheckActionsEnabled();
    // The panel's close button closes a browsing list too.
    RefCancelAction->SetEnabled(true);
    // With full rights to the book, a row may be deleted only where the
    // user may change that organization.
    if (FAccessLevel == 3 && cds->Active() && !cds->IsEmpty() && DeleteAction->Enabled())
        DeleteAction->SetEnabled(rtl::VarToInt64Def(cds->FieldByName("ACCESS_MODE").Value(), 0) == 3);
}

// ---- the role box

void TOrgListForm::FillRoleBox()
{
    // FRoles feeds both the box and the ROLENAMES column. It ends up empty when the role set is
    // closed, and the box with it.
    FRoles.clear();
    if (cdsOrgRole->Active() && cdsOrgRole->DataStore()) {
        TNDataStore& store = *cdsOrgRole->DataStore();
        const int idField = FieldIndexOrRaise(store, "ID");
        const int captionField = FieldIndexOrRaise(store, "CAPTION");
        // Rows are read through handles, so the current record of the role set does not move.
        for (int i = 0; i < cdsOrgRole->RecordCount(); ++i) {
            const nucpack::TNRowHandle h = cdsOrgRole->HandleAt(i);
            // An ID that is not a number becomes -1, which IsRoleBit rejects, so such a role is
            // listed but cannot enter a mask.
            const std::int64_t id = rtl::VarToInt64Def(store.HandleValue(h, idField), -1);
            FRoles.emplace_back(id, store.HandleAsString(h, captionField));
        }
    }
    std::stable_sort(FRoles.begin(), FRoles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RoleBox->Items().BeginUpdate();
    RoleBox->Items().Clear();
    // The role ID travels as the tag of the item; its position in the box says nothing about its
    // bit.
    for (const auto& [id, caption] : FRoles)
        RoleBox->Items().AddTagged(caption, id);
    RoleBox->Items().EndUpdate();
}

std::int64_t TOrgListForm::RoleMaskFromBox() const
{
    const int n = RoleBox->Items().Count();
    // An empty box and a fully ticked one both mean no limit by role, expressed as AllRoles
    // instead of a sum of bits.
    if (n == 0 || RoleBox->CheckedCount() == n)
        return AllRoles;
    std::int64_t mask = 0;
    // Ticked roles 1 and 3 give 2 + 8 = 10. With nothing ticked the mask is 0, which is not the
    // same as AllRoles.
    for (int i = 0; i < n; ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        if (RoleBox->Checked(i) && IsRoleBit(id))
            mask |= std::int64_t{1} << id;
    }
    return mask;
}

// Carries the masks from the filter to the box, the opposite way to RoleMaskFromBox. A default
// mask given by the call wins; otherwise the user's choice is taken, cut down to the allowed
// roles.
void TOrgListForm::ApplyRoleMasksToBox()
{
    if (!FFilter)
        return;
    const TOrgFilter& f = *FFilter;
    // With no default, allowed 6 (roles 1 and 2) and chosen 10 (roles 1 and 3) give 2, so only
    // role 1 is ticked.
    std::int64_t mask = f.DefaultRoleMask;
    if (f.DefaultRoleMask == AllRoles && f.AllowedRoleMask == AllRoles)
        mask = f.ChosenRoleMask;
    else if (f.DefaultRoleMask == AllRoles)
        mask = f.AllowedRoleMask & f.ChosenRoleMask;
    nucpack::SetCheckedBitMask(*RoleBox, static_cast<std::uint64_t>(mask));
    // Each item by its own role ID.
    for (int i = 0; i < RoleBox->Items().Count(); ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        // IsRoleBit is tested first, since the shift is valid only for IDs from 0 to 62.
        const bool allowed = IsRoleBit(id) && ((f.AllowedRoleMask >> id) & 1) != 0;
        RoleBox->SetItemEnabled(i, allowed);
        // A default mask may name a role that is not allowed: default 12 with allowed 6 would
        // leave role 3 ticked but for this step.
        if (!allowed)
            RoleBox->SetChecked(i, false);
    }
}

void TOrgListForm::cdsOrgRoleDataStoreChange()
{
    // Changes during the opening are skipped because Init fills the box itself, and while the
    // window is being destroyed there is nothing left to update.
    if (FLoading || !FFilter || Destroying() || !cdsOrgRole->Active())
        return;
    // A data set's notification: what goes wrong is shown, not passed on.
    try {
        // Rebuilding the box loses its ticks, so they are put back from the filter's masks before
        // the list is filtered anew.
        FillRoleBox();
        ApplyRoleMasksToBox();
        FilterControlClick(nullptr);
    } catch (const std::exception& e) {
        deskpack::ShowException(e);
    }
}

void TOrgListForm::miSelectAllClick(vcl::TObject*)
{
    if (!FFilter)
        return;
    // The mask is set here directly because RefilterNow does not read the controls.
    FFilter->ChosenRoleMask = FFilter->AllowedRoleMask;
    for (int i = 0; i < RoleBox->Items().Count(); ++i)
        RoleBox->SetChecked(i, true);
    RefilterNow();
}

void TOrgListForm::miUnselectAllClick(vcl::TObject*)
{
    if (!FFilter)
        return;
    // A mask of 0 stands for no chosen role, as RoleMaskFromBox gives for a box without ticks.
    FFilter->ChosenRoleMask = 0;
    for (int i = 0; i < RoleBox->Items().Count(); ++i)
        RoleBox->SetChecked(i, false);
    RefilterNow();
}

// ---- search and delayed input

void TOrgListForm::RefilterNow()
{
    // The rows are tested against the filter as it stands; a closed list is left closed.
    if (cds->Active())
        cds->SoftRefresh();
}

void TOrgListForm::RestartDelayTimer()
{
    // Switching off and on starts the wait anew, so several letters typed quickly cause one
    // refilter, DelayInputMs after the last of them.
    TimerDelayInput->SetEnabled(false);
    // With automatic refresh off the timer stays off, but the filter already holds the new text
    // for the next refresh.
    if (cds->Active() && AutoFilterRefresh) {
        TimerDelayInput->SetInterval(DelayInputMs);
        TimerDelayInput->SetEnabled(true);
    }
}

void TOrgListForm::SearchEditChange(vcl::TObject*)
{
    // The text is kept in upper case, like the other typed limits, so the user's letter case makes
    // no difference to the stored value.
    if (FFilter)
        FFilter->SearchText = nucpack::nd::UpperText(SearchEdit->Text());
    RestartDelayTimer();
}

void TOrgListForm::edtTAXCODEEditChange(vcl::TObject*)
{
    if (FFilter)
        FFilter->InnText = nucpack::nd::UpperText(edtTAXCODEEdit->Text());
    RestartDelayTimer();
}

void TOrgListForm::edtKPPEditChange(vcl::TObject*)
{
    if (FFilter)
        FFilter->KppText = nucpack::nd::UpperText(edtKPPEdit->Text());
    RestartDelayTimer();
}

void TOrgListForm::edtOKATOEditChange(vcl::TObject*)
{
    if (FFilter)
        FFilter->OktmoText = nucpack::nd::UpperText(edtOKATOEdit->Text());
    RestartDelayTimer();
}

void TOrgListForm::edtKADMChange(vcl::TObject*)
{
    if (FFilter)
        FFilter->KadmText = nucpack::nd::UpperText(rtl::VarToStr(edtKADM->KeyValue()));
    RestartDelayTimer();
}

void TOrgListForm::TimerDelayInputTimer(vcl::TObject*)
{
    // Stopped first, so that a slow refilter is not started again by the next tick.
    TimerDelayInput->SetEnabled(false);
    if (FLoading)
        return;
    RefilterNow();
}

void TOrgListForm::cmpPersonageChange(vcl::TObject*)
{
    if (!FFilter)
        return;
    // The list re-filters at once, so every combo's choice goes in first.
    FFilter->PersonageIndex = std::max(0, cmpPersonage->ItemIndex());
    FFilter->ClosedState = std::max(0, cmbClose->ItemIndex());
    FFilter->ActualityState = std::max(0, cmbContractor->ItemIndex());
    FFilter->PrimaryState = std::max(0, cmbPrimaryOnly->ItemIndex());
    RefilterNow();
}

void TOrgListForm::cmbNUBPChange(vcl::TObject*)
{
    if (!FFilter)
        return;
    // Only this one index has changed since the last filtering, so the other boxes are not read.
    FFilter->NubpIndex = std::max(0, cmbNUBP->ItemIndex());
    RefilterNow();
}

// Lets the user move through the grid while the focus stays in the search edit. Up, Down, Page Up
// and Page Down count without modifiers, Home and End only with Ctrl, so that plain Home and End
// still move the caret.
void TOrgListForm::SearchEditKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift)
{
    const bool plainMove =
        Shift == 0 && (Key == vcl::VK_PRIOR || Key == vcl::VK_NEXT || Key == vcl::VK_UP || Key == vcl::VK_DOWN);
    const bool ctrlEnds = Shift == vcl::ssCtrl && (Key == vcl::VK_HOME || Key == vcl::VK_END);
    if (!plainMove && !ctrlEnds)
        return;
    // The key is posted, not handled on the spot, so the grid gets it after this key event is
    // over. Dispatch unpacks it again: the key from WParam, the shift state from LParam.
    PostMessage(WM_GRIDKEY, Key, static_cast<std::intptr_t>(Shift));
    // A zero key tells the edit that nothing is left to handle.
    Key = 0;
}

void TOrgListForm::Dispatch(vcl::TMessage& Message)
{
    if (Message.Msg == WM_GRIDKEY) {
        std::uint16_t key = static_cast<std::uint16_t>(Message.WParam);
        Grid->DoKeyDown(key, static_cast<vcl::TShiftState>(Message.LParam));
        return;
    }
    TStdListForm::Dispatch(Message);
}

// ---- actions

void TOrgListForm::EditActionExecute(vcl::TObject*)
{
    if (!cds->Active() || cds->IsEmpty())
        return;
    // Access is tested for the current row before the server is asked for anything; a level of 0
    // refuses the card.
    const std::int64_t id = cdsID->AsLargeInt();
    if (product::QEL2StdDM().GetOrgAccessToOrg(id) == 0)
        throw nucpack::ENError(SNoRightsToViewOrg, -1);
    // The list's row lacks the organization's detail lists: the card gets
    // the whole record, so that a save keeps them.
    xml::Element request = nucpack::NewRequest("REFERENCE", "get");
    request.setAttribute("ref_name", RefName());
    request.setAttribute("ID", id);
    const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), request));
    xml::Element record = reply.documentElement();
    // The mark goes on the record itself, so the card opens the fetched data for editing.
    record.setAttribute("DocAction", "Edit");
    OpenChildDocument(GetDocumentName(), EditChildName(id), record);
}

void TOrgListForm::RefreshActionExecute(vcl::TObject*)
{
    // The lookup sets are refreshed before the main list, so that its rows find current names.
    // Sets that are closed stay closed.
    for (TNDataSet* ds : {cdsTerritory, cdsMessageSite, cdsDomen, cdsPpo})
        if (ds->Active())
            ds->Refresh();
    RefreshData();
}

void TOrgListForm::SelectActionUpdate(vcl::TObject*)
{
    // The actions are checked again on each update only while choosing.
    if (SelectMode())
        CheckActionsEnabled();
}

// ---- display of rows

void TOrgListForm::cdsAfterScroll(TNDataSet*)
{
    // Only at level 3 does the delete action depend on the row, so other levels need no check on
    // every move.
    if (FAccessLevel == 3)
        CheckActionsEnabled();
}

// Turns the role mask of a row into names. With roles 0 "A", 1 "B" and 2 "C", a ROLEMASK of 5
// gives "A,C". The names follow the order of the role IDs, and a row without a mask gets none.
void TOrgListForm::cdsCalcFields(TNDataSet* DataSet)
{
    const std::int64_t mask = rtl::VarToInt64Def(DataSet->FieldByName("ROLEMASK").Value(), 0);
    std::string names;
    for (const auto& [id, caption] : FRoles) {
        if (!IsRoleBit(id) || ((mask >> id) & 1) == 0)
            continue;
        if (!names.empty())
            names += ',';
        names += caption;
    }
    cdsROLENAMES->SetValue(names);
}

void TOrgListForm::cdsIS_LOCALGetText(TNField* Sender, std::string& Text, bool)
{
    // The flag is shown inverted: 1 reads "Нет", while null and any other value read "Да".
    Text = !Sender->IsNull() && Sender->AsLargeInt() == 1 ? "Нет" : "Да";
}

void TOrgListForm::cdsINSPECTOR_IDGetText(TNField* Sender, std::string& Text, bool)
{
    // Any positive ID counts as yes; null, zero and negative values read "Нет".
    Text = !Sender->IsNull() && Sender->AsLargeInt() > 0 ? "Да" : "Нет";
}

void TOrgListForm::cdsMANAGER_IDGetText(TNField* Sender, std::string& Text, bool)
{
    Text.clear();
    if (Sender->IsNull())
        return;
    // The column holds an ID but shows the NAME of that organization, found in the shared lookup
    // set.
    const rtl::Variant name =
        product::OrgLookupSet().Lookup("ID", rtl::Variant(static_cast<long long>(Sender->AsLargeInt())), "NAME");
    Text = rtl::VarToStr(name);
}

// ---- the objects

void BindOrgList(TOrgListForm& List)
{
    // Init keeps a main store bound here, and it opens the status set only when that set has a
    // store.
    List.cds->SetDataStore(&product::OrgStore());
    List.cdsOrgStatus->SetDataStore(&product::OrgStatusStore());
}

// Builds the filter for lookups made without the list window. DEFAULTROLEMASK is dropped from a
// copy of the parameters, so the default ticks of the role box do not limit what a lookup can
// find; the other parameters still apply.
std::unique_ptr<deskpack::TFilter> TOrgReference::CreateFilter()
{
    rtl::TStringList params = ExactParams(GetParams());
    const int i = params.IndexOfName("DEFAULTROLEMASK");
    if (i >= 0)
        params.Delete(i);
    nucpack::TNDataStore* store = DataStore() ? DataStore() : &product::OrgStore();
    auto filter = std::make_unique<TOrgFilter>(rtl::CallParamsText(params), true, *store);
    // The zero line is let through here whatever SHOW_ZERO_LINE says.
    filter->ShowZeroLine = true;
    return filter;
}

// The plain search runs first, and a wider one only when it fails. A value not found as CAPTION is
// tried as NAME, so an organization's code works too; one not found as TAXCODE is tried against
// TAXCODE and KPP together. Null is not tried again.
bool TOrgReference::Select(const std::string& FieldNames, const rtl::Variant& Values)
{
    bool found = TStdReferenceObject::Select(FieldNames, Values);
    if (!found && FieldNames == "CAPTION" && !rtl::VarIsNull(Values))
        found = TStdReferenceObject::Select("NAME", Values);
    if (!found && FieldNames == "TAXCODE" && !rtl::VarIsNull(Values))
        found = TStdReferenceObject::Select("TAXCODE;KPP", Values);
    return found;
}

rtl::Variant TOrgReference::FindRecord(const std::string& FieldNames, const rtl::Variant& Values)
{
    // A search by ID takes the TListReference path, while all other searches go through
    // FindFilteredRecord.
    if (FieldNames == "ID")
        return TListReference::FindRecord(FieldNames, Values);
    // Every name in a list such as "TAXCODE;KPP" is checked first, so an unknown column raises an
    // error instead of looking like a record that was not found.
    if (DataStore())
        for (const std::string& name : rtl::SplitList(FieldNames, ';', rtl::soKeepAll))
            FieldIndexOrRaise(*DataStore(), name);
    return FindFilteredRecord(FieldNames, Values);
}

KADREF_REGISTER_OBJECT_CLASS(TOrgModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgReference);

} // namespace organizations
