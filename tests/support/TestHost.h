// The test host of the book harness: a scripted application server and a
// kernel (host::ILocalKernel) that creates the module's objects through its
// real class registry, as the client shell does.
//
//     testsupport::TScriptedServer server;                 // sample data in memory
//     auto kernel = testsupport::MakeTestKernel(server);
//     auto list = kernel->OpenModule("REFINRATE");          // RefinRateModule, Init'ed
//     server.Fail("REFERENCE", "insert", "Нет связи");    // the next insert is refused
//     server.Requests();                                    // every request text so far
#pragma once

#include "host/server/AppServer.h"
#include "platform/com/ComServer.h"
#include "platform/host/MainController.h"
#include "tests/support/FakeObjects.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The embedded application server in memory, recording every request the
// module sends and answering scripted replies and failures first.
class TScriptedServer {
public:
    // sampleData: the server's sample records (host/data); false: empty books
    // (the session and its values still come from the sample SYSTEM file).
    explicit TScriptedServer(bool sampleData = true);

    // One request in, one reply out (the server never throws).
    std::string Handle(const std::string& request);

    // The next request to `element` (element name, ref_name or provider)
    // with `action` gets this reply, respectively fails with this message.
    // Each serves once, in the order given.
    void Reply(const std::string& element, const std::string& action, const std::string& xml);
    void Fail(const std::string& element, const std::string& action, const std::string& text);
    // A handler of its own for a book's action (replaces the default).
    void RegisterAction(const std::string& element, const std::string& action, appserver::TActionHandler handler);

    // Every request text received, in order.
    const std::vector<std::string>& Requests() const { return FRequests; }
    // The requests naming `element` (as element name, ref_name or provider)
    // with `action` ("" for any action).
    std::vector<std::string> RequestsTo(std::string_view element, std::string_view action = {}) const;
    void ClearRequests() { FRequests.clear(); }

    appserver::TAppServer& AppServer() { return FServer; }

private:
    appserver::TAppServer FServer;
    std::vector<std::string> FRequests;
};

// Whether a request names the book (element name, ref_name or provider, any
// case) and has the action ("" for any).
bool RequestMatches(const std::string& request, std::string_view element, std::string_view action);

// The kinds of object the host creates.
enum class TObjectKind { Module, Reference, Document, Processor };

// The reference name a coclass serves, as the host finds it: the one the
// module's type library gives the class, else the naming rule's (the class
// name less its trailing "Module", "Reference" or "Document", upper-cased:
// "RefinrateDocument" -> "REFINRATE"; platform/host/ReferenceNames.h).
std::string ReferenceNameOfClass(std::string_view coClassName);

// One object the kernel created.
struct TCreation {
    TObjectKind Kind;
    std::string CoClass;
    std::string ObjName;
    std::string ChildName;
    std::string Params;
    host::IClientObject* Parent; // not held
};

class TTestKernel : public com::TComObject<host::ILocalKernel> {
public:
    explicit TTestKernel(TScriptedServer& server) : FServer(server) {}
    ~TTestKernel() override;

    // ---- ILocalKernel
    com::HRESULT CreateDocument(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                const std::string& params, host::IDocument** doc) override;
    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IReference** ref) override;
    com::HRESULT CreateProcessor(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IProcessor** proc) override;
    com::HRESULT CreateModule(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                              const std::string& params, host::IClientObject** obj) override;
    com::HRESULT FindObject(const std::string& name, host::IClientObject** obj) override;
    // A reply <ERROR MESSAGE="..."/> fails with the message as error information.
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override;

    // ---- the class map
    // The coclass that serves a kind of object for a reference name: the
    // override given for this test, else the first coclass of the module
    // with that default interface that serves the reference name
    // (ReferenceNameOfClass). "" when there is none.
    std::string CoClassFor(TObjectKind kind, const std::string& refName) const;
    void OverrideClass(TObjectKind kind, const std::string& refName, const std::string& coClassName);
    // A reference name the host serves with an object of the test's own (a
    // book of another module): each CreateReference of that name makes one
    // with `make`, then runs Init and registers it on the parent as for a
    // class of the module.
    void ServeReference(const std::string& refName, std::function<com::ComPtr<host::IReference>()> make);
    // Call parameters the host's table of objects gives a name (books a
    // shared class serves get their profile so): each pair the call lacks
    // is added to it.
    void SetObjectParams(const std::string& refName, const std::string& params);

    // ---- the test's own openings: top-level objects (no parent), kept by
    // the kernel under their name (the child name, or the reference name)
    // until CloseAll. Raise the object's failure (com::EOleException).
    com::ComPtr<host::IClientObject> OpenModule(const std::string& refName, const std::string& params = {});
    com::ComPtr<host::IReference> OpenReference(const std::string& refName, const std::string& params = {});
    com::ComPtr<host::IDocument> OpenDocument(const std::string& refName, const std::string& params = {});
    // By coclass name or ProgID ("RefinRateModule", "Kadref.RefinRateModule");
    // the object is told the class's reference name (ReferenceNameOfClass)
    // unless objName is given.
    com::ComPtr<host::IClientObject> OpenClass(std::string_view classOrProgId, const std::string& params = {},
                                               const std::string& objName = {});

    // ---- processors the host answers itself (its dialogs): each Process
    // of a processor of that name takes the next answer, an XML element to
    // confirm with or nullopt to cancel; none left cancels. Such processors
    // are created before any class of the module.
    void QueueProcessorAnswer(const std::string& name, std::optional<std::string> xml);
    // Process calls of those processors so far (name, child name, parameters).
    struct TProcessorCall {
        std::string Name, ChildName, Params;
    };
    const std::vector<TProcessorCall>& ProcessorCalls() const { return FProcessorCalls; }
    std::optional<std::string> TakeProcessorAnswer(const std::string& name);

    // Every object created so far, in order.
    const std::vector<TCreation>& Creations() const { return FCreations; }
    // Releases the objects the test opened (children go with their parents).
    void CloseAll();

private:
    // Creates the coclass's object, asks for iid, runs Init and registers it
    // on the parent. Answers the failure with error information.
    com::HRESULT Create(TObjectKind kind, const std::string& coClass, const std::string& objName,
                        host::IClientObject* parent, const std::string& childName, const std::string& params,
                        const com::IID& iid, void** out);
    com::HRESULT CreateByName(TObjectKind kind, const std::string& objName, host::IClientObject* parent,
                              const std::string& childName, const std::string& params, const com::IID& iid, void** out);
    void Keep(const std::string& name, host::IClientObject* obj);
    std::map<std::string, std::function<com::ComPtr<host::IReference>()>> FServedReferences;

    TScriptedServer& FServer;
    std::map<std::pair<TObjectKind, std::string>, std::string> FOverrides; // by upper-case reference name
    std::vector<std::pair<std::string, com::ComPtr<host::IClientObject>>> FOpen;
    std::vector<TCreation> FCreations;
    std::map<std::string, std::deque<std::optional<std::string>>> FProcessorAnswers; // upper-case name
    std::map<std::string, std::string> FObjectParams;                                // upper-case name
    std::vector<TProcessorCall> FProcessorCalls;
};

// An object that only listens: registered with AddNotifySink (or given as a
// parent), it records every event it is told.
using TEventRecorder = testfakes::TEventRecorder;

com::ComPtr<TTestKernel> MakeTestKernel(TScriptedServer& server);

} // namespace testsupport
