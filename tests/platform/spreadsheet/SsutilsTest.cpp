/*
 * Checks that RecalcFactTable sends one request with the table name in its TABLE attribute, and
 * that a refusal arrives as ENServerError with the server's message; a fake kernel answers in
 * place of a server.
 */
#include "platform/spreadsheet/Ssutils.h"

#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "tests/support/FakeKernel.h"

#include <gtest/gtest.h>

namespace {

struct SsutilsTest : ::testing::Test {
    testfakes::TFakeKernel Kernel;
    // Declared after Kernel because it takes its address; members are destroyed in reverse order,
    // so it ends first.
    nucpack::TKernelScope Scope{&Kernel};
};

TEST_F(SsutilsTest, RecalculationIsAskedOfTheServerForTheBook)
{
    Kernel.Answer("SPREADSHEET/recalc_fact_table", R"(<RESULT SUCCEED="1"/>)");
    Ssutils::RecalcFactTable("GOODS");
    const auto sent = Kernel.RequestsOf("SPREADSHEET/recalc_fact_table");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].getAttribute("TABLE"), "GOODS") << sent[0].xml();
}

TEST_F(SsutilsTest, ARefusalReachesTheCallerWithTheServersMessage)
{
    Kernel.Refuse("SPREADSHEET/recalc_fact_table", "Пересчёт уже идёт");
    try {
        Ssutils::RecalcFactTable("GOODS");
        FAIL() << "no error";
    } catch (const nucpack::ENServerError& e) {
        EXPECT_EQ(e.Message(), "Пересчёт уже идёт");
    }
}

} // namespace
