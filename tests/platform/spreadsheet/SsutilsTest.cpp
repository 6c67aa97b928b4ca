#include "platform/spreadsheet/Ssutils.h"

#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "tests/support/TestHost.h"

#include <gtest/gtest.h>

namespace {

struct SsutilsTest : ::testing::Test {
    testsupport::TScriptedServer Server{false};
    com::ComPtr<testsupport::TTestKernel> Kernel = com::MakeComObject<testsupport::TTestKernel>(Server);
    nucpack::TKernelScope Scope{Kernel.Get()};
};

TEST_F(SsutilsTest, RecalculationIsAskedOfTheServerForTheBook)
{
    Ssutils::RecalcFactTable("GOODS");
    const auto sent = Server.RequestsTo("SPREADSHEET", "recalc_fact_table");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("TABLE=\"GOODS\""), std::string::npos) << sent[0];
}

TEST_F(SsutilsTest, ARefusalReachesTheCallerWithTheServersMessage)
{
    Server.Fail("SPREADSHEET", "recalc_fact_table", "Пересчёт уже идёт");
    try {
        Ssutils::RecalcFactTable("GOODS");
        FAIL() << "no error";
    } catch (const nucpack::ENServerError& e) {
        EXPECT_EQ(e.Message(), "Пересчёт уже идёт");
    }
}

} // namespace
