// A reference name the naming rule does not give, declared beside a class,
// is in the type library the module file carries, where the host reads it.
#include "frame/ComServer.h"
#include "frame/ReferenceNames.h"
#include "frame/TypeLibrary.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"
#include "platform/host/ReferenceNames.h"

#include <gtest/gtest.h>

// A class whose book this test program does not link: its name is this program's own here.
KADREF_REGISTER_REFERENCE_NAME("TEST_RULES_CARD", "AuBuVornitClassifiersRulesDocument");

namespace {

TEST(ReferenceNames, ADeclaredNameIsTheClassCustomDataInTheModuleFile)
{
    (void)frame::TypeLibraryDesc();
    com::TTypeLibInfo lib;
    ASSERT_EQ(com::LoadTypeLib(frame::ModuleFileName(), &lib), com::S_OK)
        << (com::PeekErrorInfo() ? com::PeekErrorInfo()->Description : "");
    const com::TTypeLibCoClass* card = lib.FindCoClass("AuBuVornitClassifiersRulesDocument");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(host::ReferenceNameOf(*card), "TEST_RULES_CARD");
    // The other classes of the book and every other class follow the rule.
    int declared = 0;
    for (const com::TTypeLibCoClass& coClass : lib.CoClasses) {
        if (!coClass.CustData.empty()) {
            ++declared;
            continue;
        }
        EXPECT_EQ(host::ReferenceNameOf(coClass), host::ReferenceNameByRule(coClass.Name)) << coClass.Name;
    }
    EXPECT_EQ(declared, 1);
    EXPECT_EQ(host::ReferenceNameOf(*lib.FindCoClass("AuBuVornitClassifiersRulesModule")),
              "AUBUVORNITCLASSIFIERSRULES");
}

TEST(ReferenceNames, TheNamingRuleDropsOneKindSuffixAndUpperCases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"RefinrateDocument", "REFINRATE"},
        {"OrgModule", "ORG"},
        {"GoodsGRSelectReference", "GOODSGRSELECT"},
        {"SpawnAccParameters", "SPAWNACCPARAMETERS"}, // no kind suffix
        {"PurposeFulGrantRecLine", "PURPOSEFULGRANTRECLINE"},
        {"ModuleDocument", "MODULE"}, // one suffix only
        {"Module", "MODULE"},         // nothing left: kept whole
    };
    for (const auto& [coClass, refName] : cases)
        EXPECT_EQ(host::ReferenceNameByRule(coClass), refName) << coClass;
}

} // namespace
