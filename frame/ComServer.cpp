#include "frame/ComServer.h"

#include "frame/ClassRegistry.h"
#include "frame/TypeLibrary.h"

#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/com/TypeLib.h"
#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <strings.h>

namespace frame {

namespace {

std::atomic<bool> gServerExists{false};

// The factory's creator: the book's object class, looked up when an object
// is asked for, so that a book unit may register before or after start-up.
com::TComInstanceCreator BookCreator(const TCoClassInfo& info)
{
    return [&info](com::REFIID riid, void** ppv) -> com::HRESULT {
        if (!ppv)
            return com::E_POINTER;
        *ppv = nullptr;
        const TObjectCreator* creator = FindObjectClass(info.ObjectClassName);
        if (!creator)
            return com::SetErrorResult(com::CLASS_E_CLASSNOTAVAILABLE,
                                       std::string("Class ") + info.CoClassName + " is not available in this build",
                                       std::string(kServerName) + "." + info.CoClassName);
        return (*creator)(riid, ppv);
    };
}

// The server object and, after it, one factory per served class in the
// order of the units' registration steps.
struct TModuleServer {
    com::TComServer Server{kServerName};

    TModuleServer()
    {
        for (const TCoClassInfo* info : FactoryClassesInUnitOrder())
            Server.ClassManager().AddFactory(std::make_unique<com::TComObjectFactory>(
                &Server, info->ClassID, info->CoClassName, std::string(), std::string(), BookCreator(*info),
                com::TClassInstancing::MultiInstance, com::TThreadingModel::Single));
        gServerExists = true;
    }
    ~TModuleServer() { gServerExists = false; }
};

TModuleServer& ModuleServer()
{
    static TModuleServer server;
    return server;
}

// An address inside the module, to find the module's file by.
void ModuleAnchor() {}

// The loader names the module by the path it was opened with, which may be
// relative to the working folder of that moment: resolve it while the module
// loads, before anyone changes folder.
std::string ResolveModuleFileName()
{
    std::string path = com::ModuleFileNameOf(reinterpret_cast<const void*>(&ModuleAnchor));
    if (path.empty())
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

const std::string& LoadTimeModuleFileName()
{
    static const std::string path = ResolveModuleFileName();
    return path;
}

// Start-up: the server and its factories exist as soon as the module is
// loaded, and the module knows its own file.
[[maybe_unused]] const bool kStartedUp = (ModuleServer(), LoadTimeModuleFileName(), true);

std::string FolderOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Runs the registration work; any failure becomes E_FAIL with its message
// kept as error information.
template <class F>
com::HRESULT RegistrationStep(F&& work) noexcept
{
    com::HRESULT hr = com::SafeCall(std::forward<F>(work), kServerName);
    if (com::FAILED(hr)) {
        if (auto info = com::PeekErrorInfo(); info) {
            info->Code = com::E_FAIL;
            com::SetErrorInfo(*info);
        }
        return com::E_FAIL;
    }
    return com::S_OK;
}

// The module's type library, read from the module file itself.
com::TTypeLibInfo LoadOwnTypeLibrary(const std::string& modulePath)
{
    com::TTypeLibInfo lib;
    com::OleCheck(com::LoadTypeLib(modulePath, &lib));
    return lib;
}

std::string RequireModuleFileName()
{
    std::string path = ModuleFileName();
    if (path.empty())
        throw rtl::Exception("The module's file name cannot be determined");
    return path;
}

} // namespace

com::TComServer& ComServer()
{
    return ModuleServer().Server;
}

bool ComServerExists() noexcept
{
    return gServerExists.load();
}

com::TComObjectFactory* FindFactory(const com::CLSID& clsid) noexcept
{
    return ComServer().ClassManager().FindFactory(clsid);
}

std::string ModuleFileName()
{
    const std::string& path = LoadTimeModuleFileName();
    return path.empty() ? ResolveModuleFileName() : path;
}

bool PerUserRegistrationRequested()
{
    const char* value = std::getenv("KADREF_REGISTER_PER_USER");
    if (!value)
        return false;
    return std::string_view(value) == "1" || strcasecmp(value, "true") == 0 || strcasecmp(value, "yes") == 0;
}

namespace {

// Writes (or removes) the module's type library and every class in one pass
// over the registry file. A failing step stops the walk, and what the steps
// before it wrote is kept (saved) all the same.
void UpdateRegistration(bool registering)
{
    const std::string path = RequireModuleFileName();
    const bool perUser = PerUserRegistrationRequested();
    com::TComServer& server = ComServer();
    server.SetPerUserRegistration(perUser);
    const com::TTypeLibInfo lib = LoadOwnTypeLibrary(path);

    std::exception_ptr failure;
    com::TRegistryFile::UpdateDefault([&](com::TRegistryFile& registry) {
        try {
            if (registering)
                com::OleCheck(com::RegisterTypeLib(registry, lib, path, FolderOf(path), perUser));
            else
                com::OleCheck(com::UnRegisterTypeLib(registry, lib.LibID, lib.MajorVersion, lib.MinorVersion, lib.LCID,
                                                     lib.SysKind, perUser));
            server.ClassManager().ForEachFactory(
                [&](com::TComObjectFactory& factory) { factory.UpdateRegistry(registry, registering, path, perUser); });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

com::HRESULT RegisterServer() noexcept
{
    return RegistrationStep([] { UpdateRegistration(true); });
}

com::HRESULT UnregisterServer() noexcept
{
    return RegistrationStep([] { UpdateRegistration(false); });
}

} // namespace frame
