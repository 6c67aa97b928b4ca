// The kernel's way to the application server and its XML helpers.
//
// ExecXML sends one request element (as text) through the host's
// ILocalKernel and gives the reply text; a refusal raises ENServerError with
// the server's message (EAbort stays EAbort). ParseResult reads a reply into
// a document whose document element carries the result attributes and, for
// lists, one child per row.
//
// The data modules call ExecXML without a kernel: the framework installs the
// host's kernel once (SetKernel, from the first object's Init) and every
// request of the process goes through it.
#pragma once

#include "platform/host/MainController.h"
#include "platform/nucpack/NError.h"
#include "platform/xml/XmlDom.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nucpack {

// --- the current kernel ------------------------------------------------------

// Installs the kernel the requests without one go through (not owned; the
// host keeps it alive while the module is loaded). nullptr removes it.
void SetKernel(host::ILocalKernel* kernel);
host::ILocalKernel* GetKernel();

// Installs a kernel for the lifetime of the guard, then restores the one
// before (tests, nested hosts).
class TKernelScope {
public:
    explicit TKernelScope(host::ILocalKernel* kernel) : FPrevious(GetKernel()) { SetKernel(kernel); }
    ~TKernelScope() { SetKernel(FPrevious); }
    TKernelScope(const TKernelScope&) = delete;
    TKernelScope& operator=(const TKernelScope&) = delete;

private:
    host::ILocalKernel* FPrevious;
};

// --- requests ----------------------------------------------------------------

// The text when there is no kernel to send a request through.
extern const char* const SNoServerConnection;

// Sends the request and gives the reply text. Raises ENServerError with the
// server's message when the kernel reports a failure or the reply is an
// ERROR element, EAbort when the call was aborted, ENServerError
// (SNoServerConnection) without a kernel.
std::string ExecXML(host::ILocalKernel* kernel, const std::string& request);
std::string ExecXML(host::ILocalKernel* kernel, const xml::Element& request);
// Through the current kernel (GetKernel()).
std::string ExecXML(const std::string& request);
std::string ExecXML(const xml::Element& request);

// A store load through the kernel's row form (host::IRowKernel): each row
// element of the reply to `row`, in order, and the reply without its rows
// into `head`. False, with nothing sent, when there is no kernel or it
// answers the request only as text. Raises as ExecXML does; an exception of
// `row` stops the load and passes through.
// `expect` hears the number of rows to come when the host knows it first.
// `rows` (when given) takes the rows the host hands together: `count` rows in
// one text, row i ending at ends[i]; `row` takes the others.
using TXMLRowBatch = std::function<void(const char* text, const std::size_t* ends, std::size_t count)>;
bool ExecXMLRows(const std::string& request, const std::function<void(std::string_view row)>& row, std::string& head,
                 const std::function<void(std::size_t rows)>& expect = {}, const TXMLRowBatch& rows = {});

// Reads a reply. A reply that is not XML raises ENServerError ("Неверный
// ответ сервера: ..." with the parse error); an <ERROR MESSAGE=".."/> reply
// raises ENServerError with its message.
xml::Document ParseResult(const std::string& reply);

// ExecXML then ParseResult.
xml::Document ExecXMLResult(const std::string& request);
xml::Document ExecXMLResult(const xml::Element& request);

// --- element helpers ---------------------------------------------------------

using xml::XMLEncode;

// "1" / "0".
inline const char* BoolTo01Str(bool value)
{
    return value ? "1" : "0";
}

// Reads a Boolean attribute: "1", "-1" and "True" (any case) are true, "0"
// and "False" false; absent, empty or anything else gives the default.
bool GetBoolAttr(const xml::Element& element, std::string_view name, bool defaultValue);
// Writes "1" / "0".
void SetBoolAttr(xml::Element& element, std::string_view name, bool value);
// The attribute as a decimal 64-bit integer; absent or empty gives the
// default, other text that is not an integer raises rtl::EConvertError.
std::int64_t GetInt64Attr(const xml::Element& element, std::string_view name, std::int64_t defaultValue = 0);
// The index of a drop-down list kept in an attribute: absent, empty or not a
// number gives 0; a number outside 0..count-1 raises rtl::EConvertError
// naming the attribute (a row whose kind the list does not offer is refused,
// not written back as another kind).
int GetListIndexAttr(const xml::Element& element, std::string_view name, int count);
// The attribute, or the default when it is absent.
std::string GetStrAttr(const xml::Element& element, std::string_view name, std::string_view defaultValue = {});
// Copies every attribute of source onto target (existing ones are
// overwritten in place, new ones appended in source order).
void CopyAttributes(const xml::Element& source, xml::Element& target);
// A new request document: <name action="action"/>; gives its element.
xml::Element NewRequest(const std::string& name, const std::string& action = {});

} // namespace nucpack
