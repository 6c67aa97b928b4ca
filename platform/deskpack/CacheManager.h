// The framework's cache of named stores: books that serve several host
// object names (the periodic code books) take the store of their name.
// A store is made on first use with the name as its provider (or by the
// definition registered for the name) and loaded when it is first opened;
// it is the same store for every caller of the process.
#pragma once

#include "platform/deskpack/DataModules.h"

#include <string>

namespace deskpack {

class TCacheManager {
public:
    // Registers how the store of that name is made (fields, indexes).
    void DefineStore(const std::string& name, TStoreDefinition definition);
    // The cached store of that name, made on first use (never null).
    nucpack::TNDataStore* FindStore(const std::string& name);
    // The store when it was made already, else nullptr.
    nucpack::TNDataStore* FindExisting(const std::string& name) const;
    // Reloads the store from the server.
    void RefreshStore(const std::string& name);
};

extern TCacheManager CacheManager;

} // namespace deskpack
