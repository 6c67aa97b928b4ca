#include "platform/planning/PlanningDM.h"

namespace planning {

namespace {
// Fields come from the first load; the key is the record ID.
deskpack::TStoreDefinition Provider(const char* provider)
{
    return [provider](nucpack::TNDataStore& s) {
        s.SetProviderName(provider);
        s.SetPacketSize(-1);
    };
}
} // namespace

nucpack::TNDataStore& TPlanningDM::LawActs()
{
    return Store("LawActs", Provider("LAWACT"));
}
nucpack::TNDataStore& TPlanningDM::LawActTypes()
{
    return Store("LawActTypes", Provider("LAWACTTYPE"));
}
nucpack::TNDataStore& TPlanningDM::LawActOrgans()
{
    return Store("LawActOrgans", Provider("LAWACTORGAN"));
}

TPlanningDM& PlanningDM()
{
    static TPlanningDM module;
    return module;
}

} // namespace planning
