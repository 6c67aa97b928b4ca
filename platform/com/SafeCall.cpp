/*
 * Carries a failure across an interface call as an HRESULT plus a per-thread record.
 * HandleSafeCallException turns an exception into a failed code and stores its message, source and
 * code in ThreadErrorInfo. On the calling side OleCheck passes a failed code to RaiseOleError,
 * which takes that record and throws again. Both steps have to run on the same thread, and
 * anything that stores or clears the record in between loses the original message.
 */
#include "platform/com/SafeCall.h"

#include <cstdio>
#include <exception>

namespace com {

namespace {
// One store per thread, in this library only: every module and the host reach
// it through the exported functions below.
thread_local std::optional<TErrorInfo> ThreadErrorInfo;

// Gives nullptr for a code that is not listed; HResultText then prints the number alone.
const char* HResultName(HRESULT hr)
{
    switch (hr) {
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_POINTER: return "E_POINTER";
    case E_ABORT: return "E_ABORT";
    case E_FAIL: return "E_FAIL";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case CLASS_E_NOAGGREGATION: return "CLASS_E_NOAGGREGATION";
    case CLASS_E_CLASSNOTAVAILABLE: return "CLASS_E_CLASSNOTAVAILABLE";
    case REGDB_E_CLASSNOTREG: return "REGDB_E_CLASSNOTREG";
    case REGDB_E_READREGDB: return "REGDB_E_READREGDB";
    case REGDB_E_WRITEREGDB: return "REGDB_E_WRITEREGDB";
    case CO_E_CLASSSTRING: return "CO_E_CLASSSTRING";
    case CO_E_DLLNOTFOUND: return "CO_E_DLLNOTFOUND";
    case CO_E_ERRORINDLL: return "CO_E_ERRORINDLL";
    case TYPE_E_CANTLOADLIBRARY: return "TYPE_E_CANTLOADLIBRARY";
    case TYPE_E_REGISTRYACCESS: return "TYPE_E_REGISTRYACCESS";
    default: return nullptr;
    }
}
} // namespace

void SetErrorInfo(const std::string& description, const std::string& source, HRESULT code)
{
    ThreadErrorInfo = TErrorInfo{description, source, code};
}

void SetErrorInfo(TErrorInfo info)
{
    ThreadErrorInfo = std::move(info);
}

std::optional<TErrorInfo> GetErrorInfo()
{
    std::optional<TErrorInfo> result = std::move(ThreadErrorInfo);
    // A moved-from optional still counts as holding a value, so without this reset the next
    // GetErrorInfo would return an emptied record instead of nullopt.
    ThreadErrorInfo.reset();
    return result;
}

std::optional<TErrorInfo> PeekErrorInfo()
{
    return ThreadErrorInfo;
}

void ClearErrorInfo() noexcept
{
    ThreadErrorInfo.reset();
}

std::string HResultText(HRESULT hr)
{
    // The longest listed name, CLASS_E_CLASSNOTAVAILABLE, makes a text of 46 characters, so 64 is
    // enough. E_FAIL reads "OLE error 80004005 (E_FAIL)".
    char buf[64];
    const char* name = HResultName(hr);
    if (name)
        std::snprintf(buf, sizeof buf, "OLE error %08X (%s)", static_cast<unsigned>(hr), name);
    else
        std::snprintf(buf, sizeof buf, "OLE error %08X", static_cast<unsigned>(hr));
    return buf;
}

[[noreturn]] void RaiseOleError(HRESULT hr)
{
    // Takes the record rather than peeking, so it is gone from the thread even when the check
    // below drops it.
    std::optional<TErrorInfo> info = GetErrorInfo();
    // Error information left by an earlier, unrelated failure carries another
    // code; it must not be shown for this one.
    if (info && info->Code != 0 && info->Code != hr)
        info.reset();
    if (hr == E_ABORT) {
        if (info && !info->Description.empty())
            throw rtl::EAbort(info->Description);
        throw rtl::EAbort();
    }
    if (info && !info->Description.empty())
        throw EOleException(info->Description, hr, info->Source);
    // A record without a description still supplies its source.
    throw EOleException(HResultText(hr), hr, info ? info->Source : std::string());
}

void OleCheck(HRESULT hr)
{
    if (FAILED(hr))
        RaiseOleError(hr);
}

HRESULT SetErrorResult(HRESULT hr, const std::string& description, const std::string& source)
{
    SetErrorInfo(description, source, hr);
    return hr;
}

HRESULT HandleSafeCallException(std::exception_ptr error, const std::string& source) noexcept
{
    // Stays E_FAIL for exceptions that bring no code, such as a plain rtl::Exception or
    // std::exception.
    HRESULT hr = E_FAIL;
    std::string message;
    std::string errorSource = source;
    try {
        // The handlers run from derived to base class: with EOleSysError before EOleException the
        // source would be lost. The outer try catches a failure while copying or storing the
        // message.
        try {
            std::rethrow_exception(error);
        } catch (const rtl::EAbort& e) {
            hr = E_ABORT;
            message = e.Message();
        } catch (const EOleException& e) {
            hr = e.ErrorCode();
            message = e.Message();
            if (!e.Source().empty())
                errorSource = e.Source();
        } catch (const EOleSysError& e) {
            hr = e.ErrorCode();
            message = e.Message();
        } catch (const rtl::Exception& e) {
            message = e.Message();
        } catch (const std::bad_alloc&) {
            hr = E_OUTOFMEMORY;
            message = "Out of memory";
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            hr = E_UNEXPECTED;
            message = "Unknown exception";
        }
        if (!FAILED(hr))
            hr = E_UNEXPECTED; // an exception is never a success
        SetErrorInfo(message, errorSource, hr);
    } catch (...) {
        // Storing the message itself failed (out of memory): the code still tells.
        ClearErrorInfo();
        // Needed again here: copying the message can throw after hr took a success code from the
        // exception but before the check above ran.
        if (!FAILED(hr))
            hr = E_UNEXPECTED;
    }
    return hr;
}

} // namespace com
