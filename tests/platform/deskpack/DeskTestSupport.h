// A kernel for the framework's tests: answers requests by element name and
// action (DATASTORE loads by provider), records every request, and can fail
// a request the way the host does (error information and a failed HRESULT).
#pragma once

#include "platform/com/SafeCall.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NucXML.h"
#include "platform/xml/XmlDom.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktest {

class TTestKernel : public host::ILocalKernel {
public:
    // Answer for a request: its reply text, or an exception (a refusal).
    using TAnswer = std::function<std::string(const xml::Element& request)>;

    // Key: "SYSTEM/get_params", "DATASTORE/ORGROLE" (a load by provider),
    // "REFERENCE/insert", ...
    std::map<std::string, TAnswer> Answers;
    std::vector<std::string> Requests;

    void Answer(const std::string& key, std::string reply)
    {
        Answers[key] = [reply](const xml::Element&) { return reply; };
    }
    void Refuse(const std::string& key, std::string message)
    {
        Answers[key] = [message](const xml::Element&) -> std::string { throw rtl::Exception(message); };
    }
    // Requests whose key is the one given.
    int Count(const std::string& key) const
    {
        int n = 0;
        for (const std::string& r : Requests)
            if (KeyOf(xml::LoadXMLDocument(r).documentElement()) == key)
                ++n;
        return n;
    }
    static std::string KeyOf(const xml::Element& e)
    {
        if (e.nodeName() == "DATASTORE")
            return "DATASTORE/" + e.getAttribute("provider");
        return e.nodeName() + "/" + e.getAttribute("action");
    }

    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (riid == com::IID_IUnknown || riid == host::IID_ILocalKernel) {
            *ppv = static_cast<host::ILocalKernel*>(this);
            return com::S_OK;
        }
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    com::HRESULT CreateDocument(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                host::IDocument**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateReference(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IReference**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateProcessor(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IProcessor**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                              host::IClientObject**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT FindObject(const std::string&, host::IClientObject** obj) override
    {
        *obj = nullptr;
        return com::S_OK;
    }
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override
    {
        Requests.push_back(request);
        return com::SafeCall([&] {
            const xml::Document doc = xml::LoadXMLDocument(request);
            const std::string key = KeyOf(doc.documentElement());
            auto it = Answers.find(key);
            if (it == Answers.end())
                throw rtl::Exception("Неизвестный запрос: " + key);
            *reply = it->second(doc.documentElement());
        });
    }
};

// Every test starts from empty process-wide modules and installs its kernel.
class TDeskTest {
public:
    TDeskTest() : FScope(&Kernel) { ResetAll(); }
    ~TDeskTest() { ResetAll(); }
    static void ResetAll()
    {
        deskpack::StdDM().Reset();
        deskpack::TDataModuleStores::Instance().Reset();
        deskpack::SysDM().Reset();
        deskpack::UserSettings().Clear();
        deskpack::docProc.Clear();
    }
    TTestKernel Kernel;

private:
    nucpack::TKernelScope FScope;
};

} // namespace desktest
