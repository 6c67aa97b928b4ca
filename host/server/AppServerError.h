// The error an application-server request is refused with; its text is what
// the user reads in the ERROR reply.
#pragma once

#include <stdexcept>
#include <string>

namespace appserver {

class EAppServerError : public std::runtime_error {
public:
    explicit EAppServerError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace appserver
