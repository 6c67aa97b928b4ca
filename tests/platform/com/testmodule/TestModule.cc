// A small in-process server for the COM layer's tests: one working class, one
// whose creation fails, a type library resource and the four entry points.
#include "TestThing.h"

#include "platform/com/ComServer.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"

#include <stdexcept>

using namespace com;

namespace {

KADREF_TYPELIB_RESOURCE(comtest::TestTypeLib);

// A function-local static is built on the first call. That call comes from the constructor of
// Factories while the module loads, so the server exists by the time factories are added to it.
TComServer& Server()
{
    static TComServer server("KadrefTest");
    return server;
}

// Each method runs its body inside SafeCall, so no C++ exception crosses the interface; the caller
// receives an HRESULT and the stored message.
class TTestThing : public TComObject<comtest::ITestThing> {
public:
    TTestThing() : TComObject(&Server()) {}

    HRESULT Echo(const std::string& text, std::string* result) override
    {
        return SafeCall([&] { *result = "echo: " + text; });
    }
    HRESULT Fail(const std::string& message) override
    {
        return SafeCall([&] { throw rtl::Exception(message); });
    }
    HRESULT FailWithCode(const std::string& message, HRESULT code) override
    {
        // The caller gets this code back only if it is a failure; a success code such as S_FALSE
        // arrives as E_UNEXPECTED.
        return SafeCall([&] { throw EOleSysError(message, code); });
    }
    HRESULT Abort() override
    {
        return SafeCall([] { rtl::Abort(); });
    }
    HRESULT FailStd(const std::string& message) override
    {
        return SafeCall([&] { throw std::runtime_error(message); });
    }
};

// Constructing the one object below adds both factories during loading, before an entry point can
// be called.
struct TFactories {
    TFactories()
    {
        TComServer& server = Server();
        server.ClassManager().AddFactory(std::make_unique<TComObjectFactory>(
            &server, comtest::CLSID_TestThing, "TestThing", "", "Test thing",
            TComObjectCreator([] { return MakeComObject<TTestThing>().As<IUnknown>(); })));
        // The lambda needs its written return type: with a body that only throws, it would be
        // deduced as void.
        server.ClassManager().AddFactory(std::make_unique<TComObjectFactory>(
            &server, comtest::CLSID_BrokenThing, "BrokenThing", "", "Broken thing",
            TComObjectCreator([]() -> ComPtr<IUnknown> { throw rtl::Exception(comtest::BrokenThingMessage); })));
    }
} Factories;

std::string ModulePath()
{
    // The function passes its own address, which lies in this module, so the result is the
    // module's file and not that of the host program.
    return ModuleFileNameOf(reinterpret_cast<const void*>(&ModulePath));
}

HRESULT UpdateRegistry(bool registerServer)
{
    return SafeCall([&] {
        const std::string path = ModulePath();
        TTypeLibInfo lib;
        // Loading comes before the registry update, so a module without a readable library fails
        // while the registry is still untouched. OleCheck throws, and the enclosing SafeCall makes
        // that the returned HRESULT.
        OleCheck(LoadTypeLib(path, &lib));
        const bool perUser = Server().PerUserRegistration();
        // The library and the factories are handled in one update with the same perUser value. The
        // help folder is the path cut at its last slash: /opt/k/libtest.so gives /opt/k.
        TRegistryFile::UpdateDefault([&](TRegistryFile& registry) {
            if (registerServer)
                OleCheck(RegisterTypeLib(registry, lib, path, path.substr(0, path.rfind('/')), perUser));
            else
                OleCheck(UnRegisterTypeLib(registry, lib.LibID, lib.MajorVersion, lib.MinorVersion, lib.LCID,
                                           lib.SysKind, perUser));
            Server().ClassManager().ForEachFactory(
                [&](TComObjectFactory& factory) { factory.UpdateRegistry(registry, registerServer, path, perUser); });
        });
    });
}

} // namespace

extern "C" {
__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return Server().GetClassObject(clsid, riid, ppv);
}
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return Server().CanUnloadNowResult();
}
__attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    // Has to precede UpdateRegistry, which reads the flag to choose between the current user's
    // keys and the machine-wide ones.
    Server().SetPerUserRegistration(true);
    return UpdateRegistry(true);
}
__attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    // Must match the choice made on registration, or removal would look among the machine-wide
    // keys and leave the user's behind.
    Server().SetPerUserRegistration(true);
    return UpdateRegistry(false);
}
}
