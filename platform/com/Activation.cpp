#include "platform/com/Activation.h"

#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace com {

namespace {

struct TLoadedModule {
    std::string Path;
    void* Handle = nullptr;
    DllGetClassObjectFn GetClassObject = nullptr;
    DllCanUnloadNowFn CanUnloadNow = nullptr; // null: never unloaded
};

// Loaded modules. Recursive: a module may activate other classes while it is
// being loaded or asked for a class object.
std::recursive_mutex ModulesLock;
std::vector<std::unique_ptr<TLoadedModule>>& Modules()
{
    static std::vector<std::unique_ptr<TLoadedModule>> modules;
    return modules;
}

// The default registry, parsed again only when its file changed.
struct TRegistryCache {
    std::string Path;
    struct timespec MTime {};
    off_t Size = -1;
    ino_t Inode = 0;
    bool Exists = false;
    std::shared_ptr<const TRegistryFile> Registry;
};
std::mutex RegistryCacheLock;

std::shared_ptr<const TRegistryFile> DefaultRegistry()
{
    static TRegistryCache cache;
    const std::string path = TRegistryFile::DefaultPath();
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    std::lock_guard guard(RegistryCacheLock);
    if (cache.Registry && cache.Path == path && cache.Exists == exists &&
        (!exists || (cache.MTime.tv_sec == st.st_mtim.tv_sec && cache.MTime.tv_nsec == st.st_mtim.tv_nsec &&
                     cache.Size == st.st_size && cache.Inode == st.st_ino)))
        return cache.Registry;
    auto registry = std::make_shared<const TRegistryFile>(path);
    cache.Path = path;
    cache.Exists = exists;
    cache.MTime = st.st_mtim;
    cache.Size = exists ? st.st_size : -1;
    cache.Inode = exists ? st.st_ino : 0;
    cache.Registry = registry;
    return registry;
}

std::string CanonicalPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Finds or loads the module; a failed HRESULT with error information otherwise.
HRESULT LoadModule(const std::string& registeredPath, const CLSID& clsid, TLoadedModule*& module)
{
    const bool hasFolder = registeredPath.find('/') != std::string::npos;
    const std::string classText = GUIDToString(clsid);
    if (hasFolder) {
        struct stat st {};
        if (::stat(registeredPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            return SetErrorResult(CO_E_DLLNOTFOUND,
                                  "The module " + registeredPath + " of class " + classText + " was not found");
    }
    const std::string path = hasFolder ? CanonicalPath(registeredPath) : registeredPath;
    for (const auto& m : Modules())
        if (m->Path == path) {
            module = m.get();
            return S_OK;
        }
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* err = dlerror();
        const std::string reason = err ? err : "unknown error";
        if (!hasFolder)
            return SetErrorResult(CO_E_DLLNOTFOUND,
                                  "The module " + path + " of class " + classText + " was not found: " + reason);
        return SetErrorResult(CO_E_ERRORINDLL,
                              "Cannot load the module " + path + " of class " + classText + ": " + reason);
    }
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        dlclose(handle);
        return SetErrorResult(CO_E_ERRORINDLL, "The module " + path + " has no entry point DllGetClassObject");
    }
    auto loaded = std::make_unique<TLoadedModule>();
    loaded->Path = path;
    loaded->Handle = handle;
    loaded->GetClassObject = getClassObject;
    loaded->CanUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    module = loaded.get();
    Modules().push_back(std::move(loaded));
    return S_OK;
}

} // namespace

HRESULT CoGetClassObject(const TRegistryFile& registry, REFCLSID clsid, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return SafeCall([&]() -> HRESULT {
        std::string path;
        const HRESULT found = InprocServerPathOf(registry, clsid, &path);
        if (FAILED(found))
            return found;
        std::lock_guard guard(ModulesLock);
        TLoadedModule* module = nullptr;
        const HRESULT loaded = LoadModule(path, clsid, module);
        if (FAILED(loaded))
            return loaded;
        ClearErrorInfo();
        const HRESULT hr = module->GetClassObject(clsid, riid, ppv);
        if (FAILED(hr)) {
            *ppv = nullptr;
            if (!PeekErrorInfo())
                SetErrorInfo("The module " + module->Path + " gave no class object for " + GUIDToString(clsid) + ": " +
                                 HResultText(hr),
                             {}, hr);
        }
        return hr;
    });
}

HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return SafeCall([&] { return CoGetClassObject(*DefaultRegistry(), clsid, riid, ppv); });
}

HRESULT CoCreateInstance(const TRegistryFile& registry, REFCLSID clsid, IUnknown* outer, REFIID riid,
                         void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    std::lock_guard guard(ModulesLock); // the module stays loaded while the object is made
    ComPtr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(registry, clsid, IID_IClassFactory, &factory);
    if (FAILED(hr))
        return hr;
    if (!factory)
        return SetErrorResult(E_UNEXPECTED, "The module gave a null class factory");
    ClearErrorInfo();
    const HRESULT created = factory->CreateInstance(outer, riid, ppv);
    if (FAILED(created))
        *ppv = nullptr;
    return created;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    return SafeCall([&] { return CoCreateInstance(*DefaultRegistry(), clsid, outer, riid, ppv); });
}

ComPtr<IUnknown> CreateComObject(const CLSID& clsid)
{
    ComPtr<IUnknown> result;
    OleCheck(CoCreateInstance(clsid, nullptr, IID_IUnknown, &result));
    return result;
}

ComPtr<IUnknown> CreateOleObject(const std::string& progId)
{
    CLSID clsid{};
    OleCheck(CLSIDFromProgID(*DefaultRegistry(), progId, &clsid));
    return CreateComObject(clsid);
}

void CoFreeUnusedLibraries() noexcept
{
    std::lock_guard guard(ModulesLock);
    auto& modules = Modules();
    for (std::size_t i = 0; i < modules.size();) {
        TLoadedModule& m = *modules[i];
        if (m.CanUnloadNow && m.CanUnloadNow() == S_OK) {
            void* handle = m.Handle;
            modules.erase(modules.begin() + static_cast<std::ptrdiff_t>(i));
            dlclose(handle);
        } else {
            ++i;
        }
    }
}

std::vector<std::string> LoadedModules()
{
    std::lock_guard guard(ModulesLock);
    std::vector<std::string> out;
    for (const auto& m : Modules())
        out.push_back(m->Path);
    return out;
}

} // namespace com
