// The host's kernel (host::ILocalKernel): creates the module's objects by
// reference name through COM activation, registers them on their parents,
// keeps the table of open objects and passes XML requests to the embedded
// application server.
//
// Objects the script creates are held by the kernel under their name; the
// objects books create through the kernel are held by their parents and
// addressed as "PARENT/CHILD" (the child name the book gave), resolved
// through the parents' children each time so that a detached child is gone.
#pragma once

#include "host/Module.h"
#include "host/Processors.h"
#include "host/server/AppServer.h"
#include "platform/com/ComServer.h"
#include "platform/host/MainController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hostapp {

// The text a kernel failure carries for a reference name no class serves.
std::string UnsupportedReferenceText(const std::string& refName);

class THostKernel : public com::TComObject<host::ILocalKernel, host::IRowKernel> {
public:
    THostKernel(appserver::TAppServer& server, TClassTable classes);
    ~THostKernel() override;

    // ---- ILocalKernel
    com::HRESULT CreateDocument(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                const std::string& params, host::IDocument** doc) override;
    com::HRESULT CreateReference(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IReference** ref) override;
    // References of names no book of the module serves: the host's stand-in
    // list when it has one (StandIn.h). Processors: a class of the name (by
    // the naming rule and the irregular names) whose object is a processor
    // too, else the host's dialog or a queued answer (Processors.h), else
    // "Обработка <NAME> не поддерживается".
    com::HRESULT CreateProcessor(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                                 const std::string& params, host::IProcessor** proc) override;
    com::HRESULT CreateModule(const std::string& objName, host::IClientObject* parent, const std::string& childName,
                              const std::string& params, host::IClientObject** obj) override;
    // By path ("LIST/Insert") or, failing that, by child name.
    com::HRESULT FindObject(const std::string& name, host::IClientObject** obj) override;
    // A reply <ERROR MESSAGE="..."/> fails (E_FAIL) with the message as error information.
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override;
    // ---- IRowKernel: the server's store load hands its rows straight on;
    // the server reads them on a thread of its own meanwhile, so a request
    // sent while rows come (from the sink) is refused, not run beside it.
    com::HRESULT ExecXMLRows(const std::string& request, host::IXMLRowSink* sink, std::string* head) override;

    // ---- the host's own side (raising com::EOleException on failure)
    // Activates the ProgID, runs Init (the reference name of the class as
    // object name, `name` as child name) and keeps the object under `name`.
    // The name of a book a shared class serves ("KCSR_BUDGET") in place of
    // the ProgID opens that class's module under the book's name, with the
    // book's profile.
    com::ComPtr<host::IClientObject> CreateTopLevel(const std::string& name, const std::string& progId,
                                                    const std::string& params);
    // Creates through the kernel as a book would (CreateDocument,
    // CreateReference or CreateModule by the classes the reference name has).
    com::ComPtr<host::IClientObject> CreateChild(host::IClientObject* parent, const std::string& refName,
                                                 const std::string& childName, const std::string& params);

    // The open object of the path, or null.
    com::ComPtr<host::IClientObject> Resolve(const std::string& path) const;
    // The path of an open object ("" when the kernel does not know it).
    std::string PathOf(host::IClientObject* obj) const;

    struct TOpenObject {
        std::string Path;
        std::string CoClass;
        com::ComPtr<host::IClientObject> Obj;
    };
    // Every open object: the script's in creation order, each followed by
    // the children books created under it that are still registered.
    std::vector<TOpenObject> OpenObjects() const;

    // Releases a top-level object (its children go with it); false when the
    // name is not one.
    bool Drop(const std::string& name);
    // Releases everything, newest first.
    void DropAll();

    const TClassTable& Classes() const { return FClasses; }

    // The answer the host's processor of that name gives its next Process
    // (nullopt: cancel); a queued answer lets CreateProcessor create it.
    void QueueProcessorAnswer(const std::string& name, std::optional<std::string> xml);
    const TProcessorAnswers& ProcessorAnswers() const { return FProcessorAnswers; }
    // Where host processors report each Process call.
    void SetProcessorReport(TProcessorReport report) { *FProcessorReport = std::move(report); }

private:
    struct TTopLevel {
        std::string Name;
        std::string CoClass;
        com::ComPtr<host::IClientObject> Obj;
    };
    // A child a book created; the object itself is not held.
    struct TChild {
        std::string ParentPath;
        std::string ChildName;
        std::string CoClass;
        host::IClientObject* Obj;
    };

    com::HRESULT Create(TObjectKind kind, const std::string& objName, host::IClientObject* parent,
                        const std::string& childName, const std::string& params, const com::IID& iid, void** out);
    com::ComPtr<host::IClientObject> Activate(const TClassEntry& entry, const std::string& objName,
                                              host::IClientObject* parent, const std::string& childName,
                                              const std::string& params);
    // Whether the module's build can make an object of the class.
    bool Available(const TClassEntry& entry) const;
    // Registers a new object on its parent under the child name.
    void AddChild(host::IClientObject* parent, const std::string& childName, const std::string& coClass,
                  host::IClientObject* obj);
    // A stand-in book's reference, initialised and registered; null when the
    // name has no stand-in.
    com::ComPtr<host::IClientObject> CreateStandIn(const std::string& objName, host::IClientObject* parent,
                                                   const std::string& childName, const std::string& params);
    void AddChildren(const std::string& path, std::vector<TOpenObject>& out) const;

    appserver::TAppServer& FServer;
    bool FRowsComing = false; // a row load's server thread runs
    TClassTable FClasses;
    std::vector<TTopLevel> FTop;
    std::vector<TChild> FChildren;
    TProcessorAnswers FProcessorAnswers;
    // Shared with the processors made, which report through it while it is set.
    std::shared_ptr<TProcessorReport> FProcessorReport = std::make_shared<TProcessorReport>();
};

// The same object (COM identity).
bool SameObject(com::IUnknown* a, com::IUnknown* b);

} // namespace hostapp
