// Activation through the registry file and a real dlopen'ed module: the test
// module's methods throw inside, the failures come back as HRESULTs with their
// messages and OleCheck raises them again on this side.
#include "platform/com/Activation.h"
#include "platform/com/ComServer.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"

#include "tests/support/TempFolder.h"
#include "testmodule/TestThing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

using namespace com;
using comtest::ITestThing;

namespace {

// Runs activation end to end against a real shared module: the module registers itself in a
// temporary registry file, its objects are created and called, and failures are checked both as
// HRESULTs and as the exceptions OleCheck raises from them. The fixture gives each test its own
// registry file, but the loaded module and the error info can outlive a test, so SetUp and
// TearDown clear them. The module unloads only when its objects and server locks are gone and
// CoFreeUnusedLibraries is called.
const std::string TestModulePath = KADREF_COM_TESTMODULE;

// RTLD_NOLOAD gives a handle only if the module is already in the process, so asking never loads
// it. Such a handle still counts as a reference; without the dlclose the question itself would
// keep the module loaded.
bool ModuleIsLoaded()
{
    void* h = dlopen(TestModulePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

// Calls one of the module's entry points the way a registration tool does:
// load, call, unload.
HRESULT CallEntryPoint(const char* name)
{
    void* h = dlopen(TestModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return E_FAIL;
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(h, name));
    // The call must come before dlclose, since the function lives in the module. A missing entry
    // point gives the same E_FAIL as a module that does not load.
    const HRESULT hr = fn ? fn() : E_FAIL;
    dlclose(h);
    return hr;
}

struct ActivationTest : ::testing::Test {
    TempFolder Dir;
    // Dir has to be declared before Registry, whose initializer uses it; members are built in this
    // order and destroyed in reverse.
    TempEnv Registry{"KADREF_REGISTRY", Dir.File("registry.reg")};

    void SetUp() override
    {
        ClearErrorInfo();
        // A fatal failure here makes the framework skip the test body, so no test runs against an
        // empty registry.
        ASSERT_EQ(CallEntryPoint("DllRegisterServer"), S_OK);
    }
    void TearDown() override
    {
        // By now the test body's ComPtrs are destroyed, so objects they held no longer keep the
        // module loaded for the next test.
        CoFreeUnusedLibraries();
        ClearErrorInfo();
    }

    // A failed creation raises through OleCheck, so callers need not check for null.
    ComPtr<ITestThing> CreateThing()
    {
        ComPtr<ITestThing> thing;
        OleCheck(CoCreateInstance(comtest::CLSID_TestThing, nullptr, comtest::IID_ITestThing, &thing));
        return thing;
    }
    // The module's own DllCanUnloadNow, called in the loaded image.
    HRESULT ModuleCanUnloadNow()
    {
        // RTLD_NOLOAD matters here: a freshly loaded image would answer for its own new counts. If
        // the module is not loaded the answer is E_UNEXPECTED, which differs from both S_OK and
        // S_FALSE.
        void* h = dlopen(TestModulePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!h)
            return E_UNEXPECTED;
        auto fn = reinterpret_cast<DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
        const HRESULT hr = fn();
        dlclose(h);
        return hr;
    }
};

TEST_F(ActivationTest, RegisterServerWritesClassesAndTypeLibraryFromTheModuleFile)
{
    TRegistryFile reg(Dir.File("registry.reg"));
    std::string path;
    EXPECT_EQ(InprocServerPathOf(reg, comtest::CLSID_TestThing, &path), S_OK);
    EXPECT_EQ(path, TestModulePath);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(reg, "KadrefTest.BrokenThing", &clsid), S_OK);
    EXPECT_EQ(clsid, comtest::CLSID_BrokenThing);
    EXPECT_EQ(QueryPathOfRegTypeLib(reg, comtest::LIBID_TestModule, 1, 0, 0, &path), S_OK);
    EXPECT_EQ(path, TestModulePath);
    EXPECT_FALSE(reg.SubKeys(TRootKey::CurrentUser, "").empty());
    EXPECT_TRUE(reg.SubKeys(TRootKey::LocalMachine, "").empty()); // per-user registration

    // Unregistering has to take away the ProgID, the class key and the type library key; each is
    // checked below.
    ASSERT_EQ(CallEntryPoint("DllUnregisterServer"), S_OK);
    TRegistryFile after(Dir.File("registry.reg"));
    EXPECT_EQ(CLSIDFromProgID(after, "KadrefTest.TestThing", &clsid), CO_E_CLASSSTRING);
    EXPECT_FALSE(after.KeyExists(TRootKey::ClassesRoot, "CLSID\\" + GUIDToString(comtest::CLSID_TestThing)));
    EXPECT_FALSE(after.KeyExists(TRootKey::ClassesRoot, "TypeLib\\" + GUIDToString(comtest::LIBID_TestModule)));
}

TEST_F(ActivationTest, MethodsWorkAndTheirExceptionsComeBackThroughOleCheck)
{
    ComPtr<ITestThing> thing = CreateThing();
    std::string echoed;
    OleCheck(thing->Echo("привет", &echoed));
    EXPECT_EQ(echoed, "echo: привет");

    try {
        OleCheck(thing->Fail("Организация с таким ИНН уже есть"));
        // Reached only if OleCheck did not raise. FAIL records the failure and returns, and an
        // exception of another type passes the catch and fails the test as well.
        FAIL() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Message(), "Организация с таким ИНН уже есть");
    }
    try {
        // The code given to the method must survive the trip, where the plain failures before and
        // after it arrive as E_FAIL.
        OleCheck(thing->FailWithCode("not here", REGDB_E_CLASSNOTREG));
        FAIL() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(e.Message(), "not here");
    }
    try {
        OleCheck(thing->FailStd("std failure"));
        FAIL() << "no exception";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Message(), "std failure");
    }
    // A silent abort stays an abort, not an error to show.
    const HRESULT aborted = thing->Abort();
    EXPECT_EQ(aborted, E_ABORT);
    EXPECT_THROW(OleCheck(aborted), rtl::EAbort);
}

TEST_F(ActivationTest, ObjectsAndLocksKeepTheModuleLoaded)
{
    ComPtr<ITestThing> thing = CreateThing();
    ComPtr<ITestThing> second = CreateThing();
    EXPECT_NE(thing.Get(), second.Get());
    ASSERT_TRUE(ModuleIsLoaded());
    EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ModuleIsLoaded());
    // Two creations list the module once, not twice.
    EXPECT_EQ(LoadedModules(), std::vector<std::string>{TestModulePath});

    thing.Reset();
    EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE); // one object is still alive
    second.Reset();
    EXPECT_EQ(ModuleCanUnloadNow(), S_OK);

    // A server lock taken through the factory holds it as well.
    {
        // The block releases the factory before the next check, and each LockServer(1) needs its
        // LockServer(0), or the module could never be unloaded. No object is alive here, so
        // S_FALSE comes without one.
        ComPtr<IClassFactory> factory;
        OleCheck(CoGetClassObject(comtest::CLSID_TestThing, IID_IClassFactory, &factory));
        OleCheck(factory->LockServer(1));
        EXPECT_EQ(ModuleCanUnloadNow(), S_FALSE);
        CoFreeUnusedLibraries();
        EXPECT_TRUE(ModuleIsLoaded());
        OleCheck(factory->LockServer(0));
    }
    // S_OK also shows that the image is still there, since the helper would otherwise answer
    // E_UNEXPECTED. Being free to go does not unload it; the next call does.
    EXPECT_EQ(ModuleCanUnloadNow(), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_TRUE(LoadedModules().empty());
    EXPECT_FALSE(ModuleIsLoaded());

    // Activation loads it again.
    std::string echoed;
    // The temporary object is gone after this statement, but the module stays because nothing has
    // asked for unused libraries to be freed.
    EXPECT_EQ(CreateThing()->Echo("x", &echoed), S_OK);
    EXPECT_TRUE(ModuleIsLoaded());
}

TEST_F(ActivationTest, CreationByProgIDAndTheRaisingForms)
{
    ComPtr<IUnknown> object = CreateOleObject("KadrefTest.TestThing");
    ComPtr<ITestThing> thing = object.As<ITestThing>();
    ASSERT_TRUE(thing);
    std::string echoed;
    OleCheck(thing->Echo("1", &echoed));
    EXPECT_EQ(echoed, "echo: 1");

    // The module's failing creator: its message reaches the caller.
    try {
        CreateComObject(comtest::CLSID_BrokenThing);
        FAIL() << "no exception";
    } catch (const EOleException& e) {
        // The class is registered and its module loads; the failure comes from creating the
        // object, and its text must pass through the factory unchanged.
        EXPECT_EQ(e.ErrorCode(), E_FAIL);
        EXPECT_EQ(e.Message(), comtest::BrokenThingMessage);
    }
    try {
        CreateOleObject("KadrefTest.Nothing");
        FAIL() << "no exception";
    } catch (const EOleException& e) {
        // This fails earlier, at the lookup of the ProgID, so no module is involved and the
        // message names the ProgID.
        EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
        EXPECT_NE(e.Message().find("KadrefTest.Nothing"), std::string::npos);
    }

    // Aggregation is refused by the module's factory.
    void* p = nullptr;
    // COM lets an aggregated object be asked only for IUnknown at creation, so with this IID the
    // refusal is about the outer object and not the interface.
    EXPECT_EQ(CoCreateInstance(comtest::CLSID_TestThing, object.Get(), IID_IUnknown, &p), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(p, nullptr);
}

TEST_F(ActivationTest, ActivationFailuresAnswerClearHResultsAndMessages)
{
    const std::string registry = Dir.File("registry.reg");
    // This class is left out of the registration below; the other three are registered with paths
    // that fail at different steps.
    const CLSID unknown = {0x5B0C7E99, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
    const CLSID missingFile = {0x5B0C7E98, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
    const CLSID noEntry = {0x5B0C7E97, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
    const CLSID notAModule = {0x5B0C7E96, 0x2F4A, 0x4D6E, {0x9A, 0x13, 0x6C, 0x0E, 0x44, 0x71, 0x2B, 0x90}};
    const std::string missingPath = Dir.File("gone/libmissing.so");
    // The image that contains OleCheck serves as a library that can be loaded but has no
    // DllGetClassObject.
    const std::string layerPath = ModuleFileNameOf(reinterpret_cast<const void*>(&com::OleCheck));
    Dir.Write("notelf.so", "this is not a shared object");
    TRegistryFile::Update(registry, [&](TRegistryFile& reg) {
        RegisterInprocServer(reg, missingFile, "", "missing", missingPath, true);
        RegisterInprocServer(reg, noEntry, "", "no entry point", layerPath, true);
        RegisterInprocServer(reg, notAModule, "", "not a module", Dir.File("notelf.so"), true);
        // Registered to the test module, which declares the class but serves no factory for it.
        RegisterInprocServer(reg, comtest::CLSID_DeclaredOnly, "", "declared", TestModulePath, true);
    });

    struct TCase {
        const char* Name;
        CLSID Class;
        HRESULT Expected;
        std::string InMessage;
    };
    // Two cases share CO_E_ERRORINDLL, so the text expected in the message is what tells a missing
    // entry point from a file that is not a library.
    const TCase cases[] = {
        {"not registered", unknown, REGDB_E_CLASSNOTREG, GUIDToString(unknown)},
        {"module file missing", missingFile, CO_E_DLLNOTFOUND, missingPath},
        {"no DllGetClassObject", noEntry, CO_E_ERRORINDLL, "DllGetClassObject"},
        {"not a shared object", notAModule, CO_E_ERRORINDLL, Dir.File("notelf.so")},
        {"class not served by the module", comtest::CLSID_DeclaredOnly, CLASS_E_CLASSNOTAVAILABLE,
         GUIDToString(comtest::CLSID_DeclaredOnly)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from a non-null value makes the null check below prove that a failed call
        // clears the pointer.
        void* p = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(CoCreateInstance(c.Class, nullptr, IID_IUnknown, &p), c.Expected);
        EXPECT_EQ(p, nullptr);
        // Read before CreateComObject, which goes through the same failure again.
        std::optional<TErrorInfo> info = GetErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_NE(info->Description.find(c.InMessage), std::string::npos) << info->Description;
        try {
            CreateComObject(c.Class);
            // ADD_FAILURE does not return, so the remaining cases still run; FAIL would end the
            // test.
            ADD_FAILURE() << "no exception";
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), c.Expected);
            EXPECT_NE(e.Message().find(c.InMessage), std::string::npos) << e.Message();
        }
    }
    // The library without the entry point is not kept loaded.
    const std::vector<std::string> loaded = LoadedModules();
    // The image itself is in the process anyway because the test uses it, so the check looks at
    // the activation layer's own list.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), layerPath), 0);
}

TEST_F(ActivationTest, ChangesOfTheRegistryFileAreSeenByTheNextActivation)
{
    ASSERT_TRUE(CreateThing());
    ASSERT_EQ(CallEntryPoint("DllUnregisterServer"), S_OK);
    void* p = nullptr;
    // The module was loaded by the first creation and not freed since, yet the class must be
    // refused once its registration is gone.
    EXPECT_EQ(CoCreateInstance(comtest::CLSID_TestThing, nullptr, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
    ASSERT_EQ(CallEntryPoint("DllRegisterServer"), S_OK);
    ASSERT_TRUE(CreateThing());
}

} // namespace
