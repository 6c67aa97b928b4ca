#include "frame/ClassRegistry.h"
#include "frame/ComServer.h"
#include "frame/TypeLibrary.h"

#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv);
extern "C" com::HRESULT DllCanUnloadNow();
extern "C" com::HRESULT DllRegisterServer();
extern "C" com::HRESULT DllUnregisterServer();

// A small object class standing in for a book's.
struct IFakeThing : com::IUnknown {
    virtual com::HRESULT Ping(int* value) = 0;

protected:
    ~IFakeThing() = default;
};
inline constexpr com::IID IID_IFakeThing = {
    0x6A1F0C3E, 0x2B7D, 0x4E58, {0x91, 0x0C, 0x5D, 0x3E, 0x7A, 0x22, 0x18, 0xB4}};
KADREF_DECLARE_INTERFACE_ID(IFakeThing, IID_IFakeThing);

namespace {

class TFakeThing : public com::TComObject<IFakeThing> {
public:
    explicit TFakeThing(com::TComServer* server) : com::TComObject<IFakeThing>(server) {}
    com::HRESULT Ping(int* value) override
    {
        *value = 42;
        return com::S_OK;
    }
};

} // namespace

// A class registered the way a book's unit registers its classes.
class TCountryModule : public TFakeThing {
public:
    using TFakeThing::TFakeThing;
};
KADREF_REGISTER_OBJECT_CLASS(TCountryModule);

namespace {

const com::IID kUnknownIID = {0x0BADF00D, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

const com::CLSID& ClassOf(const char* coClassName)
{
    const frame::TCoClassInfo* info = frame::FindCoClassByName(coClassName);
    if (!info)
        throw std::runtime_error(coClassName);
    return info->ClassID;
}

com::ComPtr<com::IClassFactory> FactoryOf(const char* coClassName)
{
    com::ComPtr<com::IClassFactory> factory;
    EXPECT_EQ(DllGetClassObject(ClassOf(coClassName), com::IID_IClassFactory, &factory), com::S_OK) << coClassName;
    return factory;
}

// Registers an object class for the duration of a test.
class TObjectClassScope {
public:
    TObjectClassScope(std::string name, frame::TObjectCreator creator) : FName(std::move(name))
    {
        frame::RegisterObjectClass(FName, std::move(creator));
    }
    ~TObjectClassScope() { frame::UnregisterObjectClass(FName); }

private:
    std::string FName;
};

TEST(ComServer, EveryFactoryClassHandsOutItsClassObject)
{
    ASSERT_TRUE(frame::ComServerExists());
    auto order = frame::FactoryClassesInUnitOrder();
    ASSERT_EQ(frame::ComServer().ClassManager().Count(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const frame::TCoClassInfo& info = *order[i];
        SCOPED_TRACE(info.CoClassName);
        com::TComObjectFactory& factory = frame::ComServer().ClassManager().Factory(i);
        EXPECT_EQ(factory.ClassID(), info.ClassID);
        EXPECT_EQ(factory.ProgID(), std::string("Kadref.") + info.CoClassName);
        EXPECT_EQ(factory.Instancing(), com::TClassInstancing::MultiInstance);
        EXPECT_EQ(factory.ThreadingModel(), com::TThreadingModel::Single);

        for (const com::IID* iid : {&com::IID_IClassFactory, &com::IID_IUnknown}) {
            void* object = nullptr;
            ASSERT_EQ(DllGetClassObject(info.ClassID, *iid, &object), com::S_OK);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object, static_cast<com::IClassFactory*>(&factory));
            static_cast<com::IUnknown*>(object)->Release();
        }
        void* none = &none;
        EXPECT_EQ(DllGetClassObject(info.ClassID, kUnknownIID, &none), com::E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
    }
}

TEST(ComServer, ClassesTheModuleDoesNotServe)
{
    const com::CLSID foreign = com::StringToGUID("{5C0F4B1E-0D6B-4E36-8F0B-7D1E52A9C301}");
    for (const com::CLSID* clsid : {&ClassOf("AuBuVornitClassifiersRulesReference"), &foreign, &com::GUID_NULL}) {
        void* object = &object;
        EXPECT_EQ(DllGetClassObject(*clsid, com::IID_IClassFactory, &object), com::CLASS_E_CLASSNOTAVAILABLE)
            << com::GUIDToString(*clsid);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(frame::FindFactory(ClassOf("AuBuVornitClassifiersRulesReference")), nullptr);
    EXPECT_NE(frame::FindFactory(ClassOf("AuBuVornitClassifiersRulesModule")), nullptr);
    EXPECT_EQ(DllGetClassObject(ClassOf("OrgModule"), com::IID_IClassFactory, nullptr), com::E_POINTER);
}

TEST(ComServer, AClassWhoseBookIsNotBuiltSaysSo)
{
    auto factory = FactoryOf("StockExchangeModule");
    ASSERT_TRUE(factory);
    com::ClearErrorInfo();
    void* object = &object;
    EXPECT_EQ(factory->CreateInstance(nullptr, com::IID_IUnknown, &object), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Description, "Class StockExchangeModule is not available in this build");
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

    // The host's raising call sees the same text.
    try {
        com::OleCheck(factory->CreateInstance(nullptr, com::IID_IUnknown, &object));
        FAIL() << "no exception";
    } catch (const com::EOleException& e) {
        EXPECT_EQ(e.Message(), "Class StockExchangeModule is not available in this build");
        EXPECT_EQ(e.ErrorCode(), com::CLASS_E_CLASSNOTAVAILABLE);
    }
}

TEST(ComServer, CreatesObjectsOfARegisteredClassAndCountsThemAlive)
{
    TObjectClassScope scope("TRefinRateModule", frame::ObjectCreatorOf<TFakeThing>());
    auto factory = FactoryOf("RefinRateModule");
    ASSERT_TRUE(factory);
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

    // Through the vtable, as a host does; every request makes a new object.
    IFakeThing* first = nullptr;
    IFakeThing* second = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IFakeThing, reinterpret_cast<void**>(&first)), com::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IFakeThing, reinterpret_cast<void**>(&second)), com::S_OK);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    int value = 0;
    EXPECT_EQ(first->Ping(&value), com::S_OK);
    EXPECT_EQ(value, 42);

    EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

    // An interface the object lacks: refused, and the object does not stay alive.
    void* none = &none;
    EXPECT_EQ(factory->CreateInstance(nullptr, kUnknownIID, &none), com::E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

    // Aggregation is refused.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<com::IUnknown*>(factory.Get()), com::IID_IUnknown, &none),
              com::CLASS_E_NOAGGREGATION);
}

TEST(ComServer, AClassRegisteredByItsUnitAtLoadTime)
{
    auto factory = FactoryOf("CountryModule");
    ASSERT_TRUE(factory);
    com::ComPtr<IFakeThing> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IFakeThing, &object), com::S_OK);
    int value = 0;
    EXPECT_EQ(object->Ping(&value), com::S_OK);
    EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
    object.Reset();
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

TEST(ComServer, AFailingCreatorReportsItsMessage)
{
    TObjectClassScope scope("TRefinRateModule",
                            [](com::REFIID, void**) -> com::HRESULT { throw rtl::Exception("Модуль отключён"); });
    auto factory = FactoryOf("RefinRateModule");
    com::ClearErrorInfo();
    void* object = &object;
    EXPECT_TRUE(com::FAILED(factory->CreateInstance(nullptr, com::IID_IUnknown, &object)));
    EXPECT_EQ(object, nullptr);
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Description, "Модуль отключён");
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

TEST(ComServer, ServerLockKeepsTheModuleLoaded)
{
    auto factory = FactoryOf("OrgModule");
    ASSERT_TRUE(factory);
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
    EXPECT_EQ(factory->LockServer(1), com::S_OK);
    EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
    factory.Reset(); // the lock outlives the class object
    EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE);
    factory = FactoryOf("OrgModule");
    EXPECT_EQ(factory->LockServer(0), com::S_OK);
    EXPECT_EQ(DllCanUnloadNow(), com::S_OK);
}

// --- Registration --------------------------------------------------------------

class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        FRegistryPath = FDir.File("registry.reg");
        FRegistry.emplace("KADREF_REGISTRY", FRegistryPath);
        FPerUser.emplace("KADREF_REGISTER_PER_USER", std::nullopt);
        FModule = frame::ModuleFileName();
        ASSERT_FALSE(FModule.empty());
    }
    void TearDown() override
    {
        FPerUser.reset();
        FRegistry.reset();
    }
    com::TRegistryFile Read() const { return com::TRegistryFile(FRegistryPath); }
    static std::string ClassKey(const char* coClassName)
    {
        return "Software\\Classes\\CLSID\\" + com::GUIDToString(ClassOf(coClassName));
    }
    static std::string TypeLibKey() { return "Software\\Classes\\TypeLib\\" + com::GUIDToString(frame::LIBID_Kadref); }

    TempFolder FDir;
    std::string FRegistryPath;
    std::string FModule;
    std::optional<TempEnv> FRegistry;
    std::optional<TempEnv> FPerUser;
};

TEST_F(Registration, RegistersTheLibraryAndEveryFactoryClassMachineWide)
{
    ASSERT_EQ(DllRegisterServer(), com::S_OK);
    const com::TRegistryFile registry = Read();

    com::CLSID clsid{};
    ASSERT_EQ(com::CLSIDFromProgID(registry, "Kadref.OrgModule", &clsid), com::S_OK);
    EXPECT_EQ(clsid, ClassOf("OrgModule"));

    for (const frame::TCoClassInfo* info : frame::FactoryClassesInUnitOrder()) {
        SCOPED_TRACE(info->CoClassName);
        std::string path;
        ASSERT_EQ(com::InprocServerPathOf(registry, info->ClassID, &path), com::S_OK);
        EXPECT_EQ(path, FModule);
        const std::string key = ClassKey(info->CoClassName);
        EXPECT_TRUE(registry.KeyExists(com::TRootKey::LocalMachine, key));
        EXPECT_FALSE(registry.KeyExists(com::TRootKey::CurrentUser, key));
        EXPECT_FALSE(registry.ValueExists(com::TRootKey::LocalMachine, key + "\\InprocServer32", "ThreadingModel"));
        std::string progId;
        ASSERT_EQ(com::ProgIDFromCLSID(registry, info->ClassID, &progId), com::S_OK);
        EXPECT_EQ(progId, std::string("Kadref.") + info->CoClassName);
    }
    EXPECT_FALSE(registry.KeyExists(com::TRootKey::ClassesRoot, ClassKey("AuBuVornitClassifiersRulesReference")));
    EXPECT_FALSE(registry.KeyExists(com::TRootKey::ClassesRoot, "Kadref.AuBuVornitClassifiersRulesReference"));

    std::string libPath;
    ASSERT_EQ(com::QueryPathOfRegTypeLib(registry, frame::LIBID_Kadref, 1, 0, 0, &libPath), com::S_OK);
    EXPECT_EQ(libPath, FModule);
    EXPECT_EQ(registry.GetString(com::TRootKey::LocalMachine, TypeLibKey() + "\\1.0", ""), "Kadref Library");
    EXPECT_EQ(registry.GetString(com::TRootKey::LocalMachine, TypeLibKey() + "\\1.0\\HELPDIR", ""),
              std::filesystem::path(FModule).parent_path().string());
}

TEST_F(Registration, PerUserWhenTheSettingAsks)
{
    TempEnv perUser("KADREF_REGISTER_PER_USER", "1");
    ASSERT_TRUE(frame::PerUserRegistrationRequested());
    ASSERT_EQ(DllRegisterServer(), com::S_OK);
    {
        const com::TRegistryFile registry = Read();
        EXPECT_TRUE(registry.KeyExists(com::TRootKey::CurrentUser, ClassKey("OrgModule")));
        EXPECT_FALSE(registry.KeyExists(com::TRootKey::LocalMachine, ClassKey("OrgModule")));
        EXPECT_TRUE(registry.KeyExists(com::TRootKey::CurrentUser, TypeLibKey()));
        EXPECT_FALSE(registry.KeyExists(com::TRootKey::LocalMachine, TypeLibKey()));
    }
    ASSERT_EQ(DllUnregisterServer(), com::S_OK);
    EXPECT_FALSE(Read().KeyExists(com::TRootKey::CurrentUser, ClassKey("OrgModule")));
    EXPECT_FALSE(Read().KeyExists(com::TRootKey::CurrentUser, TypeLibKey()));
}

TEST(RegistrationSetting, ValuesOfThePerUserSwitch)
{
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"", false},    {"0", false},   {"no", false},
        {"1", true},           {"true", true}, {"TRUE", true}, {"yes", true},
    };
    for (const auto& [value, expected] : cases) {
        TempEnv scope("KADREF_REGISTER_PER_USER", value);
        EXPECT_EQ(frame::PerUserRegistrationRequested(), expected) << value.value_or("<unset>");
    }
}

TEST_F(Registration, UnregisteringRemovesWhatRegistrationWroteAndNothingElse)
{
    // Another server's class is already there.
    const std::string foreignKey = "Software\\Classes\\CLSID\\{5C0F4B1E-0D6B-4E36-8F0B-7D1E52A9C301}\\InprocServer32";
    com::TRegistryFile::Update(FRegistryPath, [&](com::TRegistryFile& registry) {
        registry.SetString(com::TRootKey::LocalMachine, foreignKey, "", "/opt/other/libother.so");
    });

    ASSERT_EQ(DllRegisterServer(), com::S_OK);
    ASSERT_EQ(DllUnregisterServer(), com::S_OK);

    const com::TRegistryFile registry = Read();
    const std::string text = registry.SaveToText();
    EXPECT_EQ(text.find(FModule), std::string::npos) << text;
    EXPECT_EQ(text.find("Kadref."), std::string::npos) << text;
    EXPECT_EQ(text.find(com::GUIDToString(frame::LIBID_Kadref)), std::string::npos) << text;
    for (const frame::TCoClassInfo& info : frame::CoClassTable())
        EXPECT_EQ(text.find(com::GUIDToString(info.ClassID)), std::string::npos) << info.CoClassName;
    EXPECT_EQ(registry.GetString(com::TRootKey::LocalMachine, foreignKey, ""), "/opt/other/libother.so");

    // Unregistering again finds nothing to remove and still succeeds.
    EXPECT_EQ(DllUnregisterServer(), com::S_OK);
}

TEST_F(Registration, AnUnreadableRegistryFailsWithEFailAndIsLeftAlone)
{
    const std::string broken = "this is not a registry file\n[unterminated\n";
    std::ofstream(FRegistryPath) << broken;
    com::ClearErrorInfo();
    EXPECT_EQ(DllRegisterServer(), com::E_FAIL);
    auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_NE(info->Description.find(FRegistryPath), std::string::npos) << info->Description;
    EXPECT_EQ(DllUnregisterServer(), com::E_FAIL);

    std::ifstream in(FRegistryPath);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), broken);
}

} // namespace
