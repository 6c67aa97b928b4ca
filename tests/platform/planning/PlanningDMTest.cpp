/*
 * Checks that the planning module's legal acts are loaded by a single request to PL_LAWACT,
 * answered here by the fixture's kernel, and that repeated access returns the same store.
 */
#include "platform/planning/PlanningDM.h"

#include "platform/deskpack/DataModules.h"
#include "platform/nucpack/NucXML.h"
#include "tests/support/DeskFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanningDM, LegalActsLoadOnceFromTheirProviderAndAreShared)
{
    testfakes::TDeskFixture<> t;
    t.Kernel.Answer("DATASTORE/PL_LAWACT",
                    R"(<DATA RECORD_COUNT="2"><ROW ID="1" VERSION="1" CAPTION="Закон о бюджете"/>)"
                    R"(<ROW ID="2" VERSION="1" CAPTION="Постановление о порядке"/></DATA>)");
    nucpack::TNDataStore& acts = planning::PlanningDM().LawActs();
    acts.Open();
    ASSERT_EQ(acts.GetRecordCount(), 2);
    // Rows count from 0, so row 1 is the second record of the reply.
    EXPECT_EQ(acts.GetAsString(1, acts.GetFieldIndex("CAPTION")), "Постановление о порядке");
    EXPECT_EQ(&planning::PlanningDM().LawActs(), &acts) << "one store per process";
    const auto loads = t.Kernel.RequestsOf("DATASTORE/PL_LAWACT");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].getAttribute("action"), "load");
}

} // namespace
