// The test host finds the class of a reference name as the host does: by the
// name a book declares for a class in the module's type library, else by the
// naming rule.
#include "frame/ReferenceNames.h"
#include "tests/support/TestHost.h"

#include <gtest/gtest.h>

// A class whose book this test program does not link: its name is this program's own here.
KADREF_REGISTER_REFERENCE_NAME("TEST_RULES", "AuBuVornitClassifiersRulesModule");

namespace testsupport {
namespace {

TEST(HarnessReferenceNames, TheTestHostReadsTheDeclaredNamesFromTheModuleFile)
{
    EXPECT_EQ(ReferenceNameOfClass("AuBuVornitClassifiersRulesModule"), "TEST_RULES");
    EXPECT_EQ(ReferenceNameOfClass("AuBuVornitClassifiersRulesDocument"), "AUBUVORNITCLASSIFIERSRULES");
    EXPECT_EQ(ReferenceNameOfClass("RefinrateDocument"), "REFINRATE");

    TScriptedServer server;
    const com::ComPtr<TTestKernel> kernel = MakeTestKernel(server);
    EXPECT_EQ(kernel->CoClassFor(TObjectKind::Module, "TEST_RULES"), "AuBuVornitClassifiersRulesModule");
    EXPECT_EQ(kernel->CoClassFor(TObjectKind::Module, "test_rules"), "AuBuVornitClassifiersRulesModule");
    EXPECT_EQ(kernel->CoClassFor(TObjectKind::Module, "AUBUVORNITCLASSIFIERSRULES"), "");
    EXPECT_EQ(kernel->CoClassFor(TObjectKind::Document, "AUBUVORNITCLASSIFIERSRULES"),
              "AuBuVornitClassifiersRulesDocument");
    EXPECT_EQ(kernel->CoClassFor(TObjectKind::Document, "REFINRATE"), "RefinrateDocument");
}

} // namespace
} // namespace testsupport
