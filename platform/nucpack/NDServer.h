// The data store's way to the application server.
#pragma once

#include <string>

namespace nucpack::nd {

// Sends the request through the kernel's ExecXML and gives the reply text;
// a server error arrives as an exception.
std::string ExecServerRequest(const std::string& request);

} // namespace nucpack::nd
