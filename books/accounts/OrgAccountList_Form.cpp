/*
 * Shows the organization accounts as a filtered list and gives other windows a reference object
 * for picking one. The rows come from a shared store, and what is shown depends on one filter
 * object: Init fills it from the call parameters and sets the panel controls to match, and later
 * SetParamsDataStore reads the panel back into it. The quick search hangs on that filter and is
 * applied after a short timer delay. The window must have its lookup sets, filter and search in
 * place before the data set opens, and two flags keep control events from refiltering in the
 * meantime. Cards opened from the list report their saves through NotifyEvent, which refreshes the
 * shared data.
 */
#include "books/accounts/OrgAccountList_Form.h"

#include "books/accounts/CopyRest.h"
#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/com/SafeCall.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Mask.h"

#include <algorithm>

namespace accounts {

using nucpack::TNDataSet;
using nucpack::TNDataStore;
using nucpack::TNField;
using nucpack::TNRowHandle;

// The store used by the list window, and by the reference object when it has none of its own. It
// is returned by reference and stays owned by the product module, so callers must not delete it.
nucpack::TNDataStore& OrgAccountBookStore()
{
    return product::OrgAccountStore();
}

namespace {

// The type picker gets this as its child name in the constructor, and NotifyEvent compares sender
// names with it. Both uses must keep the same text, or the keeper mask stops following the
// picker's events.
constexpr const char* AccTypeChildName = "frm_OrgAccountListreOrgAccType";

// The key of a reference edit as text ("" when empty).
std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::Trim(rtl::VarToStr(Edit.KeyValue()));
}

// A single number, else -1.
std::int64_t SingleId(const std::string& Text)
{
    // Text holding several ids does not parse as one number and gives -1, the same result as empty
    // text. Callers therefore read -1 as "no single value": "15" gives 15, an empty string gives
    // -1.
    std::int64_t value = 0;
    return nucpack::nd::ParseInt64(rtl::Trim(Text), value) ? value : -1;
}

bool Contains(std::string_view Text, char C)
{
    return Text.find(C) != std::string_view::npos;
}

} // namespace

// Builds the default role mask for the keeper picker from the chosen account types. The digits are
// searched for as characters in the key text, so the order of the types does not matter.
std::string DefaultKeeperRoleMask(const std::string& AccTypesText)
{
    // No types chosen, or type 2 among them, means no parameter at all, even when other types are
    // chosen too.
    if (AccTypesText.empty() || Contains(AccTypesText, '2'))
        return {};
    std::string mask;
    if (Contains(AccTypesText, '1') || Contains(AccTypesText, '6'))
        mask = "16";
    // The two masks are added up as text: type 1 alone gives 16, type 3 alone gives 32, and types
    // 1 and 3 together give 16 + 32 = 48. The first group must be tested before this one, because
    // the sum depends on its result.
    if (Contains(AccTypesText, '3') || Contains(AccTypesText, '5') || Contains(AccTypesText, '7'))
        mask = mask == "16" ? "48" : "32";
    return "DEFAULTROLEMASK=" + mask;
}

// Builds the window with no data shown: the lookup columns have no lookup set yet and the data set
// stays closed. Both are completed in Init, so the window is usable only after Init has run.
Tfrm_OrgAccountList::Tfrm_OrgAccountList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frm_OrgAccountList");
    SetCaption(SOrgAccountsCaption);
    Constraints().MinWidth = 950;
    Constraints().MinHeight = 500;

    cdsPpo = deskpack::AddDataSet(*this, "cdsPpo", product::PpoStore());
    cds->SetDataStore(&OrgAccountBookStore());

    deskpack::TStdDM& dm = deskpack::StdDM();
    using deskpack::Calculated;
    using deskpack::Field;
    using deskpack::Lookup;
    // The shared lookup sets are bound at Init.
    AddFields({
        Field(cdsID, "ID", "ID").Hidden(),
        Field(cdsVERSION, "VERSION", "Версия").Hidden(),
        Field(cdsACCOUNT_NUMBER, "ACCOUNT_NUMBER", "Счет").Size(35).CountFooter("Всего: "),
        Lookup(cdsORG_TAXCODE, "ORG_TAXCODE", "ИНН организации", "ORG_ID", nullptr, "TAXCODE"),
        Lookup(cdsORG_CAPTION, "ORG_CAPTION", "Организация", "ORG_ID", nullptr, "CAPTION").Size(255),
        Lookup(cdsORG_NAME, "ORG_NAME", "Код организации", "ORG_ID", nullptr, "NAME").Size(50),
        Lookup(cdsOrgAccTypeName_LU, "OrgAccTypeName_LU", "Тип счета", "ORGACCTYPE_ID", nullptr, "CAPTION").Size(255),
        Lookup(cdsBank_BIKLU, "Bank_BIKLU", "БИК", "BANK_ID", nullptr, "BIC").Size(255),
        Calculated(cdsKeeper_Name_CLC, "Keeper_Name_CLC", "Кредитная организация").Size(255).SortBy("BANK_ID"),
        Lookup(cdsFILIAL_CAPTION, "FILIAL_CAPTION", "Доп. офис", "FILIAL_ID", nullptr, "NAME").Size(100),
        Field(cdsCURRENCY_NAME, "CURRENCY_NAME", "Валюта").Size(50),
        Field(cdsOPEN_DATE, "OPEN_DATE", "Дата открытия"),
        Field(cdsRESTRUCT_DATE, "RESTRUCT_DATE", "Дата переоформления"),
        Field(cdsCLOSE_DATE, "CLOSE_DATE", "Дата закрытия/ блокировки"),
        Field(cdsDESCRIPTION, "DESCRIPTION", "Название").Size(255),
        Field(cdsBUDGET_FLAG, "BUDGET_FLAG", "Бюджетный"),
        Field(cdsDISTRIBUTIVE_FLAG, "DISTRIBUTIVE_FLAG", "Распорядительный"),
        Lookup(cdsPPO_NAME, "PPO_NAME", "ППО", "PPO_ID", cdsPpo, "CAPTION").Size(255),
        Calculated(cdsCREDENTIALS, "CREDENTIALS", "Переданные полномочия ПБС").Type(nucpack::ftBoolean).Hidden(),
        Field(cdsORG_ID, "ORG_ID", "").NoColumn(),
        Field(cdsKEEPER_ID, "KEEPER_ID", "").NoColumn(),
        Field(cdsBANK_ID, "BANK_ID", "").NoColumn(),
        Field(cdsFILIAL_ID, "FILIAL_ID", "Доп. офис").NoColumn(),
        Field(cdsORGACCTYPE_ID, "ORGACCTYPE_ID", "").NoColumn(),
        Field(cdsPRIMARY_ID, "PRIMARY_ID", "").NoColumn(),
        Field(cdsASSETKIND_ID, "ASSETKIND_ID", "").NoColumn(),
        Field(cdsPPO_ID, "PPO_ID", "").NoColumn(),
        Field(cdsACCESS_MODE, "ACCESS_MODE", "").NoColumn(),
        Field(cdsCASH_FLAG, "CASH_FLAG", "Для выдачи наличных").NoColumn(),
        Field(cdsHAS_PERMISSION, "HAS_PERMISSION", "").NoColumn(),
        Field(cdsCREDENTIALS_FLAG, "CREDENTIALS_FLAG", "").NoColumn(),
    });
    // By organization, type and number (the store's own fields).
    cds->SetIndexFields("ORG_ID;ORGACCTYPE_ID;ACCOUNT_NUMBER;ID");
    // Keeper name and credentials have no stored field; they are worked out per row in
    // cdsCalcFields. The scroll handler matters only for access level 3, where the allowed actions
    // differ from row to row.
    cds->OnCalcFields = deskpack::Bind(this, &Tfrm_OrgAccountList::cdsCalcFields);
    cds->AfterScroll = deskpack::Bind(this, &Tfrm_OrgAccountList::cdsAfterScroll);
    cdsACCOUNT_NUMBER->OnGetText = deskpack::Bind(this, &Tfrm_OrgAccountList::cdsACCOUNT_NUMBERGetText);
    cdsDISTRIBUTIVE_FLAG->OnGetText = deskpack::Bind(this, &Tfrm_OrgAccountList::cdsDISTRIBUTIVE_FLAGGetText);
    cdsBUDGET_FLAG->OnGetText = deskpack::Bind(this, &Tfrm_OrgAccountList::cdsBUDGET_FLAGGetText);

    // ---- the filter panel
    const std::string multi = "MULTISELECT=1";
    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    reOrg = ui.RefEdit("reOrg", "Организация:", {"ORG", "ID", "CAPTION", multi, &product::OrgStore()});
    reKeeper = ui.RefEdit("reKeeper", "Кредитная организация:", {"ORG", "ID", "CAPTION", "", &product::OrgStore()});
    reOrgAccType = ui.RefEdit("reOrgAccType", "Тип счета:", {"ORGACCTYPE", "ID", "CAPTION", multi, &dm.OrgAccType()});
    reOrgAccType->SetChildName(AccTypeChildName);
    edtBank = ui.RefEdit("edtBank", "БИК банка:", {"BANK", "ID", "BIC", multi, &dm.Bank()});
    edtPpo = ui.RefEdit("edtPpo", "ППО:", {"PPO", "ID", "CAPTION", multi, &product::PpoStore()});
    cmbBudgetFlag = ui.Combo("cmbBudgetFlag", "Бюджетный:", {"Все", "Внебюджетные", "Бюджетные"});
    // The item order is part of the filter's encoding: the index less one is the flag, so 0 means
    // no restriction (-1), 1 means flag 0 and 2 means flag 1. Reordering the items would change
    // what is filtered.
    cmbBudgetFlag->SetItemIndex(0);
    cmbDistributiveFlag =
        ui.Combo("cmbDistributiveFlag", "Распорядительный:", {"Все", "Нераспорядительные", "Распорядительные"});
    cmbDistributiveFlag->SetItemIndex(0);
    cbxShowClosed = ui.CheckBox("cbxShowClosed", "Показывать закрытые/заблокированные счета");
    cbxContractor = ui.CheckBox("cbxContractor", "Счета актуальных организаций");
    cbxHasPermission = ui.CheckBox("cbxHasPermission", "С разрешениями на открытие\nлицевого счета");
    cbxCredentials = ui.CheckBox("cbxCredentials", "Переданные полномочия ПБС");
    cbPrimaryOnly = ui.CheckBox("cbPrimaryOnly", "Только первичные");
    // Hidden but still read by SetParamsDataStore, so the list asks for primary accounts only
    // unless code clears the check.
    cbPrimaryOnly->SetChecked(true);
    cbPrimaryOnly->SetVisible(false);

    // Parented to the window itself and not to the filter panel, so the search box sits at the
    // bottom.
    pnlSearchFilter = ui.On(this).Add<vcl::TPanel>("pnlSearchFilter");
    pnlSearchFilter->SetAlign(vcl::TAlign::alBottom);
    edtSearchFilter = ui.On(pnlSearchFilter).Edit("edtSearchFilter", "Найти:");
    TimerDelayInput = ui.Timer("TimerDelayInput", OrgAccDelayInputMs,
                               deskpack::Bind(this, &Tfrm_OrgAccountList::TimerDelayInputTimer));
    // The timer must start disabled: SearchFilterChange takes an enabled timer as a sign that a
    // wait is already running.
    TimerDelayInput->SetEnabled(false);

    // ---- events
    edtSearchFilter->OnChange = deskpack::Bind(this, &Tfrm_OrgAccountList::SearchFilterChange);
    for (deskpack::TReferenceEdit* e : {reOrg, reKeeper, edtBank, edtPpo})
        e->OnChange = deskpack::Bind(this, &Tfrm_OrgAccountList::FilterSwitchClick);
    // The type picker has its own handler because a change of type also alters which keepers may
    // be picked. The other filter controls go straight to FilterSwitchClick.
    reOrgAccType->OnChange = deskpack::Bind(this, &Tfrm_OrgAccountList::reOrgAccTypeChange);
    for (vcl::TComboBox* c : {cmbBudgetFlag, cmbDistributiveFlag})
        c->OnChange = deskpack::Bind(this, &Tfrm_OrgAccountList::FilterSwitchClick);
    for (vcl::TCheckBox* c : {cbxShowClosed, cbPrimaryOnly, cbxContractor, cbxHasPermission, cbxCredentials})
        c->OnClick = deskpack::Bind(this, &Tfrm_OrgAccountList::FilterSwitchClick);

    EditAction->OnUpdate = deskpack::Bind(this, &Tfrm_OrgAccountList::EditActionUpdate);
    // Bound through the variant that shows errors, since the handler throws when the user has no
    // right to the account.
    EditAction->OnExecute = deskpack::BindShowingErrors(this, &Tfrm_OrgAccountList::EditActionExecute);
    RefreshAction->OnExecute = deskpack::BindShowingErrors(this, &Tfrm_OrgAccountList::RefreshActionExecute);
    act_RestoreFilter->OnExecute = deskpack::BindShowingErrors(this, &Tfrm_OrgAccountList::act_RestoreFilterExecute);

    OrgEditAction = ActionList->AddAction("OrgEditAction", "&Редактировать организацию");
    OrgEditAction->OnExecute = deskpack::BindShowingErrors(this, &Tfrm_OrgAccountList::OrgEditActionExecute);
    actCopyRest = ActionList->AddAction("actCopyRest", "Списать остаток");
    actCopyRest->OnUpdate = deskpack::Bind(this, &Tfrm_OrgAccountList::actCopyRestUpdate);
    actCopyRest->OnExecute = deskpack::BindShowingErrors(this, &Tfrm_OrgAccountList::actCopyRestExecute);
    vcl::TMenuItem& menu = TStdRefWindowParts::PopupMenu->Items();
    menu.AddItem("-");
    menu.AddItem("")->SetAction(OrgEditAction);
    menu.AddItem("-")->SetName("miCopyRestSeparator");
    vcl::TMenuItem* copyRest = menu.AddItem("");
    copyRest->SetName("miCopyRest");
    copyRest->SetAction(actCopyRest);
}

// The order matters. The list holds a raw pointer to the filter, and the filter holds a raw
// pointer to the search, so each holder is detached or destroyed before the object it points to.
Tfrm_OrgAccountList::~Tfrm_OrgAccountList()
{
    // The filter goes with the window, after the list stopped calling it.
    SetOwnRowFilter(nullptr);
    FFilter.reset();
    FSearch.reset();
}

// ---- opening

void Tfrm_OrgAccountList::Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params,
                               bool SelectMode)
{
    // While this is set, FilterSwitchClick and the search timer do nothing, so control changes
    // made during opening cannot refilter a half-prepared list.
    FInitializing = true;
    try {
        // The lookup sets are attached before the data set is opened further down, so the
        // organization, type, bank and office columns can resolve from the first row shown.
        cdsORG_TAXCODE->SetLookupDataSet(&product::OrgLookupSet());
        cdsORG_CAPTION->SetLookupDataSet(&product::OrgLookupSet());
        cdsORG_NAME->SetLookupDataSet(&product::OrgLookupSet());
        deskpack::TStdDM& dm = deskpack::StdDM();
        cdsOrgAccTypeName_LU->SetLookupDataSet(&dm.cds_OrgAccType_());
        cdsBank_BIKLU->SetLookupDataSet(&dm.cds_Bank_());
        cdsFILIAL_CAPTION->SetLookupDataSet(&dm.cds_Filial_());
        cdsPpo->Open();
        for (deskpack::TReferenceEdit* e : {reOrg, reKeeper, reOrgAccType, edtBank, edtPpo})
            e->SetClientObject(Obj);

        if (!cds->DataStore())
            cds->SetDataStore(&OrgAccountBookStore());
        // Made once and kept: a second Init on the same window reuses the filter and search
        // objects and only restores the filter's values from the call parameters below.
        // SetParamsDataStore and InitFilterParams skip their own part as long as the filter is
        // null.
        if (!FFilter)
            FFilter = std::make_unique<TOrgAccFilter>(Params, SelectMode, *cds->DataStore(), true);
        if (!FSearch) {
            FSearch = std::make_unique<TOrgAccSearch>(FFilter->Lookups());
            // Same trimming and upper-casing as in SearchFilterChange, so text already in the box
            // filters the same way as text typed later.
            FSearch->Text = nucpack::nd::UpperText(rtl::Trim(edtSearchFilter->Text()));
        }
        FFilter->SetSearch(FSearch.get());

        TStdListForm::Init(RefName, Obj, Params, SelectMode);
        FAccessLevel = deskpack::SysDM().ObjectAccessLevel(GetProcessorName());
        TOrgAccFilter& f = *FFilter;
        // Taken after the base Init, from the call parameters the window then holds. From here the
        // filter is the source and the controls are the copy; the direction turns round in
        // SetParamsDataStore.
        f.Restore(CallParams());
        // The controls take the parameters' values before the panel is read.
        FSuppressClicks = true;

        // A positive value means the caller has fixed this condition: 1 ticks the box, any other
        // positive value clears it, and in both cases the user can no longer change it. The
        // credentials box below works the same way.
        if (f.Permission > 0) {
            cbxHasPermission->SetChecked(f.Permission == 1);
            cbxHasPermission->SetEnabled(false);
        }
        if (f.Credentials > 0) {
            cbxCredentials->SetChecked(f.Credentials == 1);
            cbxCredentials->SetEnabled(false);
        }
        if (!f.OrgList.empty()) {
            reOrg->SetKeyValue(rtl::Variant(f.OrgList));
            reOrg->SetReadOnly(!f.OrgChangeable);
        }
        if (!f.AccTypeList.empty()) {
            reOrgAccType->SetKeyValue(rtl::Variant(f.AccTypeList));
            reOrgAccType->SetReadOnly(f.AccTypesReadOnly == 1);
        }
        // Zero counts as a given keeper here, unlike the organization in select mode, which must
        // be above zero.
        if (f.Keeper >= 0) {
            reKeeper->SetKeyValue(rtl::Variant(static_cast<long long>(f.Keeper)));
            reKeeper->SetReadOnly(true);
        }
        // A budget flag of 0 or 1 selects item 1 or 2 and locks the combo; -1 leaves the combo as
        // it is. The distributive combo differs: it is always set, and it is locked by a separate
        // read-only value and not by having a flag.
        if (f.BudgetFlag > -1) {
            cmbBudgetFlag->SetItemIndex(f.BudgetFlag + 1);
            cmbBudgetFlag->SetEnabled(false);
            cmbBudgetFlag->SetColor(vcl::clBtnFace);
        }
        cmbDistributiveFlag->SetItemIndex(f.DistributiveFlag < 0 ? 0 : f.DistributiveFlag + 1);
        cmbDistributiveFlag->SetEnabled(f.DistributiveReadOnly == 0);
        SetCaption(SOrgAccountsCaption);
        if (SelectMode) {
            // With one known organization the caption names it. The picker is set from the single
            // id here even if the list text above was empty.
            if (f.Org > 0) {
                SetCaption(SOrgAccountsOfOrg + ("\"" + deskpack::StdDM().GetOrgCaption(f.Org) + "\""));
                reOrg->SetKeyValue(rtl::Variant(static_cast<long long>(f.Org)));
            }
            if (f.PassRoleMask && f.RoleMask > 0)
                reOrg->SetRefParams(rtl::CallParamsText({{"ROLEMASK", std::to_string(f.RoleMask)}}));
        }
        // Called outright because the type picker may have received no value above, in which case
        // nothing else would have set the keeper picker's parameters.
        ApplyKeeperParams();
        FSuppressClicks = false;
        SetOwnRowFilter(FFilter.get());
        // Called directly and not through FilterSwitchClick, which would return at once because
        // FInitializing is still set.
        FilterControlClick(nullptr);
        // The shared store is loaded once; the list shows it through its filter.
        if (!cds->Active())
            cds->Open();
        CheckActionsEnabled();
    } catch (...) {
        // Both flags are dropped on failure; left set, they would keep the filter controls dead
        // for the rest of the window's life.
        FInitializing = false;
        FSuppressClicks = false;
        throw;
    }
    // A window already on screen is ready now. For one not yet visible the flag stays set until
    // FormShow, so events fired while it is being shown do not refilter.
    if (Visible())
        FInitializing = false;
}

void Tfrm_OrgAccountList::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    FInitializing = false;
}

bool Tfrm_OrgAccountList::GetAutoOpen()
{
    // Init opens the data set itself, after the filter is attached, so the framework is told not
    // to open it.
    return false;
}

void Tfrm_OrgAccountList::ApplyKeeperParams()
{
    // Replaces the keeper picker's parameters as a whole; with no types chosen they become empty
    // again.
    reKeeper->SetRefParams(DefaultKeeperRoleMask(KeyText(*reOrgAccType)));
}

// ---- the panel and the filter

void Tfrm_OrgAccountList::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    // The framework part runs even without a filter; the rest has nothing to write to until Init
    // has made one.
    if (!FFilter)
        return;
    // Read whole before the filter changes: a bad PPO list leaves it.
    std::unique_ptr<nucpack::TInt64List> ppos;
    if (!edtPpo->IsEmpty()) {
        ppos = std::make_unique<nucpack::TInt64List>();
        for (std::int64_t id : nucpack::ParseIdList(KeyText(*edtPpo), edtPpo->Name()))
            ppos->Add(id);
    }
    TOrgAccFilter& f = *FFilter;
    f.OrgList = KeyText(*reOrg);
    // The id is kept next to the list text because some uses need exactly one organization. With
    // two chosen, Org becomes -1, which disables the New action and leaves the list text to do the
    // filtering.
    f.Org = SingleId(f.OrgList);
    f.Keeper = reKeeper->IsEmpty() ? -1 : SingleId(KeyText(*reKeeper));
    f.AccTypeList = KeyText(*reOrgAccType);
    f.AccType = SingleId(f.AccTypeList);
    f.ShowClosed = cbxShowClosed->Checked();
    f.PrimaryOnly = cbPrimaryOnly->Checked();
    f.InspectorOnly = cbxContractor->Checked();
    // A combo with no selection reports -1; raising it to 0 first makes it count as "Все" and
    // gives the flag -1, not -2.
    f.BudgetFlag = std::max(0, cmbBudgetFlag->ItemIndex()) - 1;
    f.DistributiveFlag = std::max(0, cmbDistributiveFlag->ItemIndex()) - 1;
    f.Permission = cbxHasPermission->Checked() ? 1 : 0;
    f.Credentials = cbxCredentials->Checked() ? 1 : 0;
    f.BicList = rtl::Trim(edtBank->Text());
    // The list moves into the filter, which owns it from now on. It is null, not empty, when no
    // PPO is chosen.
    f.PpoList = std::move(ppos);
}

void Tfrm_OrgAccountList::InitFilterParams()
{
    TStdListForm::InitFilterParams();
    if (!FFilter)
        return;
    // Only a combo left without a selection is touched, and only if the caller has not locked it,
    // so fixed conditions survive the reset.
    if (RestoringFilter()) {
        // Reset, the combos show "Все" again and only primary accounts are listed.
        for (vcl::TComboBox* combo : {cmbBudgetFlag, cmbDistributiveFlag})
            if (combo->Enabled() && combo->ItemIndex() < 0)
                combo->SetItemIndex(0);
        cbPrimaryOnly->SetChecked(true);
    }
    // Values fixed by the caller are put back from the filter if the framework's pass over the
    // controls has changed them. Each picker is compared first, so an unchanged one is not
    // assigned again.
    const TOrgAccFilter& f = *FFilter;
    if (reOrg->ReadOnly() && !f.OrgList.empty() && KeyText(*reOrg) != f.OrgList)
        reOrg->SetKeyValue(rtl::Variant(f.OrgList));
    if (reOrgAccType->ReadOnly() && !f.AccTypeList.empty() && KeyText(*reOrgAccType) != f.AccTypeList)
        reOrgAccType->SetKeyValue(rtl::Variant(f.AccTypeList));
    if (reKeeper->ReadOnly() && f.Keeper >= 0 && SingleId(KeyText(*reKeeper)) != f.Keeper)
        reKeeper->SetKeyValue(rtl::Variant(static_cast<long long>(f.Keeper)));
    if (!cmbDistributiveFlag->Enabled())
        cmbDistributiveFlag->SetItemIndex(f.DistributiveFlag < 0 ? 0 : f.DistributiveFlag + 1);
}

bool Tfrm_OrgAccountList::IsControlClearable(vcl::TControl* Control)
{
    // A disabled filter control holds a condition fixed by the caller, so clearing the panel must
    // leave it alone.
    if ((Control == cmbBudgetFlag || Control == cmbDistributiveFlag || Control == cbxHasPermission ||
         Control == cbxCredentials) &&
        !Control->Enabled())
        return false;
    return TStdListForm::IsControlClearable(Control);
}

bool Tfrm_OrgAccountList::NeedSaveFilterControl(vcl::TControl* Control)
{
    // Locked controls are not stored with the user's filter; a value imposed by one caller would
    // otherwise come back when the list is opened from elsewhere.
    if (!Control->Enabled())
        return false;
    if (auto* edit = dynamic_cast<deskpack::TReferenceEdit*>(Control); edit && edit->ReadOnly())
        return false;
    return TStdListForm::NeedSaveFilterControl(Control);
}

void Tfrm_OrgAccountList::FilterSwitchClick(vcl::TObject* Sender)
{
    // Guards changes made by code: Init and the filter restore set many controls in a row, and
    // each would otherwise trigger a refilter.
    if (FSuppressClicks || FInitializing || !FFilter)
        return;
    FilterControlClick(Sender);
}

void Tfrm_OrgAccountList::reOrgAccTypeChange(vcl::TObject* Sender)
{
    // The keeper parameters are updated first and even while clicks are suppressed, so they match
    // the types whether the user or the code changed them.
    ApplyKeeperParams();
    FilterSwitchClick(Sender);
}

// ---- quick search

void Tfrm_OrgAccountList::SearchFilterChange(vcl::TObject*)
{
    // The text reaches the search at once and only the refresh is delayed, so when the timer fires
    // it uses the latest text and not the text that started the wait.
    if (FSearch)
        FSearch->Text = nucpack::nd::UpperText(rtl::Trim(edtSearchFilter->Text()));
    // The first change of a burst starts the wait; later ones do not prolong it.
    if (!TimerDelayInput->Enabled())
        TimerDelayInput->SetEnabled(true);
}

void Tfrm_OrgAccountList::TimerDelayInputTimer(vcl::TObject*)
{
    if (!FInitializing && cds->Active())
        cds->SoftRefresh();
    // Makes the timer fire once per burst. It is also what lets the next change start a new wait,
    // since SearchFilterChange acts only on a disabled timer.
    TimerDelayInput->SetEnabled(false);
}

void Tfrm_OrgAccountList::act_RestoreFilterExecute(vcl::TObject*)
{
    // Restoring changes several controls, and their handlers must not refilter one by one. The
    // flag is cleared on the error path too, or the panel would stop reacting.
    FSuppressClicks = true;
    try {
        RestoreFilter();
    } catch (...) {
        FSuppressClicks = false;
        throw;
    }
    FSuppressClicks = false;
}

// ---- actions

void Tfrm_OrgAccountList::CheckActionsEnabled()
{
    // The framework decides first and the lines below only narrow its answer: an action it has
    // disabled is never enabled here.
    TStdListForm::CheckActionsEnabled();
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    // A new account needs one definite owner, so New is off when no organization or more than one
    // is chosen.
    if (NewAction->Enabled())
        NewAction->SetEnabled(FFilter && FFilter->Org > 0);
    // At this access level the right to delete depends on the row as well, which is why
    // cdsAfterScroll calls this method again on each move.
    if (FAccessLevel == 3 && hasRow && DeleteAction->Enabled())
        DeleteAction->SetEnabled(cdsACCESS_MODE->AsLargeInt() == 3);
    if (EditAction->Enabled())
        EditAction->SetEnabled(hasRow && !cdsID->IsNull() && cdsPRIMARY_ID->IsNull());
}

// Prefills the new account's card from the filter. CheckActionsEnabled keeps New off unless Org is
// above zero, so the -1 used for a missing filter does not arise from that action.
bool Tfrm_OrgAccountList::NewRecordXML(xml::Element& Element)
{
    TStdListForm::NewRecordXML(Element);
    const std::int64_t org = FFilter ? FFilter->Org : -1;
    Element.setAttribute("ORG_ID", std::to_string(org));
    Element.setAttribute("KEEPER_ID", KeyText(*reKeeper));
    Element.setAttribute("ORGACCTYPE_ID", KeyText(*reOrgAccType));
    Element.setAttribute("Org_Name", deskpack::StdDM().GetOrgCaption(org));
    return true;
}

void Tfrm_OrgAccountList::EditActionUpdate(vcl::TObject*)
{
    const bool hasRow = cds->Active() && !cds->IsEmpty();
    // An account that refers to a primary account cannot be edited from the list; nor can a row
    // without an id.
    EditAction->SetEnabled(hasRow && !cdsID->IsNull() && cdsPRIMARY_ID->IsNull());
}

void Tfrm_OrgAccountList::EditActionExecute(vcl::TObject*)
{
    if (!cds->Active() || cds->IsEmpty())
        return;
    // The right is asked for at the moment of opening, since the action's enabled state does not
    // take it into account. An answer of 0 stops the command before the card is opened.
    if (product::QEL2StdDM().GetOrgAccessToOrgAccount(cdsID->AsLargeInt()) == 0)
        throw nucpack::ENError(SNoRightsToViewOrgAccount, nucpack::NERR_INPUT);
    EditRecord();
}

void Tfrm_OrgAccountList::RefreshActionExecute(vcl::TObject*)
{
    // The PPO set is refreshed before the list, so the PPO names looked up for the reloaded rows
    // are current.
    if (cdsPpo->Active())
        cdsPpo->Refresh();
    RefreshData();
}

// Opens the card of the current row's organization. An ORG card already open under this window is
// reused and loaded with the new organization, so repeated calls do not pile up cards.
void Tfrm_OrgAccountList::OrgEditActionExecute(vcl::TObject*)
{
    if (!cds->Active() || cds->IsEmpty() || !GetObj())
        return;
    com::ComPtr<host::IDocument> card;
    if (com::ComPtr<host::IClientObject> child = FindChild("ORG"))
        card = child.As<host::IDocument>();
    try {
        if (!card) {
            host::IDocument* made = nullptr;
            com::OleCheck(Kernel()->CreateDocument("ORG", GetObj(), "ORG", CallParams(), &made));
            // Attach takes over the reference returned by CreateDocument without adding one, so
            // the smart pointer releases it exactly once.
            card.Attach(made);
        }
        com::OleCheck(card->Load(rtl::Currency::FromInt(cdsORG_ID->AsLargeInt())));
        com::OleCheck(card.As<host::IClientObject>()->Show());
    } catch (...) {
        // A card that failed to load or show is detached; otherwise FindChild would hand the same
        // card out on the next call.
        DetachChild("ORG");
        throw;
    }
}

void Tfrm_OrgAccountList::actCopyRestUpdate(vcl::TObject*)
{
    actCopyRest->SetEnabled(cds->Active() && !cds->IsEmpty());
}

void Tfrm_OrgAccountList::actCopyRestExecute(vcl::TObject*)
{
    CopyRestExecute(*this, *Grid, *cds);
}

// Reacts to the type picker and to saved cards, then passes every event on to the framework,
// whether or not it was acted on here.
void Tfrm_OrgAccountList::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                      bool& Handled)
{
    std::string senderName;
    if (Sender)
        Sender->Get_Name(&senderName);
    if (Event == 2 && senderName == AccTypeChildName)
        ApplyKeeperParams();
    if (Event == host::EVENT_SAVED && Sender && GetObj()) {
        host::IClientObject* parent = nullptr;
        com::ComPtr<host::IClientObject> held;
        // The returned reference is handed to the smart pointer so it is released at the end of
        // the block. If the call fails, parent stays null and cannot equal the list's own object,
        // so the save is ignored.
        if (Sender->Get_Parent(&parent) == com::S_OK)
            held.Attach(parent);
        // Only documents whose parent is this list count; saves from other senders go straight to
        // the framework.
        const bool ownCard = parent == GetObj() && com::ComPtr<host::IClientObject>(Sender).As<host::IDocument>();
        // A saved organization changes the looked-up columns of many rows, so the whole list is
        // refreshed, provided the action is enabled. A saved account card needs only its shared
        // store and the PPO set.
        if (ownCard && senderName == "ORG") {
            if (RefreshAction->Enabled())
                RefreshAction->Execute();
        } else if (ownCard) {
            // The card stored its record: the shared stores follow.
            deskpack::StdDM().RefreshStore("ORGACCOUNT");
            if (cdsPpo->Active())
                cdsPpo->Refresh();
        }
    }
    TStdListForm::NotifyEvent(Sender, Event, Data, Handled);
}

// ---- display

void Tfrm_OrgAccountList::cdsAfterScroll(TNDataSet*)
{
    if (FAccessLevel == 3)
        CheckActionsEnabled();
}

void Tfrm_OrgAccountList::cdsCalcFields(TNDataSet*)
{
    // A row without a type becomes -1 and so takes the organization branch below.
    const std::int64_t type = cdsORGACCTYPE_ID->IsNull() ? -1 : cdsORGACCTYPE_ID->AsLargeInt();
    deskpack::TStdDM& dm = deskpack::StdDM();
    std::string keeper;
    // For types 2 and 4 the credit organization is a bank, found by BANK_ID; for other types it is
    // an organization, found by KEEPER_ID. When the key that applies is null, the name is left
    // empty, even if the other key has a value.
    if (type == 2 || type == 4) {
        if (!cdsBANK_ID->IsNull())
            keeper = dm.LookupText(dm.Bank(), cdsBANK_ID->AsLargeInt(), "DESCRIPTION");
    } else if (!cdsKEEPER_ID->IsNull()) {
        keeper = rtl::VarToStr(product::OrgLookupSet().Lookup(
            "ID", rtl::Variant(static_cast<long long>(cdsKEEPER_ID->AsLargeInt())), "CAPTION"));
    }
    cdsKeeper_Name_CLC->SetValue(keeper);
    cdsCREDENTIALS->SetValue(!cdsCREDENTIALS_FLAG->IsNull() && cdsCREDENTIALS_FLAG->AsLargeInt() != 0);
}

// Changes only the displayed text; the field keeps the bare number. The text stays unformatted
// when the row has no type or its type has no mask.
void Tfrm_OrgAccountList::cdsACCOUNT_NUMBERGetText(TNField* Sender, std::string& Text, bool)
{
    Text = Sender->IsNull() ? std::string() : Sender->AsString();
    if (Text.empty() || cdsORGACCTYPE_ID->IsNull())
        return;
    const std::string mask = deskpack::TStdDM::GetAccountMask(static_cast<int>(cdsORGACCTYPE_ID->AsLargeInt()));
    if (!mask.empty())
        Text = vcl::FormatMaskText(mask, Text);
}

void Tfrm_OrgAccountList::cdsDISTRIBUTIVE_FLAGGetText(TNField* Sender, std::string& Text, bool)
{
    // A null flag shows as "Нет" here, as does any value other than 1. The budget flag below
    // differs on both points: null shows as blank and any non-zero value as "Да".
    Text = !Sender->IsNull() && Sender->AsLargeInt() == 1 ? "Да" : "Нет";
}

void Tfrm_OrgAccountList::cdsBUDGET_FLAGGetText(TNField* Sender, std::string& Text, bool)
{
    Text = Sender->IsNull() ? std::string() : (Sender->AsLargeInt() == 0 ? "Нет" : "Да");
}

// ---- the objects

void TOrgAccountModule::InternalInit()
{
    TListModule::InternalInit();
    List()->Grid->SetAlternateSelection(true);
}

// The reference object filters with the same class as the window but builds a separate filter from
// its own parameters, always in select mode. No search is attached to it here.
std::unique_ptr<deskpack::TFilter> TOrgAccountReference::CreateFilter()
{
    nucpack::TNDataStore* store = DataStore() ? DataStore() : &OrgAccountBookStore();
    return std::make_unique<TOrgAccFilter>(GetParams(), true, *store, false);
}

// Finds an account by the value given, and if that fails tries an account number again without its
// dots. This lets a number typed as the mask displays it match the stored one: "40.1" is retried
// as "401".
bool TOrgAccountReference::Select(const std::string& FieldNames, const rtl::Variant& Values)
{
    if (TStdReferenceObject::Select(FieldNames, Values))
        return true;
    if (FieldNames != "ACCOUNT_NUMBER" || rtl::VarIsNull(Values) || rtl::VarIsClear(Values))
        return false;
    const std::string text = rtl::VarToStr(Values);
    // Without a dot the second search would repeat the first, so the failure is final.
    if (text.find('.') == std::string::npos)
        return false;
    return TStdReferenceObject::Select(FieldNames, rtl::Variant(rtl::StringReplace(text, ".", "", rtl::rfReplaceAll)));
}

KADREF_REGISTER_OBJECT_CLASS(TOrgAccountModule);
KADREF_REGISTER_OBJECT_CLASS(TOrgAccountReference);

} // namespace accounts
