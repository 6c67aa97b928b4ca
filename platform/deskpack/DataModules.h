// Named shared stores of the data modules (ClientDM, StdDM, QEL2StdDM, ...).
//
// Every store of a data module is one TNDataStore per process, found by the
// module's name and the store's name (both compared without regard to case).
// It is created on first use: its provider name is the store's name unless
// the definition says otherwise, and the definition callback adds its
// fields, key fields, indexes and parameters. It is loaded from the
// application server when it is first opened (by a data set bound to it, or
// by OpenStore), and stays loaded until RefreshStore reloads it.
//
//     nucpack::TNDataStore& rates = deskpack::DataModuleStore("ClientDM", "RefinRates",
//         [](nucpack::TNDataStore& s) {
//             s.SetProviderName("REFINRATE");
//             s.AddField("ID", nucpack::ftLargeint);
//             s.SetKeyFields("ID");
//         });
#pragma once

#include "platform/nucpack/NDataStore.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace deskpack {

// Prepares a new store: provider, fields, key fields, indexes, parameters.
// A store left without fields takes them from the rows of its first load.
using TStoreDefinition = std::function<void(nucpack::TNDataStore& Store)>;

// A field of a book's flat table.
struct TTableField {
    const char* Name;
    nucpack::TNFieldType Type = nucpack::ftString;
    int Size = 0;
};

// The definition of a book's flat table: the provider, ID and VERSION
// (64-bit) followed by the fields in order, key ID, and all rows at once
// (PacketSize -1) or pages of PacketSize rows.
TStoreDefinition TableStore(std::string Provider, std::initializer_list<TTableField> Fields, int PacketSize = -1);

class TDataModuleStores {
public:
    TDataModuleStores();
    ~TDataModuleStores();
    TDataModuleStores(const TDataModuleStores&) = delete;
    TDataModuleStores& operator=(const TDataModuleStores&) = delete;

    // The process-wide instance.
    static TDataModuleStores& Instance();

    // Registers how a store is made, for stores first asked for without a
    // definition. Replaces an earlier registration; a store already made
    // keeps its shape.
    void DefineStore(const std::string& moduleName, const std::string& storeName, TStoreDefinition definition);

    // The store, created on first use (not opened): with the definition
    // given here, else the registered one, else only its provider name
    // (= storeName). Later calls give the same store whatever they pass.
    nucpack::TNDataStore& Store(const std::string& moduleName, const std::string& storeName,
                                const TStoreDefinition& definition = {});
    // As Store, and loaded from the server when it is not open yet.
    nucpack::TNDataStore& OpenStore(const std::string& moduleName, const std::string& storeName,
                                    const TStoreDefinition& definition = {});
    // The store when it was made already, else nullptr.
    nucpack::TNDataStore* FindStore(std::string_view moduleName, std::string_view storeName) const;
    // Reloads an open store from the server (rows with the same key keep
    // their row IDs); opens a closed one. Raises EDataStoreError for a
    // store that was never made.
    void RefreshStore(std::string_view moduleName, std::string_view storeName);
    // Closes every store of the module (or of all modules with an empty
    // name), so that the next opening loads again.
    void CloseStores(std::string_view moduleName = {});

    // Names of the stores made so far, as "Module.Store".
    std::vector<std::string> StoreNames() const;

    // Frees every store and forgets the definitions (tests; the data sets
    // bound to them are told through the store's destruction).
    void Reset();

private:
    static std::string Key(std::string_view moduleName, std::string_view storeName);

    struct TEntry {
        std::string Name; // "Module.Store" as first asked for
        vcl::TOwnedPtr<nucpack::TNDataStore> Store;
    };
    std::map<std::string, TEntry> FStores;
    std::map<std::string, TStoreDefinition> FDefinitions;
};

// Shortcuts to the process-wide instance.
nucpack::TNDataStore& DataModuleStore(const std::string& moduleName, const std::string& storeName,
                                      const TStoreDefinition& definition = {});
void RefreshDataModuleStore(std::string_view moduleName, std::string_view storeName);

} // namespace deskpack
