// The spawn rules of the current budget: by which rules the server makes
// accounting accounts from organization accounts.
#pragma once

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"

namespace accounts {

inline constexpr const char* SpawnAccRuleRefName = "SPAWN_ACC_RULE";
inline constexpr const char* SSpawnAccRulesCaption = "Правила порождения бухгалтерского счета по счету организации";

// The rules' store (provider SPAWN_ACC_RULE, parameter BUDGET_ID).
nucpack::TNDataStore& SpawnAccRulesStore();

class Tfrm_SpawnAccRuleList : public deskpack::TStdListForm {
public:
    explicit Tfrm_SpawnAccRuleList(vcl::TComponent* AOwner = nullptr);

    // The server gives the rules of the current budget.
    void SetParamsDataStore() override;

    nucpack::TNField *cdsID, *cdsVERSION, *cdsCAPTION, *cdsACCOUNT_NUMBER, *cdsPRIORITY;
};

// Opens the list with no call parameters of its own.
class TSpawnAccRuleModule final : public deskpack::TListModule<Tfrm_SpawnAccRuleList, SpawnAccRuleRefName> {
public:
    using TListModule::TListModule;

protected:
    void InternalInit() override;
};

} // namespace accounts
