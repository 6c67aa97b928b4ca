// Reference names that the naming rule does not give. A book whose class
// serves another name than its class name says so beside its objects, once
// per class, at namespace scope:
//
//     KADREF_REGISTER_REFERENCE_NAME("ORG_SISTER", "OrgSisterDocument");
//
// The name goes into the module's type library as custom data of the class
// (platform/host/ReferenceNames.h), where the host finds it when it creates
// an object by reference name. The class must be one the type library
// declares (checked when the unit compiles); a class given two names fails
// the loading of the library.
#pragma once

#include "frame/ClassRegistryTable.h"
#include "platform/com/TypeLib.h"
#include "platform/host/ReferenceNames.h"

#include <string_view>

namespace frame::detail {

constexpr bool IsDeclaredCoClass(std::string_view coClassName)
{
    for (const TCoClassInfo& info : kCoClassTable)
        if (coClassName == info.CoClassName)
            return true;
    return false;
}

} // namespace frame::detail

#define KADREF_REGISTER_REFERENCE_NAME(refName, coClassName)                                                           \
    static_assert(::frame::detail::IsDeclaredCoClass(coClassName), "the type library declares no class " coClassName); \
    KADREF_TYPELIB_CUSTDATA(coClassName, ::host::ReferenceNameCustData, refName)
