// A kernel for the product package's tests: answers requests by element and
// action ("SYSTEM/get_access") or by store provider ("DATASTORE/CODEMASK"),
// and records them.
#pragma once

#include "platform/com/SafeCall.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/ProductDM.h"
#include "platform/xml/XmlDom.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace producttest {

class TKernel : public host::ILocalKernel {
public:
    using TAnswer = std::function<std::string(const xml::Element& request)>;
    std::map<std::string, TAnswer> Answers;
    std::vector<std::string> Requests;

    void Answer(const std::string& key, std::string reply)
    {
        Answers[key] = [reply](const xml::Element&) { return reply; };
    }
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
                                host::IDocument**) override { return com::E_NOTIMPL; }
    com::HRESULT CreateReference(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IReference**) override { return com::E_NOTIMPL; }
    com::HRESULT CreateProcessor(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IProcessor**) override { return com::E_NOTIMPL; }
    com::HRESULT CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                              host::IClientObject**) override { return com::E_NOTIMPL; }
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

// Each test starts from empty process-wide modules with its own kernel.
class TProductTest {
public:
    TProductTest() : FScope(&Kernel) { ResetAll(); }
    ~TProductTest() { ResetAll(); }
    static void ResetAll()
    {
        product::ResetProductModules();
        deskpack::StdDM().Reset();
        deskpack::TDataModuleStores::Instance().Reset();
        deskpack::SysDM().Reset();
    }
    // The code masks and profiles the server keeps.
    void ServeBudgetData()
    {
        Kernel.Answer("DATASTORE/CODEMASK", R"(<DATA RECORD_COUNT="5">
            <ROW ID="1" NAME="KADM" MASK="999"/>
            <ROW ID="2" NAME="KFSR" MASK="99.99"/>
            <ROW ID="3" NAME="KCSR" MASK="99.9.99.AAAAA"/>
            <ROW ID="4" NAME="KVR" MASK="999"/>
            <ROW ID="5" NAME="KD" MASK="999.9.99.99999.99.9999.999"/></DATA>)");
        Kernel.Answer("DATASTORE/BUDGETPROFILE", R"(<DATA RECORD_COUNT="4">
            <ROW ID="1" NAME="EXPENSE_KBK" FIELDS="KADM_CODE;KFSR_CODE;KCSR_CODE;KVR_CODE" CAPTIONS="ГРБС;РзПр;ЦСР;ВР"/>
            <ROW ID="2" NAME="SOURCE_LINE" FIELDS="KADM_CODE;KIF_ID:largeint;NOTE:string:20"/>
            <ROW ID="3" NAME="#EXPENSE_LINE" FIELDS="KADM_CODE;KCSR_CODE"/>
            <ROW ID="4" NAME="BAD" FIELDS="A:decimal"/></DATA>)");
    }
    TKernel Kernel;

private:
    nucpack::TKernelScope FScope;
};

} // namespace producttest
