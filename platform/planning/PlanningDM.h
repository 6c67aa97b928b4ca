// The planning package's data module: the legal acts with their types and
// issuing bodies, which the transfer and state-service books pick from.
#pragma once

#include "platform/product/ProductDM.h"

#include <cstdint>
#include <string>

namespace planning {

class TPlanningDM : public product::TProductDM {
public:
    TPlanningDM() : product::TProductDM("PlanningDM") {}
    // Provider "PL_LAWACT", every row at once: ID, VERSION, PL_LAWACTTYPE_ID
    // (64-bit), ACT_DATE (the day the act was passed), START_DATE, END_DATE
    // (dates), ACT_NUMBER (50), CAPTION (4000),
    // PL_LAWWRITER_ID_LIST (2000, comma list of issuing bodies); key ID.
    nucpack::TNDataStore& LawActs();
    // Provider "PL_LAWACTTYPE": ID, VERSION, CAPTION (255); the kinds of acts.
    nucpack::TNDataStore& LawActTypes();
    // Provider "PL_LAWWRITER": ID, VERSION, CAPTION (255); the issuing bodies.
    nucpack::TNDataStore& LawWriters();

    // The CAPTION of the act type; "" when unknown.
    std::string LawActTypeCaption(std::int64_t typeId);
    // The CAPTIONs of the issuing bodies of a comma list of their IDs, in
    // list order, as comma text (an item holding a blank, comma or double
    // quote is quoted; a body not found gives an empty item).
    std::string LawWriterCaptions(const std::string& idList);
};

TPlanningDM& PlanningDM();

} // namespace planning
