/*
 * Keeps an in-process COM server running: it finds the factory for a class, creates objects
 * through it and counts what still holds the module in memory. A request enters at GetClassObject,
 * which asks the class manager for the factory, and the factory's CreateInstance then runs the
 * stored creator. Objects report their construction and destruction to the server, and LockServer
 * moves a second counter. CanUnloadNow reads both counters. Objects and factories hold the server
 * as a plain pointer, so it must outlive them.
 */
#include "platform/com/ComServer.h"

#include "platform/com/Registry.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace com {

namespace {
// Changes only A to Z and ignores the locale, so bytes of UTF-8 sequences pass through unchanged.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}
} // namespace

// --- TComServer ------------------------------------------------------------------

TComServer::TComServer(std::string serverName)
    : FServerName(std::move(serverName)), FClassManager(std::make_unique<TComClassManager>())
{}

// Defined here because destroying the unique_ptr needs the complete TComClassManager. The
// factories are freed along with it.
TComServer::~TComServer() = default;

void TComServer::ObjectCreated() noexcept
{
    FObjectCount.fetch_add(1);
}
void TComServer::ObjectDestroyed() noexcept
{
    FObjectCount.fetch_sub(1);
}
void TComServer::Lock() noexcept
{
    FLockCount.fetch_add(1);
}
void TComServer::Unlock() noexcept
{
    FLockCount.fetch_sub(1);
}

// Factory reference counts play no part: a client that keeps only a class factory must call
// LockServer to hold the module.
bool TComServer::CanUnloadNow() const noexcept
{
    return FObjectCount.load() == 0 && FLockCount.load() == 0;
}

HRESULT TComServer::CanUnloadNowResult() const noexcept
{
    return CanUnloadNow() ? S_OK : S_FALSE;
}

HRESULT TComServer::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The manager keeps ownership of the factory. The caller's reference comes from the
    // QueryInterface call below.
    TComObjectFactory* factory = FClassManager->FindFactory(clsid);
    if (!factory)
        return SetErrorResult(CLASS_E_CLASSNOTAVAILABLE,
                              "Class " + GUIDToString(clsid) + " is not available from this module", FServerName);
    return factory->QueryInterface(riid, ppv);
}

// --- TComObjectBase --------------------------------------------------------------

TComObjectBase::TComObjectBase(TComServer* server) noexcept : FServer(server)
{
    if (FServer)
        FServer->ObjectCreated();
}

// Runs after the derived parts are destroyed, so the object stays counted while their destructors
// execute.
TComObjectBase::~TComObjectBase()
{
    if (FServer)
        FServer->ObjectDestroyed();
}

ULONG TComObjectBase::InternalAddRef() noexcept
{
    return FRefCount.fetch_add(1) + 1;
}

ULONG TComObjectBase::InternalRelease() noexcept
{
    // fetch_sub returns the old value: with one reference left it gives 1, so count is 0 and the
    // object goes. The local copy is needed because FRefCount no longer exists after the delete.
    // Objects must therefore come from new.
    const ULONG count = FRefCount.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TComObjectBase::InternalQueryInterface(REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    // GetInterface hands back a borrowed pointer, so the reference that the caller will own is
    // added only once an interface was found.
    void* p = GetInterface(riid);
    *ppv = p;
    if (!p)
        return E_NOINTERFACE;
    InternalAddRef();
    return S_OK;
}

// --- TComObjectFactory -----------------------------------------------------------

std::optional<std::string> ThreadingModelName(TThreadingModel model)
{
    switch (model) {
    case TThreadingModel::Single: return std::nullopt;
    case TThreadingModel::Apartment: return "Apartment";
    case TThreadingModel::Free: return "Free";
    case TThreadingModel::Both: return "Both";
    case TThreadingModel::Neutral: return "Neutral";
    }
    // Reached only for a value outside the enumeration, which is then treated like Single.
    return std::nullopt;
}

namespace {
// Adapts the simple creator form to the one the factory stores. The local ComPtr holds the object
// during QueryInterface: for a TComObject the count goes from 1 to 2, then back to 1 on return,
// which is the caller's reference. If the interface is missing, the count drops to 0 and the
// object deletes itself.
TComInstanceCreator WrapCreator(TComObjectCreator creator)
{
    return [creator = std::move(creator)](REFIID riid, void** ppv) -> HRESULT {
        ComPtr<IUnknown> object = creator();
        // CreateInstance runs this inside SafeCall, so the exception does not cross the COM
        // boundary.
        if (!object)
            throw rtl::EInvalidOperation("The class creator returned no object");
        return object->QueryInterface(riid, ppv);
    };
}
} // namespace

TComObjectFactory::TComObjectFactory(TComServer* server, const CLSID& classID, std::string className,
                                     std::string progId, std::string description, TComObjectCreator creator,
                                     TClassInstancing instancing, TThreadingModel threadingModel)
    : TComObjectFactory(server, classID, std::move(className), std::move(progId), std::move(description),
                        WrapCreator(std::move(creator)), instancing, threadingModel)
{}

TComObjectFactory::TComObjectFactory(TComServer* server, const CLSID& classID, std::string className,
                                     std::string progId, std::string description, TComInstanceCreator creator,
                                     TClassInstancing instancing, TThreadingModel threadingModel)
    : FServer(server),
      FClassID(classID),
      FClassName(std::move(className)),
      FProgID(std::move(progId)),
      FDescription(std::move(description)),
      FCreator(std::move(creator)),
      FInstancing(instancing),
      FThreadingModel(threadingModel)
{}

TComObjectFactory::~TComObjectFactory() = default;

// Worked out on each call, so a later SetServerName shows up here. With server name "Kadref" and
// class "OrgModule" the result is "Kadref.OrgModule"; an explicit ProgID wins over both.
std::string TComObjectFactory::ProgID() const
{
    if (!FProgID.empty())
        return FProgID;
    if (FServer && !FServer->ServerName().empty())
        return FServer->ServerName() + "." + FClassName;
    return FClassName;
}

ComPtr<IUnknown> TComObjectFactory::CreateComObject()
{
    ComPtr<IUnknown> result;
    // &result passes the ComPtr as an out parameter, so it takes over the reference that
    // CreateInstance hands out.
    OleCheck(CreateInstance(nullptr, IID_IUnknown, &result));
    return result;
}

void TComObjectFactory::UpdateRegistry(bool registerClass, const std::string& modulePath, bool perUser)
{
    TRegistryFile::UpdateDefault(
        [&](TRegistryFile& registry) { UpdateRegistry(registry, registerClass, modulePath, perUser); });
}

void TComObjectFactory::UpdateRegistry(TRegistryFile& registry, bool registerClass, const std::string& modulePath,
                                       bool perUser)
{
    // Internal classes are neither written nor removed, yet their factories can still be found
    // through the class manager.
    if (FInstancing == TClassInstancing::Internal)
        return;
    if (registerClass)
        RegisterInprocServer(registry, FClassID, ProgID(), FDescription, modulePath, perUser,
                             ThreadingModelName(FThreadingModel));
    else
        UnregisterInprocServer(registry, FClassID, ProgID(), perUser);
}

HRESULT TComObjectFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG TComObjectFactory::AddRef()
{
    return FRefCount.fetch_add(1) + 1;
}
// Only counts. The class manager's unique_ptr owns the factory, so a delete at zero would free it
// twice.
ULONG TComObjectFactory::Release()
{
    return FRefCount.fetch_sub(1) - 1;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return SetErrorResult(CLASS_E_NOAGGREGATION, "Class " + FClassName + " does not support aggregation", ProgID());
    const std::string source = FClassName;
    return SafeCall(
        [&]() -> HRESULT {
            const HRESULT hr = FCreator(riid, ppv);
            if (FAILED(hr)) {
                *ppv = nullptr;
                // A creator that already left error information keeps it, since its text is likely
                // to say more than this general one.
                if (!PeekErrorInfo())
                    SetErrorInfo("Cannot create an object of class " + FClassName + ": " + HResultText(hr), source, hr);
            }
            return hr;
        },
        source);
}

HRESULT TComObjectFactory::LockServer(BOOL lock)
{
    // A factory without a server has nothing to keep loaded, so the call succeeds without effect.
    if (!FServer)
        return S_OK;
    if (lock)
        FServer->Lock();
    else
        FServer->Unlock();
    return S_OK;
}

// --- TComClassManager ------------------------------------------------------------

TComClassManager::TComClassManager() = default;
TComClassManager::~TComClassManager() = default;

TComObjectFactory& TComClassManager::AddFactory(std::unique_ptr<TComObjectFactory> factory)
{
    if (!factory)
        throw rtl::EInvalidOperation("No class factory given");
    // Checked before the push, so a refused factory leaves the list unchanged and is freed by its
    // unique_ptr.
    if (FindFactory(factory->ClassID()))
        throw rtl::EInvalidOperation("Class " + GUIDToString(factory->ClassID()) + " (" + factory->ClassName() +
                                     ") already has a factory");
    FFactories.push_back(std::move(factory));
    // The reference survives later growth of the vector, which moves the unique_ptrs and not the
    // factories they own.
    return *FFactories.back();
}

bool TComClassManager::RemoveFactory(const CLSID& clsid)
{
    for (auto it = FFactories.begin(); it != FFactories.end(); ++it)
        if ((*it)->ClassID() == clsid) {
            // Frees the factory, so pointers obtained from the Find methods dangle afterwards. The
            // loop must end here because erase invalidates the iterator.
            FFactories.erase(it);
            return true;
        }
    return false;
}

TComObjectFactory* TComClassManager::FindFactory(const CLSID& clsid) const noexcept
{
    for (const auto& f : FFactories)
        if (f->ClassID() == clsid)
            return f.get();
    return nullptr;
}

TComObjectFactory* TComClassManager::FindFactoryByProgID(std::string_view progId) const
{
    // ProgID() is compared rather than the stored field, so factories with a derived ProgID are
    // found too. The first match in order of addition wins.
    for (const auto& f : FFactories)
        if (SameTextAscii(f->ProgID(), progId))
            return f.get();
    return nullptr;
}

TComObjectFactory* TComClassManager::FindFactoryByClassName(std::string_view className) const noexcept
{
    // Unlike the ProgID search, this comparison is case-sensitive.
    for (const auto& f : FFactories)
        if (f->ClassName() == className)
            return f.get();
    return nullptr;
}

void TComClassManager::ForEachFactory(const std::function<void(TComObjectFactory&)>& fn) const
{
    // The callback must not add or remove factories, as that would invalidate the iteration.
    for (const auto& f : FFactories)
        fn(*f);
}

void TComClassManager::ForEachFactoryWhile(const std::function<bool(TComObjectFactory&)>& fn) const
{
    for (const auto& f : FFactories)
        if (!fn(*f))
            break;
}

// --- Module file name ------------------------------------------------------------

std::string ModuleFileNameOf(const void* addressInModule)
{
    Dl_info info{};
    if (!dladdr(addressInModule, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // Resolves symbolic links and relative parts. If that fails, the name known to the dynamic
    // loader is returned as it is.
    if (realpath(info.dli_fname, resolved))
        return resolved;
    return info.dli_fname;
}

} // namespace com
