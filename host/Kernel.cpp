#include "host/Kernel.h"

#include "host/PeriodicCodeLine.h"
#include "host/RowPipe.h"
#include "host/SharedBooks.h"
#include "host/StandIn.h"
#include "host/TransferObjects.h"
#include "platform/com/Activation.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace hostapp {

namespace {

constexpr const char* kSource = "Kadref host";
constexpr const char* kStandInClass = "(stand-in)";
constexpr const char* kServerBusy = "Сервер занят: запрос во время загрузки строк не выполняется";

// The message of a reply that is an ERROR element; nothing for any other
// reply (only a reply that begins as one is read as XML).
std::optional<std::string> ErrorMessageOf(std::string_view answer)
{
    const std::size_t start = answer.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = answer.substr(start);
    // The character after "<ERROR" must end the element name: "<ERRORS>" has "S" at index 6 and is
    // no error reply. The size test comes first, since rest[6] needs at least seven characters.
    if (rest.substr(0, 6) != "<ERROR" || rest.size() < 7 ||
        std::string_view(" \t\r\n/>").find(rest[6]) == std::string_view::npos)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(answer.data(), answer.size()) || std::string_view(doc.document_element().name()) != "ERROR")
        return std::nullopt;
    // A missing MESSAGE attribute gives an empty text, which still marks the reply as an error;
    // only nullopt means there was none.
    return std::string(doc.document_element().attribute("MESSAGE").value());
}

// Keeps empty parts: "main/ref" gives "main" and "ref", "main/" gives "main" and "", and "" gives
// one empty part. The result is therefore never empty, which lets Resolve call front() without a
// test.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool SameName(std::string_view a, std::string_view b)
{
    return UpperAscii(a) == UpperAscii(b);
}

} // namespace

std::string UnsupportedReferenceText(const std::string& refName)
{
    return "Справочник " + refName + " не поддерживается";
}

// Compares by COM identity. Two interface pointers to one object may differ, but QueryInterface
// for IID_IUnknown must give the same pointer each time. Null equals only null, and a failed query
// counts as different.
bool SameObject(com::IUnknown* a, com::IUnknown* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    com::ComPtr<com::IUnknown> ia, ib;
    if (com::FAILED(a->QueryInterface(com::IID_IUnknown, reinterpret_cast<void**>(ia.ReleaseAndGetAddressOf()))) ||
        com::FAILED(b->QueryInterface(com::IID_IUnknown, reinterpret_cast<void**>(ib.ReleaseAndGetAddressOf()))))
        return false;
    return ia.Get() == ib.Get();
}

THostKernel::THostKernel(appserver::TAppServer& server, TClassTable classes)
    : FServer(server), FClasses(std::move(classes))
{}

THostKernel::~THostKernel()
{
    // Releases the objects while the kernel's members still exist, since the objects were given
    // this kernel in Init and may call it as they go.
    DropAll();
}

// Makes, initialises and records one object of a class from the table; a failing step throws
// through OleCheck. AddChild comes last, so an object whose Init fails is not handed to the parent
// here.
com::ComPtr<host::IClientObject> THostKernel::Activate(const TClassEntry& entry, const std::string& objName,
                                                       host::IClientObject* parent, const std::string& childName,
                                                       const std::string& params)
{
    com::CLSID clsid{};
    com::OleCheck(com::CLSIDFromProgID(FClasses.ProgIDOf(entry), &clsid));
    com::ComPtr<host::IClientObject> obj;
    com::OleCheck(com::CoCreateInstance(clsid, nullptr, host::IID_IClientObject,
                                        reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())));
    com::OleCheck(obj->Init(this, parent, objName, childName, params));
    AddChild(parent, childName, entry.CoClass, obj.Get());
    return obj;
}

// Hands the child to its parent and notes where it hangs. If the parent has no path from a
// top-level object, the child is still set on the parent but gets no record, so OpenObjects does
// not list it.
void THostKernel::AddChild(host::IClientObject* parent, const std::string& childName, const std::string& coClass,
                           host::IClientObject* obj)
{
    if (!parent)
        return;
    com::OleCheck(parent->Set_Children(childName, obj));
    const std::string parentPath = PathOf(parent);
    if (parentPath.empty())
        return;
    // A new child under a used name replaces the old record, with case ignored, so a path has at
    // most one record.
    std::erase_if(FChildren, [&](const TChild& child) {
        return SameName(child.ParentPath, parentPath) && SameName(child.ChildName, childName);
    });
    FChildren.push_back({parentPath, childName, coClass, obj});
}

com::ComPtr<host::IClientObject> THostKernel::CreateStandIn(const std::string& objName, host::IClientObject* parent,
                                                            const std::string& childName, const std::string& params)
{
    const TStandInBook* book = FindStandIn(objName);
    if (!book)
        return nullptr;
    com::ComPtr<host::IClientObject> obj = MakeStandInReference(*book);
    com::OleCheck(obj->Init(this, parent, book->RefName, childName, params));
    AddChild(parent, childName, kStandInClass, obj.Get());
    return obj;
}

com::HRESULT THostKernel::Create(TObjectKind kind, const std::string& objName, host::IClientObject* parent,
                                 const std::string& childName, const std::string& params, const com::IID& iid,
                                 void** out)
{
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    return com::SafeCall(
        [&]() -> com::HRESULT {
            const TClassEntry* entry = FClasses.Find(kind, objName);
            // A book a shared class serves: that class, with the book's profile.
            std::string callParams = params;
            // A class of the table wins over a shared one. FindClass is not assumed to succeed: if
            // entry is still null, the branches below decide.
            if (const TSharedBook* shared = entry ? nullptr : FindSharedBook(objName)) {
                entry = FClasses.FindClass(SharedBookClass(*shared, kind));
                callParams = SharedBookParams(*shared, params);
            }
            // A book of another module: the host's stand-in, while no book
            // of the module serves the name.
            if (kind == TObjectKind::Reference && FindStandIn(objName) && (!entry || !Available(*entry))) {
                if (com::ComPtr<host::IClientObject> obj = CreateStandIn(objName, parent, childName, params))
                    return obj->QueryInterface(iid, out);
            }
            // The line card of the periodic code books is the host's.
            if (kind == TObjectKind::Document && !entry &&
                (UpperAscii(objName) == PeriodicCodeLineName || UpperAscii(objName) == PeriodicCode20KbkLineName)) {
                com::ComPtr<host::IClientObject> obj = MakePeriodicCodeLineDocument();
                com::OleCheck(obj->Init(this, parent, UpperAscii(objName), childName, params));
                AddChild(parent, childName, "(host)", obj.Get());
                return obj->QueryInterface(iid, out);
            }
            // The transfer card's document lists and legal-act card are the host's.
            if (!entry && ((kind == TObjectKind::Module && UpperAscii(objName) == DocumentListName) ||
                           (kind == TObjectKind::Document && UpperAscii(objName) == LawActCardName))) {
                com::ComPtr<host::IClientObject> obj =
                    kind == TObjectKind::Module ? MakeDocumentListModule() : MakeLawActDocument();
                com::OleCheck(obj->Init(this, parent, UpperAscii(objName), childName, params));
                AddChild(parent, childName, "(host)", obj.Get());
                return obj->QueryInterface(iid, out);
            }
            if (!entry) {
                // Two different refusals: the table knows the name but has no class of this kind,
                // or it does not know the name.
                if (FClasses.Serves(objName))
                    return com::SetErrorResult(com::REGDB_E_CLASSNOTREG,
                                               "Справочник " + objName + ": нет класса " + KindText(kind), kSource);
                return com::SetErrorResult(com::REGDB_E_CLASSNOTREG, UnsupportedReferenceText(objName), kSource);
            }
            com::ComPtr<host::IClientObject> obj = Activate(*entry, objName, parent, childName, callParams);
            const com::HRESULT hr = obj->QueryInterface(iid, out);
            if (com::FAILED(hr))
                return com::SetErrorResult(hr, "Класс " + entry->CoClass + " не реализует интерфейс " + KindText(kind),
                                           kSource);
            return com::S_OK;
        },
        kSource);
}

com::HRESULT THostKernel::CreateDocument(const std::string& objName, host::IClientObject* parent,
                                         const std::string& childName, const std::string& params, host::IDocument** doc)
{
    return Create(TObjectKind::Document, objName, parent, childName, params, host::IID_IDocument,
                  reinterpret_cast<void**>(doc));
}

com::HRESULT THostKernel::CreateReference(const std::string& objName, host::IClientObject* parent,
                                          const std::string& childName, const std::string& params,
                                          host::IReference** ref)
{
    return Create(TObjectKind::Reference, objName, parent, childName, params, host::IID_IReference,
                  reinterpret_cast<void**>(ref));
}

// Looks for a Processor class, then for a Module class. The IProcessor interface is tested before
// Init, so an object without it is released uninitialised and the host's own processors are tried.
// The caller's pointer is set only once Init and AddChild have succeeded.
com::HRESULT THostKernel::CreateProcessor(const std::string& objName, host::IClientObject* parent,
                                          const std::string& childName, const std::string& params,
                                          host::IProcessor** proc)
{
    // A class of the module serving the name (a client object that also is
    // a processor), else a processor of the host, else a refusal.
    if (!proc)
        return com::E_POINTER;
    *proc = nullptr;
    return com::SafeCall(
        [&]() -> com::HRESULT {
            const TClassEntry* entry = FClasses.Find(TObjectKind::Processor, objName);
            if (!entry)
                entry = FClasses.Find(TObjectKind::Module, objName);
            com::CLSID clsid{};
            if (entry && com::SUCCEEDED(com::CLSIDFromProgID(FClasses.ProgIDOf(*entry), &clsid))) {
                com::ComPtr<host::IClientObject> obj;
                const com::HRESULT hr = com::CoCreateInstance(clsid, nullptr, host::IID_IClientObject,
                                                              reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf()));
                // A class this build has no book for does not serve the name.
                if (com::FAILED(hr) && hr != com::CLASS_E_CLASSNOTAVAILABLE)
                    return hr;
                // Only an object that is a processor as well serves the name.
                if (com::ComPtr<host::IProcessor> processor = obj ? obj.As<host::IProcessor>() : nullptr) {
                    com::OleCheck(obj->Init(this, parent, objName, childName, params));
                    AddChild(parent, childName, entry->CoClass, obj.Get());
                    *proc = processor.Detach();
                    return com::S_OK;
                }
            }
            // The attempts above may have left error details behind; they must not accompany a
            // success or the refusal below.
            com::ClearErrorInfo();
            // A host processor gets its parameters here and, unlike a class object, is neither
            // given a parent nor recorded as a child.
            if (com::ComPtr<host::IProcessor> own =
                    MakeHostProcessor(objName, FProcessorAnswers, FProcessorReport, params)) {
                *proc = own.Detach();
                return com::S_OK;
            }
            return com::SetErrorResult(com::REGDB_E_CLASSNOTREG, "Обработка " + objName + " не поддерживается",
                                       kSource);
        },
        kSource);
}

void THostKernel::QueueProcessorAnswer(const std::string& name, std::optional<std::string> xml)
{
    FProcessorAnswers.Queue(name, std::move(xml));
}

// Tests by making a bare object, which is released on return without Init. An unknown ProgID or
// CLASS_E_CLASSNOTAVAILABLE means no. Any other failure counts as available, so that Create goes
// on to Activate and reports the actual error.
bool THostKernel::Available(const TClassEntry& entry) const
{
    // An object of the class can be made: the module's build has its book
    // (a declared class without one answers CLASS_E_CLASSNOTAVAILABLE).
    com::CLSID clsid{};
    if (com::FAILED(com::CLSIDFromProgID(FClasses.ProgIDOf(entry), &clsid))) {
        com::ClearErrorInfo();
        return false;
    }
    com::ComPtr<com::IUnknown> probe;
    const com::HRESULT hr = com::CoCreateInstance(clsid, nullptr, com::IID_IUnknown,
                                                  reinterpret_cast<void**>(probe.ReleaseAndGetAddressOf()));
    com::ClearErrorInfo();
    return hr != com::CLASS_E_CLASSNOTAVAILABLE;
}

com::HRESULT THostKernel::CreateModule(const std::string& objName, host::IClientObject* parent,
                                       const std::string& childName, const std::string& params,
                                       host::IClientObject** obj)
{
    return Create(TObjectKind::Module, objName, parent, childName, params, host::IID_IClientObject,
                  reinterpret_cast<void**>(obj));
}

// Takes the name as a path first, so a top-level object wins over a child of the same name.
// Otherwise the records are searched backwards for the newest child of that name that still
// resolves. Finding nothing raises no error and leaves the pointer null, so callers must test it.
com::HRESULT THostKernel::FindObject(const std::string& name, host::IClientObject** obj)
{
    if (!obj)
        return com::E_POINTER;
    *obj = nullptr;
    return com::SafeCall(
        [&] {
            com::ComPtr<host::IClientObject> found = Resolve(name);
            if (!found) {
                for (auto it = FChildren.rbegin(); it != FChildren.rend() && !found; ++it)
                    if (SameName(it->ChildName, name))
                        found = Resolve(it->ParentPath + "/" + it->ChildName);
            }
            *obj = found.Detach();
        },
        kSource);
}

// A reply that is an ERROR element becomes E_FAIL with its message as the error info, and the
// caller's reply stays empty. Any other reply is passed on whole.
com::HRESULT THostKernel::ExecXML(const std::string& request, std::string* reply)
{
    if (!reply)
        return com::E_POINTER;
    reply->clear();
    return com::SafeCall(
        [&]() -> com::HRESULT {
            // A row sink may call back in here while ExecXMLRows is still running the server on
            // its other thread; such a nested request is refused rather than run beside the first.
            if (FRowsComing) {
                com::SetErrorInfo(kServerBusy, kSource, com::E_FAIL);
                return com::E_FAIL;
            }
            std::string answer = FServer.Handle(request);
            if (const std::optional<std::string> message = ErrorMessageOf(answer)) {
                com::SetErrorInfo(*message, kSource, com::E_FAIL);
                return com::E_FAIL;
            }
            *reply = std::move(answer);
            return com::S_OK;
        },
        kSource);
}

// The server produces rows on its own thread, and the calling thread hands them to the sink, with
// the pipe between them. A request that gives no rows returns S_FALSE with an empty head. S_FALSE
// passes a SUCCEEDED test, so callers must compare for it.
com::HRESULT THostKernel::ExecXMLRows(const std::string& request, host::IXMLRowSink* sink, std::string* head)
{
    if (!sink || !head)
        return com::E_POINTER;
    head->clear();
    return com::SafeCall(
        [&]() -> com::HRESULT {
            if (FRowsComing) {
                com::SetErrorInfo(kServerBusy, kSource, com::E_FAIL);
                return com::E_FAIL;
            }
            // Sets the flag for the length of the call and clears it on every way out, exceptions
            // included; otherwise one failed load would block all later requests.
            struct TComing {
                bool& F;
                explicit TComing(bool& f) : F(f) { F = true; }
                ~TComing() { F = false; }
            } coming(FRowsComing);
            // The server thread writes reply, result and failure, and this thread reads them only
            // after join, so they need no lock. They are declared before the thread because it
            // refers to them.
            std::string reply;
            TRowPipe pipe;
            appserver::TAppServer::TRowsReply result = appserver::TAppServer::TRowsReply::Failed;
            std::exception_ptr failure;
            std::thread server([&] {
                try {
                    result = FServer.HandleRows(
                        request, [&pipe](std::string_view row) { return pipe.Put(row); }, reply,
                        [&pipe](std::int64_t rows) { pipe.Expect(rows); });
                } catch (...) {
                    // An exception leaving a thread function would end the process, so it is
                    // carried over and rethrown after join. Finish stands after the try block and
                    // so runs in both cases.
                    failure = std::current_exception();
                }
                pipe.Finish();
            });
            try {
                pipe.Take(*sink);
            } catch (...) {
                // The server thread may still be running when the sink throws. It is told to stop
                // and joined before the rethrow, because destroying a joinable std::thread calls
                // std::terminate.
                pipe.Stop();
                server.join();
                throw;
            }
            server.join();
            if (failure)
                std::rethrow_exception(failure);
            switch (result) {
            case appserver::TAppServer::TRowsReply::NotRows: return com::S_FALSE;
            case appserver::TAppServer::TRowsReply::Stopped:
                com::SetErrorInfo("Загрузка строк прервана", kSource, com::E_FAIL);
                return com::E_FAIL;
            case appserver::TAppServer::TRowsReply::Failed:
                com::SetErrorInfo(ErrorMessageOf(reply).value_or(std::string()), kSource, com::E_FAIL);
                return com::E_FAIL;
            case appserver::TAppServer::TRowsReply::Rows: break;
            }
            *head = std::move(reply);
            return com::S_OK;
        },
        kSource);
}

// Opens an object under a name that becomes the first part of its paths, hence no slash and no
// name already in use. classOrBook is tried as a shared book first and otherwise taken as a
// ProgID.
com::ComPtr<host::IClientObject> THostKernel::CreateTopLevel(const std::string& name, const std::string& classOrBook,
                                                             const std::string& bookParams)
{
    if (name.empty() || name.find('/') != std::string::npos)
        throw rtl::EInvalidOperation("Имя объекта не может быть пустым или содержать \"/\": " + name);
    if (Resolve(name))
        throw rtl::EInvalidOperation("Объект " + name + " уже открыт");
    // A book a shared class serves, by its name: the module of that class.
    std::string progId = classOrBook;
    std::string params = bookParams;
    const TSharedBook* shared = FindSharedBook(classOrBook);
    if (shared) {
        progId = FClasses.ServerName() + "." + SharedBookClass(*shared, TObjectKind::Module);
        params = SharedBookParams(*shared, bookParams);
    }
    com::CLSID clsid{};
    if (const com::HRESULT hr = com::CLSIDFromProgID(progId, &clsid); com::FAILED(hr)) {
        const std::optional<com::TErrorInfo> info = com::GetErrorInfo();
        throw com::EOleException("Класс " + progId + " не зарегистрирован" +
                                     (info ? " (" + info->Description + ")" : std::string()),
                                 hr, kSource);
    }
    const TClassEntry* entry = FClasses.FindClass(clsid);
    com::ComPtr<host::IClientObject> obj;
    com::OleCheck(com::CoCreateInstance(clsid, nullptr, host::IID_IClientObject,
                                        reinterpret_cast<void**>(obj.ReleaseAndGetAddressOf())));
    // The part after the first dot: "Server.Books" gives "Books", and a ProgID without a dot is
    // used whole. It names the class when the table has no entry.
    const std::string dot = progId.substr(progId.find('.') == std::string::npos ? 0 : progId.find('.') + 1);
    const std::string coClass = entry ? entry->CoClass : dot;
    const std::string objName = shared  ? std::string(shared->Name)
                                : entry ? entry->RefName
                                        : ReferenceNameOfClass(coClass);
    // Kept before Init, so that what Init creates finds its parent's path.
    FTop.push_back({name, coClass, obj});
    try {
        com::OleCheck(obj->Init(this, nullptr, objName, name, params));
    } catch (...) {
        // Takes the entry of a failed Init back out, so that the name can be used again.
        FTop.pop_back();
        throw;
    }
    return obj;
}

// Returns the new child, or null for a processor, which has already run by then and leaves no
// object to keep.
com::ComPtr<host::IClientObject> THostKernel::CreateChild(host::IClientObject* parent, const std::string& refName,
                                                          const std::string& childName, const std::string& params)
{
    if (childName.empty() || childName.find('/') != std::string::npos)
        throw rtl::EInvalidOperation("Имя дочернего объекта не может быть пустым или содержать \"/\": " + childName);
    // "document:REF", "reference:REF", "module:REF" choose the kind; a bare
    // name takes the module, else the reference, else the document.
    std::string name = refName;
    std::optional<TObjectKind> kind;
    for (const auto& [prefix, prefixKind] :
         {std::pair{"module:", TObjectKind::Module}, std::pair{"reference:", TObjectKind::Reference},
          std::pair{"document:", TObjectKind::Document}, std::pair{"processor:", TObjectKind::Processor}}) {
        // Matched without regard to case and then cut off: "Reference:ABC" gives the kind
        // Reference and the name "ABC".
        if (UpperAscii(name).starts_with(UpperAscii(prefix))) {
            kind = prefixKind;
            name.erase(0, std::string_view(prefix).size());
        }
    }
    if (!kind) {
        kind = FClasses.Find(TObjectKind::Module, name) || FindSharedBook(name)   ? TObjectKind::Module
               : FClasses.Find(TObjectKind::Reference, name) || FindStandIn(name) ? TObjectKind::Reference
                                                                                  : TObjectKind::Document;
    }
    com::ComPtr<host::IClientObject> obj;
    switch (*kind) {
    case TObjectKind::Document: {
        com::ComPtr<host::IDocument> doc;
        com::OleCheck(CreateDocument(name, parent, childName, params, &doc));
        obj = doc;
        break;
    }
    case TObjectKind::Reference: {
        com::ComPtr<host::IReference> ref;
        com::OleCheck(CreateReference(name, parent, childName, params, &ref));
        obj = ref;
        break;
    }
    case TObjectKind::Processor: {
        // As a book does: the processor made, its Process runs at once (the
        // parameters as its first value).
        com::ComPtr<host::IProcessor> proc;
        com::OleCheck(CreateProcessor(name, parent, childName, params, &proc));
        std::string result;
        host::WordBool confirmed = host::WordFalse;
        com::OleCheck(
            proc->Process(rtl::Variant(params), rtl::Variant::Null(), rtl::Variant::Null(), &result, &confirmed));
        // The report function is optional. An unconfirmed run is no error; it is reported as
        // cancelled.
        if (*FProcessorReport)
            (*FProcessorReport)(confirmed ? "processed: " + result : std::string("processed: cancelled"));
        break;
    }
    case TObjectKind::Module: com::OleCheck(CreateModule(name, parent, childName, params, &obj)); break;
    }
    return obj;
}

// Follows a path such as "main/ref": the first part picks a top-level object, and each further
// part is asked of the object before it through Get_Children. FChildren is not consulted, so the
// answer is what the parent holds now. A failing step gives null with the error info cleared.
com::ComPtr<host::IClientObject> THostKernel::Resolve(const std::string& path) const
{
    const std::vector<std::string> parts = SplitPath(path);
    com::ComPtr<host::IClientObject> current;
    for (const TTopLevel& top : FTop)
        if (SameName(top.Name, parts.front()))
            current = top.Obj;
    for (std::size_t i = 1; current && i < parts.size(); ++i) {
        com::ComPtr<host::IClientObject> child;
        if (com::FAILED(current->Get_Children(parts[i], &child))) {
            com::ClearErrorInfo();
            return nullptr;
        }
        current = child;
    }
    return current;
}

// The reverse of Resolve; empty for null and for an object it cannot reach. Records are tried
// newest first, and one counts only if its path still leads to this very object, because a parent
// may have replaced the child since.
std::string THostKernel::PathOf(host::IClientObject* obj) const
{
    if (!obj)
        return {};
    for (const TTopLevel& top : FTop)
        if (SameObject(top.Obj.Get(), obj))
            return top.Name;
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it) {
        const std::string path = it->ParentPath + "/" + it->ChildName;
        if (com::ComPtr<host::IClientObject> resolved = Resolve(path); resolved && SameObject(resolved.Get(), obj))
            return path;
    }
    return {};
}

// Appends the recorded children of a path depth first, each before its own children. A record that
// no longer resolves is skipped. If another object now hangs there, the class shows as "?", since
// the recorded one belongs to the former child.
void THostKernel::AddChildren(const std::string& path, std::vector<TOpenObject>& out) const
{
    for (const TChild& child : FChildren) {
        if (!SameName(child.ParentPath, path))
            continue;
        const std::string childPath = path + "/" + child.ChildName;
        com::ComPtr<host::IClientObject> resolved = Resolve(childPath);
        if (!resolved)
            continue;
        out.push_back({childPath, SameObject(resolved.Get(), child.Obj) ? child.CoClass : "?", resolved});
        AddChildren(childPath, out);
    }
}

std::vector<THostKernel::TOpenObject> THostKernel::OpenObjects() const
{
    std::vector<TOpenObject> result;
    for (const TTopLevel& top : FTop) {
        result.push_back({top.Name, top.CoClass, top.Obj});
        AddChildren(top.Name, result);
    }
    return result;
}

// Closes a top-level object and forgets the records below it; false when the name is not open. The
// entry and the records go before the reference is released, so calls made during that release no
// longer find the object by its path.
bool THostKernel::Drop(const std::string& name)
{
    auto it = std::find_if(FTop.begin(), FTop.end(), [&](const TTopLevel& top) { return SameName(top.Name, name); });
    if (it == FTop.end())
        return false;
    com::ComPtr<host::IClientObject> obj = std::move(it->Obj);
    const std::string topName = it->Name;
    FTop.erase(it);
    // The added slash keeps similar names apart: dropping "main" removes the records under "main"
    // and "main/ref" but not those under "main2".
    std::erase_if(FChildren, [&](const TChild& child) {
        return SameName(child.ParentPath, topName) ||
               UpperAscii(child.ParentPath).starts_with(UpperAscii(topName) + "/");
    });
    obj = nullptr;
    return true;
}

// Releases in reverse order of opening. Each entry leaves FTop before its object is released, so
// code that runs during the release does not meet an emptied entry.
void THostKernel::DropAll()
{
    while (!FTop.empty()) {
        com::ComPtr<host::IClientObject> obj = std::move(FTop.back().Obj);
        FTop.pop_back();
        obj = nullptr;
    }
    FChildren.clear();
}

} // namespace hostapp
