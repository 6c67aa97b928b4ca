// The registry: a text file in the registry-export format
//
//     Windows Registry Editor Version 5.00
//
//     [HKEY_CURRENT_USER\Software\Classes\CLSID\{...}\InprocServer32]
//     @="/usr/lib/kadref/libkadref.so"
//     "Name"="value with \"quotes\" and \\ backslashes"
//
// at $KADREF_REGISTRY, else $XDG_CONFIG_HOME/kadref/registry.reg, else
// ~/.config/kadref/registry.reg. A missing file is an empty registry.
//
// Roots as Windows has them: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are
// stored; HKEY_CLASSES_ROOT is the merged view of HKEY_CURRENT_USER\Software\Classes
// over HKEY_LOCAL_MACHINE\Software\Classes (the per-user key wins). Writing
// through HKEY_CLASSES_ROOT writes the machine part. A file section naming
// HKEY_CLASSES_ROOT is read into the machine part, as an import would.
//
// Key and value names compare case-insensitively; the case of the first
// creation is kept. Values are strings (other types read from a file are kept
// and written back unchanged). Saving is atomic: a temporary file in the same
// folder is written, flushed to disk and renamed over the old one.
#pragma once

#include "platform/com/ComBase.h"
#include "platform/com/SafeCall.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com {

// Reading or writing the registry failed (REGDB_E_READREGDB / REGDB_E_WRITEREGDB);
// the message names the file (and the line for a parse error).
class ERegistryError : public EOleSysError {
public:
    using EOleSysError::EOleSysError;
};

enum class TRootKey { ClassesRoot, CurrentUser, LocalMachine };

const char* RootKeyName(TRootKey root) noexcept; // "HKEY_CLASSES_ROOT", ...

class TRegistryFile {
public:
    // An empty registry bound to no file (Save raises).
    TRegistryFile();
    // Reads the file; missing file = empty registry. Raises ERegistryError when
    // the file cannot be read or parsed (then nothing can overwrite it through
    // this object, since none exists).
    explicit TRegistryFile(std::string path);
    ~TRegistryFile();
    TRegistryFile(TRegistryFile&&) noexcept;
    TRegistryFile& operator=(TRegistryFile&&) noexcept;

    // $KADREF_REGISTRY, or the per-user default.
    static std::string DefaultPath();
    static TRegistryFile OpenDefault() { return TRegistryFile(DefaultPath()); }
    // Opens the file, runs fn and saves when fn changed anything; the whole
    // read-modify-write holds an exclusive lock on "<path>.lock" so that two
    // processes registering at once do not lose each other's keys.
    static void Update(const std::string& path, const std::function<void(TRegistryFile&)>& fn);
    static void UpdateDefault(const std::function<void(TRegistryFile&)>& fn) { Update(DefaultPath(), fn); }

    const std::string& Path() const noexcept;
    // Parses registry-export text (raises ERegistryError naming sourceName and the line).
    void LoadFromText(const std::string& text, const std::string& sourceName = "<text>");
    std::string SaveToText() const;
    // Writes the file atomically (raises ERegistryError; the old file is kept on failure).
    void Save();
    void SaveAs(const std::string& path);
    bool Modified() const noexcept;

    // Key paths below a root use backslashes: "CLSID\\{...}\\InprocServer32".
    // Creating a key creates its missing parents.
    void CreateKey(TRootKey root, const std::string& key);
    bool KeyExists(TRootKey root, const std::string& key) const;
    // Deletes the key with its subkeys and values; false when it did not exist.
    // Through HKEY_CLASSES_ROOT both parts are deleted.
    bool DeleteKey(TRootKey root, const std::string& key);

    // name "" is the default value (@). Setting creates the key.
    void SetString(TRootKey root, const std::string& key, const std::string& name, const std::string& value);
    // nullopt when the key or the value is missing (or not a string).
    std::optional<std::string> GetString(TRootKey root, const std::string& key, const std::string& name = {}) const;
    bool ValueExists(TRootKey root, const std::string& key, const std::string& name = {}) const;
    bool DeleteValue(TRootKey root, const std::string& key, const std::string& name = {});

    // Names of the direct subkeys / of the values ("" for the default value), sorted case-insensitively.
    std::vector<std::string> SubKeys(TRootKey root, const std::string& key) const;
    std::vector<std::string> ValueNames(TRootKey root, const std::string& key) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

// --- Class registration ----------------------------------------------------------

// Writes, under HKEY_CURRENT_USER\Software\Classes (perUser) or
// HKEY_LOCAL_MACHINE\Software\Classes:
//   CLSID\{clsid}                @ = description
//   CLSID\{clsid}\InprocServer32 @ = modulePath  [ThreadingModel = threadingModel]
//   CLSID\{clsid}\ProgID         @ = progId
//   <progId>                     @ = description
//   <progId>\CLSID               @ = {clsid}
// (no ProgID keys when progId is empty). Raises ERegistryError.
void RegisterInprocServer(TRegistryFile& registry, const CLSID& clsid, const std::string& progId,
                          const std::string& description, const std::string& modulePath, bool perUser,
                          const std::optional<std::string>& threadingModel = std::nullopt);
// Removes exactly those keys (the ProgID keys only while they still name this
// class, the class keys only when nothing else was put under them).
void UnregisterInprocServer(TRegistryFile& registry, const CLSID& clsid, const std::string& progId, bool perUser);
// The same on the default registry file (read, changed and saved).
void RegisterInprocServer(const CLSID& clsid, const std::string& progId, const std::string& description,
                          const std::string& modulePath, bool perUser,
                          const std::optional<std::string>& threadingModel = std::nullopt);
void UnregisterInprocServer(const CLSID& clsid, const std::string& progId, bool perUser);

// Looks up the HKEY_CLASSES_ROOT view of the default registry file (or the given one).
// CO_E_CLASSSTRING (with error information) when the ProgID is not registered.
HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid) noexcept;
HRESULT CLSIDFromProgID(const TRegistryFile& registry, const std::string& progId, CLSID* clsid) noexcept;
// The braced GUID text is also accepted, as COM's CLSIDFromString does.
HRESULT CLSIDFromString(const std::string& text, CLSID* clsid) noexcept;
// REGDB_E_CLASSNOTREG when the class has no ProgID key.
HRESULT ProgIDFromCLSID(const CLSID& clsid, std::string* progId) noexcept;
HRESULT ProgIDFromCLSID(const TRegistryFile& registry, const CLSID& clsid, std::string* progId) noexcept;
// InprocServer32's default value of the class; REGDB_E_CLASSNOTREG when absent.
HRESULT InprocServerPathOf(const TRegistryFile& registry, const CLSID& clsid, std::string* modulePath) noexcept;

} // namespace com
