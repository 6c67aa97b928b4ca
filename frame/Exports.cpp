// The module's four entry points: the in-process server contract with
// C linkage, the only symbols the module exports.
#include "frame/ComServer.h"

#define KADREF_EXPORT extern "C" __attribute__((visibility("default")))

using com::HRESULT;

KADREF_EXPORT HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv)
{
    return frame::ComServer().GetClassObject(clsid, riid, ppv);
}

KADREF_EXPORT HRESULT DllCanUnloadNow()
{
    if (!frame::ComServerExists())
        return com::S_OK;
    return frame::ComServer().CanUnloadNowResult();
}

KADREF_EXPORT HRESULT DllRegisterServer()
{
    return frame::RegisterServer();
}

KADREF_EXPORT HRESULT DllUnregisterServer()
{
    return frame::UnregisterServer();
}
