// The module's type library: library Kadref 1.0, importing the host's
// library, declaring every coclass of the class table with its one default
// interface. It is embedded in the module file as type-library resource 1.
#pragma once

#include "platform/com/TypeLib.h"

namespace frame {

inline constexpr com::GUID LIBID_Kadref = {
    0x3166B6C1, 0x2E66, 0x4A97, {0x82, 0x10, 0x7B, 0xD3, 0xE7, 0x59, 0x33, 0x8D}};

// The library as the module describes it (the same content the module file carries).
const com::TTypeLibDesc& TypeLibraryDesc() noexcept;

} // namespace frame
