// ComPtr<T>: an owning, intrusive pointer to a COM interface (AddRef on copy,
// Release on destruction), and InterfaceID<T>, the interface identifier a
// C++ interface type is known by.
#pragma once

#include "platform/com/ComBase.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace com {

// The identifier of an interface type. Declare one for each interface with
// KADREF_DECLARE_INTERFACE_ID at global namespace scope (or KADREF_DECLARE_DERIVED_INTERFACE_ID when the
// interface extends another one besides IUnknown, so that QueryInterface on an
// object implementing it also answers the base interface).
template <class I>
struct InterfaceID; // specialised per interface: static const IID& Get(); using Base = ...;

#define KADREF_DECLARE_INTERFACE_ID(Interface, iid)                                                                    \
    template <>                                                                                                        \
    struct com::InterfaceID<Interface> {                                                                               \
        static const ::com::IID& Get() noexcept { return iid; }                                                        \
        using Base = ::com::IUnknown;                                                                                  \
    }

#define KADREF_DECLARE_DERIVED_INTERFACE_ID(Interface, BaseInterface, iid)                                             \
    template <>                                                                                                        \
    struct com::InterfaceID<Interface> {                                                                               \
        static const ::com::IID& Get() noexcept { return iid; }                                                        \
        using Base = BaseInterface;                                                                                    \
    }

template <>
struct InterfaceID<IUnknown> {
    static const IID& Get() noexcept { return IID_IUnknown; }
    using Base = void;
};
template <>
struct InterfaceID<IClassFactory> {
    static const IID& Get() noexcept { return IID_IClassFactory; }
    using Base = IUnknown;
};

template <class I>
concept HasInterfaceID = requires
{
    InterfaceID<I>::Get();
};

template <class T>
class ComPtr;

namespace detail {
// What &ptr gives: usable as T** or void** out parameter; the old pointer is
// released first, so the callee's result is owned afterwards.
template <class T>
class ComPtrRef {
public:
    explicit ComPtrRef(ComPtr<T>* p) noexcept : FPtr(p) {}
    operator T**() const noexcept { return FPtr->ReleaseAndGetAddressOf(); }
    operator void**() const noexcept { return reinterpret_cast<void**>(FPtr->ReleaseAndGetAddressOf()); }
    // The ComPtr itself (for code that really wants its address).
    ComPtr<T>* Ptr() const noexcept { return FPtr; }

private:
    ComPtr<T>* FPtr;
};
} // namespace detail

template <class T>
class ComPtr {
public:
    using InterfaceType = T;

    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    // Shares the pointer: AddRef.
    ComPtr(T* p) noexcept : FPtr(p)
    {
        if (FPtr)
            FPtr->AddRef();
    }
    ComPtr(const ComPtr& other) noexcept : ComPtr(other.FPtr) {}
    ComPtr(ComPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ComPtr(const ComPtr<U>& other)
    noexcept : ComPtr(static_cast<T*>(other.Get())) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ComPtr(ComPtr<U>&& other)
    noexcept : FPtr(other.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) noexcept
    {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(T* p) noexcept
    {
        ComPtr(p).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }

    T* Get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    T& operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }

    // Out-parameter helper: Fn(&ptr) releases what ptr held and receives the
    // new, already AddRef'ed pointer.
    detail::ComPtrRef<T> operator&() noexcept { return detail::ComPtrRef<T>(this); }
    T** ReleaseAndGetAddressOf() noexcept
    {
        Reset();
        return &FPtr;
    }
    T** GetAddressOf() noexcept { return &FPtr; }

    // Takes ownership of p without AddRef (p came with a reference).
    void Attach(T* p) noexcept
    {
        Reset();
        FPtr = p;
    }
    // Gives the reference away: the caller now owns it.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(FPtr, nullptr); }
    void Reset() noexcept
    {
        if (T* p = std::exchange(FPtr, nullptr))
            p->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(FPtr, other.FPtr); }

    // Hands out an AddRef'ed copy (for out parameters of interface methods).
    HRESULT CopyTo(T** out) const noexcept
    {
        if (!out)
            return E_POINTER;
        *out = FPtr;
        if (FPtr)
            FPtr->AddRef();
        return S_OK;
    }

    // QueryInterface into another ComPtr.
    template <class U>
    HRESULT QueryInterface(REFIID iid, ComPtr<U>& out) const noexcept
    {
        if (!FPtr) {
            out.Reset();
            return E_POINTER;
        }
        return FPtr->QueryInterface(iid, reinterpret_cast<void**>(out.ReleaseAndGetAddressOf()));
    }
    template <HasInterfaceID U>
    HRESULT QueryInterface(ComPtr<U>& out) const noexcept
    {
        return QueryInterface(InterfaceID<U>::Get(), out);
    }
    // The interface U of the object, or null when it has none.
    template <HasInterfaceID U>
    ComPtr<U> As() const noexcept
    {
        ComPtr<U> result;
        QueryInterface(InterfaceID<U>::Get(), result);
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.FPtr == b.FPtr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.FPtr == nullptr; }

private:
    T* FPtr = nullptr;
};

// Wraps a pointer that already carries a reference (no AddRef).
template <class T>
ComPtr<T> AttachComPtr(T* p) noexcept
{
    ComPtr<T> result;
    result.Attach(p);
    return result;
}

} // namespace com
