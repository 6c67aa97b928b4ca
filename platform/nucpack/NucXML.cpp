/*
 * Sends XML requests to the application server through a registered kernel and turns its refusals
 * into exceptions. SetKernel must come before the calls that rely on that kernel; without one
 * ExecXML raises ENServerError, while ExecXMLRows returns false. A reply comes back either whole,
 * for ParseResult to parse, or row by row through a sink that hands the rows to the caller's
 * functions. A failed call ends as ENServerError, save an aborted one, which stays EAbort. The
 * remaining functions read and write typed attributes of XML elements.
 */
#include "platform/nucpack/NucXML.h"

#include "platform/com/SafeCall.h"

#include <atomic>
#include <exception>
#include <charconv>

namespace nucpack {

namespace {

// Only the pointer is atomic. No reference is taken here, so the kernel must outlive the calls
// that use it.
std::atomic<host::ILocalKernel*> GKernel{nullptr};

constexpr const char* SServerError = "Ошибка сервера приложений";

// The message of an <ERROR MESSAGE=".."/> reply.
std::string ErrorMessageOf(const xml::Element& error)
{
    std::string message = error.getAttribute("MESSAGE");
    return message.empty() ? std::string(SServerError) : message;
}

// A cheap look at the start of the text, past blanks and an XML declaration, so that ordinary
// replies need not be parsed just to rule out an error.
bool LooksLikeErrorReply(std::string_view reply)
{
    std::size_t i = reply.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos)
        return false;
    reply.remove_prefix(i);
    if (reply.substr(0, 5) == "<?xml") {
        std::size_t end = reply.find("?>");
        if (end == std::string_view::npos)
            return false;
        reply.remove_prefix(end + 2);
        i = reply.find_first_not_of(" \t\r\n");
        if (i == std::string_view::npos)
            return false;
        reply.remove_prefix(i);
    }
    // The character after the name must end it, so "<ERRORS>" does not match. The size test comes
    // first because reply[6] is read.
    return reply.size() > 6 && reply.substr(0, 6) == "<ERROR" &&
           (reply[6] == ' ' || reply[6] == '/' || reply[6] == '>' || reply[6] == '\t' || reply[6] == '\r' ||
            reply[6] == '\n');
}

} // namespace

const char* const SNoServerConnection = "Нет соединения с сервером приложений";

void SetKernel(host::ILocalKernel* kernel)
{
    GKernel.store(kernel);
}

host::ILocalKernel* GetKernel()
{
    return GKernel.load();
}

namespace {

// A failed call of the kernel as ENServerError (EAbort stays EAbort).
[[noreturn]] void RaiseServerFailure(com::HRESULT hr)
{
    try {
        com::OleCheck(hr); // EAbort for an aborted call passes through
    } catch (const com::EOleException& e) {
        throw ENServerError(e.Message().empty() ? std::string(SServerError) : e.Message(), e.ErrorCode(), e.Source());
    }
    throw ENServerError(SServerError, hr); // OleCheck always raises for a failure
}

} // namespace

// False means the rows could not be had this way: there is no kernel, it does not offer
// IRowKernel, or it answered S_FALSE. Expect and batch may be empty functions; row must be
// callable when rows arrive singly.
bool ExecXMLRows(const std::string& request, const std::function<void(std::string_view row)>& row, std::string& head,
                 const std::function<void(std::size_t rows)>& expect, const TXMLRowBatch& batch)
{
    host::ILocalKernel* kernel = GetKernel();
    if (!kernel)
        return false;
    com::ComPtr<host::IRowKernel> rows;
    if (com::FAILED(
            kernel->QueryInterface(host::IID_IRowKernel, reinterpret_cast<void**>(rows.ReleaseAndGetAddressOf()))) ||
        !rows)
        return false;
    // Keeps exceptions of the caller's functions from passing through the kernel. The first one is
    // stored, later calls do nothing but refuse, and it is rethrown once the kernel has returned.
    struct TSink : host::IXMLRowSink {
        const std::function<void(std::string_view)>* Take = nullptr;
        const std::function<void(std::size_t)>* Hint = nullptr;
        const TXMLRowBatch* Batch = nullptr;
        std::exception_ptr Error;
        void Expect(std::size_t rows) override
        {
            // This method cannot report a failure, so an error raised by the hint takes effect at
            // the next Row, which returns false.
            if (*Hint && !Error) {
                try {
                    (*Hint)(rows);
                } catch (...) {
                    Error = std::current_exception();
                }
            }
        }
        bool Row(const char* text, std::size_t length) override
        {
            if (Error)
                return false;
            try {
                (*Take)(std::string_view(text, length));
                return true;
            } catch (...) {
                Error = std::current_exception();
                return false;
            }
        }
        bool Rows(const char* text, const std::size_t* ends, std::size_t count) override
        {
            if (!*Batch)
                return IXMLRowSink::Rows(text, ends, count);
            if (Error)
                return false;
            try {
                (*Batch)(text, ends, count);
                return true;
            } catch (...) {
                Error = std::current_exception();
                return false;
            }
        }
    } sink;
    // The sink points at this call's arguments and lives on its stack, so it is valid only until
    // ExecXMLRows returns.
    sink.Take = &row;
    sink.Hint = &expect;
    sink.Batch = &batch;
    head.clear();
    // Clears error details left by an earlier call, so that a failure of this one is not reported
    // with an old message.
    com::ClearErrorInfo();
    const com::HRESULT hr = rows->ExecXMLRows(request, &sink, &head);
    // Comes before the test of hr: a refused row may make the kernel return a failure, and the
    // caller's own exception must win over it.
    if (sink.Error)
        std::rethrow_exception(sink.Error);
    // S_FALSE is a success code that FAILED does not catch, so it needs its own test.
    if (hr == com::S_FALSE)
        return false;
    if (com::FAILED(hr))
        RaiseServerFailure(hr);
    return true;
}

std::string ExecXML(host::ILocalKernel* kernel, const std::string& request)
{
    if (!kernel)
        throw ENServerError(SNoServerConnection);
    std::string reply;
    com::ClearErrorInfo();
    const com::HRESULT hr = kernel->ExecXML(request, &reply);
    if (com::FAILED(hr))
        RaiseServerFailure(hr);
    // A host that hands an ERROR reply through as a success still refuses.
    if (LooksLikeErrorReply(reply)) {
        // The look at the text was only a guess, so the root's name decides. A reply that does not
        // parse is returned as it is, and ParseResult raises for it if it is called.
        xml::Document doc;
        if (doc.loadXML(reply) && doc.documentElement().nodeName() == "ERROR")
            throw ENServerError(ErrorMessageOf(doc.documentElement()));
    }
    return reply;
}

std::string ExecXML(host::ILocalKernel* kernel, const xml::Element& request)
{
    if (request.isNull())
        throw ENError("Пустой запрос к серверу приложений");
    return ExecXML(kernel, request.xml());
}

std::string ExecXML(const std::string& request)
{
    return ExecXML(GetKernel(), request);
}

std::string ExecXML(const xml::Element& request)
{
    return ExecXML(GetKernel(), request);
}

xml::Document ParseResult(const std::string& reply)
{
    xml::Document doc;
    if (!doc.loadXML(reply))
        throw ENServerError("Неверный ответ сервера: " + doc.parseError().text());
    // Repeated here because a reply may reach this function without ExecXML, and because the text
    // test there misses an ERROR root that follows a comment.
    if (doc.documentElement().nodeName() == "ERROR")
        throw ENServerError(ErrorMessageOf(doc.documentElement()));
    return doc;
}

xml::Document ExecXMLResult(const std::string& request)
{
    return ParseResult(ExecXML(request));
}

xml::Document ExecXMLResult(const xml::Element& request)
{
    return ParseResult(ExecXML(request));
}

// A missing attribute or any other text gives the default; nothing raises.
bool GetBoolAttr(const xml::Element& element, std::string_view name, bool defaultValue)
{
    std::string_view v = element.attributeView(name);
    if (v == "1" || v == "-1")
        return true;
    if (v == "0")
        return false;
    // Only the first argument is lowered, and only for ASCII letters, so the second must be given
    // in lower case.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i])
                return false;
        }
        return true;
    };
    if (same(v, "true"))
        return true;
    if (same(v, "false"))
        return false;
    return defaultValue;
}

void SetBoolAttr(xml::Element& element, std::string_view name, bool value)
{
    element.setAttribute(name, BoolTo01Str(value));
}

// Text that is no number, or too big for 64 bits, gives 0, while a number outside 0..count-1
// raises. With count 3, "abc" gives 0 and "7" raises. With count 0 a missing attribute still gives
// 0, so the result is then no valid index.
int GetListIndexAttr(const xml::Element& element, std::string_view name, int count)
{
    const std::string_view v = element.attributeView(name);
    std::int64_t index = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return 0;
    if (index < 0 || index >= count)
        throw rtl::EConvertError("Неверное значение атрибута " + std::string(name) + ": \"" + std::string(v) + "\"");
    return static_cast<int>(index);
}

std::int64_t GetInt64Attr(const xml::Element& element, std::string_view name, std::int64_t defaultValue)
{
    std::string_view v = element.attributeView(name);
    if (v.empty())
        return defaultValue;
    std::string_view digits = v;
    // from_chars takes no leading plus, so it is removed here. In "+-5" it stays, so that the text
    // is refused and not read as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        throw rtl::EConvertError("'" + std::string(v) + "' is not a valid integer value");
    return value;
}

std::string GetStrAttr(const xml::Element& element, std::string_view name, std::string_view defaultValue)
{
    // Looks for the attribute itself, so one that is present but empty gives "" and only a missing
    // one gives the default.
    xml::Attribute a = element.findAttribute(name);
    return a ? std::string(a.valueView()) : std::string(defaultValue);
}

void CopyAttributes(const xml::Element& source, xml::Element& target)
{
    // Copying an element onto itself would set attributes while they are being walked. Otherwise
    // equal names are overwritten and the target's other attributes stay.
    if (source == target)
        return;
    for (xml::Attribute a : source.attributes())
        target.setAttribute(a.nameView(), a.valueView());
}

xml::Element NewRequest(const std::string& name, const std::string& action)
{
    xml::Document doc;
    xml::Element request = doc.appendChild(doc.createElement(name));
    if (!action.empty())
        request.setAttribute("action", action);
    return request;
}

} // namespace nucpack
