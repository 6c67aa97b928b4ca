#include "platform/nucpack/NDServer.h"

#include "platform/nucpack/NDataStore.h"

#if __has_include("platform/nucpack/NucXML.h")
#include "platform/nucpack/NucXML.h"
#define KADREF_HAVE_NUCXML 1
#endif

namespace nucpack::nd {

std::string ExecServerRequest(const std::string& request)
{
#ifdef KADREF_HAVE_NUCXML
    return nucpack::ExecXML(request);
#else
    throw EDataStoreError("Нет соединения с сервером приложений");
#endif
}

} // namespace nucpack::nd
