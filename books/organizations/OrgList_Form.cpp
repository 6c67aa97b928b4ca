#include "books/organizations/OrgList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucCheckList.h"
#include "platform/nucpack/NDText.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace organizations {

using nucpack::TNDataSet;
using nucpack::TNDataStore;
using nucpack::TNField;

namespace {

// The call parameters with their names compared by exact case.
rtl::TStringList ExactParams(const std::string& text)
{
    rtl::TStringList list = rtl::ParseCallParams(text);
    list.SetCaseSensitive(true);
    return list;
}

bool HasKey(const rtl::TStringList& list, const char* name) { return list.IndexOfName(name) >= 0; }

std::int64_t Int64Or(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return nucpack::nd::ParseInt64(text, value) ? value : def;
}

bool IsRoleBit(std::int64_t id) { return id >= 0 && id <= 62; }

// The IDs of a reference edit's key (Null: none); items that are not
// numbers raise.
std::unique_ptr<nucpack::TInt64List> IdSetOf(const deskpack::TReferenceEdit& edit)
{
    if (edit.IsEmpty())
        return nullptr;
    auto set = std::make_unique<nucpack::TInt64List>();
    for (std::int64_t id : ParseIdList(rtl::VarToStr(edit.KeyValue()), edit.Name()))
        set->Add(id);
    return set;
}

vcl::TLabel* AddLabel(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& caption,
                      vcl::TWinControl* focus)
{
    auto* label = new vcl::TLabel(owner);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetFocusControl(focus);
    return label;
}

vcl::TComboBox* AddCombo(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                         std::initializer_list<const char*> items)
{
    auto* combo = new vcl::TComboBox(owner);
    combo->SetName(name);
    combo->SetParent(parent);
    combo->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    for (const char* item : items)
        combo->Items().Add(item);
    combo->SetItemIndex(0);
    return combo;
}

deskpack::TReferenceEdit* AddRefEdit(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name,
                                     const char* refName, const char* keyField, const char* resultField)
{
    auto* edit = new deskpack::TReferenceEdit(owner);
    edit->SetName(name);
    edit->SetParent(parent);
    edit->SetText("");
    edit->SetRefName(refName);
    edit->SetKeyFieldName(keyField);
    edit->SetResultFieldName(resultField);
    edit->SetRefParams("MULTISELECT=1");
    return edit;
}

} // namespace

// Hears changes of the role and status data sets.
class TOrgListForm::TRoleLink : public nucpack::INDataSetLink {
public:
    explicit TRoleLink(TOrgListForm& form) : FForm(form) {}
    void DataEvent(TNDataSet&, nucpack::TDataEvent event, TNField*) override
    {
        if (event == nucpack::TDataEvent::deDataSetChange)
            FForm.cdsOrgRoleDataStoreChange();
    }
    void DataSetDestroying(TNDataSet&) override {}

private:
    TOrgListForm& FForm;
};

TOrgListForm::TOrgListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("OrgListForm");
    SetCaption("Организации");
    Constraints().MinWidth = 1000;
    Constraints().MinHeight = 600;

    // ---- the window's own data sets
    const auto dataSet = [this](const char* name, TNDataStore& store) {
        auto* ds = new TNDataSet(this);
        ds->SetName(name);
        ds->SetDataStore(&store);
        return ds;
    };
    cdsTerritory = dataSet("cdsTerritory", product::TerritoryStore());
    cdsMessageSite = dataSet("cdsMessageSite", product::MessageSiteStore());
    cdsOrgRole = dataSet("cdsOrgRole", product::OrgRoleStore());
    cdsOrgStatus = dataSet("cdsOrgStatus", product::OrgStatusStore());
    cdsDomen = dataSet("cdsDomen", product::DomenStore());
    cdsPpo = dataSet("cdsPpo", product::PpoStore());

    // ---- fields and columns of the main data set
    cds->SetIndexFields("CAPTION;ID");
    struct TFieldLayout {
        TNField** Target;
        const char* Name;
        nucpack::TFieldKind Kind;
        nucpack::TNFieldType Type;
        const char* Label;
        bool Shown;
        int Size;
    };
    using nucpack::fkCalculated;
    using nucpack::fkData;
    using nucpack::fkLookup;
    const TFieldLayout layouts[] = {
        {&cdsID, "ID", fkData, nucpack::ftLargeint, "Номер", false, 0},
        {&cdsVERSION, "VERSION", fkData, nucpack::ftLargeint, "Версия", false, 0},
        {&cdsNAME, "NAME", fkData, nucpack::ftString, "Код организации", true, 50},
        {&cdsCAPTION, "CAPTION", fkData, nucpack::ftString, "Краткое наименование", true, 255},
        {&cdsTerritory_Name, "Territory_Name", fkLookup, nucpack::ftString, "Территория", true, 255},
        {&cdsDESCRIPTION, "DESCRIPTION", fkData, nucpack::ftString, "Полное наименование", false, 255},
        {&cdsTAXCODE, "TAXCODE", fkData, nucpack::ftString, "ИНН", true, 0},
        {&cdsKPP, "KPP", fkData, nucpack::ftString, "КПП", true, 0},
        {&cdsOKPO, "OKPO", fkData, nucpack::ftString, "ОКПО", false, 0},
        {&cdsOKONH, "OKONH", fkData, nucpack::ftString, "ОКВЭД", false, 0},
        {&cdsOKATO, "OKATO", fkData, nucpack::ftString, "ОКТМО", true, 0},
        {&cdsPROP_FORM, "PROP_FORM", fkData, nucpack::ftString, "Форма собственности", false, 200},
        {&cdsROLENAMES, "ROLENAMES", fkCalculated, nucpack::ftString, "Роли", false, 100},
        {&cdsOrgStatus_Code, "OrgStatus_Code", fkLookup, nucpack::ftString, "Код статуса", false, 0},
        {&cdsOrgStatus_Name, "OrgStatus_Name", fkLookup, nucpack::ftString, "Статус организации", false, 0},
        {&cdsOPEN_DATE, "OPEN_DATE", fkData, nucpack::ftDate, "Открыта", false, 0},
        {&cdsCLOSE_DATE, "CLOSE_DATE", fkData, nucpack::ftDate, "Закрыта", true, 0},
        {&cdsPrimary_Name, "Primary_Name", fkLookup, nucpack::ftString, "Первичная организация", true, 255},
        {&cdsPHONE, "PHONE", fkData, nucpack::ftString, "Телефон/факс", false, 100},
        {&cdsIS_LOCAL, "IS_LOCAL", fkData, nucpack::ftLargeint, "Передавать информацию из КЕЛ", true, 0},
        {&cdsINSPECTOR_ID, "INSPECTOR_ID", fkData, nucpack::ftLargeint, "Актуальная", true, 0},
        {&cdsPIN, "PIN", fkData, nucpack::ftLargeint, "ПИН-код", true, 0},
        {&cdsKADM_CODE, "KADM_CODE", fkData, nucpack::ftString, "Код адм. подчиненности", true, 15},
        {&cdsOKOPF, "OKOPF", fkData, nucpack::ftString, "ОКОПФ", true, 0},
        {&cdsMANAGER_ID, "MANAGER_ID", fkData, nucpack::ftLargeint, "Код вышестоящего ГРБС (РБС)", true, 0},
        {&cdsLAW_ADDRESS, "LAW_ADDRESS", fkData, nucpack::ftString, "Юридический адрес", true, 300},
        {&cdsDomen_Name, "Domen_Name", fkLookup, nucpack::ftString, "Домен", true, 255},
        {&cdsppoCaption, "ppoCaption", fkLookup, nucpack::ftString, "ППО", true, 255},
        {&cdsOGRN, "OGRN", fkData, nucpack::ftString, "ОГРН", false, 13},
        {&cdsCERT_SUBJECT, "CERT_SUBJECT", fkLookup, nucpack::ftString, "Сертификат ОВ", false, 500},
        {&cdsMainCaption, "MainCaption", fkLookup, nucpack::ftString, "Главный администратор начислений", false, 255},
        {&cdsEMAIL, "EMAIL", fkData, nucpack::ftString, "Адрес электронной почты", false, 2000},
    };
    for (const TFieldLayout& layout : layouts) {
        TNField& f = cds->AddField(layout.Name, layout.Kind, layout.Kind == fkData ? nucpack::ftUnknown : layout.Type);
        f.SetName(std::string("cds") + layout.Name);
        f.SetDisplayLabel(layout.Label);
        if (layout.Size > 0)
            f.SetSize(layout.Size);
        *layout.Target = &f;
        grid::TGridColumn& column = Grid->Columns().Add(layout.Name, layout.Label);
        column.SetVisible(layout.Shown);
        if (layout.Target == &cdsCAPTION) {
            column.Footer().ValueType = grid::TFooterValueType::fvtCount;
            column.Footer().Value = "Всего: ";
            column.Title().SortMarker = grid::TSortMarker::smUp;
        }
    }
    Grid->SetFooterRowCount(1);
    const auto lookup = [](TNField* field, TNDataSet* source, const char* keyField, const char* resultField) {
        field->SetKeyFields(keyField);
        field->SetLookupKeyFields("ID");
        field->SetLookupResultField(resultField);
        if (source)
            field->SetLookupDataSet(source);
    };
    lookup(cdsTerritory_Name, cdsTerritory, "TERRITORY_ID", "CAPTION");
    lookup(cdsOrgStatus_Code, cdsOrgStatus, "ORGSTATUS_ID", "CODE");
    lookup(cdsOrgStatus_Name, cdsOrgStatus, "ORGSTATUS_ID", "CAPTION");
    lookup(cdsDomen_Name, cdsDomen, "DOMEN_ID", "CAPTION");
    lookup(cdsppoCaption, cdsPpo, "PPO_ID", "CAPTION");
    // The shared organization and certificate sets are bound at Init.
    lookup(cdsPrimary_Name, nullptr, "PRIMARY_ID", "CAPTION");
    lookup(cdsMainCaption, nullptr, "MAIN_ADMIN_ID", "CAPTION");
    lookup(cdsCERT_SUBJECT, nullptr, "CERT_ID", "SUBJECT");

    cds->OnCalcFields = [this](TNDataSet* ds) { cdsCalcFields(ds); };
    cds->AfterScroll = [this](TNDataSet* ds) { cdsAfterScroll(ds); };
    cdsIS_LOCAL->OnGetText = [this](TNField* f, std::string& t, bool d) { cdsIS_LOCALGetText(f, t, d); };
    cdsINSPECTOR_ID->OnGetText = [this](TNField* f, std::string& t, bool d) { cdsINSPECTOR_IDGetText(f, t, d); };
    cdsMANAGER_ID->OnGetText = [this](TNField* f, std::string& t, bool d) { cdsMANAGER_IDGetText(f, t, d); };

    // ---- the filter panel
    vcl::TPanel* panel = pnl_StdListFilter;
    TerritoryEdit = AddRefEdit(this, panel, "TerritoryEdit", "TERRITORY", "ID", "CAPTION");
    TerritoryEdit->SetLookupStore(&product::TerritoryStore());
    AddLabel(this, panel, "&Территория:", TerritoryEdit);
    edtTAXCODEEdit = new vcl::TEdit(this);
    edtTAXCODEEdit->SetName("edtTAXCODEEdit");
    edtTAXCODEEdit->SetParent(panel);
    edtTAXCODEEdit->SetText("");
    AddLabel(this, panel, "&ИНН:", edtTAXCODEEdit);
    edtKPPEdit = new vcl::TEdit(this);
    edtKPPEdit->SetName("edtKPPEdit");
    edtKPPEdit->SetParent(panel);
    edtKPPEdit->SetText("");
    AddLabel(this, panel, "&КПП:", edtKPPEdit);
    edtOKATOEdit = new vcl::TEdit(this);
    edtOKATOEdit->SetName("edtOKATOEdit");
    edtOKATOEdit->SetParent(panel);
    edtOKATOEdit->SetText("");
    AddLabel(this, panel, "&ОКТМО:", edtOKATOEdit);
    edtKADM = AddRefEdit(this, panel, "edtKADM", "KADM", "CODE", "CODE");
    AddLabel(this, panel, "Код адм. подчиненности:", edtKADM);
    WO_KADM = new vcl::TCheckBox(this);
    WO_KADM->SetName("WO_KADM");
    WO_KADM->SetParent(panel);
    WO_KADM->SetCaption("");
    WO_KADM->SetHint("Кроме выбранных значений");
    WO_KADM->SetShowHint(true);
    edtMainAdmin = AddRefEdit(this, panel, "edtMainAdmin", "ORG", "ID", "CAPTION");
    edtMainAdmin->SetLookupStore(&product::OrgStore());
    AddLabel(this, panel, "Гл.админ. начислений:", edtMainAdmin);
    edtGrbs = AddRefEdit(this, panel, "edtGrbs", "ORG", "ID", "NAME");
    edtGrbs->SetLookupStore(&product::OrgStore());
    AddLabel(this, panel, "Код вышестоящего ГРБС:", edtGrbs);
    cmpPersonage = AddCombo(this, panel, "cmpPersonage", {"", "Юр.лицо", "Физ.лицо", "Нерезидент"});
    AddLabel(this, panel, "Признак:", cmpPersonage);
    cmbNUBP = AddCombo(this, panel, "cmbNUBP",
                       {"", "субъект естественных монополий", "государственное имущество субъекта Российской Федерации",
                        "муниципальное имущество"});
    AddLabel(this, panel, "Признак НУБП:", cmbNUBP);
    edtDomen = AddRefEdit(this, panel, "edtDomen", "DOMEN", "ID", "CAPTION");
    edtDomen->SetLookupStore(&product::DomenStore());
    AddLabel(this, panel, "Домен:", edtDomen);
    edtPpo = AddRefEdit(this, panel, "edtPpo", "PPO", "ID", "CAPTION");
    edtPpo->SetLookupStore(&product::PpoStore());
    AddLabel(this, panel, "ППО:", edtPpo);
    cmbClose = AddCombo(this, panel, "cmbClose", {"все", "закрытые", "открытые"});
    AddLabel(this, panel, "Состояние:", cmbClose);
    cmbContractor = AddCombo(this, panel, "cmbContractor", {"все", "неактуальные", "актуальные"});
    AddLabel(this, panel, "Актуальность:", cmbContractor);
    cmbPrimaryOnly = AddCombo(this, panel, "cmbPrimaryOnly", {"все", "не первичные", "первичные"});
    AddLabel(this, panel, "Первичность:", cmbPrimaryOnly);
    RoleBox = new vcl::TCheckListBox(this);
    RoleBox->SetName("RoleBox");
    RoleBox->SetParent(panel);
    AddLabel(this, panel, "Роли:", RoleBox);
    pmRoles = new vcl::TPopupMenu(this);
    pmRoles->SetName("pmRoles");
    miSelectAll = pmRoles->Items().AddItem("Выделить все", [this](vcl::TObject* s) { miSelectAllClick(s); });
    miSelectAll->SetName("miSelectAll");
    miUnselectAll = pmRoles->Items().AddItem("Очистить все", [this](vcl::TObject* s) { miUnselectAllClick(s); });
    miUnselectAll->SetName("miUnselectAll");
    RoleBox->SetPopupMenu(pmRoles);

    SearchEdit = new vcl::TEdit(this);
    SearchEdit->SetName("SearchEdit");
    SearchEdit->SetParent(ReferencePanel);
    SearchEdit->SetText("");
    SearchEdit->SetHint("Поиск по коду организации, краткому названию, официальному названию");
    SearchEdit->SetShowHint(true);
    AddLabel(this, ReferencePanel, "Найти:", SearchEdit);

    TimerDelayInput = new vcl::TTimer(this);
    TimerDelayInput->SetName("TimerDelayInput");
    TimerDelayInput->SetEnabled(false);
    TimerDelayInput->SetInterval(DelayInputMs);
    TimerDelayInput->OnTimer = [this](vcl::TObject* s) { TimerDelayInputTimer(s); };

    // ---- events
    SearchEdit->OnChange = [this](vcl::TObject* s) { SearchEditChange(s); };
    SearchEdit->OnKeyDown = [this](vcl::TObject* s, std::uint16_t& k, vcl::TShiftState sh) {
        SearchEditKeyDown(s, k, sh);
    };
    edtTAXCODEEdit->OnChange = [this](vcl::TObject* s) { edtTAXCODEEditChange(s); };
    edtKPPEdit->OnChange = [this](vcl::TObject* s) { edtKPPEditChange(s); };
    edtOKATOEdit->OnChange = [this](vcl::TObject* s) { edtOKATOEditChange(s); };
    for (deskpack::TReferenceEdit* e : {edtKADM, edtDomen, edtMainAdmin})
        e->OnChange = [this](vcl::TObject* s) { edtKADMChange(s); };
    for (vcl::TComboBox* c : {cmpPersonage, cmbClose, cmbContractor, cmbPrimaryOnly})
        c->OnChange = [this](vcl::TObject* s) { cmpPersonageChange(s); };
    cmbNUBP->OnChange = [this](vcl::TObject* s) { cmbNUBPChange(s); };

    const auto guarded = [](auto body) {
        return [body](vcl::TObject* sender) {
            try {
                body(sender);
            } catch (const std::exception& e) {
                deskpack::ShowException(e);
            }
        };
    };
    EditAction->OnExecute = guarded([this](vcl::TObject* s) { EditActionExecute(s); });
    RefreshAction->OnExecute = guarded([this](vcl::TObject* s) { RefreshActionExecute(s); });
    act_RestoreFilter->OnExecute = guarded([this](vcl::TObject* s) { act_RestoreFilterExecute(s); });
    SelectAction->OnUpdate = [this](vcl::TObject* s) { SelectActionUpdate(s); };
    // A double click edits through the action, so that its access test runs.
    Grid->OnDblClick = guarded([this](vcl::TObject*) {
        if (SelectMode())
            SelectRecord();
        else if (EditAction->Enabled())
            EditAction->Execute();
    });

    vcl::TNotifyEvent baseShow = OnShow;
    OnShow = [this, baseShow](vcl::TObject* s) {
        if (baseShow)
            baseShow(s);
        FormShow(s);
    };

    FRoleLink = std::make_unique<TRoleLink>(*this);
    cdsOrgRole->AddLink(FRoleLink.get());
    cdsOrgStatus->AddLink(FRoleLink.get());
}

TOrgListForm::~TOrgListForm()
{
    // FormDestroy: the filter goes with the window, after the data set
    // stopped calling it.
    cds->SetOnFilter({});
    cdsOrgRole->RemoveLink(FRoleLink.get());
    cdsOrgStatus->RemoveLink(FRoleLink.get());
    FFilter.reset();
}

// ---- opening

void TOrgListForm::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                        bool SelectMode)
{
    FLoading = true;
    FInInit = true;
    try {
        // The call parameters must read before anything is opened.
        const rtl::TStringList params = ExactParams(Params);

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

        if (!cds->DataStore())
            cds->SetDataStore(&product::OrgStore());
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
        FFilter->ShowZeroLine = params.Values("SHOW_ZERO_LINE") == "1";
        cmbClose->SetItemIndex(SelectMode ? 2 : 0);
        cmbPrimaryOnly->SetItemIndex(0);

        TStdListForm::Init(RefName, Obj, Params, SelectMode);

        FAccessLevel = deskpack::SysDM().ObjectAccessLevel(GetProcessorName());
        if (!Params.empty())
            FFilter->ParseOrgRefParams(Params);
        edtTAXCODEEdit->SetText(FFilter->InnText);
        edtKPPEdit->SetText(FFilter->KppText);
        edtKADM->SetValue(FFilter->KadmText.empty() ? rtl::Variant::Null() : rtl::Variant(FFilter->KadmText),
                          FFilter->KadmText);
        ApplyRoleMasksToBox();
        if (HasKey(params, "PERSONAGE")) {
            cmpPersonage->SetItemIndex(static_cast<int>(Int64Or(rtl::Trim(params.Values("PERSONAGE")), 0)));
            cmpPersonage->SetEnabled(false);
        }
        if (HasKey(params, "MANAGER_ID")) {
            edtGrbs->SetKeyValue(rtl::Variant(static_cast<long long>(Int64Or(rtl::Trim(params.Values("MANAGER_ID")), 0))));
            edtGrbs->SetEnabled(false);
        }
        if (params.Values("ContractorReadOnly") == "1")
            cmbContractor->SetEnabled(false);
        FFilter->PersonageIndex = std::max(0, cmpPersonage->ItemIndex());
        FFilter->NubpIndex = std::max(0, cmbNUBP->ItemIndex());
        InstallFilter();
    } catch (...) {
        FInInit = false;
        FLoading = false;
        throw;
    }
    EndInit();
}

void TOrgListForm::EndInit()
{
    FInInit = false;
    if (FShowPending) {
        FShowPending = false;
        FormShow(this);
    }
}

void TOrgListForm::InstallFilter()
{
    if (FFilter)
        FFilter->InstallOn(*cds);
}

void TOrgListForm::FormShow(vcl::TObject*)
{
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
        if (SelectButton) {
            vcl::TComponentDeleter{}(SelectButton);
            SelectButton = nullptr;
        }
    } else if (SearchEdit->CanFocus()) {
        SearchEdit->SetFocus();
    }
    FLoading = false;
    if (!cmbContractor->Enabled())
        cmbContractor->SetItemIndex(2);
    cmbPrimaryOnly->SetItemIndex(0);
    cmbClose->SetItemIndex(SelectMode() ? 2 : 0);
    FilterControlClick(nullptr);
}

void TOrgListForm::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                               bool& Handled)
{
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
    if (Event != host::EVENT_SAVED || !Sender || !GetObj())
        return;
    host::IClientObject* parent = nullptr;
    if (Sender->Get_Parent(&parent) != com::S_OK)
        return;
    com::ComPtr<host::IClientObject> held;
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
    if (!TerritoryEdit->IsEmpty()) {
        territories = std::make_unique<nucpack::TInt64List>();
        TNDataStore& store = cdsTerritory->DataStore() ? *cdsTerritory->DataStore() : product::TerritoryStore();
        if (!store.Active())
            store.Open();
        const nucpack::TNIndex& children =
            store.EnsureIndex({FieldIndexOrRaise(store, "PARENT_ID"), FieldIndexOrRaise(store, "ID")}, false);
        const int idField = FieldIndexOrRaise(store, "ID");
        for (std::int64_t id : ParseIdList(rtl::VarToStr(TerritoryEdit->KeyValue()), TerritoryEdit->Name())) {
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
    if (!FResetting || !FFilter)
        return;
    SearchEdit->SetText("");
    nucpack::SetCheckedBitMask(*RoleBox, static_cast<std::uint64_t>(FFilter->AllowedRoleMask));
    cmbContractor->SetItemIndex(2);
    cmbPrimaryOnly->SetItemIndex(0);
    cmbClose->SetItemIndex(cmbClose->Enabled() ? 0 : FSavedCloseIndex);
    if (cmpPersonage->Enabled())
        cmpPersonage->SetItemIndex(0);
    cmbNUBP->SetItemIndex(0);
    if (!edtGrbs->Enabled())
        edtGrbs->SetKeyValue(FSavedGrbs);
}

void TOrgListForm::act_RestoreFilterExecute(vcl::TObject*)
{
    FSavedCloseIndex = cmbClose->Enabled() ? 0 : cmbClose->ItemIndex();
    FSavedGrbs = edtGrbs->Enabled() ? rtl::Variant::Null() : edtGrbs->KeyValue();
    if (!rtl::VarIsClear(FSavedGrbs))
        FSavedGrbs = rtl::Variant(static_cast<long long>(rtl::VarToInt64Def(FSavedGrbs, 0)));
    FResetting = true;
    try {
        RestoreFilter();
    } catch (...) {
        FResetting = false;
        throw;
    }
    FResetting = false;
}

bool TOrgListForm::IsControlClearable(vcl::TControl* Control)
{
    if (Control == cmpPersonage && !cmpPersonage->Enabled())
        return false;
    return TStdListForm::IsControlClearable(Control);
}

bool TOrgListForm::NeedSaveFilterControl(vcl::TControl* Control)
{
    if (Control == cmbClose && SelectMode())
        return false;
    return TStdListForm::NeedSaveFilterControl(Control);
}

void TOrgListForm::CheckActionsEnabled()
{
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
    FRoles.clear();
    if (cdsOrgRole->Active() && cdsOrgRole->DataStore()) {
        TNDataStore& store = *cdsOrgRole->DataStore();
        const int idField = FieldIndexOrRaise(store, "ID");
        const int captionField = FieldIndexOrRaise(store, "CAPTION");
        for (int i = 0; i < cdsOrgRole->RecordCount(); ++i) {
            const nucpack::TNRowHandle h = cdsOrgRole->HandleAt(i);
            const std::int64_t id = rtl::VarToInt64Def(store.HandleValue(h, idField), -1);
            FRoles.emplace_back(id, store.HandleAsString(h, captionField));
        }
    }
    std::stable_sort(FRoles.begin(), FRoles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    RoleBox->Items().BeginUpdate();
    RoleBox->Items().Clear();
    for (const auto& [id, caption] : FRoles)
        RoleBox->Items().AddTagged(caption, id);
    RoleBox->Items().EndUpdate();
}

std::int64_t TOrgListForm::RoleMaskFromBox() const
{
    const int n = RoleBox->Items().Count();
    if (n == 0 || RoleBox->CheckedCount() == n)
        return AllRoles;
    std::int64_t mask = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        if (RoleBox->Checked(i) && IsRoleBit(id))
            mask |= std::int64_t{1} << id;
    }
    return mask;
}

void TOrgListForm::ApplyRoleMasksToBox()
{
    if (!FFilter)
        return;
    const TOrgFilter& f = *FFilter;
    std::int64_t mask = f.DefaultRoleMask;
    if (f.DefaultRoleMask == AllRoles && f.AllowedRoleMask == AllRoles)
        mask = f.ChosenRoleMask;
    else if (f.DefaultRoleMask == AllRoles)
        mask = f.AllowedRoleMask & f.ChosenRoleMask;
    nucpack::SetCheckedBitMask(*RoleBox, static_cast<std::uint64_t>(mask));
    // Each item by its own role ID.
    for (int i = 0; i < RoleBox->Items().Count(); ++i) {
        const std::int64_t id = RoleBox->Items().Tags(i);
        const bool allowed = IsRoleBit(id) && ((f.AllowedRoleMask >> id) & 1) != 0;
        RoleBox->SetItemEnabled(i, allowed);
        if (!allowed)
            RoleBox->SetChecked(i, false);
    }
}

void TOrgListForm::cdsOrgRoleDataStoreChange()
{
    if (FLoading || !FFilter || Destroying() || !cdsOrgRole->Active())
        return;
    // A data set's notification: what goes wrong is shown, not passed on.
    try {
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
    FFilter->ChosenRoleMask = FFilter->AllowedRoleMask;
    for (int i = 0; i < RoleBox->Items().Count(); ++i)
        RoleBox->SetChecked(i, true);
    RefilterNow();
}

void TOrgListForm::miUnselectAllClick(vcl::TObject*)
{
    if (!FFilter)
        return;
    FFilter->ChosenRoleMask = 0;
    for (int i = 0; i < RoleBox->Items().Count(); ++i)
        RoleBox->SetChecked(i, false);
    RefilterNow();
}

// ---- search and delayed input

void TOrgListForm::RefilterNow()
{
    if (cds->Active())
        cds->SoftRefresh();
}

void TOrgListForm::RestartDelayTimer()
{
    TimerDelayInput->SetEnabled(false);
    if (cds->Active() && AutoFilterRefresh) {
        TimerDelayInput->SetInterval(DelayInputMs);
        TimerDelayInput->SetEnabled(true);
    }
}

void TOrgListForm::SearchEditChange(vcl::TObject*)
{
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
    FFilter->NubpIndex = std::max(0, cmbNUBP->ItemIndex());
    RefilterNow();
}

void TOrgListForm::SearchEditKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState Shift)
{
    const bool plainMove =
        Shift == 0 && (Key == vcl::VK_PRIOR || Key == vcl::VK_NEXT || Key == vcl::VK_UP || Key == vcl::VK_DOWN);
    const bool ctrlEnds = Shift == vcl::ssCtrl && (Key == vcl::VK_HOME || Key == vcl::VK_END);
    if (!plainMove && !ctrlEnds)
        return;
    PostMessage(WM_GRIDKEY, Key, static_cast<std::intptr_t>(Shift));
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
    const std::int64_t id = cdsID->AsLargeInt();
    if (product::QEL2StdDM().GetOrgAccessToOrg(id) == 0)
        throw nucpack::ENError(SNoRightsToViewOrg, -1);
    EditRecord();
}

void TOrgListForm::RefreshActionExecute(vcl::TObject*)
{
    for (TNDataSet* ds : {cdsTerritory, cdsMessageSite, cdsDomen, cdsPpo})
        if (ds->Active())
            ds->Refresh();
    RefreshData();
}

void TOrgListForm::SelectActionUpdate(vcl::TObject*)
{
    if (SelectMode())
        CheckActionsEnabled();
}

// ---- display of rows

void TOrgListForm::cdsAfterScroll(TNDataSet*)
{
    if (FAccessLevel == 3)
        CheckActionsEnabled();
}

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
    Text = !Sender->IsNull() && Sender->AsLargeInt() == 1 ? "Нет" : "Да";
}

void TOrgListForm::cdsINSPECTOR_IDGetText(TNField* Sender, std::string& Text, bool)
{
    Text = !Sender->IsNull() && Sender->AsLargeInt() > 0 ? "Да" : "Нет";
}

void TOrgListForm::cdsMANAGER_IDGetText(TNField* Sender, std::string& Text, bool)
{
    Text.clear();
    if (Sender->IsNull())
        return;
    const rtl::Variant name =
        product::OrgLookupSet().Lookup("ID", rtl::Variant(static_cast<long long>(Sender->AsLargeInt())), "NAME");
    Text = rtl::VarToStr(name);
}

// ---- the module object

void TOrgModule::InternalInit()
{
    auto form = vcl::CreateForm<TOrgListForm>();
    TOrgListForm* list = form.get();
    list->cds->SetDataStore(&product::OrgStore());
    list->cdsOrgStatus->SetDataStore(&product::OrgStatusStore());
    SetWindow(std::move(form));
    list->Init(OrgRefName, AsClientObject(), GetParams(), false);
}

// ---- the reference object

void TOrgReference::InternalInit()
{
    SetDataStore(&product::OrgStore());
    TStdReferenceObject::InternalInit();
}

vcl::TOwnedPtr<deskpack::TStdCustomForm> TOrgReference::CreateListForm()
{
    auto form = vcl::CreateForm<TOrgListForm>();
    form->cds->SetDataStore(&product::OrgStore());
    form->cdsOrgStatus->SetDataStore(&product::OrgStatusStore());
    form->Init(OrgRefName, AsClientObject(), GetParams(), true);
    return form;
}

deskpack::TStdCustomForm* TOrgReference::EnsureWindow()
{
    const bool made = Window() != nullptr;
    deskpack::TStdCustomForm* window = TStdReferenceObject::EnsureWindow();
    // The base puts the reference's filter on the window's data set; the
    // list shows its own panel's choice.
    if (!made)
        if (auto* list = dynamic_cast<TOrgListForm*>(window))
            list->InstallFilter();
    return window;
}

std::unique_ptr<deskpack::TFilter> TOrgReference::CreateFilter()
{
    rtl::TStringList params = ExactParams(GetParams());
    const int i = params.IndexOfName("DEFAULTROLEMASK");
    if (i >= 0)
        params.Delete(i);
    nucpack::TNDataStore* store = DataStore() ? DataStore() : &product::OrgStore();
    auto filter = std::make_unique<TOrgFilter>(rtl::CallParamsText(params), true, *store);
    filter->ShowZeroLine = true;
    return filter;
}

deskpack::TFilter* TOrgReference::FindFilter()
{
    if (deskpack::TFilter* f = Filter())
        return f;
    if (!FFindFilter)
        FFindFilter = CreateFilter();
    return FFindFilter.get();
}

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
    if (FieldNames == "ID")
        return TStdReferenceObject::FindRecord(FieldNames, Values);
    nucpack::TNDataStore* store = DataStore();
    if (!store)
        return rtl::Variant::Null();
    std::vector<std::string> names;
    {
        std::size_t start = 0;
        while (start <= FieldNames.size()) {
            std::size_t end = FieldNames.find(';', start);
            if (end == std::string::npos)
                end = FieldNames.size();
            names.push_back(FieldNames.substr(start, end - start));
            start = end + 1;
        }
    }
    std::vector<std::string> texts;
    if (rtl::VarIsArray(Values))
        for (const rtl::Variant& v : Values.AsArray())
            texts.push_back(rtl::VarToStr(v));
    else
        texts.push_back(rtl::VarToStr(Values));
    if (names.size() > texts.size())
        return rtl::Variant::Null();
    // The key row: each value as its field holds it (a value the field
    // cannot hold matches no row).
    struct TKey {
        int Field;
        bool Text;
        std::string TextValue;
        rtl::Variant Value;
    };
    std::vector<TKey> key;
    for (std::size_t i = 0; i < names.size(); ++i) {
        TKey k;
        k.Field = FieldIndexOrRaise(*store, names[i]);
        const nucpack::TNFieldType type = store->FieldDefs(k.Field).DataType;
        k.Text = type == nucpack::ftString || type == nucpack::ftMemo;
        k.TextValue = texts[i];
        if (!k.Text) {
            try {
                k.Value = store->ConvertValue(k.Field, rtl::Variant(texts[i]));
            } catch (const rtl::Exception&) {
                return rtl::Variant::Null();
            }
        }
        key.push_back(std::move(k));
    }
    if (!store->Active())
        store->Open();

    deskpack::TFilter* filter = FindFilter();
    int found = -1;
    int matches = 0;
    // The rows with the key come from an index over the key fields (built
    // once, kept by the store); the filter tests only them. An empty text
    // also matches a Null field, which the index keeps apart: then the rows
    // are read one by one.
    bool emptyText = false;
    std::vector<int> fields;
    nucpack::TNRow keyValues;
    for (const TKey& k : key) {
        emptyText = emptyText || (k.Text && k.TextValue.empty());
        fields.push_back(k.Field);
        keyValues.push_back(k.Text ? rtl::Variant(k.TextValue) : k.Value);
    }
    if (!emptyText) {
        const nucpack::TNIndex& index = store->EnsureIndex(fields, false);
        for (nucpack::TNRowHandle h : index.FindRange(keyValues)) {
            const int row = store->IndexOfHandle(h);
            bool accept = true;
            if (filter)
                filter->Filter(*store, row, accept);
            if (!accept)
                continue;
            found = row;
            if (++matches == 2)
                break;
        }
    }
    // One pass over the rows in storage order: the key fields first, the
    // filter only for rows that match them; a second match ends the pass.
    const int count = emptyText ? store->GetRecordCount() : 0;
    for (int row = 0; row < count && matches < 2; ++row) {
        const nucpack::TNRowHandle h = store->HandleOf(row);
        bool equal = true;
        for (std::size_t i = 0; i < key.size() && equal; ++i) {
            const TKey& k = key[i];
            if (k.Text)
                equal = store->HandleText(h, k.Field) == k.TextValue;
            else if (rtl::VarIsClear(k.Value))
                equal = store->HandleIsNull(h, k.Field);
            else
                equal = !store->HandleIsNull(h, k.Field) && store->CompareValue(h, k.Field, k.Value, false) == 0;
        }
        if (!equal)
            continue;
        bool accept = true;
        if (filter)
            filter->Filter(*store, row, accept);
        if (!accept)
            continue;
        found = row;
        ++matches;
    }
    if (matches != 1)
        return rtl::Variant::Null(); // none, or ambiguous
    std::vector<std::string> keys;
    const std::string keyNames = KeyFieldName();
    std::size_t start = 0;
    while (start <= keyNames.size()) {
        std::size_t end = keyNames.find(';', start);
        if (end == std::string::npos)
            end = keyNames.size();
        keys.push_back(keyNames.substr(start, end - start));
        start = end + 1;
    }
    if (keys.size() == 1)
        return store->GetValue(found, FieldIndexOrRaise(*store, keys.front()));
    rtl::VariantArray values;
    for (const std::string& key : keys)
        values.push_back(store->GetValue(found, FieldIndexOrRaise(*store, key)));
    return rtl::Variant(std::move(values));
}

KADREF_REGISTER_OBJECT_CLASS(TOrgModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgReference);

} // namespace organizations
