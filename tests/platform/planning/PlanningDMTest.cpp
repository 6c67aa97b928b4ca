#include "platform/planning/PlanningDM.h"

#include "platform/deskpack/DataModules.h"
#include "platform/nucpack/NucXML.h"
#include "tests/support/TestHost.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanningDM, LegalActsLoadOnceFromTheirProviderAndAreShared)
{
    testsupport::TScriptedServer server{false};
    auto kernel = com::MakeComObject<testsupport::TTestKernel>(server);
    nucpack::TKernelScope scope{kernel.Get()};
    deskpack::TDataModuleStores::Instance().Reset();

    server.Reply("LAWACT", "load",
                 R"(<DATA RECORD_COUNT="2"><ROW ID="1" VERSION="1" CAPTION="Закон о бюджете"/>)"
                 R"(<ROW ID="2" VERSION="1" CAPTION="Постановление о порядке"/></DATA>)");
    nucpack::TNDataStore& acts = planning::PlanningDM().LawActs();
    acts.Open();
    ASSERT_EQ(acts.GetRecordCount(), 2);
    EXPECT_EQ(acts.GetAsString(1, acts.GetFieldIndex("CAPTION")), "Постановление о порядке");
    EXPECT_EQ(&planning::PlanningDM().LawActs(), &acts) << "one store per process";
    EXPECT_EQ(server.RequestsTo("LAWACT", "load").size(), 1u);
    deskpack::TDataModuleStores::Instance().Reset();
}

} // namespace
