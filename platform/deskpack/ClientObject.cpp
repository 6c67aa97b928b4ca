#include "platform/deskpack/ClientObject.h"

#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>

namespace deskpack {

namespace {

// Every framework object alive in the process, so that objects can forget
// each other (parents, sinks) when one of them goes.
std::set<TClientObjectCore*>& LiveObjects()
{
    static std::set<TClientObjectCore*> objects;
    return objects;
}

// The kernel an object installed as the kernel of the process, and how many
// live objects were given it; when the last of them goes the process forgets
// it, so that no request goes to a kernel that may be gone.
host::ILocalKernel* gInstalledKernel = nullptr;
int gInstalledKernelUsers = 0;

bool IsLive(TClientObjectCore* obj)
{
    return LiveObjects().count(obj) != 0;
}

} // namespace

// DispatchObjectEvent (StdCustomForm.cpp) reaches these objects through
// their IEventDispatcher.

TClientObjectCore::TClientObjectCore()
{
    LiveObjects().insert(this);
}

TClientObjectCore::~TClientObjectCore()
{
    LiveObjects().erase(this);
}

TClientObjectCore* TClientObjectCore::FromInterface(host::IClientObject* Obj)
{
    if (!Obj)
        return nullptr;
    for (TClientObjectCore* core : LiveObjects())
        if (!core->FReleased && core->AsClientObject() == Obj)
            return core;
    return nullptr;
}

void TClientObjectCore::DoInit(host::ILocalKernel* Kernel, host::IClientObject* Parent, const std::string& ObjName,
                               const std::string& ChildName, const std::string& Params)
{
    if (FInitialized)
        throw rtl::EInvalidOperation(SObjectAlreadyInitialized);
    FInitialized = true;
    FKernel = Kernel;
    FParent = Parent;
    FObjName = ObjName;
    FName = ChildName;
    FParams = Params;
    try {
        FCallParams = rtl::TCallParams(Params);
    } catch (const rtl::Exception&) {
        // Parameter text that is not name=value pairs: books read it whole.
        FCallParams = rtl::TCallParams();
    }
    if (Kernel) {
        if (!nucpack::GetKernel()) {
            nucpack::SetKernel(Kernel);
            gInstalledKernel = Kernel;
            gInstalledKernelUsers = 0;
            InstallServerGridLayoutStorage();
        }
        if (Kernel == gInstalledKernel) {
            ++gInstalledKernelUsers;
            FKernelInstalled = true;
        }
    }
    InternalInit();
}

void TClientObjectCore::InitCtxHelp() {}

void TClientObjectCore::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                                    bool& Handled)
{
    if (FWindow)
        FWindow->NotifyEvent(Sender, Event, Data, Handled);
}

com::ComPtr<host::IClientObject> TClientObjectCore::Get_Children(const std::string& Name)
{
    auto it = FChildren.find(rtl::UpperKey(Name));
    return it == FChildren.end() ? nullptr : it->second.Obj;
}

void TClientObjectCore::Set_Children(const std::string& Name, const com::ComPtr<host::IClientObject>& Child)
{
    const std::string key = rtl::UpperKey(Name);
    if (!Child) {
        auto it = FChildren.find(key);
        if (it == FChildren.end())
            return;
        // Out of the table first: the child's release may call back here.
        com::ComPtr<host::IClientObject> gone = std::move(it->second.Obj);
        FChildren.erase(it);
        gone.Reset();
        return;
    }
    TChild& entry = FChildren[key];
    entry.Name = Name;
    com::ComPtr<host::IClientObject> previous = std::exchange(entry.Obj, Child);
    previous.Reset();
}

std::vector<std::string> TClientObjectCore::ChildNames() const
{
    std::vector<std::string> names;
    for (const auto& [key, child] : FChildren)
        names.push_back(child.Name);
    return names;
}

void TClientObjectCore::DoShow()
{
    TStdCustomForm* window = EnsureWindow();
    if (!window)
        throw rtl::EInvalidOperation(SObjectHasNoWindow);
    window->Show();
}

int TClientObjectCore::DoShowModal()
{
    TStdCustomForm* window = EnsureWindow();
    if (!window)
        throw rtl::EInvalidOperation(SObjectHasNoWindow);
    // A list window shows itself when its Init has loaded the rows; asked
    // for modally, it is shown again as a modal window.
    if (window->Visible())
        window->Hide();
    return window->ShowModal();
}

void TClientObjectCore::DispatchEvent(std::uint32_t Event, const rtl::Variant& Data)
{
    host::IClientObject* self = AsClientObject();
    // A parent may let go of this child while it answers.
    com::ComPtr<host::IClientObject> keepAlive(self);

    std::vector<host::IClientObject*> targets;
    if (FParent)
        targets.push_back(FParent);
    for (host::IClientObject* sink : FSinks)
        if (sink != FParent && sink != self && std::find(targets.begin(), targets.end(), sink) == targets.end())
            targets.push_back(sink);

    com::HRESULT firstFailure = com::S_OK;
    std::optional<com::TErrorInfo> firstInfo;
    for (host::IClientObject* target : targets) {
        // A target that went meanwhile is no longer parent nor sink.
        const bool stillThere = target == FParent || std::find(FSinks.begin(), FSinks.end(), target) != FSinks.end();
        if (!stillThere)
            continue;
        host::WordBool handled = host::WordFalse;
        const com::HRESULT hr = target->NotifyEvent(self, Event, Data, &handled);
        if (com::FAILED(hr) && com::SUCCEEDED(firstFailure)) {
            firstFailure = hr;
            firstInfo = com::GetErrorInfo();
        }
    }
    if (com::FAILED(firstFailure)) {
        if (firstInfo)
            com::SetErrorInfo(*firstInfo);
        com::OleCheck(firstFailure);
    }
}

void TClientObjectCore::InternalInit() {}

void TClientObjectCore::SetWindow(vcl::TOwnedPtr<TStdCustomForm> Form)
{
    if (Form.get() == FWindow)
        return;
    FreeWindow();
    FWindow = Form.release();
    if (FWindow)
        FWindowToken = FWindow->AddDestroyingHandler([this](vcl::TComponent* c) { WindowDestroyed(c); });
}

void TClientObjectCore::SetWindow(std::unique_ptr<TStdCustomForm> Form)
{
    SetWindow(vcl::TOwnedPtr<TStdCustomForm>(Form.release()));
}

void TClientObjectCore::FreeWindow()
{
    TStdCustomForm* window = std::exchange(FWindow, nullptr);
    if (!window)
        return;
    window->RemoveDestroyingHandler(std::exchange(FWindowToken, 0));
    if (!window->Destroying())
        vcl::TComponentDeleter{}(window);
}

void TClientObjectCore::WindowDestroyed(vcl::TComponent* Form)
{
    if (Form == FWindow) {
        FWindow = nullptr;
        FWindowToken = 0;
    }
}

void TClientObjectCore::AddNotifySinkObj(host::IClientObject* Listener)
{
    if (Listener && std::find(FSinks.begin(), FSinks.end(), Listener) == FSinks.end())
        FSinks.push_back(Listener);
}

void TClientObjectCore::RemoveNotifySink(host::IClientObject* Listener)
{
    std::erase(FSinks, Listener);
}

void TClientObjectCore::ReleaseResources()
{
    if (FReleased)
        return;
    host::IClientObject* self = AsClientObject();
    FreeWindow();

    // Children: they forget this parent, then their references go.
    std::map<std::string, TChild> children = std::move(FChildren);
    FChildren.clear();
    for (auto& [key, child] : children)
        if (TClientObjectCore* core = FromInterface(child.Obj.Get()); core && core->FParent == self)
            core->FParent = nullptr;
    children.clear();

    FReleased = true;
    docProc.DeleteNotifySink(self);
    const std::vector<TClientObjectCore*> others(LiveObjects().begin(), LiveObjects().end());
    for (TClientObjectCore* other : others) {
        if (other == this || !IsLive(other))
            continue;
        other->RemoveNotifySink(self);
        if (other->FParent == self)
            other->FParent = nullptr;
    }
    FSinks.clear();

    if (FKernelInstalled && FKernel == gInstalledKernel && --gInstalledKernelUsers <= 0) {
        if (nucpack::GetKernel() == gInstalledKernel)
            nucpack::SetKernel(nullptr);
        gInstalledKernel = nullptr;
        gInstalledKernelUsers = 0;
    }
    FKernelInstalled = false;
    LiveObjects().erase(this);
}

} // namespace deskpack
