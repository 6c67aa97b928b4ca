// The safecall convention: no C++ exception ever crosses an interface method.
//
// The callee wraps each method body in SafeCall: an exception becomes a failed
// HRESULT and its message is kept as the thread's error information. The
// caller checks the HRESULT with OleCheck, which raises the failure again as
// EOleException carrying that message (or EAbort for E_ABORT, so that a silent
// abort stays silent across the boundary).
//
// The error information lives in kadref_platform_com, which the host and every
// module link dynamically: both sides see the same per-thread store.
#pragma once

#include "platform/com/ComBase.h"
#include "platform/rtl/SysUtils.h"

#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace com {

// --- Error information (per thread) ------------------------------------------

struct TErrorInfo {
    std::string Description; // the message shown to the user
    std::string Source;      // who raised it (a class or ProgID), may be empty
    HRESULT Code = 0;        // the failure it was stored with; 0: not tied to one
};

// Replaces the thread's error information. With a code, OleCheck uses it only
// for that failure (so that a stale message is not shown for another one).
void SetErrorInfo(const std::string& description, const std::string& source = {}, HRESULT code = 0);
void SetErrorInfo(TErrorInfo info);
// Takes the thread's error information (it is cleared, as COM's GetErrorInfo
// does); nullopt when there is none.
std::optional<TErrorInfo> GetErrorInfo();
// Looks at it without taking it.
std::optional<TErrorInfo> PeekErrorInfo();
void ClearErrorInfo() noexcept;

// --- Exceptions ---------------------------------------------------------------

class EOleError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A failure with an HRESULT.
class EOleSysError : public EOleError {
public:
    EOleSysError(std::string message, HRESULT errorCode) : EOleError(std::move(message)), FErrorCode(errorCode) {}
    HRESULT ErrorCode() const noexcept { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

// A failure reported by an interface method, with the callee's error information.
class EOleException : public EOleSysError {
public:
    EOleException(std::string message, HRESULT errorCode, std::string source = {})
        : EOleSysError(std::move(message), errorCode), FSource(std::move(source))
    {}
    const std::string& Source() const noexcept { return FSource; }

private:
    std::string FSource;
};

// The text for an HRESULT without error information:
// "OLE error 80004005" style, with the symbolic name when known.
std::string HResultText(HRESULT hr);

// Raises for a failed HRESULT: EAbort for E_ABORT, otherwise EOleException
// with the thread's error information (taken) or HResultText(hr).
// Success codes (S_OK, S_FALSE, ...) return normally.
void OleCheck(HRESULT hr);
[[noreturn]] void RaiseOleError(HRESULT hr);

// The HRESULT and error information for the exception being handled (call
// inside a catch block). Used by SafeCall; exported so that hand-written
// entry points can do the same.
HRESULT HandleSafeCallException(std::exception_ptr error, const std::string& source = {}) noexcept;

// Runs body; any exception becomes a failed HRESULT (E_FAIL, E_ABORT for
// EAbort, E_OUTOFMEMORY for bad_alloc, the code of an EOleSysError) with its
// message stored as error information. A body returning HRESULT passes it on;
// a void body gives S_OK.
template <class F>
HRESULT SafeCall(F&& body, const std::string& source = {}) noexcept
{
    try {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, void>) {
            body();
            return S_OK;
        } else {
            return static_cast<HRESULT>(body());
        }
    } catch (...) {
        return HandleSafeCallException(std::current_exception(), source);
    }
}

// Stores the failure as error information and returns it (for methods that
// fail without an exception).
HRESULT SetErrorResult(HRESULT hr, const std::string& description, const std::string& source = {});

} // namespace com
