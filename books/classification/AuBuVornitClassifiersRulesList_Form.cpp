/*
 * Builds the list window for the rules of the current budget and registers its module class. The
 * constructor prepares the expense module's store (profile coordinates, unique key, violation
 * handler) and lays the data set, lookups, grid and filter controls over it. Init opens the
 * lookups and reads the industry-code setting before the framework's Init, then starts the filter
 * frame. A changed filter control ends in OnBudgetCodesFilterChanged, which rereads the rules once
 * the data set is open, while SetParamsDataStore turns the state of the controls into store
 * parameters. The store is not owned by the form, so what is set on it here stays with the data
 * module.
 */
#include "books/classification/AuBuVornitClassifiersRulesList_Form.h"

#include "frame/ClassRegistry.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/product/Budget_dm.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Variant.h"

namespace classification {

namespace {

// Type matters only when the parameter is created here. One that already exists keeps the type it
// was declared with, and the caller just sets its text.
nucpack::TNParam& ParamOf(nucpack::TNDataStore& Store, const std::string& Name, nucpack::TNFieldType Type)
{
    if (nucpack::TNParam* param = Store.Params().FindParam(Name))
        return *param;
    return Store.Params().CreateParam(Name, Type);
}

// The key is converted only when something is chosen, so an empty edit gives an empty text and the
// parameter carries no restriction value.
std::string KeyText(const deskpack::TReferenceEdit& Edit)
{
    return Edit.IsEmpty() ? std::string() : rtl::VarToStr(Edit.KeyValue());
}

} // namespace

// Declares only the fixed columns. The profile's coordinates are added when the list form's
// constructor applies the profile to this store.
nucpack::TNDataStore& AuBuRulesStore()
{
    return product::ExpenseDM().Store("AuBuVornitClassifiersRules",
                                      deskpack::TableStore(AuBuRulesRefName, {{"BUDGET_ID", nucpack::ftLargeint},
                                                                              {"ORG_ID", nucpack::ftLargeint},
                                                                              {"ORG_ACC_ID", nucpack::ftLargeint},
                                                                              {"ISACTIVE", nucpack::ftLargeint},
                                                                              {"MANAGER_ID", nucpack::ftLargeint}}));
}

// ORG_ID is not part of the key: two rules with the same budget, account and key coordinates
// collide even if their institutions differ. If the profile gave fields A and B, the result would
// be "BUDGET_ID;ORG_ACC_ID;A;B", so the fixed part has to keep its trailing semicolon.
std::string AuBuRulesKeyFields()
{
    return std::string("BUDGET_ID;ORG_ACC_ID;") +
           product::Budget_dm::GetProfileFields(std::string("#") + AuBuRulesProfile, ";");
}

// Only the exact text "1" switches industry codes on; an empty value or "true" counts as off.
bool ReadIndustryCodeEnabled()
{
    return deskpack::SysDM().GetSysParamValue("industryCodeEnabled", false, "") == "1";
}

TAuBuVornitClassifiersRulesListForm::TAuBuVornitClassifiersRulesListForm(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("AuBuVornitClassifiersRulesListForm");
    SetCaption("Правила соответствия классификаторов БУ/АУ (Ворнит)");
    nucpack::TNDataStore& store = AuBuRulesStore();
    cds->SetDataStore(&store);
    cdsOrg = deskpack::AddDataSet(*this, "cdsOrg", product::OrgStore());
    cdsOrgAcc = deskpack::AddDataSet(*this, "cdsOrgAcc", product::OrgAccountStore());
    cdsIndustryCodes = deskpack::AddDataSet(*this, "cdsIndustryCodes", product::ExpenseDM().IndustryCodes());
    cdsGrantInvestments = deskpack::AddDataSet(*this, "cdsGrantInvestments", product::ExpenseDM().GrantInvestments());

    // The profile's coordinates on the store (fields and list parameters).
    product::Budget_dm::ApplyProfileToDataStoreFields(store, AuBuRulesProfile);
    product::Budget_dm::ApplyProfileToDataStoreParamsAsList(store, AuBuRulesProfile);
    using deskpack::Field;
    using deskpack::Lookup;
    // The last two lookups are keyed on INDUSTRYCODE_ID and GRANTINVESTMENT_ID, which are not
    // declared in AuBuRulesStore but come from the profile, so the profile is applied to the store
    // before the fields are added.
    AddFields({
        Field(cdsID, "ID", "ID").Hidden(),
        Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        Field(cdsBUDGET_ID, "BUDGET_ID", "Бюджет").Hidden().NoColumn(),
        Field(cdsORG_ID, "ORG_ID", "Учреждение").Hidden().NoColumn(),
        Field(cdsORG_ACC_ID, "ORG_ACC_ID", "Л/с учреждения").Hidden().NoColumn(),
        Field(cdsMANAGER_ID, "MANAGER_ID", "Учредитель").Hidden().NoColumn(),
        Lookup(cdsManagerName, "MANAGER_NAME", "Учредитель", "MANAGER_ID", cdsOrg, "CAPTION").Size(255),
        Lookup(cdsOrgName, "ORG_NAME", "Учреждение", "ORG_ID", cdsOrg, "CAPTION").Size(255).Hidden(),
        Lookup(cdsAccountNumber, "ACCOUNT_NUMBER", "Л/с учреждения", "ORG_ACC_ID", cdsOrgAcc, "ACCOUNT_NUMBER")
            .Size(35),
        Field(cdsISACTIVE, "ISACTIVE", "Активно"),
        // The codes of the two keyed coordinates, shown in place of their IDs.
        Lookup(cdsIndustryCode, "INDUSTRYCODE_ID_LU", "Отраслевой код", "INDUSTRYCODE_ID", cdsIndustryCodes, "CODE")
            .Size(20)
            .NoColumn(),
        Lookup(cdsGrantInvestmentCode, "GRANTINVESTMENT_ID_LU", "Код субсидии", "GRANTINVESTMENT_ID",
               cdsGrantInvestments, "CODE")
            .Size(20)
            .NoColumn(),
    });
    Grid->ColumnByName("ISACTIVE").SetCheckboxes(true);
    product::Budget_dm::ApplyProfileToDataSet(*cds, AuBuRulesProfile);
    product::Budget_dm::ApplyProfileToGrid(*Grid, AuBuRulesProfile);
    // Both lookups were declared with NoColumn, so their columns are added by hand. Doing it after
    // the profile's columns puts the readable codes behind them.
    Grid->Columns().Add("INDUSTRYCODE_ID_LU", "Отраслевой код");
    Grid->Columns().Add("GRANTINVESTMENT_ID_LU", "Код субсидии");
    // The ID columns must already be in the grid to be found by name, hence the place after
    // ApplyProfileToGrid.
    for (const char* keyed : {"INDUSTRYCODE_ID", "GRANTINVESTMENT_ID"})
        Grid->ColumnByName(keyed).SetVisible(false);

    // The unique key on store, data set and grid.
    const std::string key = AuBuRulesKeyFields();
    // The store belongs to the data module and may already carry the index from an earlier window,
    // so it is added only when absent. The data set and the grid then refer to it by the same
    // name.
    if (!store.FindIndex(AuBuRulesKeyIndex))
        store.AddIndex(AuBuRulesKeyIndex, key, nucpack::ixUnique);
    store.SetIndexName(AuBuRulesKeyIndex);
    cds->SetIndexName(AuBuRulesKeyIndex);
    Grid->SetMainIndex(AuBuRulesKeyIndex);
    store.OnIndexViolation = deskpack::Bind(this, &TAuBuVornitClassifiersRulesListForm::DataStoreIndexViolation);

    deskpack::TFormBuilder ui(*this, pnl_StdListFilter);
    edtOrg = ui.RefEdit("edtOrg", {"lblOrg", "Учреждение:", &lblOrg},
                        {.RefName = "ORG",
                         .KeyField = "ID",
                         .ResultField = "DESCRIPTION",
                         .RefParams = "MULTISELECT=1",
                         .LookupStore = nullptr});
    edtOrgAcc = ui.RefEdit("edtOrgAcc", {"lblOrgAcc", "Л/с учреждения:", &lblOrgAcc},
                           {.RefName = "ORGACCOUNT",
                            .KeyField = "ID",
                            .ResultField = "ACCOUNT_NUMBER",
                            .RefParams = "MULTISELECT=1",
                            .LookupStore = nullptr});
    chkActive = ui.CheckBox("chkActive", "Активные");
    for (deskpack::TReferenceEdit* edit : {edtOrg, edtOrgAcc})
        edit->OnChange = deskpack::BindShowingErrors(this, &TAuBuVornitClassifiersRulesListForm::OnFilterEditChange);
    chkActive->OnClick = deskpack::BindShowingErrors(this, &TAuBuVornitClassifiersRulesListForm::OnFilterEditChange);
    clsFilter = new product::Tfr_AuBuLineWoWoSpendingAndKvrFilter(this);
    clsFilter->SetName("clsFilter");
    clsFilter->SetParent(pnl_StdListFilter);
    CopyAction->SetVisible(true);
}

void TAuBuVornitClassifiersRulesListForm::Init(const std::string& RefName, host::IClientObject* Obj,
                                               const std::string& Params, bool SelectMode)
{
    // The lookup fields take their captions and codes from these data sets. Those already open are
    // left as they are, so a repeated Init does not reopen them.
    for (nucpack::TNDataSet* ds : {cdsOrg, cdsOrgAcc, cdsIndustryCodes, cdsGrantInvestments})
        if (!ds->Active())
            ds->Open();
    // Read before the framework shows the window.
    FIndustryCodeEnabled = ReadIndustryCodeEnabled();
    TStdListForm::Init(RefName, Obj, Params, SelectMode);
    // The frame gets the same refresh handler that the form's own edits reach through
    // OnFilterEditChange, so every filter control leads to one place.
    clsFilter->Init(
        Obj, true, deskpack::BindShowingErrors(this, &TAuBuVornitClassifiersRulesListForm::OnBudgetCodesFilterChanged));
    ApplyIndustryCodeFilter();
}

void TAuBuVornitClassifiersRulesListForm::FormShow(vcl::TObject* Sender)
{
    TStdListForm::FormShow(Sender);
    // Repeated after the framework's show handling. The method only switches things off, so a
    // second call gives the same result as the first.
    ApplyIndustryCodeFilter();
}

void TAuBuVornitClassifiersRulesListForm::ApplyIndustryCodeFilter()
{
    // Works one way: nothing here unlocks the picker or shows the column again. The flag starts as
    // false, so a call before Init has read the setting would lock them regardless of it.
    if (FIndustryCodeEnabled)
        return;
    clsFilter->edtIndustryCode->SetReadOnly(true);
    clsFilter->chkIndustryCode->SetEnabled(false);
    // The label is found by its component name, not through a member. If it is missing or is not a
    // control, it is skipped and the rest still applies.
    if (vcl::TComponent* label = clsFilter->FindComponent("lblIndustryCode"))
        if (auto* control = dynamic_cast<vcl::TControl*>(label))
            control->SetEnabled(false);
    Grid->ColumnByName("INDUSTRYCODE_ID_LU").SetVisible(false);
}

void TAuBuVornitClassifiersRulesListForm::SetParamsDataStore()
{
    // The framework's parameters go first, then the frame's codes, then the form's own four, so on
    // a shared name the form's value is the one that remains.
    TStdListForm::SetParamsDataStore();
    nucpack::TNDataStore& store = *cds->DataStore();
    clsFilter->SetStoreParams(store);
    ParamOf(store, "BUDGET_ID", nucpack::ftLargeint).SetAsString(std::to_string(deskpack::SysDM().CurrentBudgetID()));
    // Created as text, although the columns are 64-bit numbers, because with MULTISELECT=1 the
    // edit may hold several keys.
    ParamOf(store, "ORG_ID", nucpack::ftString).SetAsString(KeyText(*edtOrg));
    ParamOf(store, "ORG_ACC_ID", nucpack::ftString).SetAsString(KeyText(*edtOrgAcc));
    // Unticked means no restriction, not "inactive only": the parameter is then empty.
    ParamOf(store, "ISACTIVE", nucpack::ftString).SetAsString(chkActive->Checked() ? "1" : "");
}

void TAuBuVornitClassifiersRulesListForm::DataStoreIndexViolation(nucpack::TNDataStore&, const nucpack::TNIndex&,
                                                                  const nucpack::TNRow&, std::string&, bool& Handled)
{
    nucpack::ShowMessage(SAuBuRuleDuplicate, nucpack::NMB_ICONERROR);
    // Tells the store that the violation has been dealt with. Message is left as it came, since
    // the user has already seen the text above.
    Handled = true;
}

void TAuBuVornitClassifiersRulesListForm::OnBudgetCodesFilterChanged(vcl::TObject* Sender)
{
    // The framework's own reaction to a filter control comes first. The rules are read again only
    // if the data set is open, so changes made before the first opening cause no reading.
    FilterControlClick(Sender);
    if (cds->Active())
        RefreshData();
}

void TAuBuVornitClassifiersRulesListForm::OnFilterEditChange(vcl::TObject* Sender)
{
    OnBudgetCodesFilterChanged(Sender);
}

KADREF_REGISTER_OBJECT_CLASS(TAuBuVornitClassifiersRulesModule);

} // namespace classification
