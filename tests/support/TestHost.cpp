/*
 * Stands in for the client shell: a scripted server that records requests, and a kernel that
 * creates the module's real objects against it. A Create call turns a reference name into a
 * coclass through the overrides and the class table, makes the object, runs Init and registers it
 * on its parent; references and processors set up by the test bypass that table. The Open calls do
 * the same without a parent and keep the object until CloseAll. Names are folded to upper case
 * before they serve as map keys.
 */
#include "tests/support/TestHost.h"

#include "frame/ClassRegistry.h"
#include "frame/ComServer.h"
#include "frame/TypeLibrary.h"
#include "host/server/SampleData.h"
#include "platform/com/SafeCall.h"
#include "platform/rtl/Classes.h"
#include "platform/com/TypeLib.h"
#include "platform/host/ReferenceNames.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testsupport {

namespace {

std::string Upper(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char matters: toupper is undefined for the negative values that bytes
    // above 127 can have as plain char.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

const char* KindText(TObjectKind kind)
{
    switch (kind) {
    case TObjectKind::Module: return "module";
    case TObjectKind::Reference: return "reference";
    case TObjectKind::Document: return "document";
    case TObjectKind::Processor: return "processor";
    }
    return "object";
}

// Lets CoClassFor skip coclasses whose declared default interface does not fit the requested kind.
// A processor therefore resolves only through an override.
bool KindMatches(TObjectKind kind, frame::TDefaultInterface intf)
{
    switch (kind) {
    case TObjectKind::Module: return intf == frame::TDefaultInterface::ClientObject;
    case TObjectKind::Reference: return intf == frame::TDefaultInterface::Reference;
    case TObjectKind::Document: return intf == frame::TDefaultInterface::Document;
    case TObjectKind::Processor: return false; // the module declares none; tests map them
    }
    return false;
}

constexpr const char* kSource = "Kadref test host";

// A processor of the host: answers from the kernel's queue.
class TAnsweringProcessor : public com::TComObject<host::IProcessor> {
public:
    TAnsweringProcessor(TTestKernel& kernel, std::string name) : FKernel(kernel), FName(std::move(name)) {}

    com::HRESULT Process(const rtl::Variant&, const rtl::Variant&, const rtl::Variant&, std::string* result,
                         host::WordBool* confirmed) override
    {
        if (!result || !confirmed)
            return com::E_POINTER;
        // Taken when Process runs, not when the processor is created. A queued nullopt and an
        // exhausted queue look alike here: empty result, not confirmed. A queued "" also gives an
        // empty result, but a confirmed one.
        const std::optional<std::string> answer = FKernel.TakeProcessorAnswer(FName);
        *result = answer.value_or("");
        *confirmed = answer ? host::WordTrue : host::WordFalse;
        return com::S_OK;
    }

private:
    // Held by reference, so the processor must not be used after the kernel is gone.
    TTestKernel& FKernel;
    std::string FName;
};

} // namespace

// ---- TScriptedServer -------------------------------------------------------

TScriptedServer::TScriptedServer(bool sampleData) : FServer(std::string(), false)
{
    if (sampleData) {
        FServer.LoadSampleData();
        return;
    }
    // Empty books, but the session of the sample data: its SYSTEM file and
    // the users and budgets it names.
    for (const appserver::TSampleFile& file : appserver::SampleFiles())
        if (file.Name == "system.xml" || file.Name == "users.xml" || file.Name == "budgets.xml")
            FServer.LoadDataText(std::string(file.Text), std::string(file.Name));
}

std::string TScriptedServer::Handle(const std::string& request)
{
    // Recorded before the server sees it, so requests that end in an error are listed as well.
    FRequests.push_back(request);
    return FServer.Handle(request);
}

void TScriptedServer::Reply(const std::string& element, const std::string& action, const std::string& xml)
{
    FServer.ReplyOnce(element, action, xml);
}

void TScriptedServer::Fail(const std::string& element, const std::string& action, const std::string& text)
{
    FServer.FailOnce(element, action, text);
}

void TScriptedServer::RegisterAction(const std::string& element, const std::string& action,
                                     appserver::TActionHandler handler)
{
    FServer.RegisterAction(element, action, std::move(handler));
}

std::vector<std::string> TScriptedServer::RequestsTo(std::string_view element, std::string_view action) const
{
    std::vector<std::string> result;
    for (const std::string& request : FRequests)
        if (RequestMatches(request, element, action))
            result.push_back(request);
    return result;
}

bool RequestMatches(const std::string& request, std::string_view element, std::string_view action)
{
    pugi::xml_document doc;
    if (!doc.load_string(request.c_str()))
        return false;
    const pugi::xml_node root = doc.document_element();
    // An empty action matches any request. Otherwise the comparison is exact, unlike the names
    // below, which ignore case.
    if (!action.empty() && root.attribute("action").value() != action)
        return false;
    // The element argument may name the root, the reference or the provider: <REFERENCE
    // action="insert" ref_name="REFINRATE"/> matches both "reference" and "refinrate".
    const std::string want = Upper(element);
    return Upper(root.name()) == want || Upper(root.attribute("ref_name").value()) == want ||
           Upper(root.attribute("provider").value()) == want;
}

// ---- naming rule -------------------------------------------------------------

namespace {

// The module's type library as its file carries it: the file holding the
// frame's code (this test program, which links the module's parts).
const com::TTypeLibInfo& ModuleTypeLibrary()
{
    // Loaded on the first call and shared afterwards. If loading raises, the static stays
    // uninitialised and the next call tries again.
    static const com::TTypeLibInfo lib = [] {
        (void)frame::TypeLibraryDesc(); // links the library's resource into the program
        com::TTypeLibInfo loaded;
        com::OleCheck(com::LoadTypeLib(frame::ModuleFileName(), &loaded));
        return loaded;
    }();
    return lib;
}

} // namespace

std::string ReferenceNameOfClass(std::string_view coClassName)
{
    // The type library's own entry decides; the naming rule is the fallback for a class name the
    // library does not list.
    if (const com::TTypeLibCoClass* coClass = ModuleTypeLibrary().FindCoClass(coClassName))
        return host::ReferenceNameOf(*coClass);
    return host::ReferenceNameByRule(coClassName);
}

// ---- TTestKernel -------------------------------------------------------------

TTestKernel::~TTestKernel()
{
    // The kept objects were given this kernel in Init, so they are released while its members
    // still exist.
    CloseAll();
}

std::string TTestKernel::CoClassFor(TObjectKind kind, const std::string& refName) const
{
    const std::string key = Upper(refName);
    // An override wins over the table and is returned as it stands; whether the class exists and
    // has the right interface shows only in Create.
    if (auto it = FOverrides.find({kind, key}); it != FOverrides.end())
        return it->second;
    // The first fitting entry wins. The class's reference name is compared unfolded with the
    // upper-case key, so it has to be in upper case to match.
    for (const frame::TCoClassInfo& info : frame::CoClassTable())
        if (info.HasFactory && KindMatches(kind, info.DefaultInterface) &&
            ReferenceNameOfClass(info.CoClassName) == key)
            return info.CoClassName;
    return {};
}

void TTestKernel::OverrideClass(TObjectKind kind, const std::string& refName, const std::string& coClassName)
{
    // A later override for the same kind and name replaces the earlier one.
    FOverrides[{kind, Upper(refName)}] = coClassName;
}

// Makes an object of a coclass already chosen. The caller's pointer is filled only after Init and
// the registration have succeeded; on an earlier failure it stays null and the local pointer
// releases the object.
com::HRESULT TTestKernel::Create(TObjectKind kind, const std::string& coClass, const std::string& objName,
                                 host::IClientObject* parent, const std::string& childName, const std::string& params,
                                 const com::IID& iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    const frame::TCoClassInfo* info = frame::FindCoClassByName(coClass);
    if (!info || !info->HasFactory)
        return com::SetErrorResult(com::REGDB_E_CLASSNOTREG, "Class " + coClass + " is not registered", kSource);
    // A registered class may still have no creator linked into the program, and that gets its own
    // error code, apart from the unknown class above.
    const frame::TObjectCreator* creator = frame::FindObjectClass(info->ObjectClassName);
    if (!creator)
        return com::SetErrorResult(com::CLASS_E_CLASSNOTAVAILABLE,
                                   "Class " + coClass + " is not available in this build", kSource);

    // As the client shell does: the object by class with the interface
    // asked for, then Init, then the child is registered on its parent.
    com::ComPtr<com::IUnknown> object;
    // The creator writes a pointer to the interface named by iid. Holding it as IUnknown works
    // because every COM interface starts with those methods, and Detach later hands out the very
    // same pointer.
    com::HRESULT hr = (*creator)(iid, reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
    if (com::FAILED(hr)) {
        if (hr == com::E_NOINTERFACE)
            return com::SetErrorResult(
                hr, "Class " + coClass + " does not implement the " + KindText(kind) + " interface", kSource);
        return hr;
    }
    // Recorded before Init, so a creation whose Init fails is still listed, and objects created
    // during Init come after their creator.
    FCreations.push_back({kind, coClass, objName, childName, params, parent});

    // An object that does not answer IClientObject is returned without Init and without being
    // registered on the parent.
    if (auto client = object.As<host::IClientObject>()) {
        hr = client->Init(this, parent, objName, childName, params);
        if (com::FAILED(hr))
            return hr;
        if (parent) {
            hr = parent->Set_Children(childName, client.Get());
            if (com::FAILED(hr))
                return hr;
        }
    }
    *out = object.Detach();
    return com::S_OK;
}

com::HRESULT TTestKernel::CreateByName(TObjectKind kind, const std::string& objName, host::IClientObject* parent,
                                       const std::string& childName, const std::string& params, const com::IID& iid,
                                       void** out)
{
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    const std::string coClass = CoClassFor(kind, objName);
    if (coClass.empty())
        return com::SetErrorResult(com::REGDB_E_CLASSNOTREG,
                                   std::string("No ") + KindText(kind) + " class for \"" + objName + "\"", kSource);
    std::string callParams = params;
    // The parameters stored for the name act as defaults, and those of the call win: with A=1 and
    // B=2 stored and A=5 given, the object receives A=5 and B=2.
    if (auto it = FObjectParams.find(Upper(objName)); it != FObjectParams.end()) {
        const rtl::TCallParams given(params);
        const rtl::TCallParams table(it->second);
        for (int i = 0; i < table.List().Count(); ++i) {
            const std::string name = table.List().Names(i);
            if (!given.Has(name))
                rtl::AddCallParam(callParams, name, table.Value(name));
        }
    }
    return Create(kind, coClass, objName, parent, childName, callParams, iid, out);
}

void TTestKernel::SetObjectParams(const std::string& refName, const std::string& params)
{
    FObjectParams[Upper(refName)] = params;
}

com::HRESULT TTestKernel::CreateDocument(const std::string& objName, host::IClientObject* parent,
                                         const std::string& childName, const std::string& params, host::IDocument** doc)
{
    return CreateByName(TObjectKind::Document, objName, parent, childName, params, host::IID_IDocument,
                        reinterpret_cast<void**>(doc));
}

void TTestKernel::ServeReference(const std::string& refName, std::function<com::ComPtr<host::IReference>()> make)
{
    FServedReferences[Upper(refName)] = std::move(make);
}

com::HRESULT TTestKernel::CreateReference(const std::string& objName, host::IClientObject* parent,
                                          const std::string& childName, const std::string& params,
                                          host::IReference** ref)
{
    // A served reference bypasses overrides and class table, and its factory runs anew for each
    // call. A null ref falls through to CreateByName, which answers E_POINTER.
    if (auto served = FServedReferences.find(Upper(objName)); served != FServedReferences.end() && ref) {
        *ref = nullptr;
        com::ComPtr<host::IReference> object = served->second();
        // "(host)" stands where a coclass name would be, which marks objects the module did not
        // supply.
        FCreations.push_back({TObjectKind::Reference, "(host)", objName, childName, params, parent});
        com::HRESULT hr = object->Init(this, parent, objName, childName, params);
        // Same order as in Create: Init first, then the parent learns of the child, and only if
        // Init succeeded.
        if (com::SUCCEEDED(hr) && parent)
            hr = parent->Set_Children(childName, object.Get());
        if (com::FAILED(hr))
            return hr;
        *ref = object.Detach();
        return com::S_OK;
    }
    return CreateByName(TObjectKind::Reference, objName, parent, childName, params, host::IID_IReference,
                        reinterpret_cast<void**>(ref));
}

com::HRESULT TTestKernel::CreateProcessor(const std::string& objName, host::IClientObject* parent,
                                          const std::string& childName, const std::string& params,
                                          host::IProcessor** proc)
{
    // Tests whether the name was ever queued, not whether answers remain. Once its queue is used
    // up, the name is still served here, with unconfirmed empty results.
    if (proc && FProcessorAnswers.count(Upper(objName))) {
        FProcessorCalls.push_back({objName, childName, params});
        FCreations.push_back({TObjectKind::Processor, "(host)", objName, childName, params, parent});
        return com::MakeComObject<TAnsweringProcessor>(*this, Upper(objName)).As<host::IProcessor>().CopyTo(proc);
    }
    return CreateByName(TObjectKind::Processor, objName, parent, childName, params, host::IID_IProcessor,
                        reinterpret_cast<void**>(proc));
}

void TTestKernel::QueueProcessorAnswer(const std::string& name, std::optional<std::string> xml)
{
    FProcessorAnswers[Upper(name)].push_back(std::move(xml));
}

std::optional<std::string> TTestKernel::TakeProcessorAnswer(const std::string& name)
{
    auto it = FProcessorAnswers.find(Upper(name));
    // Answers leave in the order they were queued, and processors of the same name share one
    // queue.
    if (it == FProcessorAnswers.end() || it->second.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(it->second.front());
    it->second.pop_front();
    return answer;
}

com::HRESULT TTestKernel::CreateModule(const std::string& objName, host::IClientObject* parent,
                                       const std::string& childName, const std::string& params,
                                       host::IClientObject** obj)
{
    return CreateByName(TObjectKind::Module, objName, parent, childName, params, host::IID_IClientObject,
                        reinterpret_cast<void**>(obj));
}

com::HRESULT TTestKernel::FindObject(const std::string& name, host::IClientObject** obj)
{
    if (!obj)
        return com::E_POINTER;
    *obj = nullptr;
    const std::string key = Upper(name);
    // The list runs from oldest to newest, so of two open objects with the same name the one
    // opened first is returned. No match is a success with a null result.
    for (auto& [openName, open] : FOpen)
        if (Upper(openName) == key)
            return open.CopyTo(obj);
    return com::S_OK;
}

com::HRESULT TTestKernel::ExecXML(const std::string& request, std::string* reply)
{
    if (!reply)
        return com::E_POINTER;
    std::string answer = FServer.Handle(request);
    pugi::xml_document doc;
    // An answer whose root is ERROR becomes a failed call with MESSAGE as its error text. Anything
    // else, even text that is not XML, is passed on unchanged as a success.
    if (doc.load_string(answer.c_str()) && std::string_view(doc.document_element().name()) == "ERROR") {
        reply->clear();
        return com::SetErrorResult(com::E_FAIL, doc.document_element().attribute("MESSAGE").value(), kSource);
    }
    *reply = std::move(answer);
    return com::S_OK;
}

void TTestKernel::Keep(const std::string& name, host::IClientObject* obj)
{
    // The list holds a reference of its own, so the object stays alive until CloseAll even when
    // the test drops its pointer.
    FOpen.emplace_back(name, obj);
}

com::ComPtr<host::IClientObject> TTestKernel::OpenModule(const std::string& refName, const std::string& params)
{
    com::ComPtr<host::IClientObject> obj;
    // The name serves as object name and child name alike; with a null parent there is nothing to
    // register the object on.
    com::OleCheck(CreateModule(refName, nullptr, refName, params, &obj));
    Keep(refName, obj.Get());
    return obj;
}

com::ComPtr<host::IReference> TTestKernel::OpenReference(const std::string& refName, const std::string& params)
{
    com::ComPtr<host::IReference> obj;
    com::OleCheck(CreateReference(refName, nullptr, refName, params, &obj));
    Keep(refName, obj.Get());
    return obj;
}

com::ComPtr<host::IDocument> TTestKernel::OpenDocument(const std::string& refName, const std::string& params)
{
    com::ComPtr<host::IDocument> obj;
    com::OleCheck(CreateDocument(refName, nullptr, refName, params, &obj));
    Keep(refName, obj.Get());
    return obj;
}

com::ComPtr<host::IClientObject> TTestKernel::OpenClass(std::string_view classOrProgId, const std::string& params,
                                                        const std::string& objName)
{
    std::string coClass(classOrProgId);
    const std::string prefix = std::string(frame::kServerName) + ".";
    // Strips the server name from a ProgID, ignoring case. The size test demands at least one
    // character after the dot, so the bare prefix is left as it is and fails the lookup below.
    if (coClass.size() > prefix.size() && Upper(coClass.substr(0, prefix.size())) == Upper(prefix))
        coClass.erase(0, prefix.size());
    const frame::TCoClassInfo* info = frame::FindCoClassByName(coClass);
    if (!info)
        throw std::invalid_argument("no coclass " + coClass);
    // The kind only feeds the creation record and the error text, since IClientObject is requested
    // in every case. A class with neither of the two interfaces below is recorded as a module.
    TObjectKind kind = TObjectKind::Module;
    if (info->DefaultInterface == frame::TDefaultInterface::Reference)
        kind = TObjectKind::Reference;
    if (info->DefaultInterface == frame::TDefaultInterface::Document)
        kind = TObjectKind::Document;
    // Without an explicit name, the object gets the reference name by which the Create calls would
    // find its class.
    const std::string name = objName.empty() ? ReferenceNameOfClass(coClass) : objName;
    com::ComPtr<host::IClientObject> obj;
    com::OleCheck(Create(kind, coClass, name, nullptr, name, params, host::IID_IClientObject,
                         reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())));
    Keep(name, obj.Get());
    return obj;
}

void TTestKernel::CloseAll()
{
    // Newest first, as a person closes windows.
    while (!FOpen.empty()) {
        // The entry leaves the list before its pointer is released, because the release may
        // destroy the object and run code that calls back into the kernel. That code then finds a
        // consistent list, and the loop also closes whatever was added meanwhile.
        auto last = std::move(FOpen.back());
        FOpen.pop_back();
        last.second = nullptr;
    }
}

com::ComPtr<TTestKernel> MakeTestKernel(TScriptedServer& server)
{
    return com::MakeComObject<TTestKernel>(server);
}

} // namespace testsupport
