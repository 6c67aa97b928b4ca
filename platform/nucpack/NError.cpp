/*
 * Builds server refusals: Code() stays 0, while ErrorCode() carries the reported failure.
 */
#include "platform/nucpack/NError.h"

namespace nucpack {

ENServerError::ENServerError(std::string message, std::int32_t errorCode, std::string source)
    : ENError(std::move(message), 0), FErrorCode(errorCode), FSource(std::move(source))
{}

} // namespace nucpack
