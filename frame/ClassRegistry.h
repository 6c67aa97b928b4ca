// The module's class registry: the table of every COM class the type library
// declares, the object classes the books register at load time, and the
// class factories that create the books' objects.
//
// A book makes its object classes creatable with one line in its unit, at
// namespace scope:
//
//     KADREF_REGISTER_OBJECT_CLASS(TRefinRateModule);
//
// (or frame::RegisterObjectClass("TRefinRateModule", creator) from a static
// initializer of its own). A factory whose object class nobody registered
// answers CreateInstance with CLASS_E_CLASSNOTAVAILABLE and the error text
// "Class <coclass> is not available in this build". The factory of a coclass
// looks its object class up by name when an object is requested, so the
// order in which the units' static initializers run does not matter.
//
// A book's object must count as a live object of the module (DllCanUnloadNow):
// derive it from com::TComObjectBase and construct it with frame::ComServer();
// ObjectCreatorOf<T> does so when T's constructor takes a com::TComServer*.
#pragma once

#include "frame/ComServer.h"
#include "platform/com/ComBase.h"
#include "platform/com/ComServer.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace frame {

// The one host interface a coclass lists as its default interface.
enum class TDefaultInterface { ClientObject, Document, Reference };

const com::IID& DefaultInterfaceID(TDefaultInterface kind) noexcept;
const char* DefaultInterfaceName(TDefaultInterface kind) noexcept;

struct TCoClassInfo {
    const char* CoClassName; // the COM class the host creates ("OrgModule")
    com::CLSID ClassID;      // fixed for ever
    TDefaultInterface DefaultInterface;
    const char* ObjectClassName; // the book's class behind it ("TOrgModule"); "" without a factory
    bool HasFactory;             // declared only, when false
    int UnitStep;                // 1-based registration step of the unit holding the class
    const char* UnitName;        // that unit
};

// All 194 coclasses in the type library's order.
std::span<const TCoClassInfo> CoClassTable() noexcept;
// nullptr when the class identifier (respectively the name, exact case) is not declared.
const TCoClassInfo* FindCoClass(const com::CLSID& clsid) noexcept;
const TCoClassInfo* FindCoClassByName(std::string_view coClassName) noexcept;
// The coclasses that have a factory, in the order the units' registration
// steps create them (and registration visits them): by step, within a step
// in table order.
std::vector<const TCoClassInfo*> FactoryClassesInUnitOrder();

// --- Object classes ---------------------------------------------------------

// Makes a new object of a book class. It answers the interface riid of the
// new object in *ppv (AddRef'ed once, as QueryInterface does) or a failed
// HRESULT (E_NOINTERFACE when the object has no such interface). Exceptions
// thrown by a creator are turned into a failed HRESULT by the factory.
using TObjectCreator = std::function<com::HRESULT(com::REFIID riid, void** ppv)>;

// Registers (or replaces) the creator of an object class by its class name
// ("TRefinRateModule"). Safe to call from any static initializer.
void RegisterObjectClass(std::string_view objectClassName, TObjectCreator creator);
// Removes a registration (used by tests); no-op when absent.
void UnregisterObjectClass(std::string_view objectClassName);
// The creator, or nullptr when no unit registered the class.
const TObjectCreator* FindObjectClass(std::string_view objectClassName);

// The creator of an object class T: a new T (given the module's server object
// when T takes one, so that it counts as a live object of the module), asked
// for the interface. T derives from com::TComObjectBase.
template <class T>
TObjectCreator ObjectCreatorOf()
{
    return [](com::REFIID riid, void** ppv) -> com::HRESULT {
        if (!ppv)
            return com::E_POINTER;
        *ppv = nullptr;
        com::ComPtr<T> object;
        if constexpr (std::is_constructible_v<T, com::TComServer*>)
            object = com::MakeComObject<T>(&ComServer());
        else
            object = com::MakeComObject<T>();
        return object->InternalQueryInterface(riid, ppv);
    };
}

namespace detail {
struct TObjectClassRegistration {
    TObjectClassRegistration(std::string_view objectClassName, TObjectCreator creator)
    {
        RegisterObjectClass(objectClassName, std::move(creator));
    }
};
} // namespace detail

} // namespace frame

// Registers object class T under its own name at load time; use once, at
// namespace scope, in the unit that defines T.
#define KADREF_REGISTER_OBJECT_CLASS(T)                                                                                \
    [[maybe_unused]] static const ::frame::detail::TObjectClassRegistration kadrefObjectClass_##T(                     \
        #T, ::frame::ObjectCreatorOf<T>())
