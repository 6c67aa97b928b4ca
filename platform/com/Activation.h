// Activation of in-process servers: the class's InprocServer32 is read from
// the registry (HKEY_CLASSES_ROOT view of the default registry file), the
// module is loaded with dlopen (RTLD_NOW | RTLD_LOCAL) and kept in a table,
// and its DllGetClassObject answers the class factory.
//
// Failures answer an HRESULT and leave error information:
//   class not registered            REGDB_E_CLASSNOTREG
//   module file missing             CO_E_DLLNOTFOUND (the message names the path)
//   module does not load / lacks DllGetClassObject   CO_E_ERRORINDLL
//   the module's own failure        passed on
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace com {

class TRegistryFile;

HRESULT CoGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) noexcept;
HRESULT CoGetClassObject(const TRegistryFile& registry, REFCLSID clsid, REFIID riid, void** ppv) noexcept;
// Class object, then IClassFactory::CreateInstance(outer, riid, ppv).
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) noexcept;
HRESULT CoCreateInstance(const TRegistryFile& registry, REFCLSID clsid, IUnknown* outer, REFIID riid,
                         void** ppv) noexcept;

// Raising forms: EOleException with the error information.
ComPtr<IUnknown> CreateComObject(const CLSID& clsid);
// ProgID (or the braced CLSID text).
ComPtr<IUnknown> CreateOleObject(const std::string& progId);

// Calls DllCanUnloadNow of each loaded module and unloads those answering S_OK.
void CoFreeUnusedLibraries() noexcept;

// The modules loaded now (their full paths, in loading order).
std::vector<std::string> LoadedModules();

} // namespace com
