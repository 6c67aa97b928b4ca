/*
 * Plays the host's kernel from a table of scripted answers. ExecXML keeps the request text,
 * derives its key from the root element and runs the answer stored under that key; Refuse stores
 * an answer that throws. Count and RequestsOf later parse the kept texts again and compare the
 * same keys, so scripting and checking follow one rule.
 */
#include "tests/support/FakeKernel.h"

#include "platform/com/SafeCall.h"
#include "platform/rtl/Exceptions.h"

namespace testfakes {

std::string RequestKey(const xml::Element& request)
{
    if (request.nodeName() == "DATASTORE")
        return "DATASTORE/" + request.getAttribute("provider");
    return request.nodeName() + "/" + request.getAttribute("action");
}

std::string RequestKey(const std::string& requestText)
{
    return RequestKey(xml::LoadXMLDocument(requestText).documentElement());
}

void TFakeKernel::Answer(const std::string& key, std::string reply)
{
    // The entry is not used up: each request with this key gets the same reply until a later
    // Answer or Refuse replaces it.
    Answers[key] = [reply = std::move(reply)](const xml::Element&) { return reply; };
}

void TFakeKernel::Refuse(const std::string& key, std::string message)
{
    // The throw happens when the request is executed, inside the SafeCall of ExecXML, which turns
    // it into a failed HRESULT.
    Answers[key] = [message = std::move(message)](const xml::Element&) -> std::string {
        throw rtl::Exception(message);
    };
}

int TFakeKernel::Count(const std::string& key) const
{
    int n = 0;
    for (const std::string& r : Requests)
        if (RequestKey(r) == key)
            ++n;
    return n;
}

std::vector<xml::Element> TFakeKernel::RequestsOf(const std::string& key) const
{
    std::vector<xml::Element> result;
    for (const std::string& r : Requests) {
        xml::Element e = xml::LoadXMLDocument(r).documentElement();
        if (RequestKey(e) == key)
            result.push_back(e);
    }
    return result;
}

com::HRESULT TFakeKernel::QueryInterface(com::REFIID riid, void** ppv)
{
    if (!ppv)
        return com::E_POINTER;
    // No AddRef is needed because the count is fixed, so the pointer is good only as long as the
    // kernel object itself lives.
    if (riid == com::IID_IUnknown || riid == host::IID_ILocalKernel) {
        *ppv = static_cast<host::ILocalKernel*>(this);
        return com::S_OK;
    }
    *ppv = nullptr;
    return com::E_NOINTERFACE;
}

namespace {
template <class I>
com::HRESULT NotImplemented(I** out)
{
    if (out)
        *out = nullptr;
    return com::E_NOTIMPL;
}
} // namespace

com::HRESULT TFakeKernel::CreateDocument(const std::string&, host::IClientObject*, const std::string&,
                                         const std::string&, host::IDocument** doc)
{
    return NotImplemented(doc);
}

com::HRESULT TFakeKernel::CreateReference(const std::string&, host::IClientObject*, const std::string&,
                                          const std::string&, host::IReference** ref)
{
    return NotImplemented(ref);
}

com::HRESULT TFakeKernel::CreateProcessor(const std::string&, host::IClientObject*, const std::string&,
                                          const std::string&, host::IProcessor** proc)
{
    return NotImplemented(proc);
}

com::HRESULT TFakeKernel::CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                       host::IClientObject** obj)
{
    return NotImplemented(obj);
}

com::HRESULT TFakeKernel::FindObject(const std::string&, host::IClientObject** obj)
{
    if (!obj)
        return com::E_POINTER;
    *obj = nullptr;
    // Finding nothing is a success, so callers must test the pointer and not the HRESULT.
    return com::S_OK;
}

com::HRESULT TFakeKernel::ExecXML(const std::string& request, std::string* reply)
{
    // Kept before anything can fail, and also when OnExec takes over.
    Requests.push_back(request);
    if (OnExec)
        return OnExec(request, reply);
    // An exception from parsing, from the missing key or from the answer leaves reply unwritten
    // and reaches the caller as a failure code.
    return com::SafeCall([&] {
        const xml::Document doc = xml::LoadXMLDocument(request);
        const std::string key = RequestKey(doc.documentElement());
        auto it = Answers.find(key);
        if (it == Answers.end())
            throw rtl::Exception("Неизвестный запрос: " + key);
        *reply = it->second(doc.documentElement());
    });
}

} // namespace testfakes
