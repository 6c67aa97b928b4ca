/*
 * Shows the spawn rules of the current budget in a list window. SpawnAccRulesStore describes the
 * columns and the budget parameter, the form's constructor hangs that store on its dataset and
 * fills the parameter, and the module creates the form and starts it through Init. The store has
 * to be attached before SetParamsDataStore runs, because the budget is set on the attached store.
 */
#include "books/accounts/SpawnAccRuleList_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/ReferenceNames.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/SysDM.h"
#include "platform/product/ProductDM.h"

namespace accounts {

nucpack::TNDataStore& SpawnAccRulesStore()
{
    return product::ClientDM().Store("SpawnAccRules", [](nucpack::TNDataStore& s) {
        // TableStore gives back a setup routine, and the trailing (s) runs it on the store at
        // once. The form binds fewer columns than are set up here, so a new grid column needs its
        // own entry in AddFields.
        deskpack::TableStore("SPAWN_ACC_RULE",
                             {{"BUDGET_ID", nucpack::ftLargeint},
                              {"CAPTION", nucpack::ftString, 100},
                              {"PRIORITY", nucpack::ftInteger},
                              {"ORGACCTYPE_ID", nucpack::ftLargeint},
                              {"ORG_ASSETKIND_ID", nucpack::ftLargeint},
                              {"CURRENCY_NAME", nucpack::ftString, 50},
                              {"BUDGET_FLAG", nucpack::ftInteger},
                              {"DISTRIBUTIVE_FLAG", nucpack::ftInteger},
                              {"ACCBOOK_ID", nucpack::ftLargeint},
                              {"BALANCEACC_ID", nucpack::ftLargeint},
                              {"ACC_ASSETKIND_ID", nucpack::ftLargeint},
                              {"ASSET_ID", nucpack::ftLargeint},
                              {"OPEN_DATE", nucpack::ftString, 20},
                              {"ACCOUNT_NUMBER", nucpack::ftString, 35}},
                             100)(s);
        if (!s.Params().FindParam("BUDGET_ID"))
            s.Params().CreateParam("BUDGET_ID", nucpack::ftLargeint);
    });
}

Tfrm_SpawnAccRuleList::Tfrm_SpawnAccRuleList(vcl::TComponent* AOwner) : TStdListForm(AOwner)
{
    SetName("frm_SpawnAccRuleList");
    SetCaption(SSpawnAccRulesCaption);
    cds->SetDataStore(&SpawnAccRulesStore());
    AddFields({
        deskpack::Field(cdsID, "ID", "ID").Hidden(),
        deskpack::Field(cdsVERSION, "VERSION", "VERSION").Hidden(),
        deskpack::Field(cdsCAPTION, "CAPTION", "Наименование").Size(100),
        deskpack::Field(cdsACCOUNT_NUMBER, "ACCOUNT_NUMBER", "Номер счета").Size(35),
        deskpack::Field(cdsPRIORITY, "PRIORITY", "Приоритет"),
    });
    // Needs the store attached above: with a null store the budget would be skipped without an
    // error. Called from a constructor, it runs this class's version, not one of a derived class.
    SetParamsDataStore();
}

void Tfrm_SpawnAccRuleList::SetParamsDataStore()
{
    TStdListForm::SetParamsDataStore();
    if (nucpack::TNDataStore* store = cds->DataStore())
        store->Params()
            .CreateParam("BUDGET_ID", nucpack::ftLargeint)
            .SetValue(rtl::Variant(static_cast<long long>(deskpack::SysDM().CurrentBudgetID())));
}

void TSpawnAccRuleModule::InternalInit()
{
    OpenWindow(vcl::CreateForm<Tfrm_SpawnAccRuleList>(),
               [&](Tfrm_SpawnAccRuleList& window) { window.Init(SpawnAccRuleRefName, AsClientObject(), "", false); });
}

KADREF_REGISTER_OBJECT_CLASS(TSpawnAccRuleModule);
// The reference name repeats SpawnAccRuleRefName as a literal, so a change to one has to be made
// in the other.
KADREF_REGISTER_REFERENCE_NAME("SPAWN_ACC_RULE", "SpawnAccRuleModule");

} // namespace accounts
