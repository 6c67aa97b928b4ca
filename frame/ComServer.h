// The module's COM server: the one server object, the class factories of all
// served coclasses, and registration of the module in the registry.
#pragma once

#include "platform/com/ComServer.h"

#include <string>

namespace frame {

// The module's server name, which is also the type library's name: ProgIDs
// are "Kadref.<coclass>".
inline constexpr const char* kServerName = "Kadref";

// The server object. Created, with every class factory, while the module
// loads; book objects count on it (pass it to com::TComObjectBase).
com::TComServer& ComServer();
// False only before the module's start-up has run.
bool ComServerExists() noexcept;

// The factory serving a coclass, or nullptr (not declared, or declared without a factory).
com::TComObjectFactory* FindFactory(const com::CLSID& clsid) noexcept;

// The full path of the module file (symbolic links resolved), as found when
// the module was loaded; "" when unknown.
std::string ModuleFileName();

// Registration is machine-wide unless the environment variable
// KADREF_REGISTER_PER_USER is set to "1", "true" or "yes" (any case).
bool PerUserRegistrationRequested();

// The work of DllRegisterServer / DllUnregisterServer: S_OK, or E_FAIL when
// any step fails (what was done before stays done). The failure's message is
// kept as the thread's error information.
com::HRESULT RegisterServer() noexcept;
com::HRESULT UnregisterServer() noexcept;

} // namespace frame
