/*
 * Reads a module file's type library into a table of creatable classes found by reference name,
 * and locates, registers and checks the module file itself. ReadModuleTypeLib supplies the
 * description from which TClassTable is built and against which IsModuleRegistered compares the
 * registry. File names are compared only after CanonicalPath, so a symbolic link and its target
 * count as one file. Failures to read or register the module raise com::EOleException, while
 * lookups that find nothing answer null, false or an empty string.
 */
#include "host/Module.h"

#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/host/MainController.h"
#include "platform/host/ReferenceNames.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace hostapp {

namespace {

// Matches the interface identifier exactly; one that merely derives from a listed interface gives
// nullopt, and the TClassTable constructor then leaves the class out.
std::optional<TObjectKind> KindOfInterface(const com::IID& iid)
{
    if (iid == host::IID_IDocument)
        return TObjectKind::Document;
    if (iid == host::IID_IReference)
        return TObjectKind::Reference;
    if (iid == host::IID_IClientObject)
        return TObjectKind::Module;
    if (iid == host::IID_IProcessor)
        return TObjectKind::Processor;
    return std::nullopt;
}

} // namespace

const char* KindText(TObjectKind kind)
{
    switch (kind) {
    case TObjectKind::Module: return "модуля";
    case TObjectKind::Reference: return "справочника";
    case TObjectKind::Document: return "документа";
    case TObjectKind::Processor: return "обработки";
    }
    // Reached only by a value outside the four enumerators, since each case returns.
    return "объекта";
}

std::string UpperAscii(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes of non-ASCII text have where char is signed.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string ReferenceNameOfClass(std::string_view coClassName)
{
    return host::ReferenceNameByRule(coClassName);
}

// Entries keep the order of the type library, and the lookups return the first match, so of two
// classes with the same kind and reference name the earlier one wins.
TClassTable::TClassTable(const com::TTypeLibInfo& lib) : FServerName(lib.Name)
{
    for (const com::TTypeLibCoClass& coClass : lib.CoClasses) {
        if (!coClass.CanCreate())
            continue;
        const std::optional<TObjectKind> kind = KindOfInterface(coClass.DefaultInterface);
        if (!kind)
            continue;
        FEntries.push_back(TClassEntry{coClass.Name, coClass.ClassID, *kind, host::ReferenceNameOf(coClass)});
    }
}

// Only the argument is upper-cased here, so RefName has to be stored in upper case already:
// "refinrate" becomes "REFINRATE" and is compared with the entry as it stands. The returned
// pointer leads into FEntries and must not outlive the table or an assignment to it.
const TClassEntry* TClassTable::Find(TObjectKind kind, std::string_view refName) const
{
    const std::string key = UpperAscii(refName);
    for (const TClassEntry& entry : FEntries)
        if (entry.Kind == kind && entry.RefName == key)
            return &entry;
    return nullptr;
}

const TClassEntry* TClassTable::FindClass(std::string_view coClassName) const
{
    const std::string key = UpperAscii(coClassName);
    // Class names keep their type library spelling in the entry, so both sides are upper-cased for
    // the comparison.
    for (const TClassEntry& entry : FEntries)
        if (UpperAscii(entry.CoClass) == key)
            return &entry;
    return nullptr;
}

const TClassEntry* TClassTable::FindClass(const com::CLSID& clsid) const
{
    for (const TClassEntry& entry : FEntries)
        if (entry.ClassID == clsid)
            return &entry;
    return nullptr;
}

bool TClassTable::Serves(std::string_view refName) const
{
    const std::string key = UpperAscii(refName);
    for (const TClassEntry& entry : FEntries)
        if (entry.RefName == key)
            return true;
    return false;
}

std::string CanonicalPath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

std::string DefaultModulePath()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = exe.parent_path();
    // The first existing regular file wins. For an executable in /opt/app/bin the order is
    // /opt/app/lib, /opt/app/bin, then /opt/app/lib/kadref; CanonicalPath removes the ".." from
    // the result.
    for (const std::filesystem::path& candidate : {folder / ".." / "lib" / "libkadref.so", folder / "libkadref.so",
                                                   folder / ".." / "lib" / "kadref" / "libkadref.so"}) {
        if (std::filesystem::is_regular_file(candidate, error))
            return CanonicalPath(candidate.string());
    }
    return {};
}

com::TTypeLibInfo ReadModuleTypeLib(const std::string& modulePath)
{
    com::TTypeLibInfo lib;
    com::OleCheck(com::LoadTypeLib(modulePath, &lib));
    return lib;
}

void RegisterModule(const std::string& modulePath)
{
    // The same flags as activation, so that both share one handle.
    void* handle = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the pointer kept; it may
        // also be null.
        const char* reason = ::dlerror();
        throw com::EOleException("Не загружается модуль " + modulePath + ": " + (reason ? reason : "?"),
                                 com::CO_E_ERRORINDLL);
    }
    auto registerServer = reinterpret_cast<com::DllRegisterServerFn>(::dlsym(handle, "DllRegisterServer"));
    if (!registerServer)
        throw com::EOleException("В модуле " + modulePath + " нет DllRegisterServer", com::CO_E_ERRORINDLL);
    // Drops error information left by an earlier call, so that a failure reported below is not
    // described by an old message.
    com::ClearErrorInfo();
    com::OleCheck(registerServer());
}

bool IsModuleRegistered(const std::string& modulePath, const com::TTypeLibInfo& lib)
{
    const std::string file = CanonicalPath(modulePath);
    try {
        const com::TRegistryFile registry = com::TRegistryFile::OpenDefault();
        std::string path;
        // The order of the two tests matters: path is looked at only when the query succeeded.
        if (com::FAILED(
                com::QueryPathOfRegTypeLib(registry, lib.LibID, lib.MajorVersion, lib.MinorVersion, lib.LCID, &path)) ||
            CanonicalPath(path) != file)
            return false;
        // Every class the type library lets create and the registry holds
        // anything of (its class key or its ProgID) must be registered
        // whole, for this file: a registry that lost one class's server key
        // is registered again. A class the module declares without serving
        // leaves no trace there.
        int registered = 0;
        for (const com::TTypeLibCoClass& coClass : lib.CoClasses) {
            if (!coClass.CanCreate())
                continue;
            const std::string progId = lib.Name + "." + coClass.Name;
            if (com::FAILED(com::InprocServerPathOf(registry, coClass.ClassID, &path))) {
                if (registry.KeyExists(com::TRootKey::ClassesRoot, "CLSID\\" + com::GUIDToString(coClass.ClassID)) ||
                    registry.KeyExists(com::TRootKey::ClassesRoot, progId))
                    return false;
                continue;
            }
            if (CanonicalPath(path) != file)
                return false;
            com::CLSID clsid{};
            // The ProgID must lead back to the same class identifier, since activation starts from
            // the ProgID and would otherwise create another class.
            if (com::FAILED(com::CLSIDFromProgID(registry, progId, &clsid)) || clsid != coClass.ClassID)
                return false;
            ++registered;
        }
        // Classes without any trace in the registry are skipped above, so a registry that knows
        // only the type library would get through the loop; at least one fully registered class is
        // required.
        if (registered == 0)
            return false;
    } catch (const com::ERegistryError&) {
        // An unreadable registry counts as "not registered" rather than as an error for the
        // caller.
        com::ClearErrorInfo();
        return false;
    }
    // Lookups of skipped classes may have failed on the way to this positive answer; their error
    // information must not linger.
    com::ClearErrorInfo();
    return true;
}

} // namespace hostapp
