// A light host kernel for the platform layers' tests: answers requests from
// a script and keeps every request it was sent. It creates no objects (a
// test that needs children derives and overrides the Create* calls).
//
//     testfakes::TFakeKernel kernel;
//     nucpack::TKernelScope scope(&kernel);
//     kernel.Answer("SYSTEM/get_params", "<RESULT/>");     // by element and action
//     kernel.Answer("DATASTORE/ORGROLE", "<DATA .../>");    // a load, by provider
//     kernel.Refuse("REFERENCE/insert", "Нет связи");      // fails as the host does
//     kernel.Count("REFERENCE/insert");                     // requests sent with that key
//
// A request without an answer fails with "Неизвестный запрос: <key>".
// OnExec, when set, answers every request instead of the script.
#pragma once

#include "platform/host/MainController.h"
#include "platform/xml/XmlDom.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testfakes {

// The key a request is answered by: "DATASTORE/<provider>" for a store's
// load, otherwise "<ELEMENT>/<action>".
std::string RequestKey(const xml::Element& request);
std::string RequestKey(const std::string& requestText);

class TFakeKernel : public host::ILocalKernel {
public:
    // The reply text for a request; an exception is a refusal.
    using TAnswer = std::function<std::string(const xml::Element& request)>;
    using TExec = std::function<com::HRESULT(const std::string& request, std::string* reply)>;

    TFakeKernel() = default;
    TFakeKernel(const TFakeKernel&) = delete;
    TFakeKernel& operator=(const TFakeKernel&) = delete;
    virtual ~TFakeKernel() = default;

    std::map<std::string, TAnswer> Answers;
    TExec OnExec;
    // Every request text, in the order sent (a refused one too).
    std::vector<std::string> Requests;

    void Answer(const std::string& key, std::string reply);
    // The request fails with error information carrying the message.
    void Refuse(const std::string& key, std::string message);
    // The requests sent with that key: how many, and parsed.
    int Count(const std::string& key) const;
    std::vector<xml::Element> RequestsOf(const std::string& key) const;

    // ---- ILocalKernel. The kernel lives on the test's stack: the reference
    // count is not kept.
    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    // E_NOTIMPL with a null result.
    com::HRESULT CreateDocument(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                const std::string& params, host::IDocument** doc) override;
    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IReference** ref) override;
    com::HRESULT CreateProcessor(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IProcessor** proc) override;
    com::HRESULT CreateModule(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                              const std::string& params, host::IClientObject** obj) override;
    // Finds nothing.
    com::HRESULT FindObject(const std::string& name, host::IClientObject** obj) override;
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override;
};

} // namespace testfakes
