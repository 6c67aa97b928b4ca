// The in-process server: the module's server object with its object and lock
// counters, the base of COM objects (reference count, QueryInterface over the
// implemented interfaces), the generic class factory and the module's list of
// factories.
//
//     com::TComServer server("Kadref");
//     server.ClassManager().AddFactory(std::make_unique<com::TComObjectFactory>(
//         &server, CLSID_OrgModule, "OrgModule", "", "OrgModule Object",
//         [] { return com::MakeComObject<TOrgModule>().As<com::IUnknown>(); }));
//
//     extern "C" HRESULT DllGetClassObject(REFCLSID c, REFIID i, void** p) { return server.GetClassObject(c, i, p); }
//     extern "C" HRESULT DllCanUnloadNow() { return server.CanUnloadNowResult(); }
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeCall.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com {

class TComClassManager;
class TComObjectFactory;
class TRegistryFile;

// --- Server object -------------------------------------------------------------

class TComServer {
public:
    explicit TComServer(std::string serverName = {});
    ~TComServer();
    TComServer(const TComServer&) = delete;
    TComServer& operator=(const TComServer&) = delete;

    // The server name (the type library's name): ProgIDs are "<ServerName>.<Class>".
    const std::string& ServerName() const noexcept { return FServerName; }
    void SetServerName(std::string name) { FServerName = std::move(name); }

    // Registration into the per-user part of the registry instead of the machine's.
    bool PerUserRegistration() const noexcept { return FPerUserRegistration; }
    void SetPerUserRegistration(bool value) noexcept { FPerUserRegistration = value; }

    // Every live object counts; LockServer(TRUE) counts as a lock.
    void ObjectCreated() noexcept;
    void ObjectDestroyed() noexcept;
    void Lock() noexcept;
    void Unlock() noexcept;
    long ObjectCount() const noexcept { return FObjectCount.load(); }
    long LockCount() const noexcept { return FLockCount.load(); }
    // No live object and no lock.
    bool CanUnloadNow() const noexcept;
    // S_OK / S_FALSE, as DllCanUnloadNow answers.
    HRESULT CanUnloadNowResult() const noexcept;

    TComClassManager& ClassManager() noexcept { return *FClassManager; }
    const TComClassManager& ClassManager() const noexcept { return *FClassManager; }

    // DllGetClassObject: the factory's interface riid; CLASS_E_CLASSNOTAVAILABLE
    // (with *ppv = nullptr) when no factory serves the class.
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;

private:
    std::string FServerName;
    bool FPerUserRegistration = false;
    std::atomic<long> FObjectCount{0};
    std::atomic<long> FLockCount{0};
    std::unique_ptr<TComClassManager> FClassManager;
};

// --- COM object base -----------------------------------------------------------

// Reference count (atomic, starting at 0: the first QueryInterface or ComPtr
// takes the first reference; the object deletes itself when the last is
// released) and the server's object count (counted from construction to
// destruction).
class TComObjectBase {
public:
    explicit TComObjectBase(TComServer* server = nullptr) noexcept;
    virtual ~TComObjectBase();
    TComObjectBase(const TComObjectBase&) = delete;
    TComObjectBase& operator=(const TComObjectBase&) = delete;

    ULONG InternalAddRef() noexcept;
    ULONG InternalRelease() noexcept;
    HRESULT InternalQueryInterface(REFIID riid, void** ppv) noexcept;

    ULONG RefCount() const noexcept { return FRefCount.load(); }
    TComServer* ComServer() const noexcept { return FServer; }

    // The interface pointer for riid (not AddRef'ed), or nullptr.
    // TComObject answers its interfaces; override to add more and call the base.
    virtual void* GetInterface(REFIID riid) noexcept = 0;

private:
    std::atomic<ULONG> FRefCount{0};
    TComServer* FServer;
};

namespace detail {
template <class I, class Self>
void* FindInterface(Self* self, REFIID riid) noexcept
{
    if (riid == InterfaceID<I>::Get())
        return static_cast<I*>(self);
    using Base = typename InterfaceID<I>::Base;
    if constexpr (!std::is_void_v<Base> && !std::is_same_v<Base, IUnknown>) {
        return FindInterface<Base>(static_cast<I*>(self), riid);
    } else {
        return nullptr;
    }
}
} // namespace detail

// Implements IUnknown for the interfaces it derives from. Each interface needs
// an InterfaceID (KADREF_DECLARE_INTERFACE_ID). QueryInterface answers
// IUnknown (through the first interface, so that identity holds), each listed
// interface and the base interfaces declared for them.
template <class First, class... Rest>
class TComObject : public TComObjectBase, public First, public Rest... {
public:
    explicit TComObject(TComServer* server = nullptr) noexcept : TComObjectBase(server) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override { return InternalQueryInterface(riid, ppv); }
    ULONG AddRef() override { return InternalAddRef(); }
    ULONG Release() override { return InternalRelease(); }

    void* GetInterface(REFIID riid) noexcept override
    {
        if (riid == IID_IUnknown)
            return static_cast<IUnknown*>(static_cast<First*>(this));
        void* result = detail::FindInterface<First>(this, riid);
        ((result = result ? result : detail::FindInterface<Rest>(this, riid)), ...);
        return result;
    }

    // This object as IUnknown (its identity).
    IUnknown* Identity() noexcept { return static_cast<IUnknown*>(static_cast<First*>(this)); }
};

// Repeats the IUnknown methods in a class that adds an interface to a
// TComObject descendant (each added interface's IUnknown slots must be
// implemented again; they forward to the one reference count).
#define KADREF_IUNKNOWN_FORWARD                                                                                        \
    ::com::HRESULT QueryInterface(::com::REFIID riid, void** ppv) override                                             \
    {                                                                                                                  \
        return InternalQueryInterface(riid, ppv);                                                                      \
    }                                                                                                                  \
    ::com::ULONG AddRef() override                                                                                     \
    {                                                                                                                  \
        return InternalAddRef();                                                                                       \
    }                                                                                                                  \
    ::com::ULONG Release() override                                                                                    \
    {                                                                                                                  \
        return InternalRelease();                                                                                      \
    }

// Makes a COM object owned by the returned pointer (reference count 1).
template <class T, class... Args>
ComPtr<T> MakeComObject(Args&&... args)
{
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// --- Class factory -------------------------------------------------------------

enum class TClassInstancing { Internal, SingleInstance, MultiInstance };

// Registered as the class's ThreadingModel value; Single writes none.
enum class TThreadingModel { Single, Apartment, Free, Both, Neutral };
// The registry text of a threading model (nullopt for Single).
std::optional<std::string> ThreadingModelName(TThreadingModel model);

// Makes a new object and answers its IUnknown; may throw (the factory turns
// the exception into a failed HRESULT with error information).
using TComObjectCreator = std::function<ComPtr<IUnknown>()>;
// Alternative form: answers interface riid of a new object in *ppv, or a failed
// HRESULT (error information set by the creator, or by the factory from an exception).
using TComInstanceCreator = std::function<HRESULT(REFIID riid, void** ppv)>;

class TComObjectFactory : public IClassFactory {
public:
    // progId "" gives "<ServerName>.<className>" (or className without a server name).
    TComObjectFactory(TComServer* server, const CLSID& classID, std::string className, std::string progId,
                      std::string description, TComObjectCreator creator,
                      TClassInstancing instancing = TClassInstancing::MultiInstance,
                      TThreadingModel threadingModel = TThreadingModel::Single);
    TComObjectFactory(TComServer* server, const CLSID& classID, std::string className, std::string progId,
                      std::string description, TComInstanceCreator creator,
                      TClassInstancing instancing = TClassInstancing::MultiInstance,
                      TThreadingModel threadingModel = TThreadingModel::Single);
    virtual ~TComObjectFactory();
    TComObjectFactory(const TComObjectFactory&) = delete;
    TComObjectFactory& operator=(const TComObjectFactory&) = delete;

    TComServer* ComServer() const noexcept { return FServer; }
    const CLSID& ClassID() const noexcept { return FClassID; }
    const std::string& ClassName() const noexcept { return FClassName; }
    std::string ProgID() const;
    const std::string& Description() const noexcept { return FDescription; }
    TClassInstancing Instancing() const noexcept { return FInstancing; }
    TThreadingModel ThreadingModel() const noexcept { return FThreadingModel; }

    // Makes an object as CreateInstance does, raising on failure.
    ComPtr<IUnknown> CreateComObject();

    // Registers (true) or unregisters the class as an in-process server of the
    // module file (raises ERegistryError on failure). Uses the default registry
    // file, or the given one (then the caller saves it).
    virtual void UpdateRegistry(bool registerClass, const std::string& modulePath, bool perUser);
    virtual void UpdateRegistry(TRegistryFile& registry, bool registerClass, const std::string& modulePath,
                                bool perUser);

    // IUnknown: answers IUnknown and IClassFactory. The factory lives as long as
    // its class manager; the reference count does not delete it.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IClassFactory: aggregation is refused (CLASS_E_NOAGGREGATION).
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;

private:
    TComServer* FServer;
    CLSID FClassID;
    std::string FClassName;
    std::string FProgID;
    std::string FDescription;
    TComInstanceCreator FCreator;
    TClassInstancing FInstancing;
    TThreadingModel FThreadingModel;
    std::atomic<ULONG> FRefCount{0};
};

// --- Factory list ----------------------------------------------------------------

// The module's factories in the order they were added (the order registration visits them).
class TComClassManager {
public:
    TComClassManager();
    ~TComClassManager();
    TComClassManager(const TComClassManager&) = delete;
    TComClassManager& operator=(const TComClassManager&) = delete;

    // Adds the factory; raises rtl::EInvalidOperation when its CLSID is already served.
    TComObjectFactory& AddFactory(std::unique_ptr<TComObjectFactory> factory);
    // Removes (and frees) the factory of the class; false when there is none.
    bool RemoveFactory(const CLSID& clsid);

    TComObjectFactory* FindFactory(const CLSID& clsid) const noexcept;
    // Case-insensitive, as ProgIDs are.
    TComObjectFactory* FindFactoryByProgID(std::string_view progId) const;
    TComObjectFactory* FindFactoryByClassName(std::string_view className) const noexcept;

    std::size_t Count() const noexcept { return FFactories.size(); }
    TComObjectFactory& Factory(std::size_t index) const { return *FFactories.at(index); }
    // Visits every factory in order; a callback answering false stops the walk.
    void ForEachFactory(const std::function<void(TComObjectFactory&)>& fn) const;
    void ForEachFactoryWhile(const std::function<bool(TComObjectFactory&)>& fn) const;

private:
    std::vector<std::unique_ptr<TComObjectFactory>> FFactories;
};

// The full path of the shared object (or executable) that holds the address
// (pass the address of a function of the module); "" when unknown.
std::string ModuleFileNameOf(const void* addressInModule);

} // namespace com
