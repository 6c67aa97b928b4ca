// Errors of the kernel: the input error of cards and the application
// server's refusals.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <string>

namespace nucpack {

// The code of an input error: a card refuses what the user entered.
constexpr int NERR_INPUT = -1;

// A kernel error with a code; cards raise it with NERR_INPUT.
class ENError : public rtl::Exception {
public:
    explicit ENError(std::string message, int code = 0) : rtl::Exception(std::move(message)), FCode(code) {}
    int Code() const noexcept { return FCode; }

private:
    int FCode;
};

// The application server refused a request (or gave a reply that is not
// one); the message is the server's text for the user.
class ENServerError : public ENError {
public:
    // errorCode: the failure the kernel reported (an HRESULT), E_FAIL-like
    // when the refusal came as an ERROR reply.
    explicit ENServerError(std::string message, std::int32_t errorCode = static_cast<std::int32_t>(0x80004005u),
                           std::string source = {});
    std::int32_t ErrorCode() const noexcept { return FErrorCode; }
    const std::string& Source() const noexcept { return FSource; }

private:
    std::int32_t FErrorCode;
    std::string FSource;
};

} // namespace nucpack
