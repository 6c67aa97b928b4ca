#include "frame/ClassRegistry.h"
#include "frame/ComServer.h"

#include "platform/host/MainController.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using frame::TCoClassInfo;
using frame::TDefaultInterface;

const TCoClassInfo& Info(const char* coClassName)
{
    const TCoClassInfo* info = frame::FindCoClassByName(coClassName);
    if (!info)
        throw std::runtime_error(std::string("no coclass ") + coClassName);
    return *info;
}

TEST(ClassTable, CountsByInterfaceAndFactory)
{
    std::map<TDefaultInterface, int> byInterface;
    int factories = 0;
    for (const TCoClassInfo& info : frame::CoClassTable()) {
        ++byInterface[info.DefaultInterface];
        factories += info.HasFactory ? 1 : 0;
    }
    EXPECT_EQ(frame::CoClassTable().size(), 194u);
    EXPECT_EQ(byInterface[TDefaultInterface::ClientObject], 63);
    EXPECT_EQ(byInterface[TDefaultInterface::Document], 68);
    EXPECT_EQ(byInterface[TDefaultInterface::Reference], 63);
    EXPECT_EQ(factories, 193);
    EXPECT_EQ(frame::FactoryClassesInUnitOrder().size(), 193u);
}

TEST(ClassTable, DefaultInterfaceFollowsTheNameExceptForTheSpecialClasses)
{
    const std::map<std::string, TDefaultInterface> special = {
        {"PurposefulgrantCodeSelectObject", TDefaultInterface::ClientObject},
        {"SpawnAccParameters", TDefaultInterface::Document},
        {"DirectionsReport", TDefaultInterface::Document},
        {"PurposeFulGrantRecLine", TDefaultInterface::Document},
        {"PurposeFulGrantPayLine", TDefaultInterface::Document},
    };
    auto endsWith = [](const std::string& s, const std::string& suffix) {
        return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    for (const TCoClassInfo& info : frame::CoClassTable()) {
        const std::string name = info.CoClassName;
        TDefaultInterface expected;
        if (auto it = special.find(name); it != special.end())
            expected = it->second;
        else if (endsWith(name, "Module"))
            expected = TDefaultInterface::ClientObject;
        else if (endsWith(name, "Document"))
            expected = TDefaultInterface::Document;
        else {
            ASSERT_TRUE(endsWith(name, "Reference")) << name;
            expected = TDefaultInterface::Reference;
        }
        EXPECT_EQ(info.DefaultInterface, expected) << name;
    }
    EXPECT_EQ(frame::DefaultInterfaceID(TDefaultInterface::ClientObject), host::IID_IClientObject);
    EXPECT_EQ(frame::DefaultInterfaceID(TDefaultInterface::Document), host::IID_IDocument);
    EXPECT_EQ(frame::DefaultInterfaceID(TDefaultInterface::Reference), host::IID_IReference);
}

TEST(ClassTable, OrderOfTheTypeLibrary)
{
    auto table = frame::CoClassTable();
    const std::pair<std::size_t, const char*> positions[] = {
        {0, "TerritoryModule"},
        {1, "TerritoryDocument"},
        {2, "TerritoryReference"},
        {5, "OrgModule"},
        {31, "RefinrateDocument"},
        {76, "PurposefulGrantDocument"},
        {158, "AuBuVornitClassifiersRulesReference"},
        {159, "AuBuVornitClassifiersRulesModule"},
        {185, "PurposefulgrantCodeSelectObject"},
        {193, "CredentialsKindReference"},
    };
    for (auto [index, name] : positions)
        EXPECT_STREQ(table[index].CoClassName, name) << index;

    std::set<std::string> names;
    for (const TCoClassInfo& info : table)
        EXPECT_TRUE(names.insert(info.CoClassName).second) << info.CoClassName;
}

TEST(ClassTable, ObjectClassNamesWithTheirExceptions)
{
    const std::map<std::string, std::string> exceptions = {
        {"GoodsModule", "TMGoodsModule"},
        {"GoodsReference", "TMGoodsReference"},
        {"GoodsGRSelectReference", "TMGoodsGRSelectReference"},
        {"RefinrateDocument", "TRefinRateDocument"},
        {"FundsourceModule", "TFundSourceModule"},
        {"FundsourceReference", "TFundSourceReference"},
        {"FundsourceDocument", "TFundSourceDocument"},
        {"SpawnAccParameters", "TSpawnAccParamDocument"},
        {"SourceIndocDocument", "TSourceIndocDocuement"},
        {"PurposefulGrantModule", "TPurposefulGrantListModule"},
        {"PurposefulGrantReference", "TPurposefulGrantListReference"},
        {"GoodsRealReference", "TGoodsListReference"},
        {"AuBuVornitClassifiersRulesReference", ""},
    };
    for (const TCoClassInfo& info : frame::CoClassTable()) {
        auto it = exceptions.find(info.CoClassName);
        const std::string expected = it != exceptions.end() ? it->second : std::string("T") + info.CoClassName;
        EXPECT_EQ(info.ObjectClassName, expected) << info.CoClassName;
    }
    EXPECT_FALSE(Info("AuBuVornitClassifiersRulesReference").HasFactory);
    EXPECT_TRUE(Info("AuBuVornitClassifiersRulesModule").HasFactory);
    EXPECT_TRUE(Info("AuBuVornitClassifiersRulesDocument").HasFactory);
}

TEST(ClassTable, ClassIdentifiersAreUniqueAndFixed)
{
    const std::pair<const char*, const char*> given[] = {
        {"OrgModule", "{3271D81D-79DA-4DCB-867C-8AE26087BD13}"},
        {"OrgDocument", "{3289F4E2-B566-45BA-ADC7-8C678A28E696}"},
        {"OrgReference", "{32FF1C1A-3D3A-47FB-89C0-25739A3060CA}"},
        {"TerritoryModule", "{31673E21-F34E-4CE2-AACB-927DCA8CE61B}"},
    };
    for (auto [name, clsid] : given) {
        EXPECT_EQ(com::GUIDToString(Info(name).ClassID), clsid) << name;
        EXPECT_EQ(frame::FindCoClass(com::StringToGUID(clsid)), &Info(name));
    }

    std::set<com::GUID> seen;
    for (const TCoClassInfo& info : frame::CoClassTable()) {
        EXPECT_NE(info.ClassID, com::GUID_NULL) << info.CoClassName;
        EXPECT_TRUE(seen.insert(info.ClassID).second) << "duplicate class identifier of " << info.CoClassName;
        EXPECT_NE(info.ClassID, host::IID_IClientObject);
    }

    // Every identifier, as hosts have them registered: a digest over all the
    // pairs changes whenever any identifier, name or the order changes.
    std::uint64_t digest = 1469598103934665603ull;
    for (const TCoClassInfo& info : frame::CoClassTable())
        for (char c : std::string(info.CoClassName) + "=" + com::GUIDToString(info.ClassID) + "\n")
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    EXPECT_EQ(digest, 0x9A72D9E269113E21ull);
}

TEST(ClassTable, UnitStepsGroupListAndCardUnits)
{
    // The list unit registers module and reference together, the card unit next.
    EXPECT_EQ(Info("TerritoryModule").UnitStep, 1);
    EXPECT_EQ(Info("TerritoryReference").UnitStep, 1);
    EXPECT_EQ(Info("TerritoryDocument").UnitStep, 2);
    EXPECT_EQ(Info("OrgRoleReference").UnitStep, Info("OrgRoleModule").UnitStep);
    EXPECT_STREQ(Info("RefinRateModule").UnitName, "RefinRateList_Form");
    EXPECT_STREQ(Info("RefinrateDocument").UnitName, "RefinRateDocument_Form");

    auto order = frame::FactoryClassesInUnitOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_STREQ(order[0]->CoClassName, "TerritoryModule");
    EXPECT_STREQ(order[1]->CoClassName, "TerritoryReference");
    EXPECT_STREQ(order[2]->CoClassName, "TerritoryDocument");

    // Steps are numbered densely in order, each unit's classes in one run.
    std::map<std::string, int> stepOfUnit;
    int last = 0;
    for (const TCoClassInfo* info : order) {
        EXPECT_TRUE(info->UnitStep == last || info->UnitStep == last + 1) << info->CoClassName;
        last = info->UnitStep;
        auto [it, fresh] = stepOfUnit.emplace(info->UnitName, info->UnitStep);
        EXPECT_EQ(it->second, info->UnitStep) << info->UnitName << " spans two steps";
    }
    for (const TCoClassInfo* info : order)
        EXPECT_TRUE(info->HasFactory);
}

} // namespace
