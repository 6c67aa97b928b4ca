// The framework's object bases: what the host creates by class (module,
// reference and document objects) and talks to through the host interfaces.
//
// TClientObjectCore holds the state and the C++ side of every object (its
// kernel, parent, names, call parameters, children, notify sinks and its
// window) with the virtual operations books override. TClientObjectT<I>
// adds the COM side: it implements the host interface I (IClientObject or
// one derived from it) and IObjectWindow with the safecall convention, each
// method running its body through com::SafeCall so that no C++ exception
// crosses to the host, and the windows' IEventDispatcher.
//
// Lifetime: the object is reference-counted; the host's references and the
// parent's children table keep it alive. Its window is owned by it and freed
// with it; a window that frees itself (closed with caFree) leaves the
// object without a window. The parent and the notify sinks are held without
// a reference; objects of the framework forget each other when either goes.
#pragma once

#include "platform/com/ComServer.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/host/MainController.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace deskpack {

// The messages of the object bases.
inline constexpr const char* SObjectAlreadyInitialized = "Объект уже инициализирован";
inline constexpr const char* SObjectHasNoWindow = "У объекта нет окна";
inline constexpr const char* SAbstractCreateListForm = "Не реализовано создание окна списка справочника";

class TClientObjectCore {
public:
    TClientObjectCore();
    virtual ~TClientObjectCore();
    TClientObjectCore(const TClientObjectCore&) = delete;
    TClientObjectCore& operator=(const TClientObjectCore&) = delete;

    // ---- the virtual operations, in slot order
    // The help context of the window (nothing by default).
    virtual void InitCtxHelp();
    // An event for this object: it reaches the window's NotifyEvent.
    virtual void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data, bool& Handled);
    // The child registered under the name (case-insensitive), or null.
    virtual com::ComPtr<host::IClientObject> Get_Children(const std::string& Name);
    // Registers the child under the name, holding a reference; null detaches
    // (and releases) the child of that name.
    virtual void Set_Children(const std::string& Name, const com::ComPtr<host::IClientObject>& Child);
    // Shows the window (IClientObject::Show); raises SObjectHasNoWindow
    // when there is none.
    virtual void DoShow();
    // Shows the window modally and gives its modal result.
    virtual int DoShowModal();
    // Reports an event of this object: NotifyEvent(this, Event, Data) to the
    // parent, then to every notify sink that is not the parent. A failure of
    // one of them does not stop the others; the first one is raised again at
    // the end. (The COM level answers IEventDispatcher with it.)
    virtual void DispatchEvent(std::uint32_t Event, const rtl::Variant& Data);
    // Runs once from Init, after the kernel, parent, names and parameters
    // are kept. Books create their window here.
    virtual void InternalInit();

    // ---- state
    host::ILocalKernel* Kernel() const { return FKernel; }
    host::IClientObject* Parent() const { return FParent; }
    // The child name on the parent (Get_Name).
    const std::string& Name() const { return FName; }
    // The host object name (Get_ObjName): the reference name the host
    // created the object under.
    const std::string& ObjName() const { return FObjName; }
    // The call-parameter text and its name=value pairs (text that is not
    // call-parameter text gives no pairs).
    const std::string& GetParams() const { return FParams; }
    const rtl::TCallParams& CallParams() const { return FCallParams; }
    bool Initialized() const { return FInitialized; }

    // ---- the window
    TStdCustomForm* Window() const { return FWindow; }
    // Takes the window over (freeing the one before, if any).
    void SetWindow(vcl::TOwnedPtr<TStdCustomForm> Form);
    void SetWindow(std::unique_ptr<TStdCustomForm> Form);
    // Frees the window now (nothing when there is none).
    void FreeWindow();
    // Takes `Form` over as the window and runs `Open` on it; a window that
    // does not open is not kept: it is freed and the failure passes on.
    template <class TForm, class TOpen>
    TForm& OpenWindow(vcl::TOwnedPtr<TForm> Form, TOpen&& Open)
    {
        TForm& window = *Form;
        SetWindow(std::move(Form));
        try {
            std::forward<TOpen>(Open)(window);
        } catch (...) {
            FreeWindow();
            throw;
        }
        return window;
    }
    // The window, created when the object makes it on demand (references);
    // by default the one there is.
    virtual TStdCustomForm* EnsureWindow() { return FWindow; }

    // ---- children and sinks
    // Names of the registered children, as registered.
    std::vector<std::string> ChildNames() const;
    // Adds a listener whose window receives this object's events (no
    // reference is kept; the same listener once).
    void AddNotifySinkObj(host::IClientObject* Listener);
    void RemoveNotifySink(host::IClientObject* Listener);
    const std::vector<host::IClientObject*>& NotifySinks() const { return FSinks; }

    // This object as IClientObject (its identity for the host).
    virtual host::IClientObject* AsClientObject() = 0;

    // The framework object behind an interface pointer, or nullptr for an
    // object of another kind.
    static TClientObjectCore* FromInterface(host::IClientObject* Obj);

protected:
    // Init as the host calls it (see IClientObject::Init).
    void DoInit(host::ILocalKernel* Kernel, host::IClientObject* Parent, const std::string& ObjName,
                const std::string& ChildName, const std::string& Params);
    // Everything the object lets go of when it is released: the filter
    // (references), the window, the children, the document notifier and the
    // sinks. Runs from the most derived COM level's destructor, while the
    // COM methods still answer.
    virtual void ReleaseResources();
    void WindowDestroyed(vcl::TComponent* Form);

private:
    struct TChild {
        std::string Name;
        com::ComPtr<host::IClientObject> Obj;
    };

    host::ILocalKernel* FKernel = nullptr;
    host::IClientObject* FParent = nullptr;
    std::string FName;
    std::string FObjName;
    std::string FParams;
    rtl::TCallParams FCallParams;
    bool FInitialized = false;
    bool FKernelInstalled = false;
    bool FReleased = false;

    TStdCustomForm* FWindow = nullptr;
    int FWindowToken = 0;
    std::map<std::string, TChild> FChildren; // by upper-case name
    std::vector<host::IClientObject*> FSinks;
};

// The COM side of an object implementing the host interface Intf.
template <class Intf>
class TClientObjectT : public com::TComObject<Intf, host::IObjectWindow>,
                       public TClientObjectCore,
                       public IEventDispatcher {
    using ComBase = com::TComObject<Intf, host::IObjectWindow>;

public:
    explicit TClientObjectT(com::TComServer* Server = nullptr) noexcept : ComBase(Server) {}
    ~TClientObjectT() override
    {
        // Transient references taken while the window and the children go
        // must not free the object a second time.
        this->InternalAddRef();
        ReleaseResources();
    }

    host::IClientObject* AsClientObject() override { return static_cast<Intf*>(this); }

    // Windows report their object's events through IEventDispatcher; both
    // reach the object's DispatchEvent (and the overrides of it).
    void DispatchEvent(std::uint32_t Event, const rtl::Variant& Data) override
    {
        TClientObjectCore::DispatchEvent(Event, Data);
    }

    using TClientObjectCore::Get_Children;
    using TClientObjectCore::NotifyEvent;
    using TClientObjectCore::Set_Children;

    // ---- IClientObject
    com::HRESULT Init(host::ILocalKernel* Kernel, host::IClientObject* Parent, const std::string& ObjName,
                      const std::string& ChildName, const std::string& Params) override
    {
        return com::SafeCall([&] { DoInit(Kernel, Parent, ObjName, ChildName, Params); });
    }
    com::HRESULT NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                             host::WordBool* Handled) override
    {
        return com::SafeCall([&] {
            bool handled = Handled && *Handled != 0;
            NotifyEvent(Sender, Event, Data, handled);
            if (Handled)
                *Handled = handled ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Get_Children(const std::string& Name, host::IClientObject** Child) override
    {
        if (!Child)
            return com::E_POINTER;
        *Child = nullptr;
        return com::SafeCall([&] { *Child = Get_Children(Name).Detach(); });
    }
    com::HRESULT Set_Children(const std::string& Name, host::IClientObject* Child) override
    {
        return com::SafeCall([&] { Set_Children(Name, com::ComPtr<host::IClientObject>(Child)); });
    }
    com::HRESULT Get_Parent(host::IClientObject** Result) override
    {
        if (!Result)
            return com::E_POINTER;
        *Result = Parent();
        if (*Result)
            (*Result)->AddRef();
        return com::S_OK;
    }
    com::HRESULT Get_Name(std::string* Result) override
    {
        if (!Result)
            return com::E_POINTER;
        return com::SafeCall([&] { *Result = Name(); });
    }
    com::HRESULT Get_ObjName(std::string* Result) override
    {
        if (!Result)
            return com::E_POINTER;
        return com::SafeCall([&] { *Result = ObjName(); });
    }
    com::HRESULT Get_Application(host::ILocalKernel** Result) override
    {
        if (!Result)
            return com::E_POINTER;
        *Result = Kernel();
        if (*Result)
            (*Result)->AddRef();
        return com::S_OK;
    }
    com::HRESULT Show() override
    {
        return com::SafeCall([&] { DoShow(); });
    }
    com::HRESULT ShowModal(std::int32_t* ModalResult) override
    {
        return com::SafeCall([&] {
            const int result = DoShowModal();
            if (ModalResult)
                *ModalResult = result;
        });
    }
    com::HRESULT CloseQuery(host::WordBool* CanClose) override
    {
        return com::SafeCall([&] {
            const bool can = Window() ? Window()->CloseQuery() : true;
            if (CanClose)
                *CanClose = can ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Get_Visible(host::WordBool* Visible) override
    {
        return com::SafeCall([&] {
            if (Visible)
                *Visible = Window() && Window()->Visible() ? host::WordTrue : host::WordFalse;
        });
    }
    com::HRESULT Close() override
    {
        return com::SafeCall([&] {
            if (Window())
                Window()->Close();
        });
    }
    com::HRESULT AddNotifySink(host::IClientObject* Listener) override
    {
        return com::SafeCall([&] { AddNotifySinkObj(Listener); });
    }

    // ---- IObjectWindow
    com::HRESULT Get_Window(vcl::TCustomForm** Form) override
    {
        if (!Form)
            return com::E_POINTER;
        *Form = Window();
        return com::S_OK;
    }
};

// The module object of a book (IClientObject).
class TClientObject : public TClientObjectT<host::IClientObject> {
public:
    explicit TClientObject(com::TComServer* Server = nullptr) noexcept : TClientObjectT(Server) {}
};

} // namespace deskpack
