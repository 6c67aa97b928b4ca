/*
 * Hands store requests to the kernel; exceptions from ExecXML pass through uncaught.
 */
#include "platform/nucpack/NDServer.h"

#include "platform/nucpack/NucXML.h"

namespace nucpack::nd {

std::string ExecServerRequest(const std::string& request)
{
    return nucpack::ExecXML(request);
}

} // namespace nucpack::nd
