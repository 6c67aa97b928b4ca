/*
 * Keeps one data store for each pair of module and store name and hands out references to it. A
 * store is made on first request by running a definition, either passed in or registered
 * beforehand, and is loaded only when something opens it. Both maps use the same case-insensitive
 * key, and the free functions at the end work on the single shared instance.
 */
#include "platform/deskpack/DataModules.h"

#include "platform/rtl/StrUtils.h"

namespace deskpack {

TStoreDefinition TableStore(std::string Provider, std::initializer_list<TTableField> Fields, int PacketSize)
{
    // The fields are copied because the array behind an initializer_list ends with the caller's
    // expression, while the returned function may run much later. Only the Name pointers are
    // copied, so the names must outlive the definition, as string literals do.
    std::vector<TTableField> fields(Fields);
    return [provider = std::move(Provider), fields = std::move(fields), PacketSize](nucpack::TNDataStore& s) {
        s.SetProviderName(provider);
        s.SetPacketSize(PacketSize);
        s.AddField("ID", nucpack::ftLargeint);
        s.AddField("VERSION", nucpack::ftLargeint);
        for (const TTableField& f : fields)
            s.AddField(f.Name, f.Type, f.Size);
        s.SetKeyFields("ID");
    };
}

TDataModuleStores::TDataModuleStores() = default;

TDataModuleStores::~TDataModuleStores()
{
    Reset();
}

TDataModuleStores& TDataModuleStores::Instance()
{
    static TDataModuleStores instance;
    return instance;
}

std::string TDataModuleStores::Key(std::string_view moduleName, std::string_view storeName)
{
    // The dot after the module part is also what CloseStores matches on, so the two must change
    // together.
    return rtl::UpperKey(moduleName) + "." + rtl::UpperKey(storeName);
}

void TDataModuleStores::DefineStore(const std::string& moduleName, const std::string& storeName,
                                    TStoreDefinition definition)
{
    FDefinitions[Key(moduleName, storeName)] = std::move(definition);
}

nucpack::TNDataStore& TDataModuleStores::Store(const std::string& moduleName, const std::string& storeName,
                                               const TStoreDefinition& definition)
{
    const std::string key = Key(moduleName, storeName);
    // An existing store is returned before the definition is looked at, so a different definition
    // passed later has no effect.
    if (auto it = FStores.find(key); it != FStores.end())
        return *it->second.Store;
    if (storeName.empty())
        throw nucpack::EDataStoreError("Не указано имя хранилища данных модуля " + moduleName);

    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    // These defaults come before the definition runs, so that it can replace the provider name.
    store->SetName(storeName);
    store->SetProviderName(storeName);
    // A definition passed in is used instead of the registered one, never in addition to it. Empty
    // functions count as none, which leaves the store with the defaults above.
    if (definition) {
        definition(*store);
    } else if (auto def = FDefinitions.find(key); def != FDefinitions.end() && def->second) {
        def->second(*store);
    }
    // Only a definition that went through completely leaves a store behind.
    TEntry& entry = FStores[key];
    entry.Name = moduleName + "." + storeName;
    entry.Store = std::move(store);
    // The map holds the store by pointer, so this reference stays valid while other stores are
    // added, until Reset frees the store.
    return *entry.Store;
}

nucpack::TNDataStore& TDataModuleStores::OpenStore(const std::string& moduleName, const std::string& storeName,
                                                   const TStoreDefinition& definition)
{
    nucpack::TNDataStore& store = Store(moduleName, storeName, definition);
    // If opening throws, the store stays registered, and the next call tries again as long as it
    // is not active.
    if (!store.Active())
        store.Open();
    return store;
}

nucpack::TNDataStore* TDataModuleStores::FindStore(std::string_view moduleName, std::string_view storeName) const
{
    auto it = FStores.find(Key(moduleName, storeName));
    return it == FStores.end() ? nullptr : it->second.Store.get();
}

void TDataModuleStores::RefreshStore(std::string_view moduleName, std::string_view storeName)
{
    nucpack::TNDataStore* store = FindStore(moduleName, storeName);
    if (!store)
        throw nucpack::EDataStoreError("Хранилище данных не найдено: " + std::string(moduleName) + "." +
                                       std::string(storeName));
    if (store->Active())
        store->Refresh();
    else
        store->Open();
}

void TDataModuleStores::CloseStores(std::string_view moduleName)
{
    // The closing dot keeps one module from matching another that begins alike: "STD." does not
    // match a key starting with "STDDM.".
    const std::string prefix = moduleName.empty() ? std::string() : rtl::UpperKey(moduleName) + ".";
    for (auto& [key, entry] : FStores)
        if (prefix.empty() || key.compare(0, prefix.size(), prefix) == 0)
            entry.Store->Close();
}

std::vector<std::string> TDataModuleStores::StoreNames() const
{
    std::vector<std::string> names;
    names.reserve(FStores.size());
    // Names come out in the order of the upper-case keys, not of creation, but spelled as first
    // requested.
    for (const auto& [key, entry] : FStores)
        names.push_back(entry.Name);
    return names;
}

void TDataModuleStores::Reset()
{
    // Free one by one so that a listener reacting to a store's end still
    // finds the others.
    while (!FStores.empty()) {
        // The entry leaves the map before its store is freed, so a listener looking it up gets
        // nullptr rather than a half-destroyed store, and may change the map without breaking an
        // iterator held here.
        auto node = FStores.extract(FStores.begin());
        node.mapped().Store.reset();
    }
    FDefinitions.clear();
}

nucpack::TNDataStore& DataModuleStore(const std::string& moduleName, const std::string& storeName,
                                      const TStoreDefinition& definition)
{
    return TDataModuleStores::Instance().Store(moduleName, storeName, definition);
}

void RefreshDataModuleStore(std::string_view moduleName, std::string_view storeName)
{
    TDataModuleStores::Instance().RefreshStore(moduleName, storeName);
}

} // namespace deskpack
