// The module the host serves: where its file is, its registration, and the
// table of its classes by reference name.
//
// The host reads the module's type library from the file (without loading
// the code) to learn its classes, and makes sure the registry knows the
// module before anything is activated; objects are then created only
// through the registry (ProgID -> CLSID -> InprocServer32 -> dlopen).
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/TypeLib.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostapp {

// The kinds of object the kernel creates.
enum class TObjectKind { Module, Reference, Document, Processor };

// "модуля", "справочника", "документа", "обработки": what the kernel could not create.
const char* KindText(TObjectKind kind);

// The reference name a class serves by the naming rule: the class name less
// a trailing "Module", "Reference" or "Document", upper-cased
// ("RefinrateDocument" -> "REFINRATE").
std::string ReferenceNameOfClass(std::string_view coClassName);
// Upper case of ASCII letters (reference names are ASCII).
std::string UpperAscii(std::string_view text);

struct TClassEntry {
    std::string CoClass;
    com::CLSID ClassID{};
    TObjectKind Kind = TObjectKind::Module;
    std::string RefName;
};

// Every creatable class of the module with the reference name it serves:
// the one its book gives in the type library, else the naming rule's
// (platform/host/ReferenceNames.h).
class TClassTable {
public:
    TClassTable() = default;
    explicit TClassTable(const com::TTypeLibInfo& lib);

    // The class of that kind serving the reference name (any case), or null.
    const TClassEntry* Find(TObjectKind kind, std::string_view refName) const;
    const TClassEntry* FindClass(std::string_view coClassName) const;
    const TClassEntry* FindClass(const com::CLSID& clsid) const;
    // Whether any class serves the reference name.
    bool Serves(std::string_view refName) const;

    const std::vector<TClassEntry>& Entries() const { return FEntries; }
    // "Kadref": ProgIDs are "<ServerName>.<class>".
    const std::string& ServerName() const { return FServerName; }
    std::string ProgIDOf(const TClassEntry& entry) const { return FServerName + "." + entry.CoClass; }

private:
    std::string FServerName;
    std::vector<TClassEntry> FEntries;
};

// The module beside the host's build tree: ../lib/libkadref.so from the
// folder of the running executable ("" when there is none).
std::string DefaultModulePath();

// Calls the module's DllRegisterServer (through dlsym on the file) with the
// current registry ($KADREF_REGISTRY). Raises com::EOleException with the
// module's message on failure. The module stays loaded (activation shares
// the handle).
void RegisterModule(const std::string& modulePath);

// Whether the registry has the module's type library and its classes
// pointing at this very file.
bool IsModuleRegistered(const std::string& modulePath, const com::TTypeLibInfo& lib);

// Reads the type library of the module file; raises with the reason.
com::TTypeLibInfo ReadModuleTypeLib(const std::string& modulePath);

// The file's canonical path (symbolic links resolved); the text itself when
// the file does not exist.
std::string CanonicalPath(const std::string& path);

} // namespace hostapp
