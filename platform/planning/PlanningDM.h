// The planning package's data module: the legal acts with their types and
// issuing bodies, which the transfer and state-service books pick from.
#pragma once

#include "platform/product/ProductDM.h"

namespace planning {

class TPlanningDM : public product::TProductDM {
public:
    TPlanningDM() : product::TProductDM("PlanningDM") {}
    // Provider "LAWACT": the legal acts (fields as the server sends them:
    // ID, VERSION, CAPTION, NUMBER, ACT_DATE, LAWACTTYPE_ID, LAWACTORGAN_ID ...).
    nucpack::TNDataStore& LawActs();
    // Provider "LAWACTTYPE": the kinds of legal acts.
    nucpack::TNDataStore& LawActTypes();
    // Provider "LAWACTORGAN": the bodies that issue them.
    nucpack::TNDataStore& LawActOrgans();
};

TPlanningDM& PlanningDM();

} // namespace planning
